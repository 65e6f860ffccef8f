#pragma once
// The statistics of the editor's text for its panel: the figures (LXTextStatistics) kept in step
// with each edit, and the recount that hands them on, once per turn of the event loop however
// many edits the turn made. Counting 200 pages afresh at every keystroke costs more than the
// rest of the keystroke, so the figures are counted whole only once per text and then follow its
// edits.

#include "source_text/lx_text_statistics.hpp"

#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class LXStatisticsCounter : public QObject {
    Q_OBJECT
public:
    // `recount` hands the figures on; it runs from schedule() at the end of the turn, and tells the
    // counter with recounted() that it ran.
    explicit LXStatisticsCounter(std::function<void()> recount);

    // A new text: its figures are counted whole when next asked for.
    void forget() { figures_.reset(); }
    // `before` became `after` by replacing [from, old_end) with [from, new_end).
    void follow_edit(QStringView before, QStringView after, qsizetype from, qsizetype old_end, qsizetype new_end);
    // The figures of `text`, the current text.
    const LXTextStatistics::Figures &figures(QStringView text);

    // Asks for one recount once the current turn of the event loop is over.
    void schedule();
    // A recount ran: a scheduled one is no longer due.
    void recounted();
    // How many recounts ran, for tests and benchmarks.
    int recounts() const { return recounts_; }

private:
    std::function<void()> recount_;
    // Absent until first asked for, and after a new text.
    std::optional<LXTextStatistics::Figures> figures_;
    bool pending_ = false;
    int recounts_ = 0;
};
