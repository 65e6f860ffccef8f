/*
 * Builds a table row from a private copy of the item. The constructor fixes the order:
 * config_custom_cell writes the full child list into `views`, create_contained_subviews builds
 * those children and collects a horizontal format piece for each, and set_constraints joins the
 * pieces into one horizontal string and adds a vertical string per child. The steps hand their
 * results on through config_, visual_formats_ and the registry behind contained_views(). Later
 * calls such as set_value and set_image look up existing children and change what they show.
 */
#include "lx_outline_custom_cell_view.hpp"

#include "platform/app/control.hpp"
#include "platform/foundation/bundle.hpp"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <stdexcept>

namespace {

QString printed(const QVariant &value)
{
    QString text;
    QDebug(&text).noquote().nospace() << value;
    return text;
}

QPixmap icon(const QString &name)
{
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("png"), QStringLiteral("icons"));
    // An empty path means the icon was not found; callers get a null pixmap.
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

bool is_text_field(const QWidget *child)
{
    return qobject_cast<const QLabel *>(child) || qobject_cast<const QLineEdit *>(child);
}

}  // namespace

LXOutlineCustomCellView::LXOutlineCustomCellView(const QVariantMap &item, QWidget *parent)
    : QWidget(parent), config_(item)
{
    activate_mosa_mixin();
    // Comes before the first read of the frame or the name, so an incomplete item fails before any
    // child is built. `padding` is not checked here.
    require_item_keys();
    setGeometry(frame().toRect());
    config_custom_cell();
    create_contained_subviews(config_["views"]);
    set_constraints();
}

void LXOutlineCustomCellView::require_item_keys() const
{
    if (LXViewConfig::is_nil(config_["frame"]))
        throw std::runtime_error("LXOutlineCustomCellView: the item has no frame");
    if (LXViewConfig::is_nil(config_["var_title"]))
        throw std::runtime_error("LXOutlineCustomCellView: the item has no var_title");
}

QRectF LXOutlineCustomCellView::frame() const
{
    return LXViewConfig::rect(config_["frame"]);
}

// The constructor calls this once. It reads `views` and writes the longer list back, so another
// call would put a second label in front of the first.
QVariantList LXOutlineCustomCellView::config_custom_cell()
{
    const QString name = config_["var_title"].toString();
    QVariantMap label{{QStringLiteral("var_title"), name + QStringLiteral("_cell")},
                      {QStringLiteral("datatype"), QStringLiteral("string")},
                      {QStringLiteral("viewtype"), QStringLiteral("label")}};
    if (config_.contains(QStringLiteral("ui_title")))
        label.insert(QStringLiteral("ui_title"), config_["ui_title"]);
    QVariantList views{label};
    if (config_["datatype"].toString() == QStringLiteral("boolean")) {
        QVariantMap checkbox{{QStringLiteral("var_title"), name},
                             {QStringLiteral("datatype"), QStringLiteral("boolean")},
                             {QStringLiteral("viewtype"), QStringLiteral("checkbox")}};
        if (config_.contains(QStringLiteral("value")))
            checkbox.insert(QStringLiteral("value"), config_["value"]);
        views.append(checkbox);
    }
    // Appending a QVariantList joins its entries to the list one by one; it does not nest the list
    // as a single entry.
    if (!LXViewConfig::is_nil(config_["views"]))
        views.append(config_["views"].toList());
    if (config_.is_set(QStringLiteral("has_page_pointer")))
        views.append(
            QVariantMap{{QStringLiteral("var_title"), PAGE_POINTER}, {QStringLiteral("viewtype"), PAGE_POINTER}});
    config_.set(QStringLiteral("views"), views);
    return views;
}

QList<QWidget *> LXOutlineCustomCellView::create_contained_subviews(const QVariant &descriptions)
{
    QList<QWidget *> views = LXMosaNSView::create_contained_subviews(descriptions);
    // Each piece ends with the flexible gap to the next child: with a padding of 5, child a gives
    // "[a]-(>=5)-". The gap after the last child is cut off again in horizontal_visual_format.
    for (const QString &name : contained_views().keys())
        visual_formats_.append(QStringLiteral("[") + name + QStringLiteral("]") +
                               horizontal_view_padding().value(QStringLiteral("center")).toString());
    return views;
}

QVariantMap LXOutlineCustomCellView::horizontal_view_padding() const
{
    const QVariant padding = config_["padding"];
    if (LXViewConfig::is_nil(padding)) {
        const QString item = printed(config_.to_h()).replace(QStringLiteral(":"), QStringLiteral("\n:"));
        throw std::runtime_error(("Nil value for item[:padding] \n" + item).toStdString());
    }
    const QString p = LXViewConfig::text_form(padding);
    return {{QStringLiteral("left"), QStringLiteral("-(") + p + QStringLiteral(")-")},
            {QStringLiteral("center"), QStringLiteral("-(>=") + p + QStringLiteral(")-")},
            {QStringLiteral("right"), QStringLiteral("-(") + p + QStringLiteral(")-")}};
}

