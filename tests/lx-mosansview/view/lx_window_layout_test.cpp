#include "message_capture.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_button_pane.hpp"

#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// A settings pane as the inspectors describe one: a title, a check box, a slider and a confirm
// row, each named after what it edits and given a fixed height.
QVariantMap pane_description(ViewTestModel &model)
{
    return {{"var_title", "gap_setup"},
            {"views", QVariantList{
                          QVariantMap{{"var_title", "title"}, {"ui_title", "Gaps"}, {"height", 18}},
                          QVariantMap{{"var_title", "gap_number_gaps"},
                                      {"viewtype", "checkbox"},
                                      {"ui_title", "Number gaps"},
                                      {"height", 20},
                                      {"bind", bind_to(model, "gap_number_gaps")}},
                          QVariantMap{{"var_title", "gap_length"},
                                      {"viewtype", "slider"},
                                      {"height", 24},
                                      {"bind", bind_to(model, "gap_length")}},
                          QVariantMap{{"var_title", "confirm"}, {"viewtype", "confirm_button_pane"}, {"height", 30}},
                      }}};
}

}  // namespace

TEST(WindowFromDescriptions, IsLaidOutByItsVisualFormatStrings)
{
    ViewTestModel model;
    QWidget window;
    LXMosaNSView::make_mosa_nsview(&window, LXViewConfig(pane_description(model)));
    LXMosaNSView *pane = LXMosaNSView::of(&window);
    MessageCapture capture;
    pane->line_up_views_horizontally();
    pane->line_up_views_vertically();
    EXPECT_TRUE(capture.messages().isEmpty()) << "every string applies: " << capture.joined().toStdString();
    EXPECT_EQ(pane->line_up_views_vertically_constraint(),
              "V:|-[title(18)]-[gap_number_gaps(20)]-[gap_length(24)]-[confirm(30)]-|");

    EXPECT_EQ(window.sizeHint().height(), 20 + 18 + 8 + 20 + 8 + 24 + 8 + 30 + 20);
    window.resize(320, 156);
    window.show();
    window.layout()->activate();

    const std::pair<const char *, QRect> frames[] = {
        {"title", QRect(20, 20, 280, 18)},
        {"gap_number_gaps", QRect(20, 46, 280, 20)},
        {"gap_length", QRect(20, 74, 280, 24)},
        {"confirm", QRect(20, 106, 280, 30)},
    };
    for (const auto &[name, frame] : frames)
        EXPECT_EQ(pane->get_view(name)->geometry(), frame) << name;

    // The confirm row gathers its buttons at its trailing edge: Cancel, then Apply flush right.
    auto *confirm = qobject_cast<LXButtonPane *>(pane->get_view("confirm"));
    ASSERT_NE(confirm, nullptr);
    confirm->layout()->activate();
    const QRect cancel = confirm->get_view("cancel")->geometry();
    const QRect apply = confirm->get_view("submit")->geometry();
    EXPECT_EQ(apply.x() + apply.width(), 280);
    EXPECT_EQ(cancel.x() + cancel.width() + 8, apply.x());
    EXPECT_EQ(static_cast<QPushButton *>(confirm->get_view("submit"))->text(), "Apply");

    // The window also works: its controls edit the model.
    model.value_for_key("gap_length")->set_value(qint64(12));
    EXPECT_EQ(static_cast<QSlider *>(pane->get_view("gap_length"))->value(), 12);
}

TEST(WindowFromDescriptions, RelayoutReplacesTheConstraints)
{
    ViewTestModel model;
    QWidget window;
    LXMosaNSView::make_mosa_nsview(&window, LXViewConfig(pane_description(model)));
    LXMosaNSView *pane = LXMosaNSView::of(&window);
    pane->line_up_views_horizontally();
    pane->line_up_views_vertically();
    // A second layout pass with a wider title: remove what the view holds, then add the new set.
    pane->remove_all_constraints();
    LXMosaNSView::of(pane->get_view("title"))->set_height(40);
    pane->line_up_views_horizontally();
    pane->line_up_views_vertically();
    window.resize(320, 178);
    window.show();
    window.layout()->activate();
    EXPECT_EQ(pane->get_view("title")->geometry(), QRect(20, 20, 280, 40));
    EXPECT_EQ(pane->get_view("confirm")->geometry(), QRect(20, 128, 280, 30));
}
