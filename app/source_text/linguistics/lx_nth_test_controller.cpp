/*
 * Shows the document's text with every n-th word setting applied as a live preview, driven by the
 * notifications of one pane, until it is submitted or cancelled. backup_text_ keeps the text from
 * before the preview and is the input of every update; shown_text_ is what the document held after
 * the last preview write. When the document no longer equals shown_text_, somebody else has
 * changed it, and update, cancel and submit then leave that text alone and just end the preview.
 */
#include "lx_nth_test_controller.hpp"

#include "lx_nth_test_processor.hpp"
#include "lx_string_processor.hpp"
#include "source_text/linguistics/lx_source_text_config.hpp"

#include "platform/foundation/notification_center.hpp"
#include "platform/foundation/value_conversion.hpp"

#include <algorithm>
#include <limits>

LXNthTestController::LXNthTestController(LXWindowControllerInterface *owner, const QObject *pane, QObject *parent)
    : QObject(parent)
{
    set_owner(owner);
    setup_nth_test_notification(pane);
}

LXNthTestController::LXNthTestController(LXDocumentInterface *owner, const QObject *pane, QObject *parent)
    : QObject(parent)
{
    set_owner(owner);
    setup_nth_test_notification(pane);
}

LXNthTestController::~LXNthTestController()
{
    // The registered callback captures this, so it must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
}

void LXNthTestController::setup_nth_test_notification(const QObject *pane)
{
    // Subscribing for any sender would let every window's pane drive this window's text.
    if (!pane)
        return;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, LXSourceTextConfig::NOTIFICATION,
        [this](const platform::Notification &note) { source_config_changed(note.record); }, pane);
}

bool LXNthTestController::source_config_changed(const QVariantMap &record)
{
    const QString key = record.value(QStringLiteral("key")).toString();
    if (key == CANCEL_PREVIEW)
        return true;
    if (key == UPDATE_PREVIEW) {
        nth_word_update_preview(record.value(QStringLiteral("value")));
        return true;
    }
    return false;
}

// Takes the snapshot once. While a preview runs, further calls return true and leave backup_text_
// as it is, so each update starts from the original text and not from one already gapped.
bool LXNthTestController::nth_word_start_preview()
{
    LXDocumentInterface *doc = document();
    if (!doc)
        return false;
    const QString text = doc->source_string();
    if (LXStringProcessor::is_blank_text(text))
        return false;
    if (preview_mode())
        return true;
    backup_text_ = text;
    // Starting equal to the document's text keeps text_was_edited() false until something really
    // changes.
    shown_text_ = text;
    emit preview_mode_changed(true);
    return true;
}

void LXNthTestController::nth_word_update_preview(const QVariant &value)
{
    const std::optional<int> interval = interval_for(value);
    if (!interval)
        return;
    // This has to come before any write: update_src_string() would replace the edit and then
    // record the result as the shown text.
    if (preview_mode() && text_was_edited()) {
        end_preview();  // the edit stays; the next update starts from it
        return;
    }
    if (!nth_word_start_preview())
        return;
    LXNthTestProcessor &processor = nth_test_processor();
    processor.set_src_string(*backup_text_);
    // The processor takes one less than the interval: 3 is passed as 2, and the smallest interval,
    // 1, as 0.
    processor.set_gap_every(*interval - 1);
    update_src_string(processor.process());
}

void LXNthTestController::nth_cancel()
{
    if (preview_mode() && !text_was_edited())
        update_src_string(*backup_text_);
    end_preview();
}

// True means that a preview ended with its text accepted, even if it equalled the original and
// nothing had to be written. It is false without a preview, without a document or after an edit.
bool LXNthTestController::nth_word_submit()
{
    if (!preview_mode())
        return false;
    LXDocumentInterface *doc = document();
    // Read before the writes below: once the backup is put back, the document differs from
    // shown_text_ and would look edited.
    const bool edited = text_was_edited();
    if (doc && !edited && shown_text_ != *backup_text_) {
        // The document's history knows the text from before the preview: put that back quietly,
        // then make the preview one undoable edit on top of it.
        doc->set_source_string(*backup_text_);
        doc->replace_source_string(shown_text_);
    }
    end_preview();
    return doc && !edited;
}

LXNthTestProcessor &LXNthTestController::nth_test_processor()
{
    if (!nth_test_processor_)
        nth_test_processor_ = std::make_unique<LXNthTestProcessor>();
    return *nth_test_processor_;
}

// A number is used as it is and a string by its leading integer; a value of another type, such as
// a missing one, falls back to the stored setting. Results below 1 give no interval, and the
// update then does nothing.
std::optional<int> LXNthTestController::interval_for(const QVariant &value) const
{
    std::optional<qint64> n;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        n = integer_of(value);
        break;
    case QMetaType::QString:
        n = leading_integer(value.toString());
        break;
    default:
        n = integer_of(source_cval(GAP_EVERY_KEY));
        break;
    }
    if (!n || *n < 1)
        return std::nullopt;
    return int(std::min<qint64>(*n, std::numeric_limits<int>::max()));
}

void LXNthTestController::update_src_string(const QString &text)
{
    LXDocumentInterface *doc = document();
    if (!doc)
        return;
    // The writer, if set, gets the text first; the document is written directly only when there is
    // no writer or it returns false.
    if (!preview_writer_ || !preview_writer_(text))
        doc->set_source_string(text);
    // Read back instead of copied from the argument, so that a text the document or writer stored
    // differently does not count as an edit.
    shown_text_ = doc->source_string();
}

bool LXNthTestController::text_was_edited() const
{
    const LXDocumentInterface *doc = document();
    return doc && doc->source_string() != shown_text_;
}

void LXNthTestController::end_preview()
{
    // Remembered because the resets come before the signal: its receivers already find the preview
    // ended, and ending one that never began sends nothing.
    const bool was_previewing = preview_mode();
    backup_text_.reset();
    shown_text_.clear();
    if (was_previewing)
        emit preview_mode_changed(false);
}

std::optional<qint64> LXNthTestController::leading_integer(const QString &text)
{
    // "3.7" reads 3, "7 words" reads 7; an interval beyond what a slider can show is clamped.
    const std::optional<qint64> n = platform::leadingInteger(text);
    if (!n)
        return std::nullopt;
    constexpr qint64 most = std::numeric_limits<qint32>::max();
    // "5000000000" becomes 2147483647; the lower bound is the same number negated.
    return std::clamp<qint64>(*n, -most, most);
}
