// The merge dialog "合体・削除": team and member modes, the check rules, the automatic pairings, merging
// and deleting, checked against the tree and the views.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "hoopledger/TMarge.h"
#include "hoopledger/Teamlist.h"
#include "platform/RadioGroup.h"
#include "platform/StringGrid.h"
#include "support/Ledger.h"
#include "support/Season.h"

using namespace hoopledger;
using namespace hoopledger::testing;
using namespace Qt::StringLiterals;

namespace {

// Name of the team that startOwls writes into all three of its game files, and the tree node the
// member tests work under.
const QString kOwls = u"Owls"_s;
// Every player block that startOwls writes gets this same time text, so no member differs from
// another by playing time.
const QString kTenMinutes = u"0.00694444444444444"_s;

using Driver = std::function<void(TMarge&)>;

// Row texts in list order. Tests compare these lists as a whole, so both the contents and the
// order must match.
QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        all << list->item(row)->text();
    return all;
}

// The rows checked in a list, by their texts.
QStringList checked(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            all << list->item(row)->text();
    }
    return all;
}

// Returns the first row whose text matches exactly. Returns -1 when there is none, and click then
// turns that into a failure naming the text.
int rowOf(const QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return row;
    }
    return -1;
}

// What a click on a row's check box does.
void click(QListWidget* list, const QString& text)
{
    // A row that is not found fails inside QVERIFY2, which returns only from this helper. The test
    // is marked failed, but the driver goes on running.
    const int row = rowOf(list, text);
    QVERIFY2(row >= 0, qPrintable(text));
    QListWidgetItem* item = list->item(row);
    // The state is flipped directly rather than through a mouse event. Each rule the tests check
    // after a click, such as another row being unchecked, must therefore follow from the item's
    // state change alone.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The method index is taken as the position of the button among RadioGroup1's QRadioButton
// children. automaticMethods confirms this by reading ItemIndex back after the click.
void chooseMethod(TMarge& dialog, int method)
{
    const QList<QRadioButton*> buttons = dialog.RadioGroup1->findChildren<QRadioButton*>();
    QVERIFY(method < buttons.size());
    // click() runs the dialog's method-change handling. With checks present, that handling can ask
    // a question first, as changingTheMethodAsksFirst shows, so any answer must be scripted before
    // this call.
    buttons[method]->click();
}

} // namespace

// Each slot gets a fresh Ledger from init that reads the sample season. Tests that call startOwls
// replace that ledger with one reading a generated three-game season, and cleanup drops whichever
// ledger is current.
class tst_ledger_mergedialog : public QObject
{
    Q_OBJECT

private:
    // Holds the sample season, written once in initTestCase and read again by the new ledger that
    // init makes for each test.
    QTemporaryDir m_season;
    std::unique_ptr<Ledger> m_ledger;

