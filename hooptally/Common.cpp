/*
 * Routes the other units to the main window's state through one pointer, which the window sets
 * when it is built and clears when it is destroyed. Each accessor checks that pointer first and
 * falls back to a neutral value when it is null. The three switches live in the window: refresh,
 * grid update and key input. Turning grid update on refills and repaints every grid, and
 * KeyInputOff turns key input off for the length of a scope. The rest are helpers: play-kind
 * lookups, font fitting, byte-bound messages, and the posting of actions and registrations, which
 * hand an owned record to the window's message handler.
 */
#include "hooptally/Common.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gamefile/GameFileReading.h"
#include "hooptally/THooptallyForm.h"
#include "hooptally/TOption.h"
#include "hooptally/Texecute.h"
#include "hooptally/Tfkey.h"
#include "hooptally/Tgridctrl.h"
#include "hooptally/Tteam.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"
#include "platform/Convert.h"
#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "platform/StringGrid.h"
#include "platform/StringList.h"

#include <QDateEdit>
#include <QTimeEdit>

namespace hooptally {

// The position in this table is the index that FindPlayKind returns and GetPlayKind takes. Entries
// 0 to 14 are found by their code and entries 15 to 17 by their subCode; kNone fills the byte that
// an entry does not use.
const std::array<PlayKind, 18> PlayKindTable = {{
    {0, 0, kNone, QStringLiteral("２ﾎﾟｲﾝﾄ成功")},
    {0, 1, kNone, QStringLiteral("２ﾎﾟｲﾝﾄ失敗")},
    {0, 2, kNone, QStringLiteral("３ﾎﾟｲﾝﾄ成功")},
    {0, 3, kNone, QStringLiteral("３ﾎﾟｲﾝﾄ失敗")},
    {0, 4, kNone, QStringLiteral("ﾌﾘｰｽﾛｰ成功")},
    {0, 5, kNone, QStringLiteral("ﾌﾘｰｽﾛｰ失敗")},
    {0, 6, kNone, QStringLiteral("ﾌｧｳﾙ")},
    {0, 7, kNone, QStringLiteral("ｵﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ")},
    {0, 8, kNone, QStringLiteral("ﾃﾞｨﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ")},
    {0, 9, kNone, QStringLiteral("ﾀｰﾝｵｰﾊﾞｰ")},
    {0, 10, kNone, QStringLiteral("ｱｼｽﾄ")},
    {0, 11, kNone, QStringLiteral("ｽﾁｰﾙ")},
    {0, 12, kNone, QStringLiteral("ﾌﾞﾛｯｸｼｮｯﾄ")},
    {0, 13, kNone, QStringLiteral("ｺｰﾄｲﾝ")},
    {0, 14, kNone, QStringLiteral("ｺｰﾄｱｳﾄ")},
    {1, kNone, 1, QStringLiteral("ﾀｲﾑｱｳﾄ")},
    {1, kNone, 0, QStringLiteral("ﾋﾟﾘｵﾄﾞ終了")},
    {1, kNone, 3, QStringLiteral("Game終了")},
}};

namespace {

// Set by THooptallyForm's constructor and cleared by its destructor; every accessor below tests it
// before use.
THooptallyForm* g_mainForm = nullptr;

// Null without a main window, so the Is readers below report on and the setters change nothing.
CommonSwitches* switches()
{
    return g_mainForm ? &g_mainForm->Switches() : nullptr;
}

} // namespace

THooptallyForm* MainForm()
{
    return g_mainForm;
}

void SetMainForm(THooptallyForm* form)
{
    g_mainForm = form;
}

// Without a main window the full count kMaxPeriods is given, as though every period could be
// selected.
int GetPeriodCount()
{
    return g_mainForm ? g_mainForm->QuatorCombo->count() : kMaxPeriods;
}

int GetCurrentPeriod()
{
    if (!g_mainForm)
        return -1;
    const int index = g_mainForm->QuatorCombo->currentIndex();
    // Both an empty selection (-1) and an index of 6 or more come out as -1.
    return index >= 0 && index < kMaxPeriods ? index : -1;
}

ClockState GetClockState()
{
    if (!g_mainForm)
        return {};
    // The period here is the selector's raw index, not bounded as in GetCurrentPeriod. Without a
    // window the result is the default {-1, 0, 0}.
    return {g_mainForm->QuatorCombo->currentIndex(), g_mainForm->ClockMinutes(), g_mainForm->ClockSeconds()};
}

platform::MessageWindow* GetMainWindowHandle()
{
    return g_mainForm;
}

TTeam* GetTeam(int side)
{
    if (!g_mainForm)
        return nullptr;
    // Any side other than kSideA, kNoSide included, gives team B.
    return side == kSideA ? g_mainForm->TeamA() : g_mainForm->TeamB();
}

TTeam* GetTeamOfGrid(const platform::StringGrid* grid)
{
    if (!g_mainForm)
        return nullptr;
    // Team A's stats grid and its sheet both map to team A. Any other grid, null included, maps to
    // team B.
    if (grid == g_mainForm->GridTeamA || grid == g_mainForm->StringGrid1)
        return g_mainForm->TeamA();
    return g_mainForm->TeamB();
}

SheetGridControl* GetTeamRoster(int side)
{
    return g_mainForm ? g_mainForm->TeamGrids().Team(side) : nullptr;
}

int GetShownPeriodCount()
{
    if (!g_mainForm)
        return kRegularPeriods;
    // OT2 is tested first, so a shown OT2 label gives 6 whatever OT1 shows; OT1 alone gives 5;
    // neither gives 4.
    if (!g_mainForm->LaCountOT2->isHidden())
        return kMaxPeriods;
    return g_mainForm->LaCountOT1->isHidden() ? kRegularPeriods : kRegularPeriods + 1;
}

std::vector<QLineEdit*> OfficialFields()
{
    if (!g_mainForm)
        return {};
    return {g_mainForm->shushin,    g_mainForm->fukusin,  g_mainForm->Scorekeeper, g_mainForm->AScorekeeper,
            g_mainForm->TimeKeeper, g_mainForm->Operator, g_mainForm->TO_Team};
}

void GetOfficialsLines(QStringList& lines)
{
    // Appends one line per field, and nothing when there is no main window.
    for (const QLineEdit* edit : OfficialFields())
        lines << edit->text();
}

QString FieldName(const QWidget* field)
{
    // A field's label names it for the scorer: its buddy.
    for (const QLabel* label : field->window()->findChildren<QLabel*>()) {
        if (label->buddy() == field)
            return label->text();
    }
    // With no label bound to the field as its buddy, the widget's object name is used instead.
    return field->objectName();
}

void GetGameInfoLines(QStringList& lines)
{
    if (!g_mainForm)
        return;
    // Five lines in all: the three text fields, then date and time joined on one line as
    // yyyy.MM.dd hh:mm.
    lines << g_mainForm->Taikaimei->text() << g_mainForm->Basho->text() << g_mainForm->TaikaiNo->text();
    lines << g_mainForm->DateTimePicker1->date().toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char(' ') +
                 g_mainForm->DateTimePicker2->time().toString(QStringLiteral("hh:mm"));
}

// The first matching entry wins. A player action is matched on code only and a command on subCode
// only; any other category gives -1.
int FindPlayKind(std::uint8_t category, std::uint8_t code, std::uint8_t command)
{
    for (std::size_t i = 0; i < PlayKindTable.size(); ++i) {
        const PlayKind& kind = PlayKindTable[i];
        if (category == kPlayerAction && kind.kind == kPlayerAction && kind.code == code)
            return static_cast<int>(i);
        if (category == kCommand && kind.kind == kCommand && kind.subCode == command)
            return static_cast<int>(i);
    }
    return -1;
}

void GetPlayKind(int index, std::uint8_t& category, std::uint8_t& code, std::uint8_t& command)
{
    if (index < 0 || index >= static_cast<int>(PlayKindTable.size()))
        return;
    category = PlayKindTable[index].kind;
    code = PlayKindTable[index].code;
    command = PlayKindTable[index].subCode;
}

platform::TColor GetPeriodColor(int period)
{
    // Periods 0 and 2 (the 1st and 3rd) are red; the 2nd, the 4th and both overtimes are black.
    return period == 0 || period == 2 ? platform::clRed : platform::clBlack;
}

void RefreshIfEnabled(QWidget* control)
{
    if (IsRefreshOn() && control)
        control->update();
}

// Turning refresh on also redraws the clock. Grid update follows the same switch, so turning
// refresh off stops grid rebuilds too.
void SetRefreshEnabled(bool on)
{
    if (CommonSwitches* state = switches())
        state->refresh = on;
    if (on && g_mainForm)
        g_mainForm->ShowClock();
    SetGridUpdate(on);
}

void SetGridUpdate(bool on)
{
    if (CommonSwitches* state = switches())
        state->gridUpdate = on;
    // Off only lowers the flag; on does the full rebuild below, and it is the one place where the
    // grids are refilled in a batch.
    if (!on || !g_mainForm)
        return;
    g_mainForm->FillStatsGrid(g_mainForm->TeamA(), g_mainForm->StringGrid1);
    g_mainForm->FillStatsGrid(g_mainForm->TeamB(), g_mainForm->StringGrid2);
    for (platform::StringGrid* grid : {g_mainForm->StringGrid1, g_mainForm->StringGrid2,
                                       g_mainForm->GridTeamA, g_mainForm->GridTeamB, g_mainForm->GridRun})
        grid->Invalidate();
    // The function key pages list players, so they are rebuilt together with the grids.
    if (FKey())
        FKey()->RebuildFunctionKeyPages();
}

void RebuildGridsIfEnabled()
{
    // Forces a rebuild after a change, but only while rebuilds are on; while they are off the
    // change waits for the next SetGridUpdate(true).
    if (IsGridUpdateOn())
        SetGridUpdate(true);
}

bool IsGridUpdateOn()
{
    const CommonSwitches* state = switches();
    return !state || state->gridUpdate;
}

bool IsRefreshOn()
{
    const CommonSwitches* state = switches();
    return !state || state->refresh;
}

void SetKeyInputEnabled(bool on)
{
    if (CommonSwitches* state = switches())
        state->keyInput = on;
}

bool IsKeyInputEnabled()
{
    const CommonSwitches* state = switches();
    return !state || state->keyInput;
}

// The previous state is saved before it is turned off, so nested scopes put it back in the right
// order: the inner one restores off and the outer one restores on.
KeyInputOff::KeyInputOff() : m_wasOn(IsKeyInputEnabled())
{
    SetKeyInputEnabled(false);
}

KeyInputOff::~KeyInputOff()
{
    SetKeyInputEnabled(m_wasOn);
}

void ApplyTeamColors()
{
    if (!g_mainForm)
        return;
    if (g_mainForm->TeamA())
        g_mainForm->TeamA()->color = GetTeamColor(kSideA);
    if (g_mainForm->TeamB())
        g_mainForm->TeamB()->color = GetTeamColor(kSideB);
    // Without autofill the palette's Window colour would not be painted behind the panel.
    auto paint = [](QWidget* panel, platform::TColor color) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, platform::toQColor(color));
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    };
    paint(g_mainForm->PanelTeamA, GetTeamColor(kSideA));
    paint(g_mainForm->Panel5, GetTeamColor(kSideA));
    paint(g_mainForm->PanelTeamB, GetTeamColor(kSideB));
    paint(g_mainForm->Panel8, GetTeamColor(kSideB));
}

