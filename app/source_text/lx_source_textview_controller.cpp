#include "source_text/lx_source_textview_controller.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/text/icu_text.hpp"
#include "source_text/linguistics/lx_gapping_commands.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

LXSourceTextviewController::LXSourceTextviewController() = default;

LXSourceTextviewController::~LXSourceTextviewController()
{
    QObject::disconnect(storage_connection_);
    if (view_) {
        // The view shows the document's QTextDocument, which it does not own: it lets go of it
        // before it goes, whichever of the two goes first.
        view_->setDocument(new QTextDocument(view_.data()));
        delete view_.data();
    }
}

LXSourceTextView *LXSourceTextviewController::view()
{
    if (!view_)
        view_ = new LXSourceTextView;
    return view_;
}

void LXSourceTextviewController::set_text_storage(platform::TextStorage *storage)
{
    QObject::disconnect(storage_connection_);
    text_storage_ = storage;
    if (storage) {
        QTextDocument *document = storage->textDocument();
        view()->setDocument(document);
        storage_connection_ = connect(document, &QTextDocument::contentsChanged, this,
                                      &LXSourceTextviewController::textDidChange);
    }
    textDidChange();
}

void LXSourceTextviewController::set_outline_view_outlet(QWidget *panel)
{
    outline_view_outlet_ = panel;
    textDidChange();
}

void LXSourceTextviewController::textDidChange()
{
    if (auto *label = qobject_cast<QLabel *>(outline_view_outlet_.data()))
        label->setText(statistics_line(text_storage_ ? text_storage_->plainString() : QString()));
}

QString LXSourceTextviewController::statistics_line(const QString &text)
{
    const qsizetype words = platform::text::splitWhitespace(text).size();
    const qsizetype characters = platform::text::codePointCount(text);
    return loc_str(QStringLiteral("Words: %@"), QString::number(words)) + QStringLiteral("   ")
           + loc_str(QStringLiteral("Characters: %@"), QString::number(characters));
}

LXSourceTextviewController::GapEdit LXSourceTextviewController::gap_edit(const QString &text, int start, int end)
{
    const QString &marker = LXGapSyntax::GAP_MARKER;
    // A gap touched by the selection, or holding the caret (the character after it), goes.
    for (const platform::text::RegexMatch &gap : LXGapSyntax::gap_regex().findAll(text)) {
        const bool touched = start == end ? (gap.start <= start && start < gap.end)
                                          : (gap.start < end && start < gap.end);
        if (!touched)
            continue;
        QString result = text;
        result.remove(int(gap.end - marker.size()), marker.size());
        result.remove(int(gap.start), marker.size());
        const int caret = std::clamp(start, int(gap.start), int(gap.end - 2 * marker.size()));
        return {result, caret};
    }
    QString result = text;
    result.insert(end, marker);
    result.insert(start, marker);
    return {result, end + 2 * int(marker.size())};
}

void LXSourceTextviewController::add_gap()
{
    LXDocumentInterface *doc = document();
    if (!doc || !text_storage_)
        return;
    QTextCursor cursor = view()->textCursor();
    if (!cursor.hasSelection()) {
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        if (word.hasSelection() && !word.selectedText().trimmed().isEmpty())
            cursor = word;
    }
    const GapEdit edit = gap_edit(text_storage_->plainString(), cursor.selectionStart(), cursor.selectionEnd());
    doc->replace_source_string(edit.text);
    QTextCursor caret = view()->textCursor();
    caret.setPosition(std::min(edit.caret, int(text_storage_->length())));
    view()->setTextCursor(caret);
}

void LXSourceTextviewController::remove_all_gaps()
{
    if (gapping_commands().remove_all_gaps()) {
        QTextCursor caret = view()->textCursor();
        caret.movePosition(QTextCursor::End);
        view()->setTextCursor(caret);
    }
}

LXGappingCommands &LXSourceTextviewController::gapping_commands()
{
    if (!gapping_commands_)
        gapping_commands_ = std::make_unique<LXGappingCommands>(window_controller());
    return *gapping_commands_;
}
