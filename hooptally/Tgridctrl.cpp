// The sheet grid control: merged areas over a string grid, and the painters of the score sheets.
#include "hooptally/Tgridctrl.h"

#include "hooptally/Common.h"
#include "hooptally/Tplayer.h"
#include "platform/StringGrid.h"

#include <QPainter>

#include <algorithm>

namespace hooptally {

namespace {

// Compared by whole-string equality in SheetGridDrawText; only this exact text gets the fixed size
// below instead of the fitted one.
const QString kPlayersHeader = QStringLiteral("選 手 氏 名");
constexpr int kPlayersHeaderPoints = 11;
// FitSheetCellFont starts at this size and goes down one point at a time until the text fits.
constexpr int kLargestCellPoints = 12;
// The disc of a free throw that closes a period sits this far inside the circle.
constexpr int kDiscInset = 5;
// The starter's circle is inset by this many pixels on every side of the area rectangle.
constexpr int kStarterInset = 2;
// With width 4, the closing line is shifted by 4 / 2 - 1 = 1 pixel up or left, so that it stays
// inside its own cell.
constexpr int kClosingLineWidth = 4;
// Pixels below the area's top edge at which the horizontal stroke of the game-end mark lies.
constexpr int kGameEndLineOffset = 3;
// Indexed by GameAction::foulKind. drawFoulMark draws nothing for an index at or past the string's
// size (6).
const QString kFoulLetters = QStringLiteral("PTUDCB");

// Leaves the edge's pen on the canvas. Callers that need their own pen afterwards save it and put
// it back themselves.
void drawLine(platform::Canvas& canvas, const EdgeStyle& edge, QPoint from, QPoint to)
{
    canvas.Pen = platform::CanvasPen{edge.color, edge.width, edge.style, edge.mode};
    canvas.MoveTo(from.x(), from.y());
    // Straight lines of the class library stop short of their end point: sides reach the corner.
    if (from.x() == to.x() || from.y() == to.y()) {
        // The step is the sign of the change on each axis. From (0,5) to (10,5) the step is (1,0)
        // and the end becomes (11,5), so the pixel at x = 10 is drawn. Diagonals take no step, and
        // a zero-length line gets (0,0).
        const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                          (to.y() > from.y()) - (to.y() < from.y()));
        to += step;
    }
    canvas.LineTo(to.x(), to.y());
}

// The line as drawLine draws it, but only inside `clip`.
void drawLineWithin(platform::Canvas& canvas, const EdgeStyle& edge, QPoint from, QPoint to,
                    const QRect& clip)
{
    // With no painter no clip can be set, so the line is not drawn at all rather than drawn
    // unclipped.
    QPainter* painter = canvas.painter();
    if (!painter)
        return;
    // The save and restore limit the clip to this one line.
    painter->save();
    // IntersectClip keeps any clip that is already set, so the drawn region can only shrink.
    painter->setClipRect(clip, Qt::IntersectClip);
    drawLine(canvas, edge, from, to);
    painter->restore();
}

// A solid, copy-mode black line of the given width, used for the command marks.
void blackLine(platform::Canvas& canvas, int width, QPoint from, QPoint to)
{
    drawLine(canvas, EdgeStyle{platform::PenMode::Copy, platform::PenStyle::Solid, platform::clBlack, width},
             from, to);
}

} // namespace

// Only these two categories lead SheetGridDrawMark to draw anything.
bool HasAction(const GameAction& action)
{
    return action.category == kPlayerAction || action.category == kCommand;
}

