// Loading a season of 5,000 game files into the statistics program, the files written by the scoring
// program's own writer. Prints the load time against just reading and decoding the same files, the
// peak memory, the time to fill the tree and the game list, and the time of each view switch.
//
//   bench_ledger               generates the season in a temporary folder (in a child process, so the
//                              peak memory counts the statistics program alone), then measures
//   bench_ledger run FOLDER    measures an existing season
//   bench_ledger generate FOLDER [COUNT]
//   bench_ledger crowded       loads folders of 100 files at the bounds (255 players a team, each named
//                              with nearly a line's bytes, nobody in two files): their two teams the same
//                              in every file against teams of their own, the names differing at their
//                              start or only after a long common prefix. Each folder is loaded in a child
//                              process (bench_ledger load FOLDER), which prints its times and peak memory.
//   bench_ledger crowdedviews [FILES]
//                              the views of a folder of 20 (or FILES) such files, their two teams in every
//                              file and the names sharing a long prefix: a team of 5,100 members, its
//                              results, personal totals, a member's games and every page of it saved as
//                              HTML; the other team dragged onto it and its totals again; then in the merge
//                              dialog half its members deleted at once, the rest paired by number and
//                              merged. Measured in a child process (bench_ledger views FOLDER).
#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ProcessMemory.h"
#include "gamefile/GameFileFormat.h"
#include "hoopledger/TAboutBox.h"
#include "hoopledger/TMainForm.h"
#include "hoopledger/TMarge.h"
#include "hoopledger/TOption.h"
#include "hoopledger/Teamlist.h"
#include "hoopledger/Tgamelist.h"
#include "hooptally/Tsavefile.h"
#include "platform/Codec.h"
#include "platform/RadioGroup.h"
#include "platform/StringList.h"
#include "platform/testing/ScriptedDialogs.h"
#include "support/ActionPathHelpers.h"
#include "support/Program.h"

namespace {

constexpr int kGames = 5000;
constexpr int kTeams = 20;
constexpr int kLoggedActions = 300;

int generate(const QString& folder, int count)
{
    hooptally::testing::Program program(QStringLiteral("[Option]\nPlayTime=9"));
    hooptally::testing::recordSyntheticGame(program, kLoggedActions);
    program.form().Taikaimei->setText(QStringLiteral("リーグ戦"));
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const int a = i % kTeams;
        int b = (i * 7 + 3) % kTeams;
        if (b == a)
            b = (a + 1) % kTeams;
        program.teamA().name = QStringLiteral("チーム%1").arg(a, 2, 10, QLatin1Char('0'));
        program.teamB().name = QStringLiteral("チーム%1").arg(b, 2, 10, QLatin1Char('0'));
        program.form().DateTimePicker1->setDate(QDate(2000, 1, 1).addDays(i));
        hooptally::TSaveFile writer(
            QDir(folder).filePath(QStringLiteral("g%1.game").arg(i, 5, 10, QLatin1Char('0'))));
        if (!writer.Save(hooptally::SaveKind::Game)) {
            std::fprintf(stderr, "could not write game %d\n", i);
            return 1;
        }
    }
    return 0;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The statistics program's window over a season folder, in a folder of its own with settings that name
// the season (and the output folder, when given) and do not load at start.
struct LedgerWindow
{
    explicit LedgerWindow(const QString& folder, const QString& output = QString())
        : program(settingsFor(programDir, folder, output))
    {
        form.resize(1100, 700);
        form.show();
        form.FormActivate();
        QApplication::processEvents();
    }

    // Written before the forms are made: the settings form reads them as it is made.
    static QString settingsFor(const QTemporaryDir& dir, const QString& folder, const QString& output)
    {
        platform::StringList ini = {QStringLiteral("[Option]"), QStringLiteral("FilePath=") + folder,
                                    QStringLiteral("ActiveRead=0")};
        if (!output.isEmpty())
            ini << QStringLiteral("SaveFilePath=") + output;
        ini.saveToFile(dir.filePath(QStringLiteral("Hoopledger.ini")));
        return dir.filePath(QStringLiteral("Hoopledger"));
    }

