#include "modules/lx_text_from_outside.hpp"

#include "base/lx_document_interface.hpp"
#include "modules/lx_text_limit.hpp"
#include "platform/rich_text/pasted_html.hpp"
#include "platform/rich_text/sealed_text_document.hpp"
#include "platform/text/grapheme_bound.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <optional>

namespace {

using platform::GraphemeBound;
using platform::PastedHtml;

// Whether the data is there before and after it is asked for `format`: reading another program's
// clipboard runs the event loop, which the data need not outlive, so each format is read once, and
// only while the data is still there.
bool holds(const QPointer<const QMimeData> &data, const QString &format)
{
    return data && data->hasFormat(format) && data;
}

// The characters of `document` from `from` to `to` as it holds them (a paragraph break as U+2029).
QString characters(const QTextDocument *document, int from, int to)
{
    QString text;
    text.reserve(std::max(0, to - from));
    for (int at = from; at < to; ++at)
        text += document->characterAt(at);
    return text;
}

// The text just before and just after the selection of `place`: what a cluster put in there can
// join.
QString text_before(const QTextCursor &place)
{
    const int end = place.selectionStart();
    return characters(place.document(), std::max(0, end - int(GraphemeBound::kContext)), end);
}

QString text_after(const QTextCursor &place)
{
    const int start = place.selectionEnd();
    const int end = std::min(place.document()->characterCount() - 1, start + int(GraphemeBound::kContext));
    return characters(place.document(), start, end);
}

// Where the selection of `place` stands once it is taken out: at the start of its paragraph, at
// its end.
struct Edges {
    bool at_start;
    bool at_end;
};

Edges edges_of(const QTextCursor &place)
{
    QTextCursor start(place.document());
    start.setPosition(place.selectionStart());
    QTextCursor end(place.document());
    end.setPosition(place.selectionEnd());
    return {start.atBlockStart(), end.atBlockEnd()};
}

// Whether the paragraph `previous` ends where `next` begins, in the same table cell or in none.
bool side_by_side(const QTextBlock &previous, const QTextBlock &next)
{
    QTextCursor end(previous);
    end.movePosition(QTextCursor::EndOfBlock);
    const QTextCursor start(next);
    if (end.currentFrame() != start.currentFrame())
        return false;
    const QTextTable *table = end.currentTable();
    return !table || table->cellAt(end.position()) == table->cellAt(start.position());
}

// Whether `added` characters in place of the selection of `place` keep its text within the longest
// a document holds; the notice in `window` when not.
bool admits(const QTextCursor &place, qsizetype added, QWidget *window)
{
    const qsizetype removed = place.selectionEnd() - place.selectionStart();
    if (added <= removed)
        return true;
    return LXTextLimit::admits(window, place.document()->characterCount() - 1 - removed + added, added);
}

// Leaves out of `document` what each of its clusters holds beyond the bound, `before` and `after`
// standing around it.
void bound_graphemes(QTextDocument &document, const QString &before, const QString &after)
{
    for (QList<GraphemeBound::Stretch> excess = GraphemeBound::excess(document.toRawText(), before, after);
         !excess.isEmpty(); excess = GraphemeBound::excess(document.toRawText(), before, after)) {
        QTextCursor cut(&document);
        for (auto stretch = excess.crbegin(); stretch != excess.crend(); ++stretch) {
            cut.setPosition(int(stretch->from));
            cut.setPosition(int(stretch->to), QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
    }
}

}  // namespace

LXTextFromOutside::LXTextFromOutside(const QMimeData *source, View view, const QTextCursor &place, QWidget *window)
{
    const QPointer<const QMimeData> data(source);
    // The HTML is parsed once, for the rich text and for its plain text alike.
    std::optional<QString> html;
    std::optional<PastedHtml> pasted;
    if (view == View::RichText) {
        html = holds(data, QStringLiteral("text/html")) ? data->html() : QString();
        if (!html->isEmpty() && take_rich(pasted.emplace(*html), place, window))
            return;
    }
    if (holds(data, QStringLiteral("text/plain"))) {
        if (QString text = data->text(); !text.isEmpty()) {
            take_plain(std::move(text), place, window);
            return;
        }
    }
    if (!html)
        html = holds(data, QStringLiteral("text/html")) ? data->html() : QString();
    if (html->isEmpty())
        return;
    if (!pasted)
        pasted.emplace(*html);
    PastedHtml::Rewritten text = pasted->text(LXDocumentInterface::MAX_TEXT_LENGTH);
    if (text.outcome == PastedHtml::Outcome::Unread)
        LXTextLimit::refuse_unreadable_html(window);
    else if (text.outcome == PastedHtml::Outcome::Written)
        take_plain(std::move(text.content), place, window);
    else
        admits(place, text.length, window);
}

void LXTextFromOutside::take_plain(QString text, const QTextCursor &place, QWidget *window)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text = GraphemeBound::bounded(std::move(text), text_before(place), text_after(place));
    if (text.isEmpty() || !admits(place, text.size(), window))
        return;
    text_ = std::move(text);
}

bool LXTextFromOutside::take_rich(const PastedHtml &pasted, const QTextCursor &place, QWidget *window)
{
    const PastedHtml::Rewritten written =
        pasted.html(LXDocumentInterface::MAX_TEXT_LENGTH, PastedHtml::tablesAround(place));
    // HTML that was not read, is too costly to import or shows nothing leaves it to the plain text.
    if (written.outcome == PastedHtml::Outcome::Unread || written.outcome == PastedHtml::Outcome::TooManyElements ||
        written.length == 0)
        return false;
    if (written.outcome == PastedHtml::Outcome::TooLong) {
        admits(place, written.length, window);
        return true;
    }
    // Imported into a document of its own, which reads nothing from outside either, to be looked
    // at and bounded before it goes in.
    platform::SealedTextDocument imported;
    imported.setUndoRedoEnabled(false);
    QTextCursor(&imported).insertFragment(QTextDocumentFragment::fromHtml(written.content, place.document()));
    const QTextBlock first = imported.firstBlock();
    blocks_ = imported.blockCount() > 1 || first.blockFormat().headingLevel() > 0 || first.textList();
    QTextCursor opening(&imported);
    opening.setPosition(std::min(first.position() + first.length(), imported.characterCount() - 1));
    opens_apart_ = first.textList() || (first.text().isEmpty() && opening.currentTable());
    first_block_ = first.blockFormat();
    first_block_chars_ = first.charFormat();
    // Paragraphs put apart join no cluster around the place, and take a paragraph break more.
    const Edges edges = edges_of(place);
    const bool apart = blocks_ && edges.at_start != edges.at_end;
    bound_graphemes(imported, apart ? QString() : text_before(place), apart ? QString() : text_after(place));
    const qsizetype length = imported.characterCount() - 1 + apart;
    if (length == apart || !admits(place, length, window))
        return true;
    rich_ = QTextDocumentFragment(&imported);
    return true;
}

void LXTextFromOutside::insert(QTextCursor &cursor, const QTextCharFormat &plain_format) const
{
    if (brings_nothing())
        return;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (!is_rich()) {
        cursor.insertText(text_, plain_format);
        cursor.endEditBlock();
        return;
    }
    // Paragraphs of their own go in apart from the paragraph whose start or end the place is: into
    // an empty paragraph of their own before it, or after it.
    const bool before = blocks_ && cursor.atBlockStart() && !cursor.atBlockEnd();
    if (before) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousBlock);
    } else if (blocks_ && cursor.atBlockEnd() && !cursor.atBlockStart() && !opens_apart_) {
        cursor.insertBlock();
    }
    // A paragraph the pasted one fills alone takes its looks: Qt gives them only to a document's
    // first paragraph, and to a list's or a table's, which it puts apart itself.
    const bool alone = blocks_ && !opens_apart_ && cursor.atBlockStart() && cursor.atBlockEnd();
    const int first = cursor.position();
    cursor.insertFragment(rich_);
    QTextCursor paragraph(cursor.document());
    paragraph.setPosition(first);
    if (alone) {
        paragraph.setBlockFormat(first_block_);
        paragraph.setBlockCharFormat(first_block_chars_);
    } else if (before && opens_apart_) {
        // Put apart by Qt, the list or table leaves the paragraph made for it empty: it goes,
        // where a paragraph beside it takes its place.
        const QTextBlock made = paragraph.block();
        if (made.length() == 1 && made.previous().isValid() && side_by_side(made.previous(), made)) {
            paragraph.setPosition(first - 1, QTextCursor::KeepAnchor);
            paragraph.removeSelectedText();
        }
    }
    cursor.endEditBlock();
}

