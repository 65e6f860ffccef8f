#include "preview/lx_preview_textview.hpp"

#include "modules/lx_kestro_interfaces.hpp"
#include "mosansview/module/lx_localization_module.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

LXPreviewTextview::LXPreviewTextview(const PageSizeSource &page_size_source, QWidget *parent)
    : QTextEdit(parent), page_size_source_(page_size_source), layout_device_(1, 1, QImage::Format_ARGB32)
{
    constexpr int kDotsPerMeterAt72Dpi = 2835;
    layout_device_.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    layout_device_.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    document()->documentLayout()->setPaintDevice(&layout_device_);
    setup_layout();
}

int LXPreviewTextview::tag() const
{
    return LXWindowControllerInterface::PREVIEW_VIEW_TAG;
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
    return layout_device_.logicalDpiX() / 72.0;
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
    document()->setDocumentMargin(TEXT_INSET * pixels_per_point());
    // The widget's font is the document's default font (QTextEdit hands it on).
    setFont(default_font());
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(accessibilityLabel());
    apply_paginated_frame();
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
    const bool inserts = !event->text().isEmpty() && (event->text().at(0).isPrint() ||
                                                      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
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
