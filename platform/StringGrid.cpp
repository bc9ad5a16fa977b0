/*
 * Keeps a table of cell texts and opaque object pointers, draws it in a scroll area and moves a
 * current cell with the mouse and keyboard. Rows store only the cells up to the last one written,
 * so an unwritten cell reads as empty text and a null object. Every change to counts, fixed rows
 * or columns, sizes or the view goes through layoutChanged, which clamps the current cell, the
 * selection anchor and the scroll position into range and then refits the scroll bars. The scroll
 * bars count whole rows and columns. Mouse clicks, drags and arrow keys all end in moveTo, which
 * asks OnSelectCell first and then scrolls the cell into view. paintEvent lends a Canvas to
 * OnDrawCell or DefaultDrawCell for each visible cell, and only for the length of that paint.
 */
#include "platform/StringGrid.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// How far from a column border the mouse may be and still grab it.
constexpr int kSizingSlack = 3;

// A column paintEvent draws: its x in the viewport and its width without the grid line after it.
// Only columns wider than zero are collected.
struct VisibleCol
{
    int col;
    int left;
    int width;
};

// Orders the corners, so (5, 2, 1, 4) gives Left 1, Top 2, Right 5, Bottom 4.
GridRect normalized(int col1, int row1, int col2, int row2)
{
    return GridRect{std::min(col1, col2), std::min(row1, row2), std::max(col1, col2), std::max(row1, row2)};
}

// Inclusive on all four edges, so a one-cell rectangle has Left == Right and Top == Bottom.
bool contains(const GridRect& rect, int col, int row)
{
    return col >= rect.Left && col <= rect.Right && row >= rect.Top && row <= rect.Bottom;
}

// How many rows (or columns) from `first` on fit whole into `available` pixels.
template <typename Extent> int fittingCount(int first, int end, int available, Extent extent)
{
    // With extents 21, 21, 21 and 50 pixels it gives 2: a third would need 63. A zero extent (a
    // hidden row) always fits and counts, but only until a row that does not fit stops the loop.
    int used = 0;
    int count = 0;
    for (int i = first; i < end && used + extent(i) <= available; ++i) {
        used += extent(i);
        ++count;
    }
    return count;
}

// The first of the run ending at `last` that fits whole into `available` pixels (at least `last`).
template <typename Extent> int fittingRunStart(int last, int lowest, int available, Extent extent)
{
    // Counts `last` even when it alone is wider than `available`. With extents of 20, last 9 and
    // 50 pixels: 20, then 40 with row 8, and row 7 would make 60, so the result is 8.
    int first = last;
    int used = extent(last);
    while (first - 1 >= lowest && used + extent(first - 1) <= available)
        used += extent(--first);
    return first;
}

} // namespace

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // These vectors are indexed by row and column without checks elsewhere, so they must match
    // m_rowCount and m_colCount from the start. Every row starts with no cells stored.
    m_rows.resize(m_rowCount);
    m_colWidths.assign(m_colCount, m_defaultColWidth);
    m_rowHeights.assign(m_rowCount, m_defaultRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true); // the sizing cursor over column borders
    // A step of 1 is one row or column, because the bars' values are row and column offsets and
    // not pixels.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    updateScrollBars();
}

StringGrid::~StringGrid() = default;

// --- counts and contents ---------------------------------------------------------------------------

void StringGrid::SetColCount(int count)
{
    // There is always at least one column. m_fixedCols below is kept under the count, so one
    // scrollable column remains.
    count = std::max(1, count);
    if (count == m_colCount)
        return;
    // More columns leave the rows as they are: a row holds its cells up to the last one written.
    if (count < m_colCount) {
        // The cells past the new count are cut off here, so that columns added later read as empty
        // and do not bring back old texts.
        for (std::vector<Cell>& cells : m_rows) {
            if (cells.size() > std::size_t(count))
                cells.resize(count);
        }
    }
    m_colCount = count;
    m_colWidths.resize(count, m_defaultColWidth);
    m_fixedCols = std::min(m_fixedCols, count - 1);
    // The current cell, the anchor and the scroll position may now be past the last column;
    // layoutChanged pulls them back.
    layoutChanged();
}

void StringGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    // The rows past the new count are dropped with their cells, and new rows start empty.
    m_rows.resize(count);
    m_rowHeights.resize(count, m_defaultRowHeight);
    m_fixedRows = std::min(m_fixedRows, count - 1);
    layoutChanged();
}

void StringGrid::SetFixedCols(int count)
{
    // The clamps elsewhere use m_fixedCols as the lower bound and m_colCount - 1 as the upper
    // bound, and that needs the first to be no greater than the second.
    count = std::clamp(count, 0, m_colCount - 1);
    if (count == m_fixedCols)
        return;
    m_fixedCols = count;
    layoutChanged();
}

void StringGrid::SetFixedRows(int count)
{
    count = std::clamp(count, 0, m_rowCount - 1);
    if (count == m_fixedRows)
        return;
    m_fixedRows = count;
    layoutChanged();
}

bool StringGrid::inGrid(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
}

// Null both outside the grid and for a cell past what its row stores; callers read null as empty
// text and a null object.
const StringGrid::Cell* StringGrid::storedCell(int col, int row) const
{
    if (!inGrid(col, row))
        return nullptr;
    const std::vector<Cell>& cells = m_rows[row];
    return std::size_t(col) < cells.size() ? &cells[col] : nullptr;
}

StringGrid::Cell& StringGrid::writableCell(int col, int row)
{
    // Grows the row up to the column, so writing column 4 of an empty row stores 5 cells. The row
    // is not checked, so callers check inGrid first.
    std::vector<Cell>& cells = m_rows[row];
    if (std::size_t(col) >= cells.size())
        cells.resize(col + 1);
    return cells[col];
}

QString StringGrid::Cells(int col, int row) const
{
    const Cell* cell = storedCell(col, row);
    return cell ? cell->text : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    if (!inGrid(col, row))
        return;
    // A cell never written reads as empty already.
    const Cell* cell = storedCell(col, row);
    // Nothing changes when the stored text is the same, or when an empty text goes to a cell that
    // was never written. That second case stores no cell.
    if (cell ? cell->text == text : text.isEmpty())
        return;
    writableCell(col, row).text = text;
    viewport()->update(); // coalesced: filling a grid cell by cell paints once
}

void* StringGrid::Objects(int col, int row) const
{
    const Cell* cell = storedCell(col, row);
    return cell ? cell->object : nullptr;
}

void StringGrid::SetObjects(int col, int row, void* object)
{
    if (!inGrid(col, row))
        return;
    const Cell* cell = storedCell(col, row);
    // The same rule as SetCells, without a repaint: objects are not drawn by the default drawing.
    if (cell ? cell->object == object : !object)
        return;
    writableCell(col, row).object = object;
}

void StringGrid::ClearRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // Swapping with an empty vector releases the row's storage, not only its cells.
    std::vector<Cell>().swap(m_rows[row]);
    viewport()->update();
}

// --- sizes -----------------------------------------------------------------------------------------

void StringGrid::SetDefaultColWidth(int width)
{
    // Every column goes back to the new default, including widths that were set one by one; a
    // negative width counts as 0.
    m_defaultColWidth = std::max(0, width);
    m_colWidths.assign(m_colCount, m_defaultColWidth);
    layoutChanged();
}

void StringGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(0, height);
    m_rowHeights.assign(m_rowCount, m_defaultRowHeight);
    layoutChanged();
}

int StringGrid::ColWidths(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[col] : 0;
}

void StringGrid::SetColWidths(int col, int width)
{
    // The comparison is made with the clamped width, so setting -5 on a column that is already 0
    // changes nothing.
    if (col < 0 || col >= m_colCount || m_colWidths[col] == std::max(0, width))
        return;
    m_colWidths[col] = std::max(0, width);
    layoutChanged();
}

