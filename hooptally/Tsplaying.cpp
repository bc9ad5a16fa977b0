/*
 * Keeps the game's play log as a list of owned entries and mirrors it in a string grid: four fixed
 * columns (time, who, action, score) followed by one narrow column per player. Each entry stores
 * the action, the actor's team, name and number as they were when logged, and a bit set of player
 * slots that were on court at that moment. LogAction appends entries and rows as play happens.
 * Edits and deletions change the entry list, then empty the log and grid and hand the old entries
 * to the form's ReplayActions. Slots are only handed out in rising order until a full reset, so
 * old on-court bits stay meaningful while columns are re-sorted. Every change to the entry list
 * goes through entriesChanged so the period-end cache is rescanned.
 */
#include "hooptally/Tsplaying.h"

#include <algorithm>
#include <cstring>

#include <QLineEdit>
#include <QPushButton>

#include "hooptally/Common.h"
#include "hooptally/THooptallyForm.h"
#include "hooptally/TPlayinModify.h"
#include "hooptally/Tteam.h"
#include "platform/Codec.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/RadioGroup.h"
#include "platform/StringGrid.h"

namespace hooptally {

namespace {

// Player column k sits at grid column k + 4.
constexpr int kFixedColumns = 4;
// Cells left of this column take the actor's team color, cells right of it take a player's team
// color, and the Point cell itself stays white.
constexpr int kPointColumn = 3;
constexpr platform::TColor kSelectedRowColor = 0xFF0000;
// Room beside a cell's text.
constexpr int kTextMargin = 5;

// Players without a team sort with side 0.
int sideOf(const TPlayer* player)
{
    return player->team ? player->team->side : 0;
}

// The keys tie an entry to a sheet box only while the program runs: they are no part of the game.
bool sameAction(const GameAction& a, const GameAction& b)
{
    return a.side == b.side && a.category == b.category && a.code == b.code && a.freeThrows == b.freeThrows &&
           a.foulKind == b.foulKind && a.command == b.command && a.player == b.player &&
           a.period == b.period && a.minutes == b.minutes && a.seconds == b.seconds;
}

// Whether the log still holds the same actions, in the same order.
bool sameActions(const PlayLogEntries& entries, const std::vector<GameAction>& actions)
{
    // The four-iterator form also compares lengths, so an inserted or deleted entry counts as a
    // difference even when the shorter list is a prefix.
    return std::equal(
        entries.begin(), entries.end(), actions.begin(), actions.end(),
        [](const auto& entry, const GameAction& action) { return sameAction(entry->action, action); });
}

// A missing team counts as 0; with 7 and 12 points the text is "07 - 12".
QString scoreText()
{
    const TTeam* teamA = GetTeam(kSideA);
    const TTeam* teamB = GetTeam(kSideB);
    return platform::Format("%02d - %02d", teamA ? teamA->TeamPoints(-1) : 0,
                            teamB ? teamB->TeamPoints(-1) : 0);
}

} // namespace

// Only these five content fields are copied into target.
void AssignLogEntry(PlayLogEntry& target, const PlayLogEntry& source)
{
    target.teamName = source.teamName;
    target.playerName = source.playerName;
    target.number = source.number;
    target.action = source.action;
    target.onCourt = source.onCourt;
}

QString PeriodLabel(int period)
{
    static const QStringList labels = {QStringLiteral("1st.Q"),       QStringLiteral("2nd.Q"),
                                       QStringLiteral("3rd.Q"),       QStringLiteral("4th.Q"),
                                       QStringLiteral("OverTime1st"), QStringLiteral("OverTime2nd"),
                                       QStringLiteral("OverTime3rd"), QStringLiteral("OverTime4th")};
    // Periods 0 to 3 are quarters and 4 to 7 overtimes; any other index, negative ones included,
    // gets the fallback label.
    return period >= 0 && period < labels.size() ? labels[period] : QStringLiteral("その他");
}

QString ActionLabel(const GameAction& action)
{
    static const QStringList playerLabels = {
        QStringLiteral("２Point 成功"),     QStringLiteral("２Point 失敗"), QStringLiteral("３Point 成功"),
        QStringLiteral("３Point 失敗"),     QStringLiteral("ﾌﾘｰｽﾛｰ 成功"),  QStringLiteral("ﾌﾘｰｽﾛｰ 失敗"),
        QStringLiteral("ファール"),         QStringLiteral("ｵﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ"), QStringLiteral("ﾃﾞｨﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ"),
        QStringLiteral("ターンオーバー"),   QStringLiteral("アシスト"),     QStringLiteral("スチール"),
        QStringLiteral("ブロックショット"), QStringLiteral("コートイン！"), QStringLiteral("ベンチへ")};
    // QStringList::value yields an empty string for a code outside the list.
    if (action.category == kPlayerAction)
        return playerLabels.value(action.code);
    if (action.category == kCommand) {
        switch (action.command) {
        case kPeriodEnd:
            return QStringLiteral("ピリオド終了");
        case kTimeout:
            return QStringLiteral("タイムアウト");
        case kGameEnd:
            return QStringLiteral("Game終了");
        default:
            break;
        }
    }
    // Other categories and unlisted commands get an empty label.
    return {};
}

TPlayLog::TPlayLog(THooptallyForm* form, platform::StringGrid* grid) : m_form(form), m_grid(grid)
{
    // Starts from a full reset, so the grid shows the header row and one blank row.
    ResetPlayLogGrid(true);
}

TPlayLog::~TPlayLog() = default;

// With clearAll, entries, player columns, slots and cached who-texts are forgotten and slot
// numbering restarts at 0; without it they are kept. Either way the grid drops to the fixed
// columns and a header plus one blank row.
void TPlayLog::ResetPlayLogGrid(bool clearAll)
{
    if (clearAll) {
        ClearPlayLog();
        m_playerColumns.clear();
        m_slots.clear();
        m_nextSlot = 0;
        m_whoTexts.clear();
    }
    m_grid->SetColCount(kFixedColumns);
    m_grid->SetRowCount(2);
    m_grid->ClearRow(0);
    m_grid->ClearRow(1);
    const QStringList headers = {QStringLiteral("Time"), QStringLiteral("Who"), QStringLiteral("Execute"),
                                 QStringLiteral("Point")};
    for (int col = 0; col < kFixedColumns; ++col)
        m_grid->SetCells(col, 0, headers[col]);
    // The next AddPlayerColumn first seeds the columns with the players now on court.
    m_seeded = false;
}

void TPlayLog::ClearPlayLog()
{
    m_entries.clear();
    entriesChanged();
}

// The swap hands ownership of every entry to the caller and leaves the log empty.
PlayLogEntries TPlayLog::TakeEntries()
{
    PlayLogEntries taken;
    taken.swap(m_entries);
    entriesChanged();
    return taken;
}

void TPlayLog::entriesChanged()
{
    // Forgets all period-end findings so PeriodClosed rescans from the first entry.
    m_periodEnds.fill(PeriodEnds{});
    m_periodEndsScanned = 0;
}

// A period counts as closed once a period-end command for it is logged and no later entry other
// than a game end falls in it. For example, an action, a period end and then another action in
// period 2 leave period 2 open again.
bool TPlayLog::PeriodClosed(int period)
{
    // Only the entries appended since the last question are looked at.
    for (; m_periodEndsScanned < m_entries.size(); ++m_periodEndsScanned) {
        const GameAction& action = m_entries[m_periodEndsScanned]->action;
        // The period is indexed as uint8_t, so a period of -1 falls in slot 255.
        PeriodEnds& ends = m_periodEnds[std::uint8_t(action.period)];
        const bool periodEnd = action.category == kCommand && action.command == kPeriodEnd;
        const bool gameEnd = action.category == kCommand && action.command == kGameEnd;
        if (periodEnd)
            ends.ended = true;
        else if (ends.ended && !gameEnd)
            ends.reopened = true;
    }
    const PeriodEnds& ends = m_periodEnds[std::uint8_t(period)];
    return ends.ended && !ends.reopened;
}

std::vector<TPlayer*> TPlayLog::PlayerColumns() const
{
    std::vector<TPlayer*> players;
    for (const PlayerColumn& column : m_playerColumns)
        players.push_back(column.player);
    return players;
}

std::vector<TPlayer*> TPlayLog::OnCourtOf(const PlayLogEntry& entry) const
{
    std::vector<TPlayer*> players;
    for (const PlayerColumn& column : m_playerColumns) {
        // A slot past the entry's bit count was handed out after the entry was logged, so that
        // player was not on court then.
        if (column.slot < entry.onCourt.size() && entry.onCourt.testBit(column.slot))
            players.push_back(column.player);
    }
    return players;
}

bool TPlayLog::WasOnCourt(const PlayLogEntry& entry, const TPlayer* player) const
{
    // A player without a slot, unknown or dropped, counts as off court.
    const int slot = m_slots.value(player, -1);
    return slot >= 0 && slot < entry.onCourt.size() && entry.onCourt.testBit(slot);
}

void TPlayLog::BuildLogRowTexts(const PlayLogEntry& entry, QString& execute, QString& who,
                                QString& time) const
{
    const GameAction& action = entry.action;
    execute = ActionLabel(action);
    // A timeout names its team by side, other commands have no actor, and player actions name the
    // player.
    if (action.category == kCommand && action.command == kTimeout)
        who = action.side == kSideA ? QStringLiteral("TeamA") : QStringLiteral("TeamB");
    else if (action.category == kCommand)
        who.clear();
    else
        who = whoText(entry);
    QString clock;
    // With period 1 at 5:03 the time reads "2nd.Q(05:03)"; an unset clock of -1 gives "2nd.Q()".
    if (action.minutes != -1 && action.seconds != -1)
        clock = platform::Format("%02d:%02d", action.minutes, action.seconds);
    time = PeriodLabel(action.period) + QLatin1Char('(') + clock + QLatin1Char(')');
}

QString TPlayLog::whoText(const PlayLogEntry& entry) const
{
    // Made once for each player's name and number and shared by his rows: a long log names the same
    // players again and again, and a name may be long.
    WhoText& who = m_whoTexts[entry.action.player];
    // The cached text is keyed by player and rebuilt when the entry carries another name or number
    // than the one cached, e.g. "Name(7)".
    if (who.text.isNull() || who.name != entry.playerName || who.number != entry.number)
        who = {entry.playerName, entry.number,
               entry.playerName + QLatin1Char('(') + entry.number + QLatin1Char(')')};
    return who.text;
}

void TPlayLog::fillRow(int row, const PlayLogEntry& entry, const QString& point)
{
    QString execute, who, time;
    BuildLogRowTexts(entry, execute, who, time);
    const QString texts[kFixedColumns] = {time, who, execute, point};
    for (int col = 0; col < kFixedColumns; ++col) {
        m_grid->SetCells(col, row, texts[col]);
        // Each cell may widen its column to fit its text.
        fitColumn(col, texts[col]);
    }
}

void TPlayLog::LogAction(const GameAction& action)
{
    // Roster upkeep codes, commands beyond game end and categories beyond command are not logged.
    if ((action.category == kPlayerAction &&
         (action.code == kRemoveFromOfficial || action.code == kSetStarter || action.code == kEditPlayer ||
          action.code == kDeletePlayer)) ||
        (action.category == kCommand && action.command > kGameEnd) || action.category > kCommand)
        return;
    auto entry = std::make_unique<PlayLogEntry>();
    entry->action = action;
    // Name and number are copied now, so the row keeps them if the player is edited later.
    if (TPlayer* player = action.player) {
        entry->teamName = player->TeamNameOf();
        entry->playerName = player->name;
        entry->number = player->number;
        AddPlayerColumn(player);
    }
    // Sized after AddPlayerColumn so the actor's new slot fits; a bit is set for each column
    // player on court right now.
    entry->onCourt.resize(m_nextSlot);
    for (const PlayerColumn& column : m_playerColumns) {
        if (column.player->status == kOnCourt)
            entry->onCourt.setBit(column.slot);
    }
    m_entries.push_back(std::move(entry));

    int row = m_grid->RowCount();
    // The first entry fills the blank row 1 that a reset leaves, instead of appending after it.
    if (m_grid->RowCount() == 2 && m_grid->Cells(0, 1).isEmpty())
        row = 1;
    else
        m_grid->SetRowCount(row + 1);
    fillRow(row, *m_entries.back(), scoreText());
    // Scrolls so the new row is the last visible one without going above the fixed rows; row 30
    // with 20 visible rows gives top row 11.
    m_grid->SetTopRow(std::max(m_grid->FixedRows(), row - m_grid->VisibleRowCount() + 1));
    m_grid->SetRow(row);
    RefreshIfEnabled(m_grid);
}

void TPlayLog::AddPlayerColumn(TPlayer* player)
{
    // The first call only seeds columns with the players on court on both sides, and the given
    // player gets a column then only if he is among them.
    if (!m_seeded) {
        m_seeded = true;
        for (TTeam* team : {GetTeam(kSideA), GetTeam(kSideB)}) {
            for (int i = 0; team && i < team->Count(); ++i) {
                if (team->PlayerAt(i)->status == kOnCourt)
                    AddPlayerColumn(team->PlayerAt(i));
            }
        }
        return;
    }
    // A player keeps one slot and one column however often he acts.
    if (m_slots.contains(player))
        return;
    m_slots.insert(player, m_nextSlot);
    m_playerColumns.push_back({player, m_nextSlot++, {}, {}, {}, 0});
    // Numbers may have changed since the columns were placed: all are sorted and their headers written
    // again. A column is named anew only when it is new, or its number or the grid's font changed.
    const bool otherFont = m_grid->CanvasFont() != m_headerWidths.font();
    for (PlayerColumn& column : m_playerColumns) {
        if (otherFont || column.header.isNull() || column.number != column.player->number)
            nameColumn(column);
    }
    // stable_sort keeps the insertion order of players whose side and number bytes are equal.
    std::stable_sort(m_playerColumns.begin(), m_playerColumns.end(), columnBefore);
    const int needed = static_cast<int>(m_playerColumns.size()) + kFixedColumns;
    // The grid is only widened here, never narrowed.
    if (m_grid->ColCount() < needed)
        m_grid->SetColCount(needed);
    for (std::size_t k = 0; k < m_playerColumns.size(); ++k) {
        const int col = static_cast<int>(k) + kFixedColumns;
        m_grid->SetCells(col, 0, m_playerColumns[k].header);
        m_grid->SetColWidths(col, m_playerColumns[k].width);
    }
}

bool TPlayLog::columnBefore(const PlayerColumn& a, const PlayerColumn& b)
{
    // Team A first, then by the number's length in CP932 bytes, then its bytes.
    if (sideOf(a.player) != sideOf(b.player))
        return sideOf(a.player) < sideOf(b.player);
    // By length first, "7" (one byte) comes before "10" (two bytes), although "10" sorts lower by
    // bytes alone.
    if (a.bytes.size() != b.bytes.size())
        return a.bytes.size() < b.bytes.size();
    return std::memcmp(a.bytes.constData(), b.bytes.constData(), std::size_t(a.bytes.size())) < 0;
}

void TPlayLog::nameColumn(PlayerColumn& column)
{
    column.number = column.player->number;
    // The CP932 bytes are kept for columnBefore, so sorting does no conversion.
    column.bytes = platform::Codec::toCp932(column.number);
    column.header = QLatin1Char('[') + column.number + QLatin1Char(']');
    // A player column holds no text below its header: the room beside an empty cell is its least width.
    column.width = std::max(m_headerWidths.width(m_grid->CanvasFont(), column.header) + 2, kTextMargin);
}

void TPlayLog::RedrawPlayLog(int row)
{
    // Rebuilds the rows from the entries in order; Point cells are written empty, and the grid
    // keeps only the fixed columns here.
    ResetPlayLogGrid(false);
    if (!m_entries.empty())
        m_grid->SetRowCount(Count() + 1);
    for (int i = 0; i < Count(); ++i)
        fillRow(i + 1, *m_entries[i], QString());
    // With 50 entries, 20 visible rows and row 45, the top row becomes 31; with row 25 it becomes
    // 1.
    row = std::clamp(row, 1, m_grid->RowCount() - 1);
    const int visible = std::max(1, m_grid->VisibleRowCount());
    if (Count() > visible && row > Count() - visible)
        m_grid->SetTopRow(Count() - visible + 1);
    else
        m_grid->SetTopRow(1);
    m_grid->SetRow(row);
    m_grid->Invalidate();
}

void TPlayLog::DropPlayerLogEntries(const TPlayer* player)
{
    // Every entry acted by the player goes, and the cache is reset only when something went.
    const auto dropped =
        std::erase_if(m_entries, [player](const auto& entry) { return entry->action.player == player; });
    if (dropped > 0)
        entriesChanged();
    // Without its slot the player is on court in no entry.
    m_slots.remove(player);
    const auto columns = std::erase_if(
        m_playerColumns, [player](const PlayerColumn& column) { return column.player == player; });
    if (dropped > 0 || columns > 0)
        RedrawPlayLog(m_grid->Row());
}

// The clock is read before it is stopped, so AsBefore restores the time shown before the replay.
void TPlayLog::ReplayPlayLog(ClockAfterReplay clock)
{
    const int minutes = m_form->ClockMinutes();
    const int seconds = m_form->ClockSeconds();
    m_form->StopClock();
    // The old entries leave the log first, so the replay refills an empty log and an empty grid.
    PlayLogEntries old = TakeEntries();
    ResetPlayLogGrid(false);
    m_form->ReplayActions(old);
    if (clock == ClockAfterReplay::AsBefore)
        m_form->SetClock(minutes, seconds);
}

void TPlayLog::DeleteSelectedLogEntry()
{
    const int row = m_grid->Row();
    // Grid row 1 shows entry 0, so a valid row lies in 1..Count().
    if (m_entries.empty() || row < 1 || row > Count())
        return;
    m_entries.erase(m_entries.begin() + (row - 1));
    entriesChanged();
    m_form->MarkGameChanged();
    ReplayPlayLog(ClockAfterReplay::AsBefore);
}

void TPlayLog::DeleteLogEntryByKey(int keyA, int keyB)
{
    // A key of -1 belongs to every action not chosen on a sheet: it identifies nothing.
    if (keyA == -1 || keyB == -1)
        return;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [keyA, keyB](const auto& entry) {
        return entry->action.keyA == keyA && entry->action.keyB == keyB;
    });
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    entriesChanged();
    // The log is one row shorter, so the selection moves up one to stay in range.
    if (m_grid->Row() > 1)
        m_grid->SetRow(m_grid->Row() - 1);
    m_form->MarkGameChanged();
    ReplayPlayLog(ClockAfterReplay::AsBefore);
}

