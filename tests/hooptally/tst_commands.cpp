// The main window's commands as the scorer reaches them: the menu bar, the tool bar, the shortcut
// keys, the team pop-up and the play-by-play pop-up, the executor's command codes, and what each
// command leaves behind (the game, the files, the question about unsaved changes).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "hooptally/Common.h"
#include "hooptally/TOption.h"
#include "hooptally/Tdbgform.h"
#include "hooptally/Texecute.h"
#include "hooptally/Tgridctrl.h"
#include "hooptally/Tteam.h"
#include "hooptally/Ttourokumenber.h"
#include "platform/IniFile.h"
#include "platform/StringGrid.h"
#include "support/ActionPathHelpers.h"
#include "support/Program.h"
#include "support/SheetHelpers.h"
#include "support/UserInput.h"

using namespace hooptally;
using namespace hooptally::testing;

namespace {

// The close question, word for word; each test that replaces or closes a changed game expects this
// exact message before anything else.
const QString kQuestion = QStringLiteral("変更されています、ゲーム情報を保存しますか？");

// Looks an action up by object name anywhere under the main window; when none matches it prints a
// warning naming it and returns null, so the failing name shows in the test log.
QAction* action(Program& program, const char* name)
{
    // findChild searches recursively, so actions owned by menus and by the tool bar are both found
    // by their object names.
    auto* found = program.form().findChild<QAction*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no action %s", name);
    return found;
}

// The main window shown and active, so that its shortcuts work.
void showActive(Program& program)
{
    // Shortcut keys and hover hints only reach a shown, active window, so tests that press keys or
    // move the pointer call this first.
    program.form().show();
    program.form().activateWindow();
    // A QVERIFY failure inside this helper marks the test failed but only returns from the helper,
    // not from the calling test.
    QVERIFY(QTest::qWaitForWindowActive(&program.form()));
}

// Two teams with starters and one logged basket: a game with unsaved changes.
TPlayer* changedGame(Program& program)
{
    // The trailing true makes the player a starter, as the five starters of courtPlayers show;
    // team 1 is team A, team 2 team B.
    TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
    program.addPlayer(2, QStringLiteral("5"), QStringLiteral("田中"), true);
    // One two-point basket: team A then has 2 points and the log one entry, which callers check as
    // "02  -  00" on the score panel and "002" as team A's total.
    program.act(a4, kTwoPointMade);
    // Returned so that callers can log more actions for the same player, e.g. a three-pointer that
    // takes team A to 5.
    return a4;
}

// How the close question is answered before a command that replaces the game.
enum Answer { NoChanges, AnswerNo, AnswerCancel, AnswerYesSaveCancelled, AnswerYesSaved };

// Takes an int because the data rows store the answer as int; NoChanges expects no question at
// all, so a command that asked anyway would leave a dialog unanswered.
void expectCloseQuestion(Program& program, int answer)
{
    switch (Answer(answer)) {
    case NoChanges:
        break;
    case AnswerNo:
        program.dialogs().expectMessage(kQuestion, platform::mrNo);
        break;
    case AnswerCancel:
        program.dialogs().expectMessage(kQuestion, platform::mrCancel);
        break;
    // Yes leads to the save dialog; answering it with no file means it was cancelled, and
    // commandGoesOn treats that like Cancel.
    case AnswerYesSaveCancelled:
        program.dialogs().expectMessage(kQuestion, platform::mrYes).expectSaveFile(std::nullopt);
        break;
    case AnswerYesSaved:
        // Yes and a chosen file: newGame checks that saved.game then exists and has become the
        // current game file.
        program.dialogs()
            .expectMessage(kQuestion, platform::mrYes)
            .expectSaveFile(program.path("saved.game"));
        break;
    }
}

// "button:caption" clicks the tool button with that caption; any other name triggers that action.
void clickToolButtonOrTrigger(Program& program, const QString& item)
{
    // The prefix "button:" is 7 characters, so item.mid(7) is the caption; "button:元に戻す" looks for
    // the tool button whose icon text is "元に戻す".
    if (!item.startsWith(QStringLiteral("button:"))) {
        // Without the prefix the item is an action's object name, e.g. "ctrlZ1", triggered
        // directly.
        action(program, qPrintable(item))->trigger();
        return;
    }
    // Clicking the tool button widget, rather than triggering its action, runs the path the scorer
    // takes with the mouse.
    for (QAction* button : program.form().ToolBar1->actions()) {
        if (button->iconText() == item.mid(7)) {
            qobject_cast<QToolButton*>(program.form().ToolBar1->widgetForAction(button))->click();
            return;
        }
    }
    // Reached only when no tool bar action carries that caption.
    QFAIL(qPrintable(QStringLiteral("no tool button ") + item));
}

// The command proceeds when nothing was changed, when the scorer discards with No, or when Yes
// ends in a completed save; Cancel and a cancelled save dialog stop it with the game as it was.
bool commandGoesOn(int answer)
{
    return answer == NoChanges || answer == AnswerNo || answer == AnswerYesSaved;
}

// One row per Answer value, shared by newGame, readRosterAsksFirst and newTeamFromTheSheet, each
// of which reads the "answer" column.
void addCloseQuestionRows()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("nothing changed: no question") << int(NoChanges);
    QTest::newRow("No: goes on unsaved") << int(AnswerNo);
    QTest::newRow("Cancel: nothing happens") << int(AnswerCancel);
    QTest::newRow("Yes, save dialog cancelled: nothing happens") << int(AnswerYesSaveCancelled);
    QTest::newRow("Yes, saved: goes on") << int(AnswerYesSaved);
}

// Ticks the players of the court-players dialog by their numbers, the starter box as given.
std::function<int(QDialog&)> tickCourt(const QStringList& numbers, bool starters, int result = platform::mrOk)
{
    // The lists are captured by value, so the handler outlives this call and runs later when the
    // modal dialog opens.
    return [numbers, starters, result](QDialog& dialog) {
        // The handler is only registered for the "TourokuMember" modal, so the dialog is cast down
        // to reach its check list and starter box.
        auto& court = static_cast<TTourokuMember&>(dialog);
        // Every row is set, ticked only when its player's number is listed, so the list describes
        // the whole court; unlisted players are unticked.
        for (int i = 0; i < court.CheckListBox1->count(); ++i) {
            const bool tick = numbers.contains(court.ItemPlayer(i)->number);
            court.CheckListBox1->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
        court.StarterChkBx->setChecked(starters);
        // The returned code is the dialog's result: mrOk applies the ticks, mrCancel leaves court
        // and starters as they were.
        return result;
    };
}

// Numbers of the players whose status is kOnCourt, in the team's row order, for comparing with a
// row's expected court.
QStringList onCourt(const TTeam& team)
{
    QStringList numbers;
    for (int i = 0; i < team.Count(); ++i) {
        if (team.PlayerAt(i)->status == kOnCourt)
            numbers << team.PlayerAt(i)->number;
    }
    return numbers;
}

QStringList starters(const TTeam& team)
{
    QStringList numbers;
    for (int i = 0; i < team.Count(); ++i) {
        // Blank rows are skipped even with the starter flag set, so a team with only its blank row
        // lists no starters.
        if (team.PlayerAt(i)->starter == 1 && team.PlayerAt(i)->status != kBlankRow)
            numbers << team.PlayerAt(i)->number;
    }
    return numbers;
}

} // namespace