// Negative sizes are clamped to 0, which gives an empty sheet. Each cell starts as its own 1×1
// area with all four sides set to `pen`, and it points back to the grid and to this control.
SheetGridControl::SheetGridControl(platform::StringGrid* grid, int columns, int rows, bool miniBasket,
                                   const EdgeStyle& pen)
    : grid(grid), columns(std::max(0, columns)), rows(std::max(0, rows)), miniBasket(miniBasket ? 1 : 0)
{
    // Stored row-major at index row * columns + column. The vector is sized only here, so its
    // TCell pointers remain valid for the control's lifetime.
    cells.resize(static_cast<std::size_t>(this->columns) * static_cast<std::size_t>(this->rows));
    for (int row = 0; row < this->rows; ++row) {
        for (int column = 0; column < this->columns; ++column) {
            // Both loops stay inside Contains, so CellAt cannot return null here.
            TCell& cell = *CellAt(column, row);
            cell.grid = grid;
            cell.owner = this;
            cell.top = cell.bottom = cell.left = cell.right = pen;
            cell.firstColumn = cell.lastColumn = column;
            cell.firstRow = cell.lastRow = row;
        }
    }
}

bool SheetGridControl::Contains(int column, int row) const
{
    // Column and row each in range: a column past the last must not reach into the next row.
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

// Returns null outside the sheet. Code that dereferences the result directly must keep the
// coordinates in range first.
TCell* SheetGridControl::CellAt(int column, int row)
{
    return Contains(column, row) ? &cells[static_cast<std::size_t>(row) * columns + column] : nullptr;
}

const TCell* SheetGridControl::CellAt(int column, int row) const
{
    return Contains(column, row) ? &cells[static_cast<std::size_t>(row) * columns + column] : nullptr;
}

// Maps any member cell to the anchor (top-left cell) of its area, where kind, player, popup,
// action and period colour are kept. With an area spanning columns 2..4 and rows 1..2, the call
// (3,2) returns the cell at (2,1). Coordinates outside the sheet give null.
TCell* SheetGridControl::SheetGridCellAt(int column, int row)
{
    TCell* cell = CellAt(column, row);
    if (!cell)
        return nullptr;
    TCell* anchor = CellAt(cell->firstColumn, cell->firstRow);
    return anchor ? anchor : cell;
}

const TCell* SheetGridControl::SheetGridCellAt(int column, int row) const
{
    // The const overload reuses the non-const one. That lookup only reads.
    return const_cast<SheetGridControl*>(this)->SheetGridCellAt(column, row);
}

// Returns every cell to a 1×1 area with empty text, no player, no action and no period colour,
// with its sides set to `edge`. Kind, popup and background keep the values they had.
void SheetGridControl::ClearSheetGrid(const EdgeStyle& edge)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            TCell& cell = *CellAt(column, row);
            // Without a grid there is no text to clear, but the cell data is still reset.
            if (grid)
                grid->SetCells(column, row, QString());
            cell.firstColumn = cell.lastColumn = column;
            cell.firstRow = cell.lastRow = row;
            cell.player = nullptr;
            cell.top = cell.bottom = cell.left = cell.right = edge;
            // Passing null clears both the action and the period colour.
            SetSheetCellAction(cell, nullptr);
        }
    }
    // A value of -1 marks that nothing is selected.
    selectedColumn = previousSelectedColumn = selectedRow = previousSelectedRow = -1;
}

// The corners may come in either order. (4,3) and (2,1) become columns 2..4 and rows 1..3. If
// either corner lies outside the sheet, nothing changes.
void SheetGridControl::MergeSheetCells(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    // An area reaching outside the cells would have an anchor or a member that does not exist.
    if (!Contains(firstColumn, firstRow) || !Contains(lastColumn, lastRow))
        return;
    // Each member cell records the full bounds, so from any cell its anchor and extent are found
    // without a search. Earlier merges covering these cells are overwritten.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            TCell& cell = *CellAt(column, row);
            cell.firstColumn = firstColumn;
            cell.firstRow = firstRow;
            cell.lastColumn = lastColumn;
            cell.lastRow = lastRow;
        }
    }
}

// Moves the coordinates in place to the anchor of their area. Coordinates outside the sheet are
// left unchanged.
void SheetGridControl::SheetGridArea(int& column, int& row) const
{
    if (const TCell* cell = CellAt(column, row)) {
        column = cell->firstColumn;
        row = cell->firstRow;
    }
}