bool TPlayLog::singleRowSelected() const
{
    const platform::GridRect selection = m_grid->Selection();
    return selection.Top == selection.Bottom;
}

void TPlayLog::EditPlayLog(int mode)
{
    const int row = m_grid->Row();
    const bool hasEntry = row >= 1 && row <= Count();
    // Modifying and deleting need a selected entry, while inserting and appending also work on the
    // blank row.
    if (!hasEntry && (mode == kModifyEntry || mode == kDeleteEntry))
        return;
    const KeyInputOff keysOff;
    const platform::GridRect selection = m_grid->Selection();
    // Grid rows are 1-based, so selected rows 3 to 7 give entries 2 to 6; the last index is
    // clipped to the last entry.
    const int first = selection.Top - 1;
    const int last = std::min(selection.Bottom - 1, Count() - 1);
    // A range needs at least two entries; otherwise the dialog works on the selected entry or on
    // none.
    const bool range = !singleRowSelected() && first >= 0 && first < last;
    std::unique_ptr<TPlayinModify> dialog =
        range ? std::make_unique<TPlayinModify>(mode, first, last, &m_entries, m_form)
              : std::make_unique<TPlayinModify>(mode, hasEntry ? m_entries[row - 1].get() : nullptr, m_form);
    if (platform::dialogs().showModal(*dialog) == platform::mrOk) {
        // A copy of every action as it was, to tell whether the dialog changed anything.
        std::vector<GameAction> before;
        for (const auto& entry : m_entries)
            before.push_back(entry->action);
        const int index = row - 1;
        switch (mode) {
        case kDeleteEntry:
            if (range) {
                // The range is inclusive, so last + 1 is its end.
                m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
            } else {
                m_entries.erase(m_entries.begin() + index);
                if (row > 1)
                    m_grid->SetRow(row - 1);
            }
            break;
        case kInsertEntry:
            if (auto entry = dialog->BuildLogEntry(-1, 0)) {
                // Without a selected entry, inserting appends.
                const int at = hasEntry ? index : Count();
                m_entries.insert(m_entries.begin() + at, std::move(entry));
            }
            break;
        case kAppendEntry:
            if (auto entry = dialog->BuildLogEntry(-1, 0))
                m_entries.push_back(std::move(entry));
            break;
        // Any other mode modifies: one entry is replaced, or a range is rebuilt with new times.
        default:
            if (!range) {
                if (auto entry = dialog->BuildLogEntry(-1, 0))
                    m_entries[index] = std::move(entry);
            } else {
                respaceRange(*dialog, first, last);
            }
            break;
        }
        entriesChanged();
        // An edit that changed nothing leaves the game as saved.
        if (!sameActions(m_entries, before))
            m_form->MarkGameChanged();
        ReplayPlayLog(ClockAfterReplay::AsBefore);
    }
    // Puts the selection back on the same row if the replayed grid still has it.
    if (row < m_grid->RowCount())
        m_grid->SetRow(row);
}