int StringGrid::RowHeights(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[row] : 0;
}

void StringGrid::SetOptions(unsigned options)
{
    // goRowSelect widens or narrows the selection, so it is worked out again.
    m_options = options;
    updateSelection();
    viewport()->update();
}

int StringGrid::colExtent(int col) const
{
    const int width = ColWidths(col);
    // A zero-width column takes no space, not even its grid line. With a line width of 1, a
    // 64-pixel column takes 65.
    return width > 0 ? width + kGridLineWidth : 0;
}

int StringGrid::rowExtent(int row) const
{
    const int height = RowHeights(row);
    return height > 0 ? height + kGridLineWidth : 0;
}

int StringGrid::fixedWidth() const
{
    // Scrollable columns share the view's width minus this sum.
    int width = 0;
    for (int col = 0; col < m_fixedCols; ++col)
        width += colExtent(col);
    return width;
}

int StringGrid::fixedHeight() const
{
    int height = 0;
    for (int row = 0; row < m_fixedRows; ++row)
        height += rowExtent(row);
    return height;
}

// --- current cell and selection --------------------------------------------------------------------

void StringGrid::SetRow(int row)
{
    // Keeps the column, collapses the selection and may still be refused by OnSelectCell or by the
    // range check.
    moveTo(m_col, row, false);
}

void StringGrid::SetSelection(const GridRect& rect)
{
    // The top-left corner becomes the anchor and the bottom-right corner the current cell, each
    // clamped into the non-fixed area. OnSelectCell is not asked and nothing scrolls.
    const GridRect r = normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    m_anchorCol = std::clamp(r.Left, m_fixedCols, m_colCount - 1);
    m_anchorRow = std::clamp(r.Top, m_fixedRows, m_rowCount - 1);
    m_col = std::clamp(r.Right, m_fixedCols, m_colCount - 1);
    m_row = std::clamp(r.Bottom, m_fixedRows, m_rowCount - 1);
    updateSelection();
    viewport()->update();
}

void StringGrid::updateSelection()
{
    // selectionChanged is emitted only when the rectangle really differs. With goRowSelect it
    // always spans every non-fixed column.
    const GridRect before = m_selection;
    m_selection = normalized(m_anchorCol, m_anchorRow, m_col, m_row);
    if (m_options & goRowSelect) {
        m_selection.Left = m_fixedCols;
        m_selection.Right = m_colCount - 1;
    }
    if (m_selection != before)
        emit selectionChanged();
}

bool StringGrid::moveTo(int col, int row, bool extend)
{
    // Fixed cells are out of range, so the current cell is never a fixed one.
    const auto inRange = [this](int c, int r) {
        return c >= m_fixedCols && c < m_colCount && r >= m_fixedRows && r < m_rowCount;
    };
    if (!inRange(col, row))
        return false;
    // OnSelectCell is asked only when the cell changes; a move onto the current cell goes ahead
    // without asking.
    if (col != m_col || row != m_row) {
        bool canSelect = true;
        if (OnSelectCell)
            OnSelectCell(col, row, canSelect);
        // The handler may also have shrunk the grid.
        if (!canSelect || !inRange(col, row))
            return false;
    }
    m_col = col;
    m_row = row;
    // A shift-move without goRangeSelect acts like a plain move: the anchor follows the cell.
    if (!extend || !(m_options & goRangeSelect)) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    updateSelection();
    scrollIntoView(col, row);
    viewport()->update();
    return true;
}

// --- scrolling -------------------------------------------------------------------------------------

void StringGrid::SetTopRow(int row)
{
    // Never past maxTopRow, so the view never shows empty space below the last row.
    row = std::clamp(row, m_fixedRows, maxTopRow());
    if (row == m_topRow)
        return;
    m_topRow = row;
    // Bars left behind get the position when they catch up.
    if (!m_barsBehind)
        verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    viewport()->update();
}

