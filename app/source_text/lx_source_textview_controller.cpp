#include "source_text/lx_source_textview_controller.hpp"

#include "formats/lx_text_attribute_table.hpp"
#include "linguistics/lx_gapping_commands.hpp"
#include "linguistics/lx_nth_test_controller.hpp"
#include "linguistics/lx_string_processor.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/long_word_wrap.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "platform/text/icu_text.hpp"
#include "source_text/lx_gap_highlighter.hpp"
#include "source_text/lx_gap_repeats_highlighter.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_text_statistics.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QLabel>
#include <QMetaMethod>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <unicode/uchar.h>

namespace {

constexpr QChar kMarker = u'_';

// Differing characters from which a replacement leaves the layout of the text to the event loop.
constexpr qsizetype kLazyLayoutChange = 20000;

// White space is ICU's (every code point of it lies in the BMP, so a lone code unit tells).
bool is_white_space(QChar c)
{
    return u_isUWhiteSpace(UChar32(c.unicode()));
}

// `text` with every whole gap in it replaced by its first answer, as removing it leaves it: a new
// gap around it takes the answers, not the hints and credits of the gaps it swallows. A marker
// that pairs with none stays.
QString with_gaps_unwrapped(QStringView text)
{
    return LXStringProcessor::without_gaps(text.toString(), LXStringProcessor::LoneMarkers::Keep);
}

}  // namespace

LXSourceTextviewController::LXSourceTextviewController() = default;

LXSourceTextviewController::~LXSourceTextviewController()
{
    QObject::disconnect(storage_connection_);
    QObject::disconnect(reset_connection_);
    QObject::disconnect(nth_connection_);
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
    QObject::disconnect(storage_connection_);
    QObject::disconnect(reset_connection_);
    drop_highlighters();
    text_storage_ = storage;
    // The gap index of the text: the highlighters colour from it and the gap commands ask it. It
    // lives with the text, so the commands find the gaps even without a view to colour.
    attribute_table_.reset();
    if (storage) {
        attribute_table_ = std::make_unique<LXTextAttributeTable>();
        attribute_table_->reset(storage->plainString());
        QTextDocument *document = platform::textDocumentOf(*storage);
        // Before the view lays the text out, and before the highlighters and the edit hook follow
        // the document: the paragraph style is no change of the text.
        LXSourceTextView::apply_paragraph_style(document);
        platform::LongWordWrap::showDocument(view(), document);
        view()->configure();
        make_highlighters();
        // The storage follows the document's changes first (it connected when it built the
        // document), so its plain text is current when the hook runs.
        storage_connection_ = connect(document, &QTextDocument::contentsChange, this, [this](int p, int r, int a) {
            // With a highlighter the edit comes through its hook, before it restyles anything.
            if (!syntax_highlighter_)
                contents_change(p, r, a);
        });
        // A text loaded anew (Revert to Saved) ends an n-th word preview: the preview and the text
        // it would put back belong to the text that is gone, and the editor must be writable.
        reset_connection_ = connect(storage, &platform::TextStorage::stringReset, this, [this] {
            if (nth_test_controller_ && nth_test_controller_->preview_mode())
                nth_test_controller_->nth_abandon();
        });
    }
    adopt_text();
    update_counter();
}

QString LXSourceTextviewController::string() const
{
    return text_storage_ ? text_storage_->plainString() : QString();
}

void LXSourceTextviewController::adopt_text()
{
    shadow_ = string();
    shadow_.detach();  // edited in place from now on, never shared with the storage
    figures_.reset();
}