bool IsClockRunningInPeriod()
{
    // Nothing counted for team A in the current period means the clock has not run in it.
    if (!g_mainForm || !g_mainForm->TeamA() || g_mainForm->TeamA()->PeriodElapsed(GetCurrentPeriod()) == 0.0)
        return false;
    // The clock's numbers, not its texts: a text may be written with or without a leading zero.
    const int length = Option() ? Option()->PeriodLength() : kDefaultPeriodMinutes;
    // With a 10 minute period, a clock at 10:00 gives false and 9:59 gives true.
    return !(g_mainForm->ClockMinutes() == length && g_mainForm->ClockSeconds() == 0);
}

bool PlayedInPeriod(int column, int row, SheetGridControl* sheet)
{
    if (!sheet || !g_mainForm)
        return false;
    const TeamSheetAreas& areas = g_mainForm->TeamGrids().areas;
    // A row outside every player row of the layout yields -1.
    const int index = areas.playerRowOf(row);
    if (index < 0)
        return false;
    const TPlayer* player =
        sheet->SheetGridPlayerAt(areas.names[index].firstColumn, areas.names[index].firstRow);
    if (!player)
        return false;
    // The sheet's own layout decides, not the option as it may have changed since.
    if (sheet->miniBasket) {
        // The offset from the played area's first column is the period: with that area at column
        // 20, column 22 is period 2.
        const int period = column - areas.played[index].firstColumn;
        return player->ValidPeriod(period) && player->CourtTimeOf(period).accumulated != 0.0;
    }
    // Here the column is not used: a played flag in any period counts.
    return std::any_of(player->played.begin(), player->played.end(),
                       [](std::uint8_t flag) { return flag != 0; });
}

