/*
 * Checks how one item map becomes a row of named child views with visual format strings, and how
 * values, clicks and lookups then pass through that row. LXOutlineCustomCellView builds a label,
 * an optional checkbox, extra views and a page pointer from the item's keys, and fills in padding
 * defaults in its own config. LXExpandableCustomCellView adds a popover whose registered names are
 * searched after the row's own. Most tests start from the map that item() returns and vary only
 * the keys they are about.
 */
#include "view_test_support.hpp"

#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_expandable_custom_cell_view.hpp"
#include "mosansview/view/lx_label_view.hpp"
#include "mosansview/view/lx_text_field.hpp"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Entries in extra replace base entries with the same key: item({{"padding", 5}}) has padding 5
// and keeps frame, name and title. Frame and padding must be in the map, since the row's
// constructor throws without either.
QVariantMap item(const QVariantMap &extra = {})
{
    QVariantMap result{{"frame", LXViewConfig::rect_value(QRectF(0, 0, 200, 18))},
                       {"var_title", "a"},
                       {"ui_title", "Name"},
                       {"padding", 8}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

}  // namespace

TEST(LXOutlineCustomCellView, LabelOnlyRow)
{
    const QVariantMap given = item();
    LXOutlineCustomCellView row(given);
    // The label is registered as the item's name plus "_cell", which leaves the plain name "a"
    // free for the view that holds the value.
    EXPECT_EQ(row.contained_views().keys(), QStringList{"a_cell"});
    auto *label = qobject_cast<LXLabelView *>(row.get_view("a_cell"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Name");
    EXPECT_EQ(row.horizontal_visual_format(), "H:|-(8)-[a_cell]-(8)-|");
    // The top gap is fixed by textfield_padding, 3 by default, while the bottom gap is a minimum,
    // so spare height collects below the label.
    EXPECT_EQ(row.vertical_format("a_cell", label), "V:|-(3)-[a_cell]-(>=3)-|");
    EXPECT_EQ(row.config()["textfield_padding"], QVariant(3));
    EXPECT_EQ(row.config()["page_pointer_padding"], QVariant(3));
    EXPECT_EQ(row.config()["standard_padding"], QVariant(4));
    EXPECT_EQ(row.config()["views"].toList().size(), 1);
    EXPECT_EQ(given, item()) << "the row works on a copy of the item";
    EXPECT_TRUE(row.isEmphasized());
}

TEST(LXOutlineCustomCellView, BooleanRowWithPagePointer)
{
    LXOutlineCustomCellView row(item({{"datatype", "boolean"}, {"has_page_pointer", true}, {"padding", 5}}));
    EXPECT_EQ(row.contained_views().keys(), QStringList({"a_cell", "a", "page_pointer"}));
    EXPECT_NE(qobject_cast<LXCheckboxView *>(row.get_view("a")), nullptr);
    // Only the two outer gaps are exactly the padding of 5; the gaps between views are minimums,
    // so they take up the spare width.
    EXPECT_EQ(row.horizontal_visual_format(), "H:|-(5)-[a_cell]-(>=5)-[a]-(>=5)-[page_pointer]-(5)-|");
    // The checkbox gets 4, the standard_padding default, where the label and the pointer get 3.
    EXPECT_EQ(row.vertical_format("a", row.get_view("a")), "V:|-(4)-[a]-(>=4)-|");
    EXPECT_EQ(row.vertical_format("page_pointer", row.page_pointer()), "V:|-(3)-[page_pointer]-(>=3)-|");
    // The pointer is an 18 by 18 square at the right edge of the 200 wide row: 200 - 18 = 182.
    EXPECT_EQ(row.page_pointer()->geometry(), QRect(182, 0, 18, 18));
    EXPECT_FALSE(static_cast<QLabel *>(row.page_pointer())->pixmap().isNull()) << "the grey pointer icon";
    EXPECT_EQ(row.frame(), QRectF(0, 0, 200, 18));
}

TEST(LXOutlineCustomCellView, ItemKeysThatShapeTheRow)
{
    struct Case {
        QVariantMap extra;
        QString horizontal;
        QString label_vertical;
        QStringList children;
    };
    const QVariantMap own_field{{"var_title", "page_pointer"}, {"viewtype", "textfield"}};
    // A string datatype adds no value view, even with a value. A textfield_padding of 0 is used as
    // given, but false counts as unset and yields 3. A padding given as the text "10" works like
    // the number. Extra views stand between checkbox and pointer in the order listed.
    const Case cases[] = {
        {{{"datatype", "string"}, {"value", true}}, "H:|-(8)-[a_cell]-(8)-|", "V:|-(3)-[a_cell]-(>=3)-|", {"a_cell"}},
        {{{"textfield_padding", 0}}, "H:|-(8)-[a_cell]-(8)-|", "V:|-(0)-[a_cell]-(>=0)-|", {"a_cell"}},
        {{{"textfield_padding", false}}, "H:|-(8)-[a_cell]-(8)-|", "V:|-(3)-[a_cell]-(>=3)-|", {"a_cell"}},
        {{{"padding", "10"}}, "H:|-(10)-[a_cell]-(10)-|", "V:|-(3)-[a_cell]-(>=3)-|", {"a_cell"}},
        {{{"datatype", "boolean"},
          {"has_page_pointer", true},
          {"views", QVariantList{QVariantMap{{"var_title", "x"}}, QVariantMap{{"var_title", "y"}}}}},
         "H:|-(8)-[a_cell]-(>=8)-[a]-(>=8)-[x]-(>=8)-[y]-(>=8)-[page_pointer]-(8)-|",
         "V:|-(3)-[a_cell]-(>=3)-|",
         {"a_cell", "a", "x", "y", "page_pointer"}},
    };
    for (const Case &c : cases) {
        LXOutlineCustomCellView row(item(c.extra));
        EXPECT_EQ(row.horizontal_visual_format(), c.horizontal);
        EXPECT_EQ(row.vertical_format("a_cell", row.get_view("a_cell")), c.label_vertical);
        EXPECT_EQ(row.contained_views().keys(), c.children);
    }
    // The name page_pointer alone does not make a view the pointer: the field is found by that
    // name, yet page_pointer() answers null.
    LXOutlineCustomCellView named(item({{"views", QVariantList{own_field}}}));
    QWidget *field = named.get_view("page_pointer");
    EXPECT_NE(qobject_cast<LXTextField *>(field), nullptr);
    EXPECT_EQ(named.vertical_format("page_pointer", field), "V:|-(3)-[page_pointer]-(>=3)-|");
    EXPECT_EQ(named.page_pointer(), nullptr) << "a text field, not a page pointer";
}

TEST(LXOutlineCustomCellView, OneItemServesManyRowsEachWithOnePagePointer)
{
    // Both rows are built from the same map, so a first row that wrote its pointer into it would
    // change the children of the second.
    const QVariantMap given = item({{"has_page_pointer", true}});
    LXOutlineCustomCellView first(given);
    LXOutlineCustomCellView second(given);
    EXPECT_EQ(first.contained_views().keys(), second.contained_views().keys());
    EXPECT_EQ(second.contained_views().keys(), QStringList({"a_cell", "page_pointer"}));

    QWidget *pointer = first.page_pointer();
    // Asking for a pointer again returns the existing one, both directly and through a description
    // with the same name, so earlier pointers to it stay valid.
    EXPECT_EQ(first.create_page_pointer(LXViewConfig(QVariantMap{})), pointer);
    first.create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "page_pointer"}, {"viewtype", "page_pointer"}}});
    EXPECT_EQ(first.get_view("page_pointer"), pointer);
    EXPECT_EQ(first.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(), 2) << "label and one pointer";
}

