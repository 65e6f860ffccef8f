/*
 * Exercises the undo manager through settings whose setter registers its own inverse, so an undo
 * or redo runs that same setter and thereby records the step in the opposite direction. A test
 * gets a new manager, two settings that start at "x" and "h", and one log they share. By default a
 * step is closed by the Qt event loop, so the order is to assign, run endEvent() and then assign
 * again; without the middle call the two assignments fall into one step. The checks then compare
 * the restored values with the undo and redo counts and the grouping level.
 */
#include "platform/foundation/undo_manager.hpp"
#include "platform/foundation/user_gesture.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

using platform::UndoManager;

namespace {

// A value that registers its own undo on every assignment, the way a document setting does:
// undo and redo both go through the same assignment.
struct Setting {
    QVariant value;
    QVariant previous;
    // With null here an assignment changes the value but leaves no undo step.
    UndoManager *manager = nullptr;
    QStringList *log = nullptr;
    QString name;

    void setValue(const QVariant &v)
    {
        // Taken before the value changes; since undo comes through here too, undoing "c" to "b"
        // leaves "c" in this field.
        previous = value;
        if (log)
            *log << name + "=" + v.toString();
        if (manager) {
            // A local copy, because the closure must keep this assignment's old value while the
            // member is overwritten by the next one.
            const QVariant old = previous;
            // The closure holds a bare pointer to the setting, so the setting must still exist
            // whenever the step is performed.
            manager->registerUndo(this, [this, old] { setValue(old); });
        }
        value = v;
    }
};

void endEvent()
{
    // Delivers what is already pending, which is when the manager closes its event group: the
    // level drops from 1 to 0 across this call.
    QCoreApplication::processEvents();
}

class UndoManagerTest : public ::testing::Test {
protected:
    UndoManager manager;
    QStringList log;
    Setting gaps{"x", {}, &manager, &log, "gaps"};
    Setting hints{"h", {}, &manager, &log, "hints"};

