#pragma once
// The controller of a document window's preview: it shows the exercise sections it is given in
// its preview view, set in type by LXExerciseTypesetter (the same styling printing and the exports
// write), one page of the document's page layout wide.
//
// A long exercise is written in portions: setString writes the first FIRST_PORTION characters,
// enough for the first pages, and shows them; the rest follows in portions of PORTION characters
// from the event loop, PORTION_INTERVAL_MS apart, each laid out as it comes, so the first page
// shows at once and no step of the event loop takes long. Whatever reads the preview (document(),
// string(), Select All) and any key or mouse press on the view or its scroll bars gets the whole
// exercise written first. A rebuild in place of a
// preview scrolled down writes it whole at once, to scroll back to the same place.
//
// Every change of the shown text that the controller did not write is the user's (holds_changes),
// until the next setString replaces the text.

#include "formats/lx_preview_font_style_module.hpp"
#include "preview/lx_preview_textview.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class QTextDocument;

class LXPreviewTextviewController : public QObject, public LXPreviewFontStyleModule {
    Q_OBJECT
public:
    using Exercise = LXTextProcessor::Exercise;
    static constexpr qsizetype FIRST_PORTION = 20000;  // characters
    static constexpr qsizetype PORTION = 60000;
    static constexpr int PORTION_INTERVAL_MS = 15;

    LXPreviewTextviewController();
    ~LXPreviewTextviewController() override;

    // The preview view, made on the first call at the current page size; the same view from then on.
    LXPreviewTextview *view();
    bool has_view() const { return !view_.isNull(); }
    // The preview's document (the view's), as the last refresh left it, written whole. Every
    // refresh shows a new document, so callers ask again after setString.
    QTextDocument *document();
    // Whether part of the last exercise is still to be written.
    bool is_writing() const { return pending_ != nullptr; }
    // Writes what is left of the last exercise now.
    void finish_writing();
    int tag() { return view()->tag(); }

    // Where the page size comes from, in points (the document's page layout). Without one the
    // preview is an A4 sheet.
    void set_page_size_source(const LXPreviewTextview::PageSizeSource &source);
    // The page layout changed: the view takes the new page width now.
    void page_layout_changed();

    // Replaces the whole preview with the styled sections. False, changing nothing, when a section
    // has a tag without a style.
    bool setString(const Exercise &sections);
    // Replaces the whole preview with a plain text, unstyled.
    void setString(const QString &text);
    // The preview's plain text, written whole.
    QString string();
    // Whether the text or formats of the preview were changed in the view (typed, pasted,
    // formatted) since the last setString.
    bool holds_changes() const { return holds_changes_; }

signals:
    // holds_changes() turned: the user changed the preview, or a new exercise replaced the changes.
    void holds_changes_changed(bool holds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What is left to write of an exercise, into the document it was begun in.
    struct Pending;

    template <typename Fill>
    void replace_text(Fill fill);
    void set_holds_changes(bool holds);
    void write_next_portion();

    QPointer<LXPreviewTextview> view_;
    LXPreviewTextview::PageSizeSource page_size_source_;
    std::unique_ptr<Pending> pending_;
    QTimer next_portion_;
    // While the controller itself writes the preview's text, no change counts as the user's.
    bool writing_ = false;
    bool holds_changes_ = false;
};
