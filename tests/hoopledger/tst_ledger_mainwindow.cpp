// The statistics main window: start-up, the scoring program's probe, loading, the tree, the game list
// and the date range.
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "hoopledger/Teamlist.h"
#include "hoopledger/Tgamelist.h"
#include "platform/Colors.h"
#include "platform/DateTime.h"
#include "platform/StringGrid.h"
#include "platform/testing/NonRegularFiles.h"
#include "support/Ledger.h"

using namespace hoopledger;
using namespace hoopledger::testing;
using namespace Qt::StringLiterals;

// Qt Test suite that drives the statistics main form TMainForm through a Ledger fixture: each slot
// writes game files into the fixture's games folder, starts the form with an ini and a scorer
// kind, then checks the heading labels, tree, grid and date pickers. Actions that open dialogs
// need their answers queued first on the scripted dialogs, in the order the dialogs appear. The
// macro lets Scorer values travel through QTest data columns.
Q_DECLARE_METATYPE(hoopledger::testing::Scorer)

namespace {

// Expected Label1 text when the start-up probe of the scoring program gives 1;
// probeWarningWithOldFile expects it joined to kOldFileWarning.
const QString kProbeWarning =
    u"フープタリーソフトに問題があります【バージョンアップが古い】【同じフォルダに入ってない】"_s;
// Expected Label1 text when any loaded game file lacks the statistics block.
const QString kOldFileWarning = u"古いバージョンのフープタリで、書き込まれたgameファイルがあります"_s;
// Question asked before loaded games are replaced; the tests answer mrNo to keep the current games
// and mrYes to reload.
const QString kResetQuestion = u"初期状態に戻しますよろしいですか？"_s;

// Day serial on the same scale as RangeFrom and RangeTo: whole days are whole numbers and the time
// of day is the fraction.
double serial(int year, int month, int day)
{
    return platform::DateTime::encodeDate(year, month, day);
}

// Date line as a game file stores it; startUpLoad appends ".75" to one, which the grid shows as
// 18:00 (0.75 of 24 hours).
QString dateLine(int year, int month, int day)
{
    return QString::number(serial(year, month, day));
}

// A game of two teams with one scoring player each.
void writeGame(Ledger& ledger, const QString& file, const QString& date, const QString& a, const QString& b,
               int pointsA = 2, int pointsB = 0)
{
    // Each side gets one player, numbered 4 and 5, shown in the tree as name[number]. With the
    // default points the grid's score column reads "A(2) - B(0)", and the name column reads the
    // prefix plus the file name.
    writeText(ledger.gamePath(file),
              gameFile(date, a, playerBlock(u"Sato"_s, u"4"_s, {0, 0, pointsA}, u"0.01"_s), b,
                       playerBlock(u"Ito"_s, u"5"_s, {0, 0, pointsB}, u"0.01"_s), u"大会 "_s + file));
}

// A game file of an older version: no statistics block.
void writeOldGame(Ledger& ledger, const QString& file, const QString& date)
{
    QStringList lines = gameFile(date, u"A"_s, {}, u"B"_s, {});
    lines[1] = u"02.02.08"_s;
    // Everything from the statistics marker on is dropped; if gameFile did not emit the marker,
    // indexOf would give -1 and mid would keep the whole list.
    writeText(ledger.gamePath(file), lines.mid(0, lines.indexOf(u"#STATS-START"_s)));
}

// The scripted dialogs with an open dialog that answers several files at once.
class MultiOpen : public platform::testing::ScriptedDialogs
{
public:
    // Returned unchanged from every openFiles call, whatever options the form passes.
    std::optional<QStringList> answer;
    std::optional<QStringList> openFiles(const platform::FileDialogOptions&) override { return answer; }
};

} // namespace

