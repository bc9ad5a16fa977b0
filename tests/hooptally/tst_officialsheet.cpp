// The official score-sheet picture: the JPEG file, where its lines and marks stand, the live sheets
// left as they were, failures, and the command that saves it.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <cstdlib>

#include "hooptally/Common.h"
#include "hooptally/THooptallyForm.h"
#include "hooptally/Tgridctrl.h"
#include "hooptally/Tsaveofficial.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/StringGrid.h"
#include "support/PictureHelpers.h"
#include "support/Program.h"
#include "support/ReportGame.h"

using namespace hooptally;
using namespace hooptally::testing;
using namespace Qt::StringLiterals;

namespace {

// Left edge, in pixels, of both team sheets in the picture; every grid position below is built
// from it and the 17-pixel pitch.
constexpr int kSheetLeft = 13;
constexpr int kPitch = 17;

// The bottom of the game information block: three rows as high as a caption at 14 points and a
// name at 11 points, below the title.
int infoBottom()
{
    // The one-pixel scratch image only gives the canvas something to measure text against; nothing
    // drawn on it is kept.
    QImage scratch(1, 1, QImage::Format_RGB32);
    platform::Canvas canvas(&scratch);
    canvas.Font.Size = 14;
    // The title starts at y 20 and is measured at 14 points, with one more pixel before the
    // information rows begin.
    const int top = 20 + canvas.TextHeight(u"BASKET BALL SCORE"_s) + 1;
    const int h14 = canvas.TextHeight(u"Referee"_s);
    canvas.Font.Size = 11;
    // One row is a 14-point caption over an 11-point name, so its height is the sum of the two;
    // three such rows plus a 13-pixel margin give the bottom.
    const int a = h14 + canvas.TextHeight(u"審判員氏名"_s);
    return top + 3 * a + 13;
}

// Counts pixels with lightness below 100 from row from to row to, both ends included, so a line
// running down the whole span gives to - from + 1.
int darkInColumn(const QImage& image, int x, int from, int to)
{
    int dark = 0;
    for (int y = from; y <= to; ++y)
        dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    return dark;
}

// Lines may fall one pixel either side of their place: the widest run of the three rows.
int darkNearRow(const QImage& image, int y, int from, int to)
{
    int most = 0;
    // Taking the maximum rather than the sum keeps a line that lands across two neighbouring rows
    // from being counted twice.
    for (int dy = -1; dy <= 1; ++dy)
        most = std::max(most, darkPixelsInRow(image, y + dy, from, to, 100));
    return most;
}

// Renders into the program's folder and reads the file back, so the result is what reached disk; a
// null image means Render did not return 1.
QImage renderSheet(Program& program, const QString& name = u"sheet.jpeg"_s)
{
    TSaveOfficial picture(program.path(name));
    if (picture.Render(TSaveOfficial::kOfficialSheet) != 1)
        return {};
    return QImage(program.path(name));
}

} // namespace

class tst_officialsheet : public QObject
{
    Q_OBJECT
private slots:
    void pictureSizeAndLook()
    {
        Program program;
        playReportGame(program);
        TSaveOfficial picture(program.path(u"sheet.jpeg"_s));
        QCOMPARE(picture.Render(TSaveOfficial::kOfficialSheet), 1);
        // Reading the JPEG back checks the saved file rather than the picture held in memory.
        const QImage image(program.path(u"sheet.jpeg"_s));
        QCOMPARE(image.size(), QSize(672, 950));
        // For a look at the picture.
        picture.Picture().save(QCoreApplication::applicationDirPath() + u"/officialsheet.png"_s);
    }

    void linesWhereTheLayoutPutsThem()
    {
        Program program;
        playReportGame(program);
        const QImage image = renderSheet(program);
        const int y3 = infoBottom();
        // The information block's frame: 10 to 642 wide, down to y3.
        QVERIFY(darkInColumn(image, 10, 40, y3 - 5) > y3 - 50);
        QVERIFY(darkInColumn(image, 641, 40, y3 - 5) > y3 - 50);
        // The scan from 20 to 630 covers 611 pixels, and more than 580 dark leaves room for 30
        // light ones.
        QVERIFY(darkNearRow(image, y3, 20, 630) > 580);
        // Team A's sheet from 13 across, 20 rows of 17 pixels; team B's 21
        // pitches and 10 pixels lower.
        const int top = y3 + 13;
        // 21 pitches are 357 pixels, so team B's sheet starts 367 pixels below team A's.
        const int teamBTop = top + 21 * kPitch + 10;
        for (const int sheetTop : {top, teamBTop}) {
            // Left edge: from 5 below the top to 19 pitches down is 319 pixels, of which more than
            // 255 must be dark.
            QVERIFY(darkInColumn(image, kSheetLeft, sheetTop + 5, sheetTop + 19 * kPitch) > 15 * kPitch);
            // The bottom edge lies 340 pixels down and is scanned 2 pixels in from each end, so
            // the vertical edges do not count towards it.
            QVERIFY(darkNearRow(image, sheetTop + 20 * kPitch, kSheetLeft + 2, kSheetLeft + 20 * kPitch - 2) >
                    15 * kPitch);
        }
        // Nothing between the sheets.
        QCOMPARE(darkPixelsInRow(image, top + 20 * kPitch + 5, kSheetLeft, kSheetLeft + 20 * kPitch, 100), 0);
        // The running score beside team B's sheet, as high as 41 rows.
        const int runLeft = kSheetLeft + 20 * kPitch + 3;
        // runLeft is 13 + 340 + 3 = 356, just right of the sheets; from top + 5 to top + 680, more
        // than 595 pixels must be dark.
        QVERIFY(darkInColumn(image, runLeft, top + 5, top + 40 * kPitch) > 35 * kPitch);
    }

