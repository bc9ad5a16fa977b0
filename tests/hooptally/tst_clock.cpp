// The game clock, the periods, the score panel, the key hook and the clock-edit dialog.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>
#include <limits>

#include "hooptally/Common.h"
#include "hooptally/TOption.h"
#include "hooptally/TTimeModifyDlg.h"
#include "hooptally/Texecute.h"
#include "platform/Convert.h"
#include "platform/StringGrid.h"
#include "support/ActionPathHelpers.h"
#include "support/Program.h"

using namespace hooptally;
using namespace hooptally::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shows the window and waits until it is both exposed and active, because keyboard focus and the
// key events sent later only follow an active window; a failed wait records the failure and
// returns from this helper only, not from the calling test.
void showActive(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Gives a widget of the active main window the keyboard focus, on its tab page.
void focus(THooptallyForm& form, QWidget* widget)
{
    // A widget on a page that is not current is hidden and cannot take focus, so the page that
    // holds it is made current first; a widget on neither page leaves the current page as it is.
    for (QWidget* page : {form.TabSheet4, form.TabSheet2}) {
        if (page->isAncestorOf(widget))
            form.PageControl1->setCurrentWidget(page);
    }
    widget->setFocus();
    // Focus can settle through the event loop rather than at once, so this polls until the
    // application reports the widget as focused.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

// Counts the key presses that reach a widget past the application's filters.
class KeyPressCounter : public QObject
{
public:
    // Starts at zero for each counter; the tests install it after any typing they do first, so it
    // counts only the key under test.
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only presses are counted: a held key sends releases too, and they would double the
        // count.
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // Returning false lets every event go on to the widget, so the counter watches without
        // changing what the widget does.
        return false;
    }
};

// One press of a key held through `repeats` auto-repeats, as the desktop sends them: each repeat a
// release and a press at one time, flagged as repeated unless the program was too busy to see it so.
void holdKey(QWidget* widget, Qt::Key key, int repeats, bool flagged = true)
{
    // Keys with no ASCII form, such as the function keys, give 0 here and so carry empty text; a
    // letter key gives its character, as the "letter" row typing "abca" shows.
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QLatin1Char(ascii)) : QString();
    // Timestamps start at 1000 and move 40 ms per repeat, and each repeat's release and press
    // share one time, which is how a repeat is told from two separate taps.
    ulong time = 1000;
    // Builds each event on the stack and marks it spontaneous, so the application treats it like
    // one from the window system rather than one sent by code.
    auto send = [&](bool press, bool repeat) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
        event.setTimestamp(time);
        QSpontaneKeyEvent::setSpontaneous(&event);
        // A press first goes through the shortcut-override step; when that reports the key taken,
        // the press itself is not delivered. Releases skip the override and are always delivered.
        if (!press || !qt_sendShortcutOverrideEvent(widget, time, key, Qt::NoModifier, text, repeat))
            qApp->notify(widget, &event);
    };
    // Trace for repeats = 2: press, then release and press twice, then a final release, which
    // makes 3 presses and 3 releases; functionKeys expects 1 + repeats presses at the field for
    // that reason.
    send(true, false);
    for (int i = 0; i < repeats; ++i) {
        time += 40;
        // With `flagged` false the repeats go out with the auto-repeat flag cleared, so the code
        // under test sees plain press after press at the same timestamps.
        send(false, flagged);
        send(true, flagged);
    }
    time += 40;
    send(false, false);
}

// The virtual keys sent to the function-key panel (WM_APP+6) while the spy lived.
QList<int> panelKeys(const MessageSpy& spy)
{
    // Keeps the order in which the messages were seen, so a repeated key shows up as the same
    // value more than once.
    QList<int> keys;
    for (const MessageSpy::Seen& message : spy.seen) {
        // Messages with any other id are skipped; for the function-key message the wParam holds
        // the key, narrowed to int for comparison with the data rows.
        if (message.msg == kFunctionKeyMessage)
            keys << static_cast<int>(message.wParam);
    }
    return keys;
}

// Runs a dialog modally, as the desktop does, and closes it with Esc: a key press of its own.
void closeWithEscape(QDialog& dialog)
{
    // The zero-delay timer fires only once exec() has entered the dialog's own event loop, so Esc
    // arrives as a separate key press inside that nested loop, and exec() returns once the dialog
    // has closed.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    dialog.exec();
}

// A control that answers every key with a dialog and leaves the key to its parents.
class DialogOnKey : public QWidget
{
public:
    // Strong focus lets the tests give this control the keyboard focus with setFocus().
    explicit DialogOnKey(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // The dialog runs a nested event loop while the key is still being handled, and its Esc is a
    // second key inside that loop; ignoring the key afterwards sends it on to the parents, as an
    // unhandled key would go.
    void keyPressEvent(QKeyEvent* event) override
    {
        QDialog dialog(this);
        closeWithEscape(dialog);
        event->ignore();
    }
};

// A control that hands every key press on to a child, as an item view hands it to its open editor.
class PassesKeysToAChild : public QWidget
{
public:
    // The child is parented to this control, so Qt deletes it with the control.
    explicit PassesKeysToAChild(QWidget* parent) : QWidget(parent), m_child(new KeyTaker(this))
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Forwards the very same event object, so the child's accept() marks the original event
    // accepted, and whoever sent it sees the key taken.
    void keyPressEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(m_child, event); }

private:
    class KeyTaker : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        // Accepts every key, so nothing forwarded to it goes on to the parents.
        void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    };
    // Owned through the Qt parent set in the constructor, not by this pointer.
    KeyTaker* m_child;
};

// A starter of team A has scored, so the 4th, running from 6:00, ends without an overtime.
TPlayer* startUntiedFourth(Program& program)
{
    // Periods are counted from 0 here, so 3 is the 4th; two points for team A leave the score
    // untied, so that is the case under test.
    TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
    program.act(a4, kTwoPointMade);
    program.setPeriod(3);
    program.setClock(6, 0);
    // Starting the clock at 6:00 is what the game-end tests later measure the court time from.
    program.form().TimeStartStopBClick();
    return a4;
}

// Opens the clock-edit dialog, checks what it shows first, types both fields and closes it.
void editClock(Program& program, const QString& minutes, const QString& seconds, bool ok = true,
               const std::function<void(TTimeModifyDlg&)>& checkShown = {})
{
    // The expectation is registered before the click that opens the dialog, so it is ready when
    // the dialog runs modally; its return value becomes the dialog's result.
    program.dialogs().expectModal(QStringLiteral("TimeModifyDlg"), [&](QDialog& dialog) {
        auto& edit = static_cast<TTimeModifyDlg&>(dialog);
        if (checkShown)
            checkShown(edit);
        edit.Edit1->setText(minutes);
        edit.Edit2->setText(seconds);
        // Clicking OK or Cancel closes the dialog, so dialog.result() read just after tells
        // whether the edit was accepted.
        QTest::mouseClick(ok ? edit.OKBtn : edit.CancelBtn, Qt::LeftButton);
        return dialog.result();
    });
    program.form().TimerModifyBClick();
}

