// The team and player views of the grid, its column widths, drawing and sorting, and the search.
#include <algorithm>
#include <unordered_map>

#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <QTreeWidget>

#include "hoopledger/TMainForm.h"
#include "hoopledger/TOption.h"
#include "hoopledger/Teamlist.h"
#include "hoopledger/Tgamelist.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Convert.h"
#include "platform/DateTime.h"
#include "platform/StringGrid.h"

namespace hoopledger {

namespace {

// Which line a statistic cell stands on: attempts are summed differently on some of them.
enum class LineKind { MemberTotals, GameLine, TotalsLine };

// Each statistic item gives one or two grid columns; a null second header means the item has a
// single column, as the made counts and the single counters do.
struct KojinColumns
{
    const char16_t* headers[2];
};

// Indexed by item number, in the same order as the switch in statCells, so the headers from
// statHeaders line up with the cells. Items 1, 3 and 5 add an attempts column and a percentage
// column.
const KojinColumns kKojinColumns[kKojinItemCount] = {{{u"2P(M)"}}, {{u"2P(A)", u"2P(%)"}},
                                                     {{u"3P(M)"}}, {{u"3P(A)", u"3P(%)"}},
                                                     {{u"FP(M)"}}, {{u"FP(A)", u"FP(%)"}},
                                                     {{u"F"}},     {{u"OR"}},
                                                     {{u"DR"}},    {{u"TO"}},
                                                     {{u"AS"}},    {{u"ST"}},
                                                     {{u"BS"}},    {{u"TIME"}}};

// With no Option object every item counts as switched on.
bool itemOn(int item)
{
    return !Option() || Option()->KojinItem(item);
}

// Walks the items in table order and skips the same items that statCells skips, so header and cell
// counts match for every option setting.
QStringList statHeaders()
{
    QStringList headers;
    for (int item = 0; item < kKojinItemCount; ++item) {
        if (!itemOn(item))
            continue;
        for (const char16_t* header : kKojinColumns[item].headers) {
            if (header)
                headers << QString::fromUtf16(header);
        }
    }
    return headers;
}

// Padded counts get at least two digits: 7 gives "07", and 123 stays "123".
QString count(qint64 value, bool padded)
{
    return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

// No attempts gives "--" rather than a division by zero; 3 made of 8 gives 37.5, shown as "37.5%".
QString percent(qint64 made, qint64 attempts)
{
    const double a = double(attempts);
    if (a == 0.0)
        return QStringLiteral("--");
    return platform::Format("%02.1f", double(made) / a * 100.0) + QLatin1Char('%');
}

// The switched-on statistic cells of one line.
QStringList statCells(const TPlayerTotals& t, double time, LineKind kind, bool padded)
{
    // The two-point counters hold points, so halving gives shots: 14 points gives 7 made.
    const qint64 twoMade = t[kTwoMadePoints] / 2;
    // The totals line halves made and missed apart and then adds, while the other lines add first
    // and then halve. With made 5 and missed 3, the totals line gives 2 + 1 = 3 and the others
    // give 8 / 2 = 4.
    const qint64 twoAttempts = kind == LineKind::TotalsLine ? t[kTwoMissedPoints] / 2 + t[kTwoMadePoints] / 2
                                                            : (t[kTwoMadePoints] + t[kTwoMissedPoints]) / 2;
    const qint64 threeMade = t[kThreeMadePoints] / 3;
    // Here only the member totals line adds before dividing by three; game lines and the totals
    // line divide each counter first.
    const qint64 threeAttempts = kind == LineKind::MemberTotals
                                     ? (t[kThreeMadePoints] + t[kThreeMissedPoints]) / 3
                                     : t[kThreeMissedPoints] / 3 + t[kThreeMadePoints] / 3;
    const qint64 freeMade = t[kFreeThrowsMade];
    const qint64 freeAttempts = t[kFreeThrowsMade] + t[kFreeThrowsMissed];
    // Every count on the line is padded or not by the caller's flag.
    const auto n = [padded](qint64 value) { return count(value, padded); };

    QStringList cells;
    // Items 1, 3 and 5 push two cells each, matching their two headers.
    for (int item = 0; item < kKojinItemCount; ++item) {
        if (!itemOn(item))
            continue;
        switch (item) {
        case 0:
            cells << n(twoMade);
            break;
        case 1:
            cells << n(twoAttempts) << percent(twoMade, twoAttempts);
            break;
        case 2:
            cells << n(threeMade);
            break;
        case 3:
            cells << n(threeAttempts) << percent(threeMade, threeAttempts);
            break;
        case 4:
            cells << n(freeMade);
            break;
        case 5:
            cells << n(freeAttempts) << percent(freeMade, freeAttempts);
            break;
        case 6:
            cells << n(t[kFouls]);
            break;
        case 7:
            cells << n(t[kOffensiveRebounds]);
            break;
        case 8:
            cells << n(t[kDefensiveRebounds]);
            break;
        case 9:
            cells << n(t[kTurnovers]);
            break;
        case 10:
            cells << n(t[kAssists]);
            break;
        case 11:
            cells << n(t[kSteals]);
            break;
        case 12:
            cells << n(t[kBlockedShots]);
            break;
        // Play time is the only cell not built by count; FormatPlayTime formats it from the summed
        // time.
        case kTimeItem:
            cells << FormatPlayTime(time);
            break;
        }
    }
    return cells;
}

// Copies the entry's counters into a fresh totals value so they can be added to a sum.
TPlayerTotals totalsOf(const TStatPlayer& player)
{
    TPlayerTotals totals;
    player.CopyCounters(totals);
    return totals;
}

// A member's sums over the games of a view.
struct Tally
{
    TPlayerTotals sums;
    double time = 0.0;

    // Adds the entry's counters and its play time to this member's sums.
    void add(const TStatPlayer& entry)
    {
        sums.Add(totalsOf(entry));
        time += entry.PlayTime();
    }
};

// Each member's entries in the team's sides of the listed games, gathered in one pass over the games
// and found by the member list's own identity: after a merge one side may hold two entries of one
// member, and both count. Entries are added game by game in side order, so a member's time sums up
// as a scan of each side for the member would sum it.
std::unordered_map<const TStatPlayer*, Tally> tallyMembers(const TMemList& members,
                                                           const std::vector<TTeamGame>& listings)
{
    // Keyed by the member list's own object from FindMember, not the side's entry, so two entries
    // of one member fall into one tally. Listings without our side, and entries with no matching
    // member, add nothing.
    std::unordered_map<const TStatPlayer*, Tally> tallies;
    for (const TTeamGame& listing : listings) {
        if (!listing.us)
            continue;
        for (const TStatPlayer* entry : listing.us->Players()) {
            if (const TStatPlayer* member = members.FindMember(*entry))
                tallies[member].add(*entry);
        }
    }
    return tallies;
}

// Two-digit year, month and day, as the team results and member views show them.
QString shortDate(double date)
{
    return platform::DateTime::FormatDateTime(QStringLiteral("yy/mm/dd"), date);
}

} // namespace

// The grid has two rows more than the lines: the header at row 0, the lines from row 1, and the
// last row at lines.size() + 1. Only column 0 of each line gets its row object.
void TMainForm::fillGrid(int kind, TGTeam* team, TStatPlayer* member, const QStringList& headers,
                         const std::vector<GridLine>& lines, const QStringList& lastRow)
{
    ClearGrid();
    GridAll->SetColCount(int(headers.size()));
    GridAll->SetRowCount(int(lines.size()) + 2);
    for (int col = 0; col < headers.size(); ++col)
        GridAll->SetCells(col, 0, headers[col]);
    int row = 1;
    for (const GridLine& line : lines) {
        for (int col = 0; col < line.cells.size(); ++col)
            GridAll->SetCells(col, row, line.cells[col]);
        GridAll->SetObjects(0, row, line.object);
        ++row;
    }
    for (int col = 0; col < lastRow.size(); ++col)
        GridAll->SetCells(col, row, lastRow[col]);
    // Recorded so that drawing, sorting and the popup commands know what the rows hold.
    m_gridKind = kind;
    m_gridTeam = team;
    m_gridMember = member;
}

// Lists each counted game of the team with its opponent, score and result, then a totals row with
// the summed scores and the record.
void TMainForm::ShowTeamResults(TGTeam* team)
{
    std::vector<GridLine> lines;
    int wins = 0, losses = 0, draws = 0;
    qint64 ourTotal = 0, theirTotal = 0;
    for (const TTeamGame& listing : team->Listings()) {
        TGame* game = listing.game;
        if (!Counts(game))
            continue;
        // A listing without our side takes side B as ours; the opponent is always the other side
        // of the game.
        const TGameSide* us = listing.us ? listing.us : &game->sideB;
        const TGameSide* them = us == &game->sideA ? &game->sideB : &game->sideA;
        const qint64 ours = us->Score();
        const qint64 theirs = them->Score();
        // An equal score keeps "--" and counts as a draw.
        QString result = QStringLiteral("--");
        if (ours > theirs) {
            result = QStringLiteral("勝");
            ++wins;
        } else if (ours < theirs) {
            result = QStringLiteral("負");
            ++losses;
        } else {
            ++draws;
        }
        ourTotal += ours;
        theirTotal += theirs;
        lines.push_back({{shortDate(game->date), game->tournament, game->place, them->GetName(),
                          count(ours, true) + QStringLiteral(" - ") + count(theirs, true), result},
                         game});
    }
    // Draws are named only when there are some: 5 wins and 2 losses give "5勝2敗", and one draw more
    // gives "5勝2敗1引き分け".
    const QString record = draws != 0 ? QStringLiteral("%1勝%2敗%3引き分け").arg(wins).arg(losses).arg(draws)
                                      : QStringLiteral("%1勝%2敗").arg(wins).arg(losses);
    fillGrid(kTeamView, team, nullptr,
             {QStringLiteral("日付"), QStringLiteral("大会名"), QStringLiteral("場所"),
              QStringLiteral("対戦相手"), QStringLiteral("得点"), QStringLiteral("勝敗")},
             lines,
             {QStringLiteral("合計"), QString(), QString(), QString(),
              count(ourTotal, true) + QStringLiteral(" - ") + count(theirTotal, true), record});
    AdjustColumnWidths();
    // The game count is every counted game, since each falls into exactly one of wins, losses or
    // draws.
    Label3->setText(QStringLiteral("全%1試合 ").arg(wins + losses + draws) + record);
}

void TMainForm::ShowPersonalTotals(TGTeam* team)
{
    // Only games that count, being enabled and within the date range, are tallied.
    std::vector<TTeamGame> counting;
    for (const TTeamGame& listing : team->Listings()) {
        if (Counts(listing.game))
            counting.push_back(listing);
    }
    const TMemList& members = team->Members();
    const std::unordered_map<const TStatPlayer*, Tally> tallies = tallyMembers(members, counting);
    std::vector<GridLine> lines;
    TPlayerTotals teamSums;
    double teamTime = 0.0;
    // Every member is walked, hidden or not, so the team sums cover all of them.
    for (TStatPlayer* member : members) {
        // Looked up by identity, as the entries were: a member's entries are those of its identity.
        const auto it = tallies.find(members.FindMember(*member));
        // A member with no entries in the counted games gets zero sums and zero time.
        const Tally tally = it != tallies.end() ? it->second : Tally();
        // Only members whose visible flag is 1 get a line.
        if (member->visible == 1)
            lines.push_back(
                {QStringList{member->GetName(), member->GetNumber(), QString::number(tally.sums.Points())} +
                     statCells(tally.sums, tally.time, LineKind::MemberTotals, false),
                 member});
        // A hidden member still counts in the team's sums.
        teamSums.Add(tally.sums);
        teamTime += tally.time;
    }
    // A team with no members shows zero games, even when it has counted games.
    const int games = members.Count() > 0 ? int(counting.size()) : 0;
    fillGrid(kPersonalTotalsView, team, nullptr,
             QStringList{QStringLiteral("名前"), QStringLiteral("番号"), QStringLiteral("得点")} +
                 statHeaders(),
             lines,
             QStringList{QStringLiteral("合計"), QString(), QString::number(teamSums.Points())} +
                 statCells(teamSums, teamTime, LineKind::TotalsLine, false));
    AdjustColumnWidths();
    Label3->setText(QStringLiteral("全%1試合 全得点%2").arg(games).arg(teamSums.Points()));
}

void TMainForm::ShowPlayerGames(TStatPlayer* member, TGTeam* team)
{
    std::vector<GridLine> lines;
    TPlayerTotals sums;
    double time = 0.0;
    int games = 0;
    // The identity hash is computed once and reused for the search of every side.
    const std::size_t identity = TMemList::IdentityHash(*member);
    for (const TTeamGame& listing : team->Listings()) {
        // Listings without our side, and games that don't count, are passed over.
        if (!listing.us || !Counts(listing.game))
            continue;
        Tally game;
        const std::vector<TStatPlayer*> entries = listing.us->Players().FindAll(*member, identity);
        for (const TStatPlayer* entry : entries)
            game.add(*entry);
        // A game where the member has no entry, or entries with no play time, gets no line and no
        // count.
        if (entries.empty() || game.time == 0.0)
            continue;
        ++games;
        // The line's row object is the game, so sorting and drawing keep it with its row.
        lines.push_back({QStringList{listing.game->tournament, shortDate(listing.game->date),
                                     listing.them->GetName(), count(game.sums.Points(), true)} +
                             statCells(game.sums, game.time, LineKind::GameLine, true),
                         listing.game});
        sums.Add(game.sums);
        time += game.time;
    }
    fillGrid(kMemberView, team, member,
             QStringList{QStringLiteral("ｹﾞｰﾑ名"), QStringLiteral("日付"), QStringLiteral("相手"),
                         QStringLiteral("得点")} +
                 statHeaders(),
             lines,
             QStringList{QStringLiteral("合計"), QString(), QString(), count(sums.Points(), true)} +
                 statCells(sums, time, LineKind::TotalsLine, true));
    AdjustColumnWidths();
    Label3->setText(QStringLiteral("全%1試合 全得点%2").arg(games).arg(sums.Points()));
}

void TMainForm::AdjustColumnWidths()
{
    // No column is narrower than the text "3P(M)".
    const QFontMetrics metrics(GridAll->CanvasFont());
    const int least = metrics.horizontalAdvance(QStringLiteral("3P(M)"));
    // Measuring text is the slow part of a long list, and its columns repeat their texts.
    QSet<QString> measured;
    for (int col = 0; col < GridAll->ColCount(); ++col) {
        // The header shows whole: its text is drawn inset from the cell's left, and as much room is kept
        // on its right, also over a column whose lines are short or missing.
        const int header =
            metrics.horizontalAdvance(GridAll->Cells(col, 0)) + 2 * platform::StringGrid::kTextInset;
        // A data cell needs its text width plus 15, and the widest text in the column decides.
        int width = std::max(least, header);
        // Cleared for each column, since a text measured in one column must still widen another.
        measured.clear();
        for (int row = 1; row < GridAll->RowCount(); ++row) {
            const QString text = GridAll->Cells(col, row);
            if (!measured.contains(text)) {
                measured.insert(text);
                width = std::max(width, metrics.horizontalAdvance(text) + 15);
            }
        }
        GridAll->SetColWidths(col, width);
    }
    // Repaints the grid with the new widths.
    GridAll->Invalidate();
}

void TMainForm::GridAllDrawCell(int col, int row, const QRect& rect, unsigned state)
{
    // Games without a statistics block are greyed where the rows carry games of a team or the root.
    const bool gameRows = m_gridKind == kTeamView || m_gridKind == kGameListView;
    // Row 0 is the header and carries no game. A row with no object, such as the last row, is
    // drawn the default way.
    const auto* game = gameRows && row > 0 ? static_cast<const TGame*>(GridAll->Objects(0, row)) : nullptr;
    platform::Canvas* canvas = GridAll->GridCanvas();
    // Only games whose hasStats is 0 are greyed, and only when a canvas is there to draw on.
    if (!game || game->hasStats != 0 || !canvas) {
        GridAll->DefaultDrawCell(col, row, rect, state);
        return;
    }
    canvas->Brush.Color = platform::clBtnShadow();
    canvas->Brush.Style = platform::BrushStyle::Solid;
    canvas->FillRect(rect);
    // The text is drawn at the cell's top-left corner, without the inset used by the default
    // drawing.
    canvas->TextOut(rect.left(), rect.top(), GridAll->Cells(col, row));
}

void TMainForm::GridAllMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    int col = -1, row = -1;
    GridAll->MouseToCell(x, y, col, row);
    // Only a click on the header row over a column starts a sort.
    if (row != 0 || col < 0)
        return;
    // A new column starts descending and a second click on the same column flips the direction;
    // clicking column 3 twice gives descending, then ascending.
    m_sortDirection = col != m_sortColumn ? 1 : (m_sortDirection == 1 ? 0 : 1);
    // Rows 1 to RowCount - 2: the last row (totals, or the game list's empty row) stays last. A stable
    // sort puts them where passes of neighbour swaps would, without their cost on a long list.
    struct Row
    {
        int value;
        QStringList cells;
        std::vector<void*> objects;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= GridAll->RowCount() - 2; ++r) {
        // Cells that aren't whole numbers all sort as -1: "07" gives 7, but "37.5%", "07 - 05" or
        // a name give -1. Such rows stay in their current order among themselves.
        Row line{platform::StrToIntDef(GridAll->Cells(col, r), -1), {}, {}};
        for (int c = 0; c < GridAll->ColCount(); ++c) {
            line.cells << GridAll->Cells(c, r);
            // Every column's object moves with its row, so the row objects stay paired with their
            // cells.
            line.objects.push_back(GridAll->Objects(c, r));
        }
        rows.push_back(std::move(line));
    }
    const bool descending = m_sortDirection == 1;
    // A stable sort keeps rows with equal values in their current order.
    std::stable_sort(rows.begin(), rows.end(), [descending](const Row& a, const Row& b) {
        return descending ? a.value > b.value : a.value < b.value;
    });
    for (int i = 0; i < int(rows.size()); ++i) {
        for (int c = 0; c < GridAll->ColCount(); ++c) {
            GridAll->SetCells(c, i + 1, rows[i].cells[c]);
            GridAll->SetObjects(c, i + 1, rows[i].objects[c]);
        }
    }
    // Stored after the sort, so the next click on this column is known to be a repeat.
    m_sortColumn = col;
}

void TMainForm::Button1Click()
{
    // The team nodes are the children of the first top-level node; with an empty tree nothing
    // changes.
    QTreeWidgetItem* root = TreeView1->topLevelItemCount() > 0 ? TreeView1->topLevelItem(0) : nullptr;
    for (int i = 0; root && i < root->childCount(); ++i) {
        auto* team = static_cast<TGTeam*>(nodeData(root->child(i)));
        // All members are hidden first; then each member with an entry in a counted game is made
        // visible again.
        team->Members().SetVisibleAll(0);
        for (const TTeamGame& listing : team->Listings()) {
            if (!listing.us || !Counts(listing.game))
                continue;
            for (const TStatPlayer* player : listing.us->Players()) {
                if (TStatPlayer* member = team->Members().FindMember(*player))
                    member->visible = 1;
            }
        }
    }
    // Shows the selected node's view again with the new visibility and range.
    TreeView1DblClick();
}

} // namespace hoopledger
