#include "preview/lx_preview_textview_controller.hpp"

#include "formats/lx_exercise_typesetter.hpp"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

LXPreviewTextviewController::LXPreviewTextviewController() = default;

LXPreviewTextviewController::~LXPreviewTextviewController()
{
    // The view belongs to its window while it is shown there; deleting it takes it out.
    delete view_.data();
}

LXPreviewTextview *LXPreviewTextviewController::view()
{
    if (!view_)
        view_ = new LXPreviewTextview(page_size_source_);
    return view_;
}

QTextDocument *LXPreviewTextviewController::document()
{
    return view()->document();
}

void LXPreviewTextviewController::set_page_size_source(const LXPreviewTextview::PageSizeSource &source)
{
    page_size_source_ = source;
    if (view_) {
        view_->set_page_size_source(source);
        view_->apply_paginated_frame();
    }
}

void LXPreviewTextviewController::page_layout_changed()
{
    if (view_)
        view_->apply_paginated_frame();
}

template <typename Fill>
void LXPreviewTextviewController::replace_text(Fill fill)
{
    LXPreviewTextview *preview = view();
    // A rebuild in place keeps the part of the page the user is looking at.
    const int vertical = preview->verticalScrollBar()->value();
    const int horizontal = preview->horizontalScrollBar()->value();
    preview->apply_paginated_frame();
    // The new text goes into a new document that has no layout yet, and the view then lays it out
    // once, lazily, from the top: filling the shown document would lay out the whole exercise
    // before the call returns.
    QTextDocument *document = preview->new_document();
    QTextCursor cursor(document);
    // One edit block: outside one each insertion places the caret anew, which shapes its whole
    // paragraph to find the caret's x (the key's many runs shaped its paragraphs over and over).
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    preview->replace_document(document);
    preview->scroll_to(vertical, horizontal);
}

bool LXPreviewTextviewController::setString(const Exercise &sections)
{
    if (!LXExerciseTypesetter::styles_all(sections))
        return false;
    replace_text([&](QTextCursor &cursor) { LXExerciseTypesetter::write(sections, cursor, view()->layout_device()); });
    return true;
}

void LXPreviewTextviewController::setString(const QString &text)
{
    replace_text([&](QTextCursor &cursor) { cursor.insertText(text, QTextCharFormat()); });
}

QString LXPreviewTextviewController::string() const
{
    return view_ ? view_->toPlainText() : QString();
}
