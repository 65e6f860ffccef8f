#pragma once
// Keeps one window's preview in step with its own document. Every change of an exercise setting
// (a control's write, undo, redo, code), every edit of the text (undo and redo included) and every
// replacement of the document's contents (Revert to Saved) regenerates the preview while the
// window shows it; in the source mode nothing is generated, as switching to the preview generates
// it anyway. One change, one regeneration: the settings model announces each change once, the text
// each edit once, and an undo or redo, whose steps may change the text and several settings, is
// one change, made when it is complete.
//
// The updater listens and the window regenerates: neither the document nor its settings know
// that a window exists. It also counts the changes of the settings (a revision), so that the
// window can tell whether a preview it built is still of the current settings.

#include <QObject>
#include <QPointer>

class LXKestroDocument;
class LXWindowControllerInterface;
struct LXSettingChange;

namespace platform {
class UndoManager;
}

class LXPreviewUpdater : public QObject {
    Q_OBJECT
public:
    LXPreviewUpdater(LXKestroDocument &document, LXWindowControllerInterface &window, QObject *parent = nullptr);

    // Goes up by one with every change of an exercise setting and every replacement of the
    // document's contents, before the preview is regenerated for it.
    quint64 settings_revision() const { return settings_revision_; }

private:
    void setting_changed(const LXSettingChange &change);
    void contents_replaced();
    // The text or a setting changed: regenerated now, or once the undo or redo that changes it is
    // complete.
    void document_changed();
    void history_moved();
    void regenerate_if_shown();

    LXWindowControllerInterface &window_;
    QPointer<platform::UndoManager> history_;
    bool changed_while_moving_ = false;
    quint64 settings_revision_ = 0;
};
