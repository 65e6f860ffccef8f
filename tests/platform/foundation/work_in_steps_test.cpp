// The clock of an editor's work in steps: an edit puts the steps off until the text rests, work
// found meanwhile does not put off a wait under way, and the steps go on while work is left.

#include "platform/foundation/work_in_steps.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::WorkInSteps;

// Counts the steps; each has `left` answer whether work remains after it.
class Worker : public QObject {
public:
    WorkInSteps clock{this};
    int steps = 0;
    std::function<bool()> left = [] { return false; };

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (!clock.owns(event))
            return QObject::timerEvent(event);
        clock.step([this](const auto &) {
            ++steps;
            return left();
        });
    }
};

// Runs the event loop for `ms`, calling `each` between events.
void spin(
    int ms, const std::function<void()> &each = [] {})
{
    QElapsedTimer time;
    time.start();
    while (!time.hasExpired(ms)) {
        each();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs the event loop until `done` or 10 s have passed.
bool spin_until(const std::function<bool()> &done)
{
    QElapsedTimer time;
    time.start();
    while (!done() && !time.hasExpired(10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(WorkInSteps, AnEditPutsTheStepsOffUntilTheTextRests)
{
    Worker worker;
    worker.clock.textChanged();
    spin(2 * WorkInSteps::REST_MS, [&] { worker.clock.textChanged(); });  // typing on
    EXPECT_EQ(worker.steps, 0);
    EXPECT_TRUE(spin_until([&] { return worker.steps == 1; }));  // then resting
}

TEST(WorkInSteps, WorkFoundMeanwhileDoesNotPutOffAWaitUnderWay)
{
    // What a view asks for while it scrolls leaves work at every step; each must not begin the
    // wait anew, or nothing out of view is ever done while the view moves.
    Worker worker;
    spin(4 * WorkInSteps::REST_MS, [&] { worker.clock.workLeft(); });
    EXPECT_GE(worker.steps, 1);
}

TEST(WorkInSteps, StepsGoOnWhileWorkIsLeftAndThenStop)
{
    Worker worker;
    int left = 3;
    worker.left = [&] { return left-- > 0; };
    worker.clock.workLeft();
    ASSERT_TRUE(spin_until([&] { return worker.steps == 4; }));
    EXPECT_FALSE(worker.clock.isActive());
    spin(3 * WorkInSteps::STEP_INTERVAL_MS);
    EXPECT_EQ(worker.steps, 4);
}

}  // namespace