// Uses the grid's own column widths and row heights.
void SheetGridControl::SheetGridAreaBounds(QRect& rect, int column, int row) const
{
    if (grid)
        widenToArea(rect, column, row, [this](int c) { return grid->ColWidths(c); },
                    [this](int r) { return grid->RowHeights(r); });
}

// Takes a caller-supplied column width function and uses one height for every row.
void SheetGridControl::SheetGridAreaBounds(QRect& rect, int column, int row,
                                           const std::function<int(int)>& columnWidth, int rowHeight) const
{
    if (grid)
        widenToArea(rect, column, row, columnWidth, [rowHeight](int) { return rowHeight; });
}

void SheetGridControl::widenToArea(QRect& rect, int column, int row, const std::function<int(int)>& columnWidth,
                                   const std::function<int(int)>& rowHeight) const
{
    const TCell* cell = CellAt(column, row);
    if (!cell)
        return;
    // Each grid line between two neighbouring cells of the area adds its width to the span.
    const int line = grid->GridLineWidth();
    for (int c = cell->firstColumn; c < column; ++c)
        rect.setLeft(rect.left() - columnWidth(c) - line);
    for (int r = cell->firstRow; r < row; ++r)
        rect.setTop(rect.top() - rowHeight(r) - line);
    for (int c = column + 1; c <= cell->lastColumn; ++c)
        rect.setRight(rect.right() + columnWidth(c) + line);
    for (int r = row + 1; r <= cell->lastRow; ++r)
        rect.setBottom(rect.bottom() + rowHeight(r) + line);
}

void SheetGridControl::SetSheetCellEdges(int column, int row, int side, const EdgeStyle& edge)
{
    TCell* cell = CellAt(column, row);
    if (!cell)
        return;
    const bool all = side == kAllSides;
    // Each side is also written to the facing side of the neighbour, so both cells hold the same
    // edge for the pixels they share.
    if (all || side == kTopSide) {
        cell->top = edge;
        // Row 0 and column 0 never take a side from a neighbour.
        if (row >= 2)
            CellAt(column, row - 1)->bottom = edge;
    }
    // On the last row, CellAt(row + 1) is null, so only this cell changes.
    if (all || side == kBottomSide) {
        cell->bottom = edge;
        if (TCell* below = CellAt(column, row + 1))
            below->top = edge;
    }
    // As for the top side, only columns from 2 on pass the side to their left neighbour.
    if (all || side == kLeftSide) {
        cell->left = edge;
        if (column >= 2)
            CellAt(column - 1, row)->right = edge;
    }
    if (all || side == kRightSide) {
        cell->right = edge;
        if (TCell* next = CellAt(column + 1, row))
            next->left = edge;
    }
}

// The bounds are inclusive. Inner shared sides are set twice with the same edge, and an area with
// Top > Bottom or Left > Right does nothing.
void SheetGridControl::SetSheetAreaEdges(const platform::GridRect& area, const EdgeStyle& edge)
{
    for (int row = area.Top; row <= area.Bottom; ++row) {
        for (int column = area.Left; column <= area.Right; ++column)
            SetSheetCellEdges(column, row, kAllSides, edge);
    }
}

// Returns only the width. Any side value not listed here reads the top side.
int SheetGridControl::GetSheetCellEdge(const TCell& cell, int side)
{
    switch (side) {
    case kBottomSide:
        return cell.bottom.width;
    case kLeftSide:
        return cell.left.width;
    case kRightSide:
        return cell.right.width;
    default:
        return cell.top.width;
    }
}

// Stored on the anchor, so marking any member cell marks the whole area. Coordinates outside the
// sheet are ignored.
void SheetGridControl::SetSheetAreaMark(int column, int row, std::uint8_t kind, TPlayer* player,
                                        platform::TColor background)
{
    if (TCell* area = SheetGridCellAt(column, row)) {
        area->kind = kind;
        area->player = player;
        area->background = background;
    }
}