void StringGrid::SetLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, maxLeftCol());
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    if (!m_barsBehind)
        horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    viewport()->update();
}

int StringGrid::VisibleRowCount() const
{
    // Only whole rows count. With 100 pixels below the fixed rows and rows 21 high (line
    // included), 4 rows fit, and a partly shown fifth row is not counted.
    return fittingCount(m_topRow, m_rowCount, viewport()->height() - fixedHeight(),
                        [this](int row) { return rowExtent(row); });
}

int StringGrid::VisibleColCount() const
{
    return fittingCount(m_leftCol, m_colCount, viewport()->width() - fixedWidth(),
                        [this](int col) { return colExtent(col); });
}

// The top row that shows the last row at the bottom: scrolling further would only show empty space.
int StringGrid::maxTopRow() const
{
    // Example: 10 rows of 21 pixels, 2 of them fixed (42), and a view 150 high leave 108 pixels.
    // From row 9 back, rows 9 to 5 use 105, so the top row can be at most 5.
    return std::max(m_fixedRows,
                    fittingRunStart(m_rowCount - 1, m_fixedRows, viewport()->height() - fixedHeight(),
                                    [this](int row) { return rowExtent(row); }));
}

int StringGrid::maxLeftCol() const
{
    return std::max(m_fixedCols,
                    fittingRunStart(m_colCount - 1, m_fixedCols, viewport()->width() - fixedWidth(),
                                    [this](int col) { return colExtent(col); }));
}

void StringGrid::scrollIntoView(int col, int row)
{
    // A cell below or right of the view becomes the last one fully shown.
    const auto rowExtentOf = [this](int r) { return rowExtent(r); };
    const int height = viewport()->height() - fixedHeight();
    // A row above the view becomes the top row. Otherwise fittingCount through `row` counts how
    // many rows fit whole; a result of at most row - m_topRow means `row` itself is cut off. For
    // example, with top 2, row 7 and room for rows 2 to 5 the count is 4 and 4 <= 5, so the top
    // moves.
    if (row < m_topRow)
        SetTopRow(row);
    else if (fittingCount(m_topRow, row + 1, height, rowExtentOf) <= row - m_topRow)
        SetTopRow(fittingRunStart(row, m_fixedRows, height, rowExtentOf));

    const auto colExtentOf = [this](int c) { return colExtent(c); };
    // The same for columns, in the width left of the fixed columns.
    const int width = viewport()->width() - fixedWidth();
    if (col < m_leftCol)
        SetLeftCol(col);
    else if (fittingCount(m_leftCol, col + 1, width, colExtentOf) <= col - m_leftCol)
        SetLeftCol(fittingRunStart(col, m_fixedCols, width, colExtentOf));
}

void StringGrid::updateScrollBars()
{
    // The bars count rows and columns, not pixels: the class library scrolls a whole row at a time.
    QScrollBar* vbar = verticalScrollBar();
    QScrollBar* hbar = horizontalScrollBar();
    // Value 0 is the first scrollable row or column; the maximum is how far the top row or left
    // column can go.
    const int rowRange = maxTopRow() - m_fixedRows;
    const int colRange = maxLeftCol() - m_fixedCols;
    // Out of sight (on a page not shown, or filled row by row during a replay) a bar follows only
    // whether it is needed, which decides the size of the view; its range and position wait until the
    // grid shows.
    if (!isVisible() && (rowRange > 0) == (vbar->maximum() > 0) && (colRange > 0) == (hbar->maximum() > 0)) {
        // SetTopRow and SetLeftCol leave the bars alone while this is set, and showEvent calls
        // this again.
        m_barsBehind = true;
        return;
    }
    m_barsBehind = false;
    // A new range may move a bar left behind, which scrolls: where to scroll is taken first.
    const int top = m_topRow;
    const int left = m_leftCol;
    vbar->setRange(0, rowRange);
    vbar->setValue(top - m_fixedRows);
    // The page step is the number of rows shown whole, at least 1.
    vbar->setPageStep(std::max(1, VisibleRowCount()));
    hbar->setRange(0, colRange);
    hbar->setValue(left - m_fixedCols);
    hbar->setPageStep(std::max(1, VisibleColCount()));
}