    void scoredPointIsSlashedInItsPeriodColour()
    {
        Program program;
        playReportGame(program);
        const QImage image = renderSheet(program);
        const int top = infoBottom() + 13;
        const int runLeft = kSheetLeft + 20 * kPitch + 3;
        const SheetGridControl* run = program.form().TeamGrids().Run();
        // 佐藤's two points in the first period: the first slashed number of team A's numbers.
        const int column = 1;
        int row = -1;
        // The row < 0 test in the loop condition stops the search at the first score-number cell
        // that carries an action.
        for (int r = 0; r < run->rows && row < 0; ++r) {
            const TCell* area = run->SheetGridCellAt(column, r);
            if (area && area->kind == kScoreNumberColumn && HasAction(area->action))
                row = r;
        }
        // The report game puts that first scored number in row 2.
        QCOMPARE(row, 2);
        const QColor period = platform::toQColor(GetPeriodColor(0));
        // The slash runs from the top right to the bottom left of the cell: its middle is on it.
        const QPoint middle(runLeft + column * kPitch + 1 + 8, top + row * kPitch + 1 + 8);
        bool found = false;
        // The middle and its two diagonal neighbours are tried, so a slash drawn one pixel off
        // still passes.
        for (int d = -1; d <= 1 && !found; ++d)
            found = near(image.pixelColor(middle + QPoint(d, d)), period, 60);
        // On failure the message shows the colour actually found at the middle.
        QVERIFY2(found, qPrintable(image.pixelColor(middle).name()));
        // The top left corner of the same cell is not on it.
        QVERIFY(!near(image.pixelColor(middle - QPoint(6, 6)), period, 60));
    }