// With children a and b and a padding of 5, the joined pieces are "[a]-(>=5)-[b]-(>=5)-". Cutting
// the last gap and adding the fixed right margin gives "H:|-(5)-[a]-(>=5)-[b]-(5)-|".
QString LXOutlineCustomCellView::horizontal_visual_format() const
{
    const QVariantMap padding = horizontal_view_padding();
    const QString center = padding.value(QStringLiteral("center")).toString();
    QString format =
        QStringLiteral("H:|") + padding.value(QStringLiteral("left")).toString() + visual_formats_.join(QString());
    if (format.endsWith(center))
        format.chop(center.size());
    return format + padding.value(QStringLiteral("right")).toString() + QStringLiteral("|");
}

void LXOutlineCustomCellView::write_vertical_margin_defaults()
{
    const std::pair<const char *, int> defaults[] = {
        {"textfield_padding", 3}, {"page_pointer_padding", 3}, {"standard_padding", 4}};
    for (const auto &[key, value] : defaults) {
        // Only an absent or false key gets the default; in any other state the item's own value
        // stays. This must run before vertical_format, which reads the keys without a fallback.
        const LXViewConfig::KeyState state = config_.state(QString::fromLatin1(key));
        if (state == LXViewConfig::KeyState::Absent || state == LXViewConfig::KeyState::False)
            config_.set(QString::fromLatin1(key), value);
    }
}

QString LXOutlineCustomCellView::vertical_format(const QString &name, QWidget *child) const
{
    // The widget's class is tested before the name, so a page pointer that is a QLabel takes
    // `textfield_padding`.
    const char *key = is_text_field(child)   ? "textfield_padding"
                      : name == PAGE_POINTER ? "page_pointer_padding"
                                             : "standard_padding";
    const QString m = LXViewConfig::text_form(config_[QString::fromLatin1(key)]);
    return QStringLiteral("V:|-(") + m + QStringLiteral(")-[") + name + QStringLiteral("]-(>=") + m +
           QStringLiteral(")-|");
}

void LXOutlineCustomCellView::set_constraints()
{
    write_vertical_margin_defaults();
    // Old constraints go first, so that a repeated call replaces the layout instead of adding a
    // second set to it.
    remove_all_constraints();
    add_constraints(horizontal_visual_format());
    for (const auto &[name, child] : contained_views().entries()) {
        // A visual format refers to a view by its name, so an entry without a name or a widget
        // gets no vertical string.
        if (!name.isEmpty() && child)
            add_constraints(vertical_format(name, child));
    }
}

void LXOutlineCustomCellView::set_value(const QString &name, const QVariant &value)
{
    QWidget *child = get_view(name);
    if (!child) {
        QStringList registry;
        for (const auto &[key, view] : contained_views().entries())
            registry.append(key + QStringLiteral(" => ") + inspection_text_of(view));
        throw std::runtime_error(("LXOutlineCustomCellView::set_value:: View '" + name + "' not found in {" +
                                  registry.join(QStringLiteral(", ")) + "}")
                                     .toStdString());
    }
    const QString text = LXViewConfig::text_form(value);
    // Labels and line edits are tried first, and other children only as a Control, which receives
    // the text form and not the original value. A child that is none of these stays unchanged,
    // without an error.
    if (auto *label = qobject_cast<QLabel *>(child))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(child))
        edit->setText(text);
    else if (platform::Control *control = platform::controlFor(child))
        control->setObjectValue(text);
}

QWidget *LXOutlineCustomCellView::create_own_kind(const QString &kind, const LXViewConfig &config)
{
    return kind == PAGE_POINTER ? create_page_pointer(config) : nullptr;
}

QWidget *LXOutlineCustomCellView::create_page_pointer(const LXViewConfig &)
{
    // One page pointer per row: a second request answers the one already built.
    if (page_pointer_)
        return page_pointer_;
    const QRectF item = frame();
    // A square as high as the row, flush with its right edge: for x 10, width 200 and height 20 it
    // starts at 10 + 200 - 20 = 190 and measures 20 by 20. Its y is 0, whatever the item's own y.
    const QRectF square(item.x() + item.width() - item.height(), 0, item.height(), item.height());
    QWidget *view = create_imageview(QVariantMap{{QStringLiteral("frame"), LXViewConfig::rect_value(square)},
                                                 {QStringLiteral("var_title"), PAGE_POINTER}});
    if (auto *image = qobject_cast<QLabel *>(view)) {
        image->setPixmap(icon(QStringLiteral("page_pointer_grey")));
        image->setAlignment(Qt::AlignCenter);
    }
    // Held in a QPointer, so once the view is deleted the next request builds a new one.
    page_pointer_ = view;
    return view;
}

void LXOutlineCustomCellView::style_text(QWidget *text_field)
{
    text_field->setFont(QFont(QStringLiteral("HelveticaNeue"), 14));
}

void LXOutlineCustomCellView::did_set_attribute(const QString &name, QWidget *view)
{
    if (name == QStringLiteral("imageView"))
        image_view_ = view;
}

QLabel *LXOutlineCustomCellView::image_view() const
{
    // Null when no `imageView` was set, when it has been deleted, or when it is not a QLabel.
    return qobject_cast<QLabel *>(image_view_.data());
}

void LXOutlineCustomCellView::set_image(const QString &name)
{
    QLabel *view = image_view();
    if (!view)
        return;
    const QPixmap pixmap = icon(name);
    // A null pixmap goes in unscaled and clears the picture. Others keep their proportions within
    // the 16 by 16 box: 32 by 16 becomes 16 by 8.
    view->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
