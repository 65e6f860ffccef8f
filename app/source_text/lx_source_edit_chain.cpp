#include "source_text/lx_source_edit_chain.hpp"

#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "source_text/lx_source_gap_index.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_statistics_counter.hpp"

#include <QTextDocument>
#include <algorithm>

LXSourceEditChain::LXSourceEditChain(platform::TextStorage &storage, LXSourceGapIndex &index,
                                     LXStatisticsCounter &statistics, Recolour recolour)
    : storage_(storage), index_(index), statistics_(statistics), recolour_(std::move(recolour))
{
    adopt_text();
    connection_ = connect(platform::textDocumentOf(storage), &QTextDocument::contentsChange, this,
                          &LXSourceEditChain::contents_change);
}

LXSourceEditChain::~LXSourceEditChain()
{
    QObject::disconnect(connection_);
}

void LXSourceEditChain::adopt_text()
{
    shadow_ = storage_.plainString();
    shadow_.detach();  // edited in place from now on, never shared with the storage
    statistics_.forget();
}

void LXSourceEditChain::restart()
{
    adopt_text();
    if (highlighter_)
        highlighter_->reset_from_document();
    else
        index_.reset(shadow_);
    recolour_(0, int(shadow_.size()), true);
}

void LXSourceEditChain::contents_change(int position, int removed, int added)
{
    // The formats of the highlighter's own restyling are no change of the text.
    if (highlighter_ && highlighter_->restyling())
        return;
    const QString now = storage_.plainString();
    // 1. trim
    const Change change = trimmed(now, position, removed, added);
    const QStringView replaced = QStringView(shadow_).sliced(change.from, change.old_end - change.from);
    const QStringView inserted = QStringView(now).sliced(change.from, change.new_end - change.from);
    // 2. classify, before the index takes the change
    const bool structural = !change.empty() && index_.pairing_may_change(shadow_, change.from, replaced, inserted);
    // 3. index and colour: every reported change, as reported (the highlighter restyles its window)
    index_and_colour(now, position, removed, added);
    if (change.empty())
        return;
    // 4. count, then the copy follows
    statistics_.follow_edit(shadow_, now, change.from, change.old_end, change.new_end);
    shadow_.replace(change.from, change.old_end - change.from, inserted.toString());
    // 5. announce
    recolour_(int(change.from), int(change.new_end), structural);
    statistics_.schedule();
}

LXSourceEditChain::Change LXSourceEditChain::trimmed(const QString &now, int position, int removed, int added) const
{
    const qsizetype old_length = shadow_.size();
    const qsizetype new_length = now.size();
    // The reported window, clamped to both texts (QTextDocument counts its final block end too);
    // where it does not account for the change in length, the whole text is the window.
    Change change;
    change.from = std::clamp<qsizetype>(position, 0, std::min(old_length, new_length));
    change.old_end = std::clamp<qsizetype>(qsizetype(position) + removed, change.from, old_length);
    change.new_end = std::clamp<qsizetype>(qsizetype(position) + added, change.from, new_length);
    if (old_length - change.old_end != new_length - change.new_end)
        change = {0, old_length, new_length};
    // Trim to the characters that differ. (An edit block of scattered stretches reports a window
    // over the whole text: the trim runs at memcmp speed.)
    const platform::TextStorage::Difference same =
        platform::TextStorage::difference(QStringView(shadow_).sliced(change.from, change.old_end - change.from),
                                          QStringView(now).sliced(change.from, change.new_end - change.from));
    change.from += same.prefix;
    change.old_end -= same.suffix;
    change.new_end -= same.suffix;
    return change;
}

void LXSourceEditChain::index_and_colour(const QString &now, int position, int removed, int added)
{
    if (highlighter_)
        highlighter_->apply_edit(position, removed, added);
    else
        index_.apply_edit(now, position, removed, added);
}
