/*
 * Builds widgets from descriptions. create_views() lays each description over the general defaults
 * and hands it to create_view_from_config(), which finds a creator by the "viewtype" text, falls
 * back to a label for an unknown kind and finally attaches the description to the view. Kinds of
 * the owner are asked for before the table of built-in ones. Most creators lay the description
 * over a second set of defaults of their own, so a value from the general defaults wins over a
 * creator's. Views are made without a parent, and whoever receives them must place or delete them.
 */
#include "lx_view_factory_module.hpp"

#include "lx_button_pane.hpp"
#include "lx_checkbox_view.hpp"
#include "lx_horizontal_line.hpp"
#include "lx_label_view.hpp"
#include "lx_mosa_nsview.hpp"
#include "lx_path_field.hpp"
#include "lx_pop_up_button.hpp"
#include "lx_radio_button.hpp"
#include "lx_slider_view.hpp"
#include "lx_text_field.hpp"
#include "lx_wrapping_text_field.hpp"
#include "mosansview/module/mosansview_logging.hpp"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <stdexcept>

namespace {

using Creator = QWidget *(LXViewFactoryModule::*)(const LXViewConfig &);

// The kinds the factory builds, by name; nothing but these names reaches a creator, so a kind
// such as "views" or "view_from_config" cannot call the factory's own operations.
const std::map<QString, Creator> &creators()
{
    // Built once, on the first call. The map is sorted, so kinds() lists the names alphabetically
    // and not in the order written here.
    static const std::map<QString, Creator> table{
        {QStringLiteral("checkbox"), &LXViewFactoryModule::create_checkbox},
        {QStringLiteral("label"), &LXViewFactoryModule::create_label},
        {QStringLiteral("slider"), &LXViewFactoryModule::create_slider},
        {QStringLiteral("textfield"), &LXViewFactoryModule::create_textfield},
        {QStringLiteral("pathfield"), &LXViewFactoryModule::create_pathfield},
        {QStringLiteral("popupbutton"), &LXViewFactoryModule::create_popupbutton},
        {QStringLiteral("radiobutton"), &LXViewFactoryModule::create_radiobutton},
        {QStringLiteral("button"), &LXViewFactoryModule::create_button},
        {QStringLiteral("imageview"), &LXViewFactoryModule::create_imageview},
        {QStringLiteral("button_pane"), &LXViewFactoryModule::create_button_pane},
        {QStringLiteral("confirm_button_pane"), &LXViewFactoryModule::create_confirm_button_pane},
        {QStringLiteral("stack_view"), &LXViewFactoryModule::create_stack_view},
        {QStringLiteral("horizontal_line"), &LXViewFactoryModule::create_horizontal_line},
    };
    return table;
}

QVariantMap with_defaults(const QVariantMap &defaults, const LXViewConfig &config)
{
    // Defaults give way key by key, also to a nil: a label described with {font: nil} gets a nil
    // font, and only a description without the key gets the default.
    return LXViewConfig::merged(defaults, config.to_h());
}

QVariantMap label_defaults()
{
    // The sidebar's geometry is laid out one point to the pixel, so its text sizes are too:
    // a 12-point font of the desktop's 96 dpi would be a third larger than the controls
    // were measured for, and long labels would be cut off at the sidebar's edge.
    QFont font = QApplication::font();
    // Font and palette are read on each call, so labels made after a change of the application's
    // style pick it up.
    font.setPixelSize(12);
    return {{QStringLiteral("font"), font},
            {QStringLiteral("drawsbackground"), false},
            {QStringLiteral("bezeled"), false},
            {QStringLiteral("bordered"), false},
            {QStringLiteral("editable"), false},
            {QStringLiteral("text_color"), QApplication::palette().color(QPalette::WindowText)}};
}

QVariantMap text_field_defaults(const QVariant &value)
{
    // The value passed in shows only when the description has no "value" key. Descriptions coming
    // through create_views() always have one, "defstr" if nothing else was given, so this default
    // serves direct calls of the creators.
    return {{QStringLiteral("text_color"), QVariant()},
            {QStringLiteral("value"), value},
            {QStringLiteral("editable"), true},
            {QStringLiteral("delegate"), QVariant()}};
}

QString printed(const QVariantMap &map)
{
    QString text;
    QDebug(&text).noquote().nospace() << map;
    return text;
}

}  // namespace

QStringList LXViewFactoryModule::kinds()
{
    QStringList result;
    for (const auto &entry : creators())
        result.append(entry.first);
    return result;
}