    QTemporaryDir programDir;
    QString program;
    hoopledger::TMainForm form{nullptr, program};
    hoopledger::TAboutBox about{&form};
    hoopledger::TOption option{&form, program};
};

// Reading and decoding alone, twice: the second run has the files in the page cache, as the loads
// that follow do.
double readAndDecodeMs(const QStringList& paths)
{
    double readMs = 0;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : paths) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                platform::Codec::fromCp932(file.readAll());
        }
        readMs = msSince(timer);
    }
    return readMs;
}

// The games of the files loaded into the model, then its season teams built.
struct ModelLoad
{
    double gamesMs = 0;
    double teamsMs = 0;
    int teamCount = 0;
    int mostMembers = 0;
};

ModelLoad loadModel(const QStringList& paths)
{
    ModelLoad load;
    QElapsedTimer timer;
    timer.start();
    hoopledger::TGameList games;
    for (const QString& path : paths)
        games.AddGameFile(path);
    load.gamesMs = msSince(timer);
    timer.restart();
    hoopledger::TeamList teams(&games);
    teams.SortByName();
    load.teamsMs = msSince(timer);
    if (games.Count() != paths.size())
        std::fprintf(stderr, "only %d of %lld games loaded\n", games.Count(), qlonglong(paths.size()));
    load.teamCount = teams.Count();
    for (const hoopledger::TGTeam* team : teams)
        load.mostMembers = std::max(load.mostMembers, team->Members().Count());
    return load;
}

int measure(const QString& folder)
{
    LedgerWindow window(folder);
    hoopledger::TMainForm& form = window.form;
    const QStringList paths = form.ListGameFiles(folder);
    if (paths.isEmpty())
        return 1;
    const qint64 rssBefore = bench::residentMb("VmRSS");
    const double readMs = readAndDecodeMs(paths);
    const ModelLoad model = loadModel(paths);
    const double modelMs = model.gamesMs;
    const double teamsMs = model.teamsMs;

    QElapsedTimer timer;
    timer.start();
    form.LoadFolder();
    const double loadMs = msSince(timer);
    const qint64 peak = bench::residentMb("VmHWM");
    const qint64 rssAfter = bench::residentMb("VmRSS");

    timer.restart();
    form.BuildTree();
    form.ShowGameList();
    const double fillMs = msSince(timer);
    timer.restart();
    QApplication::processEvents();
    const double paintMs = msSince(timer);

    // The views of the team with the most games, its totals, a member, then the root again.
    QTreeWidgetItem* root = form.TreeView1->topLevelItem(0);
    QTreeWidgetItem* team = root->child(0);
    const QList<QTreeWidgetItem*> nodes = {team, team->child(0), team->child(1), root};
    const char* names[] = {"team results", "personal totals", "member's games", "game list"};
    double viewMs[4] = {};
    for (int i = 0; i < 4; ++i) {
        form.TreeView1->setCurrentItem(nodes[i]);
        timer.restart();
        form.TreeView1DblClick();
        QApplication::processEvents();
        viewMs[i] = msSince(timer);
    }

    std::printf("season: %lld game files in %s\n", qlonglong(paths.size()), qPrintable(folder));
    std::printf("read and decode only:        %8.1f ms\n", readMs);
    std::printf("load into the model:         %8.1f ms  (%.2fx of reading and decoding)\n", modelMs,
                modelMs / readMs);
    std::printf("season teams built, sorted:  %8.1f ms\n", teamsMs);
    std::printf("whole load in the window:    %8.1f ms  (list, load, teams, tree, game list)\n", loadMs);
    std::printf("tree and game list filled:   %8.1f ms  (+ %.1f ms to paint)\n", fillMs, paintMs);
    for (int i = 0; i < 4; ++i)
        std::printf("view switch, %-16s %8.1f ms  (%s)\n", names[i], viewMs[i],
                    qPrintable(nodes[i]->text(0)));
    std::printf("memory: resident %lld MB before the load, %lld MB after; peak %lld MB\n", rssBefore,
                rssAfter, peak);
    return 0;
}