// With the second radio item chosen, times spread evenly from the start time (Edit3, Edit4) down
// to the end time (Edit1, Edit2); otherwise t and step stay 0. The clock counts down, so start
// must not be below end. Example: 480 s down to 380 s over entries 0 to 3 gives step -33 and times
// 480, 447, 414 and 381, since division truncates.
void TPlayLog::respaceRange(TPlayinModify& dialog, int first, int last)
{
    int t = 0;
    int step = 0;
    if (dialog.RadioGroup1->ItemIndex() == 1) {
        const int startMinutes = platform::StrToIntDef(dialog.Edit3->text(), -1);
        const int startSeconds = platform::StrToIntDef(dialog.Edit4->text(), -1);
        const int endMinutes = platform::StrToIntDef(dialog.Edit1->text(), -1);
        const int endSeconds = platform::StrToIntDef(dialog.Edit2->text(), -1);
        const int start = startMinutes * 60 + startSeconds;
        const int end = endMinutes * 60 + endSeconds;
        QString problem;
        // Parts that do not parse become -1 and are rejected here, as are seconds above
        // kMaxClockSeconds.
        if (startMinutes < 0 || startSeconds < 0 || endMinutes < 0 || endSeconds < 0 ||
            startSeconds > kMaxClockSeconds || endSeconds > kMaxClockSeconds)
            problem = QStringLiteral("Timeに誤りがあります");
        else if (start < end)
            problem = QStringLiteral("開始Timeと終了Timeが逆転しています。");
        else if (last - first + 1 <= 2)
            problem = QStringLiteral("２行の場合はTime変更ができません。");
        if (!problem.isEmpty()) {
            platform::dialogs().messageBox(problem, kCaption, platform::Buttons::Ok);
            return;
        }
        t = start;
        step = (end - start) / (last - first);
    }
    for (int index = first; index <= last; ++index) {
        if (auto entry = dialog.BuildLogEntry(index, t))
            m_entries[index] = std::move(entry);
        t += step;
    }
}