    // Drains events left from before the test, so that none of them can close a group the test
    // opens.
    void SetUp() override { endEvent(); }
};

TEST_F(UndoManagerTest, ThreeEventsUndoRedo)
{
    for (const char *v : {"a", "b", "c"}) {
        gaps.setValue(v);
        endEvent();
    }
    manager.undo();
    EXPECT_EQ(gaps.value, "b");
    EXPECT_EQ(gaps.previous, "c");
    EXPECT_TRUE(manager.canRedo());

    manager.redo();
    EXPECT_EQ(gaps.value, "c");
    EXPECT_FALSE(manager.canRedo());

    // From "c" these go to "b" and then "a". One step remains, the one back to "x", and two wait
    // to be redone.
    manager.undo();
    manager.undo();
    EXPECT_EQ(gaps.value, "a");
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(manager.redoCount(), 2);
}

TEST_F(UndoManagerTest, AssignmentsBeforeTheManagerAreNotUndoable)
{
    Setting early{"d", {}, nullptr, nullptr, "early"};
    early.setValue("e");
    // From here on assignments register: the step for "f" restores "e", while the earlier change
    // from "d" to "e" stays out of reach.
    early.manager = &manager;
    early.setValue("f");
    endEvent();
    manager.undo();
    EXPECT_EQ(early.value, "e");
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, RegistrationDuringUndoGoesToRedoAndDuringRedoToUndo)
{
    gaps.setValue("a");
    endEvent();
    bool sawUndoing = false;
    // This step only reads a flag. As it calls no setter, performing it registers nothing that
    // could become a redo.
    manager.registerUndo(&gaps, [&] { sawUndoing = manager.isUndoing(); });
    endEvent();

    manager.undo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_EQ(manager.undoCount(), 1);  // the step registered nothing, so there is no redo of it
    EXPECT_EQ(manager.redoCount(), 0);

    // Now the setter runs during the undo, so its registration lands on the redo side; the redo
    // below moves it back in the same way.
    manager.undo();
    EXPECT_EQ(manager.undoCount(), 0);
    EXPECT_EQ(manager.redoCount(), 1);
    manager.redo();
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(manager.redoCount(), 0);
    EXPECT_EQ(gaps.value, "a");
}

TEST_F(UndoManagerTest, NewStepClearsRedo)
{
    gaps.setValue("a");
    endEvent();
    gaps.setValue("b");
    endEvent();
    manager.undo();
    ASSERT_TRUE(manager.canRedo());

    // The redo side is emptied by the registration itself, before the event ends, hence the check
    // ahead of endEvent().
    hints.setValue("new");
    EXPECT_FALSE(manager.canRedo());
    endEvent();
    manager.redo();  // nothing to redo: must change nothing
    EXPECT_EQ(gaps.value, "a");
    EXPECT_EQ(hints.value, "new");
}

TEST_F(UndoManagerTest, OneEventIsOneGroupUndoneInReverseOrder)
{
    gaps.setValue("a");
    hints.setValue("b");
    gaps.setValue("c");
    // A group that is still open already counts as a step.
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(manager.groupingLevel(), 1);
    endEvent();
    EXPECT_EQ(manager.groupingLevel(), 0);
    hints.setValue("later");
    endEvent();
    EXPECT_EQ(manager.undoCount(), 2);

    manager.undo();
    EXPECT_EQ(hints.value, "b");
    log.clear();
    manager.undo();
    // Read backwards, the group takes gaps from "c" to "a", hints to "h" and gaps to "x". These
    // assignments registered their inverses in that order, so the redo, again backwards, replays
    // "a", "b", "c" as first written.
    EXPECT_EQ(log, (QStringList{"gaps=a", "hints=h", "gaps=x"}));
    EXPECT_EQ(gaps.value, "x");
    EXPECT_EQ(hints.value, "h");

    log.clear();
    manager.redo();
    EXPECT_EQ(log, (QStringList{"gaps=a", "hints=b", "gaps=c"}));
}

TEST_F(UndoManagerTest, CloseEventGroupSplitsOneEvent)
{
    gaps.setValue("a");
    // Ends the group without running the event loop, so the next assignment opens a second one
    // within the same event.
    manager.closeEventGroup();
    gaps.setValue("b");
    EXPECT_EQ(manager.undoCount(), 2);
    endEvent();
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(UndoManagerTest, ExplicitGroupsNestAndFormOneStep)
{
    // With event grouping off, steps are bounded by the begin and end calls alone, so no
    // endEvent() is needed below.
    manager.setGroupsByEvent(false);
    manager.beginUndoGrouping();
    gaps.setValue("a");
    manager.beginUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 2);
    hints.setValue("b");
    manager.endUndoGrouping();
    gaps.setValue("c");
    // The open outer group counts once; the nested one has merged into it and adds no step.
    EXPECT_EQ(manager.redoCount() + manager.undoCount(), 1);
    manager.endUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 0);

    gaps.setValue("d");  // outside any group: a group of its own
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    EXPECT_EQ(gaps.value, "c");
    manager.undo();
    EXPECT_EQ(gaps.value, "x");
    EXPECT_EQ(hints.value, "h");
}

TEST_F(UndoManagerTest, ExplicitGroupStaysInsideTheEventGroup)
{
    gaps.setValue("a");
    manager.beginUndoGrouping();
    hints.setValue("b");
    manager.endUndoGrouping();
    // An empty group leaves no step behind.
    manager.beginUndoGrouping();
    manager.endUndoGrouping();
    manager.endUndoGrouping();  // unbalanced: must not close the event group
    gaps.setValue("c");
    endEvent();
    EXPECT_EQ(manager.undoCount(), 1);
}

TEST_F(UndoManagerTest, EventLoopInsideExplicitGroupDefersTheClose)
{
    manager.beginUndoGrouping();
    gaps.setValue("a");
    endEvent();  // a nested event loop, as a modal dialog runs
    hints.setValue("b");
    manager.endUndoGrouping();
    // An event group lies beneath the explicit one. The event loop could not close it while the
    // explicit group was open, so it is still there and goes at the next endEvent().
    EXPECT_EQ(manager.groupingLevel(), 1);
    endEvent();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 1);
}

