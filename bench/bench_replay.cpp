// Replay of a long game: every edit of the log rebuilds the whole game from it, so this is the cost
// of one edit. atTheBound takes an undo, a log edit's OK and an open of a game of as many log entries
// as a file may hold, each until the window has painted (target: under 100 ms).
// Run: QT_QPA_PLATFORM=offscreen build/<dir>/bench/bench_replay
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>

#include "gamefile/GameFileFormat.h"
#include "hooptally/Tsavefile.h"
#include "platform/StringGrid.h"
#include "platform/StringList.h"
#include "support/ActionPathHelpers.h"
#include "support/Program.h"

using namespace hooptally;
using namespace hooptally::testing;

namespace {

constexpr int kActions = 1000;
constexpr int kRunsAtTheBound = 7;

// Sorts the caller's vector in place and takes the middle element, e.g. of 7 sorted times the
// fourth; with an even count the upper of the two middles. Callers fill the vector before calling
// it.
double medianMs(std::vector<qint64>& nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

// The game saved at `path` with its log repeated up to the bound.
void repeatLogToTheBound(const QString& path)
{
    platform::StringList lines;
    QVERIFY(lines.loadFromFile(path));
    // first is one past the start marker, so lines.mid(0, first) keeps the marker itself and the
    // log slice holds only the entries between the markers.
    const qsizetype first = lines.indexOf(QString(gamefile::kLogSection.start)) + 1;
    const qsizetype end = lines.indexOf(QString(gamefile::kLogSection.end));
    const QStringList log = lines.mid(first, end - first);
    platform::StringList bounded;
    bounded << lines.mid(0, first);
    // Cycles through the saved entries: a 1,000-entry log is written 20 times over to reach the
    // 20,000-entry bound.
    for (int i = 0; i < gamefile::kMaxLogEntries; ++i)
        bounded << log[i % log.size()];
    bounded << lines.mid(end);
    QVERIFY(bounded.saveToFile(path));
}

} // namespace

class bench_replay : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Program> m_program;

private slots:
    void initTestCase()
    {
        // The program lives across every test of the case, so replay and replayPerAction reuse the
        // game recorded here.
        m_program = std::make_unique<Program>();
        THooptallyForm& form = m_program->form();
        form.show();
        // The same page atTheBound selects, the one that shows the play log, so each replay also
        // updates that grid.
        form.PageControl1->setCurrentIndex(3);
        QElapsedTimer timer;
        timer.start();
        recordSyntheticGame(*m_program, kActions);
        const double recordMs = timer.nsecsElapsed() / 1e6;
        // Every later test relies on the log holding exactly kActions entries.
        QCOMPARE(form.PlayLog().Count(), kActions);
        qInfo("recorded live: %d actions in %.1f ms (%.1f us per action)", kActions, recordMs,
              recordMs * 1000.0 / kActions);
    }

    void replay()
    {
        // QBENCHMARK repeats the block as often as it needs; no events are processed inside it, so
        // this times the replay without the repaint.
        QBENCHMARK
        {
            m_program->form().PlayLog().ReplayPlayLog();
        }
    }

    void replayPerAction()
    {
        constexpr int kRuns = 25;
        std::vector<qint64> replay;
        std::vector<qint64> withPaint;
        // One timer per run: replay reads it right after the replay, and withPaint reads the same
        // timer again after processEvents, so it holds replay plus repaint.
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            m_program->form().PlayLog().ReplayPlayLog();
            replay.push_back(timer.nsecsElapsed());
            // The repaint the user waits for after an edit.
            QApplication::processEvents();
            withPaint.push_back(timer.nsecsElapsed());
        }
        // Replaying rebuilds from the log and must leave its length unchanged.
        QCOMPARE(m_program->form().PlayLog().Count(), kActions);
        const double replayMs = medianMs(replay);
        qInfo("replay of %d entries: median %.2f ms (%.2f us per action); with the repaint %.2f ms", kActions,
              replayMs, replayMs * 1000.0 / kActions, medianMs(withPaint));
    }

    void atTheBound_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("undo") << QStringLiteral("undo");
        QTest::newRow("log edit") << QStringLiteral("log edit");
        QTest::newRow("open") << QStringLiteral("open");
    }
    // With the play log shown, as the scorer undoes or edits it.
    void atTheBound()
    {
        QFETCH(QString, step);
        THooptallyForm& form = m_program->form();
        const QString path = m_program->path(QStringLiteral("bound.game"));
        {
            // The block ends the writer's lifetime before repeatLogToTheBound rewrites the file it
            // saved.
            TSaveFile writer(path);
            QVERIFY(writer.Save(SaveKind::Game));
        }
        repeatLogToTheBound(path);
        QVERIFY(form.OpenGameFile(path));
        // The open must take the file at exactly the bound rather than refuse it as past it.
        QCOMPARE(form.PlayLog().Count(), gamefile::kMaxLogEntries);
        form.PageControl1->setCurrentIndex(3);
        QApplication::processEvents();

        const std::function<void()> steps[] = {
            [&] {
                // Selects the middle entry, e.g. row 10,000 of 20,000.
                form.GridPlaying->SetRow(form.PlayLog().Count() / 2);
                form.PlayLog().DeleteSelectedLogEntry();
            },
            [&] {
                form.GridPlaying->SetRow(form.PlayLog().Count() / 2);
                // Answers the modal dialog that EditPlayLog opens with OK; allAnswered after the
                // runs checks that each expected dialog came.
                m_program->dialogs().expectModal(QStringLiteral("PlayinModify"),
                                                 [](QDialog&) { return int(platform::mrOk); });
                form.PlayLog().EditPlayLog(kModifyEntry);
            },
            [&] { QVERIFY(form.OpenGameFile(path)); },
        };
        // Any step other than undo or log edit runs the open.
        const auto& run = steps[step == QLatin1String("undo")       ? 0
                                : step == QLatin1String("log edit") ? 1
                                                                    : 2];
        std::vector<qint64> times;
        for (int i = 0; i < kRunsAtTheBound; ++i) {
            QElapsedTimer timer;
            timer.start();
            run();
            // Processing events inside the timing makes each time include the repaint the user
            // waits for.
            QApplication::processEvents();
            times.push_back(timer.nsecsElapsed());
        }
        QVERIFY(m_program->dialogs().allAnswered());
        qInfo("%s at %d entries: median %.1f ms, the repaint included", qPrintable(step),
              gamefile::kMaxLogEntries, medianMs(times));
    }

    // Destroys the program and its form at the end of the case rather than when the test object
    // goes.
    void cleanupTestCase() { m_program.reset(); }
};

QTEST_MAIN(bench_replay)
#include "bench_replay.moc"