void FitLabelFont(const QString& text, QLabel* control, QFont& font, int maximum)
{
    constexpr int kSmallest = 5;
    // The programs' fonts are sized in pixels at 96 dpi; sizes count in points all the same.
    const bool inPixels = font.pointSize() <= 0;
    // Pixels are converted to points with rounding: a 16 pixel font gives (1152 + 48) / 96 = 12
    // points.
    int points = inPixels ? (font.pixelSize() * 72 + 48) / 96 : font.pointSize();
    control->setFont(font);
    control->setText(text);
    control->adjustSize();
    // The font is shrunk one point at a time until the label fits or reaches 5 points. The
    // caller's font keeps the last size tried.
    while (control->width() > maximum && points > kSmallest) {
        --points;
        if (inPixels)
            font.setPixelSize(platform::pointsToPixels(points));
        else
            font.setPointSize(points);
        control->setFont(font);
        control->adjustSize();
    }
}

int TextWidths::width(const QFont& font, const QString& text)
{
    // A caller passes the same font again and again: its copy compares at once.
    if (!font.isCopyOf(m_font) && font != m_font) {
        // The cache holds one font's widths only, so a different font empties it.
        m_font = font;
        m_widths.clear();
    }
    auto width = m_widths.constFind(text);
    // Each text is measured once per font, and later calls read the stored width.
    if (width == m_widths.constEnd())
        width = m_widths.insert(text, QFontMetrics(font).horizontalAdvance(text));
    return *width;
}