void StringGrid::layoutChanged()
{
    // The current cell and the anchor are clamped before updateSelection so that it sees valid
    // cells. The scroll position comes next, because maxTopRow depends on the sizes and the view,
    // and the bars come last because they read it.
    m_col = std::clamp(m_col, m_fixedCols, m_colCount - 1);
    m_row = std::clamp(m_row, m_fixedRows, m_rowCount - 1);
    m_anchorCol = std::clamp(m_anchorCol, m_fixedCols, m_colCount - 1);
    m_anchorRow = std::clamp(m_anchorRow, m_fixedRows, m_rowCount - 1);
    updateSelection();
    m_topRow = std::clamp(m_topRow, m_fixedRows, maxTopRow());
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, maxLeftCol());
    updateScrollBars();
    viewport()->update();
}

void StringGrid::scrollContentsBy(int, int)
{
    // Repainted from the new top row and left column rather than by moving pixels.
    m_topRow = std::clamp(m_fixedRows + verticalScrollBar()->value(), m_fixedRows, m_rowCount - 1);
    m_leftCol = std::clamp(m_fixedCols + horizontalScrollBar()->value(), m_fixedCols, m_colCount - 1);
    viewport()->update();
}

void StringGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Catches up on the range and position that were held back while hidden.
    if (m_barsBehind)
        updateScrollBars();
}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new view size changes how many rows fit, and so maxTopRow, maxLeftCol and the bars.
    layoutChanged();
}

// --- geometry --------------------------------------------------------------------------------------

int StringGrid::colLeft(int col) const
{
    // -1 for a column outside the grid or a scrollable column scrolled off to the left. A column
    // right of the view gets some value at or past the view's width, because the sum stops there.
    if (col < 0 || col >= m_colCount || (col >= m_fixedCols && col < m_leftCol))
        return -1;
    int left = 0;
    // Stops past the view's edge: the caller has no use for a position out of sight.
    for (int c = firstCol(); c != col && c < m_colCount && left < viewport()->width(); c = nextCol(c))
        left += colExtent(c);
    return left;
}

int StringGrid::rowTop(int row) const
{
    if (row < 0 || row >= m_rowCount || (row >= m_fixedRows && row < m_topRow))
        return -1;
    int top = 0;
    for (int r = firstRow(); r != row && r < m_rowCount && top < viewport()->height(); r = nextRow(r))
        top += rowExtent(r);
    return top;
}

QRect StringGrid::CellRect(int col, int row) const
{
    // An empty rectangle for a zero-size cell or for a cell that starts out of view. A cell cut
    // off at the right or bottom edge still gets its full size. The rectangle excludes the grid
    // line.
    const int width = ColWidths(col);
    const int height = RowHeights(row);
    if (width <= 0 || height <= 0)
        return {};
    const int left = colLeft(col);
    const int top = rowTop(row);
    if (left < 0 || top < 0 || left >= viewport()->width() || top >= viewport()->height())
        return {};
    return QRect(left, top, width, height);
}

// The grid line after a column belongs to that column: with widths 64 and a line of 1, x 0 to 64
// is the first visible column and 65 to 129 the next. -1 for a negative x or past the last column.
int StringGrid::colAt(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int col = firstCol(); col < m_colCount; col = nextCol(col)) {
        left += colExtent(col);
        if (x < left)
            return col;
    }
    return -1;
}