void LXSourceTextviewController::make_highlighters()
{
    // The syntax highlighter connects to contentsChange before the controller does, so the side
    // table knows an edit before any block is rehighlighted and before the hook below runs.
    QTextDocument *document = platform::textDocumentOf(*text_storage_);
    auto text = [this] { return string(); };
    gap_highlighter_ = std::make_unique<LXGapHighlighter>(view(), attribute_table_.get());
    syntax_highlighter_ = new LXSourceSyntaxHighlighter(document, *attribute_table_, *gap_highlighter_);
    syntax_highlighter_->set_text_source(text);
    // The controller sees each edit first, while the table still holds the gaps from before it.
    syntax_highlighter_->set_edit_hook([this](int p, int r, int a) { contents_change(p, r, a); });
    syntax_highlighter_->attach_view(view());
    gap_repeat_highlighter_ = std::make_unique<LXGapRepeatsHighlighter>(view(), *attribute_table_, text);
    // Qt reports the caret after the edit that moved it, so the table is current by then.
    caret_connection_ = connect(view(), &QTextEdit::cursorPositionChanged, this, [this] {
        if (gap_repeat_highlighter_ && view_ && view_->take_caret_refresh())
            gap_repeat_highlighter_->mark_gap_repeats();
    });
    // The window may take the view with it before the controller goes; the document and its
    // edits outlive both, and nothing may reach for the view then.
    view_destroyed_connection_ = connect(view(), &QObject::destroyed, this, [this] { drop_highlighters(); });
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
        delete syntax_highlighter_;
        syntax_highlighter_ = nullptr;
    }
    gap_highlighter_.reset();
}

void LXSourceTextviewController::update_text_coloring()
{
    adopt_text();
    if (syntax_highlighter_)
        syntax_highlighter_->reset_from_document();
    else if (attribute_table_)
        attribute_table_->reset(shadow_);
    emit recolour_requested(0, int(shadow_.size()), true);
}

// ---- the edit hook ----

void LXSourceTextviewController::contents_change(int position, int removed, int added)
{
    const QString &now = text_storage_->plainString();
    const qsizetype old_length = shadow_.size();
    const qsizetype new_length = now.size();
    // The reported window, clamped to both texts (QTextDocument counts its final block end too);
    // where it does not account for the change in length, the whole text is the window.
    qsizetype from = std::clamp<qsizetype>(position, 0, std::min(old_length, new_length));
    qsizetype old_end = std::clamp<qsizetype>(qsizetype(position) + removed, from, old_length);
    qsizetype new_end = std::clamp<qsizetype>(qsizetype(position) + added, from, new_length);
    if (old_length - old_end != new_length - new_end) {
        from = 0;
        old_end = old_length;
        new_end = new_length;
    }
    // Trim to the characters that differ; a format-only change trims to nothing. (An edit block of
    // scattered stretches reports a window over the whole text: the trim runs at memcmp speed.)
    const platform::TextStorage::Difference same = platform::TextStorage::difference(
        QStringView(shadow_).sliced(from, old_end - from), QStringView(now).sliced(from, new_end - from));
    from += same.prefix;
    old_end -= same.suffix;
    new_end -= same.suffix;
    const bool changed = old_end > from || new_end > from;
    const QStringView replaced = QStringView(shadow_).sliced(from, old_end - from);
    const QStringView inserted = QStringView(now).sliced(from, new_end - from);
    // Whether the pairing of the markers can change: a marker went or came, or the edit lay in a
    // gap, whose Gap value (its text) it changes. Asked of the gap index before it takes the edit.
    const bool structural = changed && (replaced.contains(kMarker) || inserted.contains(kMarker) || gap_at(from) ||
                                        pairs_with_lone_marker(from));
    // The index takes every reported change (the highlighter restyles what it reports).
    if (syntax_highlighter_)
        syntax_highlighter_->apply_edit(position, removed, added);
    else if (attribute_table_)
        attribute_table_->apply_edit(now, position, removed, added);
    if (!changed)
        return;
    if (figures_)
        figures_ = LXTextStatistics::recount(*figures_, shadow_, now, from, old_end, new_end);
    shadow_.replace(from, old_end - from, inserted.toString());
    emit recolour_requested(int(from), int(new_end), structural);
    schedule_counter_update();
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
    std::vector<GapSpan> spans;
    if (!attribute_table_)
        return spans;
    spans.reserve(std::size_t(attribute_table_->gap_count()));
    for (qsizetype i = 0; i < attribute_table_->gap_count(); ++i) {
        const platform::TextRange range = attribute_table_->gap_range(i);
        spans.push_back({range.location, range.end()});
    }
    return spans;
}

