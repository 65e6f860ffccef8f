#include "preview/lx_preview_textview.hpp"

#include "formats/lx_exercise_typesetter.hpp"
#include "formats/lx_paragraph_style.hpp"
#include "modules/lx_edit_menu.hpp"
#include "modules/lx_text_from_outside.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/long_word_wrap.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/rich_text/sealed_mime_data.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A stretch of the text in one character format.
struct Run {
    int from;
    int to;
    QTextCharFormat format;
};

// The runs of the selection of `target`, each cut to it.
std::vector<Run> runs_in(const QTextCursor &target)
{
    std::vector<Run> runs;
    const int begin = target.selectionStart();
    const int end = target.selectionEnd();
    if (begin == end)
        return runs;
    QTextDocument *text = target.document();
    for (QTextBlock block = text->findBlock(begin); block.isValid() && block.position() < end; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(begin, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.push_back({from, to, fragment.charFormat()});
        }
    }
    return runs;
}

std::optional<QFont> choose_in_font_dialog(QWidget *parent, const QFont &initial)
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, parent, loc_str(QStringLiteral("Fonts")));
    return chosen ? std::optional<QFont>(font) : std::nullopt;
}

LXPreviewTextview::FontChooser &font_chooser()
{
    static LXPreviewTextview::FontChooser chooser = choose_in_font_dialog;
    return chooser;
}

// What a ruler carries of a paragraph's format: alignment, spacing, indents, tab stops, and the
// paragraph style's own line measures.
constexpr int RULER_PROPERTIES[] = {
    QTextFormat::BlockAlignment,
    QTextFormat::BlockTopMargin,
    QTextFormat::BlockBottomMargin,
    QTextFormat::BlockLeftMargin,
    QTextFormat::BlockRightMargin,
    QTextFormat::TextIndent,
    QTextFormat::BlockIndent,
    QTextFormat::LineHeight,
    QTextFormat::LineHeightType,
    QTextFormat::TabPositions,
    LXParagraphStyle::LineSpacingProperty,
    LXParagraphStyle::LineHeightMultipleProperty,
};

std::optional<QTextBlockFormat> &ruler()
{
    static std::optional<QTextBlockFormat> copied;
    return copied;
}

// `format` with the ruler's properties in place of its own: those the ruler has not, it has not either.
QTextBlockFormat with_ruler(QTextBlockFormat format, const QTextBlockFormat &ruler)
{
    for (const int property : RULER_PROPERTIES) {
        if (ruler.hasProperty(property))
            format.setProperty(property, ruler.property(property));
        else
            format.clearProperty(property);
    }
    return format;
}

}  // namespace