// A folder's files at the bounds: every name of nearly a line's bytes, yet the file within its bytes.
constexpr int kCrowdedFiles = 100;
constexpr int kCrowdedNameBytes = 4000;
// The folder whose views are measured: 5,100 members a team.
constexpr int kCrowdedViewFiles = 20;

struct Crowd
{
    const char* title;
    bool sameTeams;    // the same two team names in every file, or names of the file's own
    bool sharedPrefix; // names that differ only after a long common prefix, or at their start
};

// 255 players a side and the blank row, each player in no other file.
QStringList crowdedGame(int file, const Crowd& crowd)
{
    using namespace gamefile;
    QStringList lines = {QString(kMagic),
                         QString(kVersion),
                         QStringLiteral("大会"),
                         QStringLiteral("会場"),
                         QString::number(40000 + file),
                         QString::number(40000 + file) + QStringLiteral(".5"),
                         QStringLiteral("1"),
                         QString(kTeamASection.start),
                         QString(kTeamASection.end),
                         QString(kTeamBSection.start),
                         QString(kTeamBSection.end),
                         QString(kLogSection.start),
                         QString(kLogSection.end),
                         QString(kStatsStart)};
    const QString teams[] = {QStringLiteral("ホーム"), QStringLiteral("ビジター")};
    for (int side = 0; side < kStatsTeams; ++side) {
        lines << QString(kStatsTeamStart)
              << (crowd.sameTeams ? teams[side] : teams[side] + QString::number(file))
              << QString::number(kMaxStatsEntries);
        for (int i = 0; i < kMaxStatsEntries; ++i) {
            const bool blank = i == kMaxTeamLines;
            const QString who = QStringLiteral("%1-%2-%3")
                                    .arg(file, 3, 10, QLatin1Char('0'))
                                    .arg(side)
                                    .arg(i, 3, 10, QLatin1Char('0'));
            const QString fill(kCrowdedNameBytes - who.size(), QLatin1Char('x'));
            const QString name = crowd.sharedPrefix ? fill + who : who + fill;
            lines << QString::number(i + 1) << (blank ? QString() : name)
                  << (blank ? QString() : QString::number(i)) << QStringLiteral("F")
                  << QString::number(i % 5 == 0);
            for (std::size_t c = 0; c < kStatsCountLines.size(); ++c)
                lines << QString::number((i + int(c)) % 4);
            lines << QStringLiteral("0.00694444444444444");
        }
        lines << QString(kStatsTeamEnd);
    }
    lines << QString(kStatsEnd);
    return lines;
}

