#pragma once
// The clock of the work an editor leaves to the event loop: what its layout has not laid out and
// what its highlighter has not styled are done in short steps once the text has rested, so that no
// step holds up a keystroke of someone typing. The layout and the highlighter share this one clock:
// both wait alike for the text to rest and step alike, and a change to the waiting reaches both.
//
// The owner passes its timer events to owns() and, for those, calls step().

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>

namespace platform {

class WorkInSteps {
public:
    // The text has rested once it has not changed for this long.
    static constexpr int REST_MS = 250;
    // A step works this long at most, and the next one follows this much later.
    static constexpr qint64 STEP_MS = 3;
    static constexpr int STEP_INTERVAL_MS = 10;

    // `owner` receives the timer events.
    explicit WorkInSteps(QObject *owner) : owner_(owner) {}

    // The text changed: the steps wait until it rests again, whatever they were doing.
    void textChanged() { timer_.start(REST_MS, owner_); }
    // Work is left: the steps begin once the text rests, unless they are already under way or
    // waiting; a wait begun anew here would put every step off as long as an edit does.
    void workLeft()
    {
        if (!timer_.isActive())
            timer_.start(REST_MS, owner_);
    }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }

    // Whether `event` is this clock's.
    bool owns(const QTimerEvent *event) const { return event->timerId() == timer_.timerId(); }

    // One step: `work(inTime)` works while inTime() answers true and answers whether work is left;
    // if so, the next step follows, otherwise the clock stops.
    template <typename Work>
    void step(Work &&work)
    {
        QElapsedTimer clock;
        clock.start();
        const bool left = work([&clock] { return !clock.hasExpired(STEP_MS); });
        if (left)
            timer_.start(STEP_INTERVAL_MS, owner_);
        else
            timer_.stop();
    }

private:
    QObject *owner_;
    QBasicTimer timer_;
};

}  // namespace platform