// A Qt Test class: each private slot is one test function, and a slot whose name ends in _data
// supplies the rows that the test of the same name reads with QFETCH.
class tst_commands : public QObject
{
    Q_OBJECT
private slots:
    // Every command is on the menu bar; the tool bar carries the buttons of the layout.
    void menuBarAndToolBar()
    {
        Program program;
        // The top-level menus, in their order on the menu bar.
        QStringList titles;
        for (QAction* menu : program.form().menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, (QStringList{"ファイル(&F)", "編集(&E)", "チーム(&T)", "試合(&G)", "表示(&V)",
                                      "ツール(&L)", "ヘルプ(&H)"}));
        // Object name, menu text and shortcut of each action; Ctrl+O and Ctrl+S each appear on two
        // actions, and this table checks only each action's own shortcut property while
        // shortcutKeys checks what the key opens.
        const std::tuple<const char*, QString, QKeySequence> actions[] = {
            {"FileNew1", "新規作成(&N)", QKeySequence("Ctrl+N")},
            {"FileOpen1", "開く(&O)...", QKeySequence("Ctrl+O")},
            {"OpenItem", "試合結果を開く(&O)...", QKeySequence("Ctrl+O")},
            {"FileSave1", "上書き保存(&S)", QKeySequence("Ctrl+S")},
            {"SaveItem", "試合結果を保存(&S)...", QKeySequence("Ctrl+S")},
            {"FileSaveAs1", "名前をつけて保存(&A)...", QKeySequence()},
            {"SaveHtml", "試合結果をHtmlで保存...(&h)", QKeySequence("Ctrl+H")},
            {"OfficialSave", "試合結果をｵﾌｨｼｬﾙで保存..(&F)", QKeySequence("Ctrl+F")},
            {"FileExit1", "終了(&X)", QKeySequence()},
            {"ctrlZ1", "元に戻す(&U)", QKeySequence("Ctrl+Z")},
            {"EditCut1", "切り取り(&T)", QKeySequence("Ctrl+X")},
            {"EditCopy1", "コピー(&C)", QKeySequence("Ctrl+C")},
            {"EditPaste1", "貼り付け(&P)", QKeySequence("Ctrl+V")},
            {"R1", "再読み込み(&R)", QKeySequence()},
            {"ReadTeamA", "Ｒｅａｄ(&R)", QKeySequence()},
            {"WriteTeamA", "Write(&W)", QKeySequence()},
            {"N4", "チーム名(&N)", QKeySequence()},
            {"ReadTeamB", "Read(&R)", QKeySequence()},
            {"N5", "チーム名(&N)", QKeySequence()},
            {"CoatPlayerTeamA", "TeamA(&A)", QKeySequence()},
            {"CoatPlayerTeamB", "TeamB(&B)", QKeySequence()},
            {"MenuPeriodEnd", "ﾋﾟﾘｵﾄﾞ終了(&P)", QKeySequence()},
            {"MenuGameEnd", "試合終了(&G)", QKeySequence()},
            {"Optiono2", "Option(&O)", QKeySequence()},
            {"Hoopledger1", "Hoopledger起動", QKeySequence()},
            {"HelpAbout1", "バージョン情報(&A)...", QKeySequence()},
        };
        for (const auto& [name, text, keys] : actions) {
            QAction* found = action(program, name);
            QVERIFY2(found, name);
            QCOMPARE(found->text(), text);
            QCOMPARE(found->shortcut(), keys);
            // Each action needs a status tip because the status bar shows it as the item's hint.
            QVERIFY2(!found->statusTip().isEmpty(), name);
        }
        QStringList buttons;
        // Separators are actions too; only real buttons are counted.
        for (QAction* button : program.form().ToolBar1->actions()) {
            if (!button->isSeparator())
                buttons << button->iconText();
        }
        // Seventeen buttons, of which the next loop checks five by caption.
        QCOMPARE(buttons.size(), 17);
        for (const char* caption : {"シート保存", "ﾌﾟﾚｲﾔｰ選択(A)", "ﾌﾟﾚｲﾔｰ選択(B)", "再読み込み", "元に戻す"})
            QVERIFY2(buttons.contains(caption), caption);
        // The tool tip and status tip checked here are the texts statusBarShowsHints expects under
        // the pointer.
        QCOMPARE(action(program, "R1")->statusTip(), QStringLiteral("再読み込み & プレイヤーのソート"));
        QCOMPARE(action(program, "Hoopledger1")->toolTip(), QStringLiteral("Hoopledger起動"));
    }

    // The status bar shows the hint of the item or button under the pointer.
    void statusBarShowsHints()
    {
        Program program;
        showActive(program);
        // The reload button is the tool bar widget of action R1.
        QWidget* reload = program.form().ToolBar1->widgetForAction(action(program, "R1"));
        QVERIFY(reload);
        // Hovering sends a status tip event; QTRY_COMPARE polls until the status bar has taken it.
        QTest::mouseMove(reload);
        QTRY_COMPARE(program.form().StatusBar->currentMessage(),
                     QStringLiteral("再読み込み & プレイヤーのソート"));
        // showStatusText sends the action's status tip to the form as highlighting a menu item
        // does, so the status bar shows the hint of FileNew1.
        action(program, "FileNew1")->showStatusText(&program.form());
        QCOMPARE(program.form().StatusBar->currentMessage(), QStringLiteral("新規作成"));
    }

