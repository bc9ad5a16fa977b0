// The statistics views over a season recorded and written by the scoring program's own code, checked
// against totals worked out by hand; then the date range, the switches, sorting and the search.
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "hoopledger/TPlayerTouroku.h"
#include "hoopledger/Teamlist.h"
#include "platform/Colors.h"
#include "platform/DateTime.h"
#include "platform/StringGrid.h"
#include "support/Ledger.h"
#include "support/Season.h"

using namespace hoopledger;
using namespace hoopledger::testing;
using namespace Qt::StringLiterals;

namespace {

// Column headers shared by the personal totals and member views; tests append them after their own
// leading headers of name, number and points or game, date, opponent and points.
const QString kStatHeader =
    u"2P(M)|2P(A)|2P(%)|3P(M)|3P(A)|3P(%)|FP(M)|FP(A)|FP(%)|F|OR|DR|TO|AS|ST|BS|TIME"_s;

} // namespace

class tst_ledger_views : public QObject
{
    Q_OBJECT

private:
    // Holds the sample season for the whole run: initTestCase writes it once and every init points
    // a new Ledger at this folder.
    QTemporaryDir m_season;
    // Rebuilt by init and dropped by cleanup, so each test starts from the files as written, with
    // no sort, range, switch or hidden member carried over.
    std::unique_ptr<Ledger> m_ledger;

    TMainForm& form() { return m_ledger->form(); }
    // Each grid row joined with '|' as gridRows builds it; row 0 is the header.
    QStringList rows() { return gridRows(*form().GridAll); }
    // Linear search by exact name that returns the first team matching, or nullptr; callers
    // dereference the result directly.
    TGTeam* team(const QString& name)
    {
        for (TGTeam* t : *form().Teams()) {
            if (t->GetName() == name)
                return t;
        }
        return nullptr;
    }
    // Sends a left-button release at the centre of the header cell in column col, row 0; the sort
    // checks go through this release.
    void press(int col)
    {
        const QRect cell = form().GridAll->CellRect(col, 0);
        form().GridAllMouseUp(Qt::LeftButton, {}, cell.center().x(), cell.center().y());
    }

private slots:
    void initTestCase() { writeSampleSeason(m_season.path()); }

    void init()
    {
        m_ledger = std::make_unique<Ledger>();
        // The settings text points FilePath at the season folder written by initTestCase.
        m_ledger->start(u"[Option]\nFilePath="_s + m_season.path() + u"\nActiveRead=1"_s);
        // A fixed grid size keeps CellRect results, and so the press coordinates and the column
        // checks, the same on every run.
        form().GridAll->resize(1200, 400);
    }

    void cleanup() { m_ledger.reset(); }

    void gameListAndTree()
    {
        // The game list ends with an empty row, "||||" being five empty cells, which sortByColumn
        // later expects to stay last.
        QCOMPARE(rows(),
                 (QStringList{
                     u"大会名|場所|日付|時間|得点"_s,
                     u"春季リーグ|市民体育館|24/05/01|14:00|東京ホークス(6) - Osaka Bears(5)"_s,
                     u"春季リーグ|北体育館|24/05/03|10:00|名古屋ドルフィンズ(3) - Kobe Stars(4)"_s,
                     u"春季リーグ|市民体育館|24/05/10|18:30|東京ホークス(5) - 名古屋ドルフィンズ(5)"_s,
                     u"夏季大会|港アリーナ|24/06/01|13:00|Osaka Bears(4) - Kobe Stars(2)"_s,
                     u"夏季大会|港アリーナ|24/06/15|11:00|Kobe Stars(4) - 東京ホークス(2)"_s, u"||||"_s}));
        // Shown games out of all games; all five fall in the default range.
        QCOMPARE(form().Label3->text(), u"全5試合中5試合を表示"_s);
        // Members stand under each team by number, the two 佐藤 apart because their numbers differ,
        // and 山田[8] appears under both Kobe Stars and Osaka Bears.
        QCOMPARE(m_ledger->treeTexts(), (QStringList{kRoot,
                                                     u"  Kobe Stars"_s,
                                                     u"    個人ﾄｰﾀﾙ一覧"_s,
                                                     u"    山田[8]"_s,
                                                     u"    吉田[11]"_s,
                                                     u"    井上[23]"_s,
                                                     u"  Osaka Bears"_s,
                                                     u"    個人ﾄｰﾀﾙ一覧"_s,
                                                     u"    伊藤[5]"_s,
                                                     u"    山田[8]"_s,
                                                     u"    中村[12]"_s,
                                                     u"  名古屋ドルフィンズ"_s,
                                                     u"    個人ﾄｰﾀﾙ一覧"_s,
                                                     u"    小林[6]"_s,
                                                     u"    加藤[9]"_s,
                                                     u"  東京ホークス"_s,
                                                     u"    個人ﾄｰﾀﾙ一覧"_s,
                                                     u"    佐藤[4]"_s,
                                                     u"    鈴木[7]"_s,
                                                     u"    高橋[10]"_s,
                                                     u"    佐藤[14]"_s}));
        // The pickers start at the first and last game dates, 24/05/01 and 24/06/15.
        QCOMPARE(form().DateTimePicker1->date(), QDate(2024, 5, 1));
        QCOMPARE(form().DateTimePicker2->date(), QDate(2024, 6, 15));
    }