QString LXViewFactoryModule::documents_folder()
{
    const QString path = QDir::homePath() + QStringLiteral("/Documents/");
    // canonicalFilePath() resolves links but is empty for a folder that does not exist. The
    // fallback then gives the cleaned absolute path, so with a home of /home/u both ways yield
    // /home/u/Documents, without the closing slash, when no links are involved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

QVariantMap LXViewFactoryModule::default_view_config()
{
    // A description that names no kind becomes a label through this map. When factory_object() is
    // null, the target is a null pointer and counts as nil.
    return {{QStringLiteral("datatype"), QStringLiteral("string")},
            {QStringLiteral("value"), QStringLiteral("defstr")},
            {QStringLiteral("viewtype"), QStringLiteral("label")},
            {QStringLiteral("ui_title"), QString("")},
            {QStringLiteral("action"), QStringLiteral("handle_notification:")},
            {QStringLiteral("action_target"), QVariant::fromValue<QObject *>(factory_object())}};
}

QList<QWidget *> LXViewFactoryModule::create_views(const QVariant &descriptions)
{
    // Only a QVariantList is accepted; a text list or a single description map is refused although
    // it could be converted. An empty list is valid and gives no views.
    if (descriptions.typeId() != QMetaType::QVariantList) {
        const QString message = QStringLiteral("Expected Array, received ") +
                                QString::fromLatin1(descriptions.isValid() ? descriptions.typeName() : "nil");
        qCWarning(mosansviewLog, "%s", qUtf8Printable(message));
        throw std::invalid_argument(message.toStdString());
    }
    QList<QWidget *> views;
    try {
        for (const QVariant &entry : descriptions.toList()) {
            const std::optional<LXViewConfig> description = LXViewConfig::from_variant(entry);
            if (!description)
                throw std::runtime_error(("A view description must be a map, received " +
                                          QString::fromLatin1(entry.isValid() ? entry.typeName() : "nil"))
                                             .toStdString());
            views.append(create_view_from_config(LXViewConfig::merged(default_view_config(), description->to_h())));
        }
    } catch (...) {
        // The call delivers all views or none. When a later description fails, the views already
        // built would be unreachable for the caller, so those without a parent are deleted before
        // the error goes on.
        for (QWidget *view : views) {
            if (!view->parentWidget())
                delete view;
        }
        throw;
    }
    return views;
}

QWidget *LXViewFactoryModule::create_view_from_config(const LXViewConfig &config)
{
    // An explicit nil kind overrides the default "label" and becomes the empty text. That matches
    // no table entry, so unless the owner builds it, the result is still a label, but with a
    // warning about "create_".
    const QString kind =
        LXViewConfig::is_nil(config["viewtype"]) ? QString("") : LXViewConfig::text_form(config["viewtype"]);
    bool known = false;
    QWidget *view = create_by_kind(kind, config, known);
    if (!known) {
        report_unknown_kind(QStringLiteral("create_") + kind, config);
        // Called directly, so the fallback is the built-in label even where the owner has its own
        // "label" kind.
        view = create_label(config);
    }
    // The view receives the description as it came in, without the defaults its creator added.
    // Kinds made from plain Qt widgets, such as button and imageview, get their description only
    // here.
    LXMosaNSView::make_mosa_nsview(view, config);
    return view;
}

QWidget *LXViewFactoryModule::create_by_kind(const QString &kind, const LXViewConfig &config, bool &known)
{
    // The owner comes first and can therefore replace a built-in kind by returning a view for its
    // name. A null answer means the owner does not build that kind and leads on to the table.
    if (QWidget *own = create_own_kind(kind, config)) {
        known = true;
        return own;
    }
    const auto found = creators().find(kind);
    // The flag tells a missing kind apart from a creator's result. It also guards the call,
    // because found must not be dereferenced at the end of the table.
    known = found != creators().end();
    return known ? (this->*(found->second))(config) : nullptr;
}

void LXViewFactoryModule::report_unknown_kind(const QString &creator, const LXViewConfig &config) const
{
    const QObject *owner = factory_object();
    // metaObject() gives the class of the actual object, so a report names the derived owner and
    // not this base.
    const QString owner_class = owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("nil");
    qCWarning(mosansviewLog, "%s undefined %s for config: \n%s", qUtf8Printable(owner_class), qUtf8Printable(creator),
              qUtf8Printable(printed(config.to_h())));
}

QWidget *LXViewFactoryModule::create_checkbox(const LXViewConfig &config)
{
    auto *view = new LXCheckboxView;
    view->init_with_config(with_defaults({{QStringLiteral("imageposition"), LXCheckboxView::NSImageRight}}, config));
    return view;
}

QWidget *LXViewFactoryModule::create_label(const LXViewConfig &config)
{
    auto *view = new LXLabelView;
    view->init_with_config(with_defaults(label_defaults(), config));
    return view;
}

QWidget *LXViewFactoryModule::create_slider(const LXViewConfig &config)
{
    auto *view = new LXSliderView;
    // Each setting can be overridden alone: {max_value: 10} keeps the minimum of 0 and the
    // starting value of 5.
    view->init_with_config(with_defaults({{QStringLiteral("min_value"), 0},
                                          {QStringLiteral("max_value"), 20},
                                          {QStringLiteral("number_of_ticks"), 20},
                                          {QStringLiteral("setAllowsTickMarkValuesOnly"), true},
                                          {QStringLiteral("slider_value"), 5}},
                                         config));
    return view;
}

QWidget *LXViewFactoryModule::create_textfield(const LXViewConfig &config)
{
    const LXViewConfig described(with_defaults(text_field_defaults(QStringLiteral("Enter text here")), config));
    // An absent, nil or false "wraps" selects the single-line field. Both classes receive the same
    // completed description.
    if (LXViewConfig::truthy(config["wraps"])) {
        auto *view = new LXWrappingTextField;
        view->init_with_config(described);
        return view;
    }
    auto *view = new LXTextField;
    view->init_with_config(described);
    return view;
}

QWidget *LXViewFactoryModule::create_pathfield(const LXViewConfig &config)
{
    auto *view = new LXPathField;
    view->init_with_config(with_defaults(text_field_defaults(documents_folder()), config));
    return view;
}

QWidget *LXViewFactoryModule::create_popupbutton(const LXViewConfig &config)
{
    auto *view = new LXPopUpButton;
    // A description must say {pulls_down: false} to get the other behaviour; leaving the key out
    // keeps true.
    view->init_with_config(with_defaults({{QStringLiteral("pulls_down"), true}}, config));
    return view;
}

QWidget *LXViewFactoryModule::create_radiobutton(const LXViewConfig &config)
{
    auto *view = new LXRadioButton;
    view->init_with_config(config);
    return view;
}

QWidget *LXViewFactoryModule::create_button(const LXViewConfig &config)
{
    // The platform's rounded push button; the bezel style is kept for whoever draws it.
    const QVariantMap merged =
        with_defaults({{QStringLiteral("bezel_style"), QStringLiteral("NSRoundedBezelStyle")}}, config);
    auto *view = new QPushButton;
    view->setProperty("bezel_style", merged.value(QStringLiteral("bezel_style")));
    // A nil title becomes an empty text.
    view->setText(LXViewConfig::text_form(config["ui_title"]));
    return view;
}

QWidget *LXViewFactoryModule::create_imageview(const LXViewConfig &config)
{
    const QVariantMap merged =
        with_defaults({{QStringLiteral("frame"), LXViewConfig::rect_value(QRectF(0, 0, 16, 16))}}, config);
    auto *view = new QLabel;
    // Without a "frame" the view is 16 by 16 at the origin. Fractions are rounded to whole pixels,
    // and a frame that cannot be read gives an empty rectangle, not the default one.
    view->setGeometry(LXViewConfig::rect(merged.value(QStringLiteral("frame"))).toRect());
    return view;
}

QWidget *LXViewFactoryModule::create_button_pane(const LXViewConfig &config)
{
    auto *pane = new LXButtonPane;
    pane->init_with_config(config);
    const QVariantMap merged = with_defaults({{QStringLiteral("enabled"), true}}, config);
    // A missing key means enabled, but a nil given explicitly replaces the default true and
    // disables the pane, as false does.
    pane->set_enabled(LXViewConfig::truthy(merged.value(QStringLiteral("enabled"))));
    return pane;
}

QWidget *LXViewFactoryModule::create_confirm_button_pane(const LXViewConfig &config)
{
    // The cast holds because create_button_pane() makes an LXButtonPane; if that class changes,
    // this line must change with it.
    auto *pane = static_cast<LXButtonPane *>(create_button_pane(config));
    // The two actions are independent, so a pane may set just one. A target that is missing is
    // passed as a null pointer.
    if (!LXViewConfig::is_nil(config["cancel_action"]))
        pane->set_cancel_action(config["cancel_action"].toString(), config["cancel_target"].value<QObject *>());
    if (!LXViewConfig::is_nil(config["submit_action"]))
        pane->set_submit_action(config["submit_action"].toString(), config["submit_target"].value<QObject *>());
    return pane;
}

QWidget *LXViewFactoryModule::create_stack_view(const LXViewConfig &config)
{
    auto *pane = new LXButtonPane;
    pane->init_with_config(config);
    const QVariantMap merged =
        with_defaults({{QStringLiteral("gravity"), LXNSStackViewModule::NSStackViewGravityBottom}}, config);
    pane->set_gravity(LXNSStackViewModule::gravity_from(merged.value(QStringLiteral("gravity"))));
    // No default is merged for the orientation: when the description yields none, the pane keeps
    // the one it was set up with.
    if (const auto orientation = LXNSStackViewModule::orientation_from(config["orientation"]))
        pane->setOrientation(*orientation);
    return pane;
}

QWidget *LXViewFactoryModule::create_horizontal_line(const LXViewConfig &)
{
    // The line takes nothing from the description at this point; create_view_from_config()
    // attaches it afterwards.
    return new LXHorizontalLine;
}
