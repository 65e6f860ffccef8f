/*
 * Gathers undo steps into groups and moves whole groups between an undo and a redo stack.
 * Registrations go into one open top-level group, whose nesting depth groupingLevel_ counts. With
 * grouping by event, the first step or explicit group opens it and a queued call closes it, later
 * if an explicit group or user gesture is still running. Undo and redo take a group off one stack
 * and run its steps backwards, while a new open group collects the reverse steps for the other
 * stack.
 */
#include "undo_manager.hpp"

#include "user_gesture.hpp"

#include <QDebug>
#include <QMetaObject>
#include <algorithm>

namespace platform {

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void *target, Action action)
{
    if (!isUndoRegistrationEnabled())
        return;
    if (!undoing_ && !redoing_)
        redoStack_.clear();
    addStep(Step{target, std::move(action)});
    emit didRegister();
}

void UndoManager::addStep(Step step)
{
    if (groupingLevel_ == 0) {
        if (!groupsByEvent_) {
            openTopGroup(nextGroupId_++, false);
            openGroup_.steps.push_back(std::move(step));
            closeTopGroup();
            return;
        }
        openEventGroup();
    }
    openGroup_.steps.push_back(std::move(step));
}

void UndoManager::openTopGroup(quint64 id, bool toRedo)
{
    openGroup_ = Group{id, {}};
    openGroupToRedo_ = toRedo;
    groupingLevel_ = 1;
}

void UndoManager::closeTopGroup()
{
    groupingLevel_ = 0;
    eventGroupOpen_ = false;
    closeDeferred_ = false;
    // The members are reset before the push and the signal, so a slot on didCloseGroup finds no
    // group open and may register again.
    Group group = std::move(openGroup_);
    openGroup_ = Group{};
    if (group.steps.empty())
        return;
    (openGroupToRedo_ ? redoStack_ : undoStack_).push_back(std::move(group));
    emit didCloseGroup();
}

void UndoManager::openEventGroup()
{
    openTopGroup(nextGroupId_++, false);
    eventGroupOpen_ = true;
    scheduleEventGroupClose();
}

void UndoManager::scheduleEventGroupClose()
{
    if (closeScheduled_)
        return;
    closeScheduled_ = true;
    // A queued call runs once the current event has been handled and control is back in the
    // event loop; the context object cancels it if the manager is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { eventLoopRan(); }, Qt::QueuedConnection);
}

void UndoManager::eventLoopRan()
{
    // Cleared first, so that a group kept open here can have another close queued. If an undo has
    // closed the event group meanwhile and no other was opened, the call does nothing.
    closeScheduled_ = false;
    if (eventGroupOpen_ && UserGesture::isRunning()) {
        closeAfterGesture();
        return;
    }
    closeEventGroup();
}

void UndoManager::closeAfterGesture()
{
    if (gestureWait_)
        return;
    // The gesture's end only queues the close, so what the rest of that event registers still
    // joins the group. Clearing gestureWait_ lets a later group wait again.
    gestureWait_ = connect(&UserGesture::announcer(), &UserGestureEnd::ended, this, [this] {
        disconnect(gestureWait_);
        gestureWait_ = {};
        scheduleEventGroupClose();
    });
}

void UndoManager::closeEventGroup()
{
    if (!eventGroupOpen_)
        return;
    if (groupingLevel_ > 1) {
        // A nested event loop (a modal dialog, say) ran inside an explicit group; the event group
        // closes once that group has ended.
        closeDeferred_ = true;
        return;
    }
    closeTopGroup();
}

void UndoManager::beginUndoGrouping()
{
    if (groupingLevel_ == 0) {
        if (!groupsByEvent_) {
            openTopGroup(nextGroupId_++, false);
            return;
        }
        // The event group takes level 1 and the caller's group level 2, so the matching end goes
        // back to 1 and leaves the event group open.
        openEventGroup();
    }
    ++groupingLevel_;
}

void UndoManager::endUndoGrouping()
{
    // The event group and the group an undo or redo fills are not the caller's to end.
    const int lowest = (eventGroupOpen_ || undoing_ || redoing_) ? 1 : 0;
    if (groupingLevel_ <= lowest) {
        qWarning("UndoManager: endUndoGrouping without a matching beginUndoGrouping");
        return;
    }
    --groupingLevel_;
    if (groupingLevel_ == 0) {
        closeTopGroup();
    } else if (groupingLevel_ == 1 && closeDeferred_) {
        closeDeferred_ = false;
        scheduleEventGroupClose();
    }
}