TEST(LXOutlineCustomCellView, LayoutIsReplacedNotDoubled)
{
    LXOutlineCustomCellView row(item({{"datatype", "boolean"}}));
    const qsizetype held = LXLayoutBridge::constraints_held_by(&row).size();
    // Guards the comparison below, which would also hold if no constraints were ever installed.
    EXPECT_GT(held, 0);
    // The constructor has already laid the row out, so this second pass must drop the old
    // constraints before adding its own.
    row.set_constraints();
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&row).size(), held);
}

TEST(LXOutlineCustomCellView, ValuesAndFailures)
{
    LXOutlineCustomCellView row(item({{"datatype", "boolean"}}));
    row.set_value("a_cell", 42);
    EXPECT_EQ(static_cast<QLabel *>(row.get_view("a_cell"))->text(), "42");
    try {
        row.set_value("missing", 1);
        ADD_FAILURE();
    } catch (const std::runtime_error &error) {
        // An index of 0 means that the message starts with this text; the listing of the
        // registered views after it is not compared.
        EXPECT_EQ(QString(error.what())
                      .indexOf("LXOutlineCustomCellView::set_value:: View 'missing' not found in {a_cell => "),
                  0)
            << error.what();
    }
    row.set_image("anything");  // no imageView: nothing happens

    QVariantMap no_padding = item();
    no_padding.remove("padding");
    try {
        // Padding has no default, unlike textfield_padding, so the constructor itself throws.
        LXOutlineCustomCellView broken(no_padding);
        ADD_FAILURE();
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(QString(error.what()).indexOf("Nil value for item[:padding] \n"), 0) << error.what();
    }
    QVariantMap no_frame = item();
    no_frame.remove("frame");
    // The braces create a temporary; with parentheses the statement would be read as declaring a
    // variable called no_frame.
    EXPECT_THROW(LXOutlineCustomCellView{no_frame}, std::runtime_error);
}

