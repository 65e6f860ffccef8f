#include "preview/lx_preview_textview_controller.hpp"

#include "formats/lx_exercise_typesetter.hpp"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

struct LXPreviewTextviewController::Pending {
    platform::text::RtfText text;
    qsizetype next_paragraph = 0;
    QPointer<QTextDocument> document;
};

LXPreviewTextviewController::LXPreviewTextviewController()
{
    next_portion_.setSingleShot(true);
    // Not at once: the first page is painted first, and the event loop has room between portions.
    next_portion_.setInterval(PORTION_INTERVAL_MS);
    connect(&next_portion_, &QTimer::timeout, this, &LXPreviewTextviewController::write_next_portion);
}

LXPreviewTextviewController::~LXPreviewTextviewController()
{
    // The view belongs to its window while it is shown there; deleting it takes it out.
    delete view_.data();
}

LXPreviewTextview *LXPreviewTextviewController::view()
{
    if (!view_) {
        view_ = new LXPreviewTextview(page_size_source_);
        view_->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
        // Dragging a scroll bar's thumb to the end reaches the end of the whole exercise.
        view_->verticalScrollBar()->installEventFilter(this);
        view_->horizontalScrollBar()->installEventFilter(this);
        connect(view_, &LXPreviewTextview::whole_text_wanted, this, &LXPreviewTextviewController::finish_writing);
        // QTextEdit reports changes of the text and of its formats alike.
        connect(view_, &QTextEdit::textChanged, this, [this] {
            if (!writing_)
                set_holds_changes(true);
        });
        // What was changed in the preview and then taken back, all of it, is no change.
        connect(view_, &QTextEdit::undoAvailable, this, [this](bool available) {
            if (!writing_ && !available && !is_writing() && view_->document()->isUndoRedoEnabled())
                set_holds_changes(false);
        });
    }
    return view_;
}

QTextDocument *LXPreviewTextviewController::document()
{
    finish_writing();
    return view()->document();
}

void LXPreviewTextviewController::finish_writing()
{
    while (pending_)
        write_next_portion();
}

// One portion at the end of the document the exercise was begun in; nothing when the view shows
// another one by now.
void LXPreviewTextviewController::write_next_portion()
{
    if (!pending_)
        return;
    QTextDocument *document = pending_->document;
    if (!document || !view_ || view_->document() != document) {
        pending_.reset();
        return;
    }
    const QScopedValueRollback<bool> writing(writing_, true);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    pending_->next_paragraph =
        LXExerciseTypesetter::write_paragraphs(pending_->text, pending_->next_paragraph, PORTION, cursor);
    cursor.endEditBlock();
    if (pending_->next_paragraph >= qsizetype(pending_->text.paragraphs.size())) {
        pending_.reset();
        view_->begin_history();
    } else {
        next_portion_.start();
    }
}

// The user reaches for the text (selects, types, copies, drags a scroll bar): all of it is there first.
bool LXPreviewTextviewController::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        finish_writing();
        break;
    default:
        break;
    }
    return false;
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

void LXPreviewTextviewController::set_holds_changes(bool holds)
{
    if (holds_changes_ == holds)
        return;
    holds_changes_ = holds;
    emit holds_changes_changed(holds);
}

template <typename Fill>
void LXPreviewTextviewController::replace_text(Fill fill)
{
    LXPreviewTextview *preview = view();
    const QScopedValueRollback<bool> writing(writing_, true);
    set_holds_changes(false);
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
    fill(cursor, document);
    cursor.endEditBlock();
    preview->replace_document(document);
    if (vertical > 0)
        finish_writing();
    preview->scroll_to(vertical, horizontal);
}

bool LXPreviewTextviewController::setString(const Exercise &sections)
{
    std::optional<platform::text::RtfText> text = LXExerciseTypesetter::styled_text(sections, view()->layout_device());
    if (!text)
        return false;
    next_portion_.stop();
    pending_ = std::make_unique<Pending>(Pending{std::move(*text), 0, nullptr});
    replace_text([&](QTextCursor &cursor, QTextDocument *document) {
        pending_->document = document;
        pending_->next_paragraph = LXExerciseTypesetter::write_paragraphs(pending_->text, 0, FIRST_PORTION, cursor);
    });
    if (pending_ && pending_->next_paragraph >= qsizetype(pending_->text.paragraphs.size()))
        pending_.reset();
    if (pending_)
        next_portion_.start();
    else
        view_->begin_history();
    return true;
}

void LXPreviewTextviewController::setString(const QString &text)
{
    next_portion_.stop();
    pending_.reset();
    replace_text([&](QTextCursor &cursor, QTextDocument *) { cursor.insertText(text, QTextCharFormat()); });
    view_->begin_history();
}

QString LXPreviewTextviewController::string()
{
    if (!view_)
        return QString();
    finish_writing();
    return view_->toPlainText();
}
