#include "source_text/lx_source_text_view.hpp"

#include "base/lx_document_interface.hpp"
#include "formats/lx_color.hpp"
#include "modules/lx_edit_menu.hpp"
#include "modules/lx_text_from_outside.hpp"
#include "modules/lx_text_limit.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "platform/rich_text/font_provider.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <memory>
#include <unicode/uchar.h>

namespace {

const QString kUndo = QStringLiteral("undo:");
const QString kRedo = QStringLiteral("redo:");

// The text a key inserts into the view: its text when that is printable, a line break for Return
// and Enter; none for a key that edits otherwise or moves the caret.
QString typed_text(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    const bool printable =
        !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint() || c == u'\t'; });
    return printable ? text : QString();
}

}  // namespace

LXSourceTextView::LXSourceTextView(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("source_text_view"));
    setTabChangesFocus(false);
    setReadOnly(false);
    // It fills the window's scroll view edge to edge; the text keeps its inset inside.
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    configure();
}

LXSourceTextView::~LXSourceTextView()
{
    // The document outlives the view, and QObject would cut its watcher only after the
    // view's own parts are gone: an edit reported in between (the editor's clean-up when the view
    // goes) must not reach a view half taken down.
    QObject::disconnect(watch_connection_);
}

LXParagraphStyle LXSourceTextView::default_paragraph_style()
{
    return LXPreviewFontStyleModule::source_paragraph_style();
}

QFont LXSourceTextView::default_font()
{
    return platform::FontProvider::font(QStringLiteral("Geneva"), 14.0);
}

int LXSourceTextView::tag() const
{
    return view_mode_tag(LXViewMode::Source);
}

QString LXSourceTextView::accessibilityLabel() const
{
    return loc_str(QStringLiteral("Source"));
}

int LXSourceTextView::inset_pixels() const
{
    return qRound(FLOAT_INSET * logicalDpiY() / 72.0);
}

LXSourceTextView::TypingAttributes LXSourceTextView::typingAttributes() const
{
    return {LXColor::source_text_color(), default_font(), default_paragraph_style()};
}

void LXSourceTextView::configure()
{
    const int inset = inset_pixels();
    setViewportMargins(inset, inset, inset, inset);
    setAcceptRichText(false);
    const TypingAttributes typing = typingAttributes();
    // The widget's font is what QTextEdit hands a document of its own; the shown document is the
    // text storage's, whose default font is set here (a default font is no entry of its history).
    setFont(typing.font);
    document()->setDefaultFont(typing.font);
    QPalette paper = palette();
    paper.setColor(QPalette::Window, paper.color(QPalette::Base));
    paper.setColor(QPalette::Text, typing.foreground);
    setPalette(paper);
    setAutoFillBackground(true);
    setAccessibleName(accessibilityLabel());
    apply_paragraph_style(document());
    watch_document();
    tell_layout_the_shown_height();
}

QTextBlockFormat LXSourceTextView::paragraph_block_format()
{
    // The paragraphs carry the line measure alone (left alignment is the default): Qt reads each
    // paragraph's format several times for every paragraph an edit moves, and every property
    // more makes each of those reads dearer.
    const QTextBlockFormat style = default_paragraph_style().block_format(default_font());
    QTextBlockFormat format;
    format.setLineHeight(style.lineHeight(), style.lineHeightType());
    return format;
}

bool LXSourceTextView::has_paragraph_style(const QTextDocument *text)
{
    const QTextBlockFormat format = text->firstBlock().blockFormat();
    const QTextBlockFormat wanted = paragraph_block_format();
    return format.lineHeight() == wanted.lineHeight() && format.lineHeightType() == wanted.lineHeightType() &&
           format.alignment() == Qt::AlignLeft;
}

void LXSourceTextView::apply_paragraph_style(QTextDocument *text)
{
    const bool styled =
        has_paragraph_style(text) && text->lastBlock().blockFormat() == text->firstBlock().blockFormat();
    const Qt::LayoutDirection direction = paragraph_direction(text);
    if (styled && text->defaultTextOption().textDirection() == direction)
        return;
    // With its history off QTextDocument records no entry, so the undo bridge sees no step; the
    // entries it had go, which the bridge does not depend on.
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    QTextOption option = text->defaultTextOption();
    option.setTextDirection(direction);
    if (styled) {
        // A new direction alone: the layout keeps each paragraph's height as its estimate, so the
        // text stays where the view shows it (right-to-left letters typed while scrolled down).
        text->setDefaultTextOption(option);
        text->setUndoRedoEnabled(undo);
        return;
    }
    // A format change of every paragraph would have the layout shape the whole text at once (and
    // a selection made outside an edit block lays it out once more to place the caret). Without a
    // page size the layout only forgets the paragraphs; given back, the page size starts
    // QTextDocument's lazy layout, which shapes the top at once and the rest from the event loop.
    const QSizeF page = text->pageSize();
    text->setPageSize(QSizeF(0, 0));
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    cursor.setPosition(text->characterCount() - 1, QTextCursor::KeepAnchor);
    cursor.setBlockFormat(paragraph_block_format());
    cursor.endEditBlock();
    text->setDefaultTextOption(option);
    text->setPageSize(page);
    text->setUndoRedoEnabled(undo);
}

