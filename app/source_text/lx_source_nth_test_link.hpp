#pragma once
// The editor's side of the window's n-th word test: while the test's preview runs, the view is
// read-only, and each preview text reaches the document through the rewriter (no step of its
// history, its layout left to the event loop like any long rewrite). A text loaded anew (Revert
// to Saved) abandons a running preview: the preview and the text it would put back belong to the
// text that is gone, and the editor must be writable.

#include <QObject>
#include <QPointer>

class LXNthTestController;
class LXSourceTextRewriter;
class LXSourceTextView;

namespace platform {
class TextStorage;
}

class LXSourceNthTestLink : public QObject {
    Q_OBJECT
public:
    explicit LXSourceNthTestLink(LXSourceTextRewriter &rewriter);
    ~LXSourceNthTestLink() override;

    // Follows the text `storage` holds (or none).
    void set_text_storage(platform::TextStorage *storage);
    // Links `controller` (or none) to `view`.
    void set_nth_test_controller(LXNthTestController *controller, LXSourceTextView &view);
    // Ends a running preview, putting the user's text back.
    void end_nth_preview();

private:
    LXSourceTextRewriter &rewriter_;
    QPointer<LXNthTestController> controller_;
    QPointer<LXSourceTextView> view_;
    QMetaObject::Connection preview_connection_;
    QMetaObject::Connection reset_connection_;
};