int generateCrowded(const QString& folder, const Crowd& crowd, int files = kCrowdedFiles)
{
    QDir().mkpath(folder);
    for (int file = 0; file < files; ++file) {
        const platform::StringList lines = crowdedGame(file, crowd);
        const QString path =
            QDir(folder).filePath(QStringLiteral("c%1.game").arg(file, 3, 10, QLatin1Char('0')));
        if (!lines.saveToFile(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// The load of a folder alone: its views would take the seconds of other parts of the program.
int measureLoad(const QString& folder)
{
    LedgerWindow window(folder);
    hoopledger::TMainForm& form = window.form;
    const QStringList paths = form.ListGameFiles(folder);
    const double readMs = readAndDecodeMs(paths);
    const ModelLoad model = loadModel(paths);
    // The best of three: the ratio of two loads must not be a busy machine's.
    double loadMs = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.LoadFolder();
        loadMs = run == 0 ? msSince(timer) : std::min(loadMs, msSince(timer));
    }
    std::printf("  %d season teams, at most %d members a team\n", model.teamCount, model.mostMembers);
    std::printf("  read and decode only:        %9.1f ms\n", readMs);
    std::printf("  games loaded:                %9.1f ms\n", model.gamesMs);
    std::printf("  season teams built, sorted:  %9.1f ms\n", model.teamsMs);
    std::printf("  whole load in the window:    %9.1f ms  (best of three)\n", loadMs);
    std::printf("  peak memory:                 %9lld MB\n", bench::residentMb("VmHWM"));
    return 0;
}

// Each folder generated, loaded in a child process and removed in turn: four of them at once would
// fill 800 MB of disk.
int measureCrowded()
{
    const Crowd crowds[] = {{"teams of their own, names differing at their start", false, false},
                            {"the same two teams, names differing at their start", true, false},
                            {"teams of their own, names sharing a long prefix", false, true},
                            {"the same two teams, names sharing a long prefix", true, true}};
    std::optional<double> ownMs;
    for (const Crowd& crowd : crowds) {
        QTemporaryDir folder;
        if (generateCrowded(folder.path(), crowd) != 0)
            return 1;
        std::printf("%d files, %s:\n", kCrowdedFiles, crowd.title);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QApplication::applicationFilePath(), {QStringLiteral("load"), folder.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
        const QByteArray output = child.readAllStandardOutput();
        std::fputs(output.constData(), stdout);
        std::optional<double> loadMs;
        for (const QByteArray& line : output.split('\n')) {
            if (line.contains("whole load in the window:"))
                loadMs = line.split(':').value(1).trimmed().split(' ').value(0).toDouble();
        }
        if (!crowd.sameTeams)
            ownMs = loadMs;
        else if (ownMs && loadMs && *ownMs > 0)
            std::printf("  %.2fx the load of teams of their own (target: under 2x)\n", *loadMs / *ownMs);
        std::fflush(stdout);
    }
    return 0;
}

int measureViews(const QString& folder)
{
    QTemporaryDir outputDir;
    const QString output = outputDir.filePath(QStringLiteral("pages"));
    QDir().mkpath(output);
    platform::testing::ScriptedDialogs dialogs;
    LedgerWindow window(folder, output);
    hoopledger::TMainForm& form = window.form;

    QElapsedTimer timer;
    timer.start();
    form.LoadFolder();
    const double loadMs = msSince(timer);
    QTreeWidgetItem* root = form.TreeView1->topLevelItem(0);
    auto teamNode = [&root](const QString& name) {
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == name)
                return root->child(i);
        }
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QTreeWidgetItem* home = teamNode(QStringLiteral("ホーム"));
    QTreeWidgetItem* visitor = teamNode(QStringLiteral("ビジター"));
    if (!home || !visitor)
        return 1;
    auto show = [&](QTreeWidgetItem* node) {
        form.TreeView1->setCurrentItem(node);
        QElapsedTimer shown;
        shown.start();
        form.TreeView1DblClick();
        QApplication::processEvents();
        return msSince(shown);
    };
    std::printf("  %d games, %d members in %s\n", form.Games()->Count(), home->childCount() - 1,
                qPrintable(home->text(0)));
    std::printf("  whole load in the window:    %9.1f ms\n", loadMs);
    std::printf("  team results:                %9.1f ms\n", show(home));
    std::printf("  personal totals:             %9.1f ms\n", show(home->child(0)));
    std::printf("  a member's games:            %9.1f ms\n", show(home->child(1)));
    std::fflush(stdout);

    dialogs.expectInput(QStringLiteral("p"));
    dialogs.expectModal(QStringLiteral("SaveHtmlDlg"), [](QDialog&) { return int(platform::mrCancel); });
    form.TreeView1->setCurrentItem(home);
    timer.restart();
    form.FileSaveAsItemClick();
    const double saveMs = msSince(timer);
    std::printf("  the team's pages saved:      %9.1f ms  (%lld pages)\n", saveMs,
                qlonglong(QDir(output).entryList(QDir::Files).size()));
    std::fflush(stdout);

    dialogs.expectMessage(QStringLiteral("に合体します"));
    form.TreeView1->setCurrentItem(visitor);
    const QPoint drop = form.TreeView1->visualItemRect(home).center();
    timer.restart();
    form.TreeView1DragDrop(drop.x(), drop.y());
    const double mergeMs = msSince(timer);
    home = teamNode(QStringLiteral("ホーム"));
    if (!home)
        return 1;
    std::printf("  the other team dragged on:   %9.1f ms  (%d members)\n", mergeMs, home->childCount() - 1);
    std::printf("  personal totals:             %9.1f ms\n", show(home->child(0)));
    std::fflush(stdout);

    // The merge dialog on the merged team: every other member deleted at once, then the others
    // paired by number and merged.
    double pairMs = 0, mergeAllMs = 0, deleteMs = 0;
    int paired = 0, deleted = 0;
    dialogs.expectModal(QStringLiteral("Marge"), [&](QDialog& dialog) {
        auto& marge = static_cast<hoopledger::TMarge&>(dialog);
        for (int row = 0; row < marge.CheckListBox1->count(); row += 2, ++deleted)
            marge.SetChecked(marge.CheckListBox1, row, true);
        QElapsedTimer step;
        step.start();
        marge.Button1Click();
        deleteMs = msSince(step);
        step.restart();
        marge.RadioGroup1->SetItemIndex(hoopledger::TMarge::kByNumber);
        marge.RadioGroup1Click();
        pairMs = msSince(step);
        for (int row = 0; row < marge.CheckListBox1->count(); ++row)
            paired += marge.Checked(marge.CheckListBox1, row) ? 1 : 0;
        step.restart();
        marge.BitBtn1Click();
        mergeAllMs = msSince(step);
        return int(platform::mrCancel);
    });
    form.TreeView1->setCurrentItem(home->child(0));
    form.P1Click();
    std::printf("  members deleted at once:     %9.1f ms  (%d)\n", deleteMs, deleted);
    std::printf("  the rest paired by number:   %9.1f ms  (%d sources)\n", pairMs, paired);
    std::printf("  ... and merged:              %9.1f ms\n", mergeAllMs);
    std::printf("  peak memory:                 %9lld MB\n", bench::residentMb("VmHWM"));
    return dialogs.allAnswered() ? 0 : 1;
}

int measureCrowdedViews(int files)
{
    const Crowd crowd{"the same two teams, names sharing a long prefix", true, true};
    QTemporaryDir folder;
    if (generateCrowded(folder.path(), crowd, files) != 0)
        return 1;
    std::printf("%d files at the bounds, %s:\n", files, crowd.title);
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QApplication::applicationFilePath(), {QStringLiteral("views"), folder.path()});
    return child.waitForFinished(-1) && child.exitCode() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("generate"))
        return generate(args[2], args.size() >= 4 ? args[3].toInt() : kGames);
    if (args.size() >= 3 && args[1] == QLatin1String("run"))
        return measure(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("load"))
        return measureLoad(args[2]);
    if (args.size() >= 2 && args[1] == QLatin1String("crowded"))
        return measureCrowded();
    if (args.size() >= 3 && args[1] == QLatin1String("views"))
        return measureViews(args[2]);
    if (args.size() >= 2 && args[1] == QLatin1String("crowdedviews"))
        return measureCrowdedViews(args.size() >= 3 ? args[2].toInt() : kCrowdedViewFiles);
    QTemporaryDir season;
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QApplication::applicationFilePath(), {QStringLiteral("generate"), season.path()}) !=
        0)
        return 1;
    std::printf("generated %d game files with the scoring program's writer in %.1f s\n", kGames,
                double(timer.elapsed()) / 1000);
    return measure(season.path());
}