    TMainForm& form() { return m_ledger->form(); }
    platform::testing::ScriptedDialogs& dialogs() { return m_ledger->dialogs(); }
    // Grid rows joined by '|'. Callers skip the first row with mid(1) before comparing game or
    // totals lines.
    QStringList rows() { return gridRows(*form().GridAll); }
    // As the assertions show, the team's totals node is listed first, followed by the members in
    // the tree's order.
    QStringList children(const QString& team) { return m_ledger->childTexts({kRoot, team}); }
    void select(const QStringList& path) { m_ledger->select(path); }
    // Runs the dialog through a command; the driver works it, then it is closed with "Close".
    void run(QAction* command, const Driver& driver)
    {
        // The answer runs while the modal dialog named "Marge" is open. It captures driver by
        // reference, which is valid because command->trigger() below runs the whole modal before
        // run returns.
        dialogs().expectModal(u"Marge"_s, [&driver](QDialog& dialog) {
            auto& marge = static_cast<TMarge&>(dialog);
            // The dialog's global accessor must point at the dialog being shown. Otherwise the
            // driver is not run, and mrNone is returned as the dialog's result.
            if (Marge() != &marge) {
                QTest::qFail("Marge() is not the dialog shown", __FILE__, __LINE__);
                return int(platform::mrNone);
            }
            driver(marge);
            // Closing through CancelBtn gives the modal its result. Any merge or delete the driver
            // did with ⇒ or Button1 has already reached the tree by then.
            marge.CancelBtn->click();
            return marge.result();
        });
        command->trigger();
        // allAnswered proves the modal was actually shown. A command that opened no dialog would
        // fail here rather than pass silently.
        QVERIFY(dialogs().allAnswered());
        // After closing, the accessor must be cleared, so a later command cannot reach a destroyed
        // dialog.
        QCOMPARE(Marge(), nullptr);
    }
    // Owls: three Satos, three ways of writing Ito Jun, two players wearing 9, across three games.
    void startOwls()
    {
        // Replaces the ledger made by init, so nothing from the sample season is present.
        m_ledger = std::make_unique<Ledger>();
        // For these blocks, the third totals column equals the sum of the number list. Sato at 4
        // with {0,0,2} gives 2, 梶@ gives 1, and ItoJun with {} gives 0. The nine Owls members add
        // up to 19.
        const QStringList owls[] = {playerBlock(u"Sato"_s, u"4"_s, {0, 0, 2}, kTenMinutes) +
                                        playerBlock(u"Ito Jun"_s, u"5"_s, {0, 0, 2}, kTenMinutes) +
                                        playerBlock(u"Kato"_s, u"9"_s, {0, 0, 4}, kTenMinutes),
                                    playerBlock(u"Sato"_s, u"14"_s, {3}, kTenMinutes) +
                                        playerBlock(u"Ito　Jun"_s, u"6"_s, {3}, kTenMinutes) +
                                        playerBlock(u"Mori"_s, u"9"_s, {0, 0, 2}, kTenMinutes),
                                    playerBlock(u"Sato"_s, u"24"_s, {0, 0, 2}, kTenMinutes) +
                                        playerBlock(u"ItoJun"_s, u"7"_s, {}, kTenMinutes) +
                                        playerBlock(u"梶@"_s, u"8"_s, {0, 0, 0, 0, 1}, kTenMinutes)};
        // Writes files o1 to o3, each with its own first field (45413, 45414, 45415). In each game
        // the Owls play the Hawks, whose only player is Aoki.
        for (int i = 0; i < 3; ++i)
            writeText(m_ledger->gamePath(u"o%1.game"_s.arg(i + 1)),
                      gameFile(QString::number(45413 + i), kOwls, owls[i], u"Hawks"_s,
                               playerBlock(u"Aoki"_s, u"1"_s, {}, kTenMinutes)));
        m_ledger->start(m_ledger->iniFor());
        m_ledger->node({kRoot, kOwls})->setExpanded(true);
    }
    QStringList owlsTotals()
    {
        // Keeps the first three '|' fields (name, number, third column) of each totals row after
        // the first row. For example, "Sato|4|2".
        m_ledger->show({kRoot, kOwls, kTotals});
        QStringList lines;
        for (const QString& line : rows().mid(1))
            lines << line.section(u'|', 0, 2);
        return lines;
    }

private slots:
    // The sample season is written once and shared by every test that runs on init's ledger.
    void initTestCase() { writeSampleSeason(m_season.path()); }

    void init()
    {
        m_ledger = std::make_unique<Ledger>();
        // ActiveRead=1 makes the ledger read the games in FilePath at start, as the "read at
        // start" column in tst_ledger_settings checks for this key.
        m_ledger->start(u"[Option]\nFilePath="_s + m_season.path() + u"\nActiveRead=1"_s);
    }

    void cleanup() { m_ledger.reset(); }