// Returns -1 outside the sheet. That value differs from every kind, since a kind is stored in an
// unsigned byte.
int SheetGridControl::GetSheetAreaKind(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    return area ? area->kind : -1;
}

// Read from the anchor, so every cell of an area reports the same player.
TPlayer* SheetGridControl::SheetGridPlayerAt(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    return area ? area->player : nullptr;
}

void SheetGridControl::SetSheetAreaPlayer(int column, int row, TPlayer* player)
{
    if (TCell* area = SheetGridCellAt(column, row))
        area->player = player;
}

QMenu* SheetGridControl::GetSheetAreaPopup(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    return area ? area->popup : nullptr;
}

void SheetGridControl::SetSheetAreaPopup(int column, int row, QMenu* menu)
{
    if (TCell* area = SheetGridCellAt(column, row))
        area->popup = menu;
}

// Acts on the cell given, not on its anchor. A non-null action is copied and the period colour is
// left alone; null resets both.
void SheetGridControl::SetSheetCellAction(TCell& cell, const GameAction* action)
{
    if (action) {
        cell.action = *action;
        return;
    }
    cell.action = GameAction{};
    cell.periodColour = kNone;
}

// A column of -1 resets every cell and ignores `row`. Otherwise only the area's anchor is reset.
void SheetGridControl::ResetSheetColours(int column, int row)
{
    if (column == -1) {
        for (TCell& cell : cells)
            cell.periodColour = kNone;
        return;
    }
    if (TCell* area = SheetGridCellAt(column, row))
        area->periodColour = kNone;
}

// Removes only this colour index, from every cell that holds it. Other colours stay.
void SheetGridControl::ClearSheetColour(int index)
{
    for (TCell& cell : cells) {
        if (cell.periodColour == index)
            cell.periodColour = kNone;
    }
}

// The index is stored as an unsigned byte on the area's anchor.
void SheetGridControl::SetSheetCellColour(int column, int row, int index)
{
    if (TCell* area = SheetGridCellAt(column, row))
        area->periodColour = static_cast<std::uint8_t>(index);
}

// Clears both kinds of reference, so no cell still points at the player. A null argument returns
// at once, so cells without a player are never touched.
void SheetGridControl::ForgetPlayer(const TPlayer* player)
{
    if (!player)
        return;
    for (TCell& cell : cells) {
        if (cell.player == player)
            cell.player = nullptr;
        if (cell.action.player == player)
            cell.action.player = nullptr;
    }
}

// --- painters --------------------------------------------------------------------------------------

QRect SheetGridControl::areaRect(int column, int row, const QRect* given) const
{
    // A given rectangle is taken as the area bounds already. PaintAreaCell passes its widened
    // bounds this way.
    if (given)
        return *given;
    // With no grid the rectangle stays empty, and SheetGridAreaBounds leaves it so.
    QRect rect = grid ? grid->CellRect(column, row) : QRect();
    SheetGridAreaBounds(rect, column, row);
    return rect;
}

// True only on the bottom row of a scorer or score-number area that holds a period colour.
// Out-of-range cells give false, so row - 1 = -1 is harmless.
bool SheetGridControl::ClosesBelow(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    return area && area->lastRow == row && area->periodColour != kNone &&
           (area->kind == kScorerColumn || area->kind == kScoreNumberColumn);
}

// The same test for the right side of a foul box.
bool SheetGridControl::ClosesRight(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    return area && area->lastColumn == column && area->periodColour != kNone && area->kind == kFoulBox;
}