QString LXTextFromOutside::typed(const QString &typed, const QTextCursor &place)
{
    if (typed.isEmpty())
        return typed;
    return GraphemeBound::bounded(typed, text_before(place), text_after(place));
}

std::unique_ptr<QKeyEvent> LXTextFromOutside::bounded(const QKeyEvent &event, const QTextCursor &place)
{
    const QString kept = typed(event.text(), place);
    if (kept.size() == event.text().size())
        return nullptr;
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), kept, event.isAutoRepeat(),
                                       ushort(event.count()));
}

std::unique_ptr<QInputMethodEvent> LXTextFromOutside::bounded(const QInputMethodEvent &event, const QTextCursor &place)
{
    // The text replaces a stretch around the caret when the input method names one.
    QTextCursor at = place;
    if (event.replacementStart() != 0 || event.replacementLength() != 0) {
        const int last = place.document()->characterCount() - 1;
        const int from = std::clamp(place.selectionStart() + event.replacementStart(), 0, last);
        at.setPosition(from);
        at.setPosition(std::clamp(from + event.replacementLength(), 0, last), QTextCursor::KeepAnchor);
    }
    const QString kept = typed(event.commitString(), at);
    if (kept.size() == event.commitString().size())
        return nullptr;
    auto bounded = std::make_unique<QInputMethodEvent>(event.preeditString(), event.attributes());
    bounded->setCommitString(kept, event.replacementStart(), event.replacementLength());
    return bounded;
}
