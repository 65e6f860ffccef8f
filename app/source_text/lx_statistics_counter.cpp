/*
 * Caches the text's figures, patches them edit by edit, and uses one flag to fold repeated
 * requests into a single deferred recount.
 */
#include "source_text/lx_statistics_counter.hpp"

#include <QTimer>

LXStatisticsCounter::LXStatisticsCounter(std::function<void()> recount) : recount_(std::move(recount)) {}

void LXStatisticsCounter::follow_edit(QStringView before, QStringView after, qsizetype from, qsizetype old_end,
                                      qsizetype new_end)
{
    // Without cached figures the edit can be skipped, since figures() will count the whole text
    // later.
    if (figures_)
        figures_ = LXTextStatistics::recount(*figures_, before, after, from, old_end, new_end);
}

const LXTextStatistics::Figures &LXStatisticsCounter::figures(QStringView text)
{
    if (!figures_)
        figures_ = LXTextStatistics::count(text);
    return *figures_;
}

void LXStatisticsCounter::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    // A direct recount before this fires clears pending_, so the callback does nothing.
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            recount_();
    });
}

void LXStatisticsCounter::recounted()
{
    pending_ = false;
    ++recounts_;
}