// Each slot builds its own Ledger, so no files, settings or form carry over between slots; each
// _data slot feeds the slot of the same name.
class tst_ledger_mainwindow : public QObject
{
    Q_OBJECT

private slots:
    void probeVersions_data()
    {
        QTest::addColumn<QList<int>>("version");
        QTest::addColumn<int>("result");
        QTest::newRow("2.2.8.0") << QList<int>{2, 2, 8, 0} << 0;
        QTest::newRow("2.2.8.9") << QList<int>{2, 2, 8, 9} << 0;
        QTest::newRow("2.2.7.99") << QList<int>{2, 2, 7, 99} << 1;
        QTest::newRow("2.3.0.0") << QList<int>{2, 3, 0, 0} << 0;
        QTest::newRow("2.1.9.9") << QList<int>{2, 1, 9, 9} << 1;
        QTest::newRow("1.9.9.9") << QList<int>{1, 9, 9, 9} << 1;
        QTest::newRow("3.0.0.0") << QList<int>{3, 0, 0, 0} << 0;
    }

    void probeVersions()
    {
        QFETCH(QList<int>, version);
        QFETCH(int, result);
        Ledger ledger;
        // The same path the form reports as ScoreProgramPath in probeAtStart.
        const QString path = ledger.path(u"Hooptally"_s);
        writeVersionFile(path, version[0], version[1], version[2], version[3]);
        // Called statically on the version file alone, without starting the form.
        QCOMPARE(TMainForm::CheckScoreProgram(path), result);
    }

    void probeAtStart_data()
    {
        QTest::addColumn<Scorer>("scorer");
        QTest::addColumn<int>("probe");
        // Only the built scoring program passes; a missing file, a file without a version block
        // and an older version all give 1.
        QTest::newRow("the built scoring program") << Scorer::Real << 0;
        QTest::newRow("no file") << Scorer::None << 1;
        QTest::newRow("no version block") << Scorer::WithoutVersion << 1;
        QTest::newRow("older version") << Scorer::Old << 1;
    }

    // The warning stays in sight after the start-up load; a failed probe does not stop the load.
    void probeAtStart()
    {
        QFETCH(Scorer, scorer);
        QFETCH(int, probe);
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        // The probe runs during start-up, and the single game is still loaded whatever it returns.
        ledger.start(ledger.iniFor(), scorer);
        TMainForm& form = ledger.form();
        QCOMPARE(form.ScoreProgramPath(), ledger.path(u"Hooptally"_s));
        QCOMPARE(form.ProbeResult(), probe);
        // Label1 shows either the warning, in red, or the plain all-games heading.
        QCOMPARE(form.Label1->text(), probe ? kProbeWarning : u"全試合情報"_s);
        QCOMPARE(form.Label1IsRed(), probe == 1);
        QCOMPARE(form.Games()->Count(), 1);
        // A team view turns the heading black again.
        ledger.show({u"全試合"_s, u"A"_s});
        QVERIFY(!form.Label1IsRed());
        QCOMPARE(form.Label1->text(), u"A【チーム成績一覧】"_s);
    }

    void probeWarningWithOldFile()
    {
        Ledger ledger;
        writeOldGame(ledger, u"old.game"_s, dateLine(2024, 5, 1));
        ledger.start(ledger.iniFor(), Scorer::None);
        // The probe warning comes first, then a full-width space, then the old-file warning.
        QCOMPARE(ledger.form().Label1->text(), kProbeWarning + u"　"_s + kOldFileWarning);
    }