bool LXSourceTextView::has_right_to_left(QStringView text)
{
    // No code unit below U+0590 is a right-to-left letter: most texts never need the lookup.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        if (c.unicode() < 0x0590)
            return false;
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
}

Qt::LayoutDirection LXSourceTextView::paragraph_direction(const QTextDocument *text)
{
    // Left to right is what Qt finds for a paragraph without right-to-left letters anyway; but
    // left to find it, Qt reads every paragraph's text again each time an edit moves the
    // paragraphs after it, a third of the cost of a keystroke at the top of a long text.
    return has_right_to_left(text->toRawText()) ? Qt::LayoutDirectionAuto : Qt::LeftToRight;
}

bool LXSourceTextView::adds_right_to_left(int position, int added) const
{
    // Loading, and every paragraph format set, reports the whole text: read without a copy where
    // the text can be had so.
    if (plain_text_source_) {
        const QString text = plain_text_source_();
        const qsizetype from = std::clamp<qsizetype>(position, 0, text.size());
        return has_right_to_left(QStringView(text).sliced(from, std::clamp<qsizetype>(added, 0, text.size() - from)));
    }
    // A reported change may reach into the paragraph end that closes every document, where no
    // cursor can stand (the highlighter's restyling of the last paragraph reports it so).
    const int end = document()->characterCount() - 1;
    QTextCursor range(document());
    range.setPosition(std::min(position, end));
    range.setPosition(std::min(position + added, end), QTextCursor::KeepAnchor);
    return has_right_to_left(range.selectedText());
}

void LXSourceTextView::watch_document()
{
    QObject::disconnect(watch_connection_);
    // A whole-text replacement gives every block the plain format again, and right-to-left letters
    // arriving in a text that had none let its paragraphs find their own direction again. Both
    // are set once the change is through: changing the text while its change is being reported
    // would show the editor's edit chain a change inside a change.
    watch_connection_ = connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const bool style_lost = position == 0 && !has_paragraph_style(document());
        const bool right_to_left_arrives = added > 0 &&
                                           document()->defaultTextOption().textDirection() == Qt::LeftToRight &&
                                           adds_right_to_left(position, added);
        if (style_lost || right_to_left_arrives)
            QMetaObject::invokeMethod(
                this, [this] { apply_paragraph_style(document()); }, Qt::QueuedConnection);
    });
}

void LXSourceTextView::resize_to_content()
{
    const QWidget *clip = parentWidget();
    if (!clip)
        return;
    const qreal visible_width = clip->size().width();
    constexpr qreal unbounded = std::numeric_limits<double>::max();
    // The text's width follows the view's (QTextEdit wraps at the viewport, inside the inset).
    text_container_size_ = QSizeF(visible_width - inset_pixels(), unbounded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // QTextEdit scrolls its own text and never grows with it, so the largest size is a record,
    // not a limit: a limit would keep the view narrow when the window widens.
    max_size_ = QSizeF(visible_width, unbounded);
    viewport()->update();
}

bool LXSourceTextView::take_caret_refresh()
{
    const int location = cursor_loc();
    if (last_cursor_loc_ == location)
        return false;
    last_cursor_loc_ = location;
    return true;
}

int LXSourceTextView::cursor_loc() const
{
    return textCursor().selectionStart();
}

QString LXSourceTextView::selected_text() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool LXSourceTextView::is_word_character(char32_t c)
{
    // The members of ICU's \w.
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_PC_MASK)) ||
           u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER || c == 0x200C || c == 0x200D;
}

bool LXSourceTextView::has_word_at_caret() const
{
    const QTextDocument *doc = document();
    const int caret = cursor_loc();
    const int length = doc->characterCount() - 1;
    auto word_at = [doc](int i) { return is_word_character(doc->characterAt(i).unicode()); };
    return (caret > 0 && word_at(caret - 1)) || (caret < length && word_at(caret));
}

