#include "preview/lx_preview_textview_controller.hpp"

#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>

LXPreviewTextviewController::LXPreviewTextviewController() = default;

LXPreviewTextviewController::~LXPreviewTextviewController()
{
    // The view belongs to its window while it is shown there; deleting it takes it out.
    delete view_.data();
}

QTextEdit *LXPreviewTextviewController::view()
{
    if (!view_) {
        auto *view = new QTextEdit;
        view->setObjectName(QStringLiteral("preview_view"));
        view->setReadOnly(true);
        view->setUndoRedoEnabled(false);
        view->setAcceptRichText(false);
        view->setFixedWidth(PAGE_WIDTH);
        view->setLineWrapMode(QTextEdit::WidgetWidth);
        view->document()->setDocumentMargin(36);
        view_ = view;
    }
    return view_;
}

void LXPreviewTextviewController::setString(const LXTextProcessor::Exercise &sections)
{
    QStringList texts;
    texts.reserve(sections.size());
    for (const LXTextProcessor::Section &section : sections)
        texts << section.text;
    setString(texts.join(QStringLiteral("\n\n")));
}

void LXPreviewTextviewController::setString(const QString &text)
{
    QTextEdit *preview = view();
    // A rebuild in place keeps the part of the page the user is looking at.
    const int vertical = preview->verticalScrollBar()->value();
    const int horizontal = preview->horizontalScrollBar()->value();
    preview->setPlainText(text);
    preview->verticalScrollBar()->setValue(vertical);
    preview->horizontalScrollBar()->setValue(horizontal);
}

QString LXPreviewTextviewController::string() const
{
    return view_ ? view_->toPlainText() : QString();
}
