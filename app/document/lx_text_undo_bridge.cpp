#include "document/lx_text_undo_bridge.hpp"

#include <algorithm>

using Excerpt = platform::TextStorage::Excerpt;

// How to bring the text back from after an edit to before it: the text between the first `prefix`
// and the last `suffix` characters becomes `middle`. A whole-text replacement takes the part that
// differs before it changes anything; a typing run grows its record with each edit it reports.
struct LXTextUndoBridge::TextRecord {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    Excerpt middle;
    bool spans_edit = false;  // of a typing run: whether an edit has been reported yet

    // `removed` characters at `position` of the storage's text give way to `added`; the storage
    // still holds the text from before. The record's range grows to take in the edit: what the
    // edit changes outside it was, until now, as it is before the whole run.
    void take_in(const platform::TextStorage &storage, qsizetype position, qsizetype removed)
    {
        const qsizetype length = storage.plainString().size();
        if (!spans_edit) {
            spans_edit = true;
            prefix = position;
            suffix = length - position - removed;
            middle = storage.excerpt(int(position), int(position + removed));
            return;
        }
        const qsizetype end = length - suffix;
        const qsizetype from = std::min(prefix, position);
        const qsizetype to = std::max(end, position + removed);
        if (from < prefix || to > end)
            middle = joined({storage.excerpt(int(from), int(prefix)), middle, storage.excerpt(int(end), int(to))});
        prefix = from;
        suffix = length - to;
    }

    static Excerpt joined(std::initializer_list<Excerpt> parts)
    {
        Excerpt whole;
        for (const Excerpt &part : parts) {
            whole.plain += part.plain;
            whole.lineEnds.insert(whole.lineEnds.end(), part.lineEnds.begin(), part.lineEnds.end());
        }
        return whole;
    }
};

LXTextUndoBridge::LXTextUndoBridge(platform::TextStorage &storage, platform::UndoManager &manager, QObject *parent)
    : QObject(parent), storage_(storage), manager_(&manager)
{
    connect(&storage_, &platform::TextStorage::undoCommandAdded, this, &LXTextUndoBridge::text_edit_started);
    connect(&storage_, &platform::TextStorage::editorEditArriving, this, &LXTextUndoBridge::text_edit_arriving);
    connect(&manager, &platform::UndoManager::didRegister, this, &LXTextUndoBridge::history_step_registered);
}

LXTextUndoBridge::~LXTextUndoBridge()
{
    if (manager_)
        manager_->removeAllActionsWithTarget(&storage_);
}

void LXTextUndoBridge::load(const QString &text)
{
    finish_pending_record();
    storage_.setString(text);
}

void LXTextUndoBridge::apply_unrecorded(const QString &text)
{
    finish_pending_record();
    applying_ = true;
    storage_.replacePlainString(text);
    applying_ = false;
    storage_.endTypingRun();
}

// The storage changes only the part of its text that differs from `text`, the rest keeping its
// characters and line ends, so the step holds that part as it was. Taken before the change and
// without a copy of the whole text: a copy would share the storage's characters, and the change
// would then copy them once more instead of editing them in place.
void LXTextUndoBridge::replace_text(const QString &text)
{
    finish_pending_record();
    const std::shared_ptr<TextRecord> record = record_of_replacement(text);
    apply_unrecorded(text);
    register_record(record);
}

std::shared_ptr<LXTextUndoBridge::TextRecord> LXTextUndoBridge::record_of_replacement(const QString &text) const
{
    auto record = std::make_shared<TextRecord>();
    const QString now = storage_.plainString();
    const platform::TextStorage::Difference same = platform::TextStorage::difference(now, text);
    record->prefix = same.prefix;
    record->suffix = same.suffix;
    record->middle = storage_.excerpt(int(same.prefix), int(now.size() - same.suffix));
    return record;
}

void LXTextUndoBridge::end_typing_run()
{
    finish_pending_record();
    storage_.endTypingRun();
}

// QTextDocument announces a new entry before it reports the edit; the record takes in that edit
// and the typing that merges into the entry as they are reported. Until one is, it changes nothing.
void LXTextUndoBridge::text_edit_started()
{
    if (applying_)
        return;
    finish_pending_record();
    auto record = std::make_shared<TextRecord>();
    record->prefix = storage_.plainString().size();
    pending_ = record;
    register_record(record);
}

void LXTextUndoBridge::text_edit_arriving(int position, int removed, int)
{
    if (applying_ || !pending_)
        return;
    pending_->take_in(storage_, position, removed);
}

void LXTextUndoBridge::register_record(const std::shared_ptr<TextRecord> &record)
{
    if (!manager_)
        return;
    registering_ = true;
    manager_->registerUndo(&storage_, [this, record] { perform(*record); });
    registering_ = false;
}

// Undoing or redoing a text step: the recorded part goes back in, and the step that reverses that,
// holding what it replaced, goes on the other stack.
void LXTextUndoBridge::perform(const TextRecord &record)
{
    finish_pending_record();
    const qsizetype length = storage_.plainString().size();
    const qsizetype from = std::min(record.prefix, length);
    const qsizetype to = std::max(from, length - record.suffix);
    auto reverse = std::make_shared<TextRecord>();
    reverse->prefix = record.prefix;
    reverse->suffix = record.suffix;
    reverse->middle = storage_.excerpt(int(from), int(to));
    apply(from, to, record.middle);
    register_record(reverse);
}

void LXTextUndoBridge::apply(qsizetype from, qsizetype to, const Excerpt &excerpt)
{
    applying_ = true;
    storage_.replaceWithExcerpt(int(from), int(to - from), excerpt);
    applying_ = false;
    storage_.endTypingRun();
}

void LXTextUndoBridge::finish_pending_record()
{
    pending_.reset();
}

// Once another step enters the history, the typing run ends: typing after it must not merge into
// the QTextDocument entry from before it.
void LXTextUndoBridge::history_step_registered()
{
    if (registering_)
        return;
    finish_pending_record();
    storage_.endTypingRun();
}