    void teamResults()
    {
        // show takes the tree path from the root down to the node to click.
        m_ledger->show({kRoot, kTokyo});
        QCOMPARE(form().Label1->text(), u"東京ホークス【チーム成績一覧】"_s);
        // Scores are two-digit and from the team's side; the totals line sums them, 6+5+2=13 for
        // and 5+5+4=14 against, and the 5-5 game is a draw shown as "--".
        QCOMPARE(rows(), (QStringList{u"日付|大会名|場所|対戦相手|得点|勝敗"_s,
                                      u"24/05/01|春季リーグ|市民体育館|Osaka Bears|06 - 05|勝"_s,
                                      u"24/05/10|春季リーグ|市民体育館|名古屋ドルフィンズ|05 - 05|--"_s,
                                      u"24/06/15|夏季大会|港アリーナ|Kobe Stars|02 - 04|負"_s,
                                      u"合計||||13 - 14|1勝1敗1引き分け"_s}));
        QCOMPARE(form().Label3->text(), u"全3試合 1勝1敗1引き分け"_s);
        // Each game row carries its game as the object of column 0: the 24/05/01 game, first in
        // the list, sits in row 1, and the totals row 4 carries none.
        QCOMPARE(form().GridAll->Objects(0, 1), form().Games()->At(0));
        QCOMPARE(form().GridAll->Objects(0, 4), nullptr);

        m_ledger->show({kRoot, kKobe});
        // mid(1) drops the header; Kobe's totals are 4+2+4=10 for and 3+4+2=9 against, padded to
        // "09".
        QCOMPARE(rows().mid(1), (QStringList{u"24/05/03|春季リーグ|北体育館|名古屋ドルフィンズ|04 - 03|勝"_s,
                                             u"24/06/01|夏季大会|港アリーナ|Osaka Bears|02 - 04|負"_s,
                                             u"24/06/15|夏季大会|港アリーナ|東京ホークス|04 - 02|勝"_s,
                                             u"合計||||10 - 09|2勝1敗"_s}));
        QCOMPARE(form().Label3->text(), u"全3試合 2勝1敗"_s);
    }