// Markers that pair with none lie only behind the last gap (a marker is left alone only when no
// marker follows it at a distance of two or more). An edit behind such a marker can pair it: "__"
// with a letter typed between the two is a gap.
bool LXSourceTextviewController::pairs_with_lone_marker(qsizetype position) const
{
    if (!attribute_table_)
        return false;
    const qsizetype count = attribute_table_->gap_count();
    const qsizetype tail = count == 0 ? 0 : attribute_table_->gap_range(count - 1).end();
    if (position < tail)
        return false;
    const qsizetype lone = shadow_.indexOf(kMarker, tail);
    return lone >= 0 && lone < position + 1;
}

std::optional<LXSourceTextviewController::GapSpan> LXSourceTextviewController::gap_span_at(qsizetype position) const
{
    if (!attribute_table_ || position < 0 || position >= attribute_table_->text_length())
        return std::nullopt;
    const qsizetype index = attribute_table_->gap_index_at(position);
    if (index < 0)
        return std::nullopt;
    const platform::TextRange range = attribute_table_->gap_range(index);
    return GapSpan{range.location, range.end()};
}

bool LXSourceTextviewController::gap_at(qsizetype position) const
{
    return gap_span_at(position).has_value();
}

// ---- statistics ----

// Stores the panel and shows the figures of the text; marks nothing, so a document opened and
// closed unchanged is not reported as changed.
void LXSourceTextviewController::set_outline_view_outlet(QWidget *panel)
{
    outline_view_outlet_ = panel;
    update_counter();
}

void LXSourceTextviewController::schedule_counter_update()
{
    if (counter_pending_)
        return;
    counter_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (counter_pending_)
            update_counter();
    });
}

void LXSourceTextviewController::update_counter()
{
    counter_pending_ = false;
    ++counter_updates_;
    // The statistics panel listens; the figures are counted only for a listener.
    if (isSignalConnected(QMetaMethod::fromSignal(&LXSourceTextviewController::statistics_changed)))
        emit statistics_changed(LXTextStatistics::items(figures()));
    if (auto *label = qobject_cast<QLabel *>(outline_view_outlet_.data()))
        label->setText(statistics_line(string()));
    emit counter_updated();
}

const LXTextStatistics::Figures &LXSourceTextviewController::figures()
{
    if (!figures_)
        figures_ = LXTextStatistics::count(string());
    return *figures_;
}

QString LXSourceTextviewController::statistics_line(const QString &text)
{
    const qsizetype words = platform::text::splitWhitespace(text).size();
    const qsizetype characters = platform::text::codePointCount(text);
    return loc_str(QStringLiteral("Words: %@"), QString::number(words)) + QStringLiteral("   ") +
           loc_str(QStringLiteral("Characters: %@"), QString::number(characters));
}

// ---- gap commands ----

bool LXSourceTextviewController::selected_gap() const
{
    return gap_at(view_ ? view_->cursor_loc() : 0);
}

QString LXSourceTextviewController::selected_gap_text() const
{
    if (!view_)
        return {};
    return with_gaps_unwrapped(view_->selected_text());
}

void LXSourceTextviewController::add_gap()
{
    if (!text_storage_ || view()->isReadOnly())
        return;
    if (view()->selected_text().isEmpty())
        view()->select_word_at_caret();
    if (selected_gap())
        ungap_selection();
    else
        gap_selection();
}

void LXSourceTextviewController::gap_selection()
{
    const QTextCursor cursor = view()->textCursor();
    QString text = string();
    qsizetype start = std::min<qsizetype>(cursor.selectionStart(), text.size());
    qsizetype end = std::min<qsizetype>(cursor.selectionEnd(), text.size());
    // White space at the ends stays outside the gap: inside, it would be part of the answer, and
    // the sheet would set the next word right against the blank. White space alone is no answer.
    while (start < end && is_white_space(text[start]))
        ++start;
    while (end > start && is_white_space(text[end - 1]))
        --end;
    if (start == end && cursor.hasSelection())
        return;
    const QString gap = kMarker + with_gaps_unwrapped(QStringView(text).sliced(start, end - start)) + kMarker;
    text.replace(start, end - start, gap);
    if (replace_text(text))
        set_caret(start + gap.size());
}

void LXSourceTextviewController::ungap_selection()
{
    const qsizetype location = view()->cursor_loc();
    const std::optional<GapSpan> gap = gap_span_at(location);
    if (!gap)
        return;
    QString text = string();
    const QString answer = LXGap::removed_text(QStringView(text).sliced(gap->start, gap->end - gap->start));
    text.replace(gap->start, gap->end - gap->start, answer);
    if (replace_text(text))
        select_range(gap->start, gap->start + answer.size());
}