int StringGrid::rowAt(int y) const
{
    if (y < 0)
        return -1;
    int top = 0;
    for (int row = firstRow(); row < m_rowCount; row = nextRow(row)) {
        top += rowExtent(row);
        if (y < top)
            return row;
    }
    return -1;
}

void StringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = colAt(x);
    row = rowAt(y);
}

// Only in the band of the fixed rows, and only with goColSizing. The grab zone runs from
// kSizingSlack pixels before the border line to kSizingSlack after it. With left 0, width 64 and a
// line of 1, that is x 61 to 67.
int StringGrid::sizingColAt(const QPoint& pos) const
{
    if (!(m_options & goColSizing) || pos.y() < 0 || pos.y() >= fixedHeight())
        return -1;
    int left = 0;
    for (int col = firstCol(); col < m_colCount && left <= viewport()->width(); col = nextCol(col)) {
        // A zero-width column has no border to grab, and it takes no space, so `left` needs no
        // update.
        if (ColWidths(col) <= 0)
            continue;
        const int border = left + ColWidths(col);
        if (pos.x() >= border - kSizingSlack && pos.x() < border + kGridLineWidth + kSizingSlack)
            return col;
        left += colExtent(col);
    }
    return -1;
}

// --- painting --------------------------------------------------------------------------------------

QFont StringGrid::CanvasFont() const
{
    return font();
}

void StringGrid::SetPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
}

void StringGrid::cellColors(unsigned state, TColor& back, TColor& text) const
{
    // The focused cell stays unhighlighted (it carries the focus frame) unless the options say otherwise.
    const bool highlighted =
        (state & gdSelected) && (!(state & gdFocused) || (m_options & (goDrawFocusSelected | goRowSelect)));
    if (state & gdFixed) {
        back = clBtnFace();
        text = clWindowText();
    } else if (highlighted) {
        back = clHighlight();
        text = clHighlightText();
    } else {
        back = clWindow();
        text = clWindowText();
    }
}

