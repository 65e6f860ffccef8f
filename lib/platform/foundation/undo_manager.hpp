#pragma once
// An undo manager with the desktop platform's semantics:
//  - a step is registered with a target and an action;
//  - a step registered while undoing goes to the redo stack, one registered while redoing goes to
//    the undo stack, and any other registration clears the redo stack;
//  - steps are gathered in groups: by default every user event forms one group, opened by the
//    first registration and closed when control returns to the event loop (or, while a user
//    gesture such as a slider drag runs, once it has ended: see UserGesture); explicit
//    beginUndoGrouping/endUndoGrouping pairs nest;
//  - undo and redo close an open event group first, then perform one whole group, its steps in
//    reverse registration order.
// Each group carries a state id that survives undo and redo: the group a redo re-creates on the
// undo stack has the id of the group that was undone, so a document can compare stateId() with
// the id it recorded at saving to tell whether it is back at its saved state.
//
// Runs: changes that the user makes as one over many events, such as the keystrokes of a word
// typed into a field that stores its text at each of them. The first change of a run registers
// its step as any other and marks it (noteRun); each later change asks continuesRun first and,
// while the run goes on, registers nothing: the run's step, which restores what was before the
// run, takes the whole run back at once. A run goes on only while its step's group is the newest
// of the history and nothing came between: another group, an undo or redo, a removal, or a
// boundary (markBoundary, as the document sets at its saved state) ends it.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

class UndoManager : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Registers one step: performing `action` undoes (or, on the redo stack, redoes) a change of
    // `target`. Does nothing while registration is disabled. With grouping by event turned off, a
    // step registered outside any explicit group forms a group of its own.
    virtual void registerUndo(const void *target, Action action);

    // Refused (with a warning) while an undo or redo runs or while an explicit group is open
    // inside the event group. A step that throws ends the undo: the steps not yet performed stay
    // on the stack as a group of their own, and the exception goes on to the caller.
    virtual void undo();
    virtual void redo();

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // With grouping by event, an explicit group always lies inside the current event's group,
    // so one user event stays one undoable step.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return groupingLevel_; }
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }
    // Closes the group that the current event opened, as the event loop does when it goes idle.
    void closeEventGroup();

    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration()
    {
        if (disabled_ > 0)
            --disabled_;
    }
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    // Clears both stacks and enables registration again.
    void removeAllActions();
    void removeAllActionsWithTarget(const void *target);

    int undoCount() const;  // closed and open groups on the undo stack
    int redoCount() const;

    // Id of the group on top of the undo stack, 0 when it is empty.
    quint64 stateId() const;

    // Marks the step just registered for `target` as the first of run `run` (not 0).
    void noteRun(const void *target, quint64 run);
    // Whether a change of `target` in run `run` belongs to the step of that run (see Runs above).
    bool continuesRun(const void *target, quint64 run) const;
    // No run goes on past this point.
    void markBoundary();

signals:
    void didRegister();
    void didUndo();
    void didRedo();
    void didCloseGroup();     // a group with at least one step went on the undo or redo stack
    void didRemoveActions();  // removeAllActions or removeAllActionsWithTarget ran

private:
    struct Step {
        const void *target;
        Action action;
    };
    struct Group {
        quint64 id = 0;
        std::vector<Step> steps;
    };
    void addStep(Step step);
    void openTopGroup(quint64 id, bool toRedo);
    void closeTopGroup();
    void openEventGroup();
    void scheduleEventGroupClose();
    void eventLoopRan();
    void closeAfterGesture();
    bool prepareToPerform(const char *what);
    void performGroup(std::vector<Group> &from, bool asUndo);
    void finishPerforming(bool asUndo);
    void keepUnperformed(std::vector<Group> &from, std::vector<Step> &steps, std::size_t count);
    bool openGroupCounts(bool onRedo) const;

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group openGroup_;               // the top-level group receiving registrations while groupingLevel_ > 0
    bool openGroupToRedo_ = false;  // the stack openGroup_ goes on when it closes
    int groupingLevel_ = 0;
    bool eventGroupOpen_ = false;
    bool closeScheduled_ = false;
    bool closeDeferred_ = false;  // the event loop ran while an explicit group was still open
    bool groupsByEvent_ = true;
    bool undoing_ = false;
    bool redoing_ = false;
    int disabled_ = 0;
    quint64 nextGroupId_ = 1;
    QMetaObject::Connection gestureWait_;  // the event group closes when the running gesture ends
    // The run that goes on: its target, its number and the id of its step's group; run 0 is none.
    const void *runTarget_ = nullptr;
    quint64 run_ = 0;
    quint64 runGroup_ = 0;
};

}  // namespace platform