void LXSourceTextviewController::remove_all_gaps()
{
    if (!text_storage_ || view()->isReadOnly())
        return;
    // Paired from the text itself: the gap index pairs the markers the same way.
    const QString result = LXStringProcessor::without_gaps(string(), LXStringProcessor::LoneMarkers::Keep);
    if (replace_text(result))
        set_caret(result.size());
}

// ---- word classes and C-test ----

bool LXSourceTextviewController::gap_all_for_tag(const QString &tag)
{
    if (!text_storage_ || view()->isReadOnly())
        return false;
    return replace_text(gapping_commands().gapped_words_of_class(string(), tag));
}

bool LXSourceTextviewController::create_ctest()
{
    if (!text_storage_ || view()->isReadOnly())
        return false;
    return replace_text(gapping_commands().ctest_of(string()));
}

LXGappingCommands &LXSourceTextviewController::gapping_commands()
{
    if (!gapping_commands_) {
        // Only the rules: the editor makes each rewritten text one edit of its own.
        gapping_commands_ = std::make_unique<LXGappingCommands>(nullptr);
    }
    return *gapping_commands_;
}

// One undoable edit of this controller's own document: only the part that differs is replaced
// (through a QTextCursor of the shared QTextDocument), and the hook recolours and recounts it.
bool LXSourceTextviewController::replace_text(const QString &text)
{
    LXDocumentInterface *doc = document();
    if (!doc || !text_storage_ || text == string())
        return false;
    with_lazy_layout(text, [doc, &text] { doc->replace_source_string(text); });
    return true;
}

// A replacement that reaches most blocks (every noun gapped, a C-test, an n-th word test preview)
// would have QTextDocument lay the whole changed range out at once, shaping every line of it
// before the editor answers. Without a page size the layout only forgets the changed blocks;
// given back, the page size starts QTextDocument's lazy layout, which lays out the top at once and
// the rest in steps from the event loop, as on loading.
void LXSourceTextviewController::with_lazy_layout(const QString &text, const std::function<void()> &apply)
{
    QTextDocument *shown = text_storage_ ? platform::textDocumentOf(*text_storage_) : nullptr;
    const platform::TextStorage::Difference same = platform::TextStorage::difference(string(), text);
    const qsizetype changed = std::max(text.size(), string().size()) - same.prefix - same.suffix;
    const bool defer_layout = shown && changed > kLazyLayoutChange && !shown->pageSize().isNull();
    if (!defer_layout) {
        apply();
        return;
    }
    const QSizeF page = shown->pageSize();
    shown->setPageSize(QSizeF(0, 0));  // null: no layout at all
    apply();
    shown->setPageSize(page);
}

void LXSourceTextviewController::select_range(qsizetype start, qsizetype end)
{
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(int(std::min<qsizetype>(start, text_storage_->length())));
    cursor.setPosition(int(std::min<qsizetype>(end, text_storage_->length())), QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

void LXSourceTextviewController::set_caret(qsizetype position)
{
    select_range(position, position);
}

// ---- n-th word test ----

void LXSourceTextviewController::set_nth_test_controller(LXNthTestController *controller)
{
    QObject::disconnect(nth_connection_);
    nth_test_controller_ = controller;
    view()->setReadOnly(controller && !controller->is_text_editable());
    if (controller) {
        // Each slider step rewrites the whole text: its layout is left to the event loop too.
        controller->set_preview_writer([editor = QPointer<LXSourceTextviewController>(this)](const QString &text) {
            LXDocumentInterface *doc = editor ? editor->document() : nullptr;
            if (!doc)
                return false;
            editor->with_lazy_layout(text, [doc, &text] { doc->set_source_string(text); });
            return true;
        });
        nth_connection_ = connect(controller, &LXNthTestController::preview_mode_changed, this,
                                  [this](bool previewing) { view()->setReadOnly(previewing); });
    }
}

void LXSourceTextviewController::end_nth_preview()
{
    if (nth_test_controller_ && nth_test_controller_->preview_mode())
        nth_test_controller_->nth_cancel();
}