// Draws only the area sides that fall on this cell: the top only on its first row, the left only
// on its first column, and so on. Inner lines of a merged area are therefore never drawn.
void SheetGridControl::SheetGridDrawArea(int column, int row, const QRect& cellRect,
                                         platform::Canvas& canvas) const
{
    const TCell* cell = CellAt(column, row);
    if (!cell)
        return;
    const platform::CanvasPen pen = canvas.Pen;
    // Grows the rectangle by the current pen width on every side, with negative widths treated as
    // 0. With width 1, a cell at (10,10) starts its sides at (9,9).
    const int grow = std::max(0, pen.Width);
    const QRect r = cellRect.adjusted(-grow, -grow, grow, grow);
    // A closing line stays inside its cell and the grid line after it, out of reach of the fill of
    // the cells painted after it.
    const QPoint up(0, -(kClosingLineWidth / 2 - 1));
    const QPoint left(-(kClosingLineWidth / 2 - 1), 0);
    // Only called after ClosesBelow or ClosesRight returned true for (c, rw), so the area lookup
    // is non-null.
    auto closing = [this](int c, int rw) {
        return EdgeStyle{platform::PenMode::Copy, platform::PenStyle::Solid,
                         GetPeriodColor(SheetGridCellAt(c, rw)->periodColour), kClosingLineWidth};
    };
    if (cell->firstRow == row)
        drawLine(canvas, cell->top, r.topLeft(), r.topRight());
    if (cell->lastRow == row) {
        if (ClosesBelow(column, row))
            drawLine(canvas, closing(column, row), r.bottomLeft() + up, r.bottomRight() + up);
        else
            drawLine(canvas, cell->bottom, r.bottomLeft(), r.bottomRight());
    }
    if (cell->firstColumn == column)
        drawLine(canvas, cell->left, r.topLeft(), r.bottomLeft());
    if (cell->lastColumn == column) {
        if (ClosesRight(column, row))
            drawLine(canvas, closing(column, row), r.topRight() + left, r.bottomRight() + left);
        else
            drawLine(canvas, cell->right, r.topRight(), r.bottomRight());
    }
    // This cell's top or left side falls on the closing line of the cell above or to the left
    // (neighbouring sides share their pixels): that line is drawn again where the side covered it.
    if (cell->firstRow == row && ClosesBelow(column, row - 1)) {
        // The clip band is w pixels tall, centred on this cell's top side and as wide as the cell.
        // The redrawn line replaces only what the side covered: with a top width of 2, the band
        // runs from r.top() - 1 to r.top() + 1.
        const int w = std::max(1, cell->top.width);
        drawLineWithin(canvas, closing(column, row - 1), r.topLeft() + up, r.topRight() + up,
                       QRect(cellRect.left(), r.top() - w / 2, cellRect.width(), w));
    }
    if (cell->firstColumn == column && ClosesRight(column - 1, row)) {
        const int w = std::max(1, cell->left.width);
        drawLineWithin(canvas, closing(column - 1, row), r.topLeft() + left, r.bottomLeft() + left,
                       QRect(r.left() - w / 2, cellRect.top(), w, cellRect.height()));
    }
    // drawLine left its own pen on the canvas.
    canvas.Pen = pen;
}

// Sizes run from 12 down to 1. The first size whose text fits both the height and the width is
// kept, and at size 1 the loop stops whatever the fit.
void SheetGridControl::FitSheetCellFont(int column, int row, const QRect& rect,
                                        platform::Canvas& canvas) const
{
    const QString text = grid ? grid->Cells(column, row) : QString();
    canvas.Font.Size = kLargestCellPoints;
    while (canvas.Font.Size > 1) {
        if (canvas.TextHeight(text) <= rect.height() &&
            canvas.TextWidthUpTo(text, rect.width() - 1) < rect.width())
            return;
        --canvas.Font.Size;
    }
}

