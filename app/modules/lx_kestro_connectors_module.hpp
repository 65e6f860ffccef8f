#pragma once
// One-call access, for the views of a document window, to the objects of that window: its
// controller, its document, the two settings models and the current value of a setting. An object
// that belongs to a window or to a document is bound to that owner and always resolves its own
// window (one bound to a document has none), so a change made in one window never reaches another
// document. An object without an owner falls back to the application's current window controller
// (application-wide commands). Nothing below the views uses it: the document and the generator
// know no window.
//
// Every accessor walks its chain at each call and keeps nothing; a broken link (no window, a
// closed document, an unknown key) gives null or an invalid QVariant instead of failing.

#include "base/lx_document_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "platform/text/icu_text.hpp"

#include <QString>
#include <QVariant>

class LXKestroConnectorsModule {
public:
    // Binds the object to the window it belongs to, or to the document it belongs to (a view
    // made for a document without a window, as in tests). Null unbinds.
    void set_owner(LXWindowControllerInterface *window_controller);
    void set_owner(LXDocumentInterface *document);
    // Takes the owner of another object, as a part made for a request shares its maker's window.
    void share_owner(const LXKestroConnectorsModule &other);

    LXWindowControllerInterface *window_controller() const;
    LXDocumentInterface *document() const;

    // The window controller of application-wide commands: the application's current one, null
    // before there is one.
    static LXWindowControllerInterface *current_window_controller();
    // The document of `window`: null for no window and for a window whose document has closed.
    // Every lookup from a window to its document goes through here.
    static LXDocumentInterface *document_of(const LXWindowControllerInterface *window);

    LXTextProcessingConfig *processor_config() const;
    LXSourceTextConfig *source_config() const;
    LXViewMode current_view_mode() const;

    // The current value of an exercise setting; invalid when no document or no such setting.
    QVariant processor_cval(const QString &key) const;
    // The n-th word interval lives in both models; the slider writes the exercise model's, so this
    // reads the exercise model too.
    QVariant source_cval(const QString &key) const;

    // A setting read as a switch, a whole number or a text (see is_on, integer_of).
    bool cval_on(const QString &key) const { return is_on(processor_cval(key)); }
    qint64 cval_int(const QString &key) const { return integer_of(processor_cval(key)); }
    QString cval_str(const QString &key) const { return processor_cval(key).toString(); }

    // True for true and for a non-zero number; false for everything else, an absent value included.
    static bool is_on(const QVariant &value);
    // A whole number: reals are truncated toward zero (and clamped), booleans are 0 or 1, anything
    // else is 0.
    static qint64 integer_of(const QVariant &value);

    // The gap markup (LXGapSyntax).
    static QString gap_marker();
    static platform::text::Regex gap_regex();
    static int source_view_tag() { return view_mode_tag(LXViewMode::Source); }
    static int preview_view_tag() { return view_mode_tag(LXViewMode::Preview); }

protected:
    ~LXKestroConnectorsModule() = default;

private:
    LXWindowControllerInterface *owner_window_controller_ = nullptr;
    LXDocumentInterface *owner_document_ = nullptr;
};
