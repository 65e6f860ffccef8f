// The visual-format strings the views of the program lay themselves out with, each set solved in
// a real container at given sizes, with the frames they must give and the container's fitting size.

#include "platform/layout/constraint_layout.hpp"

#include "hint_widget.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One solve of a case: the container size given to the layout and the frames, relative to the
// container's top left corner, that must come out.
struct Placement {
    QSize container;
    // Each name here must also be in the case's views, because the test dereferences what the
    // layout returns for it.
    QList<QPair<QString, QRect>> frames;
};

// One row of the table: everything needed to build a layout from nothing and check it at one or
// more sizes.
struct FormatSetCase {
    const char *name;
    QList<QPair<QString, QSize>> views;  // name and natural size (invalid: none)
    // The options go with their own format string. Only the sidebar's column sets one: its mode
    // control has no horizontal format and gets x = (280 - 150) / 2 = 65 from the centre
    // alignment.
    QList<QPair<QString, VisualFormat::Options>> formats;
    // Solved in this order on the same layout, so a later size also shows that nothing of the
    // earlier solve sticks.
    QList<Placement> placements;
    // What sizeHint() must give. A direction in which no format ties the views to the container's
    // far edge counts as 0, as in the scroll view cases, where the pane is 800 high and the
    // fitting height is still 0.
    QSize fitting;
};

// The statistics panel's five rows, one under the other (one piece, as the panel's description holds it).
const char *const kStatisticsColumn =
    "V:|-(6)-[gaps(18)]-(1)-[characters(18)]-(1)-[words(18)]-(1)-[sentences(18)]-(1)-[reading_time(18)]-(>=1)-|";

// Pairs each format with empty options, for the cases that need no alignment.
QList<QPair<QString, VisualFormat::Options>> plain(const QStringList &formats)
{
    QList<QPair<QString, VisualFormat::Options>> result;
    for (const QString &format : formats)
        result.append({format, 0});
    return result;
}

// Builds the one case shared by the two pane stacks, which differ only in their view names. It
// needs exactly six entries: the vertical format and the frames index up to entries[5], and a
// seventh or eighth would run past the three heights. The case comes back in a list so that the
// caller can join it on with +=.
QList<FormatSetCase> paneCase(const char *name, const QStringList &entries)
{
    // entries: separator, inspector, separator, inspector, separator, inspector
    QList<QPair<QString, QSize>> views;
    QStringList formats;
    const QList<int> heights{100, 80, 60};
    for (int i = 0; i < entries.size(); ++i) {
        // Even positions are separators and odd ones inspectors, so i / 2 gives inspectors 1, 3
        // and 5 the heights 100, 80 and 60.
        const bool separator = i % 2 == 0;
        // A separator has no natural size: its width has to come from the margins and its height
        // from the (1) in the vertical format.
        views.append({entries[i], separator ? QSize() : QSize(200, heights[i / 2])});
        // Separators are inset by 10 on both sides and inspectors are flush, so a container 280
        // wide gives widths of 260 and 280.
        formats.append(separator ? QStringLiteral("H:|-(10)-[%1(>=100)]-(10)-|").arg(entries[i])
                                 : QStringLiteral("H:|[%1(>=100)]|").arg(entries[i]));
    }
    // A bare "-" between two views is a gap of 8, and the inspectors keep their natural heights.
    // The tops are 8, then 8 + 1 + 8 = 17, 17 + 100 + 8 = 125, and so on to 231. The last gap is
    // (>=0), so it takes up the rest of a 900 high container instead of stretching a view.
    formats.append(QStringLiteral("V:|-(8)-[%1(1)]-[%2]-[%3(1)]-[%4]-[%5(1)]-[%6]-(>=0)-|")
                       .arg(entries[0], entries[1], entries[2], entries[3], entries[4], entries[5]));
    // The fitting height is where the last inspector ends, 231 + 60 = 291. The width is the larger
    // of an inspector's natural 200 and a separator's 10 + 100 + 10 = 120.
    return {{name,
             views,
             plain(formats),
             {{QSize(280, 900),
               {{entries[0], QRect(10, 8, 260, 1)},
                {entries[1], QRect(0, 17, 280, 100)},
                {entries[2], QRect(10, 125, 260, 1)},
                {entries[3], QRect(0, 134, 280, 80)},
                {entries[4], QRect(10, 222, 260, 1)},
                {entries[5], QRect(0, 231, 280, 60)}}}},
             QSize(200, 291)}};
}

