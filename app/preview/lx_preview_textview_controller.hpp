#pragma once
// The controller of a document window's preview: it shows the exercise sections it is given in
// its preview view, set in type by LXExerciseTypesetter (the same styling printing and the exports
// write), one page of the document's page layout wide.

#include "formats/lx_preview_font_style_module.hpp"
#include "preview/lx_preview_textview.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>

class QTextDocument;

class LXPreviewTextviewController : public QObject, public LXPreviewFontStyleModule {
    Q_OBJECT
public:
    using Exercise = LXTextProcessor::Exercise;

    LXPreviewTextviewController();
    ~LXPreviewTextviewController() override;

    // The preview view, made on the first call at the current page size; the same view from then on.
    LXPreviewTextview *view();
    bool has_view() const { return !view_.isNull(); }
    // The preview's document (the view's), as the last refresh left it. Every refresh shows a new
    // document, so callers ask again after setString.
    QTextDocument *document();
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
    // The preview's plain text.
    QString string() const;

private:
    template <typename Fill>
    void replace_text(Fill fill);

    QPointer<LXPreviewTextview> view_;
    LXPreviewTextview::PageSizeSource page_size_source_;
};