// Picks the shown text by area kind. A set player's number or name replaces the grid text. A
// played box shows the cross when PlayedInPeriod holds. A coach-name area without a player shows
// nothing.
QString SheetGridControl::AreaText(int column, int row) const
{
    const TCell* area = SheetGridCellAt(column, row);
    if (!area || !grid)
        return {};
    const QString text = grid->Cells(area->firstColumn, area->firstRow);
    switch (area->kind) {
    case kNumberArea:
        return area->player ? area->player->number : text;
    case kNameArea:
        return area->player ? area->player->name : text;
    case kPlayedBox:
        // PlayedInPeriod takes a non-const control pointer.
        return PlayedInPeriod(area->firstColumn, area->firstRow, const_cast<SheetGridControl*>(this))
                   ? QStringLiteral("×")
                   : text;
    case kHeadCoachName:
    case kAssistantCoachName:
        return area->player ? area->player->name : QString();
    default:
        return text;
    }
}

void SheetGridControl::SheetGridDrawText(int column, int row, const QRect& rect,
                                         platform::Canvas& canvas) const
{
    // Skips rows past the grid's own row count as well as cells outside this control.
    if (!grid || row >= grid->RowCount() || !Contains(column, row))
        return;
    const QString text = AreaText(column, row);
    const int line = grid->GridLineWidth();
    // Text is kept clear of the grid lines by one line width on every side.
    const QRect inner = rect.adjusted(line, line, -line, -line);
    platform::CanvasFont font = canvas.Font;
    FitCanvasFont(text, canvas, font, inner.width(), inner.height());
    if (text == kPlayersHeader)
        canvas.Font.Size = kPlayersHeaderPoints;
    const platform::CanvasBrush brush = canvas.Brush;
    // A clear brush lets the text leave the fill and any closing line under it alone.
    canvas.Brush.Style = platform::BrushStyle::Clear;
    canvas.DrawText(inner, text, platform::DT_SINGLELINE | platform::DT_CENTER | platform::DT_VCENTER);
    canvas.Brush = brush;
}

// Draws over the whole area, using its anchor's rectangle or the one given. Pen, brush and font
// are saved and put back afterwards.
void SheetGridControl::SheetGridDrawMark(int column, int row, platform::Canvas& canvas,
                                         const QRect* given) const
{
    const TCell* area = SheetGridCellAt(column, row);
    if (!area || !HasAction(area->action))
        return;
    const GameAction& action = area->action;
    const QRect rect = areaRect(area->firstColumn, area->firstRow, given);
    const platform::CanvasPen pen = canvas.Pen;
    const platform::CanvasBrush brush = canvas.Brush;
    const platform::CanvasFont font = canvas.Font;
    if (action.category == kPlayerAction) {
        switch (action.code) {
        case kTwoPointMade:
        case kThreePointMade:
        case kFreeThrowMade:
            drawShotMark(*area, rect, canvas);
            break;
        case kFoul:
            drawFoulMark(*area, rect, canvas);
            break;
        case kSetStarter:
            canvas.Pen = platform::CanvasPen{platform::clBlack, 1};
            canvas.Brush.Style = platform::BrushStyle::Clear;
            canvas.Ellipse(rect.adjusted(kStarterInset, kStarterInset, -kStarterInset, -kStarterInset));
            break;
        default:
            break;
        }
    } else {
        // Command marks are plain black geometry. For struck-out boxes, a height of 30 from top 0
        // puts the two lines at y = 10 and y = 20.
        const int top = rect.top();
        const int height = rect.height();
        switch (action.command) {
        case kTimeout:
            blackLine(canvas, 2, rect.topLeft(), rect.bottomRight());
            blackLine(canvas, 2, rect.topRight(), rect.bottomLeft());
            break;
        case kStruckOutBox:
            for (const int y : {top + height / 3, top + 2 * height / 3})
                blackLine(canvas, 2, QPoint(rect.left(), y), QPoint(rect.right(), y));
            break;
        case kEmptyFoulBox:
            blackLine(canvas, 2, QPoint(rect.left(), top + height / 2),
                      QPoint(rect.right(), top + height / 2));
            break;
        case kGameEndMark:
            blackLine(canvas, 1, rect.topLeft(), rect.bottomRight());
            blackLine(canvas, 2, QPoint(rect.left(), top + kGameEndLineOffset),
                      QPoint(rect.right(), top + kGameEndLineOffset));
            break;
        case kStruckScore:
            blackLine(canvas, 1, rect.topLeft(), rect.bottomRight());
            break;
        default:
            break;
        }
    }
    canvas.Pen = pen;
    // The pen width is forced to 1 whatever the saved width was.
    canvas.Pen.Width = 1;
    canvas.Brush = brush;
    canvas.Font = font;
}

