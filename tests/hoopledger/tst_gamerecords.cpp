// Game records and the game-file loader: what a file gives, and what damaged and foreign files do.
#include <tuple>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gamefile/GameFileFormat.h"
#include "hoopledger/Tgamelist.h"
#include "support/Ledger.h"

using namespace hoopledger;
using namespace hoopledger::testing;
using namespace Qt::StringLiterals;
using LoadResult = TGameList::LoadResult;

// Tests of TGameList::AddGameFile and the records it builds. Each test writes lines to a temporary
// file with the helpers gameFile, playerBlock and writeText, loads it, and compares the result
// code, the reason text and the sides flattened to strings by describe. Data-driven tests cover
// header variants, the statistics block and its markers, damaged and cut files, size bounds,
// foreign files and line ends. The rest check FormatPlayTime, SortByDate, Score and FindSide.
// LoadResult is registered as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(LoadResult)

namespace {

// Counters in the record's slot order, to compare whole players at once.
QString describe(const TStatPlayer& player)
{
    // Every counter in the record's slot order, as decimal text, so the whole list compares as one
    // string.
    QStringList counters;
    for (const int value : player.counters)
        counters << QString::number(value);
    // Fields joined by '|': number, name, position, starter as 1 or 0, kind, the counters
    // separated by blanks, and the play time; for example "4|Sato|PG|1|0|4 2 9 6 5 3 1 7 8 10 11
    // 12 13|00:15:00".
    return QStringList{player.GetNumber(),
                       player.GetName(),
                       player.GetPosition(),
                       QString::number(player.IsStarter()),
                       QString::number(player.kind),
                       counters.join(u' '),
                       FormatPlayTime(player.PlayTime())}
        .join(u'|');
}

QStringList describe(const TGameSide& side)
{
    // The side's name comes first, then one string per player, so a side without players describes
    // as a one-element list.
    QStringList players = {side.GetName()};
    for (const TStatPlayer* player : side.Players())
        players << describe(*player);
    return players;
}

// The small game the scoring program's writer tests expect, as the file it writes.
QStringList smallGameFile()
{
    // A missing or unreadable expectation file gives an empty list.
    QFile file(QStringLiteral(HOOP_TEST_DATA "/expected_small.game.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Split on LF only; the file's final newline leaves an empty last element, which is dropped so
    // only real lines remain.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class tst_gamerecords : public QObject
{
    Q_OBJECT

private:
    // Removed with the test object; every file of a run is written here.
    QTemporaryDir m_dir;
    // Numbers the files load writes (g1.game, g2.game, …), so each load reads a fresh path.
    int m_files = 0;

    // Cleared before each load, so a reason left by an earlier file never passes for the current
    // one.
    QString m_reason; // of the last file loaded

    // Loads the lines as one game file into a fresh list.
    LoadResult load(TGameList& list, const QStringList& lines, const QString& lineEnd = u"\r\n"_s)
    {
        // Pre-incremented, so the first load writes g1.game.
        const QString path = m_dir.filePath(u"g%1.game"_s.arg(++m_files));
        // The caller picks the line end placed after each line; lineEnds passes LF and CR here as
        // well.
        writeText(path, lines, lineEnd);
        m_reason.clear();
        return list.AddGameFile(path, &m_reason);
    }

private slots:
    // A file in the scoring program's writer's form must give every header field and both sides as
    // written.
    void writtenGameLoads()
    {
        TGameList list;
        QCOMPARE(load(list, smallGameFile()), LoadResult::Added);
        QCOMPARE(list.Count(), 1);
        const TGame& game = *list.At(0);
        QCOMPARE(game.tournament, u"第5回市民大会"_s);
        QCOMPARE(game.place, u"市民体育館"_s);
        QCOMPARE(game.gameNumber, u"3"_s);
        QCOMPARE(game.date, 45430.0);
        QCOMPARE(game.time, 45430.6041666667);
        QCOMPARE(game.hasStats, 1);
        QCOMPARE(game.enabled, 1);
        // The coaches have no number: no players. Ten minutes written with 15 digits show as 10:00.
        QCOMPARE(
            describe(game.sideA),
            (QStringList{u"東京ホークス"_s, u"4|佐藤 一郎|PG|1|0|2 0 0 0 1 1 0 0 0 0 0 0 0|00:10:00"_s}));
        QCOMPARE(describe(game.sideB),
                 (QStringList{u"Osaka Bears"_s, u"7|田中|ｾﾝﾀｰ|1|0|0 2 0 0 0 0 1 0 0 1 0 0 0|00:10:00"_s}));
        // Score adds the made points in slots 0, 2 and 4: the counters "2 0 0 0 1 …" give 2 + 0 +
        // 1 = 3.
        QCOMPARE(game.sideA.Score(), 3);
        QCOMPARE(game.sideB.Score(), 0);
    }

    // The file lists the 3P pair first and the record the 2P pair first, so the first two pairs
    // swap: file 9 6 4 2 becomes slots 4 2 9 6, and the rest keep their order.
    void blockLinesGoToTheirSlots()
    {
        TGameList list;
        // File order: 3P made and missed points, 2P made and missed points, FT made and missed, fouls,
        // assists, offensive and defensive rebounds, blocks, turnovers, steals.
        const QStringList blocks = playerBlock(u"Sato"_s, u"4"_s, {9, 6, 4, 2, 5, 3, 1, 7, 8, 10, 11, 12, 13},
                                               u"0.0104166666666667"_s, true);
        // The play time 0.0104166666666667 of a day is 900 seconds, shown below as 00:15:00.
        QCOMPARE(load(list, gameFile(u"45000"_s, u"A"_s, blocks, u"B"_s, {})), LoadResult::Added);
        QCOMPARE(describe(list.At(0)->sideA),
                 (QStringList{u"A"_s, u"4|Sato|PG|1|0|4 2 9 6 5 3 1 7 8 10 11 12 13|00:15:00"_s}));
        // Only made points count: 4 (2P) + 9 (3P) + 5 (FT) = 18.
        QCOMPARE(list.At(0)->sideA.Score(), 4 + 9 + 5);
    }

    // Each row gives team A's blocks and the players describe must show for them; team B stays
    // empty.
    void playerBlocks_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QStringList>("players");
        const QString zeros = u"0 0 0 0 0 0 0 0 0 0 0 0 0"_s;
        // A block with an empty number is dropped, so only Ito remains.
        QTest::newRow("empty number drops the block")
            << playerBlock(u"Coach"_s, QString()) + playerBlock(u"Ito"_s, u"5"_s)
            << QStringList{u"5|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s};
        QTest::newRow("number 0 is a player")
            << playerBlock(u"Ito"_s, u"0"_s) << QStringList{u"0|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s};
        // A duplicate keeps the first block: its 3 is the file's first counter, which lands in
        // slot 2.
        QTest::newRow("same name and number: the second dropped")
            << playerBlock(u"Ito"_s, u"5"_s, {3}) + playerBlock(u"Ito"_s, u"5"_s, {6})
            << QStringList{u"5|Ito|PG|0|0|0 0 3 0 0 0 0 0 0 0 0 0 0|00:00:00"_s};
        // An empty name differs from "Ito" and is kept as a second player.
        QTest::newRow("an empty name is no wildcard")
            << playerBlock(u"Ito"_s, u"5"_s) + playerBlock(QString(), u"5"_s)
            << QStringList{u"5|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s,
                           u"5||PG|0|0|"_s + zeros + u"|00:00:00"_s};
        // Numbers compare as text, so "07" and "7" are different players.
        QTest::newRow("07 and 7 are two players")
            << playerBlock(u"Ito"_s, u"7"_s) + playerBlock(u"Ito"_s, u"07"_s)
            << QStringList{u"7|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s,
                           u"07|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s};
        // Block lines by index: 4 is the starter flag, 5 and 6 the file's 3P pair (slots 2 and 3),
        // 7 and 8 its 2P pair (slots 0 and 1).
        QStringList oddNumbers = playerBlock(u"Ito"_s, u"5"_s, {1, 2});
        oddNumbers[4] = u"2"_s;           // any non-zero starter value
        oddNumbers[5] = u"x"_s;           // not a whole number: 0
        oddNumbers[6] = u"99999999999"_s; // beyond 32 bits: 0
        oddNumbers[7] = u"2147483647"_s;
        oddNumbers[8] = u"-4"_s;
        QTest::newRow("odd counters")
            << oddNumbers << QStringList{u"5|Ito|PG|1|0|2147483647 -4 0 0 0 0 0 0 0 0 0 0 0|00:00:00"_s};
        QStringList endInside = playerBlock(u"Ito"_s, u"5"_s);
        // Inside a team a block's first line is taken by position, so even the end marker there
        // starts a player.
        endInside[0] = u"#STATS-END"_s;
        QTest::newRow("#STATS-END inside a team is a block's first line")
            << endInside << QStringList{u"5|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s};
        QStringList atTheBound;
        // As many identical blocks as the bound allows: duplicates collapse to one player, and the
        // count stays within the bound.
        for (int i = 0; i < gamefile::kMaxStatsEntries; ++i)
            atTheBound << playerBlock(u"Ito"_s, u"5"_s);
        QTest::newRow("as many entries as a file may hold")
            << atTheBound << QStringList{u"5|Ito|PG|0|0|"_s + zeros + u"|00:00:00"_s};
    }

    void playerBlocks()
    {
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, players);
        TGameList list;
        // Team B gets no blocks, so only team A's players are compared.
        QCOMPARE(load(list, gameFile(u"45000"_s, u"A"_s, blocks, u"B"_s, {})), LoadResult::Added);
        QCOMPARE(describe(list.At(0)->sideA), QStringList{u"A"_s} + players);
    }

    // The end marker is matched at the start of a line, so trailing text still ends the team.
    void markers_data()
    {
        QTest::addColumn<QString>("teamEnd");
        QTest::addColumn<LoadResult>("result");
        QTest::newRow("text after the marker") << u"#TEAM-END and more"_s << LoadResult::Added;
        // A blank before it: the line opens a player block that runs past the end of the file.
        QTest::newRow("blank before the marker") << u" #TEAM-END"_s << LoadResult::Damaged;
    }

    void markers()
    {
        QFETCH(QString, teamEnd);
        QFETCH(LoadResult, result);
        QStringList lines = gameFile(u"45000"_s, u"A"_s, playerBlock(u"Ito"_s, u"5"_s), u"B"_s, {});
        // indexOf gives the first #TEAM-END, which is team A's.
        lines.replace(lines.indexOf(u"#TEAM-END"_s), teamEnd);
        TGameList list;
        QCOMPARE(load(list, lines), result);
    }

    // The block is the last whole one, found by its marker at the beginning of a line: the same lines
    // the scoring program takes for it, whatever else reads like it.
    void linesThatReadLikeTheBlock_data()
    {
        QTest::addColumn<QString>("before"); // the line they stand before
        QTest::addColumn<QStringList>("inserted");
        // A marker that does not begin its line is ignored.
        QTest::newRow("marker inside a line")
            << u"Log-End"_s << QStringList{u"メモ #STATS-START"_s, u"x#STATS-START"_s};
        // Markers in the commentary precede the real block; the last whole block is the one read.
        QTest::newRow("commentary with the block's markers")
            << u"#STATS-START"_s
            << QStringList{u"Senhyou-Start"_s, u"#STATS-START"_s, u"#STATS-END"_s, u"Senhyou-End"_s};
        QTest::newRow("commentary with a whole empty block")
            << u"#STATS-START"_s
            << QStringList{u"Senhyou-Start"_s, u"#STATS-START"_s, u"#TEAM-START"_s, u"X"_s, u"0"_s,
                           u"#TEAM-END"_s,     u"#STATS-END"_s,   u"Senhyou-End"_s};
    }

    void linesThatReadLikeTheBlock()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, inserted);
        QStringList lines = gameFile(u"45000"_s, u"A"_s, playerBlock(u"伊藤"_s, u"5"_s), u"B"_s, {});
        // Inserting at at + i puts the lines, in their order, just before the chosen line.
        const qsizetype at = lines.indexOf(before);
        for (qsizetype i = 0; i < inserted.size(); ++i)
            lines.insert(at + i, inserted[i]);
        TGameList list;
        QCOMPARE(load(list, lines), LoadResult::Added);
        QCOMPARE(list.At(0)->hasStats, 1);
        // The name plus one player: the commentary's lines added no players.
        QCOMPARE(describe(list.At(0)->sideA).size(), 2);
        QCOMPARE(list.At(0)->sideA.Players().At(0)->GetName(), u"伊藤"_s);
    }

    void header_data()
    {
        // The file's first line: the magic, possibly followed by more text.
        QTest::addColumn<QString>("line1");
        // The file's seventh line (index 6), where the game number stands in every format but the
        // oldest.
        QTest::addColumn<QString>("line7");
        QTest::addColumn<QString>("gameNumber");
        // Every row but the cut one uses this magic; the last two show that text after it is
        // accepted.
        const QString magic = u"#Hooptally"_s;
        // The oldest format has neither game number nor officials: team A's marker stands at line 7.
        QTest::newRow("oldest format") << magic << QString() << QString();
        // The game number is kept as text, whatever it holds.
        QTest::newRow("number") << magic << u"12"_s << u"12"_s;
        QTest::newRow("empty") << magic << QString() << QString();
        QTest::newRow("text") << magic << u"Ａ-3"_s << u"Ａ-3"_s;
        // Followed by the officials, as the scoring program reads it back.
        QTest::newRow("typed like team A's marker") << magic << u"TeamA-Start"_s << u"TeamA-Start"_s;
        // The scoring program opens a file whose first line begins with the magic.
        QTest::newRow("magic and a blank") << u"#Hooptally "_s << u"12"_s << u"12"_s;
        QTest::newRow("magic and more") << u"#Hooptally 2.3"_s << u"12"_s << u"12"_s;
    }

    void header()
    {
        QFETCH(QString, line1);
        QFETCH(QString, line7);
        QFETCH(QString, gameNumber);
        QStringList lines = gameFile(u"45000"_s, u"A"_s, {}, u"B"_s, {});
        lines[0] = line1;
        // The oldest-format row is picked by its data tag.
        if (QByteArrayView(QTest::currentDataTag()) == "oldest format") {
            lines.removeAll(u"Official-Start"_s);
            lines.removeAll(u"Official-End"_s);
            // Dropping the game-number line moves team A's marker up to index 6.
            lines.removeAt(6);
        } else {
            lines[6] = line7;
        }
        TGameList list;
        QCOMPARE(load(list, lines), LoadResult::Added);
        QCOMPARE(list.At(0)->gameNumber, gameNumber);
    }

    // Older writers wrote no statistics block, whatever the version line of the oldest says.
    void withoutStatistics_data()
    {
        QTest::addColumn<QStringList>("lines");
        QStringList older = gameFile(u"45000"_s, u"A"_s, playerBlock(u"Ito"_s, u"5"_s), u"B"_s, {});
        // Everything before #STATS-START: the statistics block is cut away entirely.
        older = older.mid(0, older.indexOf(u"#STATS-START"_s));
        // An older version number, so a file without the block is complete.
        older[1] = u"02.02.08"_s;
        QTest::newRow("older version") << older;
        QStringList oldest = older;
        oldest[1] = u"02.03.01"_s;
        // Removes the lines from index 6 up to team A's marker, giving the oldest layout while the
        // version line stays current.
        oldest.remove(6, oldest.indexOf(u"TeamA-Start"_s) - 6);
        QTest::newRow("oldest layout with the current version") << oldest;
        // A start marker inside the commentary is no block, so the file still loads without
        // statistics.
        QTest::newRow("older version, the block's start in the commentary")
            << older + QStringList{u"Senhyou-Start"_s, u"#STATS-START"_s, u"Senhyou-End"_s};
    }

    void withoutStatistics()
    {
        QFETCH(QStringList, lines);
        TGameList list;
        QCOMPARE(load(list, lines), LoadResult::Added);
        QCOMPARE(list.At(0)->hasStats, 0);
        // Both sides come back with an empty name and no players.
        QCOMPARE(describe(list.At(0)->sideA), QStringList{QString()});
        QCOMPARE(describe(list.At(0)->sideB), QStringList{QString()});
    }

    void damaged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("reason"); // in the scoring program's words where it refuses the file
        const QStringList good = gameFile(u"45000"_s, u"A"_s, playerBlock(u"Ito"_s, u"5"_s), u"B"_s, {});
        // Copies the good file with one line replaced.
        auto with = [&good](int index, const QString& line) {
            QStringList lines = good;
            lines[index] = line;
            return lines;
        };
        const QString unreadableBlock = u"ファイルが壊れています（統計の記録が読めません）"_s;
        const QString cutBlock = u"ファイルが途中で終わっています（統計の記録が途中までです）"_s;
        // Text that is no finite number, including NaN, infinities, an overflowing exponent and an
        // empty line, is tried in the date (index 4), the time (index 5) and a player's play time,
        // the last line of team A's only block.
        for (const QString& bad : {u"nan"_s, u"inf"_s, u"-inf"_s, u"1e400"_s, u"abc"_s, QString()}) {
            const QString dateOrTime = u"ゲームファイルの日付または時間が読めません"_s;
            QTest::addRow("date %s", qPrintable(bad)) << with(4, bad) << dateOrTime;
            QTest::addRow("time %s", qPrintable(bad)) << with(5, bad) << dateOrTime;
            QTest::addRow("playing time %s", qPrintable(bad))
                << with(good.indexOf(u"#TEAM-END"_s) - 1, bad)
                << u"ファイルが壊れています（統計の記録の出場時間が読めません）"_s;
        }
        // A game file needs at least seven lines; cutAtEveryLine expects the same limit.
        QTest::newRow("six lines") << good.mid(0, 6) << u"ゲームファイルが途中で切れています"_s;
        // The magic with a trailing blank is still recognized, so a cut file of this kind is
        // damaged rather than foreign.
        QTest::newRow("magic and a blank, cut")
            << QStringList{u"#Hooptally "_s, u"02.03.01"_s} << u"ゲームファイルが途中で切れています"_s;
        // A block holds two teams; a third team block before #STATS-END makes it unreadable.
        QStringList third = good;
        third.insert(third.indexOf(u"#STATS-END"_s), u"#TEAM-START"_s);
        third.insert(third.indexOf(u"#STATS-END"_s), u"C"_s);
        third.insert(third.indexOf(u"#STATS-END"_s), u"0"_s);
        third.insert(third.indexOf(u"#STATS-END"_s), u"#TEAM-END"_s);
        QTest::newRow("third team block") << third << unreadableBlock;
        // Five lines before team A's end marker falls inside Ito's block.
        QTest::newRow("file ends inside a player block")
            << good.mid(0, good.indexOf(u"#TEAM-END"_s) - 5) << cutBlock;
        QStringList pastTheBound;
        // More blocks than kMaxStatsEntries: the count is refused, though the duplicates would
        // collapse to one player.
        for (int i = 0; i < 10002; ++i)
            pastTheBound << playerBlock(u"Ito"_s, u"5"_s);
        QTest::newRow("more entries in a team than a file may hold")
            << gameFile(u"45000"_s, u"A"_s, pastTheBound, u"B"_s, {})
            << u"統計の記録が上限（1 チーム 256 件）を超えています"_s;
        // The current writer always ends with the block; a start marker without a whole block after it
        // is a block cut short, whatever the version.
        QTest::newRow("current version cut before its block")
            << good.mid(0, good.indexOf(u"#STATS-START"_s))
            << u"ファイルが途中で終わっています（統計の記録がありません）"_s;
        // With an older version the block is optional, but a start marker without a whole block is
        // still a cut.
        QStringList olderCut = good.mid(0, good.indexOf(u"#TEAM-END"_s));
        olderCut[1] = u"02.02.08"_s;
        QTest::newRow("older version cut in its block") << olderCut << cutBlock;
        // A block holds both teams: the markers typed into a commentary are none.
        QStringList markersInCommentary = good.mid(0, good.indexOf(u"#TEAM-END"_s));
        const qsizetype logEnd = markersInCommentary.indexOf(u"Log-End"_s);
        const QStringList commentary = {u"Senhyou-Start"_s, u"#STATS-START"_s, u"#STATS-END"_s,
                                        u"Senhyou-End"_s};
        for (qsizetype i = 0; i < commentary.size(); ++i)
            markersInCommentary.insert(logEnd + 1 + i, commentary[i]);
        QTest::newRow("cut in its block, the commentary holding the block's markers")
            << markersInCommentary << cutBlock;
        // Moving the log after the block puts Log-Start after #STATS-END, which is refused.
        QStringList blockBeforeLog = good;
        blockBeforeLog.removeAll(u"Log-Start"_s);
        blockBeforeLog.removeAll(u"Log-End"_s);
        blockBeforeLog << u"Log-Start"_s << u"Log-End"_s;
        QTest::newRow("block before the log")
            << blockBeforeLog << u"ファイルが壊れています（#STATS-END の後に Log-Start があります）"_s;
        QStringList teamAEndMissing = good;
        teamAEndMissing.removeAll(u"TeamA-End"_s);
        QTest::newRow("team A's end missing")
            << teamAEndMissing << u"ファイルが壊れています（TeamA-End がありません）"_s;
    }

    void damaged()
    {
        QFETCH(QStringList, lines);
        TGameList list;
        QCOMPARE(load(list, lines), LoadResult::Damaged);
        // A damaged file adds nothing to the list.
        QCOMPARE(list.Count(), 0);
        // The reason must be exactly the row's text, and empty for no text.
        QTEST(m_reason, "reason");
    }

    // What the scoring program refuses, past a bound of what a file may hold, is named with the
    // damaged files; at the bound it loads.
    void bounds_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Rows with 0 keep the file as written; otherwise newlines are appended up to exactly this
        // size.
        QTest::addColumn<qint64>("bytes"); // the file grown to this size, 0 as written
        QTest::addColumn<LoadResult>("result");
        QTest::addColumn<QString>("reason");
        const QStringList good = gameFile(u"45000"_s, u"A"_s, playerBlock(u"Ito"_s, u"5"_s), u"B"_s, {});
        // A section's lines, put in the writer's place; what they hold does not count.
        auto with = [&good](const QString& section, const QString& after, qsizetype count) {
            QStringList lines = good;
            const qsizetype start = lines.indexOf(section + u"-Start"_s);
            if (start >= 0)
                lines.remove(start, lines.indexOf(section + u"-End"_s) - start + 1);
            const QStringList body = QStringList{section + u"-Start"_s} + QStringList(count, u"x"_s) +
                                     QStringList{section + u"-End"_s};
            qsizetype at = lines.indexOf(after) + 1;
            for (const QString& line : body)
                lines.insert(at++, line);
            return lines;
        };
        // Each section with its line bound and the reason for passing it; every section is tried
        // at the bound (loads) and one past it (damaged).
        const std::tuple<const char*, QString, int, QString> sections[] = {
            {"log", u"Log"_s, gamefile::kMaxLogEntries, u"ログが上限（20000 件）を超えています"_s},
            {"team", u"TeamB"_s, gamefile::kMaxTeamLines,
             u"メンバーが上限（1 チーム 255 人）を超えています"_s},
            {"options", u"Option"_s, gamefile::kMaxOptionLines,
             u"オプションが上限（100 行）を超えています"_s},
            {"commentary", u"Senhyou"_s, gamefile::kMaxCommentaryLines,
             u"戦評が上限（1000 行）を超えています"_s}};
        // Where each section goes: the log and the options after TeamB-End, team B's members in
        // their own place after TeamA-End, the commentary after Log-End.
        const QString after[] = {u"TeamB-End"_s, u"TeamA-End"_s, u"TeamB-End"_s, u"Log-End"_s};
        for (std::size_t i = 0; i < std::size(sections); ++i) {
            const auto& [name, section, most, said] = sections[i];
            QTest::addRow("%s at its bound", name)
                << with(section, after[i], most) << qint64(0) << LoadResult::Added << QString();
            QTest::addRow("%s past its bound", name)
                << with(section, after[i], most + 1) << qint64(0) << LoadResult::Damaged << said;
        }
        // One entry more than the bound in team B; every number is empty, so the entries are
        // counted even though each would be dropped.
        QStringList entries;
        for (int i = 0; i <= gamefile::kMaxStatsEntries; ++i)
            entries << playerBlock(u"Ito"_s, QString());
        QTest::newRow("statistics entries past their bound")
            << gameFile(u"45000"_s, u"A"_s, {}, u"B"_s, entries) << qint64(0) << LoadResult::Damaged
            << u"統計の記録が上限（1 チーム 256 件）を超えています"_s;
        // Grown with empty lines after the block, which no reader looks at.
        QTest::newRow("bytes at their bound")
            << good << gamefile::kMaxGameFileBytes << LoadResult::Added << QString();
        QTest::newRow("bytes past their bound")
            << good << gamefile::kMaxGameFileBytes + 1 << LoadResult::Damaged
            << u"ファイルの大きさが上限（2 MB）を超えています"_s;
        // A commentary paragraph may be longer than any other line.
        for (const qsizetype length :
             {gamefile::kMaxCommentaryLineBytes, gamefile::kMaxCommentaryLineBytes + 1}) {
            QStringList lines = good;
            // The commentary goes right after Log-End, its place in the writer's order.
            const qsizetype at = lines.indexOf(u"Log-End"_s) + 1;
            lines.insert(at, u"Senhyou-End"_s);
            lines.insert(at, QString(length, u'x'));
            lines.insert(at, u"Senhyou-Start"_s);
            const bool past = length > gamefile::kMaxCommentaryLineBytes;
            // Inserted at `at` in reverse, so the order is Start, long line, End; the long line is
            // at index at + 1, which is line at + 2 counting from one.
            QTest::addRow("a commentary line %s its bound", past ? "past" : "at")
                << lines << qint64(0) << (past ? LoadResult::Damaged : LoadResult::Added)
                << (past ? u"1 行の長さが上限（10000 バイト）を超えています（戦評、%1 行目）"_s.arg(at + 2)
                         : QString());
        }
        for (const qsizetype length : {gamefile::kMaxLineBytes, gamefile::kMaxLineBytes + 1}) {
            QStringList lines = good;
            // Index 2 is the tournament line; "x" takes one byte in CP932, so the length in
            // characters is the length in bytes.
            lines[2] = QString(length, u'x');
            const bool past = length > gamefile::kMaxLineBytes;
            QTest::addRow("a tournament line %s its bound", past ? "past" : "at")
                << lines << qint64(0) << (past ? LoadResult::Damaged : LoadResult::Added)
                << (past ? u"1 行の長さが上限（4096 バイト）を超えています（ヘッダー、3 行目）"_s
                         : QString());
        }
    }

    void bounds()
    {
        QFETCH(QStringList, lines);
        QFETCH(qint64, bytes);
        QFETCH(LoadResult, result);
        // One fixed path, overwritten by each row.
        const QString path = m_dir.filePath(u"bound.game"_s);
        writeText(path, lines);
        if (bytes > 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            // Pads with newlines from the written size up to the row's byte count.
            QVERIFY(file.write(QByteArray(bytes - file.size(), '\n')) > 0);
        }
        TGameList list;
        QString reason;
        QCOMPARE(list.AddGameFile(path, &reason), result);
        // A refused file adds nothing; a file at every bound adds exactly one game.
        QCOMPARE(list.Count(), result == LoadResult::Added ? 1 : 0);
        QTEST(reason, "reason");
    }

    // A game file cut after every line: never half a game. The current writer always writes the
    // statistics block; a file of an older one without it loads, without statistics.
    void cutAtEveryLine_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("current version") << u"02.03.01"_s;
        QTest::newRow("older version") << u"02.02.08"_s;
    }

    // Loads every prefix of the small game: 0 lines is an empty file (not a game), 1 to 6 lines a
    // cut header, and otherwise any cut is damaged. The exception is an older version cut before
    // #STATS-START, which loads without statistics. Only the whole file has hasStats set.
    void cutAtEveryLine()
    {
        QFETCH(QString, version);
        QStringList full = smallGameFile();
        full[1] = version;
        // Any version other than the current one counts as older here.
        const bool older = version != gamefile::kVersion;
        // kept <= statsStart means the prefix stops before the #STATS-START line.
        const qsizetype statsStart = full.indexOf(u"#STATS-START"_s);
        for (qsizetype kept = 0; kept <= full.size(); ++kept) {
            TGameList list;
            const LoadResult result = load(list, full.mid(0, kept));
            const LoadResult expected = kept == 0                     ? LoadResult::NotAGame
                                        : kept < 7                    ? LoadResult::Damaged
                                        : older && kept <= statsStart ? LoadResult::Added
                                        : kept < full.size()          ? LoadResult::Damaged
                                                                      : LoadResult::Added;
            QVERIFY2(result == expected, qPrintable(u"kept %1 lines"_s.arg(kept)));
            QCOMPARE(list.Count(), result == LoadResult::Added ? 1 : 0);
            if (result == LoadResult::Added)
                QCOMPARE(list.At(0)->hasStats, kept == full.size() ? 1 : 0);
        }
    }

    void notAGame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // A misspelled magic, to check the first line must begin with the exact magic.
        QTest::newRow("wrong magic") << QByteArray("#Hooptaly\r\n02.03.01\r\n");
        QTest::newRow("member file") << QByteArray("#Hooproster\r\nA,1,4,Sato,PG,Starter,,\r\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x81", 5);
    }