    // The shortcut keys reach their commands from anywhere in the main window.
    void shortcutKeys_data()
    {
        // The Ctrl key and the prefix of the first dialog that command shows.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Ctrl+O opens") << int(Qt::Key_O) << "open file:";
        QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << "save file:";
        QTest::newRow("Ctrl+H writes the report") << int(Qt::Key_H) << "modal: SaveHtmlDlg";
        QTest::newRow("Ctrl+F saves the picture") << int(Qt::Key_F) << "save file:";
    }
    void shortcutKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, prompt);
        Program program;
        showActive(program);
        // Each first dialog is answered with cancel, so nothing is opened or written and only the
        // route from key to command is checked.
        if (prompt == "open file:")
            program.dialogs().expectOpenFile(std::nullopt);
        else if (prompt == "save file:")
            program.dialogs().expectSaveFile(std::nullopt);
        else
            program.dialogs().expectModal(QStringLiteral("SaveHtmlDlg"),
                                          [](QDialog&) { return platform::mrCancel; });
        // The focus sits on the play grid, not on an edit field, so the key has to reach the
        // command through the window's shortcuts.
        program.form().GridPlaying->setFocus();
        QTest::keyClick(&program.form(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(program.dialogs().allAnswered());
        // shown() lists the dialogs in the order they appeared; value(0) is empty when none
        // appeared, and an empty string does not start with the prompt.
        QVERIFY(program.dialogs().shown().value(0).startsWith(prompt));
    }

    // Ctrl+N and Ctrl+Z as the scorer presses them.
    void newGameAndUndoKeys()
    {
        Program program;
        showActive(program);
        TPlayer* a4 = changedGame(program);
        // The log now holds two entries, 2 and 3 points: team A has 5.
        program.act(a4, kThreePointMade);
        program.form().GridPlaying->setFocus();
        // Row 2 is the second entry, the three-pointer; undoing it leaves 2 points and one entry,
        // as the next two checks expect.
        program.form().GridPlaying->SetRow(2);
        QTest::keyClick(program.form().GridPlaying, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program.teamA().TeamPoints(-1), 2);
        QCOMPARE(program.form().PlayLog().Count(), 1);
        // In a text field Ctrl+Z undoes the typing; the log stays.
        program.form().PageControl1->setCurrentIndex(0);
        program.form().Basho->setFocus();
        QTest::keyClicks(program.form().Basho, QStringLiteral("ab"));
        // Here Ctrl+Z is the line edit's own undo: the typed "ab" goes and the log keeps its one
        // entry.
        QTest::keyClick(program.form().Basho, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program.form().PlayLog().Count(), 1);
        QCOMPARE(program.form().Basho->text(), QString());
        // The game has changes, so Ctrl+N asks; No discards them.
        program.dialogs().expectMessage(kQuestion, platform::mrNo);
        QTest::keyClick(&program.form(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(program.form().PlayLog().Count(), 0);
        // A new game leaves team A with a single row, the blank row newTeamFromTheSheet checks.
        QCOMPARE(program.teamA().Count(), 1);
        // Undo on an empty log does nothing.
        program.form().GridPlaying->setFocus();
        // Undo with no entries in the log leaves the count at 0 and shows no dialog.
        QTest::keyClick(program.form().GridPlaying, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program.form().PlayLog().Count(), 0);
    }

    // A new game empties the teams and their names, the tournament and the place; the rest of the game
    // information and the current game file stay.
    void newGame_data() { addCloseQuestionRows(); }
    void newGame()
    {
        QFETCH(int, answer);
        Program program;
        THooptallyForm& form = program.form();
        // In the NoChanges row no basket is logged, so the game has nothing to save and no
        // question comes.
        if (answer != NoChanges)
            changedGame(program);
        form.TeamAName->setText(QStringLiteral("東京"));
        form.TeamBName->setText(QStringLiteral("大阪"));
        // The label alone does not name the team; the model's name is set too, so that a stopped
        // command can be seen to keep it.
        program.teamA().name = QStringLiteral("東京");
        form.Taikaimei->setText(QStringLiteral("大会"));
        form.Basho->setText(QStringLiteral("体育館"));
        form.TaikaiNo->setText(QStringLiteral("12"));
        form.shushin->setText(QStringLiteral("主審"));
        form.Senhyou->setPlainText(QStringLiteral("戦評"));
        // A current file that a new game must keep, so that the next save proposes it.
        form.SetCurrentGameFile(program.path("old.game"));
        expectCloseQuestion(program, answer);
        action(program, "FileNew1")->trigger();
        QVERIFY(program.dialogs().allAnswered());
        // Each check below expects the cleared value when the command goes on and the set value
        // when Cancel or a cancelled save stopped it.
        const bool goesOn = commandGoesOn(answer);
        QCOMPARE(form.PlayLog().Count(), goesOn ? 0 : 1);
        QCOMPARE(program.teamA().name, goesOn ? QString() : QStringLiteral("東京"));
        QCOMPARE(program.teamB().name, QString());
        QCOMPARE(form.TeamAName->text(), goesOn ? QString() : QStringLiteral("東京"));
        // The Stats-bar label is only checked after a new game, when it must be empty.
        if (goesOn)
            QCOMPARE(form.TeamALabel->text(), QString());
        QCOMPARE(form.Taikaimei->text(), goesOn ? QString() : QStringLiteral("大会"));
        QCOMPARE(form.Basho->text(), goesOn ? QString() : QStringLiteral("体育館"));
        QCOMPARE(form.TaikaiNo->text(), QStringLiteral("12"));
        QCOMPARE(form.shushin->text(), QStringLiteral("主審"));
        QCOMPARE(form.Senhyou->toPlainText(), QStringLiteral("戦評"));
        // Only the Yes-and-saved row changes the current file, to saved.game; a plain new game
        // keeps old.game.
        QCOMPARE(form.CurrentGameFile(), program.path(answer == AnswerYesSaved ? QStringLiteral("saved.game")
                                                                               : QStringLiteral("old.game")));
        QCOMPARE(QFileInfo::exists(program.path("saved.game")), answer == AnswerYesSaved);
        // The score panel shows "02  -  00" from the logged basket until a new game resets it; the
        // NoChanges row logged nothing, so it is skipped.
        if (answer != NoChanges)
            QCOMPARE(form.LaCount1st->text(),
                     goesOn ? QStringLiteral("00  -  00") : QStringLiteral("02  -  00"));
        // Team A's total is "002" only when a basket was logged and the new game was stopped;
        // "000" otherwise.
        QCOMPARE(form.TeamATotalCnt->text(), QString(goesOn || answer == NoChanges ? "000" : "002"));
    }

    // The next save after a new game proposes the old file's name and folder.
    void newGameKeepsTheCurrentFile()
    {
        Program program;
        changedGame(program);
        const QString path = program.path(QStringLiteral("first.game"));
        // The first save writes first.game in the test folder and makes it the current game file.
        program.dialogs().expectSaveFile(path);
        QVERIFY(program.form().SaveGame());
        // The save cleared the changes, so the new game asks nothing.
        action(program, "FileNew1")->trigger();
        // Cancelling the dialog lets the test read what it proposed without writing a file.
        program.dialogs().expectSaveFile(std::nullopt);
        action(program, "FileSave1")->trigger();
        // The dialog proposes the bare file name, the test folder as start folder and "game" as
        // default extension.
        QCOMPARE(program.dialogs().lastFileOptions().fileName, QStringLiteral("first.game"));
        QCOMPARE(program.dialogs().lastFileOptions().initialDir, program.folder());
        QCOMPARE(program.dialogs().lastFileOptions().defaultExt, QStringLiteral("game"));
    }

    // Save and save as both show the dialog; a declined overwrite writes nothing and keeps the name.
    void saveAsAnExistingName_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("overwrite");
        // Two rows decline the overwrite, one accepts it; each goes through a different action to
        // the same save dialog.
        QTest::newRow("save, overwrite declined") << "FileSave1" << int(platform::mrNo);
        QTest::newRow("save as, overwrite declined") << "FileSaveAs1" << int(platform::mrNo);
        QTest::newRow("menu item, overwritten") << "SaveItem" << int(platform::mrYes);
    }
    void saveAsAnExistingName()
    {
        QFETCH(QString, item);
        QFETCH(int, overwrite);
        Program program;
        changedGame(program);
        const QString existing = program.path(QStringLiteral("exists.game"));
        // A file already at the chosen name; the check below reads it back as "old" and a CRLF.
        writeLines(existing, {QStringLiteral("old")});
        // A different current file, so the test sees whether a declined overwrite changes the
        // name.
        program.form().SetCurrentGameFile(program.path(QStringLiteral("current.game")));
        // The save dialog picks the existing file, then the overwrite question gets the row's
        // answer.
        program.dialogs().expectSaveFile(existing).expectMessage(
            QStringLiteral("上書きしますよろしいですか？"), overwrite);
        action(program, qPrintable(item))->trigger();
        QVERIFY(program.dialogs().allAnswered());
        const bool written = overwrite == platform::mrYes;
        // The old bytes stay exactly when the overwrite was declined.
        QCOMPARE(readBytes(existing) == QByteArray("old\r\n"), !written);
        QCOMPARE(program.form().CurrentGameFile(),
                 written ? existing : program.path(QStringLiteral("current.game")));
        // Only a written file clears the changes.
        QCOMPARE(program.form().IsGameModified(), !written);
    }

    // A save that fails says so; the chosen name is already the current game file, nothing is saved.
    void saveFailure()
    {
        Program program;
        changedGame(program);
        // The folder "missing" does not exist, so writing to it fails.
        const QString path = program.path(QStringLiteral("missing/x.game"));
        program.dialogs().expectSaveFile(path).expectMessage(QStringLiteral("保存に失敗しました"));
        // Goes through the executor's command code, as the Save command does.
        program.command(kSaveGame);
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(program.form().CurrentGameFile(), path);
        QVERIFY(program.form().IsGameModified());
        // Why, for whoever diagnoses it: the file and the system's reason.
        const QString logged = DbgForm()->Memo1->toPlainText();
        QVERIFY2(logged.contains(path + QStringLiteral(": ")) &&
                     logged.contains(QStringLiteral("No such file")),
                 qPrintable(logged));
    }

    // Reading a roster from the menus, the tool bar, the Stats buttons or the team pop-up asks first
    // when the game has unsaved changes.
    void readRosterAsksFirst_data() { addCloseQuestionRows(); }
    void readRosterAsksFirst()
    {
        QFETCH(int, answer);
        // Five routes to the same team A read; each gets a fresh Program, so one route's state
        // never reaches the next.
        const char* const sources[] = {"menu", "button", "image", "pop-up", "executor"};
        for (const char* source : sources) {
            Program program;
            if (answer != NoChanges)
                changedGame(program);
            // The entry count before the read, to check that a stopped read leaves the log alone.
            const int logged = program.form().PlayLog().Count();
            const QString path = program.path(QStringLiteral("a.member"));
            // writeMemberFile writes a roster whose line starts with the team name; a completed
            // read makes that name team A's.
            writeMemberFile(path, {QStringLiteral("東京,1,7,佐藤,F,Starter,,")});
            expectCloseQuestion(program, answer);
            // The open dialog only comes when the close question let the command go on.
            if (commandGoesOn(answer))
                program.dialogs().expectOpenFile(path);
            // Comparing as QByteArray compares the text, not the pointers.
            if (QByteArray(source) == "menu") {
                action(program, "ReadTeamA")->trigger();
            } else if (QByteArray(source) == "button") {
                program.form().BitBtn1->click();
            } else if (QByteArray(source) == "image") {
                // The OpenA image reacts to a real mouse click, which needs a shown, active
                // window.
                showActive(program);
                QTest::mouseClick(program.form().OpenA, Qt::LeftButton);
            } else if (QByteArray(source) == "pop-up") {
                showSheets(program);
                const SheetArea& name = program.form().TeamGrids().areas.teamName;
                // A right click on the last cell of team A's name area opens the team pop-up for
                // team A.
                rightClickCell(*program.form().GridTeamA, name.lastColumn, name.lastRow);
                QVERIFY(chooseItem(program.form(), QStringLiteral("ﾁｰﾑRead")));
            } else {
                program.command(kReadRosterA);
            }
            QVERIFY2(program.dialogs().allAnswered(), source);
            QCOMPARE(program.teamA().name, commandGoesOn(answer) ? QStringLiteral("東京") : QString());
            // A stopped read keeps the log; a completed one leaves the game modified.
            if (!commandGoesOn(answer))
                QCOMPARE(program.form().PlayLog().Count(), logged);
            else
                QVERIFY(program.form().IsGameModified());
        }
    }

    // A file that is no roster is refused before anything changes, by the menu's team read and as the
    // start-up roster of the settings alike: it never becomes the team's roster file.
    void readRosterRefusesOtherFiles_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("atStartUp");
        // Four kinds of file, each given to both routes; "picture bytes" is four raw bytes that
        // are no text.
        const QList<std::pair<const char*, QStringList>> files{
            {"empty file", {}},
            {"text file", {"東京,1,7,佐藤,F,Starter,,"}},
            {"picture bytes", {"\xff\xd8\xff\xe0"}},
            // A team's read takes no section of a game file: it would empty the team and restart the game.
            {"game file",
             {"#Hooptally", "02.03.01", "TeamA-Start", "東京,1,7,佐藤,F,Starter,,", "TeamA-End"}}};
        // Each file gives one row through the menu's read and one as the start-up roster.
        for (const auto& [name, lines] : files) {
            QTest::addRow("%s", name) << lines << false;
            QTest::addRow("%s at start-up", name) << lines << true;
        }
    }
    void readRosterRefusesOtherFiles()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, atStartUp);
        // A folder of its own, because the start-up row runs without a Program here.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("other.member"));
        writeLines(path, lines);
        // The refusal is a fixed line, a newline and the full path of the refused file.
        const QString refusal = QStringLiteral("ファイルを読み込めません\n") + path;
        if (atStartUp) {
            // The start-up route is checked by its own helper, which starts a program with this
            // roster set.
            startWithRefusedRoster(path, refusal);
            return;
        }
        Program program;
        // A game with a basket, so the checks below can see that nothing of it was replaced.
        TPlayer* a4 = changedGame(program);
        // The expected dialogs are only the open dialog and the refusal.
        program.dialogs().expectOpenFile(path).expectMessage(refusal);
        program.form().BitBtn1Click();
        QVERIFY(program.dialogs().allAnswered());
        // Team A's first player is still the same object, its 2 points and the one entry remain.
        QCOMPARE(program.teamA().PlayerAt(0), a4);
        QCOMPARE(program.teamA().TeamPoints(-1), 2);
        QCOMPARE(program.form().PlayLog().Count(), 1);
        // Grid updating is switched on again after the refused read.
        QVERIFY(IsGridUpdateOn());
    }

    // The team name: asked with the current name, refused and asked again when a file could not hold
    // it, shown on the score panel, the Stats bar and the team sheet.
    void teamName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("answers"); // "" = cancel
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("name");
        // Each row: how the command is reached, the answers typed in turn, the refusal after the
        // first answer, and the name the team ends with.
        QTest::newRow("click on the label") << "click" << QStringList{"東京"} << ""
                                            << "東京";
        QTest::newRow("menu of team B") << "N5" << QStringList{"大阪"} << ""
                                        << "大阪";
        QTest::newRow("executor command 17") << "17" << QStringList{"名古屋"} << ""
                                             << "名古屋";
        QTest::newRow("comma refused, asked again")
            << "N4" << QStringList{"Tokyo, A", "Tokyo A"} << "カンマ(,)は使用できません"
            << "Tokyo A";
        QTest::newRow("leading # refused") << "click" << QStringList{"#1", "No1"} << "先頭に#は使用できません"
                                           << "No1";
        // The emoji is refused, then the second prompt is cancelled, so the old name stays.
        QTest::newRow("character CP932 cannot hold")
            << "N4" << QStringList{"😀", ""} << "チーム名\n使用できない文字が含まれています: 😀"
            << "旧名";
        // Thirty-three wide characters are refused as too long; the second answer is accepted.
        QTest::newRow("past its length")
            << "N4" << QStringList{QString(33, u'東'), "東京"} << "チーム名\n長すぎます"
            << "東京";
        QTest::newRow("cancelled") << "N4" << QStringList{""} << ""
                                   << "旧名";
        // Typing the old name again changes nothing, so the game stays unmodified.
        QTest::newRow("same name again") << "N4" << QStringList{"旧名"} << ""
                                         << "旧名";
    }
    void teamName()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, answers);
        QFETCH(QString, refusal);
        QFETCH(QString, name);
        Program program;
        THooptallyForm& form = program.form();
        // Team B for its menu item "N5" or executor code 18, team A otherwise.
        const int side = source == "N5" || source == "18" ? 2 : 1;
        TTeam& team = side == 1 ? program.teamA() : program.teamB();
        QLabel* label = side == 1 ? form.TeamAName : form.TeamBName;
        // The old name is put on the score label and the model alike, so the prompt's default and
        // a cancelled name can both be checked.
        label->setText(QStringLiteral("旧名"));
        team.name = QStringLiteral("旧名");
        // One input per answer, an empty answer standing for cancel; the refusal is expected right
        // after the first answer only.
        for (int i = 0; i < answers.size(); ++i) {
            program.dialogs().expectInput(answers[i].isEmpty() ? std::nullopt
                                                               : std::optional<QString>(answers[i]));
            if (i == 0 && !refusal.isEmpty())
                program.dialogs().expectMessage(refusal);
        }
        if (source == "click") {
            showActive(program);
            QTest::mouseClick(label, Qt::LeftButton);
        } else if (source == "17" || source == "18") {
            // The row's digits are the command code, e.g. "17" asks for team A's name.
            program.command(std::uint8_t(source.toInt()));
        } else {
            action(program, qPrintable(source))->trigger();
        }
        QVERIFY(program.dialogs().allAnswered());
        // The first prompt shows the current name as its default.
        QCOMPARE(program.dialogs().shown().value(0),
                 QStringLiteral("input: チーム名を入力してください [Quillmarsh] 旧名"));
        // Asked again from what was typed.
        if (answers.size() > 1)
            QVERIFY(program.dialogs().shown().value(2).endsWith(answers[0]));
        QCOMPARE(team.name, name);
        QCOMPARE(label->text(), name);
        // The Stats-bar label was left empty; it only shows the name once the name changes.
        QCOMPARE((side == 1 ? form.TeamALabel : form.TeamBLabel)->text(), name == "旧名" ? QString() : name);
        // Key input is switched back on after the prompt.
        QVERIFY(IsKeyInputEnabled());
        QCOMPARE(form.IsGameModified(), name != "旧名");
        if (name != "旧名") {
            // The first cell of the team sheet's name area shows the new name.
            const SheetArea& area = form.TeamGrids().areas.teamName;
            QCOMPARE((side == 1 ? form.GridTeamA : form.GridTeamB)->Cells(area.firstColumn, area.firstRow),
                     name);
        }
    }

    // What the scorer types into the game's texts is what a file holds: a character CP932 cannot hold,
    // a text longer than its field and a commentary paragraph past a line of the file are refused where
    // they are typed, named with the field, and what was there stays. A text the program set (a file's)
    // is said nothing of and may be shortened.
    void typedTextsKeepWhatFilesHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("keys"); // texts typed, "<BS>", "<Enter>", "<Paste>" of the last text
        QTest::addColumn<QString>("refusal");  // empty: none
        QTest::addColumn<QString>("text");
        // Sixty-three wide characters: one more wide character reaches the limit of 64 named in
        // the refusal, while 64 wide characters (128 bytes) and a one-byte "a" make 129 and are
        // refused.
        const QString wide63(63, u'戦');
        // Each wide character takes two bytes in CP932, so this paragraph holds exactly
        // kMaxCommentaryLineBytes bytes.
        const QString paragraph(gamefile::kMaxCommentaryLineBytes / 2, u'戦');
        // Typing stops at the refused "é", so "Jos" stays in the field.
        QTest::newRow("referee named with a character CP932 lacks")
            << "shushin"
            << "" << QStringList{"José"} << "主審:Referee\n使用できない文字が含まれています: é"
            << "Jos";
        // A paste is refused as a whole and names each refused character once; the field stays
        // empty.
        QTest::newRow("characters named once each, in a paste")
            << "fukusin"
            << "" << QStringList{"José Müller 😀", "<Paste>"}
            << "副審：Umpire\n使用できない文字が含まれています: é ü 😀"
            << "";
        QTest::newRow("tournament at its length")
            << "Taikaimei" << wide63 << QStringList{"戦"} << "" << wide63 + "戦";
        QTest::newRow("tournament past its length")
            << "Taikaimei" << wide63 + "戦" << QStringList{"a"}
            << "大会名\n長すぎます（半角 128 文字、全角 64 文字まで）" << wide63 + "戦";
        // A comma is accepted in this single-line field, unlike a team name.
        QTest::newRow("a comma in a single line") << "TaikaiNo"
                                                  << "" << QStringList{"1,2"} << ""
                                                  << "1,2";
        // A 100-character text set by the program is not refused; backspace shortens it to 99
        // without a message.
        QTest::newRow("a long text of a file shortened")
            << "Basho" << QString(100, u'館') << QStringList{"<BS>"} << "" << QString(99, u'館');
        QTest::newRow("commentary named with its character")
            << "Senhyou"
            << "" << QStringList{"好試合😀"} << "戦評\n使用できない文字が含まれています: 😀"
            << "好試合";
        // One character short of the limit: "戦" makes exactly the limit, Enter starts a new
        // paragraph and "次" goes into it.
        QTest::newRow("commentary paragraph at its length")
            << "Senhyou" << paragraph.chopped(1) << QStringList{"戦", "<Enter>", "次"} << ""
            << paragraph + "\n次";
        QTest::newRow("commentary paragraph past its length")
            << "Senhyou" << paragraph << QStringList{"戦"} << "戦評\n1 段落が長すぎます" << paragraph;
        // Backspace at the start of the second paragraph would join two 3000-character paragraphs
        // into one of 6000; the row expects that refused and both paragraphs kept.
        QTest::newRow("commentary paragraphs joined past its length")
            << "Senhyou" << paragraph.left(3000) + "\n" + paragraph.left(3000) << QStringList{"<BS>"}
            << "戦評\n1 段落が長すぎます" << paragraph.left(3000) + "\n" + paragraph.left(3000);
        // The commentary already has kMaxCommentaryLines paragraphs; Enter would add one more and
        // is refused.
        QTest::newRow("commentary past its paragraphs")
            << "Senhyou" << QStringList(gamefile::kMaxCommentaryLines, "行").join('\n')
            << QStringList{"<Enter>"} << "戦評\n段落が多すぎます（1000 段落まで）"
            << QStringList(gamefile::kMaxCommentaryLines, "行").join('\n');
    }
    void typedTextsKeepWhatFilesHold()
    {
        QFETCH(QString, field);
        QFETCH(QString, preset);
        QFETCH(QStringList, keys);
        QFETCH(QString, refusal);
        QFETCH(QString, text);
        Program program;
        THooptallyForm& form = program.form();
        // Each field is either a line edit or a plain text edit; exactly one of these lookups
        // finds it.
        auto* line = form.findChild<QLineEdit*>(field);
        auto* box = form.findChild<QPlainTextEdit*>(field);
        QWidget* widget = line ? static_cast<QWidget*>(line) : box;
        // The preset is set by the program, so it is never refused even when a typed text of that
        // length would be.
        line ? line->setText(preset) : box->setPlainText(preset);
        if (box) {
            // Backspace joins the first paragraph and the next one; anything else goes at the end.
            QTextCursor cursor = box->textCursor();
            // For a backspace row the cursor stands at the start of the second paragraph;
            // otherwise at the end of the text.
            cursor.movePosition(keys.contains("<BS>") ? QTextCursor::NextBlock : QTextCursor::End);
            box->setTextCursor(cursor);
        }
        // Lets events caused by setting the preset and moving the cursor run before typing starts.
        QApplication::processEvents();
        if (!refusal.isEmpty())
            program.dialogs().expectMessage(refusal);
        for (const QString& key : keys) {
            if (key == "<BS>" || key == "<Enter>") {
                QTest::keyClick(widget, key == "<BS>" ? Qt::Key_Backspace : Qt::Key_Return);
            } else if (key == "<Paste>") {
                QGuiApplication::clipboard()->setText(keys.first());
                line ? line->paste() : box->paste();
            } else if (keys.contains("<Paste>")) {
                continue;
            } else {
                typeText(widget, key);
            }
        }
        // The refusal may come from a queued event, so the test polls until every expected dialog
        // was answered.
        QTRY_VERIFY(program.dialogs().allAnswered());
        QApplication::processEvents();
        QCOMPARE(line ? line->text() : box->toPlainText(), text);
        // Key input is on again after the refusal message.
        QVERIFY(IsKeyInputEnabled());
    }

    // The team pop-up's "新規": a new empty team for the sheet it opened on; the other team keeps its
    // roster and its starters are back on court.
    void newTeamFromTheSheet_data() { addCloseQuestionRows(); }
    void newTeamFromTheSheet()
    {
        QFETCH(int, answer);
        Program program;
        THooptallyForm& form = program.form();
        // Team B: a starter "5" and a substitute "6"; team A: one starter "4".
        TPlayer* b5 = program.addPlayer(2, QStringLiteral("5"), QStringLiteral("田中"), true);
        program.addPlayer(2, QStringLiteral("6"), QStringLiteral("中村"));
        program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
        form.TeamAName->setText(QStringLiteral("東京"));
        program.teamA().name = QStringLiteral("東京");
        // Either a three-pointer for team B, or marking the game saved so that adding players
        // counts as no change.
        if (answer != NoChanges)
            program.act(b5, kThreePointMade);
        else
            form.MarkGameSaved();
        showSheets(program);
        const SheetArea& name = form.TeamGrids().areas.teamName;
        // The pop-up is opened on team A's sheet, so "新規" must clear team A.
        rightClickCell(*form.GridTeamA, name.lastColumn, name.lastRow);
        expectCloseQuestion(program, answer);
        QVERIFY(chooseItem(form, QStringLiteral("新規")));
        QVERIFY(program.dialogs().allAnswered());
        if (!commandGoesOn(answer)) {
            // A stopped command leaves team A's two rows and team B's 3 points.
            QCOMPARE(program.teamA().Count(), 2);
            QCOMPARE(program.teamB().TeamPoints(-1), 3);
            return;
        }
        QCOMPARE(program.teamA().Count(), 1);
        // A new team is one blank row with no name.
        QCOMPARE(program.teamA().PlayerAt(0)->status, std::uint8_t(kBlankRow));
        QCOMPARE(program.teamA().name, QString());
        QCOMPARE(form.TeamAName->text(), QString());
        // Team B keeps its players, but the log is emptied, so its points drop to 0 and only its
        // starter is back on court.
        QCOMPARE(program.teamB().PlayerAt(0), b5);
        QCOMPARE(program.teamB().TeamPoints(-1), 0);
        QCOMPARE(form.TeamBTotalCnt->text(), QStringLiteral("000"));
        QCOMPARE(onCourt(program.teamB()), QStringList{"5"});
        QCOMPARE(form.PlayLog().Count(), 0);
        // Even the NoChanges row ends modified: a new team is a change to save.
        QVERIFY(form.IsGameModified());
    }

    // "チーム名" asks for the name of the team whose sheet the pop-up opened on.
    void teamNameFromTheSheet()
    {
        Program program;
        showSheets(program);
        const SheetArea& name = program.form().TeamGrids().areas.teamName;
        // The pop-up on team B's sheet asks for team B's name; team A's stays empty.
        rightClickCell(*program.form().GridTeamB, name.lastColumn, name.lastRow);
        program.dialogs().expectInput(QStringLiteral("大阪"));
        QVERIFY(chooseItem(program.form(), QStringLiteral("チーム名")));
        QCOMPARE(program.teamB().name, QStringLiteral("大阪"));
        QCOMPARE(program.teamA().name, QString());
    }

    // Writing a roster says how it went for both teams; a declined overwrite says nothing.
    void writeRosterFromTheMenus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("report");
        // Each row: the action, the file the save dialog picks, and the message after it; empty
        // means the overwrite question, declined.
        QTest::newRow("team A written") << "WriteTeamA"
                                        << "a.member"
                                        << "保存が完了しました";
        QTest::newRow("team B written") << "WriteTeamB"
                                        << "b.member"
                                        << "保存が完了しました";
        QTest::newRow("team A failed") << "WriteTeamA"
                                       << "missing/a.member"
                                       << "保存に失敗しました";
        QTest::newRow("team B failed") << "WriteTeamB"
                                       << "missing/b.member"
                                       << "保存に失敗しました";
        QTest::newRow("team A overwrite declined") << "WriteTeamA"
                                                   << "old.member"
                                                   << "";
    }
    void writeRosterFromTheMenus()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(QString, report);
        Program program;
        // The existing roster file the overwrite row picks.
        writeLines(program.path("old.member"), {QStringLiteral("#Hooproster")});
        // The player goes to the team whose action is tested, 'A' suffix for team A.
        program.addPlayer(item.endsWith('A') ? 1 : 2, QStringLiteral("4"), QStringLiteral("青木"), true);
        program.dialogs().expectSaveFile(program.path(target));
        if (report.isEmpty())
            program.dialogs().expectMessage(QStringLiteral("上書きしますよろしいですか？"), platform::mrNo);
        else
            program.dialogs().expectMessage(report);
        action(program, qPrintable(item))->trigger();
        QVERIFY(program.dialogs().allAnswered());
        // Exactly two dialogs each time: the save dialog and one message.
        QCOMPARE(program.dialogs().shown().size(), 2);
    }

    // Writing a roster proposes the roster file last read or written; a game file is none, so that the
    // roster is not written over the game.
    void writeRosterProposesTheLastRosterFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("after a roster read") << "read roster"
                                             << "a.member";
        QTest::newRow("after a roster write") << "write roster"
                                              << "w.member";
        QTest::newRow("after opening a game") << "open game"
                                              << "";
        QTest::newRow("after a roster read and opening a game") << "read roster, open game"
                                                                << "";
    }
    void writeRosterProposesTheLastRosterFile()
    {
        QFETCH(QString, before);
        QFETCH(QString, proposed);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = changedGame(program);
        // Two entries, so the saved game file is more than a bare roster.
        program.act(a4, kThreePointMade);
        const QString game = program.path(QStringLiteral("g.game"));
        program.dialogs().expectSaveFile(game);
        action(program, "FileSave1")->trigger();
        // The saved bytes, to prove afterwards that no roster write landed on the game file.
        const QByteArray saved = readBytes(game);
        // The save just cleared the changes, so this read asks no close question.
        if (before.startsWith("read roster")) {
            writeMemberFile(program.path("a.member"), {QStringLiteral("東京,1,7,佐藤,F,Starter,,")});
            program.dialogs().expectOpenFile(program.path("a.member"));
            action(program, "ReadTeamA")->trigger();
        }
        if (before == "write roster") {
            program.dialogs()
                .expectSaveFile(program.path("w.member"))
                .expectMessage(QStringLiteral("保存が完了しました"));
            action(program, "WriteTeamA")->trigger();
        }
        if (before.endsWith("open game")) {
            // The roster read in the combined row left the game modified, so opening a game asks
            // first.
            if (form.IsGameModified())
                program.dialogs().expectMessage(kQuestion, platform::mrNo);
            program.dialogs().expectOpenFile(game);
            action(program, "FileOpen1")->trigger();
            // The opened game brings back the saved roster of team A.
            QCOMPARE(program.teamA().PlayerAt(0)->name, QStringLiteral("青木"));
        }
        QVERIFY(program.dialogs().allAnswered());
        // The write dialog is cancelled; only what it proposed is checked.
        program.dialogs().expectSaveFile(std::nullopt);
        action(program, "WriteTeamA")->trigger();
        QVERIFY(program.dialogs().allAnswered());
        const platform::FileDialogOptions& options = program.dialogs().lastFileOptions();
        // The proposed name is the full path of the last roster file, or empty after opening a
        // game.
        QCOMPARE(options.fileName, proposed.isEmpty() ? QString() : program.path(proposed));
        // The start folder is the team file folder of the settings.
        QCOMPARE(options.initialDir, program.option().TeamFileFolder());
        QCOMPARE(readBytes(game), saved);
    }

    // Settings: OK saves and applies them and replays; a changed mini-basket switch asks to restart.
    void settings_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("toggleMini");
        QTest::addColumn<int>("restart"); // answer to the restart question, 0 = none asked
        QTest::newRow("cancelled") << int(platform::mrCancel) << true << 0;
        QTest::newRow("OK, switch unchanged") << int(platform::mrOk) << false << 0;
        QTest::newRow("switch changed, No puts it back")
            << int(platform::mrOk) << true << int(platform::mrNo);
        QTest::newRow("switch changed, Yes ends the program")
            << int(platform::mrOk) << true << int(platform::mrYes);
    }
    void settings()
    {
        QFETCH(int, result);
        QFETCH(bool, toggleMini);
        QFETCH(int, restart);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = changedGame(program);
        // The clock stands at 3:00; OK resets it to the period length, so 3 minutes remain only
        // when the dialog was cancelled.
        program.setClock(3, 0);
        int quits = 0;
        // Quitting is counted instead of done, so the Yes answer does not end the test run.
        form.quitProgram = [&quits] { ++quits; };
        const bool mini = program.option().bMiniBasket->isChecked();
        bool keysOff = false;
        // While the settings dialog is open key input must be off; the handler records that and
        // may flip the mini-basket switch before closing.
        program.dialogs().expectModal(QStringLiteral("Option"), [&](QDialog&) {
            keysOff = !IsKeyInputEnabled();
            if (toggleMini)
                program.option().bMiniBasket->setChecked(!mini);
            return result;
        });
        // The restart question only comes when OK was pressed with a changed switch.
        if (restart != 0)
            program.dialogs().expectMessage(
                QStringLiteral("Official表示が変更されました。終了しますので再起動して下さい。\r\n"
                               "よろしいですか？\r\n"
                               "保存していなければ、情報が失われる可能性があります。"),
                restart);
        // No is followed by a message saying the change did not take effect.
        if (restart == platform::mrNo)
            program.dialogs().expectMessage(QStringLiteral("Official表示の変更が無効になりました"));
        action(program, "Optiono2")->trigger();
        QVERIFY(program.dialogs().allAnswered());
        QVERIFY(keysOff);
        QVERIFY(IsKeyInputEnabled());
        QCOMPARE(quits, restart == platform::mrYes ? 1 : 0);
        const bool ok = result == platform::mrOk;
        // OK resets the clock to the period length.
        QCOMPARE(form.ClockMinutes() == 3, !ok);
        if (restart == platform::mrNo) {
            QCOMPARE(program.option().bMiniBasket->isChecked(), mini);
            // The switch is back in the box and in the ini file; the default passed to readBool is
            // the opposite value, so a missing key would fail.
            platform::IniFile ini(program.iniPath());
            QCOMPARE(ini.readBool(QStringLiteral("Initialize"), QStringLiteral("MiniBasket"), !mini), mini);
        }
        // OK replays the log: the starter is on court in the first court-time record and the 2
        // points remain.
        if (ok && restart != platform::mrYes) {
            QCOMPARE(a4->CourtTimeOf(0).onCourt, std::uint8_t(1));
            QCOMPARE(program.teamA().TeamPoints(-1), 2);
        }
        // Restores the box the handler flipped in the cancelled row.
        if (toggleMini && result == platform::mrCancel)
            program.option().bMiniBasket->setChecked(mini);
    }

    // The court-players dialog: ticks become court-ins and to-bench actions; with the starter box
    // the starter flags follow the ticks.
    void courtPlayers_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("starterBox");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("court");
        QTest::addColumn<QStringList>("starters");
        QTest::addColumn<bool>("modified");
        // The five starters, and the same court with "7" in for "9".
        const QStringList five = {"4", "5", "6", "8", "9"};
        const QStringList swapped = {"4", "5", "6", "7", "8"};
        // Substitution without the starter box: the court changes, the starters stay.
        QTest::newRow("substitution")
            << "CoatPlayerTeamA" << swapped << false << int(platform::mrOk) << swapped << five << true;
        QTest::newRow("new starters")
            << "CoatPlayerTeamA" << swapped << true << int(platform::mrOk) << swapped << swapped << true;
        // Ticking the same five changes nothing, so the game stays unmodified.
        QTest::newRow("nothing changed")
            << "CoatPlayerTeamA" << five << true << int(platform::mrOk) << five << five << false;
        QTest::newRow("cancelled") << "CoatPlayerTeamA" << swapped << true << int(platform::mrCancel) << five
                                   << five << false;
        // Team B through its tool button; "11" was sent to the bench, the tick brings it back, and
        // it has no starter flag.
        QTest::newRow("team B, from the tool bar")
            << "button:ﾌﾟﾚｲﾔｰ選択(B)" << QStringList{"11"} << false << int(platform::mrOk)
            << QStringList{"11"} << QStringList() << true;
    }
    void courtPlayers()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, ticked);
        QFETCH(bool, starterBox);
        QFETCH(int, result);
        QFETCH(QStringList, court);
        QFETCH(QStringList, starters);
        QFETCH(bool, modified);
        Program program;
        THooptallyForm& form = program.form();
        // Five starters and one substitute for team A.
        for (const char* number : {"4", "5", "6", "8", "9"})
            program.addPlayer(1, QString::fromLatin1(number), QStringLiteral("先発") + number, true);
        program.addPlayer(1, QStringLiteral("7"), QStringLiteral("控え"));
        // Team B: one player, off the court.
        TPlayer* b11 = program.addPlayer(2, QStringLiteral("11"), QStringLiteral("相手"));
        // Team B's only player is sent to the bench, so ticking him is a change.
        program.act(b11, kToBench);
        // Clears the changes of the set-up, so the modified check sees only the dialog's effect.
        form.MarkGameSaved();
        // Page 3 before the command; the dialog must see page 0 and the window must return to page
        // 3 afterwards.
        form.PageControl1->setCurrentIndex(3);
        int page = -1;
        bool keysOff = false;
        program.dialogs().expectModal(QStringLiteral("TourokuMember"), [&](QDialog& dialog) {
            page = form.PageControl1->currentIndex();
            keysOff = !IsKeyInputEnabled();
            return tickCourt(ticked, starterBox, result)(dialog);
        });
        clickToolButtonOrTrigger(program, item);
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(page, 0);
        QVERIFY(keysOff);
        QCOMPARE(form.PageControl1->currentIndex(), 3);
        QVERIFY(IsKeyInputEnabled());
        // The "(B)" suffix of the tool button caption selects team B.
        TTeam& team = item.endsWith("(B)") ? program.teamB() : program.teamA();
        QCOMPARE(onCourt(team), court);
        // The leading :: calls the namespace helper, not the local QStringList of the same name.
        QCOMPARE(::starters(team), starters);
        QCOMPARE(form.IsGameModified(), modified);
    }

    // Undo deletes the entry of the selected row; reload rebuilds the game from the log.
    void undoAndReload_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("clock"); // where the stopped clock stands afterwards
        // Undoing row 2 removes the three-pointer: 2 points, one entry, the clock stays at 3:21.
        QTest::newRow("undo the last basket") << "ctrlZ1" << 2 << 2 << 1 << "03:21";
        // Undoing row 1 removes the two-pointer instead: 3 points remain.
        QTest::newRow("tool button of undo") << "button:元に戻す" << 1 << 3 << 1 << "03:21";
        // Reload keeps both entries and 5 points, and the clock goes back to 5:40, the time of the
        // last entry.
        QTest::newRow("reload") << "R1" << 1 << 5 << 2 << "05:40";
        QTest::newRow("button データの再読み込み") << "PDataReloadBtn" << 1 << 5 << 2 << "05:40";
    }
    void undoAndReload()
    {
        QFETCH(QString, item);
        QFETCH(int, row);
        QFETCH(int, points);
        QFETCH(int, entries);
        QFETCH(QString, clock);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = changedGame(program);
        // The three-pointer is logged at 5:40.
        program.setClock(5, 40);
        program.act(a4, kThreePointMade);
        // Marked saved, so undo shows as a change and reload as none.
        form.MarkGameSaved();
        form.GridPlaying->SetRow(row);
        program.setClock(3, 21);
        // Clicks the clock's start/stop button at 3:21; whatever the command, the checks below
        // expect the clock stopped with "Start" on its button.
        form.TimeStartStopBClick();
        if (item == "PDataReloadBtn")
            form.PDataReloadBtn->click();
        else
            clickToolButtonOrTrigger(program, item);
        QCOMPARE(program.teamA().TeamPoints(-1), points);
        QCOMPARE(form.PlayLog().Count(), entries);
        // Undo changes the game; reload, which keeps both entries, does not.
        QCOMPARE(form.IsGameModified(), entries != 2);
        QCOMPARE(form.TimerMin->text() + u':' + form.TimerSec->text(), clock);
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.TimeStartStopB->text(), QStringLiteral("Start"));
        QCOMPARE(form.TimeStartStopB->palette().color(QPalette::ButtonText), QColor(Qt::blue));
        QVERIFY(form.TimerModifyB->isEnabled());
    }

    // The play-by-play pop-up as a right click opens it: its three items, "挿入(&I)" only for one selected
    // row, each opening the log-edit dialog in its mode (the single form, or the range form for rows).
    void playLogPopup_data()
    {
        QTest::addColumn<int>("lastRow"); // 0: the clicked row alone; else rows 1 to lastRow selected
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("insertEnabled");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("group"); // the title of the dialog's RadioGroup1
        QTest::newRow("modify one row") << 0 << "修正(&M)" << true << "修正"
                                        << "ﾁｰﾑ選択";
        QTest::newRow("delete one row") << 0 << "削除(&D)" << true << "削除"
                                        << "ﾁｰﾑ選択";
        QTest::newRow("insert before one row") << 0 << "挿入(&I)" << true << "挿入"
                                               << "ﾁｰﾑ選択";
        QTest::newRow("modify a range") << 2 << "修正(&M)" << false << "修正"
                                        << "動作";
        QTest::newRow("delete a range") << 2 << "削除(&D)" << false << "削除"
                                        << "削除";
    }
    void playLogPopup()
    {
        QFETCH(int, lastRow);
        QFETCH(QString, item);
        QFETCH(bool, insertEnabled);
        QFETCH(QString, caption);
        QFETCH(QString, group);
        Program program;
        TPlayer* a4 = changedGame(program);
        program.act(a4, kThreePointMade);
        THooptallyForm& form = program.form();
        QStringList items;
        for (QAction* menuItem : form.PopupMenu1->actions())
            items << menuItem->text();
        // The pop-up's three items in order; "挿入(&I)" is the third.
        QCOMPARE(items, (QStringList{"修正(&M)", "削除(&D)", "挿入(&I)"}));
        showActive(program);
        // Page 3 shows the play-by-play grid.
        form.PageControl1->setCurrentIndex(3);
        leftClickCell(*form.GridPlaying, 1, 2);
        if (lastRow > 0)
            form.GridPlaying->SetSelection({0, 1, form.GridPlaying->ColCount() - 1, lastRow});
        contextClickCell(*form.GridPlaying, 1, 2);
        QCOMPARE(openPopup(form), form.PopupMenu1);
        // Insert is enabled for one row and disabled for a range.
        QCOMPARE(form.PopupMenu1->actions().at(2)->isEnabled(), insertEnabled);
        QString shownCaption;
        QString shownGroup;
        program.dialogs().expectModal(QStringLiteral("PlayinModify"), [&](QDialog& dialog) {
            // Shown so that its caption and group title are read from the dialog as it appears.
            dialog.show();
            shownCaption = dialog.windowTitle();
            shownGroup = dialog.findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->title();
            return int(platform::mrCancel);
        });
        QVERIFY(chooseItem(form, item));
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownGroup, group);
        // Every dialog was cancelled, so both entries remain.
        QCOMPARE(form.PlayLog().Count(), 2);
    }

    // The period and game end of the menus are those of the clock bar.
    void periodAndGameEndMenus()
    {
        Program program;
        changedGame(program);
        // Ending a period asks for confirmation; Yes ends it.
        program.dialogs().expectMessage(QStringLiteral("ピリオド終了が押されました、本当によろしいですか？"),
                                        platform::mrYes);
        action(program, "MenuPeriodEnd")->trigger();
        // The current period moves to 1.
        QCOMPARE(GetCurrentPeriod(), 1);
        const int logged = program.form().PlayLog().Count();
        action(program, "MenuGameEnd")->trigger();
        // Game end adds exactly one entry, with command kGameEnd.
        QCOMPARE(program.form().PlayLog().Count(), logged + 1);
        QCOMPARE(program.form().PlayLog().Entries().back()->action.command, std::uint8_t(kGameEnd));
    }

    // The statistics program is started from beside the scoring program, or missed with a message.
    void statisticsProgram_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }
    void statisticsProgram()
    {
        QFETCH(bool, present);
        Program program;
        // The statistics program is looked for in the test folder, beside the scoring program.
        const QString path = program.path(QStringLiteral("Hoopledger"));
        if (present)
            writeLines(path, {QStringLiteral("x")});
        else
            program.dialogs().expectMessage(QStringLiteral("Hoopledgerが見つかりません"));
        action(program, "Hoopledger1")->trigger();
        QVERIFY(program.dialogs().allAnswered());
        // The started entry is the program's path, "||" and the working folder; nothing starts
        // when the file is missing.
        QCOMPARE(program.shell().started,
                 present ? QStringList{path + QStringLiteral("||") + program.folder()} : QStringList());
    }

    // Leaving the tournament field names the window after it.
    void tournamentCaption()
    {
        Program program;
        showActive(program);
        program.form().PageControl1->setCurrentIndex(0);
        program.form().Taikaimei->setFocus();
        QTest::keyClicks(program.form().Taikaimei, QStringLiteral("Cup"));
        // Moving the focus away from the tournament field renames the window after it.
        program.form().Basho->setFocus();
        QCOMPARE(program.form().windowTitle(), QStringLiteral("フープタリ[Cup]"));
    }

    // About runs modally with the shortcut keys off; exit closes with the close question.
    void aboutAndExit()
    {
        Program program;
        bool keysOff = false;
        // Key input must be off while the About box runs and on again after it.
        program.dialogs().expectModal(QStringLiteral("AboutBox"), [&keysOff](QDialog&) {
            keysOff = !IsKeyInputEnabled();
            return platform::mrOk;
        });
        action(program, "HelpAbout1")->trigger();
        QVERIFY(keysOff);
        QVERIFY(IsKeyInputEnabled());
        showActive(program);
        changedGame(program);
        // Exit with changes asks; Cancel keeps the window open.
        program.dialogs().expectMessage(kQuestion, platform::mrCancel);
        action(program, "FileExit1")->trigger();
        QVERIFY(program.form().isVisible());
        // No discards the changes and the window closes.
        program.dialogs().expectMessage(kQuestion, platform::mrNo);
        action(program, "FileExit1")->trigger();
        QVERIFY(!program.form().isVisible());
    }

    // Cut, copy and paste work on the focused edit control, and on nothing else.
    void cutCopyPaste()
    {
        Program program;
        showActive(program);
        THooptallyForm& form = program.form();
        form.PageControl1->setCurrentIndex(0);
        // An empty clipboard, so the copied text can only come from the command.
        QGuiApplication::clipboard()->clear();
        form.Taikaimei->setText(QStringLiteral("春季大会"));
        form.Taikaimei->setFocus();
        form.Taikaimei->selectAll();
        // Copy and cut work on the focused field's selection.
        action(program, "EditCopy1")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("春季大会"));
        action(program, "EditCut1")->trigger();
        QCOMPARE(form.Taikaimei->text(), QString());
        // Paste goes into the focused commentary field.
        form.Senhyou->setFocus();
        action(program, "EditPaste1")->trigger();
        QCOMPARE(form.Senhyou->toPlainText(), QStringLiteral("春季大会"));
        // With the play grid focused, paste changes nothing.
        form.GridPlaying->setFocus();
        action(program, "EditPaste1")->trigger();
        QCOMPARE(form.Senhyou->toPlainText(), QStringLiteral("春季大会"));
        // From the keyboard menu, which takes the focus while it is open: Alt+E, then C or T.
        form.Basho->setText(QStringLiteral("体育館"));
        form.Basho->setFocus();
        form.Basho->selectAll();
        // Alt+E opens the edit menu as a pop-up; C or T is its item's mnemonic, and QTRY waits for
        // the pop-up to open and close.
        const auto menuKeys = [&form](Qt::Key item) {
            QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), item);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        };
        menuKeys(Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("体育館"));
        menuKeys(Qt::Key_T);
        QCOMPARE(form.Basho->text(), QString());
    }

    // The executor's command codes 8 to 20 reach the same handlers as the menus.
    void executorCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("prompt");
        // Each row: a command code and the prefix of the first dialog it shows; the codes that
        // replace the game show the close question.
        QTest::newRow("8 new game asks first") << int(kNewGame) << "message: " + kQuestion;
        QTest::newRow("9 read A") << int(kReadRosterA) << "message: " + kQuestion;
        QTest::newRow("10 read B") << int(kReadRosterB) << "message: " + kQuestion;
        QTest::newRow("11 write A") << int(kWriteRosterA) << "save file:";
        QTest::newRow("12 write B") << int(kWriteRosterB) << "save file:";
        QTest::newRow("14 save") << int(kSaveGame) << "save file:";
        QTest::newRow("15 report") << int(kSaveHtml) << "modal: SaveHtmlDlg";
        QTest::newRow("16 picture") << int(kSaveOfficial) << "save file:";
        QTest::newRow("17 name A") << int(kTeamNameA) << "input: チーム名を入力してください";
        QTest::newRow("18 name B") << int(kTeamNameB) << "input: チーム名を入力してください";
        QTest::newRow("20 settings") << int(kSettings) << "modal: Option";
    }
    void executorCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, prompt);
        Program program;
        changedGame(program);
        // Every first dialog is answered with cancel, so no command changes the game.
        if (prompt.startsWith("message:"))
            program.dialogs().expectMessage(kQuestion, platform::mrCancel);
        else if (prompt == "save file:")
            program.dialogs().expectSaveFile(std::nullopt);
        else if (prompt.startsWith("input:"))
            program.dialogs().expectInput(std::nullopt);
        else
            program.dialogs().expectModal(prompt.mid(7), [](QDialog&) { return platform::mrCancel; });
        program.command(std::uint8_t(command));
        QVERIFY(program.dialogs().allAnswered());
        QVERIFY2(program.dialogs().shown().value(0).startsWith(prompt),
                 qPrintable(program.dialogs().shown().value(0)));
        // The cancelled commands leave the one logged entry.
        QCOMPARE(program.form().PlayLog().Count(), 1);
    }

    // The main window with a recorded game as the scorer sees it: the menu bar above the tool bar, every
    // tool button inside the window's width.
    void screenshotOfTheMainWindow()
    {
        Program program;
        THooptallyForm& form = program.form();
        // A recorded game, so the window shows real content.
        recordSheetGame(program);
        form.resize(1280, 800);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PageControl1->setCurrentIndex(1);
        QApplication::processEvents();
        // The tool bar must start below the menu bar's bottom edge.
        QVERIFY(form.ToolBar1->geometry().top() >= form.menuBar()->geometry().bottom());
        // Each tool button must be visible and end inside the window's width of 1280.
        for (QAction* button : form.ToolBar1->actions()) {
            if (QWidget* widget = form.ToolBar1->widgetForAction(button))
                QVERIFY2(widget->isVisible() && widget->geometry().right() < form.width(),
                         qPrintable(button->iconText()));
        }
        // The picture is saved beside the test program and its path printed.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/mainwindow.png");
        QVERIFY(form.grab().save(path));
        qInfo("main window: %s", qPrintable(path));
    }

    // One counter of changes: each kind of change is seen by the close question, each save clears it.
    void modifiedAfterEachChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modified");
        QTest::newRow("an action") << "action" << true;
        QTest::newRow("undo") << "undo" << true;
        QTest::newRow("team name") << "team name" << true;
        QTest::newRow("roster read") << "roster" << true;
        QTest::newRow("prompt answered") << "prompt" << true;
        QTest::newRow("prompt answered with the same text") << "same prompt" << false;
        QTest::newRow("typed officials") << "referee" << true;
        QTest::newRow("typed field kept through a same answer") << "typed then same prompt" << true;
        QTest::newRow("date after the save") << "date" << true;
        QTest::newRow("commentary alone") << "commentary" << false;
        QTest::newRow("registration that changes nothing") << "same registration" << false;
        QTest::newRow("registration with a new name") << "new name" << true;
        QTest::newRow("reload") << "reload" << false;
        QTest::newRow("new team") << "new team" << true;
    }
    void modifiedAfterEachChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = changedGame(program);
        // Saving first clears the changes, so each row starts unmodified and closing asks nothing.
        program.dialogs().expectSaveFile(program.path("m.game"));
        QVERIFY(form.SaveGame());
        QVERIFY(!form.IsGameModified());
        QVERIFY(form.FormCloseQuery());
        if (change == "action") {
            program.act(a4, kAssist);
        } else if (change == "undo") {
            // Undoing row 1 removes the basket.
            form.GridPlaying->SetRow(1);
            action(program, "ctrlZ1")->trigger();
        } else if (change == "team name") {
            program.dialogs().expectInput(QStringLiteral("東京"));
            action(program, "N4")->trigger();
        } else if (change == "roster") {
            writeMemberFile(program.path("r.member"), {QStringLiteral("東京,1,7,佐藤,F,Starter,,")});
            program.dialogs().expectOpenFile(program.path("r.member"));
            form.BitBtn1Click();
        } else if (change == "prompt" || change == "same prompt") {
            // The tournament is set and marked saved, so only the prompt's answer decides; the
            // same text changes nothing.
            form.Taikaimei->setText(QStringLiteral("大会"));
            form.MarkGameSaved();
            program.dialogs().expectInput(change == "prompt" ? QStringLiteral("新大会")
                                                             : QStringLiteral("大会"));
            program.command(kAskTournament);
        } else if (change == "referee") {
            form.PageControl1->setCurrentIndex(0);
            typeText(form.shushin, QStringLiteral("山田"));
        } else if (change == "typed then same prompt") {
            // Typing counts as a change, and an answer with the same text does not clear it.
            typeText(form.Taikaimei, QStringLiteral("大会"));
            program.dialogs().expectInput(QStringLiteral("大会"));
            program.command(kAskTournament);
        } else if (change == "date") {
            form.DateTimePicker1->setDate(form.DateTimePicker1->date().addDays(1));
        } else if (change == "commentary") {
            // Set by the program, not typed; the row expects no change.
            form.Senhyou->setPlainText(QStringLiteral("好試合"));
        } else if (change == "same registration" || change == "new name") {
            // A registration with the player's own values changes nothing; a new name is a change.
            // Ownership of the registration passes with the message.
            auto registration = std::make_unique<PlayerRegistration>();
            registration->player = a4;
            registration->number = a4->number;
            registration->name = change == "new name" ? QStringLiteral("青木二郎") : a4->name;
            registration->position = a4->position;
            registration->starter = a4->starter;
            platform::SendMessage(&form, kRegistrationMessage, 0, std::move(registration));
        } else if (change == "reload") {
            action(program, "R1")->trigger();
        } else if (change == "new team") {
            // Clearing team B is a change.
            form.ClearTeam(&program.teamB());
        }
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(form.IsGameModified(), modified);
        // With changes the close question comes and Cancel keeps the program open; without them
        // closing is allowed at once.
        if (modified)
            program.dialogs().expectMessage(kQuestion, platform::mrCancel);
        QCOMPARE(form.FormCloseQuery(), !modified);
        QVERIFY(program.dialogs().allAnswered());
        // Saving again to m.game answers the overwrite question with Yes, which clears the
        // changes.
        program.dialogs()
            .expectSaveFile(program.path("m.game"))
            .expectMessage(QStringLiteral("上書き"), platform::mrYes);
        action(program, "FileSave1")->trigger();
        QVERIFY(!form.IsGameModified());
    }
};

// QTEST_MAIN creates the application and runs each slot; the moc include is needed because the
// Q_OBJECT class lives in this file.
QTEST_MAIN(tst_commands)
#include "tst_commands.moc"