void StringGrid::DefaultDrawCell(int col, int row, const QRect& rect, unsigned state)
{
    // Works only inside paintEvent, where m_canvas is set; called at any other time it draws
    // nothing.
    if (!m_canvas)
        return;
    TColor back = clWindow();
    TColor text = clWindowText();
    cellColors(state, back, text);
    m_canvas->Brush.Color = back;
    m_canvas->Brush.Style = BrushStyle::Solid;
    m_canvas->FillRect(rect);
    m_canvas->Font.Color = text;
    // Inset from the top-left only, with no vertical centering; DrawText limits the drawing of
    // long texts to what the rectangle can show.
    m_canvas->DrawText(rect.adjusted(kTextInset, kTextInset, 0, 0), Cells(col, row), DT_LEFT);
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    // The canvas borrows this painter. m_canvas lets handlers and DefaultDrawCell reach it, and
    // the scope guard clears it on every way out.
    QPainter painter(viewport());
    Canvas canvas(&painter);
    m_canvas = &canvas;
    const auto resetCanvas = qScopeGuard([this] { m_canvas = nullptr; });

    const QRect dirty = event->rect();
    const int viewWidth = viewport()->width();
    const int viewHeight = viewport()->height();
    const bool focused = hasFocus();
    // Converted once per paint; each cell starts again from this font.
    const platform::CanvasFont gridFont = platform::CanvasFont::fromQFont(font());
    const QColor fixedLine = toQColor(clBtnShadow());
    const QColor cellLine = toQColor(clSilver);

    std::vector<VisibleCol> cols;
    // The x positions are worked out once and used for every row.
    for (int col = firstCol(), left = 0; col < m_colCount && left < viewWidth; col = nextCol(col)) {
        if (m_colWidths[col] > 0)
            cols.push_back({col, left, m_colWidths[col]});
        left += colExtent(col);
    }

    // Bounds are re-read on every step: a drawing handler may change the grid under us.
    for (int row = firstRow(), top = 0; row < m_rowCount && top < viewHeight; row = nextRow(row)) {
        // `top` advances before a row is skipped, so the rows after it keep their place. A row is
        // skipped unless its band, grid line included, touches the dirty rectangle.
        const int height = m_rowHeights[row];
        const int rowTopY = top;
        top += rowExtent(row);
        if (height <= 0 || !dirty.intersects(QRect(0, rowTopY, viewWidth, height + kGridLineWidth)))
            continue;
        for (const VisibleCol& vc : cols) {
            // Ends the row when a handler has shrunk the grid below this column or row.
            if (vc.col >= m_colCount || row >= m_rowCount)
                break;
            const QRect rect(vc.left, rowTopY, vc.width, height);
            const bool fixed = vc.col < m_fixedCols || row < m_fixedRows;
            // Fixed cells never get gdSelected, and gdFocused needs the widget to have focus.
            unsigned state = 0;
            if (fixed)
                state |= gdFixed;
            else if (contains(m_selection, vc.col, row))
                state |= gdSelected;
            if (focused && vc.col == m_col && row == m_row)
                state |= gdFocused;

            // The lines go into the space colExtent and rowExtent reserve after the cell. The
            // vertical line reaches one line width lower to fill the corner.
            if (kGridLineWidth > 0) {
                if (m_options & (fixed ? goFixedVertLine : goVertLine))
                    painter.fillRect(
                        QRect(rect.right() + 1, rect.top(), kGridLineWidth, rect.height() + kGridLineWidth),
                        fixed ? fixedLine : cellLine);
                if (m_options & (fixed ? goFixedHorzLine : goHorzLine))
                    painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), kGridLineWidth),
                                     fixed ? fixedLine : cellLine);
            }

            TColor back = clWindow();
            TColor text = clWindowText();
            cellColors(state, back, text);
            // Pen, brush and font are reset for each cell, so a handler's changes do not carry
            // over to the next cell.
            canvas.Pen = CanvasPen();
            canvas.Brush = CanvasBrush{back, BrushStyle::Solid};
            canvas.Font = gridFont;
            canvas.Font.Color = text;
            if (OnDrawCell)
                OnDrawCell(vc.col, row, rect, state);
            else
                DefaultDrawCell(vc.col, row, rect, state);

            // Drawn after the handler so that it stays on top. The mode, brush and pen are set
            // again because the handler may have left the painter otherwise. In row select the
            // highlighted row replaces the frame.
            if ((state & gdFocused) && !(m_options & goRowSelect)) {
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(toQColor(text), 1, Qt::DotLine));
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void StringGrid::Invalidate()
{
    viewport()->update();
}

// --- mouse -----------------------------------------------------------------------------------------

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const int sizing = sizingColAt(pos);
        if (sizing >= 0) {
            // The drag below sets the width to the mouse x minus this left edge.
            m_sizingCol = sizing;
            m_sizingLeft = colLeft(sizing);
        } else {
            int col = -1;
            int row = -1;
            MouseToCell(pos.x(), pos.y(), col, row);
            // A click on a fixed cell or outside any cell moves nothing and starts no selection,
            // so its release is no click.
            if (col >= m_fixedCols && row >= m_fixedRows) {
                m_selecting = true;
                const bool extend = (event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect);
                moveTo(col, row, extend);
            }
        }
    }
    // Called for every button, after the grid's own handling.
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0 && (event->buttons() & Qt::LeftButton)) {
        // At least a pixel: a column dragged to nothing could never be grabbed again.
        SetColWidths(m_sizingCol, std::max(1, pos.x() - m_sizingLeft));
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (sizingColAt(pos) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    // Dragging extends only with goRangeSelect, and only when the cell under the mouse changes, so
    // OnSelectCell is not asked again and again for the same cell.
    if (m_selecting && (event->buttons() & Qt::LeftButton) && (m_options & goRangeSelect)) {
        int col = -1;
        int row = -1;
        MouseToCell(pos.x(), pos.y(), col, row);
        if (col >= m_fixedCols && row >= m_fixedRows && (col != m_col || row != m_row))
            moveTo(col, row, true);
    }
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Releasing any button ends column sizing.
    m_sizingCol = -1;
    // Only a left release after a press that started a selection counts as a click.
    const bool clicked = m_selecting && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        m_selecting = false;
    if (clicked && OnClick)
        OnClick();
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // OnDblClick runs before the press handling, so before the current cell moves.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    // Qt delivers this in place of the second press.
    mousePressEvent(event);
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        // Ignored, so the event goes on to the parent.
        event->ignore();
        return;
    }
    if (OnPopup)
        OnPopup();
    // OnPopup runs before the menu opens.
    if (m_popupMenu) // the handler may have dropped it
        m_popupMenu->popup(event->globalPos());
}