    void teamMode()
    {
        select({kRoot, kTokyo});
        run(form().T1, [this](TMarge& dialog) {
            // Team mode hides the team combo, the delete button and Panel2, moves Panel1 to the
            // top, and shrinks the dialog to Panel1's height.
            QCOMPARE(dialog.GetMode(), int(TMarge::kTeams));
            QVERIFY(!dialog.ComboBox1->isVisible());
            QVERIFY(!dialog.Button1->isVisible());
            QVERIFY(!dialog.Panel2->isVisible());
            QCOMPARE(dialog.Label2->text(), u"合体元"_s);
            QCOMPARE(dialog.Panel1->y(), 0);
            QCOMPARE(dialog.height(), dialog.Panel1->height());
            QCOMPARE(texts(dialog.CheckListBox1),
                     (QStringList{u"Kobe Stars"_s, kOsaka, u"名古屋ドルフィンズ"_s, kTokyo}));
            // Both lists offer every team, so any team can be a source or a target.
            QCOMPARE(texts(dialog.CheckListBox2), texts(dialog.CheckListBox1));
            // The selected team starts as the source.
            QCOMPARE(checked(dialog.CheckListBox1), QStringList{kTokyo});
            QCOMPARE(checked(dialog.CheckListBox2), QStringList());
            // Osaka is the target and the pre-checked Tokyo is the source. After ⇒ Tokyo leaves
            // the lists, and no check is left behind.
            click(dialog.CheckListBox2, kOsaka);
            dialog.BitBtn1->click();
            QCOMPARE(texts(dialog.CheckListBox1),
                     (QStringList{u"Kobe Stars"_s, kOsaka, u"名古屋ドルフィンズ"_s}));
            QCOMPARE(checked(dialog.CheckListBox1) + checked(dialog.CheckListBox2), QStringList());
        });
        // Tokyo's members now sit under Osaka. Both 佐藤[4] and 佐藤[14] appear because the numbers
        // differ.
        QVERIFY(!m_ledger->node({kRoot, kTokyo}));
        QCOMPARE(children(kOsaka), (QStringList{kTotals, u"佐藤[4]"_s, u"伊藤[5]"_s, u"鈴木[7]"_s,
                                                u"山田[8]"_s, u"高橋[10]"_s, u"中村[12]"_s, u"佐藤[14]"_s}));
        m_ledger->show({kRoot, kOsaka});
        // The Osaka–Tokyo game is listed once from each side, as 06 - 05 won and 05 - 06 lost. The
        // totals line adds up to 6+5+5+4+2 = 22 for and 5+6+5+2+4 = 22 against, with 2 wins, 2
        // losses and 1 draw.
        QCOMPARE(rows().mid(1),
                 (QStringList{u"24/05/01|春季リーグ|市民体育館|Osaka Bears|06 - 05|勝"_s,
                              u"24/05/01|春季リーグ|市民体育館|Osaka Bears|05 - 06|負"_s,
                              u"24/05/10|春季リーグ|市民体育館|名古屋ドルフィンズ|05 - 05|--"_s,
                              u"24/06/01|夏季大会|港アリーナ|Kobe Stars|04 - 02|勝"_s,
                              u"24/06/15|夏季大会|港アリーナ|Kobe Stars|02 - 04|負"_s,
                              u"合計||||22 - 22|2勝2敗1引き分け"_s}));
        m_ledger->show({kRoot, kOsaka, kTotals});
        QCOMPARE(form().Label3->text(), u"全5試合 全得点22"_s);
    }

