#pragma once
// A table row built from an item description: a label with the item's title ("<name>_cell"), a
// checkbox for a "boolean" item (named after the item), the item's own children, and a grey page
// pointer at the right end when the item asks for one. Horizontal margins come from the item's
// `padding`, vertical ones from `textfield_padding`, `page_pointer_padding` and
// `standard_padding` (3, 3 and 4 where absent or false).
//
// The row works on its own copy of the item: the caller's description is never changed, so one
// item can describe any number of rows. A row holds at most one page pointer.

#include "lx_mosa_nsview_of.hpp"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;

class LXOutlineCustomCellView : public QWidget, public LXMosaNSViewOf<LXOutlineCustomCellView> {
    Q_OBJECT
public:
    static inline const QString PAGE_POINTER = QStringLiteral("page_pointer");

    // Builds the row. Throws std::runtime_error for an item without `padding` (after the children
    // were built) and for one without `frame` or `var_title`.
    explicit LXOutlineCustomCellView(const QVariantMap &item, QWidget *parent = nullptr);

    // The row's copy of the item: the generated `views` and the vertical margins filled in.
    const LXViewConfig &config() const { return config_; }
    const QStringList &visual_formats() const { return visual_formats_; }
    // The item's rectangle, whatever geometry the table gives the row.
    QRectF frame() const;
    bool isEmphasized() const { return true; }

    // Shows the text form of the value in the child of that name. Throws std::runtime_error for a
    // name under which no child is registered.
    void set_value(const QString &name, const QVariant &value);
    QWidget *create_page_pointer(const LXViewConfig &config);
    QVariantMap horizontal_view_padding() const;
    QVariantList config_custom_cell();
    static void style_text(QWidget *text_field);
    QList<QWidget *> create_contained_subviews(const QVariant &descriptions) override;
    void set_constraints() override;
    QString horizontal_visual_format() const;
    // Shows "resources/icons/<name>.png" at 16 by 16 in the row's `imageView`, when it has one.
    void set_image(const QString &name);

    // The vertical string of one child: "V:|-(m)-[name]-(>=m)-|" with the child's top margin.
    QString vertical_format(const QString &name, QWidget *child) const;

    QWidget *page_pointer() const { return page_pointer_; }
    QLabel *image_view() const;

protected:
    QWidget *create_own_kind(const QString &kind, const LXViewConfig &config) override;
    void did_set_attribute(const QString &name, QWidget *view) override;

private:
    void require_item_keys() const;
    void write_vertical_margin_defaults();

    LXViewConfig config_;
    QStringList visual_formats_;
    QPointer<QWidget> page_pointer_;
    QPointer<QWidget> image_view_;
};
