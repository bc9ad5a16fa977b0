// The settings dialog and its file, window placements, the About box and the debug window.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "hooptally/Common.h"
#include "hooptally/TAboutBox.h"
#include "hooptally/TOption.h"
#include "hooptally/Tdbgform.h"
#include "hooptally/Texecute.h"
#include "hooptally/Tstats.h"
#include "platform/Colors.h"
#include "platform/IniFile.h"
#include "platform/StringGrid.h"
#include "platform/testing/NonRegularFiles.h"
#include "support/Program.h"

using namespace hooptally;
using namespace hooptally::testing;

namespace {

// Checks the settings dialog TOption against its INI file, along with the About box, the debug
// window and the layout of the program's forms. Most tests build a Program from INI text, take its
// TOption and either compare widget state or read the raw file back with readBytes to compare
// bytes. The file-based tests cover reading values that are valid, out of range or not numbers;
// writing them back in a fixed order; keeping keys that others changed in the meantime; and
// reporting a file that cannot be written. kProgramFolder is a marker in load_data rows that
// load() swaps for the program's absolute folder, because that folder exists only once the Program
// is built.
const QString kProgramFolder = QStringLiteral("<folder>");

// Gathers the indices of statistic switches that are off, in ascending order, so they compare
// directly with a row's off list; a dialog with every switch on gives an empty list.
QList<int> uncheckedSwitches(const TOption& option)
{
    QList<int> off;
    for (int i = 0; i < option.StatSwitchCount(); ++i) {
        if (!option.StatSwitch(i))
            off << i;
    }
    return off;
}

// Builds the exact [Kojin] section a save is expected to end with: 13 CRLF lines "i=1" or "i=0".
// For example, off {7} gives 0=1 through 6=1, then 7=0, then 8=1 through 12=1.
QByteArray kojinBlock(const QList<int>& off)
{
    QByteArray block = "[Kojin]\r\n";
    for (int i = 0; i < 13; ++i)
        block += QByteArray::number(i) + (off.contains(i) ? "=0\r\n" : "=1\r\n");
    return block;
}

// Returns the visible text of a label, any QAbstractButton (push, check or radio) or a group box's
// title. Any other widget gives an empty string, which checkLayout takes as having no text to fit.
QString widgetText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

// Direct children lie inside their parent, do not overlap one another, show their whole text in a
// font that has every glyph of it, and so on down the tree.
void checkLayout(const QWidget* parent)
{
    // Only direct children are taken here and nested ones are reached by the recursion below, so
    // each geometry is compared in its own parent's coordinates.
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<const QWidget*> placed;
    for (const QWidget* child : children) {
        // Hidden widgets take no room, and windows have coordinates of their own, so neither is
        // measured against the parent.
        if (child->isHidden() || child->isWindow())
            continue;
        const QString what = child->objectName() + QLatin1Char(' ') + widgetText(child);
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so this fails if the
        // child sticks out on any side.
        QVERIFY2(parent->rect().contains(child->geometry()),
                 qPrintable(what + QStringLiteral(" outside its parent")));
        // Each child is compared only with the siblings accepted before it, so every pair is
        // checked once.
        for (const QWidget* other : placed) {
            QVERIFY2(!child->geometry().intersects(other->geometry()),
                     qPrintable(what + QStringLiteral(" overlaps ") + other->objectName() + QLatin1Char(' ') +
                                widgetText(other)));
        }
        placed << child;
        const QString text = widgetText(child);
        if (qobject_cast<const QPushButton*>(child)) {
            // A button's size hint asks for a minimum width beyond its text.
            QVERIFY2(child->fontMetrics().horizontalAdvance(text) + 6 <= child->width(),
                     qPrintable(what + QStringLiteral(" is cut")));
        } else if (!text.isEmpty() && !qobject_cast<const QGroupBox*>(child)) {
            // Labels and non-push buttons must be at least as wide as their size hint; group boxes
            // skip this check, and their children are measured by the recursion instead.
            QVERIFY2(child->sizeHint().width() <= child->width(),
                     qPrintable(what + QStringLiteral(" is cut")));
            // Height gets 2 pixels of slack: a hint of 18 passes a widget 16 high but fails one 15
            // high.
            QVERIFY2(child->sizeHint().height() <= child->height() + 2,
                     qPrintable(what + QStringLiteral(" is cut")));
        }
        // The glyph check uses the child's own font, so a font set on one widget is the font that
        // must cover its text.
        const QFontMetrics metrics(child->font());
        for (const QChar c : text)
            QVERIFY2(c.isSpace() || metrics.inFont(c),
                     qPrintable(what + QStringLiteral(" has no glyph for ") + c));
        // Abstract scroll areas and compound widgets have private children of their own.
        if (qobject_cast<const QGroupBox*>(child) || child->objectName().startsWith(QLatin1String("Panel")))
            checkLayout(child);
    }
}

// Shows the widget and waits until it is exposed, so grab() renders real pixels, then writes a PNG
// named from name, e.g. "option" gives /tmp/hooptally_option.png. The widget is left shown.
void saveShot(QWidget& widget, const QString& name)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QString path = QStringLiteral("/tmp/hooptally_") + name + QStringLiteral(".png");
    QVERIFY(widget.grab().save(path));
}

} // namespace