    void notAGame()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(u"foreign.game"_s);
        writeBytes(path, bytes);
        TGameList list;
        // Without a reason pointer; the default applies.
        QCOMPARE(list.AddGameFile(path), LoadResult::NotAGame);
        // A missing file and a folder are also not games, and neither adds to the list.
        QCOMPARE(list.AddGameFile(m_dir.filePath(u"missing.game"_s)), LoadResult::NotAGame);
        QCOMPARE(list.AddGameFile(m_dir.path()), LoadResult::NotAGame);
        QCOMPARE(list.Count(), 0);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("CRLF") << u"\r\n"_s;
        QTest::newRow("LF") << u"\n"_s;
        QTest::newRow("CR") << u"\r"_s;
    }

    void lineEnds()
    {
        QFETCH(QString, lineEnd);
        TGameList list;
        QCOMPARE(load(list, smallGameFile(), lineEnd), LoadResult::Added);
        // Any of the three line ends splits the file into the same lines.
        QCOMPARE(list.At(0)->sideA.Players().Count(), 1);
        QCOMPARE(list.At(0)->sideB.GetName(), u"Osaka Bears"_s);
    }

    // Play time in days, shown as hours:minutes:seconds rounded to the nearest second; hours are
    // not wrapped at 24.
    void formatPlayTime_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << u"00:00:00"_s;
        // Ten minutes written to 15 digits falls a hair short of 600 seconds and rounds up to
        // 10:00.
        QTest::newRow("ten minutes as written") << 0.00694444444444444 << u"00:10:00"_s;
        QTest::newRow("ten minutes exactly") << 1.0 / 144 << u"00:10:00"_s;
        QTest::newRow("a day and a half") << 1.5 << u"36:00:00"_s;
        QTest::newRow("123:04:05") << (123 * 3600 + 4 * 60 + 5) / 86400.0 << u"123:04:05"_s;
        // Rounded to the nearest second: 59.4 s gives 59, while 59.6 s gives 00:01:00.
        QTest::newRow("59.4 seconds") << 59.4 / 86400 << u"00:00:59"_s;
        QTest::newRow("59.6 seconds") << 59.6 / 86400 << u"00:01:00"_s;
        // A negative time keeps its sign before the hours.
        QTest::newRow("negative") << -61.0 / 86400 << u"-00:01:01"_s;
        QTest::newRow("huge") << 1e300 << u"277777777777:46:40"_s;
    }

    void formatPlayTime()
    {
        QFETCH(double, time);
        QFETCH(QString, text);
        QCOMPARE(FormatPlayTime(time), text);
    }

    // Team A's name is set to the date text, so the sorted order can be read back.
    void sortByDate()
    {
        TGameList list;
        for (const QString& date : {u"45413"_s, u"45415"_s, u"45413.9"_s, u"45413"_s})
            QCOMPARE(load(list, gameFile(date, date, {}, u"B"_s, {})), LoadResult::Added);
        list.SortByDate();
        QStringList order;
        for (const TGame* game : list)
            order << game->sideA.GetName();
        // Equal dates keep their load order; the time of day in a date counts.
        QCOMPARE(order, (QStringList{u"45413"_s, u"45413"_s, u"45413.9"_s, u"45415"_s}));
    }

    void scoreAndSides()
    {
        // In file order Ito's made points are 3 (3P), 4 (2P) and 2 (FT), for 9. Sato's are −10 and
        // 1, for −9, which counts as nothing. Kato's made slots are all 0. The side scores 9.
        const QStringList a = playerBlock(u"Ito"_s, u"5"_s, {3, 0, 4, 0, 2}) +
                              playerBlock(u"Sato"_s, u"6"_s, {0, 0, -10, 0, 1}) +
                              playerBlock(u"Kato"_s, u"7"_s, {0, 9, 0, 9, 0, 9, 9, 9, 9, 9, 9, 9, 9});
        TGameList list;
        QCOMPARE(load(list, gameFile(u"45000"_s, u"Same"_s, a, u"Same"_s, {})), LoadResult::Added);
        TGame& game = *list.At(0);
        // Misses, fouls and the rest are no points; a player below zero adds nothing.
        QCOMPARE(game.sideA.Score(), 9);
        // Both sides share the name, and FindSide gives side A first.
        QCOMPARE(game.FindSide(u"Same"_s), &game.sideA);
        // After a rename the old name finds side B; the match is case-sensitive, so "other" finds
        // nothing.
        game.sideA.SetName(u"Other"_s);
        QCOMPARE(game.FindSide(u"Same"_s), &game.sideB);
        QCOMPARE(game.FindSide(u"Other"_s), &game.sideA);
        QCOMPARE(game.FindSide(u"other"_s), nullptr);
        QCOMPARE(PeriodCount(), 7);
    }
};

QTEST_MAIN(tst_gamerecords)
#include "tst_gamerecords.moc"