    void personalTotals()
    {
        m_ledger->show({kRoot, kTokyo, kTotals});
        QCOMPARE(form().Label1->text(), u"東京ホークス【個人トータル一覧】"_s);
        // Tokyo's totals by hand: points 8+2+0+3=13; two-point makes 2+1=3 of 2+2=4 attempts,
        // 75.0%; times 20+30+0+10 minutes give 01:00:00. A share with no attempts reads "--".
        QCOMPARE(rows(), (QStringList{u"名前|番号|得点|"_s + kStatHeader,
                                      u"佐藤|4|8|2|2|100.0%|1|1|100.0%|1|2|50.0%|0|0|0|0|0|0|0|00:20:00"_s,
                                      u"鈴木|7|2|1|2|50.0%|0|0|--|0|0|--|0|1|0|1|1|1|0|00:30:00"_s,
                                      u"高橋|10|0|0|0|--|0|0|--|0|0|--|0|0|0|0|0|0|0|00:00:00"_s,
                                      u"佐藤|14|3|0|0|--|1|1|100.0%|0|0|--|1|0|0|0|0|0|0|00:10:00"_s,
                                      u"合計||13|3|4|75.0%|2|2|100.0%|1|2|50.0%|1|1|0|1|1|1|0|01:00:00"_s}));
        QCOMPARE(form().Label3->text(), u"全3試合 全得点13"_s);
        // Row 1 of the totals view carries the team's first member, 佐藤[4].
        QCOMPARE(form().GridAll->Objects(0, 1), team(kTokyo)->Members().At(0));
        // One player, two teams: each team counts its own games.
        m_ledger->show({kRoot, kOsaka, kTotals});
        // 山田[8] played for Osaka and Kobe; each team's row holds only his games for it, 5 points
        // for Osaka and 2 for Kobe.
        QCOMPARE(rows()[2], u"山田|8|5|1|1|100.0%|1|1|100.0%|0|0|--|1|0|0|1|0|0|1|00:20:00"_s);
        m_ledger->show({kRoot, kKobe, kTotals});
        QCOMPARE(rows()[1], u"山田|8|2|1|2|50.0%|0|0|--|0|0|--|0|0|0|0|0|0|0|00:20:00"_s);
    }

    void memberGames()
    {
        // A member node is named by the player's name and number in brackets, as the tree shows
        // it.
        m_ledger->show({kRoot, kTokyo, u"鈴木[7]"_s});
        QCOMPARE(form().Label1->text(), u"鈴木[7]東京ホークス【個人成績一覧】"_s);
        // Unlike the totals view, counts here are padded to two digits while shares and time are
        // not; three games of ten minutes sum to 00:30:00.
        QCOMPARE(
            rows(),
            (QStringList{
                u"ｹﾞｰﾑ名|日付|相手|得点|"_s + kStatHeader,
                u"春季リーグ|24/05/01|Osaka Bears|00|00|01|0.0%|00|00|--|00|00|--|00|01|00|00|01|01|00|00:10:00"_s,
                u"春季リーグ|24/05/10|名古屋ドルフィンズ|02|01|01|100.0%|00|00|--|00|00|--|00|00|00|00|00|00|00|00:10:00"_s,
                u"夏季大会|24/06/15|Kobe Stars|00|00|00|--|00|00|--|00|00|--|00|00|00|01|00|00|00|00:10:00"_s,
                u"合計|||02|01|02|50.0%|00|00|--|00|00|--|00|01|00|01|01|01|00|00:30:00"_s}));
        QCOMPARE(form().Label3->text(), u"全3試合 全得点2"_s);
        // GridMember returns the member being shown, here the second in Tokyo's list.
        QCOMPARE(form().GridMember(), team(kTokyo)->Members().At(1));
        // No time on court: no game listed, although the personal totals count him.
        m_ledger->show({kRoot, kTokyo, u"高橋[10]"_s});
        // Only the header and the totals line remain.
        QCOMPARE(rows().size(), 2);
        QCOMPARE(form().Label3->text(), u"全0試合 全得点0"_s);
    }