// The colour comes from the action's period, not from the area's period colour. The area's period
// colour only decides whether a ring is drawn.
void SheetGridControl::drawShotMark(const TCell& area, const QRect& rect, platform::Canvas& canvas) const
{
    const GameAction& action = area.action;
    const platform::TColor color = GetPeriodColor(action.period);
    canvas.Pen = platform::CanvasPen{color, 1};
    // A clear brush makes each Ellipse an outline until the free-throw case sets it to solid.
    canvas.Brush = platform::CanvasBrush{color, platform::BrushStyle::Clear};
    // On the scorer's column the number itself is the mark (written when the mark was placed).
    if (area.kind == kScorerColumn) {
        if (action.code == kThreePointMade)
            canvas.Ellipse(rect);
        return;
    }
    // When the area closes a period, the ring goes round the whole rectangle. The free-throw disc
    // then shrinks by kDiscInset on each side so that both remain visible.
    const bool closesPeriod = area.periodColour != kNone;
    if (closesPeriod)
        canvas.Ellipse(rect);
    if (action.code == kFreeThrowMade) {
        canvas.Brush.Style = platform::BrushStyle::Solid;
        canvas.Ellipse(closesPeriod ? rect.adjusted(kDiscInset, kDiscInset, -kDiscInset, -kDiscInset) : rect);
        return;
    }
    // Two- and three-point shots outside the scorer's column get a slash from top right to bottom
    // left.
    drawLine(canvas, EdgeStyle{platform::PenMode::Copy, platform::PenStyle::Solid, color, 2}, rect.topRight(),
             rect.bottomLeft());
}

// A foul counts as awarded when freeThrows is 1 to 3. Outside mini basket with foulKind 0 and 2
// free throws, "P" is drawn and then a small "2" after it.
void SheetGridControl::drawFoulMark(const TCell& area, const QRect& rect, platform::Canvas& canvas) const
{
    const GameAction& action = area.action;
    if (action.foulKind >= kFoulLetters.size())
        return;
    QString letter = kFoulLetters.at(action.foulKind);
    QString digit;
    const bool awarded = action.freeThrows >= 1 && action.freeThrows <= 3;
    if (miniBasket) {
        if (awarded)
            letter += QLatin1Char('\'');
        // The period number; a foul without a period has none.
        if (action.period >= 0 && action.period < kMaxPeriods)
            digit = QString::number(action.period + 1);
    } else if (awarded) {
        digit = QString::number(action.freeThrows);
    }
    platform::CanvasFont font = canvas.Font;
    // The font is fitted to the letter and digit together, so both fit the rectangle.
    FitCanvasFont(letter + digit, canvas, font, rect.width(), rect.height());
    canvas.Brush.Style = platform::BrushStyle::Clear;
    const unsigned flags = platform::DT_SINGLELINE | platform::DT_LEFT | platform::DT_BOTTOM;
    canvas.DrawText(rect, letter, flags);
    // The disqualifying kind shows its letter alone, even when a digit was found.
    if (action.foulKind == kDisqualifyingFoul || digit.isEmpty())
        return;
    QRect small = rect;
    // The digit begins 1 pixel past the letter and is drawn in black at two-thirds size (12 points
    // becomes 8), on the same bottom line.
    small.setLeft(rect.left() + canvas.TextWidth(letter) + 1);
    canvas.Font.Size = canvas.Font.Size * 2 / 3;
    canvas.Font.Color = platform::clBlack;
    canvas.DrawText(small, digit, flags);
}