void TPlayLog::PlayLogDrawCell(int col, int row, const QRect& rect)
{
    platform::Canvas* canvas = m_grid->GridCanvas();
    if (!canvas)
        return;
    // The header row keeps the grid's own drawing.
    if (row == 0) {
        m_grid->DefaultDrawCell(col, row, rect, platform::gdFixed);
        return;
    }
    const platform::GridRect selection = m_grid->Selection();
    platform::TColor color = platform::clWhite;
    // The empty row of an empty log stays white even while it is the selected row.
    if (row - 1 >= Count()) {
        color = platform::clWhite;
    } else if (row >= selection.Top && row <= selection.Bottom) {
        // Selected rows are painted in one color for every column.
        color = kSelectedRowColor;
    } else {
        const PlayLogEntry& entry = *m_entries[row - 1];
        const TPlayer* actor = entry.action.player;
        if (actor && actor->team) {
            // The time, who and action cells show the actor's team color.
            if (col < kPointColumn) {
                color = actor->team->color;
            } else if (col > kPointColumn) {
                const std::size_t k = static_cast<std::size_t>(col - kFixedColumns);
                const TPlayer* columnPlayer =
                    k < m_playerColumns.size() ? m_playerColumns[k].player : nullptr;
                // The actor's own column takes his team color, and any other player on court at
                // that entry takes his own team's color.
                if (columnPlayer == actor)
                    color = actor->team->color;
                else if (columnPlayer && columnPlayer->team && WasOnCourt(entry, columnPlayer))
                    color = columnPlayer->team->color;
            }
        }
    }
    canvas->Brush.Color = color;
    canvas->Brush.Style = platform::BrushStyle::Solid;
    canvas->FillRect(rect);
    const QString text = m_grid->Cells(col, row);
    canvas->Font.Color = platform::clBlack;
    canvas->Brush.Style = platform::BrushStyle::Clear;
    // Text is drawn from the cell's top-left corner over the filled background.
    canvas->TextOut(rect.left(), rect.top(), text);
}