    void rangeSwitchesAndDisabledGames()
    {
        // With the range ending 24/05/31 the 24/06/15 loss falls outside, leaving Tokyo two games.
        form().DateTimePicker2->setDate(QDate(2024, 5, 31));
        m_ledger->show({kRoot, kTokyo});
        QCOMPARE(form().Label3->text(), u"全2試合 1勝0敗1引き分け"_s);
        form().DateTimePicker2->setDate(QDate(2024, 6, 30));
        // Disabling game 0, Tokyo's 24/05/01 win, removes it from the team results, while the game
        // list below still reports five of five shown.
        form().Games()->At(0)->enabled = 0;
        m_ledger->show({kRoot, kTokyo});
        QCOMPARE(form().Label3->text(), u"全2試合 0勝1敗1引き分け"_s);
        m_ledger->show({kRoot});
        QCOMPARE(form().Label3->text(), u"全5試合中5試合を表示"_s);
        // Enabled again so the switch checks below count all of Tokyo's games.
        form().Games()->At(0)->enabled = 1;

        // Switches on only item 1 and kTimeItem; the header below shows the columns they bring:
        // two-point attempts with its share, and time.
        for (int item = 0; item < kKojinItemCount; ++item)
            m_ledger->option().SetKojinItem(item, item == 1 || item == kTimeItem);
        m_ledger->show({kRoot, kTokyo, kTotals});
        QCOMPARE(rows()[0], u"名前|番号|得点|2P(A)|2P(%)|TIME"_s);
        // The totals line follows the same column choice: 4 attempts, 75.0%, 01:00:00.
        QCOMPARE(rows()[5], u"合計||13|4|75.0%|01:00:00"_s);
        // With every item off, the member view keeps only game, date, opponent and points.
        for (int item = 0; item < kKojinItemCount; ++item)
            m_ledger->option().SetKojinItem(item, false);
        m_ledger->show({kRoot, kTokyo, u"佐藤[4]"_s});
        QCOMPARE(rows(), (QStringList{u"ｹﾞｰﾑ名|日付|相手|得点"_s, u"春季リーグ|24/05/01|Osaka Bears|06"_s,
                                      u"夏季大会|24/06/15|Kobe Stars|02"_s, u"合計|||08"_s}));
    }

    void hiddenMembersStillCount()
    {
        // Hides 佐藤[4]; his row goes, leaving header, three members and totals line, yet the total
        // stays 13 with his 8 points in it.
        team(kTokyo)->Members().At(0)->visible = 0;
        m_ledger->show({kRoot, kTokyo, kTotals});
        QCOMPARE(rows().size(), 5);
        QVERIFY(rows()[4].startsWith(u"合計||13|"_s));
        // The tree follows at the next click on the expanded team.
        m_ledger->node({kRoot, kTokyo})->setExpanded(true);
        m_ledger->show({kRoot, kTokyo});
        // The totals node and the three visible members; with 佐藤[4] gone, 鈴木[7] moves to index 1.
        QCOMPARE(m_ledger->node({kRoot, kTokyo})->childCount(), 4);
        QCOMPARE(m_ledger->node({kRoot, kTokyo})->child(1)->text(0), u"鈴木[7]"_s);
        // After the rebuild the team node stays current.
        QCOMPARE(form().TreeView1->currentItem(), m_ledger->node({kRoot, kTokyo}));
    }

    void search()
    {
        // Starting the range at 24/06/01 leaves only the June games, of which Tokyo played one, on
        // 24/06/15.
        form().DateTimePicker1->setDate(QDate(2024, 6, 1));
        QTreeWidgetItem* tokyo = m_ledger->node({kRoot, kTokyo});
        tokyo->setExpanded(true);
        m_ledger->show({kRoot, kTokyo, u"鈴木[7]"_s});
        // Applies the range to the tree and shows the current node again.
        form().Button1Click();
        // Only the June game's players stay; the view is shown again with the member still chosen.
        QStringList children;
        for (int i = 0; i < tokyo->childCount(); ++i)
            children << tokyo->child(i)->text(0);
        QCOMPARE(children, (QStringList{kTotals, u"佐藤[4]"_s, u"鈴木[7]"_s}));
        QCOMPARE(form().TreeView1->currentItem()->text(0), u"鈴木[7]"_s);
        // 鈴木[7] scored nothing in the 24/06/15 game.
        QCOMPARE(form().Label3->text(), u"全1試合 全得点0"_s);
        // Other teams follow when next clicked while expanded.
        QCOMPARE(m_ledger->node({kRoot, kOsaka})->childCount(), 4);
        m_ledger->node({kRoot, kOsaka})->setExpanded(true);
        m_ledger->show({kRoot, kOsaka});
        QCOMPARE(m_ledger->node({kRoot, kOsaka})->childCount(), 3);
    }

