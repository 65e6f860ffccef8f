#include "preview/lx_preview_textview.hpp"

#include "formats/lx_exercise_typesetter.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/long_word_wrap.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

LXPreviewTextview::LXPreviewTextview(const PageSizeSource &page_size_source, QWidget *parent)
    : QTextEdit(parent), page_size_source_(page_size_source)
{
    setup_layout();
}

int LXPreviewTextview::tag() const
{
    return view_mode_tag(LXViewMode::Preview);
}

QString LXPreviewTextview::accessibilityLabel() const
{
    return loc_str(QStringLiteral("Preview"));
}

QSizeF LXPreviewTextview::page_size() const
{
    QSizeF size = page_size_source_ ? page_size_source_() : QSizeF();
    if (!size.isValid() || size.width() <= 2 * TEXT_INSET)
        size = default_page_size();
    return size;
}

qreal LXPreviewTextview::pixels_per_point() const
{
    return layout_device()->logicalDpiX() / 72.0;
}

QRect LXPreviewTextview::paginated_frame() const
{
    const QSizeF points = page_size();
    const qreal scale = pixels_per_point();
    return QRect(0, 0, qRound(points.width() * scale), qRound(points.height() * scale));
}

void LXPreviewTextview::apply_paginated_frame()
{
    const QRect frame = paginated_frame();
    // Setting the wrap width lays the whole text out again, even at the same width.
    if (lineWrapColumnOrWidth() != frame.width())
        setLineWrapColumnOrWidth(frame.width());
    // Room for the text view's own scroll bar beside the page, so that showing it never narrows
    // the text.
    const int scroller = verticalScrollBar()->sizeHint().width();
    setFixedWidth(frame.width() + scroller + 2 * frameWidth());
    resize(width(), frame.height());
}

void LXPreviewTextview::setup_layout()
{
    setObjectName(QStringLiteral("preview_view"));
    setReadOnly(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setAcceptRichText(true);
    // Every refresh replaces the whole text; an undo history of it would only cost memory.
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    // The widget's font is the document's default font (QTextEdit hands it on).
    setFont(default_font());
    setup_document(document());
    document()->documentLayout()->setPaintDevice(LXExerciseTypesetter::layout_device());
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(accessibilityLabel());
    // Tab and Shift+Tab move the keyboard focus on, as in the sidebar's fields: a tab character
    // has no use in a worksheet, and the keyboard must be able to leave the preview.
    setTabChangesFocus(true);
    apply_paginated_frame();
}

void LXPreviewTextview::setup_document(QTextDocument *document)
{
    LXExerciseTypesetter::setup_document(*document);
}

QTextDocument *LXPreviewTextview::new_document()
{
    auto *document = new QTextDocument(this);
    setup_document(document);
    return document;
}

void LXPreviewTextview::replace_document(QTextDocument *document)
{
    // The text view deletes a former document of its own making itself.
    QPointer<QTextDocument> former = this->document();
    // A new layout lays out its first part at once, at the document's page size; without a page
    // size it lays out nothing, and the text is laid out once, at the view's width and on the
    // layout device, when the view takes the document.
    document->setPageSize(QSizeF(0, 0));
    document->documentLayout()->setPaintDevice(LXExerciseTypesetter::layout_device());
    platform::LongWordWrap::showDocument(this, document);
    document->setUndoRedoEnabled(false);
    if (former && former != document)
        delete former.data();
}

void LXPreviewTextview::scroll_to(int vertical, int horizontal)
{
    // The layout may not have reached the position yet: lay out block by block, in growing
    // strides, until the text is long enough to scroll there, and let the scroll bar know.
    QTextDocument *text = document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    // A page more than the view shows: the scroll range Qt works out from a partial layout is an
    // estimate.
    const qreal needed = vertical + viewport()->height() + paginated_frame().height();
    qreal bottom = 0;
    int stride = 64;
    for (int number = 0; vertical > 0 && bottom < needed && number < text->blockCount() - 1; stride *= 2) {
        number = std::min(number + stride, text->blockCount() - 1);
        bottom = layout->blockBoundingRect(text->findBlockByNumber(number)).bottom();
    }
    if (bottom > 0)
        emit layout->documentSizeChanged(QSizeF(text->textWidth(), bottom));
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

QTextCharFormat LXPreviewTextview::typing_char_format() const
{
    QTextCharFormat format;
    format.setFont(text_font(), QTextCharFormat::FontPropertiesAll);
    return format;
}

QTextBlockFormat LXPreviewTextview::typing_block_format() const
{
    return source_paragraph_style().block_format(text_font(), layout_device());
}

void LXPreviewTextview::selectAll(QObject *)
{
    emit whole_text_wanted();
    QTextEdit::selectAll();
}

bool LXPreviewTextview::event(QEvent *event)
{
    const bool handled = QTextEdit::event(event);
    // Entering a scroll view and leaving it both reset the frame to the current page.
    if (event->type() == QEvent::ParentChange)
        apply_paginated_frame();
    return handled;
}

void LXPreviewTextview::apply_typing_attributes()
{
    setCurrentCharFormat(typing_char_format());
}

void LXPreviewTextview::restyle_typed_paragraphs(int from_block, int to_block)
{
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    for (QTextBlock block = document()->findBlockByNumber(from_block);
         block.isValid() && block.blockNumber() <= to_block; block = block.next()) {
        cursor.setPosition(block.position());
        cursor.setBlockFormat(typing_block_format());
    }
    cursor.endEditBlock();
}

void LXPreviewTextview::keyPressEvent(QKeyEvent *event)
{
    const bool inserts = !event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Return ||
                                                      event->key() == Qt::Key_Enter);
    if (!inserts || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const int first = textCursor().selectionStart();
    apply_typing_attributes();
    QTextEdit::keyPressEvent(event);
    restyle_typed_paragraphs(document()->findBlock(first).blockNumber(), textCursor().blockNumber());
}

void LXPreviewTextview::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || isReadOnly()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    const int first = textCursor().selectionStart();
    apply_typing_attributes();
    QTextEdit::inputMethodEvent(event);
    restyle_typed_paragraphs(document()->findBlock(first).blockNumber(), textCursor().blockNumber());
}
