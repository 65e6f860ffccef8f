#include "source_text/lx_source_textview_controller.hpp"

#include "platform/app/long_word_wrap.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/foundation/undo_manager.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "source_text/lx_gap_highlighter.hpp"
#include "source_text/lx_gap_repeats_highlighter.hpp"
#include "source_text/lx_source_edit_chain.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_text_attribute_table.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QMetaMethod>
#include <QTextDocument>

LXSourceTextviewController::LXSourceTextviewController()
    : statistics_([this] { update_counter(); }), rewriter_(*this), gap_commands_(gap_index_, rewriter_),
      auto_gapping_(rewriter_), nth_test_link_(rewriter_)
{
    // Every command's new text passes the rule of typing, and the notice that goes with it.
    rewriter_.set_admission([this](qsizetype length, qsizetype added) { return view()->admits_length(length, added); });
}

LXSourceTextviewController::~LXSourceTextviewController()
{
    edit_chain_.reset();
    drop_highlighters();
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
    edit_chain_.reset();
    drop_highlighters();
    text_storage_ = storage;
    rewriter_.set_text_storage(storage);
    nth_test_link_.set_text_storage(storage);
    // The gap index lives with the text: the highlighters colour from it and the gap commands ask
    // it, even without a view to colour.
    gap_index_.reset(string());
    statistics_.forget();
    if (storage) {
        QTextDocument *document = platform::textDocumentOf(*storage);
        // Before the view lays the text out, and before the edit chain follows the document: the
        // paragraph style is no change of the text.
        LXSourceTextView::apply_paragraph_style(document);
        platform::LongWordWrap::showDocument(view(), document);
        view()->configure();
        view()->set_gap_command_check([this] { return gap_command_has_a_target(); });
        view()->set_plain_text_source([this] { return string(); });
        make_highlighters();
        edit_chain_ = std::make_unique<LXSourceEditChain>(*storage, gap_index_, statistics_,
                                                          [this](int from, int to, bool structural) {
                                                              emit recolour_requested(from, to, structural);
                                                              repeats_follow_edit_later();
                                                              show_caret_after_history();
                                                          });
        edit_chain_->set_highlighter(syntax_highlighter_);
    }
    update_counter();
}

// QTextEdit brings the caret into view after its own undo and redo; the document's history, which
// takes their place, knows no view: once its step has changed the text, the view follows here.
void LXSourceTextviewController::show_caret_after_history()
{
    LXDocumentInterface *owner = document();
    const platform::UndoManager *history = owner ? owner->undoManager() : nullptr;
    if (!history || !(history->isUndoing() || history->isRedoing()) || caret_shown_later_)
        return;
    caret_shown_later_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            caret_shown_later_ = false;
            if (view_)
                view_->ensureCursorVisible();
        },
        Qt::QueuedConnection);
}

QString LXSourceTextviewController::string() const
{
    return text_storage_ ? text_storage_->plainString() : QString();
}

void LXSourceTextviewController::make_highlighters()
{
    QTextDocument *document = platform::textDocumentOf(*text_storage_);
    auto text = [this] { return string(); };
    gap_highlighter_ = std::make_unique<LXGapHighlighter>(view(), &gap_index_.table());
    syntax_highlighter_ = new LXSourceSyntaxHighlighter(document, gap_index_.table(), *gap_highlighter_);
    syntax_highlighter_->set_text_source(text);
    syntax_highlighter_->attach_view(view());
    gap_repeat_highlighter_ = std::make_unique<LXGapRepeatsHighlighter>(view(), gap_index_.table(), text);
    // Qt reports the caret after the edit that moved it, so the table is current by then.
    caret_connection_ = connect(view(), &QTextEdit::cursorPositionChanged, this, [this] {
        if (gap_repeat_highlighter_ && view_ && view_->take_caret_refresh())
            gap_repeat_highlighter_->mark_gap_repeats();
    });
    // The window may take the view with it before the controller goes; the document and its
    // edits outlive both, and nothing may reach for the view then.
    view_destroyed_connection_ = connect(view(), &QObject::destroyed, this, [this] { drop_highlighters(); });
}

// Once the edit is through and Qt has moved the caret: the tints are then found for where it
// stands.
void LXSourceTextviewController::repeats_follow_edit_later()
{
    if (!gap_repeat_highlighter_ || repeats_follow_queued_)
        return;
    repeats_follow_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repeats_follow_queued_ = false;
            if (gap_repeat_highlighter_)
                gap_repeat_highlighter_->mark_gap_repeats();
        },
        Qt::QueuedConnection);
}

