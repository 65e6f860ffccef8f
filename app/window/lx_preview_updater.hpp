#pragma once
// Keeps one window's preview in step with its own document. Every change of an exercise setting
// (a control's write, undo, redo, code) and every replacement of the document's contents (Revert
// to Saved) regenerates the preview while the window shows it; in the source mode nothing is
// generated, as switching to the preview generates it anyway. One change, one regeneration: the
// settings model announces each change once, and nothing else asks for it.
//
// The updater listens and the window regenerates: neither the document nor its settings know
// that a window exists.

#include <QObject>

class LXKestroDocument;
class LXWindowControllerInterface;
struct LXSettingChange;

class LXPreviewUpdater : public QObject {
    Q_OBJECT
public:
    LXPreviewUpdater(LXKestroDocument &document, LXWindowControllerInterface &window, QObject *parent = nullptr);

private:
    void setting_changed(const LXSettingChange &change);
    void regenerate_if_shown();

    LXWindowControllerInterface &window_;
};