// --- keyboard and focus ----------------------------------------------------------------------------

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(key, event->modifiers());
        // When key is 0 after OnKeyDown, the key is accepted without navigation; otherwise
        // navigate gets the key as it is now.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (navigate(key, event->modifiers()))
        event->accept();
    else
        event->ignore();
}

void StringGrid::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends one release at the end, not one per repeat.
    if (event->isAutoRepeat() || !OnKeyUp) {
        event->ignore();
        return;
    }
    int key = event->key();
    OnKeyUp(key, event->modifiers());
}

bool StringGrid::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    const bool rowSelect = m_options & goRowSelect;
    // Shift extends only with goRangeSelect.
    const bool extend = (modifiers & Qt::ShiftModifier) && (m_options & goRangeSelect);
    // A page is the rows shown whole, at least one.
    const int page = std::max(1, VisibleRowCount());
    // Steps over zero-width columns. It may run out of the non-fixed range, which the check after
    // the switch catches.
    const auto visibleCol = [this](int col, int step) {
        while (col >= m_fixedCols && col < m_colCount && m_colWidths[col] <= 0)
            col += step;
        return col;
    };
    const int firstVisible = visibleCol(m_fixedCols, 1);
    const int lastVisible = visibleCol(m_colCount - 1, -1);
    int col = m_col;
    int row = m_row;
    switch (key) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With whole rows selected the arrows scroll sideways instead.
        if (rowSelect) {
            SetLeftCol(m_leftCol + (key == Qt::Key_Left ? -1 : 1));
            return true;
        }
        col = visibleCol(col + (key == Qt::Key_Left ? -1 : 1), key == Qt::Key_Left ? -1 : 1);
        break;
    case Qt::Key_Home:
        // With Ctrl, or in row select, Home goes to the first non-fixed row; otherwise to the
        // first visible column of the current row.
        if (rowSelect || (modifiers & Qt::ControlModifier))
            row = m_fixedRows;
        else
            col = firstVisible;
        break;
    case Qt::Key_End:
        if (rowSelect || (modifiers & Qt::ControlModifier))
            row = m_rowCount - 1;
        else
            col = lastVisible;
        break;
    default:
        return false;
    }
    if (col < m_fixedCols || col >= m_colCount)
        col = m_col; // no visible column that way
    // A page past either end stops at the first or last scrollable row.
    row = std::clamp(row, m_fixedRows, m_rowCount - 1);
    // moveTo may still refuse the move, yet the key counts as handled.
    moveTo(col, row, extend);
    return true;
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Focus coming back from a menu or another window is no new entry into the grid.
    if (!m_entered && event->reason() != Qt::PopupFocusReason) {
        // m_entered pairs each OnEnter with one OnExit.
        m_entered = true;
        if (OnEnter)
            OnEnter();
    }
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    // Focus lost to a menu or to another window keeps m_entered, so coming back calls neither
    // OnExit nor OnEnter.
    if (m_entered && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        m_entered = false;
        if (OnExit)
            OnExit();
    }
}

} // namespace platform