QList<FormatSetCase> cases()
{
    // A bare "-" is 20 against the container's edge and 8 between views: in the standard line-ups,
    // 20 + 30 + 8 + 20 + 20 = 98 high. A required width wins over the container: the source pane
    // stays 200 wide in one of 150 and sticks out.
    QList<FormatSetCase> all{
        {"scroll view with the source pane",
         {{"source_inspector_pane", QSize(150, 800)}},
         plain({"H:|[source_inspector_pane(>=200)]|"}),
         {{QSize(280, 900), {{"source_inspector_pane", QRect(0, 0, 280, 800)}}},
          {QSize(150, 900), {{"source_inspector_pane", QRect(0, 0, 200, 800)}}}},
         QSize(200, 0)},
        {"scroll view with the preview pane",
         {{"preview_inspector_pane", QSize(150, 800)}},
         plain({"H:|[preview_inspector_pane(>=200)]|"}),
         {{QSize(300, 900), {{"preview_inspector_pane", QRect(0, 0, 300, 800)}}}},
         QSize(200, 0)},
        {"window content",
         {{"sidebar_view", QSize(200, 500)}, {"scroll_view", QSize(300, 400)}},
         plain({"V:|-(0)-[sidebar_view]-(0)-|", "V:|-(0)-[scroll_view]-(0)-|",
                "H:|-(0)-[sidebar_view(280)]-(0)-[scroll_view]-(0)-|"}),
         {{QSize(800, 600), {{"sidebar_view", QRect(0, 0, 280, 600)}, {"scroll_view", QRect(280, 0, 520, 600)}}},
          {QSize(1000, 700), {{"sidebar_view", QRect(0, 0, 280, 700)}, {"scroll_view", QRect(280, 0, 720, 700)}}}},
         QSize(580, 500)},
        {"outline row, padding 8",
         {{"a_cell", QSize(40, 14)}, {"a", QSize(18, 14)}, {"page_pointer", QSize(18, 12)}},
         plain({"H:|-(8)-[a_cell]-(>=8)-[a]-(>=8)-[page_pointer]-(8)-|", "V:|-(3)-[a_cell]-(>=3)-|",
                "V:|-(4)-[a]-(>=4)-|", "V:|-(3)-[page_pointer]-(>=3)-|"}),
         {{QSize(108, 22),
           {{"a_cell", QRect(8, 3, 40, 14)}, {"a", QRect(56, 4, 18, 14)}, {"page_pointer", QRect(82, 3, 18, 12)}}}},
         QSize(108, 22)},
        {"outline row, label alone",
         {{"a_cell", QSize(40, 14)}},
         plain({"H:|-(8)-[a_cell]-(8)-|", "V:|-(3)-[a_cell]-(>=3)-|"}),
         {{QSize(200, 18), {{"a_cell", QRect(8, 3, 184, 12)}}}},  // required margins beat compression resistance
         QSize(56, 20)},
        {"outline row, padding 5",
         {{"a_cell", QSize(40, 14)}, {"a", QSize(18, 14)}, {"page_pointer", QSize(18, 12)}},
         plain({"H:|-(5)-[a_cell]-(>=5)-[a]-(>=5)-[page_pointer]-(5)-|", "V:|-(0)-[a_cell]-(>=0)-|",
                "V:|-(4)-[a]-(>=4)-|", "V:|-(3)-[page_pointer]-(>=3)-|"}),
         {{QSize(96, 22),
           {{"a_cell", QRect(5, 0, 40, 14)}, {"a", QRect(50, 4, 18, 14)}, {"page_pointer", QRect(73, 3, 18, 12)}}}},
         QSize(96, 22)},
        {"standard line-ups",
         {{"a", QSize(100, 30)}, {"b", QSize(60, 20)}},
         plain({"H:|-[a(100)]-|", "H:|-[b]-|", "V:|-[a]-[b]-|"}),
         {{QSize(140, 98), {{"a", QRect(20, 20, 100, 30)}, {"b", QRect(20, 58, 100, 20)}}}},
         QSize(140, 98)},
        {"inspector content, two controls",
         {{"a", QSize(50, 20)}, {"b", QSize(50, 30)}},
         plain({"H:|-[a]-|", "H:|-[b]-|", "V:|-(2)-[a]-[b]-|"}),
         {{QSize(240, 80), {{"a", QRect(20, 2, 200, 20)}, {"b", QRect(20, 30, 200, 30)}}}},
         QSize(90, 80)},
        {"inspector view",
         {{"content_view", QSize(100, 60)}},
         plain({"H:|-(0)-[content_view]-(0)-|"}),
         {{QSize(280, 100), {{"content_view", QRect(0, 0, 280, 60)}}}},
         QSize(100, 0)},
        {"inspector title bar",
         {{"disclose_triangle", QSize()}, {"label", QSize(80, 16)}},
         plain({"H:|-(10@1000)-[disclose_triangle(9)]-[label(>=100)]-|", "V:|-(5@751)-[disclose_triangle(9)]-(>=0)-|",
                "V:|-(0)-[label(20)]-(0)-|"}),
         {{QSize(280, 20), {{"disclose_triangle", QRect(10, 5, 9, 9)}, {"label", QRect(27, 0, 233, 20)}}}},
         QSize(147, 20)},
        {"sidebar",
         {{"counter", QSize(200, 100)}, {"viewmode_control", QSize(150, 24)}, {"side_scroll", QSize(200, 300)}},
         {{"H:|-(0)-[counter]-(0)-|", 0},
          {"H:|-(1)-[side_scroll]-(1)-|", 0},
          {"V:|-(0)-[counter(120)]-(0)-[viewmode_control(32)]-(2)-[side_scroll(>=400)]-(0)-|",
           VisualFormat::AlignAllCenterX}},
         {{QSize(280, 700),
           {{"counter", QRect(0, 0, 280, 120)},
            {"viewmode_control", QRect(65, 120, 150, 32)},
            {"side_scroll", QRect(1, 154, 278, 546)}}}},
         QSize(202, 554)},
        {"statistics panel",
         {{"gaps", QSize(100, 16)},
          {"characters", QSize(100, 16)},
          {"words", QSize(100, 16)},
          {"sentences", QSize(100, 16)},
          {"reading_time", QSize(100, 16)}},
         plain({"H:|-[gaps]-|", "H:|-[characters]-|", "H:|-[words]-|", "H:|-[sentences]-|", "H:|-[reading_time]-|",
                kStatisticsColumn}),
         {{QSize(280, 120),
           {{"gaps", QRect(20, 6, 240, 18)},
            {"characters", QRect(20, 25, 240, 18)},
            {"words", QRect(20, 44, 240, 18)},
            {"sentences", QRect(20, 63, 240, 18)},
            {"reading_time", QRect(20, 82, 240, 18)}}}},
         QSize(140, 101)},
        {"template table cell",
         {{"text_field", QSize(80, 17)}},
         plain({"H:|-[text_field]-|", "V:|-(6)-[text_field]-(>=0)-|"}),
         {{QSize(200, 30), {{"text_field", QRect(20, 6, 160, 17)}}}},
         QSize(120, 23)},
    };

    // The task inspector's standard layout: natural heights 20, the two text fields 48 high.
    const QStringList task{"include_task",      "task_text_label",   "task_text",           "task_show_credits",
                           "include_key",       "number_paragraphs", "scramble_paragraphs", "scramble_task_text_label",
                           "scramble_task_text"};
    // The frames start empty and are filled in by the loop below. The height is 2 + 7 * 20 + 2 *
    // 48 + 8 * 8 + 20 = 322, and the width 20 + 100 + 20 = 140.
    FormatSetCase taskCase{"task inspector", {}, {}, {{QSize(260, 322), {}}}, QSize(140, 322)};
    int top = 2;
    for (const QString &name : task) {
        // Matches task_text and scramble_task_text but not their labels, which end in "_label".
        const int height = name.endsWith(QLatin1String("task_text")) ? 48 : 20;
        // The text fields' natural height is 30, so a frame 48 high can only come from the format.
        taskCase.views.append({name, QSize(100, height == 48 ? 30 : 20)});
        taskCase.formats.append({QStringLiteral("H:|-[%1]-|").arg(name), 0});
        taskCase.placements[0].frames.append({name, QRect(20, top, 220, height)});
        // Steps over the row and the gap of 8 to the next: 2, 30, 58, then 58 + 48 + 8 = 114.
        top += height + 8;
    }
    // The names must stand in the same order as in the list above, since the expected tops were
    // summed in that order.
    taskCase.formats.append(
        {"V:|-(2)-[include_task]-[task_text_label]-[task_text(48)]-[task_show_credits]-[include_key]-"
         "[number_paragraphs]-[scramble_paragraphs]-[scramble_task_text_label]-[scramble_task_text(48)]-|",
         0});
    all.append(taskCase);

    all += paneCase("source pane",
                    {"top_separator", "nth_word_test", "tagger_separator", "tagger", "ctest_separator", "ctest"});
    all += paneCase("preview pane",
                    {"top_separator", "gap_setup", "separator_1", "hint_setup", "separator_2", "task_setup"});
    return all;
}

TEST(LayoutFormatsTest, FormatSetsGiveTheirFrames)
{
    for (const FormatSetCase &c : cases()) {
        // All cases run in one test, so the name is what tells a failure's case.
        SCOPED_TRACE(c.name);
        // A new container and layout for each case, so that no view or constraint carries over.
        QWidget container;
        auto *layout = new ConstraintLayout(&container);
        // Views go in before the formats, which refer to them by these names.
        for (const auto &[name, hint] : c.views)
            layout->addWidget(new HintWidget(name, hint), name);
        for (const auto &[format, options] : c.formats)
            layout->addVisualFormat(format, options);
        for (const Placement &placement : c.placements) {
            // The layout is handed the rectangle directly, without showing or resizing the
            // container, and the frames are read straight afterwards.
            layout->setGeometry(QRect(QPoint(0, 0), placement.container));
            for (const auto &[name, frame] : placement.frames)
                EXPECT_EQ(layout->view(name)->geometry(), frame)
                    << name.toStdString() << " in a container of " << placement.container.width() << "x"
                    << placement.container.height();
        }
        // Asked for after the placements: the fitting size must not depend on the container size
        // solved last.
        EXPECT_EQ(layout->sizeHint(), c.fitting);
    }
}

}  // namespace