    void liveSheetsLeftAsTheyWere()
    {
        Program program;
        playReportGame(program);
        platform::StringGrid* run = program.form().GridRun;
        platform::StringGrid* teamA = program.form().GridTeamA;
        QList<int> before;
        // Widths are recorded before rendering, so any width the render leaves changed shows up as
        // a difference.
        for (int c = 0; c < run->ColCount(); ++c)
            before << run->ColWidths(c);
        const int rowHeight = teamA->DefaultRowHeight();
        const int colWidth = teamA->DefaultColWidth();
        QVERIFY(!renderSheet(program).isNull());
        QList<int> after;
        for (int c = 0; c < run->ColCount(); ++c)
            after << run->ColWidths(c);
        QCOMPARE(after, before);
        // Column 4 is also held to 10 on its own, so a render that shows its own width there would
        // not pass by chance.
        QCOMPARE(run->ColWidths(4), 10);
        QCOMPARE(teamA->DefaultRowHeight(), rowHeight);
        QCOMPARE(teamA->DefaultColWidth(), colWidth);
    }

    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("target");
        // Neither target can be written as a file: one lies in a folder that does not exist, the
        // other names the folder made below.
        QTest::newRow("folder missing") << "missing/sheet.jpeg";
        QTest::newRow("a folder") << "folder";
    }
    void unwritableTarget()
    {
        QFETCH(QString, target);
        Program program;
        playReportGame(program);
        // The folder is made in both rows; only in the second is it the target itself.
        QVERIFY(QDir(program.folder()).mkdir(u"folder"_s));
        // Counting dialogs first lets the test require that Render shows none of its own.
        const qsizetype prompts = program.dialogs().shown().size();
        TSaveOfficial picture(program.path(target));
        QCOMPARE(picture.Render(TSaveOfficial::kOfficialSheet), 0);
        // No message here: the caller says it once.
        QCOMPARE(program.dialogs().shown().size(), prompts);
        QVERIFY(!QFileInfo(program.path(target)).isFile());
        // No file at the target and no JPEG in the folder, so a failed render leaves nothing
        // partial behind.
        QCOMPARE(QDir(program.folder()).entryList({"*.jpeg"}, QDir::Files), QStringList());
    }

    void splitTeamName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("single-byte halves") << u"ABCDEFGH"_s << 2 << QStringList{u"ABCD"_s, u"EFGH"_s};
        // The kanji rows check that a cut never splits a character: a cut that would fall inside
        // one moves past it.
        QTest::newRow("cut at a character's end") << u"東京AB"_s << 2 << QStringList{u"東京"_s, u"AB"_s};
        QTest::newRow("cut inside a character moves on") << u"A東京"_s << 2 << QStringList{u"A東"_s, u"京"_s};
        QTest::newRow("three lines") << u"ABC東京"_s << 3 << QStringList{u"AB"_s, u"C東"_s, u"京"_s};
        QTest::newRow("three lines of kanji") << u"東京大阪名古屋"_s << 3
                                              << QStringList{u"東京"_s, u"大阪"_s, u"名古屋"_s};
    }
    void splitTeamName()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitTeamName(name, lines), parts);
    }

    void fitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("expected");
        // FitText is expected to raise a small size to 19 at most, keep a size of 20 or more that
        // fits, and fall back to 1 when the rectangle is too small or the text too long.
        QTest::newRow("grows to 19 at most") << u"大会名"_s << 8 << QRect(0, 0, 600, 300) << 19;
        QTest::newRow("20 or more that fits stays") << u"大会名"_s << 22 << QRect(0, 0, 600, 300) << 22;
        QTest::newRow("nothing fits gives 1") << u"大会名"_s << 12 << QRect(0, 0, 2, 2) << 1;
        QTest::newRow("a text as long as a line gives 1")
            << u"大会名"_s.repeated(680) << 12 << QRect(0, 0, 600, 300) << 1;
    }
    void fitText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QRect, rect);
        QFETCH(int, expected);
        // The scratch image only gives the canvas a surface to measure on.
        QImage scratch(10, 10, QImage::Format_RGB32);
        platform::Canvas canvas(&scratch);
        canvas.Font.Size = start;
        FitText(canvas, rect, text);
        QCOMPARE(canvas.Font.Size, expected);
    }

    // The command: the game file's name with ".jpeg" in its folder, the overwrite question, the
    // failure said once.
    void saveCommand()
    {
        Program program;
        playReportGame(program);
        // A name with an extra dot checks that only the last extension is replaced:
        // final.2024.game becomes final.2024.jpeg.
        program.form().SetCurrentGameFile(program.path(u"final.2024.game"_s));
        const QString target = program.path(u"final.2024.jpeg"_s);
        // The save dialog is primed with the target before the click, and the options the command
        // gave it are read back afterwards.
        program.dialogs().expectSaveFile(target);
        program.form().OfficialSaveClick();
        const auto& options = program.dialogs().lastFileOptions();
        QCOMPARE(options.fileName, u"final.2024.jpeg"_s);
        QCOMPARE(options.defaultExt, u"jpeg"_s);
        QCOMPARE(options.filter, u"jpeg(*.jpeg)|*.jpeg|すべてのファイル (*.*)|*.*"_s);
        // Canonical paths are compared, so two ways of writing the same folder still match.
        QCOMPARE(QFileInfo(options.initialDir).canonicalFilePath(), QFileInfo(program.folder()).canonicalFilePath());
        QCOMPARE(QImage(target).size(), QSize(672, 950));
    }

    void existingFileAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(platform::mrYes);
        QTest::newRow("no") << int(platform::mrNo);
    }
    void existingFileAsksFirst()
    {
        QFETCH(int, answer);
        Program program;
        playReportGame(program);
        const QString target = program.path(u"old.jpeg"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file holds three bytes that are no image, so loading it gives a null image until
        // the command overwrites it.
        old.write("old");
        old.close();
        program.dialogs().expectSaveFile(target).expectMessage(u"上書きしますよろしいですか？"_s, answer);
        program.form().OfficialSaveClick();
        // Only a yes answer lets the picture be written; after no, the old bytes stay and load as
        // null.
        QCOMPARE(QImage(target).isNull(), answer != platform::mrYes);
    }

    void failureSaidOnce()
    {
        Program program;
        playReportGame(program);
        // The save goes through the command rather than the click, and the missing folder makes it
        // fail.
        program.dialogs().expectSaveFile(program.path(u"missing/sheet.jpeg"_s)).expectMessage(u"保存に失敗しました"_s);
        program.command(kSaveOfficial);
        // Render shows no message of its own, so exactly one failure message means the caller
        // reported it once.
        QCOMPARE(program.dialogs().shown().filter(u"保存に失敗しました"_s).size(), 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot in order, each data slot feeding
// its test once per row.
QTEST_MAIN(tst_officialsheet)
#include "tst_officialsheet.moc"