void LXSourceTextView::select_word_at_caret()
{
    const QTextDocument *doc = document();
    const int caret = cursor_loc();
    const int length = doc->characterCount() - 1;
    auto word_at = [doc](int i) { return is_word_character(doc->characterAt(i).unicode()); };
    int first = caret;
    while (first > 0 && word_at(first - 1))
        --first;
    int last = caret;
    while (last < length && word_at(last))
        ++last;
    QTextCursor cursor = textCursor();
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString LXSourceTextView::history_action_for(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        return kUndo;
    if (event->matches(QKeySequence::Redo))
        return kRedo;
    return {};
}

void LXSourceTextView::send_along_chain(const QString &selector)
{
    platform::sendActionAlongChain(selector, this, window());
}

bool LXSourceTextView::event(QEvent *event)
{
    // QTextEdit claims the undo keys before any shortcut sees them; leave them to the menu.
    if (event->type() == QEvent::ShortcutOverride && !history_action_for(static_cast<QKeyEvent *>(event)).isEmpty()) {
        event->ignore();
        return true;
    }
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::ParentChange)
        resize_to_content();
    return handled;
}

void LXSourceTextView::keyPressEvent(QKeyEvent *event)
{
    // No menu took the key: the document's history, not QTextDocument's, answers it.
    if (const QString selector = history_action_for(event); !selector.isEmpty()) {
        send_along_chain(selector);
        event->accept();
        return;
    }
    if (platform::typesWithACommandKey(*event)) {
        // A command, never a letter typed (nor one refused at the longest text).
        QKeyEvent command = platform::withoutItsLetter(*event);
        QTextEdit::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    if (!admits(typed_text(event))) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        insert_paragraph_break();
        event->accept();
        return;
    }
    if (!isReadOnly() && !typed_text(event).isEmpty()) {
        if (const std::unique_ptr<QKeyEvent> bounded = LXTextFromOutside::bounded(*event, textCursor())) {
            if (!bounded->text().isEmpty())
                QTextEdit::keyPressEvent(bounded.get());
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

// QTextEdit's Return on an empty line of rich text ends a list or a quote: it gives the line the
// default format and breaks no paragraph. In a plain text every Return is a new paragraph, with
// the style of the one it splits.
void LXSourceTextView::insert_paragraph_break()
{
    QTextCursor cursor = textCursor();
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LXSourceTextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!admits(event->commitString())) {
        event->accept();
        return;
    }
    const std::unique_ptr<QInputMethodEvent> bounded = LXTextFromOutside::bounded(*event, textCursor());
    QTextEdit::inputMethodEvent(bounded ? bounded.get() : event);
    event->setAccepted(bounded ? bounded->isAccepted() : event->isAccepted());
}

bool LXSourceTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void LXSourceTextView::insertFromMimeData(const QMimeData *source)
{
    const LXTextFromOutside incoming(source, LXTextFromOutside::View::PlainText, textCursor(), window());
    if (incoming.brings_nothing())
        return;
    // Inserted as typed text: each new paragraph takes the style of the one it splits from (a
    // pasted fragment's paragraphs would carry the default format), and no format of its own.
    QTextCursor cursor = textCursor();
    incoming.insert(cursor, QTextCharFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool LXSourceTextView::admits(const QString &inserted)
{
    // Each UTF-16 unit counts, as the document counts them (a paste's line ends are one each by now).
    return inserted.isEmpty() || admits_added(inserted.size());
}

bool LXSourceTextView::admits_added(qsizetype added)
{
    const QTextCursor cursor = textCursor();
    const qsizetype length = document()->characterCount() - 1;
    return admits_length(length - (cursor.selectionEnd() - cursor.selectionStart()) + added, added);
}

bool LXSourceTextView::admits_length(qsizetype length, qsizetype added)
{
    return LXTextLimit::admits(window(), length, added);
}

QMenu *LXSourceTextView::create_context_menu(const QPoint &)
{
    return LXEditMenu::context_menu(this, [this] { return !gap_command_check_ || gap_command_check_(); });
}

void LXSourceTextView::resizeEvent(QResizeEvent *event)
{
    tell_layout_the_shown_height();  // before QTextEdit sets the new page
    QTextEdit::resizeEvent(event);
}

// Where QTextEdit decides on its scroll bar after a new page, the layout lays out at once as much
// as the view shows: no more, since each line laid out then costs time at every resize.
void LXSourceTextView::tell_layout_the_shown_height()
{
    if (auto *layout = qobject_cast<platform::EditorTextLayout *>(document()->documentLayout()))
        layout->setShownHeight(viewport()->height());
}

void LXSourceTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = create_context_menu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