void LXSourceTextviewController::drop_highlighters()
{
    QObject::disconnect(caret_connection_);
    QObject::disconnect(view_destroyed_connection_);
    gap_repeat_highlighter_.reset();
    if (syntax_highlighter_) {
        // Letting go of the document clears the block formats, which QTextDocument reports as a
        // change: let the highlighter see it while it is still whole.
        syntax_highlighter_->set_visible_range_source({});
        // Taking the formats off every block would lay the whole text out again; without a page
        // size the layout only forgets the blocks, and lays the text out lazily once it is back.
        QTextDocument *document = syntax_highlighter_->document();
        const QSizeF page = document ? document->pageSize() : QSizeF();
        if (document)
            document->setPageSize(QSizeF(0, 0));
        syntax_highlighter_->setDocument(nullptr);
        if (document)
            document->setPageSize(page);
        // From here on the edit chain keeps the gap index alone.
        if (edit_chain_)
            edit_chain_->set_highlighter(nullptr);
        delete syntax_highlighter_;
        syntax_highlighter_ = nullptr;
    }
    gap_highlighter_.reset();
}

void LXSourceTextviewController::update_text_coloring()
{
    if (edit_chain_)
        edit_chain_->restart();
}

// ---- the gap index ----

std::vector<LXSourceTextviewController::GapSpan> LXSourceTextviewController::gap_spans(QStringView text)
{
    std::vector<GapSpan> spans;
    for (const LXGapSyntax::Span &gap : LXGapSyntax::gap_spans(text))
        spans.push_back({gap.start, gap.end});
    return spans;
}

std::vector<LXSourceTextviewController::GapSpan> LXSourceTextviewController::gaps() const
{
    return gap_index_.gaps();
}

// ---- statistics ----

// Stores the panel and shows the figures of the text; marks nothing, so a document opened and
// closed unchanged is not reported as changed.
void LXSourceTextviewController::set_outline_view_outlet(QWidget *panel)
{
    outline_view_outlet_ = panel;
    update_counter();
}

void LXSourceTextviewController::update_counter()
{
    statistics_.recounted();
    // The statistics panel listens; the figures are counted only for a listener.
    if (isSignalConnected(QMetaMethod::fromSignal(&LXSourceTextviewController::statistics_changed)))
        emit statistics_changed(LXTextStatistics::items(statistics_.figures(string())));
}

// ---- gap commands ----

// The commands change the text of a shown document that the user may edit.
bool LXSourceTextviewController::commands_enabled()
{
    return text_storage_ && !view()->isReadOnly();
}

bool LXSourceTextviewController::gap_command_has_a_target() const
{
    if (!text_storage_ || !view_ || view_->isReadOnly())
        return false;
    return view_->textCursor().hasSelection() || view_->has_word_at_caret() || selected_gap();
}

bool LXSourceTextviewController::selected_gap() const
{
    return view_ ? gap_commands_.selected_gap(*view_) : gap_at(0);
}

QString LXSourceTextviewController::selected_gap_text() const
{
    return view_ ? LXSourceGapCommands::selected_gap_text(*view_) : QString();
}

void LXSourceTextviewController::add_gap()
{
    if (!commands_enabled())
        return;
    if (view()->selected_text().isEmpty())
        gap_commands_.select_word_at_caret(*view());
    if (selected_gap())
        ungap_selection();
    else
        gap_selection();
}

void LXSourceTextviewController::gap_selection()
{
    gap_commands_.gap_selection(*view());
}

void LXSourceTextviewController::ungap_selection()
{
    gap_commands_.ungap_selection(*view());
}

void LXSourceTextviewController::remove_all_gaps()
{
    if (commands_enabled())
        gap_commands_.remove_all_gaps(*view());
}

// ---- word classes and C-test ----

bool LXSourceTextviewController::gap_all_for_tag(const QString &tag)
{
    return commands_enabled() && auto_gapping_.gap_all_for_tag(tag);
}

bool LXSourceTextviewController::create_ctest()
{
    return commands_enabled() && auto_gapping_.create_ctest();
}

// ---- n-th word test ----

void LXSourceTextviewController::set_nth_test_controller(LXNthTestController *controller)
{
    nth_test_link_.set_nth_test_controller(controller, *view());
}
