// Menu and button commands of the main window.
#include "hooptally/THooptallyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include "hooptally/Common.h"
#include "hooptally/TAboutBox.h"
#include "hooptally/TOption.h"
#include "hooptally/TSaveHtmlDlg.h"
#include "hooptally/Tdbgform.h"
#include "hooptally/Tgridctrl.h"
#include "hooptally/Tmember.h"
#include "hooptally/Tsavefile.h"
#include "hooptally/Tsaveofficial.h"
#include "hooptally/Ttourokumenber.h"
#include "hooptally/TypedText.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

namespace hooptally {

namespace {

// Shown when an HTML report was written but the shell could not open it; FileSaveAsItemClick
// appends the file name on a line of its own.
const QString kNotShownInBrowser = QStringLiteral("保存しましたが、ブラウザで表示できませんでした");

// Zero-padded "yyyy.MM.dd", used both for the snapshot MarkGameSaved takes and for the comparison
// in IsGameModified, so both sides must keep this same format.
QString dateText(const QDateEdit* picker)
{
    return picker->date().toString(QStringLiteral("yyyy.MM.dd"));
}

// Hours and minutes only: a change that touches only the seconds of the picker never counts as a
// modification.
QString timeText(const QTimeEdit* picker)
{
    return picker->time().toString(QStringLiteral("hh:mm"));
}

} // namespace

void THooptallyForm::FileNew1Execute()
{
    // The labels first: the reset names the new teams after them.
    TeamAName->clear();
    TeamBName->clear();
    ResetGame(false, false);
    // These two fields are emptied only after ResetGame has run.
    for (QLineEdit* field : {Taikaimei, Basho})
        field->clear();
}

// Returns whether the caller may go on. A replay or an unmodified game goes on without asking. Yes
// goes on only if SaveGame succeeds, so a cancelled save dialog or a failed write stops the
// caller. No goes on. Cancel, or any other answer, stops.
bool THooptallyForm::AskToSaveChanges()
{
    if (m_replaying || !IsGameModified())
        return true;
    const int answer =
        platform::dialogs().messageBox(kAskSaveChanges, kCaption, platform::Buttons::YesNoCancel);
    if (answer == platform::mrYes)
        return SaveGame();
    return answer == platform::mrNo;
}

// The command runs only when AskToSaveChanges lets it; otherwise nothing happens and nothing is
// reported.
void THooptallyForm::RunAfterCloseQuestion(const std::function<void()>& command)
{
    if (AskToSaveChanges())
        command();
}

void THooptallyForm::FileSave1Execute()
{
    SaveGame();
}

// Returns nullopt when the dialog is cancelled or an overwrite is declined; the overwrite question
// is asked only if the chosen file already exists.
std::optional<QString> THooptallyForm::chooseSaveTarget(const QString& extension, const QString& filter,
                                                        const QString& fileName) const
{
    platform::FileDialogOptions options;
    options.defaultExt = extension;
    options.filter = filter;
    // The dialog starts in the current game file's folder. With no game file it starts in the
    // options' game data folder, or in an empty directory when there are no options.
    options.initialDir = m_currentGameFile.isEmpty() ? (Option() ? Option()->GameDataFolder() : QString())
                                                     : QFileInfo(m_currentGameFile).absolutePath();
    options.fileName = fileName;
    const auto chosen = platform::dialogs().saveFile(options);
    if (!chosen)
        return std::nullopt;
    if (QFileInfo::exists(*chosen) &&
        platform::dialogs().messageBox(kAskOverwrite, kCaption, platform::Buttons::YesNo) != platform::mrYes)
        return std::nullopt;
    return chosen;
}

bool THooptallyForm::SaveGame()
{
    // Only the file name is offered; the folder comes from chooseSaveTarget.
    const QString name = m_currentGameFile.isEmpty() ? QString() : QFileInfo(m_currentGameFile).fileName();
    const auto chosen = chooseSaveTarget(QStringLiteral("game"), kGameFilter, name);
    if (!chosen)
        return false;
    // The chosen path becomes the current game file before the write, whatever its outcome.
    m_currentGameFile = *chosen;
    TSaveFile writer(*chosen);
    if (!writer.Save(SaveKind::Game)) {
        // A game past a bound can be saved once the scorer has cut it down: say which.
        const QString refusal = writer.Refusal().isEmpty() ? QString() : QLatin1Char('\n') + writer.Refusal();
        platform::dialogs().messageBox(kSaveFailed + refusal, kCaption, platform::Buttons::Ok);
        return false;
    }
    // The snapshot is taken only after a successful write, so after a failure IsGameModified keeps
    // reporting the changes.
    MarkGameSaved();
    return true;
}

bool THooptallyForm::IsGameModified() const
{
    // The log is compared by its entry count, alongside the change counter, with the values
    // recorded at the last save.
    if (m_playLog->Count() != m_savedLogCount || m_changeCount != m_savedChangeCount)
        return true;
    // This field list must match the one MarkGameSaved clears, or a field would stay modified
    // forever or never be checked.
    for (const QLineEdit* field : {Taikaimei, Basho, TaikaiNo, shushin, fukusin, Scorekeeper, AScorekeeper,
                                   TimeKeeper, Operator, TO_Team}) {
        if (field->isModified())
            return true;
    }
    // An empty saved text skips the date comparison; likewise for the time below.
    if (!m_savedDateText.isEmpty() && m_savedDateText != dateText(DateTimePicker1))
        return true;
    if (!m_savedTimeText.isEmpty() && m_savedTimeText != timeText(DateTimePicker2))
        return true;
    return m_teamA->modified != 0 || m_teamB->modified != 0;
}

// Records exactly what IsGameModified compares, so right after this call it returns false.
void THooptallyForm::MarkGameSaved()
{
    for (QLineEdit* field : {Taikaimei, Basho, TaikaiNo, shushin, fukusin, Scorekeeper, AScorekeeper,
                             TimeKeeper, Operator, TO_Team})
        field->setModified(false);
    m_teamA->modified = 0;
    m_teamB->modified = 0;
    m_savedDateText = dateText(DateTimePicker1);
    m_savedTimeText = timeText(DateTimePicker2);
    m_savedLogCount = m_playLog->Count();
    m_savedChangeCount = m_changeCount;
}

void THooptallyForm::FileSaveAsItemClick()
{
    TSaveHtmlDlg dialog(this, m_lastHtmlFile);
    int result = platform::mrCancel;
    {
        // Key input is off only while the dialog is open; it is back on for the message boxes that
        // follow.
        const KeyInputOff keysOff;
        result = platform::dialogs().showModal(dialog);
    }
    if (result != platform::mrOk)
        return;
    const QString fileName = dialog.LabeledEdit1->text();
    // Checked after the dialog closes, so an empty name ends the command without writing anything.
    if (fileName.isEmpty()) {
        platform::dialogs().messageBox(QStringLiteral("ファイル名を指定してください"), kCaption,
                                       platform::Buttons::Ok);
        return;
    }
    // The same overwrite question as chooseSaveTarget, asked here because this path is typed in
    // the dialog rather than picked in a file dialog.
    if (QFileInfo::exists(fileName) &&
        platform::dialogs().messageBox(kAskOverwrite, kCaption, platform::Buttons::YesNo) != platform::mrYes)
        return;
    m_teamA->SortPlayers(SortMode::ByStatus);
    m_teamB->SortPlayers(SortMode::ByStatus);
    TSaveFile writer(fileName);
    writer.SetHtmlOptions(dialog.ReportOptions());
    const bool saved = writer.Save(SaveKind::Html);
    // Unlike SaveGame, no refusal text is added to this message.
    if (!saved)
        platform::dialogs().messageBox(kSaveFailed, kCaption, platform::Buttons::Ok);
    // The dialog edits the commentary, whatever became of the report.
    Senhyou->setPlainText(dialog.RichEdit1->toPlainText());
    // The report sorted the players by number: back to the game's order, players on court first, so
    // that the Stats rows name the players they open and the function-key panel pages as before.
    m_teamA->SortPlayers(SortMode::ByStatus);
    m_teamB->SortPlayers(SortMode::ByStatus);
    // Rebuilt after the re-sort so that the grids show the restored order.
    RebuildGridsIfEnabled();
    // Without a program to show it the page is still saved; the user must not wait for it.
    if (saved && dialog.CheckBox2->isChecked() && !platform::shell().ShellOpen(fileName))
        platform::dialogs().messageBox(kNotShownInBrowser + QLatin1Char('\n') + fileName, kCaption,
                                       platform::Buttons::Ok);
}

void THooptallyForm::OfficialSaveClick()
{
    // The default name keeps everything but the last suffix of the game file: "final.game" gives
    // "final.jpeg" and "a.b.game" gives "a.b.jpeg"; with no game file the name is empty.
    const QString name =
        m_currentGameFile.isEmpty() ? QString() : QFileInfo(m_currentGameFile).completeBaseName() + ".jpeg";
    const auto chosen = chooseSaveTarget(QStringLiteral("jpeg"), kJpegFilter, name);
    if (!chosen)
        return;
    TSaveOfficial writer(*chosen);
    // Only a failure is reported; a successful render shows nothing.
    if (!writer.Render(TSaveOfficial::kOfficialSheet))
        platform::dialogs().messageBox(kSaveFailed, kCaption, platform::Buttons::Ok);
}

void THooptallyForm::readRoster(int side)
{
    platform::FileDialogOptions options;
    options.defaultExt = QStringLiteral("member");
    options.filter = kMemberFilter;
    // Unlike the game save, the team file folder is used whatever game file is current.
    options.initialDir = Option() ? Option()->TeamFileFolder() : QString();
    const auto chosen = platform::dialogs().openFile(options);
    if (!chosen)
        return;
    // Read before anything changes: a file that cannot be read leaves the game as it is.
    const auto lines = readRosterFile(*chosen);
    if (!lines)
        return;
    // The same reset ClearTeam makes for this side: for side A the arguments are (false, true),
    // for side B (true, false).
    ResetGame(side != kSideA, side == kSideA);
    // Grid updates stay off while the roster loads and the grids are filled, and are back on
    // before the replay redraws them.
    SetGridUpdate(false);
    TTeam* team = side == kSideA ? m_teamA.get() : m_teamB.get();
    LoadTeamRoster(*chosen, *lines, team);
    // Only the loaded side's name is passed; the other side gets nullptr.
    ShowTeamNames(side == kSideA ? team : nullptr, side == kSideA ? nullptr : team);
    FillStatsGrid(m_teamA.get(), StringGrid1);
    FillStatsGrid(m_teamB.get(), StringGrid2);
    FillTeamGrid(this, team);
    sendCourtInOfStarters();
    SetGridUpdate(true);
    // The play log is replayed over the new roster, then the game counts as changed.
    m_playLog->ReplayPlayLog();
    MarkGameChanged();
}

void THooptallyForm::writeRoster(int side)
{
    TTeam* team = side == kSideA ? m_teamA.get() : m_teamB.get();
    platform::FileDialogOptions options;
    options.defaultExt = QStringLiteral("member");
    options.filter = kMemberFilter;
    options.initialDir = Option() ? Option()->TeamFileFolder() : QString();
    // The dialog proposes the path the team was last read from or saved to; no overwrite question
    // is asked here.
    options.fileName = team->filePath;
    const auto chosen = platform::dialogs().saveFile(options);
    if (!chosen)
        return;
    QString reason;
    switch (team->SaveRoster(*chosen, &reason)) {
    case RosterSaveResult::Failed:
        // The failure is logged before the message box, so it is recorded even if the scorer only
        // dismisses the box.
        LogSaveFailure(*chosen, reason);
        // Either team, success and failure alike: the scorer must know where the roster stands, and
        // what to change when the roster is past what a file holds.
        platform::dialogs().messageBox(kSaveFailed + QLatin1Char('\n') + reason, kCaption,
                                       platform::Buttons::Ok);
        break;
    case RosterSaveResult::Written:
        platform::dialogs().messageBox(QStringLiteral("保存が完了しました"), kCaption, platform::Buttons::Ok);
        break;
    case RosterSaveResult::Declined:
        break;
    }
}

void THooptallyForm::BitBtn1Click()
{
    readRoster(kSideA);
}

void THooptallyForm::BitBtn3Click()
{
    readRoster(kSideB);
}

void THooptallyForm::BitBtn2Click()
{
    writeRoster(kSideA);
}

void THooptallyForm::BitBtn4Click()
{
    writeRoster(kSideB);
}

void THooptallyForm::TeamANameMemoClick()
{
    askTeamName(kSideA);
}

void THooptallyForm::TeamBNameMemoClick()
{
    askTeamName(kSideB);
}

void THooptallyForm::askTeamName(int side)
{
    TTeam* team = side == kSideA ? m_teamA.get() : m_teamB.get();
    QLabel* nameLabel = side == kSideA ? TeamAName : TeamBName;
    QString text = nameLabel->text();
    // The name goes into roster and game files: a text they cannot hold is refused and asked again.
    if (!AskTypedText(QStringLiteral("チーム名を入力してください"), kTeamNameText, kTeamNameRule, text))
        return;
    // Unchanged text leaves the game unmodified and the grids as they are; either the team or the
    // label differing is enough to apply it.
    if (text == team->name && text == nameLabel->text())
        return;
    team->name = text;
    ShowNameInLabel(nameLabel, text);
    (side == kSideA ? TeamALabel : TeamBLabel)->setText(text);
    ShowTeamName(this, text, team);
    MarkGameChanged();
    RebuildGridsIfEnabled();
}

void THooptallyForm::Optiono2Click()
{
    TOption* option = Option();
    if (!option)
        return;
    // Held for the whole method, so keys stay off through the message boxes and the replay.
    const KeyInputOff keysOff;
    // Read before the dialog, so a change made inside it can be detected after OK.
    const bool miniBasket = option->bMiniBasket->isChecked();
    // A cancelled dialog leaves the saved settings, clock and colours untouched.
    if (platform::dialogs().showModal(*option) != platform::mrOk)
        return;
    option->SaveSettings();
    ApplyStatsColumns();
    // Resets the clock to the period length from the options just saved.
    TimeClearBClick();
    ApplyTeamColors();
    if (option->bMiniBasket->isChecked() != miniBasket) {
        const QString question =
            QStringLiteral("Official表示が変更されました。終了しますので再起動して下さい。\r\n"
                           "よろしいですか？\r\n"
                           "保存していなければ、情報が失われる可能性があります。");
        if (platform::dialogs().messageBox(question, kCaption, platform::Buttons::YesNo) == platform::mrYes) {
            // The scorer was warned of the loss: no close question, no window placement.
            if (quitProgram)
                quitProgram();
            return;
        }
        platform::dialogs().messageBox(QStringLiteral("Official表示の変更が無効になりました"), kCaption,
                                       platform::Buttons::Ok);
        // The old value is restored and saved again, so the settings file does not keep the
        // refused change.
        option->bMiniBasket->setChecked(miniBasket);
        option->SaveSettings();
    }
    // Replayed with the default clock handling, so the new columns and colours apply to every
    // entry.
    m_playLog->ReplayPlayLog();
}

void THooptallyForm::ClearTeam(TTeam* team)
{
    if (!team)
        return;
    const bool clearA = team == m_teamA.get();
    // A team this form does not own is ignored, like a null one.
    if (!clearA && team != m_teamB.get())
        return;
    // The emptied label names the new team; the other team keeps its roster and its starters.
    (clearA ? TeamAName : TeamBName)->clear();
    ResetGame(!clearA, clearA);
    MarkGameChanged();
}

void THooptallyForm::ChooseCourtPlayers(TTeam* team)
{
    if (!team)
        return;
    const KeyInputOff keysOff;
    TTourokuMember dialog(team);
    const int page = PageControl1->currentIndex();
    // The first page is shown while the dialog is open; the previous page comes back at the end,
    // whether the dialog was confirmed or cancelled.
    PageControl1->setCurrentIndex(0);
    if (platform::dialogs().showModal(dialog) == platform::mrOk) {
        struct Line
        {
            TPlayer* player;
            bool checked;
        };
        std::vector<Line> lines;
        for (int i = 0; i < dialog.ItemCount(); ++i) {
            // Rows without a player are skipped.
            if (TPlayer* player = dialog.ItemPlayer(i))
                lines.push_back({player, dialog.ItemChecked(i)});
        }
        for (const Line& line : lines) {
            const bool onCourt = line.player->status == kOnCourt;
            // Only players whose check disagrees with their current court state get an action, so
            // an unchanged row posts nothing.
            if (line.checked != onCourt)
                PostGameAction(kPlayerAction, line.checked ? kCourtIn : kToBench, line.player, kNone, kNone,
                               kNone);
        }
        if (dialog.StarterChkBx->isChecked()) {
            const ClockState clock = GetClockState();
            for (const Line& line : lines) {
                TPlayer* player = line.player;
                // The played-time slot is reset only for a period inside 0 to kMaxPeriods - 1; a
                // clock with no period (-1) resets nothing.
                if (clock.period >= 0 && clock.period < kMaxPeriods)
                    player->played[clock.period] = 0;
                // Only starter == 1 counts as a starter; a registration is posted only where the
                // check differs from it.
                if (line.checked != (player->starter == 1))
                    PostStarterRegistration(player, line.checked);
            }
        }
    }
    // Replayed even after a cancel, keeping the clock as it was before the replay.
    m_playLog->ReplayPlayLog(TPlayLog::ClockAfterReplay::AsBefore);
    PageControl1->setCurrentIndex(page);
}

void THooptallyForm::CoatPlayerTeamAClick()
{
    ChooseCourtPlayers(m_teamA.get());
}

void THooptallyForm::CoatPlayerTeamBClick()
{
    ChooseCourtPlayers(m_teamB.get());
}

void THooptallyForm::ctrlZ1Click()
{
    m_playLog->DeleteSelectedLogEntry();
}

void THooptallyForm::ToolButton18Click()
{
    m_playLog->ReplayPlayLog();
}

void THooptallyForm::MenuPeriodEndClick()
{
    SpeedButton1Click();
}

void THooptallyForm::MenuGameEndClick()
{
    GameEndClick();
}

void THooptallyForm::Hoopledger1Click()
{
    // The two programs are built side by side.
    const QString folder = Option() ? Option()->ProgramFolder() : QCoreApplication::applicationDirPath();
    // Looked for in the folder from the options, or in this program's own folder when there are
    // none.
    const QString path = QDir(folder).filePath(QStringLiteral("Hoopledger"));
    if (!QFileInfo(path).isFile()) {
        platform::dialogs().messageBox(QStringLiteral("Hoopledgerが見つかりません"), kCaption,
                                       platform::Buttons::Ok);
        return;
    }
    // Started with no arguments, in that folder as its working directory.
    platform::shell().StartProgram(path, {}, folder);
}

void THooptallyForm::TaikaimeiExit()
{
    // For example, with the field empty the title ends in "[]".
    setWindowTitle(kProgramTitle + QLatin1Char('[') + Taikaimei->text() + QLatin1Char(']'));
}

void THooptallyForm::HelpAbout1Execute()
{
    const KeyInputOff keysOff;
    TAboutBox box(this);
    platform::dialogs().showModal(box);
}

void THooptallyForm::FileExit1Execute()
{
    close();
}

} // namespace hooptally