    // Two sources into one target in one go, from the tree's pop-up on the root; both nodes go.
    void teamModeSeveralSources()
    {
        select({kRoot});
        run(form().M3, [](TMarge& dialog) {
            QCOMPARE(dialog.GetMode(), int(TMarge::kTeams));
            // With the root selected, no team is pre-checked as a source, unlike teamMode where
            // the selected team is.
            QCOMPARE(checked(dialog.CheckListBox1), QStringList());
            click(dialog.CheckListBox1, u"Kobe Stars"_s);
            click(dialog.CheckListBox1, kNagoya);
            click(dialog.CheckListBox2, kOsaka);
            dialog.BitBtn1->click();
            QCOMPARE(texts(dialog.CheckListBox1), (QStringList{kOsaka, kTokyo}));
            QCOMPARE(texts(dialog.CheckListBox2), texts(dialog.CheckListBox1));
        });
        QCOMPARE(m_ledger->childTexts({kRoot}), (QStringList{kOsaka, kTokyo}));
        QCOMPARE(children(kOsaka), (QStringList{kTotals, u"伊藤[5]"_s, u"小林[6]"_s, u"山田[8]"_s,
                                                u"加藤[9]"_s, u"吉田[11]"_s, u"中村[12]"_s, u"井上[23]"_s}));
        // A game between two of the merged teams stands twice, once for each side: 5/3 and 6/1.
        m_ledger->show({kRoot, kOsaka});
        // The first row, the seven games and the totals line: 3 wins, 3 losses and 1 draw make 7.
        QCOMPARE(rows().size(), 9);
        QCOMPARE(rows().last(), u"合計||||27 - 26|3勝3敗1引き分け"_s);
        m_ledger->show({kRoot, kTokyo});
        // The Tokyo games that were against Kobe or Nagoya now name Osaka, so all three of the
        // first game rows contain it.
        QCOMPARE(rows().mid(1, 3).join(u'\n').count(kOsaka), 3);
    }