QWidget* widgetNamed(THooptallyForm& form, const QString& name)
{
    // The form's own name stands for the form; any other name is looked up among its children and
    // gives null when none matches, which space() catches with QVERIFY.
    return name == QLatin1String("HooptallyForm") ? &form : form.findChild<QWidget*>(name);
}

} // namespace

// Each slot builds a fresh Program and drives its form. QFETCH reads a row by column name, so the
// fetch order in a test need not follow the column order of its _data slot.
class tst_clock : public QObject
{
    Q_OBJECT
private slots:
    void tick_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("afterMinutes");
        QTest::addColumn<int>("afterSeconds");
        QTest::addColumn<bool>("running");
        // One tick moves 1:00 to 0:59: the seconds borrow a minute and the clock keeps running.
        QTest::newRow("a minute borrows") << 1 << 0 << 0 << 59 << true;
        QTest::newRow("last second shows 00:00") << 0 << 1 << 0 << 0 << true;
        QTest::newRow("00:00 stops") << 0 << 0 << 0 << 0 << false;
        // A negative minute count stops the clock on the first tick and leaves both fields as they
        // were.
        QTest::newRow("negative minutes stop") << -1 << 30 << -1 << 30 << false;
        QTest::newRow("negative seconds stop") << 0 << -5 << 0 << -5 << false;
        // A clock set by hand has no upper bound; counting never overflows.
        QTest::newRow("largest minutes")
            << std::numeric_limits<int>::max() << 0 << std::numeric_limits<int>::max() - 1 << 59 << true;
        // With both fields at their maximum only the seconds move down by one; the minutes are not
        // touched.
        QTest::newRow("largest minutes and seconds")
            << std::numeric_limits<int>::max() << std::numeric_limits<int>::max()
            << std::numeric_limits<int>::max() << std::numeric_limits<int>::max() - 1 << true;
        // Negative seconds with minutes left borrow just like zero seconds do: 5:-3 becomes 4:59,
        // whereas 0:-5 stops.
        QTest::newRow("seconds below zero borrow") << 5 << -3 << 4 << 59 << true;
        // The lowest int for the seconds does not borrow: the clock stops with 5 minutes kept, so
        // nothing is computed from that value.
        QTest::newRow("lowest seconds stop")
            << 5 << std::numeric_limits<int>::min() << 5 << std::numeric_limits<int>::min() << false;
    }
    void tick()
    {
        QFETCH(int, afterMinutes);
        QFETCH(int, afterSeconds);
        QFETCH(bool, running);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        Program program;
        THooptallyForm& form = program.form();
        program.setClock(minutes, seconds);
        // Starting always runs the clock, even from 00:00 or a negative reading; only the tick
        // decides to stop.
        form.TimeStartStopBClick();
        QVERIFY(form.ClockRunning());
        form.Timer1Timer();
        QCOMPARE(form.ClockMinutes(), afterMinutes);
        QCOMPARE(form.ClockSeconds(), afterSeconds);
        QCOMPARE(form.ClockRunning(), running);
        // The repeating timer runs exactly while the clock runs, and the clock-edit button is
        // enabled only while it is stopped.
        QCOMPARE(form.Timer1->isActive(), form.ClockRunning());
        QCOMPARE(form.TimerModifyB->isEnabled(), !form.ClockRunning());
        if (form.ClockRunning())
            return;
        // Stopped for good: a further tick moves nothing.
        form.Timer1Timer();
        QCOMPARE(form.ClockMinutes(), afterMinutes);
        QCOMPARE(form.ClockSeconds(), afterSeconds);
        QCOMPARE(form.PlayLog().Count(), 0);
    }

    void startCommandStartsPeriodClocksUnlogged()
    {
        Program program;
        THooptallyForm& form = program.form();
        // Period 2 is the 3rd; both teams' clocks for that period start, running from the 4:20 set
        // before the start.
        program.setPeriod(2);
        program.setClock(4, 20);
        form.TimeStartStopBClick();
        QCOMPARE(form.TimeStartStopB->text(), QStringLiteral("Stop"));
        QVERIFY(form.Timer1->isActive());
        QVERIFY(form.TimerMin->isReadOnly());
        QCOMPARE(form.PlayLog().Count(), 0);
        for (TTeam* team : {&program.teamA(), &program.teamB()}) {
            // The running flag is a byte, so the expected value is cast to the same type for
            // QCOMPARE.
            QCOMPARE(team->ClockOf(2).running, std::uint8_t(1));
            QCOMPARE(team->ClockOf(2).start, ClockReading(4, 20));
            QCOMPARE(team->ClockOf(1).running, std::uint8_t(0));
        }
        // A second click stops the clock again and restores "Start"; neither click adds a play-log
        // entry.
        form.TimeStartStopBClick();
        QCOMPARE(form.TimeStartStopB->text(), QStringLiteral("Start"));
        QVERIFY(!form.Timer1->isActive());
        QVERIFY(form.TimerModifyB->isEnabled());
        QCOMPARE(form.PlayLog().Count(), 0);
    }

    void periodEnd_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("pointsA");
        QTest::addColumn<int>("pointsB");
        QTest::addColumn<int>("expected");
        // The rule the rows check: periods 0 to 2 always advance; the 4th (3) and OT1 (4) advance
        // only when tied; OT2 (5) never advances.
        QTest::newRow("1st advances") << 0 << 2 << 0 << 1;
        QTest::newRow("3rd advances untied") << 2 << 0 << 2 << 3;
        QTest::newRow("4th tied goes to OT1") << 3 << 2 << 2 << 4;
        QTest::newRow("4th untied stays") << 3 << 2 << 0 << 3;
        QTest::newRow("OT1 tied goes to OT2") << 4 << 0 << 0 << 5;
        QTest::newRow("OT1 untied stays") << 4 << 0 << 2 << 4;
        QTest::newRow("OT2 tied never advances") << 5 << 2 << 2 << 5;
    }
    void periodEnd()
    {
        QFETCH(int, pointsA);
        QFETCH(int, pointsB);
        QFETCH(int, period);
        QFETCH(int, expected);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
        TPlayer* b5 = program.addPlayer(2, QStringLiteral("5"), QStringLiteral("馬場"), true);
        // Each pass scores one two-pointer, so 2 points take one pass and 0 points take none.
        for (int i = 0; i < pointsA; i += 2)
            program.act(a4, kTwoPointMade);
        for (int i = 0; i < pointsB; i += 2)
            program.act(b5, kTwoPointMade);
        program.setPeriod(period);
        program.setClock(2, 13);
        form.TimeStartStopBClick(); // clocks the players in at 2:13
        // The period end stops the clock and puts it back at 6:00 whatever the outcome, as the
        // checks that follow require.
        program.command(kPeriodEnd);

        QCOMPARE(GetCurrentPeriod(), expected);
        QCOMPARE(form.PeriodMirror(), expected);
        QVERIFY(!form.ClockRunning());
        QCOMPARE(form.ClockMinutes(), 6);
        QCOMPARE(form.ClockSeconds(), 0);
        QCOMPARE(form.TimerMin->text(), QStringLiteral("06"));
        // In the 1st the players came on court with their registration, at 6:00.
        const double played = period == 0 ? ClockReading(6, 0) : ClockReading(2, 13);
        for (TPlayer* player : {a4, b5}) {
            QCOMPARE(player->CourtTimeOf(period).accumulated, played);
            // Only a period that advanced clocks the players in again.
            QCOMPARE(player->CourtTimeOf(period).onCourt, std::uint8_t(0));
            // Only when the period advanced do the players get a new stint in the next period,
            // entered at the fresh 6:00.
            if (expected != period)
                QCOMPARE(player->CourtTimeOf(expected).entry, ClockReading(6, 0));
        }
    }

    void periodEndWithoutPeriodGoesToTheFirst()
    {
        Program program;
        program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
        // Period -1 stands for no period chosen yet; a period end from there moves to the 1st and
        // updates both the selector and the form's mirror of the period.
        program.setPeriod(-1);
        QCOMPARE(GetCurrentPeriod(), -1);
        program.command(kPeriodEnd);
        QCOMPARE(GetCurrentPeriod(), 0);
        QCOMPARE(program.form().QuatorCombo->currentText(), QStringLiteral("1st"));
        QCOMPARE(program.form().PeriodMirror(), 0);
    }

    // The question guards a period whose clock has not run: after a period end that did not advance,
    // the clock set back to the full length by hand counts as not run, however the fields were typed.
    void periodEndQuestionAfterAClockEdit_data()
    {
        QTest::addColumn<QString>("minutesText");
        QTest::addColumn<QString>("secondsText");
        QTest::addColumn<bool>("asks");
        // Both spellings give 6:00, so the question comes back; 5:30 is not the full length, so
        // the button logs without asking.
        QTest::newRow("full length without zeros") << QStringLiteral("6") << QStringLiteral("0") << true;
        QTest::newRow("full length with zeros") << QStringLiteral("06") << QStringLiteral("00") << true;
        QTest::newRow("clock not at the full length") << QStringLiteral("5") << QStringLiteral("30") << false;
    }
    void periodEndQuestionAfterAClockEdit()
    {
        QFETCH(QString, minutesText);
        QFETCH(QString, secondsText);
        QFETCH(bool, asks);
        Program program;
        THooptallyForm& form = program.form();
        // The 4th ends untied at 1:00 and stays the 4th, so the clock is back at 6:00 and has
        // counted as run before the edit.
        startUntiedFourth(program);
        program.setClock(1, 0);
        program.command(kPeriodEnd);
        QCOMPARE(GetCurrentPeriod(), 3);
        editClock(program, minutesText, secondsText);
        // The fields read as the clock always writes them.
        QCOMPARE(form.TimerMin->text(), platform::Format("%02d", form.ClockMinutes()));
        QCOMPARE(form.TimerSec->text(), platform::Format("%02d", form.ClockSeconds()));
        const int logged = form.PlayLog().Count();
        if (asks)
            program.dialogs().expectMessage(
                QStringLiteral("ピリオド終了が押されました、本当によろしいですか？"), platform::mrNo);
        form.SpeedButton1Click();
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(form.PlayLog().Count(), logged + (asks ? 0 : 1));
    }

    void gameEndStopsPeriodClocksOnce_data()
    {
        QTest::addColumn<bool>("periodEnd");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("entryAfter");
        QTest::addColumn<int>("courtMinutes");
        QTest::addColumn<bool>("stillOnCourt");
        // Rows: a plain game end in the running 4th; a period end then a restart with nothing
        // logged; an entry logged after an unadvanced period end; both a restart and an entry.
        QTest::newRow("running period") << false << false << false << 6 << false;
        QTest::newRow("right after a period end") << true << true << false << 6 << true;
        QTest::newRow("entry after an unadvanced period end") << true << false << true << 6 << false;
        // The only 12-minute case: the 6:00 stint closed by the period end plus a second 6:00
        // stint that the game end closes.
        QTest::newRow("restarted and an entry") << true << true << true << 12 << false;
    }
    void gameEndStopsPeriodClocksOnce()
    {
        QFETCH(bool, periodEnd);
        QFETCH(bool, restart);
        QFETCH(bool, entryAfter);
        QFETCH(int, courtMinutes);
        QFETCH(bool, stillOnCourt);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = startUntiedFourth(program);
        if (periodEnd) {
            // The clock is set to 0:00 before the period end; the 4th is untied, so the period
            // must stay 3.
            program.setClock(0, 0);
            program.command(kPeriodEnd);
            QCOMPARE(GetCurrentPeriod(), 3);
        }
        if (restart)
            form.TimeStartStopBClick();
        if (entryAfter)
            program.command(kTimeout, 1);
        // The game end must not start or stop the clock; whatever state it was in is compared
        // after.
        const bool runningBefore = form.ClockRunning();
        form.GameEndClick();
        QCOMPARE(a4->CourtTimeOf(3).accumulated, ClockReading(courtMinutes, 0));
        QCOMPARE(a4->CourtTimeOf(3).onCourt == 1, stillOnCourt);
        QCOMPARE(form.ClockRunning(), runningBefore);
        // The last log entry must be the game end, logged at 0 minutes, whatever the clock showed.
        const GameAction& last = form.PlayLog().Entries().back()->action;
        QCOMPARE(last.command, std::uint8_t(kGameEnd));
        QCOMPARE(last.minutes, 0);
    }

    // The log changed under the game end: undone, reloaded, a player's entries dropped. Each replays,
    // which stops the clock; it is started again before the game ends.
    void gameEndAfterAnEdit_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("closed");
        QTest::newRow("the entry after the period end undone")
            << QStringList{"period end", "timeout", "undo 3"} << true;
        QTest::newRow("the period end undone") << QStringList{"timeout", "period end", "undo 3"} << false;
        QTest::newRow("a game end, then the entry before it undone")
            << QStringList{"period end", "timeout", "game end", "undo 3"} << true;
        QTest::newRow("a game end, then the period end before it undone")
            << QStringList{"timeout", "period end", "game end", "undo 3"} << false;
        QTest::newRow("the first of two period ends undone")
            << QStringList{"period end", "period end", "undo 2"} << true;
        QTest::newRow("a reload after an entry after the period end")
            << QStringList{"period end", "timeout", "reload"} << false;
        QTest::newRow("the entries of a player deleted after the period end")
            << QStringList{"period end", "bench foul", "delete"} << true;
        QTest::newRow("a timeout after the period end, another player's entries deleted")
            << QStringList{"bench foul", "period end", "timeout", "delete"} << false;
    }
    void gameEndAfterAnEdit()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, closed);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = startUntiedFourth(program);
        // A team-B substitute kept on the bench, used by the "bench foul" and "delete" steps; it
        // never goes on court.
        TPlayer* b9 = program.addPlayer(2, QStringLiteral("9"), QStringLiteral("控え"));
        b9->status = kOnBench;
        for (const QString& step : steps) {
            // Every step is logged at 0:00, so the 3:00 set afterwards is the only court time a
            // second stint could add.
            program.setClock(0, 0);
            if (step == u"period end") {
                program.command(kPeriodEnd);
            } else if (step == u"timeout") {
                program.command(kTimeout, 1);
            } else if (step == u"game end") {
                form.GameEndClick();
            } else if (step == u"bench foul") {
                program.act(b9, kFoul, kPersonalFoul, 0);
            } else if (step == u"delete") {
                program.act(b9, kDeletePlayer);
            } else if (step == u"reload") {
                form.PlayLog().ReplayPlayLog();
            } else {
                // "undo N" selects grid row N, the number after the space, and deletes the log
                // entry on it; rows count from the grid's first row.
                form.GridPlaying->SetRow(step.section(u' ', 1).toInt());
                form.PlayLog().DeleteSelectedLogEntry();
            }
        }
        QCOMPARE(GetCurrentPeriod(), 3);
        // The replays have stopped the clock, so it is set and started again before the game end,
        // per the comment above.
        program.setClock(3, 0);
        form.TimeStartStopBClick();
        form.GameEndClick();
        QCOMPARE(a4->CourtTimeOf(3).onCourt == 1, closed);
        // When `closed` holds, the player stays counted on court with no accumulated time;
        // otherwise the game end adds the 3:00 of the restarted clock.
        QCOMPARE(a4->CourtTimeOf(3).accumulated, closed ? 0.0 : ClockReading(3, 0));
    }

    void periodChoice_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("clockRan");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("logged");
        QTest::newRow("3rd while 1st") << 0 << false << 2 << 0 << 2 << 0;
        // Picking the 2nd from the 1st asks the period-end question; No keeps the 1st and logs
        // nothing, Yes moves on and logs one entry.
        QTest::newRow("2nd while 1st declined") << 0 << false << 1 << int(platform::mrNo) << 0 << 0;
        QTest::newRow("2nd while 1st confirmed") << 0 << false << 1 << int(platform::mrYes) << 1 << 1;
        // Picking an earlier period asks nothing and is taken as is.
        QTest::newRow("earlier period") << 2 << false << 0 << 0 << 0 << 0;
        // Setting the 2nd in code asked nothing; the 3rd is then the next period.
        QTest::newRow("3rd after the 2nd was set") << 1 << false << 2 << int(platform::mrNo) << 1 << 0;
        // After the untied 4th ran and ended, picking OT1 asks nothing, keeps the 4th and still
        // logs one entry.
        QTest::newRow("OT1 after the 4th ran untied") << 3 << true << 4 << 0 << 3 << 1;
    }
    void periodChoice()
    {
        QFETCH(int, current);
        QFETCH(bool, clockRan);
        QFETCH(int, answer);
        QFETCH(int, expected);
        QFETCH(int, logged);
        QFETCH(int, chosen);
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
        program.act(a4, kTwoPointMade);
        program.setPeriod(current);
        // The clock is started while still at its initial reading, then the period is ended at
        // 0:00 and the clock set to 3:00, so this period counts as run.
        if (clockRan) {
            form.TimeStartStopBClick();
            program.setClock(0, 0);
            program.command(kPeriodEnd);
            program.setClock(3, 0);
        }
        // Only entries logged by the pick itself are counted, not those from setup.
        const int before = form.PlayLog().Count();
        if (answer != 0)
            program.dialogs().expectMessage(
                QStringLiteral("ピリオド終了が押されました、本当によろしいですか？"), answer);
        // What the user's pick does to the selector before the handler runs.
        form.QuatorCombo->setCurrentIndex(chosen);
        // setCurrentIndex() does not emit activated(), which is the signal a user's pick sends, so
        // it is emitted by hand with the same index.
        emit form.QuatorCombo->activated(chosen);
        QCOMPARE(GetCurrentPeriod(), expected);
        QCOMPARE(form.PeriodMirror(), GetCurrentPeriod());
        QCOMPARE(form.PlayLog().Count() - before, logged);
    }

    void scorePanelTexts()
    {
        Program program;
        THooptallyForm& form = program.form();
        TPlayer* a4 = program.addPlayer(1, QStringLiteral("4"), QStringLiteral("青木"), true);
        TPlayer* b5 = program.addPlayer(2, QStringLiteral("5"), QStringLiteral("馬場"), true);
        // This two-pointer is scored while the period is still 0, the 1st, before the period is
        // set to the 2nd.
        program.act(a4, kTwoPointMade);
        program.setPeriod(1);
        program.act(b5, kThreePointMade);
        program.act(a4, kFoul, kPersonalFoul, 0);
        program.act(a4, kFoul, kUnsportsmanlikeFoul, 2);
        program.act(b5, kFoul, kTechnicalFoul, 1);
        // Team A's personal and unsportsmanlike fouls make its count 2; team B's technical and
        // disqualifying fouls leave its count at 0.
        program.act(b5, kFoul, kDisqualifyingFoul, 2);
        // Each period label reads team A's points, then team B's, both as two digits; totals use
        // three digits.
        QCOMPARE(form.LaCount1st->text(), QStringLiteral("02  -  00"));
        QCOMPARE(form.LaCount2nd->text(), QStringLiteral("00  -  03"));
        QCOMPARE(form.LaCount4th->text(), QStringLiteral("00  -  00"));
        QCOMPARE(form.TeamAFoulCnt->text(), QStringLiteral("ﾁｰﾑﾌｧｳﾙ(2)"));
        QCOMPARE(form.TeamBFoulCnt->text(), QStringLiteral("ﾁｰﾑﾌｧｳﾙ(0)"));
        QCOMPARE(form.TeamATotalCnt->text(), QStringLiteral("002"));
        QCOMPARE(form.TeamBTotalCnt->text(), QStringLiteral("003"));
        // Team fouls are those of the current period.
        program.setPeriod(2);
        // Changing the period in code does not refresh the panel by itself, so the refresh is
        // called before reading the labels.
        form.UpdateScorePanel();
        QCOMPARE(form.TeamAFoulCnt->text(), QStringLiteral("ﾁｰﾑﾌｧｳﾙ(0)"));
        for (int i = 0; i < 5; ++i)
            program.act(b5, kTwoPointMade);
        // Five two-pointers in the 3rd give team B 10 there, and 3 + 10 = 13 in all, shown as
        // "013".
        QCOMPARE(form.LaCount3rd->text(), QStringLiteral("00  -  10"));
        QCOMPARE(form.TeamBTotalCnt->text(), QStringLiteral("013"));
    }

    void overtimeLabels_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("ot1");
        QTest::addColumn<bool>("ot2");
        QTest::newRow("4th") << 3 << false << false;
        QTest::newRow("OT1") << 4 << true << false;
        QTest::newRow("OT2") << 5 << true << true;
    }
    void overtimeLabels()
    {
        QFETCH(int, period);
        QFETCH(bool, ot1);
        QFETCH(bool, ot2);
        Program program;
        THooptallyForm& form = program.form();
        // Layout positions are only final once the window is shown, so the form is made visible
        // and active before the geometry is read.
        showActive(form);
        program.setPeriod(period);
        form.UpdateScorePanel();
        QCOMPARE(!form.LaCountOT1->isHidden(), ot1);
        QCOMPARE(!form.LaCountOT2->isHidden(), ot2);
        QLabel* labels[] = {form.LaCount1st, form.LaCount2nd, form.LaCount3rd,
                            form.LaCount4th, form.LaCountOT1, form.LaCountOT2};
        // The four regular periods are always shown; OT1 and OT2 add one label each, 4 to 6 in
        // all.
        const int shown = 4 + (ot1 ? 1 : 0) + (ot2 ? 1 : 0);
        // The labels shown stand in order, apart, inside the panel.
        QCOMPARE(labels[0]->y(), 8);
        for (int i = 1; i < shown; ++i)
            QVERIFY2(labels[i]->y() >= labels[i - 1]->geometry().bottom(),
                     qPrintable(labels[i]->objectName()));
        // The last shown label must end inside the panel's height, so a sixth label does not run
        // off the panel.
        QVERIFY(labels[shown - 1]->geometry().bottom() < form.PanelCount->height());

        // A new game keeps the overtime labels that were shown.
        form.FileNew1Execute();
        form.UpdateScorePanel();
        QCOMPARE(GetCurrentPeriod(), 0);
        QCOMPARE(!form.LaCountOT1->isHidden(), ot1);
        QCOMPARE(!form.LaCountOT2->isHidden(), ot2);
        // The kept OT1 label is reset to a zero score for the new game.
        if (ot1)
            QCOMPARE(form.LaCountOT1->text(), QStringLiteral("00  -  00"));
    }

    void functionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keyInput");
        QTest::addColumn<int>("virtualKey"); // -1: nothing reaches the panel
        QTest::addColumn<bool>("reachesField");
        QTest::addColumn<QString>("text"); // the field's text after "abc" and the key
        QTest::addColumn<int>("repeats");  // held: the desktop repeats the press (below 0: unflagged)
        const QString abc = QStringLiteral("abc");
        // F1, F3, F5 and F12 go to the panel alone and never reach the field.
        QTest::newRow("F1") << int(Qt::Key_F1) << true << 0x70 << false << abc << 0;
        QTest::newRow("F3") << int(Qt::Key_F3) << true << 0x72 << false << abc << 0;
        // F4, Backspace and Esc go to the panel and on to the field; only Backspace changes the
        // text.
        QTest::newRow("F4 passes on") << int(Qt::Key_F4) << true << 0x73 << true << abc << 0;
        QTest::newRow("F5") << int(Qt::Key_F5) << true << 0x74 << false << abc << 0;
        QTest::newRow("F12") << int(Qt::Key_F12) << true << 0x7B << false << abc << 0;
        QTest::newRow("Backspace edits and passes on")
            << int(Qt::Key_Backspace) << true << 0x08 << true << QStringLiteral("ab") << 0;
        QTest::newRow("Esc passes on") << int(Qt::Key_Escape) << true << 0x1B << true << abc << 0;
        // With key input off nothing reaches the panel, and the keys act on the field as plain
        // keys.
        QTest::newRow("F5 with key input off") << int(Qt::Key_F5) << false << -1 << true << abc << 0;
        QTest::newRow("Backspace with key input off")
            << int(Qt::Key_Backspace) << false << -1 << true << QStringLiteral("ab") << 0;
        QTest::newRow("letter") << int(Qt::Key_A) << true << -1 << true << QStringLiteral("abca") << 0;
        // A held function key still sends its key to the panel only once.
        QTest::newRow("F1 held adds once") << int(Qt::Key_F1) << true << 0x70 << false << abc << 3;
        QTest::newRow("F4 held") << int(Qt::Key_F4) << true << 0x73 << true << abc << 3;
        QTest::newRow("F5 held") << int(Qt::Key_F5) << true << 0x74 << false << abc << 3;
        // The panel still gets F5 only once when the repeats arrive without the auto-repeat flag.
        QTest::newRow("F5 held, repeats seen unflagged")
            << int(Qt::Key_F5) << true << 0x74 << false << abc << -3;
        QTest::newRow("Esc held") << int(Qt::Key_Escape) << true << 0x1B << true << abc << 3;
        // Backspace held with 2 repeats makes 3 presses, and each deletes one of the three
        // letters, leaving the field empty.
        QTest::newRow("Backspace held deletes on every repeat")
            << int(Qt::Key_Backspace) << true << 0x08 << true << QString() << 2;
        // Space in a text field is typed, once per press: 3 presses add 3 spaces to "abc".
        QTest::newRow("Space held types spaces")
            << int(Qt::Key_Space) << true << -1 << true << QStringLiteral("abc   ") << 2;
    }
    void functionKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, keyInput);
        QFETCH(int, virtualKey);
        QFETCH(bool, reachesField);
        QFETCH(QString, text);
        QFETCH(int, repeats);
        Program program;
        THooptallyForm& form = program.form();
        showActive(form);
        // shushin is a text field, so this checks the keys while the scorer is typing.
        focus(form, form.shushin);
        QTest::keyClicks(form.shushin, QStringLiteral("abc"));
        KeyPressCounter counter;
        // Installed after "abc" is typed, so only the key under test is counted.
        form.shushin->installEventFilter(&counter);
        // Decides whether the key hook runs at all; the rows with it off expect nothing at the
        // panel.
        SetKeyInputEnabled(keyInput);
        // F1 on the first page is team A's add key: the panel asks for the new player.
        if (virtualKey == 0x70)
            program.dialogs().expectModal(QStringLiteral("PlayerTouroku"),
                                          [](QDialog&) { return int(platform::mrCancel); });
        MessageSpy spy(form);
        // A negative repeat count sends the same number of repeats, unflagged.
        holdKey(form.shushin, Qt::Key(key), std::abs(repeats), repeats > 0);
        QCOMPARE(panelKeys(spy), virtualKey < 0 ? QList<int>() : QList<int>{virtualKey});
        // A key passed on reaches the field once per press, the first plus each repeat; a key the
        // panel takes reaches it never.
        QCOMPARE(counter.presses, reachesField ? 1 + std::abs(repeats) : 0);
        QCOMPARE(form.shushin->text(), text);
        // No key in these rows may start the clock, Space in the text field included.
        QVERIFY(!form.ClockRunning());
    }

    // A dialog with keys of its own runs while a hooked key is handled: inside the hook (F4 is the
    // panel's add key) or inside the focused control the key goes on to; or the control hands the key on
    // to a child. The key acts once all the same, and a second press of it acts again.
    void keyActsOnceWhateverRunsInside_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("inside"); // "hook": a dialog in the hook; "control": in the control
        QTest::addColumn<int>("virtualKey"); // -1: the clock's key
        QTest::addColumn<int>("repeats");    // held on after the dialog closed
        QTest::newRow("F4 on the add key") << int(Qt::Key_F4) << u"hook"_s << 0x73 << 0;
        QTest::newRow("F4 into a control") << int(Qt::Key_F4) << u"control"_s << 0x73 << 0;
        QTest::newRow("Esc into a control") << int(Qt::Key_Escape) << u"control"_s << 0x1B << 0;
        QTest::newRow("Backspace into a control") << int(Qt::Key_Backspace) << u"control"_s << 0x08 << 0;
        QTest::newRow("Space kept from a control") << int(Qt::Key_Space) << u"control"_s << -1 << 0;
        QTest::newRow("F4 handed to a child") << int(Qt::Key_F4) << u"child"_s << 0x73 << 0;
        QTest::newRow("Esc handed to a child") << int(Qt::Key_Escape) << u"child"_s << 0x1B << 0;
        QTest::newRow("Backspace handed to a child") << int(Qt::Key_Backspace) << u"child"_s << 0x08 << 0;
        QTest::newRow("F4 held through its dialog") << int(Qt::Key_F4) << u"hook"_s << 0x73 << 3;
        QTest::newRow("Space held on a control") << int(Qt::Key_Space) << u"control"_s << -1 << 3;
    }
    void keyActsOnceWhateverRunsInside()
    {
        QFETCH(int, key);
        QFETCH(QString, inside);
        QFETCH(int, virtualKey);
        QFETCH(int, repeats);
        Program program;
        THooptallyForm& form = program.form();
        // The tool bar is the target only in the "hook" rows; the other rows replace it with a
        // test control on the current page.
        QWidget* target = form.ToolBar1;
        QWidget* page = form.PageControl1->currentWidget();
        if (inside == u"hook"_s) {
            // Adds three team-A players numbered by the team's count at the time, then rebuilds
            // the key pages so the F4 add key is in place.
            for (const char* name : {"青木", "井上", "上田"})
                program.addPlayer(1, QString::number(program.teamA().Count()), QString::fromUtf8(name));
            FKey()->RebuildFunctionKeyPages();
            // One registration dialog is expected for each of the two presses; each is closed by
            // its own Esc inside its modal loop and answered Cancel.
            for (int press = 0; press < 2; ++press) {
                program.dialogs().expectModal(QStringLiteral("PlayerTouroku"), [](QDialog& dialog) {
                    closeWithEscape(dialog);
                    return int(platform::mrCancel);
                });
            }
        } else if (inside == u"control"_s) {
            // Created on the current page so it is shown with the form and can take focus.
            target = new DialogOnKey(page);
        } else {
            target = new PassesKeysToAChild(page);
        }
        showActive(form);
        target->show();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // The spy lives across both presses, so the list it collects grows: after press 2 it must
        // hold the key twice.
        MessageSpy spy(form);
        for (int press = 1; press <= 2; ++press) {
            holdKey(target, Qt::Key(key), repeats);
            QCOMPARE(panelKeys(spy), virtualKey < 0 ? QList<int>() : QList<int>(press, virtualKey));
            // Only Space works the clock: the first press starts it and the second stops it; the
            // function keys never start it.
            QCOMPARE(form.ClockRunning(), virtualKey < 0 && press == 1);
        }
    }

    void functionKeysWhileTheSettingsAreActive()
    {
        Program program;
        showActive(program.form());
        // The settings window is made the active one, so the keys below go to a window other than
        // the main form.
        showActive(program.option());
        program.option().Edit1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), program.option().Edit1);
        MessageSpy spy(program.form());
        QTest::keyClick(program.option().Edit1, Qt::Key_F5);
        QTest::keyClick(program.option().Edit1, Qt::Key_Space);
        // Neither key reaches the panel or the clock while the settings window is active.
        QVERIFY(panelKeys(spy).isEmpty());
        QVERIFY(!program.form().ClockRunning());
        // Hidden again, as the settings window is not owned by this test.
        program.option().hide();
    }

    // Space on a control outside the text and clock fields runs the clock and nothing else: no button
    // clicks (the period end would ask, "B Read" would open its file, "Reset" reset the clock), no check
    // box, grid or list takes it, and an item view opening its editor does not hand it on a second time.
    void space_data()
    {
        QTest::addColumn<QString>("target"); // a component, or a control added to the clock bar
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<bool>("reachesControl");
        QTest::addColumn<QString>("typed");
        // Rows: components of the form by name, a control added to Panel3, or the form itself for
        // "no focused control".
        QTest::newRow("Stats grid") << u"StringGrid1"_s << true << false << QString();
        QTest::newRow("play-by-play grid") << u"GridPlaying"_s << true << false << QString();
        QTest::newRow("no focused control") << u"HooptallyForm"_s << true << false << QString();
        QTest::newRow("period end button") << u"Button1"_s << true << false << QString();
        QTest::newRow("B Read") << u"BitBtn3"_s << true << false << QString();
        QTest::newRow("Reset") << u"TimeClearB"_s << true << false << QString();
        QTest::newRow("check box") << u"added check box"_s << true << false << QString();
        QTest::newRow("list") << u"added list"_s << true << false << QString();
        QTest::newRow("table opening its editor on any key")
            << u"added table"_s << true << false << QString();
        // In a text field Space is typed and does not run the clock.
        QTest::newRow("referee field") << u"shushin"_s << false << true << u" "_s;
        // The clock button gets the key and is pressed once, which runs the clock once.
        QTest::newRow("clock button presses itself once") << u"TimeStartStopB"_s << true << true << QString();
    }
    void space()
    {
        QFETCH(QString, target);
        QFETCH(bool, toggles);
        QFETCH(bool, reachesControl);
        QFETCH(QString, typed);
        Program program;
        THooptallyForm& form = program.form();
        // A reading of 3:21 shows whether anything, such as Reset, changed the clock.
        program.setClock(3, 21);
        QWidget* widget = widgetNamed(form, target);
        if (target == u"added check box"_s) {
            // Added controls are parented to Panel3 and shown below, so they can take the focus.
            widget = new QCheckBox(u"x"_s, form.Panel3);
        } else if (target == u"added list"_s) {
            widget = new QListWidget(form.Panel3);
        } else if (target == u"added table"_s) {
            auto* table = new QTableWidget(1, 1, form.Panel3);
            // With this trigger any key opens the cell editor, which is the hand-on case the test
            // guards against.
            table->setEditTriggers(QAbstractItemView::AnyKeyPressed);
            table->setItem(0, 0, new QTableWidgetItem(u"x"_s));
            table->setCurrentCell(0, 0);
            widget = table;
        }
        QVERIFY(widget);
        showActive(form);
        if (widget == &form) {
            // Clearing the focus leaves no focused widget, so the key goes to the form itself.
            if (QApplication::focusWidget())
                QApplication::focusWidget()->clearFocus();
            QCOMPARE(QApplication::focusWidget(), nullptr);
        } else {
            widget->show();
            focus(form, widget);
        }
        KeyPressCounter counter;
        widget->installEventFilter(&counter);
        // A single press: a second path that took the key would toggle the clock twice or press a
        // button.
        QTest::keyClick(widget, Qt::Key_Space);
        QCOMPARE(form.ClockRunning(), toggles);
        QCOMPARE(counter.presses, reachesControl ? 1 : 0);
        // Still 03 and 21: the press changed neither the minutes nor the seconds.
        QCOMPARE(form.TimerMin->text() + form.TimerSec->text(), u"0321"_s);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(edit->text(), typed);
    }

    // The period selector keeps Space and F4 (its list) when the scorer reached it with the keyboard;
    // after a click, however its list closed, they are the clock's and the panel's.
    void periodSelectorKeys_data()
    {
        QTest::addColumn<QString>("reached");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opensList"); // else the clock runs, or F4 goes to the panel alone
        // Rows: reached by a click that picked an item, by a click whose list was closed with Esc,
        // by a focus change with Tab's reason, or a click then Tab.
        QTest::newRow("Space after a period picked") << u"picked"_s << int(Qt::Key_Space) << false;
        QTest::newRow("Space after the list closed") << u"closed"_s << int(Qt::Key_Space) << false;
        QTest::newRow("F4 after the list closed") << u"closed"_s << int(Qt::Key_F4) << false;
        QTest::newRow("Space after Tab") << u"tab"_s << int(Qt::Key_Space) << true;
        QTest::newRow("F4 after Tab") << u"tab"_s << int(Qt::Key_F4) << true;
        QTest::newRow("Space after a click, then Tab") << u"closed, then tab"_s << int(Qt::Key_Space) << true;
    }
    void periodSelectorKeys()
    {
        QFETCH(QString, reached);
        QFETCH(int, key);
        QFETCH(bool, opensList);
        Program program;
        THooptallyForm& form = program.form();
        QComboBox* selector = form.QuatorCombo;
        showActive(form);
        if (reached != u"tab"_s) {
            // A click opens the selector's list; the test waits until the list is really shown
            // before it acts on it.
            QTest::mouseClick(selector, Qt::LeftButton);
            QTRY_VERIFY(selector->view()->isVisible());
            if (reached == u"picked"_s) {
                QAbstractItemView* list = selector->view();
                // The list takes no click as quick as a double click after it opened.
                QTest::qWait(QApplication::doubleClickInterval() + 50);
                // Clicks the middle of the first item, so the 1st is picked again and the period
                // stays the same.
                const QPoint item(list->viewport()->width() / 2,
                                  list->visualRect(list->model()->index(0, 0)).center().y());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
            } else {
                QTest::keyClick(selector->view(), Qt::Key_Escape);
            }
            // Both the closing of the list and the return of focus to the selector go through the
            // event loop, so the test polls for them.
            QTRY_VERIFY(!selector->view()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), selector);
        }
        if (reached.endsWith(u"tab"_s)) {
            // Only the focus reason is set, no Tab key is sent: focus goes to the Reset button
            // first and then to the selector with Tab's reason, as if reached by keyboard.
            form.TimeClearB->setFocus(Qt::BacktabFocusReason);
            selector->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), selector);
        }
        MessageSpy spy(form);
        QTest::keyClick(selector, Qt::Key(key));
        QCOMPARE(selector->view()->isVisible(), opensList);
        // Space runs the clock only when the list stays shut; F4 never runs it.
        QCOMPARE(form.ClockRunning(), key == Qt::Key_Space && !opensList);
        // F4 reaches the panel in every row, list open or not; Space never does.
        QCOMPARE(panelKeys(spy), key == Qt::Key_F4 ? QList<int>{0x73} : QList<int>());
        QCOMPARE(GetCurrentPeriod(), 0);
        // Closes any list left open, so it does not outlive the test.
        selector->hidePopup();
    }

    void spaceTwiceAcrossAFocusChange()
    {
        Program program;
        THooptallyForm& form = program.form();
        showActive(form);
        focus(form, form.StringGrid1);
        // The first press on the grid starts the clock.
        QTest::keyClick(form.StringGrid1, Qt::Key_Space);
        QVERIFY(form.ClockRunning());
        // The next press goes to the window itself, an ancestor of the grid: it is a new key all the same.
        form.StringGrid1->clearFocus();
        // The press goes to the window, an ancestor of the grid; it must stop the clock and not be
        // taken as the grid's key again.
        QTest::keyClick(&form, Qt::Key_Space);
        QVERIFY(!form.ClockRunning());
        focus(form, form.StringGrid1);
        // A third press on the grid starts the clock again.
        QTest::keyClick(form.StringGrid1, Qt::Key_Space);
        QVERIFY(form.ClockRunning());
    }

    void spaceWhileAModalDialogIsOpen()
    {
        Program program;
        THooptallyForm& form = program.form();
        showActive(form);
        QDialog dialog(&form);
        // Application-modal blocks every other window, so the check below makes sure this dialog
        // is the one blocking.
        dialog.setWindowModality(Qt::ApplicationModal);
        showActive(dialog);
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        MessageSpy spy(form);
        QTest::keyClick(&dialog, Qt::Key_Space);
        QTest::keyClick(&dialog, Qt::Key_F5);
        // Neither key reaches the main form's clock or panel while the dialog is open.
        QVERIFY(!form.ClockRunning());
        QVERIFY(panelKeys(spy).isEmpty());
    }

    void clockEdit_data()
    {
        QTest::addColumn<QString>("minutesText");
        QTest::addColumn<QString>("secondsText");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("numbers") << QStringLiteral("7") << QStringLiteral("5") << true << 7 << 5;
        // Rows: plain digits, a zero padded with a leading 0, the largest accepted 99:59, blanks
        // around the minutes, and Cancel, which keeps 4:30.
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("00") << true << 0 << 0;
        QTest::newRow("largest") << QStringLiteral("99") << QStringLiteral("59") << true << 99 << 59;
        // " 8 " is taken as 8, so blanks around the digits are allowed.
        QTest::newRow("blanks around") << QStringLiteral(" 8 ") << QStringLiteral("09") << true << 8 << 9;
        QTest::newRow("cancel") << QStringLiteral("1") << QStringLiteral("1") << false << 4 << 30;
    }
    void clockEdit()
    {
        QFETCH(QString, minutesText);
        QFETCH(QString, secondsText);
        QFETCH(bool, ok);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        Program program;
        THooptallyForm& form = program.form();
        program.setClock(4, 30);
        // The check runs as soon as the dialog is shown, before the fields are typed over.
        editClock(program, minutesText, secondsText, ok, [](TTimeModifyDlg& edit) {
            // Shown without padding.
            QCOMPARE(edit.Edit1->text(), QStringLiteral("4"));
            QCOMPARE(edit.Edit2->text(), QStringLiteral("30"));
        });
        // With Cancel the clock keeps the 4:30 set before the edit.
        QCOMPARE(form.ClockMinutes(), minutes);
        QCOMPARE(form.ClockSeconds(), seconds);
        // Shown as the clock always shows itself.
        QCOMPARE(form.TimerMin->text(), platform::Format("%02d", minutes));
        QCOMPARE(form.TimerSec->text(), platform::Format("%02d", seconds));
    }

    // Anything but minutes 0 to 99 and seconds 0 to 59 in digits is refused with a message: the clock keeps
    // its value and the dialog stays open on the wrong field, so the scorer corrects it.
    void clockEditRefuses_data()
    {
        QTest::addColumn<QString>("minutesText");
        QTest::addColumn<QString>("secondsText");
        QTest::addColumn<QString>("wrongField");
        QTest::newRow("minutes not a number")
            << QStringLiteral("x") << QStringLiteral("15") << QStringLiteral("Edit1");
        QTest::newRow("minutes empty") << QString() << QStringLiteral("15") << QStringLiteral("Edit1");
        QTest::newRow("seconds empty") << QStringLiteral("9") << QString() << QStringLiteral("Edit2");
        // Seconds of 60 or more are refused; 59 is the largest accepted.
        QTest::newRow("seconds past a minute")
            << QStringLiteral("25") << QStringLiteral("75") << QStringLiteral("Edit2");
        QTest::newRow("seconds 60") << QStringLiteral("25") << QStringLiteral("60")
                                    << QStringLiteral("Edit2");
        QTest::newRow("minutes past two digits")
            << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("Edit1");
        // With both fields wrong, focus goes to the minutes: Edit1 is checked first.
        QTest::newRow("negative") << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("Edit1");
        QTest::newRow("plus sign") << QStringLiteral("5") << QStringLiteral("+5") << QStringLiteral("Edit2");
        QTest::newRow("fraction") << QStringLiteral("1.5") << QStringLiteral("0") << QStringLiteral("Edit1");
        // A number too large for the fields to hold is refused like one past two digits.
        QTest::newRow("overflow") << QStringLiteral("99999999999") << QStringLiteral("0")
                                  << QStringLiteral("Edit1");
        QTest::newRow("full-width digits")
            << QStringLiteral("５") << QStringLiteral("0") << QStringLiteral("Edit1");
    }
    void clockEditRefuses()
    {
        QFETCH(QString, minutesText);
        QFETCH(QString, secondsText);
        QFETCH(QString, wrongField);
        Program program;
        THooptallyForm& form = program.form();
        program.setClock(4, 30);
        program.dialogs().expectModal(QStringLiteral("TimeModifyDlg"), [&](QDialog& dialog) {
            auto& edit = static_cast<TTimeModifyDlg&>(dialog);
            // Made active so the focus check below can see which field holds the keyboard focus.
            showActive(edit);
            edit.Edit1->setText(minutesText);
            edit.Edit2->setText(secondsText);
            // The refusal message is expected before OK is clicked, since the click shows it at
            // once.
            program.dialogs().expectMessage(
                QStringLiteral("分は0～99、秒は0～59の数字で入力してください [Quillmarsh]"));
            QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
            // QVERIFY and QCOMPARE return from the function they are in on failure; in this
            // int-returning handler that would not compile, so they sit in void lambdas called at
            // once, and a failure there still lets the correction below close the dialog.
            [&] { QVERIFY(program.dialogs().allAnswered()); }();
            [&] {
                // Refused input leaves the dialog open, with the focus on the field to correct and
                // the clock at 4:30.
                QVERIFY(edit.isVisible());
                QCOMPARE(QApplication::focusWidget()->objectName(), wrongField);
                QCOMPARE(form.ClockMinutes(), 4);
                QCOMPARE(form.ClockSeconds(), 30);
            }();
            // Corrected, it is taken.
            edit.Edit1->setText(QStringLiteral("3"));
            edit.Edit2->setText(QStringLiteral("20"));
            QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
            return dialog.result();
        });
        form.TimerModifyBClick();
        QVERIFY(program.dialogs().allAnswered());
        QCOMPARE(form.ClockMinutes(), 3);
        QCOMPARE(form.ClockSeconds(), 20);
        // After the edit the main form's seconds field reads "20".
        QCOMPARE(form.TimerSec->text(), QStringLiteral("20"));
    }

    void clockEditTypingIsNotOverwritten()
    {
        Program program;
        THooptallyForm& form = program.form();
        showActive(form);
        program.setClock(4, 30);
        // The clock runs while the dialog is open, so the dialog's fields change by themselves
        // until the scorer starts typing.
        form.TimeStartStopBClick();
        auto drive = [&](TTimeModifyDlg& edit) {
            // Before any focus the fields follow the running clock.
            QTRY_COMPARE_WITH_TIMEOUT(edit.Edit2->text(), QString::number(form.ClockSeconds()), 3000);
            QTRY_VERIFY_WITH_TIMEOUT(edit.Edit2->text() != QStringLiteral("30"), 3000);
            showActive(edit);
            edit.Edit1->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), edit.Edit1);
            // Focusing a field stops the dialog's own timer, so the fields no longer follow the
            // clock.
            QVERIFY(!edit.Timer1->isActive());
            // Selecting all makes the typed "3" replace the old minutes.
            edit.Edit1->selectAll();
            QTest::keyClicks(edit.Edit1, QStringLiteral("3"));
            const QString seconds = edit.Edit2->text();
            // Waits until the main clock has moved on from the seconds shown, so a copy from the
            // clock would now change the field.
            QTRY_VERIFY_WITH_TIMEOUT(form.ClockSeconds() != seconds.toInt(), 5000);
            QTest::qWait(1100); // a whole period of the dialog's own timer
            QCOMPARE(edit.Edit1->text(), QStringLiteral("3"));
            // Both fields still read as left: the typed minutes and the seconds from when the
            // focus came.
            QCOMPARE(edit.Edit2->text(), seconds);
            QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
        };
        // The handler drives the dialog and returns its result; TimerModifyBClick below opens it.
        program.dialogs().expectModal(QStringLiteral("TimeModifyDlg"), [&](QDialog& dialog) {
            drive(static_cast<TTimeModifyDlg&>(dialog));
            return dialog.result();
        });
        form.TimerModifyBClick();
        // Only the minutes are compared, since the clock keeps running and its seconds move.
        QCOMPARE(form.ClockMinutes(), 3);
    }
};

// Creates the QApplication the widgets need and runs every private slot, each test with its _data
// rows; the .moc include is there because the class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(tst_clock)
#include "tst_clock.moc"