    void sortByColumn()
    {
        m_ledger->show({kRoot, kTokyo, kTotals});
        // Taken before sorting so later checks follow this player's object as rows move.
        TStatPlayer* sato4 = team(kTokyo)->Members().At(0);
        // Reads the number column, column 1, below the header; the last entry is the totals line's
        // empty cell.
        auto names = [this] {
            QStringList column;
            for (int row = 1; row < form().GridAll->RowCount(); ++row)
                column << form().GridAll->Cells(1, row);
            return column;
        };
        // Column 2 is points; the first press orders 8, 3, 2, 0 points, highest first, with
        // direction 1, the totals line staying last.
        press(2);
        QCOMPARE(names(), (QStringList{u"4"_s, u"14"_s, u"7"_s, u"10"_s, QString()}));
        QCOMPARE(form().GridAll->Objects(0, 1), sato4);
        QCOMPARE(form().SortDirection(), 1);
        // A second press on the same column reverses to direction 0, putting 佐藤[4] with 8 points
        // just above the totals line.
        press(2);
        QCOMPARE(names(), (QStringList{u"10"_s, u"7"_s, u"14"_s, u"4"_s, QString()}));
        QCOMPARE(form().GridAll->Objects(0, 4), sato4);
        QCOMPARE(form().SortDirection(), 0);
        // Texts read as -1 everywhere: the order stays; a new column starts descending.
        press(0);
        QCOMPARE(names(), (QStringList{u"10"_s, u"7"_s, u"14"_s, u"4"_s, QString()}));
        QCOMPARE(form().SortColumn(), 0);
        QCOMPARE(form().SortDirection(), 1);
        // The game list keeps its empty last row last.
        m_ledger->show({kRoot});
        // Sorting the game list by its first column must not move its empty last row.
        press(0);
        QCOMPARE(form().GridAll->Cells(0, form().GridAll->RowCount() - 1), QString());
        // A press below the header sorts nothing.
        const QRect cell = form().GridAll->CellRect(0, 1);
        form().GridAllMouseUp(Qt::LeftButton, {}, cell.center().x(), cell.center().y());
        QCOMPARE(form().SortColumn(), 0);
    }

    void columnWidthsFitTheTexts()
    {
        m_ledger->show({kRoot});
        const platform::StringGrid& grid = *form().GridAll;
        // Measured with the grid's own canvas font so the figures match what the grid uses.
        const QFontMetrics metrics(grid.CanvasFont());
        for (int col = 0; col < grid.ColCount(); ++col) {
            // "3P(M)" is the least width; the header counts with the cell's text inset on both sides.
            int widest = std::max(metrics.horizontalAdvance(u"3P(M)"_s),
                                  metrics.horizontalAdvance(grid.Cells(col, 0)) +
                                      2 * platform::StringGrid::kTextInset);
            for (int row = 1; row < grid.RowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(grid.Cells(col, row)) + 15);
            QCOMPARE(grid.ColWidths(col), widest);
        }
        // The score column, 4, must exceed its widest text, the 5-5 game.
        QVERIFY(grid.ColWidths(4) > metrics.horizontalAdvance(u"東京ホークス(5) - 名古屋ドルフィンズ(5)"_s));
    }

    // Every header shows whole, drawn at the cell's text inset, also over columns with short or no lines.
    void headersFit_data()
    {
        // node is the tree path to show; until is the range's end date, set before showing.
        QTest::addColumn<QStringList>("node");
        QTest::addColumn<QDate>("until");
        const QDate all(2024, 6, 15);
        QTest::newRow("game list") << QStringList{kRoot} << all;
        QTest::newRow("team results") << QStringList{kRoot, kTokyo} << all;
        QTest::newRow("personal totals") << QStringList{kRoot, kTokyo, kTotals} << all;
        QTest::newRow("member's games") << QStringList{kRoot, kTokyo, u"佐藤[4]"_s} << all;
        QTest::newRow("member without games") << QStringList{kRoot, kTokyo, u"高橋[10]"_s} << all;
        // 24/04/30 lies before the first game, so these two rows leave the views with no game
        // lines.
        QTest::newRow("team without games in the range") << QStringList{kRoot, kTokyo} << QDate(2024, 4, 30);
        QTest::newRow("totals without games in the range")
            << QStringList{kRoot, kTokyo, kTotals} << QDate(2024, 4, 30);
    }