// Two width-2 diagonals in the period's colour over the area rectangle. The pen is restored with
// width 1.
void SheetGridControl::SheetGridDrawPeriodCross(int column, int row, const QRect* given, int period,
                                                platform::Canvas& canvas) const
{
    if (!Contains(column, row))
        return;
    const QRect rect = areaRect(column, row, given);
    const platform::CanvasPen pen = canvas.Pen;
    const EdgeStyle edge{platform::PenMode::Copy, platform::PenStyle::Solid, GetPeriodColor(period), 2};
    drawLine(canvas, edge, rect.topLeft(), rect.bottomRight());
    drawLine(canvas, edge, rect.topRight(), rect.bottomLeft());
    canvas.Pen = pen;
    canvas.Pen.Width = 1;
}

// Dereferences the grid, so the grid must be set. Anchors are compared, so every cell of the area
// holding the grid's current cell is highlighted: yellow while the grid has focus, the highlight
// colour otherwise. Returns the area bounds that were painted.
QRect SheetGridControl::PaintGridCell(int column, int row, const QRect& cellRect, platform::Canvas& canvas,
                                      platform::TColor background, bool sidesOverText) const
{
    int areaColumn = column;
    int areaRow = row;
    SheetGridArea(areaColumn, areaRow);
    int currentColumn = grid->Col();
    int currentRow = grid->Row();
    SheetGridArea(currentColumn, currentRow);
    if (areaColumn == currentColumn && areaRow == currentRow)
        background = grid->hasFocus() ? platform::clYellow : platform::clHighlight();
    QRect bounds = cellRect;
    SheetGridAreaBounds(bounds, column, row);
    PaintAreaCell(column, row, cellRect, bounds, canvas, background, sidesOverText);
    return bounds;
}

// Layers in order: fill, sides, fitted text, optionally the sides again over the text, then the
// mark on top. The fill covers the whole area, so each member cell repaints all of it.
void SheetGridControl::PaintAreaCell(int column, int row, const QRect& cellRect, const QRect& bounds,
                                     platform::Canvas& canvas, platform::TColor background,
                                     bool sidesOverText) const
{
    int areaColumn = column;
    int areaRow = row;
    SheetGridArea(areaColumn, areaRow);
    canvas.Brush = platform::CanvasBrush{background, platform::BrushStyle::Solid};
    canvas.FillRect(bounds);
    SheetGridDrawArea(column, row, cellRect, canvas);
    // Font and text come from the anchor, because only the anchor's grid cell holds the area's
    // text.
    FitSheetCellFont(areaColumn, areaRow, bounds, canvas);
    SheetGridDrawText(areaColumn, areaRow, bounds, canvas);
    if (sidesOverText)
        SheetGridDrawArea(column, row, cellRect, canvas);
    SheetGridDrawMark(areaColumn, areaRow, canvas, &bounds);
}

// Puts the saved font, pen and brush back onto the canvas.
void SavedCanvas::applyTo(platform::Canvas& canvas) const
{
    canvas.Font = Font;
    canvas.Pen = Pen;
    canvas.Brush = Brush;
}

// --- the main window's sheets ----------------------------------------------------------------------

TeamGridControls::TeamGridControls() = default;
TeamGridControls::~TeamGridControls() = default;

// Returns a non-owning pointer. `sheets` keeps ownership.
SheetGridControl* TeamGridControls::Team(int side) const
{
    return sheets[Index(side)].get();
}

// The offset from the first row of names[0]. With that row at 5, row 7 gives 2. Offsets outside 0
// to kSheetPlayerRows - 1 give -1.
int TeamSheetAreas::playerRowOf(int row) const
{
    const int index = row - names[0].firstRow;
    return index >= 0 && index < kSheetPlayerRows ? index : -1;
}

} // namespace hooptally