void TPlayLog::updateEditButtons()
{
    // Inserting and appending take one row.
    const bool single = singleRowSelected();
    // Both buttons are disabled while a range of rows is selected.
    m_form->PInsertBtn->setEnabled(single);
    m_form->PAddBtn->setEnabled(single);
}

int TPlayLog::textWidth(const QString& text)
{
    // In the font the cells are drawn in, made once for each font of the grid.
    const QFont gridFont = m_grid->CanvasFont();
    // The converted font is rebuilt only when the grid's font changed since the last call.
    if (gridFont != m_gridFont) {
        m_gridFont = gridFont;
        m_cellFont = platform::CanvasFont::fromQFont(gridFont).toQFont();
    }
    return m_cellWidths.width(*m_cellFont, text);
}

void TPlayLog::fitColumn(int col, const QString& text)
{
    // Columns only ever grow; a hidden one stays hidden. The player columns got their room with their
    // headers: rows hold no text there.
    const int needed = (text.isEmpty() ? 0 : textWidth(text)) + kTextMargin;
    // A width of 0 marks a hidden column; "2nd.Q(05:03)" at 70 pixels needs a column of at least
    // 75.
    if (m_grid->ColWidths(col) > 0 && m_grid->ColWidths(col) < needed)
        m_grid->SetColWidths(col, needed);
}

void TPlayLog::PlayLogKeyDown(int& key)
{
    // m_editByEnter stops a second Enter from opening another edit while one is in progress.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || m_editByEnter)
        return;
    m_editByEnter = true;
    EditPlayLog(kModifyEntry);
    m_editByEnter = false;
}

bool TPlayLog::PlayLogPopup()
{
    // The popup menu is offered only while a single row is selected.
    return singleRowSelected();
}

void TPlayLog::PlayLogSelectCell(int, int, bool&)
{
    // Every cell may be selected.
}

} // namespace hooptally