// Qt Test runs the slots in declaration order; each *_data slot builds a table, and the matching
// slot runs once per row, fetching columns by name with QFETCH.
class tst_option : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives INI text and what the dialog should show after loading it. A PlayTime outside
    // 0..19, or one that is not a number, is expected to fall back to index 5, the same as having
    // no file at all.
    void load_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("logPath");
        QTest::addColumn<int>("playTime");
        QTest::addColumn<bool>("miniBasket");
        QTest::addColumn<int>("colorA");
        QTest::addColumn<int>("colorB");
        QTest::addColumn<QList<int>>("off");
        QTest::addColumn<QString>("teamA");
        // The colours expected when the file gives none, or gives one that cannot be used.
        const int a = kDefaultTeamAColor;
        const int b = kDefaultTeamBColor;
        QTest::newRow("no file") << QString() << kProgramFolder << kProgramFolder << 5 << false << a << b
                                 << QList<int>{} << QString();
        QTest::newRow("empty folder keys")
            << QStringLiteral("[Option]\nFilePath=\nLogPath=   ") << kProgramFolder << kProgramFolder << 5
            << false << a << b << QList<int>{} << QString();
        // Covers a lower-case section name, a Windows path with half-width katakana kept as
        // written, PlayTime=0 for index 0, Kojin 7=2 counting as on, and TeamBColor=-1 falling
        // back to the default.
        QTest::newRow("stored values")
            << QStringLiteral("[option]\nFilePath=C:\\data\\ﾁｰﾑ\nLogPath=/games\nPlayTime=0\n"
                              "[Initialize]\nTeamA=東京.member\nMiniBasket=1\nTeamAColor=255\nTeamBColor=-1\n"
                              "[Kojin]\n3=0\n7=2\n12=0")
            << QStringLiteral("C:\\data\\ﾁｰﾑ") << QStringLiteral("/games") << 0 << true << 255 << b
            << QList<int>{3, 12} << QStringLiteral("東京.member");
        QTest::newRow("last period length")
            << QStringLiteral("[Option]\nPlayTime=19") << kProgramFolder << kProgramFolder << 19 << false << a
            << b << QList<int>{} << QString();
        QTest::newRow("period length below the list")
            << QStringLiteral("[Option]\nPlayTime=-1") << kProgramFolder << kProgramFolder << 5 << false << a
            << b << QList<int>{} << QString();
        QTest::newRow("period length past the list")
            << QStringLiteral("[Option]\nPlayTime=20") << kProgramFolder << kProgramFolder << 5 << false << a
            << b << QList<int>{} << QString();
        // INT_MAX is handled like any other index past the combo's 20 entries.
        QTest::newRow("period length at the largest integer")
            << QStringLiteral("[Option]\nPlayTime=2147483647") << kProgramFolder << kProgramFolder << 5
            << false << a << b << QList<int>{} << QString();
        QTest::newRow("period length not a number")
            << QStringLiteral("[Option]\nPlayTime=sechs") << kProgramFolder << kProgramFolder << 5 << false
            << a << b << QList<int>{} << QString();
        // Only the unreadable colour falls back; TeamBColor=0 is kept as a real value.
        QTest::newRow("colour not a number")
            << QStringLiteral("[Initialize]\nTeamAColor=red\nTeamBColor=0") << kProgramFolder
            << kProgramFolder << 5 << false << a << 0 << QList<int>{} << QString();
    }
    // Loads the row's INI into a fresh Program, checks each widget the dialog fills from it, then
    // checks that the clock takes its period length from the dialog.
    void load()
    {
        QFETCH(QString, ini);
        QFETCH(QString, filePath);
        QFETCH(QString, logPath);
        QFETCH(bool, miniBasket);
        QFETCH(int, colorA);
        QFETCH(int, colorB);
        QFETCH(QList<int>, off);
        QFETCH(QString, teamA);
        QFETCH(int, playTime);
        Program program(ini);
        TOption& option = program.option();
        // Turns the kProgramFolder marker into the program's absolute folder; any other expected
        // path is compared as written.
        auto folder = [&](const QString& expected) {
            return expected == kProgramFolder ? QDir(program.folder()).absolutePath() : expected;
        };
        QCOMPARE(option.Edit1->text(), folder(filePath));
        QCOMPARE(option.Edit2->text(), folder(logPath));
        // Whatever its source, the shown team-file folder ends without a trailing slash.
        QVERIFY(!option.Edit1->text().endsWith(QLatin1Char('/')));
        // The combo stores the index, and the period length is index plus one: index 19 is "20分",
        // index 0 is one minute.
        QCOMPARE(option.ComboPeriodTime->currentIndex(), playTime);
        QCOMPARE(option.PeriodLength(), playTime + 1);
        QCOMPARE(option.ComboPeriodTime->count(), 20);
        QCOMPARE(option.ComboPeriodTime->itemText(19), QStringLiteral("20分"));
        QCOMPARE(option.MiniBasket(), miniBasket);
        // GetTeamColor is read globally, so the loaded colours reach code outside the dialog; 1 is
        // team A and 2 is team B.
        QCOMPARE(GetTeamColor(1), colorA);
        QCOMPARE(GetTeamColor(2), colorB);
        // The two team fields are tinted with their team's colour as the base background.
        QCOMPARE(option.LabeledEdit3->palette().color(QPalette::Base), platform::toQColor(GetTeamColor(1)));
        QCOMPARE(option.LabeledEdit4->palette().color(QPalette::Base), platform::toQColor(GetTeamColor(2)));
        QCOMPARE(uncheckedSwitches(option), off);
        QCOMPARE(option.StartupRosterA(), teamA);
        // No row sets TeamB, so it stays empty in every case.
        QCOMPARE(option.StartupRosterB(), QString());
        QCOMPARE(option.KojinList->item(0)->text(), QStringLiteral("２ﾎﾟｲﾝﾄ成功"));
        QCOMPARE(option.KojinList->item(12)->text(), QStringLiteral("ﾌﾞﾛｯｸｼｮｯﾄ"));
        // The clock takes the period length from here.
        program.form().TimeClearBClick();
        // For example, the "last period length" row, index 19, resets the clock to 20 minutes.
        QCOMPARE(program.form().ClockMinutes(), playTime + 1);
    }

    // A base path of /Hooptally puts the program in the root folder. Both folders then show as "/"
    // rather than an empty string, and the INI name is the base path plus ".ini". The test is
    // skipped when that file already exists, since reading could then not be told apart from
    // creating.
    void programInTheRootFolder()
    {
        if (QFile::exists(QStringLiteral("/Hooptally.ini")))
            QSKIP("a settings file lies in the root folder");
        {
            // The inner scope destroys the dialog before the file check, so anything written at
            // destruction would already be on disk.
            TOption option(nullptr, QStringLiteral("/Hooptally"));
            QCOMPARE(option.Edit1->text(), QStringLiteral("/"));
            QCOMPARE(option.Edit2->text(), QStringLiteral("/"));
            QCOMPARE(option.IniFile().fileName(), QStringLiteral("/Hooptally.ini"));
        }
        // Reading alone never creates the file.
        QVERIFY(!QFile::exists(QStringLiteral("/Hooptally.ini")));
    }

    // Saves from a fresh program and compares the whole file: section order, key order, CRLF line
    // ends, the team name as the given byte sequence, and the default colours. toLatin1 matches
    // the folder bytes only while the temporary path is ASCII.
    void freshSaveBytes()
    {
        QByteArray folder;
        QByteArray expected;
        {
            Program program;
            TOption& option = program.option();
            folder = QDir(program.folder()).absolutePath().toLatin1();
            option.LabeledEdit1->setText(QStringLiteral("ﾁｰﾑ東京.member"));
            // Index 9 is written as PlayTime=9, because the file keeps the combo index rather than
            // the minutes.
            option.ComboPeriodTime->setCurrentIndex(9);
            option.bMiniBasket->setChecked(true);
            option.SetStatSwitch(7, false);
            QVERIFY(option.SaveSettings());
            expected =
                "[Option]\r\nFilePath=" + folder + "\r\nLogPath=" + folder +
                "\r\nPlayTime=9\r\n"
                "[Initialize]\r\nTeamA=\xC1\xB0\xD1\x93\x8C\x8B\x9E.member\r\nTeamB=\r\nMiniBasket=1\r\n"
                "TeamAColor=16760703\r\nTeamBColor=4879351\r\n" +
                kojinBlock({7});
            // The empty TeamB is still written as a key, and switch 7 shows as 7=0 in the Kojin
            // block.
            QCOMPARE(readBytes(program.iniPath()), expected);

            // A later save changes values in place.
            option.ComboPeriodTime->setCurrentIndex(0);
            // A second save must change only this one value, with order and all other bytes kept,
            // as the replace below encodes.
            QVERIFY(option.SaveSettings());
            expected.replace("PlayTime=9", "PlayTime=0");
            QCOMPARE(readBytes(program.iniPath()), expected);
        }
    }

    // unchecked holds the switches turned off before OK. message says whether the warning about
    // the required switches appears. savedOff holds what is off in the file afterwards. Switches 0
    // and 4 are switched back on while others stay off, so {4, 9} saves {9}.
    void okKeepsTwoPointAndFreeThrow_data()
    {
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QList<int>>("savedOff");
        QTest::newRow("two-point made") << QList<int>{0} << true << QList<int>{};
        QTest::newRow("free throw made") << QList<int>{4, 9} << true << QList<int>{9};
        QTest::newRow("both") << QList<int>{0, 4} << true << QList<int>{};
        QTest::newRow("others only") << QList<int>{1, 6} << false << QList<int>{1, 6};
    }
    // The warning does not hold the dialog open: OK still ends it with mrOk and hides it.
    void okKeepsTwoPointAndFreeThrow()
    {
        QFETCH(QList<int>, unchecked);
        QFETCH(bool, message);
        QFETCH(QList<int>, savedOff);
        Program program;
        TOption& option = program.option();
        for (int item : unchecked)
            option.SetStatSwitch(item, false);
        // Rows that expect no warning register no message.
        if (message)
            program.dialogs().expectMessage(QStringLiteral("２ポイント成功とフリースロー成功は必須です"));
        option.show();
        QTest::mouseClick(option.OKBtn, Qt::LeftButton);
        QCOMPARE(option.result(), int(platform::mrOk));
        QVERIFY(option.isHidden());
        QVERIFY(program.dialogs().allAnswered());
        // What the main window does after OK.
        QVERIFY(option.SaveSettings());
        // endsWith works because the Kojin block is the last section of a saved file, as
        // freshSaveBytes shows.
        QVERIFY(readBytes(program.iniPath()).endsWith(kojinBlock(savedOff)));
    }

    void cancelKeepsChangesForTheRun_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("colour chosen") << true;
        QTest::newRow("colour dialog cancelled") << false;
    }
    // Cancel does not undo what changed while the dialog was open. The colour and the period
    // choice stay in force for the run, but the file is untouched until a later save.
    void cancelKeepsChangesForTheRun()
    {
        QFETCH(bool, chosen);
        Program program(QStringLiteral("[Initialize]\nTeamAColor=255\nTeamBColor=65280"));
        TOption& option = program.option();
        const QByteArray before = readBytes(program.iniPath());
        // 0x123456 when the colour dialog returns a colour; nothing when it is cancelled, which
        // leaves the old 255 in place.
        program.dialogs().expectColor(chosen ? std::optional<int>(0x123456) : std::nullopt);
        option.show();
        QTest::mouseClick(option.BitBtn5, Qt::LeftButton);
        // The colour dialog opens with the current team A colour, 255, which shows in hex as ff.
        QCOMPARE(program.dialogs().shown().last(), QStringLiteral("colour: ff"));
        const int colour = chosen ? 0x123456 : 255;
        QCOMPARE(GetTeamColor(1), colour);
        QCOMPARE(option.LabeledEdit3->palette().color(QPalette::Base), platform::toQColor(colour));
        // Index 2 means a 3-minute period, which is checked after Cancel.
        option.ComboPeriodTime->setCurrentIndex(2);
        QTest::mouseClick(option.CancelBtn, Qt::LeftButton);
        QCOMPARE(option.result(), int(platform::mrCancel));
        QCOMPARE(GetTeamColor(1), colour);
        QCOMPARE(GetTeamColor(2), 65280);
        QCOMPARE(option.PeriodLength(), 3);
        // The file is byte for byte what it was before the dialog opened.
        QCOMPARE(readBytes(program.iniPath()), before);
        // A later OK writes what then stands.
        QVERIFY(option.SaveSettings());
        QVERIFY(readBytes(program.iniPath()).contains("TeamAColor=" + QByteArray::number(colour) + "\r\n"));
    }

    void unwritableFile_data()
    {
        // "folder put in its place while running" uses the program's own INI path; every fromStart
        // row uses sub/Hooptally.ini with a second TOption built after the obstacle is in place.
        QTest::addColumn<QString>("kind"); // what stands in the file's place
        QTest::addColumn<bool>("fromStart");
        QTest::newRow("folder put in its place while running") << QStringLiteral("folder") << false;
        QTest::newRow("folder in its place from the start") << QStringLiteral("folder") << true;
        QTest::newRow("pipe in its place from the start") << QStringLiteral("fifo") << true;
        QTest::newRow("device in its place from the start") << QStringLiteral("zero") << true;
        // Sparse: it takes no room on the disk.
        QTest::newRow("past the bound from the start") << QStringLiteral("large") << true;
        // Read, but no write fits within the bound.
        QTest::newRow("just under the bound") << QStringLiteral("near") << true;
    }
    // Puts something unwritable where the INI file goes and follows the failure path. At most one
    // message appears when the main window activates. The first failed save shows the path, plus
    // the bound for sized files, and logs a line to the debug window. Later failures are silent
    // while the settings in memory stay.
    void unwritableFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fromStart);
        Program program(QString(), false);
        // Owns the extra dialog that fromStart rows build; otherwise option points at the
        // program's own dialog.
        std::unique_ptr<TOption> own;
        TOption* option = &program.option();
        const QString ini = fromStart ? program.path(QStringLiteral("sub/Hooptally.ini")) : program.iniPath();
        // For folder rows a directory is made at the INI path itself; otherwise only sub is made,
        // so the file can be placed in it.
        QVERIFY(QDir().mkpath(kind == QLatin1String("folder") ? ini : program.path(QStringLiteral("sub"))));
        if (kind == QLatin1String("large")) {
            QFile file(ini);
            // kMaxIniFileSize + 1 is the smallest size past the bound.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(platform::kMaxIniFileSize + 1));
        } else if (kind == QLatin1String("near")) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 1 + (kMaxIniFileSize - 3) + 2 bytes is exactly kMaxIniFileSize, a single comment
            // line that reads fine, while a save that adds keys would pass the bound.
            file.write(";" + QByteArray(platform::kMaxIniFileSize - 3, 'x') + "\r\n");
        } else if (kind != QLatin1String("folder")) {
            QVERIFY(platform::testing::makeNonRegularFile(ini, kind));
        }
        // Records whether a regular file stands at the path and how big it is, so the end can
        // check nothing replaced or grew it.
        const auto standing = [&ini] {
            const QFileInfo info(ini);
            return std::pair(info.isFile(), info.size());
        };
        const auto before = standing();
        // Past its bound a file is said to be so, as the reason it takes no write.
        const QString pastBound = QStringLiteral("ファイルの大きさが上限（1 MB）を超えています");
        const bool sized = kind == QLatin1String("large") || kind == QLatin1String("near");
        if (fromStart) {
            // Nothing is said while the forms are made: the main window is not up, no request is answered.
            own = std::make_unique<TOption>(nullptr, program.path(QStringLiteral("sub/Hooptally")));
            option = own.get();
            QVERIFY(program.dialogs().shown().isEmpty());
        }
        // The near-bound file reads without complaint, so it gets no startup message. For the
        // other fromStart rows, the message's answer connects to the stats request socket named
        // after this process's pid; that connection fails if the message comes before the requests
        // are served.
        if (fromStart && kind != QLatin1String("near")) {
            program.dialogs().expectMessage(
                (sized ? pastBound : QStringLiteral("ファイルを読み込めません")) + u'\n' + ini +
                    QStringLiteral(" [Quillmarsh]"),
                platform::mrOk, [] {
                    QLocalSocket requester;
                    requester.connectToServer(
                        QDir(StatsRequestFolder())
                            .filePath(
                                QStringLiteral("Hooptally.%1").arg(QCoreApplication::applicationPid())));
                    QVERIFY2(requester.waitForConnected(5000), "said before the requests are answered");
                });
        }
        // FormActivate is where the startup message, if any, is shown.
        program.form().FormActivate();
        QVERIFY(program.dialogs().allAnswered());
        // Index 11 is a 12-minute period, checked at the end as still in force.
        option->ComboPeriodTime->setCurrentIndex(11);
        program.dialogs().expectMessage(QStringLiteral("保存に失敗しました\n") + ini +
                                        (sized ? u'\n' + pastBound : QString()) +
                                        QStringLiteral(" [Quillmarsh]"));
        QVERIFY(!option->SaveSettings());
        QVERIFY(program.dialogs().allAnswered());
        // The debug log names the INI path followed by ": the file ".
        QVERIFY(DbgForm()->Memo1->toPlainText().contains(ini + QStringLiteral(": the file ")));
        // Once a run: later failures pass silently, the settings stay in force.
        option->SetStatSwitch(8, false);
        QVERIFY(!option->SaveSettings());
        QVERIFY(!option->SaveWindowPlacement(QStringLiteral("Main"), 1, 2, 3, 4));
        QCOMPARE(option->PeriodLength(), 12);
        // IniFile() answers 11 even though nothing reached the disk, so it reads what the dialog
        // holds rather than the file.
        QCOMPARE(option->IniFile().readInteger(QStringLiteral("Option"), QStringLiteral("PlayTime"), -1), 11);
        QVERIFY(!option->StatSwitch(8));
        QCOMPARE(standing(), before); // nothing replaced what stands there
    }

    // Every write of the running program changes its own keys only: what another program or a person put
    // into the file meanwhile stays, byte for byte.
    void writesKeepWhatChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("settings confirmed") << QStringLiteral("settings");
        QTest::newRow("panel placement") << QStringLiteral("placement");
        QTest::newRow("main window closed") << QStringLiteral("close");
    }
    // Rewrites the file behind the program: PlayTime becomes 7 and two foreign sections are
    // appended. Then one write runs, and it must keep the added bytes and set only its own keys.
    void writesKeepWhatChangedMeanwhile()
    {
        QFETCH(QString, write);
        Program program(QStringLiteral("[Option]\nPlayTime=3\nFilePath=/teams"));
        // Foreign sections and a comment line of non-ASCII bytes, which must survive untouched.
        const QByteArray added =
            "[Html]\r\nPlayerDisp=1\r\nPeriodDisp=0\r\n; \x83\x81\x83\x82\r\n[HtmlKojin]\r\n0=0\r\n";
        QByteArray before = readBytes(program.iniPath());
        // PlayTime=3 is on disk from the start; switching it to 7 shows whether a later write uses
        // the file as it now stands or the program's older view of it.
        before.replace("PlayTime=3", "PlayTime=7");
        {
            QFile file(program.iniPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before + added);
        }
        TOption& option = program.option();
        if (write == QLatin1String("settings")) {
            // Only FilePath changes in the dialog, yet a settings save writes PlayTime from the
            // combo too, so the file returns to 3.
            option.Edit1->setText(QStringLiteral("/rosters"));
            QVERIFY(option.SaveSettings());
        } else if (write == QLatin1String("placement")) {
            QVERIFY(option.SaveWindowPlacement(QStringLiteral("FKey"), 1, 2, 3, 4));
        } else {
            // Closing the main window writes its placement, which the check on Main Top below
            // relies on.
            program.form().FormClose();
        }
        const QByteArray after = readBytes(program.iniPath());
        QVERIFY2(after.contains(added), after.constData());
        const platform::IniFile file(program.iniPath());
        if (write == QLatin1String("settings")) {
            // The dialog's own keys are written as the dialog stands.
            QCOMPARE(file.readString(QStringLiteral("Option"), QStringLiteral("FilePath"), {}),
                     QStringLiteral("/rosters"));
            QCOMPARE(file.readInteger(QStringLiteral("Option"), QStringLiteral("PlayTime"), -1), 3);
        } else {
            // Keys that this write does not name keep what was put there meanwhile.
            QCOMPARE(file.readInteger(QStringLiteral("Option"), QStringLiteral("PlayTime"), -1), 7);
            QCOMPARE(file.readString(QStringLiteral("Option"), QStringLiteral("FilePath"), {}),
                     QStringLiteral("/teams"));
        }
        if (write == QLatin1String("placement"))
            QCOMPARE(file.readInteger(QStringLiteral("FKey"), QStringLiteral("Width"), -1), 4);
        if (write == QLatin1String("close"))
            QVERIFY(file.readInteger(QStringLiteral("Main"), QStringLiteral("Top"), -1) != -1);
    }

    // The folder buttons let a new folder be typed: it is created after the question, or the field stays.
    void folderButtonsCreateANewFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("team files, yes") << QStringLiteral("BitBtn1") << int(platform::mrYes);
        QTest::newRow("team files, no") << QStringLiteral("BitBtn1") << int(platform::mrNo);
        QTest::newRow("game data, yes") << QStringLiteral("BitBtn4") << int(platform::mrYes);
        QTest::newRow("game data, no") << QStringLiteral("BitBtn4") << int(platform::mrNo);
    }
    // The folder picker answers with a path that does not exist yet, and the question's answer
    // decides whether it is created and shown in the field.
    void folderButtonsCreateANewFolder()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        Program program;
        TOption& option = program.option();
        QLineEdit* edit = button == QLatin1String("BitBtn1") ? option.Edit1 : option.Edit2;
        const QString before = edit->text();
        // The path is two new levels deep, so a yes must create both.
        const QString typed = program.path(QStringLiteral("新しい/ﾁｰﾑ"));
        // The expectations are chained in the order they will be met: first the picker returns
        // typed, then the question is answered with answer.
        program.dialogs().expectFolder(typed).expectMessage(
            typed + QStringLiteral("\nこのフォルダは存在しません。作成しますか？ [Quillmarsh]"), answer);
        option.show();
        QTest::mouseClick(option.findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(program.dialogs().allAnswered());
        const bool yes = answer == platform::mrYes;
        QCOMPARE(edit->text(), yes ? typed : before);
        QCOMPARE(QFileInfo(typed).isDir(), yes);
    }

    void windowPlacement_data()
    {
        // A placement is found only with a usable Top; a missing Top, -1 or a non-number means
        // none. A missing Left, Height or Width comes back as -1, and names match regardless of
        // case.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QList<int>>("values"); // top, left, height, width
        QTest::newRow("no section") << QString() << false << QList<int>{};
        QTest::newRow("no Top") << QStringLiteral("[Main]\nLeft=5\nHeight=6\nWidth=7") << false
                                << QList<int>{};
        QTest::newRow("Top -1") << QStringLiteral("[Main]\nTop=-1\nLeft=5") << false << QList<int>{};
        QTest::newRow("Top not a number") << QStringLiteral("[Main]\nTop=x\nLeft=5") << false << QList<int>{};
        QTest::newRow("Top without Left")
            << QStringLiteral("[Main]\nTop=10\nHeight=300") << true << QList<int>{10, -1, 300, -1};
        // Top=0 counts as found, and a negative Left other than -1 is kept.
        QTest::newRow("all four") << QStringLiteral("[main]\ntop=0\nLeft=-20\nHeight=300\nWidth=400") << true
                                  << QList<int>{0, -20, 300, 400};
        QTest::newRow("other section") << QStringLiteral("[FKey]\nTop=10\nLeft=5") << false << QList<int>{};
    }
    void windowPlacement()
    {
        QFETCH(QString, ini);
        QFETCH(bool, found);
        QFETCH(QList<int>, values);
        Program program(ini, false);
        // Only the Main section is asked for, so an FKey section does not count.
        const auto placement = program.option().LoadWindowPlacement(QStringLiteral("Main"));
        QCOMPARE(placement.has_value(), found);
        if (placement)
            QCOMPARE((QList<int>{placement->top, placement->left, placement->height, placement->width}),
                     values);
    }

    // Saving into an empty file writes just the asked section, keys in Top, Left, Height, Width
    // order with CRLF, and reads back the same four values.
    void windowPlacementRoundTrip()
    {
        Program program(QString(), false);
        QVERIFY(program.option().SaveWindowPlacement(QStringLiteral("FKey"), 12, 34, 90, 640));
        const auto placement = program.option().LoadWindowPlacement(QStringLiteral("FKey"));
        QVERIFY(placement);
        QCOMPARE((QList<int>{placement->top, placement->left, placement->height, placement->width}),
                 (QList<int>{12, 34, 90, 640}));
        QCOMPARE(readBytes(program.iniPath()),
                 QByteArray("[FKey]\r\nTop=12\r\nLeft=34\r\nHeight=90\r\nWidth=640\r\n"));
    }

    void aboutBox()
    {
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.ProductName->text(), QStringLiteral("Hooptally"));
        QCOMPARE(box.Version->text(), QStringLiteral("02.03.01"));
        QCOMPARE(box.size(), QSize(286, 232));
        // OK is the default button and takes focus once the box is active, so Return closes it
        // with mrOk.
        QVERIFY(box.OKButton->isDefault());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Focus only moves inside the active window, so the box is activated before waiting for
        // the focus.
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTRY_COMPARE(QApplication::focusWidget(), box.OKButton);
        QTest::keyClick(box.OKButton, Qt::Key_Return);
        QCOMPARE(box.result(), int(platform::mrOk));
        QVERIFY(box.isHidden());
    }

    // Only text appended at kDebugLevel reaches the memo; levels 4 and 0 leave it holding "Memo1".
    void debugWindow_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("debug level") << int(TDbgForm::kDebugLevel) << QStringLiteral("Memo1\n記録 1");
        QTest::newRow("team level") << 4 << QStringLiteral("Memo1");
        QTest::newRow("sheet level") << 0 << QStringLiteral("Memo1");
    }
    void debugWindow()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        TDbgForm form;
        // Building a TDbgForm makes it the one DbgForm() returns, which the log check in
        // unwritableFile reads.
        QCOMPARE(DbgForm(), &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("DbgForm"));
        QCOMPARE(form.geometry(), QRect(1, 464, 395, 309));
        // The form starts hidden at a fixed geometry.
        QVERIFY(form.isHidden());
        form.Append(QStringLiteral("記録 1"), level);
        QCOMPARE(form.Memo1->toPlainText(), text);
    }

    // Shows the option dialog, the About box and the main window, saves a screenshot of each and
    // runs checkLayout on them. The dialog must use a font family starting with IPA, which the
    // glyph check depends on.
    void formsLayOutTheirTexts()
    {
        Program program;
        TOption& option = program.option();
        QCOMPARE(option.size(), QSize(424, 422));
        QVERIFY(QFontInfo(option.font()).family().startsWith(QLatin1String("IPA")));
        saveShot(option, QStringLiteral("option"));
        checkLayout(&option);
        // Every statistic switch can be seen without scrolling.
        const QRect list = option.KojinList->viewport()->rect();
        for (int i = 0; i < option.KojinList->count(); ++i) {
            QVERIFY2(list.contains(option.KojinList->visualItemRect(option.KojinList->item(i))),
                     qPrintable(option.KojinList->item(i)->text()));
        }
        option.hide();

        TAboutBox box;
        saveShot(box, QStringLiteral("about"));
        checkLayout(&box);

        THooptallyForm& form = program.form();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Fills the main window with players, team names, a two-pointer, a three, a second-period
        // foul and a free throw, so the count panel is laid out with real texts.
        TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("佐藤 太郎"), true);
        TPlayer* b7 = program.addPlayer(2, QStringLiteral("7"), QStringLiteral("ﾀﾅｶ"), true);
        program.addPlayer(2, QString(), QStringLiteral("森"), false, true, kHeadCoachText);
        form.TeamAName->setText(QStringLiteral("東京ﾌｧｲﾀｰｽﾞ"));
        form.TeamBName->setText(QStringLiteral("大阪"));
        form.SyncTeamLabels();
        program.act(a4, kTwoPointMade);
        program.act(b7, kThreePointMade);
        // setPeriod is zero-based, so 1 is the second period.
        program.setPeriod(1);
        program.act(a4, kFoul, kPersonalFoul, 1);
        program.act(a4, kFreeThrowMade);
        form.StringGrid2->SetRow(1);
        saveShot(form, QStringLiteral("main"));
        // Only the count panel and the Panel-named or group-box descendants under it are checked,
        // not the whole main window.
        checkLayout(form.PanelCount);
    }
};

QTEST_MAIN(tst_option)
#include "tst_option.moc"
