#pragma once
// The controller of a document window's source editor. It makes the source text view on first
// use, shows the document's own text storage in it (textStorage=), keeps the statistics panel
// up to date with the text, and runs the two gap commands of the Edit menu on its window's
// document, each as one undoable edit.

#include "modules/lx_kestro_connectors_module.hpp"

#include <QObject>
#include <QPointer>
#include <memory>

class LXGappingCommands;
class LXSourceTextView;
class QWidget;

namespace platform {
class TextStorage;
}

class LXSourceTextviewController : public QObject, public LXKestroConnectorsModule {
    Q_OBJECT
public:
    LXSourceTextviewController();
    ~LXSourceTextviewController() override;

    // The source text view, made on the first call; the same view from then on.
    LXSourceTextView *view();

    // Shows `storage`'s text in the view (the very QTextDocument, not a copy) and recounts.
    void set_text_storage(platform::TextStorage *storage);
    platform::TextStorage *text_storage() const { return text_storage_; }

    // Gap colouring is the editor's; nothing to colour yet.
    void update_text_coloring() {}

    // The statistics panel (a label), filled now and after every change of the text.
    void set_outline_view_outlet(QWidget *panel);
    QWidget *outline_view_outlet() const { return outline_view_outlet_; }
    void textDidChange();
    // The statistics line of a text.
    static QString statistics_line(const QString &text);

    // Turns the selection (or the word at the caret) into a gap, or removes the gap at the caret
    // or touched by the selection. One undoable edit of the document.
    void add_gap();
    // Removes every gap marker of the text. One undoable edit.
    void remove_all_gaps();

    // The text after add_gap on `text` with the selection from `start` to `end`, and where the
    // caret goes; the word at the caret is found by the caller.
    struct GapEdit {
        QString text;
        int caret = 0;
    };
    static GapEdit gap_edit(const QString &text, int start, int end);

private:
    LXGappingCommands &gapping_commands();

    QPointer<LXSourceTextView> view_;
    platform::TextStorage *text_storage_ = nullptr;
    QMetaObject::Connection storage_connection_;
    QPointer<QWidget> outline_view_outlet_;
    std::unique_ptr<LXGappingCommands> gapping_commands_;
};
