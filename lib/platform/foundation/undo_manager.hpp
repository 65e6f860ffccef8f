#pragma once
// An undo manager with the desktop platform's semantics:
//  - a step is registered with a target and an action;
//  - a step registered while undoing goes to the redo stack, one registered while redoing goes to
//    the undo stack, and any other registration clears the redo stack;
//  - steps are gathered in groups: by default every user event forms one group, opened by the
//    first registration and closed when control returns to the event loop; explicit
//    beginUndoGrouping/endUndoGrouping pairs nest;
//  - undo and redo close an open event group first, then perform one whole group.
// Each group carries a state id that survives undo and redo: the group a redo re-creates on the
// undo stack has the id of the group that was undone, so a document can compare stateId() with
// the id it recorded at saving to tell whether it is back at its saved state.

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
    // `target`. Does nothing while registration is disabled.
    virtual void registerUndo(const void *target, Action action);

    virtual void undo();
    virtual void redo();

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return groupingLevel_; }
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }
    // Closes the group that the current event opened, as the event loop does when it goes idle.
    void closeEventGroup();

    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration() { if (disabled_ > 0) --disabled_; }
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    void removeAllActions();
    void removeAllActionsWithTarget(const void *target);

    int undoCount() const;  // closed and open groups on the undo stack
    int redoCount() const;

    // Id of the group on top of the undo stack, 0 when it is empty.
    quint64 stateId() const;

signals:
    void didRegister();
    void didUndo();
    void didRedo();
    void didCloseGroup();

private:
    struct Step {
        const void *target;
        Action action;
    };
    struct Group {
        quint64 id;
        std::vector<Step> steps;
    };
    void addStep(Step step);
    void performGroup(std::vector<Group> &from, bool asUndo);
    void scheduleEventGroupClose();

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group *openGroup_ = nullptr;  // the group receiving registrations, on the stack it belongs to
    std::vector<Group> *openStack_ = nullptr;
    int groupingLevel_ = 0;
    bool eventGroupOpen_ = false;
    bool groupsByEvent_ = true;
    bool undoing_ = false;
    bool redoing_ = false;
    int disabled_ = 0;
    quint64 nextGroupId_ = 1;
    quint64 performingId_ = 0;  // id handed to the group that an undo or redo creates
};

}  // namespace platform