void FitCanvasFont(const QString& text, platform::Canvas& canvas, platform::CanvasFont& font, int width,
                   int height)
{
    constexpr int kSmallest = 5;
    canvas.Font.Size = font.Size;
    while (font.Size > kSmallest) {
        // A height of -1 means no height bound. When the size reaches 5 the loop ends without a
        // final check, and the text is drawn at 5 even if it does not fit.
        if ((height == -1 || canvas.TextHeight(text) <= height) && canvas.TextWidthUpTo(text, width) <= width)
            return;
        --font.Size;
        canvas.Font.Size = font.Size;
    }
}

QString BytesBoundText(QByteArrayView bytes, qint64 maxBytes)
{
    // The file bound is checked first: the lines are split only when the whole file is within it.
    if (bytes.size() > maxBytes)
        return gamefile::fileBytesText(maxBytes);
    qsizetype longest = 0;
    platform::splitLines(bytes, &longest);
    if (longest > gamefile::kMaxLineBytes)
        return gamefile::lineBytesText(gamefile::kMaxLineBytes);
    return {};
}

platform::LRESULT PostGameAction(std::uint8_t category, std::uint8_t code, TPlayer* player,
                                 std::uint8_t freeThrows, std::uint8_t foulKind, std::uint8_t command)
{
    // Without a player or a main window nothing is sent and 0 is returned.
    if (!player || !GetMainWindowHandle())
        return 0;
    const ClockState clock = GetClockState();
    auto action = std::make_unique<GameAction>();
    action->period = static_cast<std::int8_t>(GetCurrentPeriod());
    action->minutes = clock.minutes;
    action->seconds = clock.seconds;
    // A player without a team is sent as kNoSide.
    action->side = player->team ? player->team->side : kNoSide;
    action->player = player;
    action->category = category;
    action->code = code;
    action->freeThrows = freeThrows;
    action->foulKind = foulKind;
    action->command = command;
    // The record's ownership goes with the message, and the window's handler takes it back with
    // TakeRecord.
    return platform::SendMessage(GetMainWindowHandle(), kActionMessage, 0, std::move(action));
}

platform::LRESULT PostStarterRegistration(TPlayer* player, bool starter)
{
    if (!player || !GetMainWindowHandle())
        return 0;
    const ClockState clock = GetClockState();
    auto registration = std::make_unique<PlayerRegistration>();
    registration->player = player;
    registration->number = player->number;
    registration->name = player->name;
    registration->position = player->position;
    registration->coach = player->IsCoach() ? 1 : 0;
    registration->starter = starter ? 1 : 0;
    // The registration carries the raw selector index from GetClockState, while an action carries
    // GetCurrentPeriod's bounded value.
    registration->period = clock.period;
    registration->minutes = clock.minutes;
    registration->seconds = clock.seconds;
    return platform::SendMessage(GetMainWindowHandle(), kRegistrationMessage, 0, std::move(registration));
}

} // namespace hooptally