    void headersFit()
    {
        QFETCH(QStringList, node);
        QFETCH(QDate, until);
        form().DateTimePicker2->setDate(until);
        m_ledger->show(node);
        const platform::StringGrid& grid = *form().GridAll;
        const QFontMetrics metrics(grid.CanvasFont());
        // Every view has a column, so the loop below always checks something.
        QVERIFY(grid.ColCount() > 0);
        for (int col = 0; col < grid.ColCount(); ++col) {
            const QString header = grid.Cells(col, 0);
            // The header text is the failure message, so the column that fails shows in the log.
            QVERIFY2(grid.ColWidths(col) >=
                         metrics.horizontalAdvance(header) + 2 * platform::StringGrid::kTextInset,
                     qPrintable(header));
        }
    }

    // Hand-written games: a game of two sides of one name, attempts from points that are no multiple
    // of 2 or 3 (the totals lines divide each part), and sums beyond 32 bits.
    void handWrittenEdgeCases()
    {
        // Drops the per-test ledger; this test builds its own over hand-written game files.
        cleanup();
        Ledger ledger;
        // The time written for each player, which the views show as 00:10:00.
        const QString tenMinutes = u"0.00694444444444444"_s;
        // One game whose two sides are both Owls, 4 points to 2; the team results list it once
        // from each side.
        writeText(ledger.gamePath(u"h1.game"_s),
                  gameFile(u"45413"_s, u"Owls"_s, playerBlock(u"Sato"_s, u"4"_s, {0, 0, 4}, tenMinutes),
                           u"Owls"_s, playerBlock(u"Ito"_s, u"5"_s, {0, 0, 2}, tenMinutes)));
        // Two like games each giving Max 2147483647 points, so the sums, 2147483647*2 =
        // 4294967294, go past what a signed 32-bit value holds.
        for (const QString& file : {u"h2.game"_s, u"h3.game"_s})
            writeText(ledger.gamePath(file),
                      gameFile(u"45414"_s, u"Big"_s,
                               playerBlock(u"Max"_s, u"9"_s, {0, 0, 2147483647}, tenMinutes), u"Small"_s,
                               {}));
        // Kato's counters {4,4,3,3} give a row of 1 of 3 two-point attempts, 33.3%, but a totals
        // line of 1 of 2, 50.0%, so the totals line works each part out from the counters.
        writeText(ledger.gamePath(u"h4.game"_s),
                  gameFile(u"45415"_s, u"Odd"_s, playerBlock(u"Kato"_s, u"1"_s, {4, 4, 3, 3}, tenMinutes),
                           u"Even"_s, {}));
        ledger.start(ledger.iniFor());

        ledger.show({kRoot, u"Owls"_s});
        // Both listings name Owls as opponent; the totals run 4+2=6 each way, one win and one
        // loss.
        QCOMPARE(gridRows(*ledger.form().GridAll).mid(1),
                 (QStringList{u"24/05/01|大会|体育館|Owls|04 - 02|勝"_s,
                              u"24/05/01|大会|体育館|Owls|02 - 04|負"_s, u"合計||||06 - 06|1勝1敗"_s}));
        ledger.show({kRoot, u"Owls"_s, kTotals});
        // Sato and Ito each appear once, with the points of their own side.
        QCOMPARE(gridRows(*ledger.form().GridAll)[1].section(u'|', 0, 2), u"Sato|4|4"_s);
        QCOMPARE(gridRows(*ledger.form().GridAll)[2].section(u'|', 0, 2), u"Ito|5|2"_s);
        QCOMPARE(ledger.form().Label3->text(), u"全2試合 全得点6"_s);
        ledger.show({kRoot, u"Owls"_s, u"Ito[5]"_s});
        // Columns 2 and 3 of Ito's game row: opponent Owls and 02 points.
        QCOMPARE(gridRows(*ledger.form().GridAll)[1].section(u'|', 2, 3), u"Owls|02"_s);

        ledger.show({kRoot, u"Big"_s});
        // The team total goes past 32 bits, 4294967294 for and 00 against, both games won.
        QCOMPARE(gridRows(*ledger.form().GridAll).last(), u"合計||||4294967294 - 00|2勝0敗"_s);
        ledger.show({kRoot, u"Big"_s, kTotals});
        // Points hold the full 4294967294 while the next two columns read 2147483647 each.
        QCOMPARE(gridRows(*ledger.form().GridAll)[1].section(u'|', 0, 4),
                 u"Max|9|4294967294|2147483647|2147483647"_s);
        QCOMPARE(ledger.form().Label3->text(), u"全2試合 全得点4294967294"_s);
        // A team without members counts none of its games.
        ledger.show({kRoot, u"Small"_s, kTotals});
        // Small has no members, so its totals count no game though two games list it.
        QCOMPARE(ledger.form().Label3->text(), u"全0試合 全得点0"_s);

        ledger.show({kRoot, u"Odd"_s, kTotals});
        QCOMPARE(gridRows(*ledger.form().GridAll).mid(1),
                 (QStringList{u"Kato|1|7|1|3|33.3%|1|2|50.0%|0|0|--|0|0|0|0|0|0|0|00:10:00"_s,
                              u"合計||7|1|2|50.0%|1|2|50.0%|0|0|--|0|0|0|0|0|0|0|00:10:00"_s}));
        // The game row repeats the player row's 1 of 3, while the totals line again shows 1 of 2.
        ledger.show({kRoot, u"Odd"_s, u"Kato[1]"_s});
        QCOMPARE(
            gridRows(*ledger.form().GridAll).mid(1),
            (QStringList{
                u"大会|24/05/03|Even|07|01|03|33.3%|01|02|50.0%|00|00|--|00|00|00|00|00|00|00|00:10:00"_s,
                u"合計|||07|01|02|50.0%|01|02|50.0%|00|00|--|00|00|00|00|00|00|00|00:10:00"_s}));
    }