bool UndoManager::prepareToPerform(const char *what)
{
    if (undoing_ || redoing_) {
        qWarning("UndoManager: %s while an undo or redo runs is ignored", what);
        return false;
    }
    if (groupingLevel_ > 1) {
        qWarning("UndoManager: %s inside an open undo group is ignored", what);
        return false;
    }
    if (groupingLevel_ == 1)
        closeTopGroup();
    return true;
}

void UndoManager::undo()
{
    // prepareToPerform comes before the emptiness test because it may push the open group, which
    // can be the only one to undo.
    if (!prepareToPerform("undo") || undoStack_.empty())
        return;
    // An undo followed by a redo brings the same group id back, so comparing ids alone would let
    // the run go on.
    markBoundary();
    performGroup(undoStack_, true);
    emit didUndo();
}

void UndoManager::redo()
{
    if (!prepareToPerform("redo") || redoStack_.empty())
        return;
    markBoundary();
    performGroup(redoStack_, false);
    emit didRedo();
}

void UndoManager::performGroup(std::vector<Group> &from, bool asUndo)
{
    // The group leaves its stack before its steps run, so an action that clears or purges the
    // stacks does not destroy the steps being performed.
    Group group = std::move(from.back());
    from.pop_back();
    (asUndo ? undoing_ : redoing_) = true;
    // What the steps register while undoing is what redo performs later, and the other way
    // round; the group keeps the id of the one it reverses, so stateId() returns to it.
    openTopGroup(group.id, asUndo);
    for (std::size_t i = group.steps.size(); i-- > 0;) {
        try {
            group.steps[i].action();
        } catch (...) {
            // The reverse steps collected so far go on the other stack first. If index 1 of three
            // steps throws, index 2 is done and i + 1 = 2 steps, 0 and 1, go back: the one that
            // threw is kept too.
            finishPerforming(asUndo);
            keepUnperformed(from, group.steps, i + 1);
            throw;
        }
    }
    finishPerforming(asUndo);
}

void UndoManager::finishPerforming(bool asUndo)
{
    closeTopGroup();
    (asUndo ? undoing_ : redoing_) = false;
}

void UndoManager::keepUnperformed(std::vector<Group> &from, std::vector<Step> &steps, std::size_t count)
{
    // A fresh id: the state is neither the one before nor the one after the group.
    Group rest{nextGroupId_++, {}};
    std::move(steps.begin(), steps.begin() + std::ptrdiff_t(count), std::back_inserter(rest.steps));
    from.push_back(std::move(rest));
}

void UndoManager::removeAllActions()
{
    markBoundary();
    undoStack_.clear();
    redoStack_.clear();
    // Only the steps go; the group and its level stay, so a pending endUndoGrouping or event close
    // still has its match.
    openGroup_.steps.clear();
    disabled_ = 0;
    emit didRemoveActions();
}

void UndoManager::removeAllActionsWithTarget(const void *target)
{
    markBoundary();
    const auto hasTarget = [target](const Step &step) { return step.target == target; };
    const auto purge = [&](std::vector<Group> &stack) {
        for (Group &group : stack)
            std::erase_if(group.steps, hasTarget);
        std::erase_if(stack, [](const Group &group) { return group.steps.empty(); });
    };
    purge(undoStack_);
    purge(redoStack_);
    std::erase_if(openGroup_.steps, hasTarget);
    emit didRemoveActions();
}

bool UndoManager::openGroupCounts(bool onRedo) const
{
    return groupingLevel_ > 0 && openGroupToRedo_ == onRedo && !openGroup_.steps.empty();
}

int UndoManager::undoCount() const
{
    return int(undoStack_.size()) + (openGroupCounts(false) ? 1 : 0);
}

int UndoManager::redoCount() const
{
    return int(redoStack_.size()) + (openGroupCounts(true) ? 1 : 0);
}

bool UndoManager::canUndo() const
{
    return undoCount() > 0;
}

bool UndoManager::canRedo() const
{
    return redoCount() > 0;
}

quint64 UndoManager::stateId() const
{
    if (openGroupCounts(false))
        return openGroup_.id;
    return undoStack_.empty() ? 0 : undoStack_.back().id;
}

void UndoManager::noteRun(const void *target, quint64 run)
{
    runTarget_ = target;
    run_ = run;
    // Has to follow registerUndo, so that stateId() already names the group holding the run's
    // first step.
    runGroup_ = stateId();
}

bool UndoManager::continuesRun(const void *target, quint64 run) const
{
    return run != 0 && run == run_ && target == runTarget_ && runGroup_ != 0 && stateId() == runGroup_ && !undoing_ &&
           !redoing_;
}

void UndoManager::markBoundary()
{
    run_ = 0;
    runTarget_ = nullptr;
    runGroup_ = 0;
}

}  // namespace platform
