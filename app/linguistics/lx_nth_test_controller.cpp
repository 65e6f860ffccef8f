/*
 * Swaps a document's text for gapped versions of it, each computed from the backup taken at the
 * start, so gaps never pile up. A set backup is what marks a running preview; beside it the last
 * text shown is kept, and a document that differs from it has been edited from elsewhere. Cancel
 * and submit both finish in end_preview, which clears this state.
 */
#include "lx_nth_test_controller.hpp"

#include "lx_nth_test_processor.hpp"
#include "lx_string_processor.hpp"

LXNthTestController::LXNthTestController(LXDocumentInterface *document, QObject *parent)
    : QObject(parent), document_(document)
{
}

LXNthTestController::~LXNthTestController() = default;

bool LXNthTestController::nth_word_start_preview()
{
    LXDocumentInterface *doc = document();
    if (!doc)
        return false;
    const QString text = doc->source_string();
    if (LXStringProcessor::is_blank_text(text))
        return false;
    // A second start must not renew the backup: the document may already hold a gapped text.
    if (preview_mode())
        return true;
    backup_text_ = text;
    shown_text_ = text;
    emit preview_mode_changed(true);
    return true;
}

bool LXNthTestController::nth_word_update_preview(int interval)
{
    if (interval < 1)
        return false;
    if (preview_mode() && text_was_edited()) {
        end_preview();  // the edit stays; the next update starts from it
        return false;
    }
    if (!nth_word_start_preview())
        return false;
    LXNthTestProcessor &processor = nth_test_processor();
    processor.set_src_string(*backup_text_);
    // The processor takes one less than the interval: 5 passes 4, and 1 passes 0. A negative value
    // would make process() only remove gaps.
    processor.set_gap_every(interval - 1);
    const QString &gapped = processor.process();
    if (!admits(gapped)) {
        if (shown_interval_ == 0)
            end_preview();  // nothing was shown: the text is as it was
        return false;
    }
    update_src_string(gapped);
    shown_interval_ = interval;
    return true;
}

void LXNthTestController::nth_cancel()
{
    if (preview_mode() && !text_was_edited())
        update_src_string(*backup_text_);
    end_preview();
}

bool LXNthTestController::nth_word_submit()
{
    if (!preview_mode())
        return false;
    LXDocumentInterface *doc = document();
    // Read before end_preview, which clears the text this compares with.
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

bool LXNthTestController::admits(const QString &text) const
{
    if (admission_)
        return admission_(text);
    return LXDocumentInterface::text_length(text) <= LXDocumentInterface::MAX_TEXT_LENGTH;
}

void LXNthTestController::update_src_string(const QString &text)
{
    LXDocumentInterface *doc = document();
    if (!doc)
        return;
    if (!preview_writer_ || !preview_writer_(text))
        doc->set_source_string(text);
    // Read back from the document, so a text it holds in another form is not mistaken for an edit.
    shown_text_ = doc->source_string();
}

bool LXNthTestController::text_was_edited() const
{
    const LXDocumentInterface *doc = document();
    return doc && doc->source_string() != shown_text_;
}

void LXNthTestController::end_preview()
{
    // The state is cleared before the signal, so slots already see the preview as ended; a
    // repeated call emits nothing.
    const bool was_previewing = preview_mode();
    backup_text_.reset();
    shown_text_.clear();
    shown_interval_ = 0;
    if (was_previewing)
        emit preview_mode_changed(false);
}