    void screenshots()
    {
        // Pictures are written only when HOOP_SCREENSHOTS names a folder; otherwise the test is
        // skipped.
        const QString folder = qEnvironmentVariable("HOOP_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set HOOP_SCREENSHOTS to a folder to save the main window's pictures");
        // Sized and shown so grab captures the window as laid out.
        form().resize(1100, 560);
        form().show();
        m_ledger->node({kRoot, kTokyo})->setExpanded(true);
        m_ledger->show({kRoot});
        QVERIFY(form().grab().save(QDir(folder).filePath(u"ledger_gamelist.png"_s)));
        m_ledger->show({kRoot, kTokyo, kTotals});
        QVERIFY(form().grab().save(QDir(folder).filePath(u"ledger_totals.png"_s)));
        m_ledger->show({kRoot, kTokyo, u"鈴木[7]"_s});
        QVERIFY(form().grab().save(QDir(folder).filePath(u"ledger_member.png"_s)));
        QVERIFY(m_ledger->option().grab().save(QDir(folder).filePath(u"ledger_option.png"_s)));
        QVERIFY(m_ledger->aboutBox().grab().save(QDir(folder).filePath(u"ledger_about.png"_s)));
        // The dialog is built for 鈴木[7]; his kind is set to 0 before FormActivate runs.
        TPlayerTouroku dialog(team(kTokyo)->Members().At(1));
        team(kTokyo)->Members().At(1)->kind = 0;
        dialog.FormActivate();
        QVERIFY(dialog.grab().save(QDir(folder).filePath(u"ledger_player.png"_s)));
    }
};

QTEST_MAIN(tst_ledger_views)
#include "tst_ledger_views.moc"