    // Which command opens which mode, by the node selected.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("mode"); // 0: no dialog
        QTest::newRow("menu team, root") << u"T1"_s << QStringList{kRoot} << int(TMarge::kTeams);
        QTest::newRow("menu player, member")
            << u"P1"_s << QStringList{kRoot, kTokyo, u"鈴木[7]"_s} << int(TMarge::kMembers);
        // The player command with only the root selected opens nothing, and neither does the
        // delete tool button with a team selected. The zero mode covers both cases.
        QTest::newRow("menu player, root") << u"P1"_s << QStringList{kRoot} << 0;
        QTest::newRow("tree pop-up, root") << u"M3"_s << QStringList{kRoot} << int(TMarge::kTeams);
        // A team's totals node counts as a member selection, so the pop-up opens member mode for
        // that team.
        QTest::newRow("tree pop-up, totals")
            << u"M3"_s << QStringList{kRoot, kTokyo, kTotals} << int(TMarge::kMembers);
        QTest::newRow("tool button team")
            << u"ToolButton5"_s << QStringList{kRoot, kTokyo} << int(TMarge::kTeams);
        QTest::newRow("tool button player")
            << u"ToolButton6"_s << QStringList{kRoot, kTokyo} << int(TMarge::kMembers);
        QTest::newRow("tool button delete") << u"ToolButton4"_s << QStringList{kRoot, kTokyo} << 0;
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, selected);
        QFETCH(int, mode);
        select(selected);
        // Commands are found by object name, so each string in the data must be an action's
        // objectName.
        auto* action = form().findChild<QAction*>(command);
        QVERIFY(action);
        const QStringList tree = m_ledger->treeTexts();
        if (mode == 0) {
            action->trigger();
            // Nothing must be shown and the tree must be unchanged, so the command did nothing at
            // all.
            QCOMPARE(dialogs().shown(), QStringList());
            QCOMPARE(m_ledger->treeTexts(), tree);
            return;
        }
        run(action, [mode](TMarge& dialog) {
            QCOMPARE(dialog.GetMode(), mode);
            // The combo is visible only in member mode, where it names the team whose members fill
            // the lists (Tokyo has 4 in the sample season).
            QCOMPARE(dialog.ComboBox1->isVisible(), mode == TMarge::kMembers);
            if (mode == TMarge::kMembers) {
                QCOMPARE(dialog.ComboBox1->currentText(), u"東京ホークス"_s);
                QCOMPARE(texts(dialog.CheckListBox1).size(), 4);
                QCOMPARE(dialog.Label2->text(), u"合体元/削除"_s);
            }
        });
        // Closing without ⇒ or delete must leave the tree exactly as before, whatever mode was
        // opened.
        QCOMPARE(m_ledger->treeTexts(), tree);
    }

    void manualCheckRules()
    {
        select({kRoot, kTokyo, u"鈴木[7]"_s});
        run(form().P1, [](TMarge& dialog) {
            QListWidget* sources = dialog.CheckListBox1;
            QListWidget* targets = dialog.CheckListBox2;
            // Member mode starts with nothing checked, even though a member is selected.
            QCOMPARE(checked(sources) + checked(targets), QStringList());
            click(targets, u"佐藤[4]"_s);
            click(targets, u"鈴木[7]"_s);
            // The target list keeps at most one check: checking 鈴木[7] cleared 佐藤[4].
            QCOMPARE(checked(targets), QStringList{u"鈴木[7]"_s});
            // LastTargetRow follows the checked target's row, and it becomes -1 once no target is
            // checked.
            QCOMPARE(dialog.LastTargetRow(), rowOf(targets, u"鈴木[7]"_s));
            // The source wins in the source list, the target in the target list.
            click(sources, u"鈴木[7]"_s);
            QCOMPARE(checked(targets), QStringList());
            click(targets, u"鈴木[7]"_s);
            QCOMPARE(checked(sources), QStringList());
            click(targets, u"鈴木[7]"_s);
            QCOMPARE(checked(targets), QStringList());
            QCOMPARE(dialog.LastTargetRow(), -1);
            // No target: "⇒" does nothing.
            click(sources, u"佐藤[14]"_s);
            dialog.BitBtn1->click();
            QCOMPARE(texts(sources).size(), 4);
            click(targets, u"佐藤[4]"_s);
            dialog.BitBtn1->click();
            // 佐藤[14] went into 佐藤[4], so the four members become three.
            QCOMPARE(texts(sources), (QStringList{u"佐藤[4]"_s, u"鈴木[7]"_s, u"高橋[10]"_s}));
        });
        QCOMPARE(children(kTokyo), (QStringList{kTotals, u"佐藤[4]"_s, u"鈴木[7]"_s, u"高橋[10]"_s}));
        m_ledger->show({kRoot, kTokyo, kTotals});
        // The merged member's totals row now counts the games of both 佐藤[4] and 佐藤[14] under
        // number 4.
        QCOMPARE(rows()[1], u"佐藤|4|11|2|2|100.0%|2|2|100.0%|1|2|50.0%|1|0|0|0|0|0|0|00:30:00"_s);
    }

    // Each automatic method proposes its groups, the last row of each the target; one "⇒" merges them.
    void automaticMethods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("group");
        // For example, by name: the nine Owls members lose two Satos, leaving 7. Without spaces,
        // the two Satos and two of the three Itos go, leaving 5. By number, Mori absorbs Kato,
        // leaving 8.
        QTest::addColumn<int>("remaining"); // members after the merge
        QTest::addColumn<QStringList>("totalsAfter");
        // The list order puts Sato[4] after Sato[14] and Sato[24], so Sato[4] is the target and
        // gets 2+3+2 = 7. The other rows keep their values.
        QTest::newRow("name") << int(TMarge::kByName)
                              << QStringList{u"Sato[4]"_s, u"Sato[14]"_s, u"Sato[24]"_s} << 7
                              << QStringList{u"Sato|4|7"_s,   u"Ito Jun|5|2"_s, u"Ito　Jun|6|3"_s,
                                             u"ItoJun|7|0"_s, u"梶@|8|1"_s,     u"Kato|9|4"_s,
                                             u"Mori|9|2"_s};
        // The Satos pair here too.
        QTest::newRow("name without spaces")
            << int(TMarge::kByNameWithoutSpaces)
            << QStringList{u"Ito Jun[5]"_s, u"Ito　Jun[6]"_s, u"ItoJun[7]"_s} << 5 << QStringList{};
        // An empty totalsAfter skips the row-by-row check and leaves only the count and the 19
        // total.
        QTest::newRow("number") << int(TMarge::kByNumber) << QStringList{u"Kato[9]"_s, u"Mori[9]"_s} << 8
                                << QStringList{};
    }

    void automaticMethods()
    {
        QFETCH(int, method);
        QFETCH(QStringList, group);
        QFETCH(int, remaining);
        QFETCH(QStringList, totalsAfter);
        startOwls();
        // Before any merge, the nine members total 2+2+3+0+1+4+2+3+2 = 19.
        QCOMPARE(owlsTotals(), (QStringList{u"Sato|4|2"_s, u"Ito Jun|5|2"_s, u"Ito　Jun|6|3"_s,
                                            u"ItoJun|7|0"_s, u"梶@|8|1"_s, u"Kato|9|4"_s, u"Mori|9|2"_s,
                                            u"Sato|14|3"_s, u"Sato|24|2"_s, u"合計||19"_s}));
        // The totals node opens member mode for Owls through P1, as commands_data shows.
        select({kRoot, kOwls, kTotals});
        QString target;
        run(form().P1, [&](TMarge& dialog) {
            chooseMethod(dialog, method);
            QCOMPARE(dialog.RadioGroup1->ItemIndex(), method);
            // The group's last row in the lists is the target, the others are sources.
            QStringList inOrder;
            for (const QString& text : texts(dialog.CheckListBox1)) {
                if (group.contains(text))
                    inOrder << text;
            }
            // The group's target is whichever member comes last in the list order. The assertions
            // below then check that the others are sources only.
            target = inOrder.takeLast();
            QVERIFY(checked(dialog.CheckListBox2).contains(target));
            for (const QString& source : inOrder) {
                QVERIFY(checked(dialog.CheckListBox1).contains(source));
                QVERIFY(!checked(dialog.CheckListBox2).contains(source));
            }
            // 梶@[8] shares neither a name nor a number, so no method proposes it.
            QVERIFY(!checked(dialog.CheckListBox1).contains(u"梶@[8]"_s));
            QVERIFY(!checked(dialog.CheckListBox2).contains(u"梶@[8]"_s));
            dialog.BitBtn1->click();
            QCOMPARE(checked(dialog.CheckListBox1) + checked(dialog.CheckListBox2), QStringList());
            QCOMPARE(texts(dialog.CheckListBox1).size(), remaining);
            QVERIFY(texts(dialog.CheckListBox1).contains(target));
        });
        // Only the target survives as a tree node. Every other member of the group is gone.
        for (const QString& member : group)
            QCOMPARE(children(kOwls).contains(member), member == target);
        const QStringList totals = owlsTotals();
        QCOMPARE(totals.size(), remaining + 1);
        // Merging moves values between members, so the team total stays 19 whatever the method.
        QCOMPARE(totals.last(), u"合計||19"_s);
        if (!totalsAfter.isEmpty())
            QCOMPARE(totals.mid(0, remaining), totalsAfter);
    }

    void autoMergeLeavesUnmatchedSources()
    {
        startOwls();
        select({kRoot, kOwls});
        run(form().M3, [](TMarge& dialog) {
            chooseMethod(dialog, TMarge::kByNumber);
            // A source of its own: no target shares its number.
            click(dialog.CheckListBox1, u"梶@[8]"_s);
            dialog.BitBtn1->click();
            QVERIFY(texts(dialog.CheckListBox1).contains(u"梶@[8]"_s));
            QVERIFY(!texts(dialog.CheckListBox1).contains(u"Kato[9]"_s));
            QCOMPARE(texts(dialog.CheckListBox1).size(), 8);
        });
    }

    // A second target checked by hand for a group: the upper target takes the group's sources.
    void autoMergeIntoTheUpperTarget()
    {
        startOwls();
        select({kRoot, kOwls});
        run(form().P1, [](TMarge& dialog) {
            chooseMethod(dialog, TMarge::kByName);
            QCOMPARE(checked(dialog.CheckListBox2), QStringList{u"Sato[4]"_s});
            // Checking Sato[24] as a target takes it out of the sources and leaves only Sato[14]
            // as a source.
            click(dialog.CheckListBox2, u"Sato[24]"_s);
            QCOMPARE(checked(dialog.CheckListBox1), QStringList{u"Sato[14]"_s});
            dialog.BitBtn1->click();
        });
        // Sato[24] lies above Sato[4] in the list, so it takes Sato[14]: 3+2 = 5. Sato[4] keeps
        // its 2, and from index 5 on the rows run Kato, Mori, Sato[24] and the total.
        QCOMPARE(owlsTotals().mid(5),
                 (QStringList{u"Kato|9|4"_s, u"Mori|9|2"_s, u"Sato|24|5"_s, u"合計||19"_s}));
    }

    void changingTheMethodAsksFirst()
    {
        startOwls();
        select({kRoot, kOwls});
        run(form().P1, [this](TMarge& dialog) {
            chooseMethod(dialog, TMarge::kByName);
            const QStringList sources = checked(dialog.CheckListBox1);
            const QStringList targets = checked(dialog.CheckListBox2);
            // Answering No must leave the checks and the chosen method untouched, even though a
            // different button was clicked.
            dialogs().expectMessage(u"全てのチェックを初期化します。よろしいですか？"_s, platform::mrNo);
            chooseMethod(dialog, TMarge::kByNumber);
            // The checks and the method they were made for stay.
            QCOMPARE(checked(dialog.CheckListBox1), sources);
            QCOMPARE(checked(dialog.CheckListBox2), targets);
            QCOMPARE(dialog.RadioGroup1->ItemIndex(), int(TMarge::kByName));
            // The hint: a target may be changed by hand, several targets stay checked.
            click(dialog.CheckListBox2, u"Kato[9]"_s);
            // Kato[9] joins Sato[4] as a target. In automatic methods several targets can stay
            // checked, unlike the single target in manualCheckRules.
            QCOMPARE(checked(dialog.CheckListBox2).size(), 2);
            dialogs().expectMessage(u"全てのチェックを初期化します"_s, platform::mrYes);
            chooseMethod(dialog, TMarge::kManual);
            // Yes clears both lists before switching to manual.
            QCOMPARE(checked(dialog.CheckListBox1) + checked(dialog.CheckListBox2), QStringList());
            // Nothing checked: no question.
            chooseMethod(dialog, TMarge::kByNumber);
            // With nothing checked the switch happens silently, and by number Mori[9], last of the
            // 9s in the list, becomes the proposed target.
            QCOMPARE(checked(dialog.CheckListBox2), QStringList{u"Mori[9]"_s});
        });
    }

    void deleteMembers()
    {
        startOwls();
        select({kRoot, kOwls, u"Kato[9]"_s});
        run(form().P1, [](TMarge& dialog) {
            click(dialog.CheckListBox1, u"Kato[9]"_s);
            click(dialog.CheckListBox1, u"Sato[24]"_s);
            click(dialog.CheckListBox2, u"Mori[9]"_s);
            // Button1 deletes the checked sources, Kato[9] and Sato[24]. The checked target
            // Mori[9] is not deleted.
            dialog.Button1->click();
            // The selected node is gone: the lists show the team the dialog shows.
            QCOMPARE(texts(dialog.CheckListBox1).size(), 7);
            QVERIFY(!texts(dialog.CheckListBox1).contains(u"Kato[9]"_s));
            QVERIFY(texts(dialog.CheckListBox1).contains(u"Mori[9]"_s));
        });
        QVERIFY(!m_ledger->node({kRoot, kOwls, u"Kato[9]"_s}));
        QVERIFY(!m_ledger->node({kRoot, kOwls, u"Sato[24]"_s}));
        // Kato's 4 and the 2 of Sato[24] leave the team total: 19 - 4 - 2 = 13.
        QCOMPARE(owlsTotals().last(), u"合計||13"_s);
    }

    void anotherTeamAndEscape()
    {
        select({kRoot, kTokyo, u"鈴木[7]"_s});
        int escaped = -1;
        dialogs().expectModal(u"Marge"_s, [&escaped](QDialog& dialog) {
            auto& marge = static_cast<TMarge&>(dialog);
            // The checks run in a lambda that is called at once. That way a failing QCOMPARE
            // returns from the inner lambda, while the outer answer still returns an int and the
            // dialog still gets closed.
            [&marge] {
                marge.ComboBox1->setFocus();
                // Home moves the combo to its first team, and the lists are reloaded with Kobe
                // Stars' members.
                QTest::keyClick(marge.ComboBox1, Qt::Key_Home);
                QCOMPARE(marge.ComboBox1->currentText(), u"Kobe Stars"_s);
                QCOMPARE(texts(marge.CheckListBox1),
                         (QStringList{u"井上[23]"_s, u"吉田[11]"_s, u"山田[8]"_s}));
            }();
            // The result is reset so that the value read after Escape comes from the key alone.
            marge.setResult(platform::mrNone);
            QTest::keyClick(&marge, Qt::Key_Escape);
            escaped = marge.result();
            return escaped;
        });
        form().P1->trigger();
        QVERIFY(dialogs().allAnswered());
        QCOMPARE(escaped, int(platform::mrCancel));
    }

    void stripSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        // Half-width spaces are removed wherever they appear, not only at the ends.
        QTest::newRow("half-width") << u" Ito  Jun "_s << u"ItoJun"_s;
        QTest::newRow("full-width") << u"　伊藤　純　"_s << u"伊藤純"_s;
        // 梶 ends in the byte 0x81 and @ is 0x40: together they are no full-width space.
        QTest::newRow("no pair across characters") << u"梶@"_s << u"梶@"_s;
        // Only spaces are removed: a tab between the words stays.
        QTest::newRow("other blanks stay") << u"Ito\tJun"_s << u"Ito\tJun"_s;
    }

    void stripSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(TMarge::StripSpaces(text), stripped);
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("HOOP_SCREENSHOTS");
        // The test is skipped unless the variable names a folder, so ordinary runs write no
        // pictures.
        if (folder.isEmpty())
            QSKIP("set HOOP_SCREENSHOTS to a folder to save the merge dialog's pictures");
        select({kRoot, kTokyo, u"鈴木[7]"_s});
        run(form().P1, [&folder](TMarge& dialog) {
            chooseMethod(dialog, TMarge::kByName);
            QVERIFY(dialog.grab().save(QDir(folder).filePath(u"ledger_marge_members.png"_s)));
        });
        select({kRoot, kTokyo});
        run(form().T1, [&folder](TMarge& dialog) {
            click(dialog.CheckListBox2, kOsaka);
            QVERIFY(dialog.grab().save(QDir(folder).filePath(u"ledger_marge_teams.png"_s)));
            dialog.BitBtn1->click();
        });
        // The main form is sized and shown so that its grab shows the merged team's totals as a
        // user would see them.
        form().resize(1100, 560);
        form().show();
        m_ledger->show({kRoot, kOsaka, kTotals});
        QVERIFY(form().grab().save(QDir(folder).filePath(u"ledger_after_merge.png"_s)));
    }
};

QTEST_MAIN(tst_ledger_mergedialog)
#include "tst_ledger_mergedialog.moc"