    void startUpLoad()
    {
        Ledger ledger;
        // Files are written out of date order and with mixed-case team names, so the checks below
        // show how the form sorts and groups them.
        writeGame(ledger, u"b.game"_s, dateLine(2024, 6, 2), u"Hawks"_s, u"Owls"_s, 4, 2);
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"Owls"_s, u"eagles"_s, 3, 5);
        // The upper-case extension is still loaded, and the ".75" fraction becomes the 18:00 shown
        // in the grid.
        writeGame(ledger, u"C.GAME"_s, dateLine(2024, 5, 20) + u".75"_s, u"Eagles"_s, u"Hawks"_s);
        // A file with another header is skipped without a message, as are notes.txt, which lacks
        // the extension, and the folder named like a game file.
        writeText(ledger.gamePath(u"roster.game"_s), {u"#Hooproster"_s, u"A,1,4,Sato,PG,Starter,,"_s});
        writeText(ledger.gamePath(u"notes.txt"_s), {u"#Hooptally"_s});
        // Stops after the tournament line, so it is reported as cut short.
        writeText(ledger.gamePath(u"cut.game"_s), {u"#Hooptally"_s, u"02.03.01"_s, u"大会"_s});
        QVERIFY(QDir(ledger.gamesFolder()).mkdir(u"folder.game"_s));
        // Named with the damaged files, at once: no wait for a writer of the pipe, no endless read.
        QVERIFY(platform::testing::makeNonRegularFile(ledger.gamePath(u"x.game"_s), u"fifo"_s));
        QVERIFY(platform::testing::makeNonRegularFile(ledger.gamePath(u"z.game"_s), u"zero"_s));
        // The message must be queued before FormActivate, which raises it during this test's load.
        ledger.start(ledger.iniFor(), Scorer::Real, false);
        // Each with why, as the scoring program says it.
        ledger.dialogs().expectMessage(
            u"読み込めなかったgameファイルがあります\n"_s +
            QStringList{ledger.gamePath(u"cut.game"_s) + u"：ゲームファイルが途中で切れています"_s,
                        ledger.gamePath(u"x.game"_s) + u"：ファイルを読み込めません"_s,
                        ledger.gamePath(u"z.game"_s) + u"：ファイルを読み込めません"_s}
                .join(u'\n'));
        ledger.form().FormActivate();
        TMainForm& form = ledger.form();
        // Only a.game, b.game and C.GAME count; every skipped or failed file is left out.
        QCOMPARE(form.Games()->Count(), 3);
        // "Eagles" and "eagles" stay two teams. Each team node holds a totals node followed by its
        // players, and Hawks lists both players because it played on both sides.
        QCOMPARE(ledger.treeTexts(),
                 (QStringList{u"全試合"_s, u"  Eagles"_s, u"    個人ﾄｰﾀﾙ一覧"_s, u"    Sato[4]"_s,
                              u"  eagles"_s, u"    個人ﾄｰﾀﾙ一覧"_s, u"    Ito[5]"_s, u"  Hawks"_s,
                              u"    個人ﾄｰﾀﾙ一覧"_s, u"    Sato[4]"_s, u"    Ito[5]"_s, u"  Owls"_s,
                              u"    個人ﾄｰﾀﾙ一覧"_s, u"    Sato[4]"_s, u"    Ito[5]"_s}));
        QVERIFY(ledger.node({u"全試合"_s})->isExpanded());
        QCOMPARE(form.TreeView1->currentItem(), ledger.node({u"全試合"_s}));
        // Rows follow the game date, not the file name, and end with one empty row.
        QCOMPARE(gridRows(*form.GridAll),
                 (QStringList{u"大会名|場所|日付|時間|得点"_s,
                              u"大会 a.game|体育館|24/05/01|00:00|Owls(3) - eagles(5)"_s,
                              u"大会 C.GAME|体育館|24/05/20|18:00|Eagles(2) - Hawks(0)"_s,
                              u"大会 b.game|体育館|24/06/02|00:00|Hawks(4) - Owls(2)"_s, u"||||"_s}));
        QCOMPARE(form.GridKind(), int(kGameListView));
        // Each game row carries its game object in column 0; the empty row carries nullptr.
        QCOMPARE(form.GridAll->Objects(0, 1), form.Games()->At(0));
        QCOMPARE(form.GridAll->Objects(0, 4), nullptr);
        QCOMPARE(form.Label3->text(), u"全3試合中3試合を表示"_s);
        // The range narrows to the loaded games, whole days.
        QCOMPARE(form.DateTimePicker1->date(), QDate(2024, 5, 1));
        QCOMPARE(form.DateTimePicker2->date(), QDate(2024, 6, 2));
        QCOMPARE(form.RangeFrom(), serial(2024, 5, 1));
        // The end of the range is the last game's day plus 23:59:59, so games at any time on that
        // day stay inside it.
        QCOMPARE(form.RangeTo(), serial(2024, 6, 2) + platform::DateTime::encodeTime(23, 59, 59));
    }

    void noLoad_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("treeBuilt");
        // Reading at start off builds no tree at all; the other two rows build an empty one.
        QTest::newRow("reading at start off") << u"[Option]\nFilePath=GAMES\nActiveRead=0"_s << false;
        // An empty setting must not be taken as the working folder, so cwd.game stays unloaded.
        QTest::newRow("empty folder setting") << u"[Option]\nFilePath=\nActiveRead=1"_s << true;
        QTest::newRow("missing folder") << u"[Option]\nFilePath=GAMES/none\nActiveRead=1"_s << true;
    }

    void noLoad()
    {
        QFETCH(QString, ini);
        QFETCH(bool, treeBuilt);
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        // Where an empty folder setting would point if it were taken as the working folder.
        writeGame(ledger, u"../cwd.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        // The working folder is moved to the ledger folder, where cwd.game lies, and restored
        // right after start so later checks run in the old folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(ledger.folder());
        // GAMES in the row's ini stands for the fixture's real games folder.
        ledger.start(QString(ini).replace(u"GAMES"_s, ledger.gamesFolder()));
        QDir::setCurrent(previous);
        TMainForm& form = ledger.form();
        // Games() may be null when nothing was loaded, hence the guard.
        QCOMPARE(form.Games() ? form.Games()->Count() : 0, 0);
        QCOMPARE(ledger.treeTexts(), treeBuilt ? QStringList{u"全試合"_s} : QStringList{});
        if (treeBuilt) {
            QCOMPARE(gridRows(*form.GridAll), (QStringList{u"大会名|場所|日付|時間|得点"_s, u"||||"_s}));
            QCOMPARE(form.Label3->text(), u"全0試合中0試合を表示"_s);
        }
        // With nothing loaded, the pickers keep their defaults of 1990-01-01 to 2099-01-01.
        QCOMPARE(form.DateTimePicker1->date(), QDate(1990, 1, 1));
        QCOMPARE(form.DateTimePicker2->date(), QDate(2099, 1, 1));
    }

    void listGameFiles()
    {
        Ledger ledger;
        // Listing only looks at names, so the contents need not be valid game files.
        writeText(ledger.gamePath(u"b.game"_s), {u"x"_s});
        writeText(ledger.gamePath(u"a.Game"_s), {u"x"_s});
        writeText(ledger.gamePath(u"c.games"_s), {u"x"_s});
        // A directory named like a game file and files in subfolders are both left out: the
        // listing does not descend.
        QVERIFY(QDir(ledger.gamesFolder()).mkpath(u"sub.game/inner"_s));
        writeText(ledger.gamePath(u"sub.game/inner/d.game"_s), {u"x"_s});
        ledger.start(QString(), Scorer::None, false);
        // Sorted by name, with the extension matched regardless of case; ".games" does not match.
        const QStringList expected = {ledger.gamePath(u"a.Game"_s), ledger.gamePath(u"b.game"_s)};
        QCOMPARE(ledger.form().ListGameFiles(ledger.gamesFolder()), expected);
        // A trailing slash or backslash on the folder gives the same list.
        QCOMPARE(ledger.form().ListGameFiles(ledger.gamesFolder() + u'/'), expected);
        QCOMPARE(ledger.form().ListGameFiles(ledger.gamesFolder() + u'\\'), expected);
        // An empty folder path gives an empty list.
        QCOMPARE(ledger.form().ListGameFiles(QString()), QStringList());
    }

    void gameListAndRange()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        writeGame(ledger, u"b.game"_s, dateLine(2024, 5, 1), u"C"_s, u"D"_s);
        writeOldGame(ledger, u"old.game"_s, dateLine(2024, 7, 1));
        ledger.start(ledger.iniFor());
        TMainForm& form = ledger.form();
        // The probe passes here, so only the old-file warning is shown.
        QCOMPARE(form.Label1->text(), kOldFileWarning);
        // The end picker moves to the latest game's day, the old file's included.
        QCOMPARE(form.DateTimePicker2->date(), QDate(2024, 7, 1));
        // Games after the end: counted as loaded, no row. The old file is still noted.
        form.DateTimePicker2->setDate(QDate(2024, 6, 30));
        ledger.show({u"全試合"_s});
        QCOMPARE(form.Label3->text(), u"全3試合中2試合を表示"_s);
        QCOMPARE(form.Label1->text(), kOldFileWarning);
        // Header, two game rows and the trailing empty row.
        QCOMPARE(form.GridAll->RowCount(), 4);
        // Both ends belong to the range.
        form.DateTimePicker1->setDate(QDate(2024, 5, 1));
        // With both pickers on the same day, both games of that day are shown.
        form.DateTimePicker2->setDate(QDate(2024, 5, 1));
        ledger.show({u"全試合"_s});
        QCOMPARE(form.Label3->text(), u"全3試合中2試合を表示"_s);
        form.DateTimePicker1->setDate(QDate(2024, 5, 2));
        ledger.show({u"全試合"_s});
        // A start after every remaining game leaves none shown while all three stay counted.
        QCOMPARE(form.Label3->text(), u"全3試合中0試合を表示"_s);
        // The old file's two empty-named sides make one team with an empty name.
        QVERIFY(ledger.node({u"全試合"_s, u"A"_s}));
        // A, B, C and D plus the single empty-named team make 5.
        QCOMPARE(form.Teams()->Count(), 5);
    }

    void openChosenFiles()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        writeGame(ledger, u"b.game"_s, dateLine(2024, 8, 1), u"C"_s, u"D"_s);
        writeGame(ledger, u"c.game"_s, dateLine(2025, 1, 1), u"E"_s, u"F"_s);
        // Reading at start is off, so nothing is loaded until a file is opened.
        ledger.start(ledger.iniFor(false), Scorer::Real);
        TMainForm& form = ledger.form();

        // A cancelled open dialog loads nothing and leaves Games() null.
        ledger.dialogs().expectOpenFile(std::nullopt);
        form.FileOpen1->trigger();
        QVERIFY(!form.Games());

        // Nothing loaded: no question. The dialog starts in the game folder with the game filter.
        ledger.dialogs().expectOpenFile(ledger.gamePath(u"c.game"_s));
        form.FileOpen1->trigger();
        QCOMPARE(ledger.dialogs().lastFileOptions().initialDir, ledger.gamesFolder());
        QCOMPARE(ledger.dialogs().lastFileOptions().filter,
                 u"game(*.game)|*.game|すべてのファイル (*.*)|*.*"_s);
        QCOMPARE(form.Games()->Count(), 1);
        // The range stays as it was after the first activation.
        QCOMPARE(form.DateTimePicker1->date(), QDate(1990, 1, 1));

        // The open answer is queued before the question, in the order the form shows them.
        ledger.dialogs()
            .expectOpenFile(ledger.gamePath(u"a.game"_s))
            .expectMessage(kResetQuestion, platform::mrNo);
        form.FileOpen1->trigger();
        // Answering No keeps c.game as the only loaded game.
        QCOMPARE(form.Games()->At(0)->path, ledger.gamePath(u"c.game"_s));
        ledger.dialogs()
            .expectOpenFile(ledger.gamePath(u"a.game"_s))
            .expectMessage(kResetQuestion, platform::mrYes);
        form.FileOpen1->trigger();
        QCOMPARE(form.Games()->Count(), 1);
        // Answering Yes replaces the games with the chosen file.
        QCOMPARE(form.Games()->At(0)->path, ledger.gamePath(u"a.game"_s));
    }

    void openSeveralFiles()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        writeGame(ledger, u"b.game"_s, dateLine(2024, 8, 1), u"C"_s, u"D"_s);
        ledger.start(ledger.iniFor(false));
        MultiOpen dialogs; // installed over the fixture's for its lifetime
        dialogs.answer = QStringList{ledger.gamePath(u"b.game"_s), ledger.gamePath(u"a.game"_s)};
        // Called directly, since only the action's handler reaches the MultiOpen answer.
        ledger.form().FileOpen1Execute();
        QCOMPARE(ledger.form().Games()->Count(), 2);
        // One root plus, for each of 4 teams, a team node, a totals node and one player node.
        QCOMPARE(ledger.treeTexts().size(), 1 + 4 * 3);
    }

    void settingsReload()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        ledger.start(ledger.iniFor(false));
        TMainForm& form = ledger.form();
        // Clicks OK in the real option dialog and hands its result back as the modal outcome.
        auto ok = [](QDialog& dialog) {
            static_cast<TOption&>(dialog).OKBtn->click();
            return dialog.result();
        };
        // Cancel leaves the settings as they were, and no question is asked.
        ledger.dialogs().expectModal(u"Option"_s, [](QDialog&) { return int(platform::mrCancel); });
        form.OptionO2->trigger();
        QVERIFY(!form.Games());
        ledger.dialogs().expectModal(u"Option"_s, ok).expectMessage(kResetQuestion, platform::mrNo);
        form.OptionO2->trigger();
        QVERIFY(!form.Games());
        // Reloads from the folder although reading at start is off.
        ledger.dialogs().expectModal(u"Option"_s, ok).expectMessage(kResetQuestion, platform::mrYes);
        form.OptionO2->trigger();
        QCOMPARE(form.Games()->Count(), 1);
        // One root plus 2 teams with 3 nodes each.
        QCOMPARE(ledger.treeTexts().size(), 1 + 2 * 3);
    }

    // Every view is cleared before the records go, whichever view was up; the sanitizers watch.
    void reloadUnderEveryView()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        ledger.start(ledger.iniFor());
        TMainForm& form = ledger.form();
        for (const QStringList& node :
             {QStringList{u"全試合"_s, u"A"_s}, QStringList{u"全試合"_s, u"A"_s, u"個人ﾄｰﾀﾙ一覧"_s},
              QStringList{u"全試合"_s, u"A"_s, u"Sato[4]"_s}}) {
            // Each pass starts from a team, totals or member view before reloading.
            ledger.show(node);
            QVERIFY(form.GridKind() != kNoView);
            ledger.dialogs()
                .expectOpenFile(ledger.gamePath(u"a.game"_s))
                .expectMessage(kResetQuestion, platform::mrYes);
            form.FileOpen1Execute();
            // After the reload the form is back on the game list and holds no team.
            QCOMPARE(form.GridKind(), int(kGameListView));
            QCOMPARE(form.GridTeam(), nullptr);
            // Painting straight away touches the grid after its old records were replaced.
            form.GridAll->viewport()->repaint();
        }
    }

    void viewKinds()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        ledger.start(ledger.iniFor());
        TMainForm& form = ledger.form();
        QTreeWidgetItem* team = ledger.node({u"全試合"_s, u"A"_s});
        QTreeWidgetItem* member = ledger.node({u"全試合"_s, u"A"_s, u"Sato[4]"_s});
        // Root, team, totals node and member node each map to their own view kind.
        QCOMPARE(form.GetViewKind(ledger.node({u"全試合"_s})), int(kGameListView));
        QCOMPARE(form.GetViewKind(team), int(kTeamView));
        QCOMPARE(form.GetViewKind(team->child(0)), int(kPersonalTotalsView));
        QCOMPARE(form.GetViewKind(member), int(kMemberView));
        TGTeam* out = nullptr;
        // With no current item there is no player, and out stays null.
        QCOMPARE(form.GetSelectedPlayer(out), nullptr);
        QCOMPARE(out, nullptr);
        form.TreeView1->setCurrentItem(member);
        QCOMPARE(form.GetViewKind(), int(kMemberView));
        QVERIFY(form.GetSelectedPlayer(out));
        // The member's team is returned through out, here the first team.
        QCOMPARE(out, form.Teams()->At(0));
        form.TreeView1->clearSelection();
        // Without a selection, GetViewKind with no argument reports no view.
        QCOMPARE(form.GetViewKind(), int(kNoView));
        form.TreeView1DblClick(); // nothing selected: nothing happens
    }

    void clickChoosesTheView()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        ledger.start(ledger.iniFor());
        TMainForm& form = ledger.form();
        // The form is shown so the item rectangles are real for the mouse clicks.
        form.show();
        QTreeWidgetItem* team = ledger.node({u"全試合"_s, u"A"_s});
        const QRect rect = form.TreeView1->visualItemRect(team);
        QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, {}, rect.center());
        // QTRY_COMPARE lets the event loop deliver the click before the view is checked.
        QTRY_COMPARE(form.GridKind(), int(kTeamView));
        QCOMPARE(form.GridTeam(), form.Teams()->At(0));
        // Expanded: the member nodes are listed again, the same nodes kept.
        team->setExpanded(true);
        // Child 0 is the totals node, so child 1 is the first member.
        QTreeWidgetItem* member = team->child(1);
        QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, {},
                          form.TreeView1->visualItemRect(member).center());
        QTRY_COMPARE(form.GridKind(), int(kMemberView));
        QCOMPARE(team->child(1), member);
        QCOMPARE(form.TreeView1->currentItem(), member);
        // The heading joins player, team and the suffix for the member view.
        QCOMPARE(form.Label1->text(), u"Sato[4]A【個人成績一覧】"_s);
    }

    // Games without a statistics block are greyed in the game list and the team results only.
    void oldGamesAreGreyed()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        writeOldGame(ledger, u"old.game"_s, dateLine(2024, 5, 2));
        ledger.start(ledger.iniFor(), Scorer::None);
        TMainForm& form = ledger.form();
        // A fixed size keeps the cells sampled below on screen.
        form.resize(900, 500);
        form.show();
        // A screenshot is saved only when the environment variable names a folder.
        if (const QString folder = qEnvironmentVariable("HOOP_SCREENSHOTS"); !folder.isEmpty())
            form.grab().save(QDir(folder).filePath(u"ledger_warnings.png"_s));
        const QColor grey = platform::toQColor(platform::clBtnShadow());
        auto pixel = [&form](int col, int row) {
            const QRect cell = form.GridAll->CellRect(col, row);
            // Reads the rendered grid two pixels in from the cell's bottom-right corner.
            return form.GridAll->viewport()->grab().toImage().pixelColor(cell.right() - 2, cell.bottom() - 2);
        };
        // Row 2 is the old game, dated after a.game; row 1 is the normal game and is not greyed.
        QCOMPARE(pixel(1, 2), grey);
        QVERIFY(pixel(1, 1) != grey);
        // The empty-named team comes from the old file, and its result row is greyed.
        ledger.show({u"全試合"_s, QString()});
        QCOMPARE(form.GridKind(), int(kTeamView));
        QCOMPARE(pixel(1, 1), grey);
        ledger.show({u"全試合"_s, QString(), u"個人ﾄｰﾀﾙ一覧"_s});
        // The totals view of that team is not greyed.
        QVERIFY(pixel(0, 1) != grey);
    }

    void menusAndHarmlessEntryPoints()
    {
        Ledger ledger;
        writeGame(ledger, u"a.game"_s, dateLine(2024, 5, 1), u"A"_s, u"B"_s);
        ledger.start(ledger.iniFor());
        TMainForm& form = ledger.form();
        // The delete tool button does nothing and asks nothing, whatever is selected.
        for (const QStringList& node : {QStringList{u"全試合"_s}, QStringList{u"全試合"_s, u"A"_s},
                                        QStringList{u"全試合"_s, u"A"_s, u"Sato[4]"_s}}) {
            ledger.show(node);
            const QStringList before = gridRows(*form.GridAll);
            // Action index 3 is the toolbar's delete button.
            form.ToolBar1->actions().at(3)->trigger(); // the delete button
            QCOMPARE(gridRows(*form.GridAll), before);
            // The tree keeps its 1 + 2 × 3 nodes after every press.
            QCOMPARE(ledger.treeTexts().size(), 7);
        }
        form.show();
        form.FileExit1->trigger();
        // Exit hides the form.
        QVERIFY(!form.isVisible());
    }
};

// Generates main to run every private slot; the moc include is needed because Q_OBJECT sits in
// this .cpp.
QTEST_MAIN(tst_ledger_mainwindow)
#include "tst_ledger_mainwindow.moc"