// A drag: changes in several events while a gesture runs are one step, closed once the gesture
// has ended and the event loop has run; the next change is a step of its own. An undo in the
// middle of the gesture still undoes what the gesture changed so far.
TEST_F(UndoManagerTest, AGestureIsOneStepAcrossItsEvents)
{
    {
        // The gesture lasts as long as this object lives, so the inner scope marks its end.
        platform::UserGesture drag;
        for (const char *v : {"a", "b", "c"}) {
            gaps.setValue(v);
            endEvent();
        }
        EXPECT_EQ(manager.groupingLevel(), 1) << "the step stays open while the gesture runs";
    }
    EXPECT_EQ(manager.groupingLevel(), 1) << "closed by the event loop, after the gesture's last event";
    endEvent();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 1);
    hints.setValue("i");
    endEvent();
    EXPECT_EQ(manager.undoCount(), 2);
    // The first undo takes back hints, the second the whole drag, from "c" to "x" at once.
    manager.undo();
    manager.undo();
    EXPECT_EQ(gaps.value, "x");

    platform::UserGesture drag;
    gaps.setValue("d");
    endEvent();
    manager.undo();
    EXPECT_EQ(gaps.value, "x");
    EXPECT_EQ(manager.groupingLevel(), 0);
}

// Three writes of one run ("a", then "b" and "c" in later events) are one step; whatever comes
// between the first and the second ends the run, and the writes after it make a step of their own.
TEST_F(UndoManagerTest, ARunIsOneStepUntilSomethingComesBetween)
{
    struct Case {
        const char *what;
        std::function<void()> between;
        // Run number for the writes of "b" and "c"; the write of "a" uses run 1.
        quint64 later_run;
        QStringList after_each_undo;  // the value
    };
    // With a hints step between, the undos give "a" (from "c"), "a" again (only hints changes) and
    // "x". When nothing comes between, a single undo goes from "c" straight to "x".
    const std::vector<Case> cases{
        {"nothing", [] {}, 1, {"x"}},
        {"a step of another setting", [&] { hints.setValue("i"); }, 1, {"a", "a", "x"}},
        {"a boundary (the saved state)", [&] { manager.markBoundary(); }, 1, {"a", "x"}},
        {"an undo and a redo",
         [&] {
             manager.undo();
             manager.redo();
         },
         1,
         {"a", "x"}},
        {"another run", [] {}, 2, {"a", "x"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        manager.removeAllActions();
        // Assigned directly, past the setter, so that resetting the value records no step.
        gaps.value = "x";
        const auto write = [&](const char *value, quint64 run) {
            if (manager.continuesRun(&gaps, run)) {
                // A continued run skips the setter: the step registered by its first write already
                // restores the value from before the run.
                gaps.value = value;
            } else {
                gaps.setValue(value);
                // Noted after the setter, once the step that later writes will join has been
                // registered.
                manager.noteRun(&gaps, run);
            }
            endEvent();
        };
        write("a", 1);
        c.between();
        endEvent();
        write("b", c.later_run);
        write("c", c.later_run);
        QStringList seen;
        while (manager.canUndo()) {
            manager.undo();
            seen << gaps.value.toString();
        }
        EXPECT_EQ(seen, c.after_each_undo);
        manager.redo();
        EXPECT_FALSE(manager.continuesRun(&gaps, c.later_run)) << "a redo ends the run too";
    }
}

TEST_F(UndoManagerTest, UndoClosesTheOpenEventGroupFirst)
{
    gaps.setValue("a");
    endEvent();
    gaps.setValue("b");
    hints.setValue("c");
    ASSERT_EQ(manager.groupingLevel(), 1);

    manager.undo();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(gaps.value, "a");
    EXPECT_EQ(hints.value, "h");
    manager.redo();
    EXPECT_EQ(gaps.value, "b");
    EXPECT_EQ(hints.value, "c");
}

TEST_F(UndoManagerTest, UndoRefusedInsideAnExplicitGroupOrDuringUndo)
{
    gaps.setValue("a");
    endEvent();
    // An explicit group is open, so the undo below must leave "a" alone.
    manager.beginUndoGrouping();
    manager.undo();
    EXPECT_EQ(gaps.value, "a");
    manager.endUndoGrouping();
    endEvent();

    // If the inner undo were carried out, it would take the step beneath and set gaps back to "x".
    manager.registerUndo(&hints, [&] { manager.undo(); });
    endEvent();
    manager.undo();  // the inner undo is refused
    EXPECT_EQ(gaps.value, "a");
    EXPECT_FALSE(manager.isUndoing());
}

TEST_F(UndoManagerTest, StateIdReturnsToTheCleanPoint)
{
    gaps.setValue("a");
    endEvent();
    const quint64 saved = manager.stateId();
    ASSERT_NE(saved, 0u);

    gaps.setValue("b");
    EXPECT_NE(manager.stateId(), saved);  // the open group already counts
    endEvent();
    manager.undo();
    EXPECT_EQ(manager.stateId(), saved);
    manager.undo();
    EXPECT_EQ(manager.stateId(), 0u);
    manager.redo();
    EXPECT_EQ(manager.stateId(), saved);
    manager.redo();
    manager.undo();
    EXPECT_EQ(manager.stateId(), saved);

    // Back at 0, the id of an empty undo side. The next step reaches the same depth as the saved
    // state but gets another id, so depth alone does not identify a state.
    manager.undo();
    hints.setValue("other");  // a new branch never comes back to the saved state
    endEvent();
    EXPECT_NE(manager.stateId(), saved);
    manager.undo();
    EXPECT_EQ(manager.stateId(), 0u);
    manager.redo();
    EXPECT_NE(manager.stateId(), saved);
}

TEST_F(UndoManagerTest, DisabledRegistrationRecordsNothing)
{
    // Disabling nests: after two calls the first enable still leaves registration off, so neither
    // "a" nor "b" is recorded and no group opens.
    manager.disableUndoRegistration();
    manager.disableUndoRegistration();
    gaps.setValue("a");
    manager.enableUndoRegistration();
    gaps.setValue("b");
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.groupingLevel(), 0);
    manager.enableUndoRegistration();
    manager.enableUndoRegistration();  // one too many is harmless
    EXPECT_TRUE(manager.isUndoRegistrationEnabled());
    // Recorded at once, so the surplus enable was not counted against a later call.
    gaps.setValue("c");
    EXPECT_TRUE(manager.canUndo());
}

TEST_F(UndoManagerTest, RemoveActionsWithTarget)
{
    gaps.setValue("a");
    hints.setValue("b");
    endEvent();
    hints.setValue("c");
    endEvent();
    // The first group keeps its gaps action, while the second held only hints and vanishes. With
    // its actions gone, hints stays at "c".
    manager.removeAllActionsWithTarget(&hints);
    EXPECT_EQ(manager.undoCount(), 1);
    manager.undo();
    EXPECT_EQ(gaps.value, "x");
    EXPECT_EQ(hints.value, "c");

    manager.removeAllActions();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoManagerTest, ThrowingStepKeepsTheUnperformedSteps)
{
    // The undo works backwards: hints returns to "h", the second action throws, and gaps is never
    // reached. The part already undone can still be redone.
    gaps.setValue("a");
    manager.registerUndo(&hints, [] { throw std::runtime_error("broken"); });
    hints.setValue("b");
    endEvent();

    EXPECT_THROW(manager.undo(), std::runtime_error);
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_EQ(hints.value, "h");
    EXPECT_EQ(gaps.value, "a");
    EXPECT_EQ(manager.redoCount(), 1);
    EXPECT_EQ(manager.undoCount(), 1);  // the throwing step and the one before it
}

TEST_F(UndoManagerTest, SignalsFollowEveryStep)
{
    // Groups close three times: for the event, for the undo and for the redo.
    int registered = 0, undone = 0, redone = 0, closed = 0;
    QObject::connect(&manager, &UndoManager::didRegister, [&] { ++registered; });
    QObject::connect(&manager, &UndoManager::didUndo, [&] { ++undone; });
    QObject::connect(&manager, &UndoManager::didRedo, [&] { ++redone; });
    QObject::connect(&manager, &UndoManager::didCloseGroup, [&] { ++closed; });

    gaps.setValue("a");
    hints.setValue("b");
    endEvent();
    manager.undo();
    manager.redo();
    // Two registrations, two more while undoing, two more while redoing.
    EXPECT_EQ(registered, 6);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(closed, 3);
}

}  // namespace