LXPreviewTextview::LXPreviewTextview(const PageSizeSource &page_size_source, QWidget *parent)
    : QTextEdit(parent), page_size_source_(page_size_source)
{
    setup_layout();
    // QTextEdit reports changes of the text and of its formats alike.
    connect(this, &QTextEdit::textChanged, this, [this] { ++changes_; });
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

void LXPreviewTextview::insertFromMimeData(const QMimeData *source)
{
    using View = LXTextFromOutside::View;
    emit whole_text_wanted();
    put_in(LXTextFromOutside(source, acceptRichText() ? View::RichText : View::PlainText, textCursor(), window()));
}

void LXPreviewTextview::put_in(const LXTextFromOutside &incoming)
{
    if (incoming.brings_nothing())
        return;
    QTextCursor cursor = textCursor();
    incoming.insert(cursor, cursor.charFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
    // The step ended before the caret was put after what came in.
    remember_caret();
}

QMimeData *LXPreviewTextview::createMimeDataFromSelection() const
{
    return new platform::SealedMimeData(platform::SealedTextDocument::copyOf(textCursor()));
}

void LXPreviewTextview::insertPastedPlainText(const QMimeData *source)
{
    if (isReadOnly())
        return;
    emit whole_text_wanted();
    put_in(LXTextFromOutside(source, LXTextFromOutside::View::PlainText, textCursor(), window()));
}

void LXPreviewTextview::setup_layout()
{
    setObjectName(QStringLiteral("preview_view"));
    setReadOnly(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    // The widget's font is the document's default font (QTextEdit hands it on).
    setFont(default_font());
    setDocument(new_document());
    // Every refresh replaces the whole text; an undo history of it would only cost memory.
    setUndoRedoEnabled(false);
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
    // It reads no resource from outside: what is pasted into it names no file for it to read.
    auto *document = new platform::SealedTextDocument(this);
    // Each step's selection as it ends (an edit of its own, a key joined to a burst of typing).
    connect(document, &QTextDocument::undoCommandAdded, this, [this, document] {
        if (document == this->document())
            remember_caret();
    });
    // No picture pasted is larger than the page's text.
    const int inset = qRound(2 * TEXT_INSET * pixels_per_point());
    document->setImageBox(paginated_frame().size() - QSize(inset, inset));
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

void LXPreviewTextview::begin_history()
{
    typing_ = {};
    carets_.clear();
    document()->setUndoRedoEnabled(true);
}

void LXPreviewTextview::remember_caret()
{
    const int depth = document()->availableUndoSteps();
    if (depth <= 0)
        return;
    // A new step drops the steps taken back after it; a step joined keeps its place.
    carets_.resize(depth);
    const QTextCursor caret = textCursor();
    carets_[depth - 1] = {caret.anchor(), caret.position()};
}

void LXPreviewTextview::restore_caret()
{
    const int depth = document()->availableUndoSteps();
    if (depth <= 0 || std::size_t(depth) > carets_.size())
        return;
    const int end = document()->characterCount() - 1;
    QTextCursor caret(document());
    caret.setPosition(std::clamp(carets_[depth - 1].anchor, 0, end));
    caret.setPosition(std::clamp(carets_[depth - 1].position, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(caret);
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

template <typename Insert>
void LXPreviewTextview::type_in(Insert insert)
{
    const int first = textCursor().selectionStart();
    const QTextBlock start = document()->findBlock(first);
    const int start_number = start.blockNumber();
    if (start.blockFormat().headingLevel() == 0) {
        apply_typing_attributes();
        insert();
        restyle_typed_paragraphs(start_number, textCursor().blockNumber());
        return;
    }
    // Typed into a heading (a pasted one), text takes the heading's looks, as it does wherever
    // else one types on in a text, and the heading stays one; the paragraphs a line break makes
    // are the sheet's: before the heading when the break was typed at its start (where Qt leaves
    // the empty paragraph the heading and makes the heading's text a paragraph of no level).
    const QTextBlockFormat heading = start.blockFormat();
    const bool at_start = first == start.position() && !textCursor().hasSelection();
    insert();
    const int last = textCursor().blockNumber();
    if (last == start_number)
        return;
    if (!at_start) {
        restyle_typed_paragraphs(start_number + 1, last);
        return;
    }
    QTextCursor moved(document()->findBlockByNumber(last));
    moved.joinPreviousEditBlock();
    moved.setBlockFormat(heading);
    moved.endEditBlock();
    restyle_typed_paragraphs(start_number, last - 1);
}

template <typename Edit>
void LXPreviewTextview::as_typing(Edit edit)
{
    QTextDocument *text = document();
    const QTextCursor caret = textCursor();
    const bool goes_on = typing_.steps > 0 && typing_.steps == text->availableUndoSteps() &&
                         typing_.caret == caret.position() && !caret.hasSelection();
    const int changes = changes_;
    // Begun at the caret: an undo of the step puts the caret back there, not at the sheet's top.
    QTextCursor step = caret;
    if (goes_on)
        step.joinPreviousEditBlock();
    else
        step.beginEditBlock();
    edit();
    step.endEditBlock();
    if (changes_ != changes)
        typing_ = {text->availableUndoSteps(), textCursor().position()};
}

void LXPreviewTextview::keyPressEvent(QKeyEvent *event)
{
    if (platform::typesWithACommandKey(*event)) {
        // What the key names (Copy, Select All) runs, without its letter: no typing over the
        // selection in the typing's looks.
        QKeyEvent command = platform::withoutItsLetter(*event);
        QTextEdit::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    const bool inserts = !event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Return ||
                                                      event->key() == Qt::Key_Enter);
    const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (isReadOnly() || (!inserts && !deletes)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A mark onto a cluster that holds all it may is no typing at all.
    const std::unique_ptr<QKeyEvent> bounded = inserts ? LXTextFromOutside::bounded(*event, textCursor()) : nullptr;
    if (bounded && bounded->text().isEmpty()) {
        event->accept();
        return;
    }
    QKeyEvent *key = bounded ? bounded.get() : event;
    as_typing([&] {
        if (deletes) {
            QTextEdit::keyPressEvent(key);
            return;
        }
        type_in([&] { QTextEdit::keyPressEvent(key); });
    });
    event->setAccepted(key->isAccepted());
}

void LXPreviewTextview::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || isReadOnly()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    const std::unique_ptr<QInputMethodEvent> bounded = LXTextFromOutside::bounded(*event, textCursor());
    QInputMethodEvent *input = bounded ? bounded.get() : event;
    as_typing([&] { type_in([&] { QTextEdit::inputMethodEvent(input); }); });
    event->setAccepted(input->isAccepted());
}

// The Edit menu's commands, as the Edit menu names, keys and enables them, each sent along the
// responder chain as the Edit menu's item sends it.
void LXPreviewTextview::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = LXEditMenu::context_menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LXPreviewTextview::mousePressEvent(QMouseEvent *event)
{
    typing_ = {};
    QTextEdit::mousePressEvent(event);
}

void LXPreviewTextview::focusOutEvent(QFocusEvent *event)
{
    // A pop-up (the context menu) takes the keys for a moment without ending the typing.
    if (event->reason() != Qt::PopupFocusReason)
        typing_ = {};
    QTextEdit::focusOutEvent(event);
}

// ---- Undo and Redo ----

bool LXPreviewTextview::answersAction(const QString &selector) const
{
    if (selector == QLatin1String("undo:"))
        return document()->isUndoAvailable();
    if (selector == QLatin1String("redo:"))
        return document()->isRedoAvailable() || holds_changes();
    return false;
}

bool LXPreviewTextview::performAction(const QString &selector, QObject *)
{
    if (!answersAction(selector))
        return false;
    typing_ = {};
    if (selector == QLatin1String("undo:")) {
        undo();
    } else if (document()->isRedoAvailable()) {
        redo();
        restore_caret();
    }
    return true;
}

// ---- the Format menu ----

LXPreviewTextview::FontChooser LXPreviewTextview::install_font_chooser(FontChooser chooser)
{
    FontChooser former = font_chooser();
    font_chooser() = chooser ? std::move(chooser) : FontChooser(choose_in_font_dialog);
    return former;
}

QTextCursor LXPreviewTextview::format_target() const
{
    QTextCursor target = textCursor();
    if (!target.hasSelection())
        target.select(QTextCursor::WordUnderCursor);
    return target;
}

bool LXPreviewTextview::all_runs(const std::function<bool(const QTextCharFormat &)> &test) const
{
    const std::vector<Run> runs = runs_in(format_target());
    return std::all_of(runs.begin(), runs.end(), [&](const Run &run) { return test(run.format); });
}

void LXPreviewTextview::change_runs(const std::function<QTextCharFormat(const QTextCharFormat &)> &change)
{
    emit whole_text_wanted();
    const std::vector<Run> runs = runs_in(format_target());
    if (runs.empty())
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const Run &run : runs) {
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(change(run.format));
    }
    edit.endEditBlock();
}

void LXPreviewTextview::toggle_trait(FontTag trait)
{
    if (trait == BOLD_TRAIT) {
        const bool bold = all_runs([](const QTextCharFormat &run) { return run.fontWeight() >= QFont::DemiBold; });
        change_runs([bold](const QTextCharFormat &) {
            QTextCharFormat format;
            format.setFontWeight(bold ? QFont::Normal : QFont::Bold);
            return format;
        });
    } else if (trait == ITALIC_TRAIT) {
        const bool italic = all_runs([](const QTextCharFormat &run) { return run.fontItalic(); });
        change_runs([italic](const QTextCharFormat &) {
            QTextCharFormat format;
            format.setFontItalic(!italic);
            return format;
        });
    }
}

void LXPreviewTextview::toggle_underline()
{
    const bool underlined = all_runs([](const QTextCharFormat &run) { return run.fontUnderline(); });
    change_runs([underlined](const QTextCharFormat &) {
        QTextCharFormat format;
        format.setFontUnderline(!underlined);
        return format;
    });
}

void LXPreviewTextview::change_size(qreal points)
{
    // A run without a size of its own (the hint words) shows in the document's default font.
    const qreal default_size = document()->defaultFont().pointSizeF();
    change_runs([points, default_size](const QTextCharFormat &run) {
        const qreal size = run.hasProperty(QTextFormat::FontPointSize) ? run.fontPointSize() : default_size;
        QTextCharFormat format;
        format.setFontPointSize(std::max(SIZE_STEP, size + points));
        return format;
    });
}

void LXPreviewTextview::apply_font(const QFont &font)
{
    change_runs([&font](const QTextCharFormat &) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{font.family()});
        format.setFontPointSize(font.pointSizeF());
        format.setFontWeight(font.weight());
        format.setFontItalic(font.italic());
        format.setFontUnderline(font.underline());
        format.setFontStrikeOut(font.strikeOut());
        return format;
    });
}

void LXPreviewTextview::align(Qt::Alignment alignment)
{
    emit whole_text_wanted();
    QTextCursor target = textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    target.mergeBlockFormat(format);
}

void LXPreviewTextview::copy_ruler()
{
    const QTextBlockFormat paragraph = textCursor().blockFormat();
    QTextBlockFormat copied;
    for (const int property : RULER_PROPERTIES) {
        if (paragraph.hasProperty(property))
            copied.setProperty(property, paragraph.property(property));
    }
    ruler() = copied;
}

void LXPreviewTextview::paste_ruler()
{
    if (!ruler())
        return;
    emit whole_text_wanted();
    const QTextCursor selection = textCursor();
    QTextDocument *text = document();
    const QTextBlock last = text->findBlock(selection.selectionEnd());
    QTextCursor edit(text);
    edit.beginEditBlock();
    for (QTextBlock block = text->findBlock(selection.selectionStart()); block.isValid(); block = block.next()) {
        edit.setPosition(block.position());
        edit.setBlockFormat(with_ruler(block.blockFormat(), *ruler()));
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

std::optional<QTextBlockFormat> LXPreviewTextview::copied_ruler()
{
    return ruler();
}

void LXPreviewTextview::copyRuler(QObject *)
{
    copy_ruler();
}

void LXPreviewTextview::pasteRuler(QObject *)
{
    paste_ruler();
}

bool LXPreviewTextview::validateAction(const QString &selector) const
{
    if (selector == QLatin1String("undo:"))
        return document()->isUndoAvailable();
    if (selector == QLatin1String("redo:"))
        return document()->isRedoAvailable();
    return selector != QLatin1String("pasteRuler:") || ruler().has_value();
}

void LXPreviewTextview::orderFrontFontPanel(QObject *)
{
    emit whole_text_wanted();
    const QTextCursor target = format_target();
    QTextCursor first = target;
    first.setPosition(target.selectionStart());
    if (target.hasSelection())
        first.movePosition(QTextCursor::NextCharacter);
    const QFont initial = first.charFormat().font().resolve(document()->defaultFont());
    if (const std::optional<QFont> chosen = font_chooser()(this, initial))
        apply_font(*chosen);
}

void LXPreviewTextview::addFontTrait(QObject *sender)
{
    const int tag = platform::MenuBar::tagOf(sender);
    if (tag == BOLD_TRAIT || tag == ITALIC_TRAIT)
        toggle_trait(FontTag(tag));
}

void LXPreviewTextview::underline(QObject *)
{
    toggle_underline();
}

void LXPreviewTextview::modifyFont(QObject *sender)
{
    const int tag = platform::MenuBar::tagOf(sender);
    if (tag == SIZE_UP)
        change_size(SIZE_STEP);
    else if (tag == SIZE_DOWN)
        change_size(-SIZE_STEP);
}

void LXPreviewTextview::alignLeft(QObject *)
{
    align(Qt::AlignLeft);
}

void LXPreviewTextview::alignCenter(QObject *)
{
    align(Qt::AlignHCenter);
}

void LXPreviewTextview::alignJustified(QObject *)
{
    align(Qt::AlignJustify);
}

void LXPreviewTextview::alignRight(QObject *)
{
    align(Qt::AlignRight);
}