TEST(LXOutlineCustomCellView, CheckboxReportsToTheRowUnderTheRowsName)
{
    RecordRecorder recorder;
    LXOutlineCustomCellView row(item({{"datatype", "boolean"}}));
    auto *box = static_cast<QCheckBox *>(row.get_view("a"));
    box->click();
    EXPECT_TRUE(recorder.records.isEmpty()) << "the row has no notification name of its own";
    // The name is set after the checkbox was built and still takes effect, so it is looked up at
    // the time of the click.
    row.set_notification_name(ViewTestModel::NOTIFICATION);
    box->click();
    // The first click ticked the box without a record, and the second unticks it, hence the value
    // 0.
    EXPECT_EQ(recorder.last(), record("a", 0));
}

namespace {

// Hands out a popover that the test owns and sets, null until then to act as a controller without
// one, and a content widget that lives as long as the controller.
struct TestPopoverController : LXPopoverController {
    QWidget *popover() override { return popover_widget; }
    QWidget *view() override { return &content; }
    QWidget *popover_widget = nullptr;
    QWidget content;
};

}  // namespace

TEST(LXExpandableCustomCellView, MissingControllerOrPopoverDoesNothing)
{
    LXExpandableCustomCellView row(item());
    QWidget stranger;
    // An unknown view yields a null string instead of an exception, unlike set_value with an
    // unknown name.
    EXPECT_TRUE(row.key_for_viewobject(&stranger).isNull());
    EXPECT_EQ(row.show_popup(nullptr), nullptr);
    TestPopoverController empty;
    EXPECT_EQ(row.show_popup(&empty), nullptr);
    EXPECT_TRUE(row.key_for_viewobject(&stranger).isNull()) << "a view without a registry names nothing";
}

TEST(LXExpandableCustomCellView, NamesReachIntoThePopoverAfterTheRowsOwn)
{
    LXExpandableCustomCellView row(item());
    TestPopoverController controller;
    // Without a parent the popup is a window of its own, so it can become visible although the row
    // is never shown.
    QWidget popover(nullptr, Qt::Popup);
    controller.popover_widget = &popover;
    // The content needs a mixin of its own, because the lookup goes through its registry of
    // children.
    LXMosaNSView::make_mosa_nsview(&controller.content);
    auto *x = new QWidget;
    LXMosaNSView::of(&controller.content)->add_contained_subview(x, "x");
    // Registers the row's label a second time under another name; the lookup must still answer
    // "a_cell", which shows that the row's registry is asked first.
    LXMosaNSView::of(&controller.content)->add_view_to_container(row.get_view("a_cell"), "other_name");

    EXPECT_EQ(row.show_popup(&controller), &popover);
    EXPECT_EQ(row.popover_controller(), &controller);
    EXPECT_TRUE(popover.isVisible());
    // The row itself does not hold x, so its name can only come from the content of the controller
    // just shown.
    EXPECT_EQ(row.key_for_viewobject(x), "x");
    EXPECT_EQ(row.key_for_viewobject(row.get_view("a_cell")), "a_cell");
    QWidget stranger;
    EXPECT_TRUE(row.key_for_viewobject(&stranger).isNull());
    popover.hide();
}
