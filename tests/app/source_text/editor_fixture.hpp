#pragma once
// A document shown in a source-text controller that belongs to it, as a window's controller
// belongs to its document, with a statistics panel that shows the figures it publishes, as a
// window's does.

#include "document/lx_kestro_document.hpp"
#include "platform/text/icu_text.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "source_text/lx_text_statistics.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QCoreApplication>
#include <QStringList>
#include <QTextCursor>
#include <vector>

using Gaps = std::vector<LXSourceTextviewController::GapSpan>;

// The gaps of `text` as the gap pattern finds them.
inline Gaps regex_gaps(const QString &text)
{
    Gaps gaps;
    for (const platform::text::RegexMatch &m : LXGapSyntax::gap_regex().findAll(text))
        gaps.push_back({m.start, m.end});
    return gaps;
}

// The figures of `text` counted afresh, as the panel shows them.
inline QStringList figures_of(const QString &text)
{
    QStringList figures;
    for (const auto &[key, value] : LXTextStatistics::items(LXTextStatistics::count(text)))
        figures << value;
    return figures;
}

struct Editor {
    explicit Editor(const QString &text)
    {
        document.setString(text);
        controller.set_owner(static_cast<LXDocumentInterface *>(&document));
        QObject::connect(&controller, &LXSourceTextviewController::statistics_changed, &counter,
                         &LXCounterView::show_statistics);
        controller.set_outline_view_outlet(&counter);
        controller.set_text_storage(document.text_storage());
        controller.update_text_coloring();
    }
    LXSourceTextView *view() { return controller.view(); }
    QString text() const { return document.source_string(); }
    void select(int start, int end)
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    void settle() { QCoreApplication::processEvents(); }
    // The figures the panel shows, in its order.
    QStringList shown_figures() const
    {
        QStringList shown;
        for (const QString &key : counter.item_keys())
            shown << counter.item_value(key);
        return shown;
    }

    LXKestroDocument document;
    LXCounterView counter;
    LXSourceTextviewController controller;
};
