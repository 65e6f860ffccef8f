/*
 * Holds a view's description as a map of keys to variants and defines how its values are read. A
 * default-constructed description starts from the shared defaults, while one built from a map
 * holds just what the map holds. The static helpers settle what counts as nil or true, and turn
 * values into text and rectangles, so that views read descriptions alike.
 */
#include "lx_view_config.hpp"

#include <QLocale>
#include <QRect>
#include <cmath>

const QVariantMap LXViewConfig::DEFAULT_CONFIG = LXViewConfig::make_default_config();

QVariantMap LXViewConfig::make_default_config()
{
    return {
        {QStringLiteral("app_delegate_action"), QVariant()},
        {QStringLiteral("var_title"), QStringLiteral("lxviewconfig_unnamed_view")},
        {QStringLiteral("ui_title"), QVariant()},
        {QStringLiteral("icon"), false},
        {QStringLiteral("has_page_pointer"), false},
        {QStringLiteral("selectable"), false},
        {QStringLiteral("frame"), rect_value(QRectF(0, 0, 200, 18))},
        {QStringLiteral("top_border"), false},
        {QStringLiteral("expandable"), false},
        {QStringLiteral("key_equivalent"), QVariant()},
        {QStringLiteral("padding"), 8},
        {QStringLiteral("textfield_padding"), 2},
        {QStringLiteral("value"), QVariant()},
        {QStringLiteral("view_config"), QVariantMap()},
        {QStringLiteral("views"), QVariantList()},
    };
}

LXViewConfig::LXViewConfig() : config_(DEFAULT_CONFIG) {}

// Defaults are not filled in here, so a key missing from the map stays Absent; merged adds them.
LXViewConfig::LXViewConfig(const QVariantMap &config) : config_(config) {}

QVariant LXViewConfig::set(const QString &key, const QVariant &value)
{
    config_.insert(key, value);  // detaches from DEFAULT_CONFIG, which therefore never changes
    return value;
}

bool LXViewConfig::is_nil(const QVariant &value)
{
    return value.isNull();
}

bool LXViewConfig::truthy(const QVariant &value)
{
    if (is_nil(value))
        return false;
    // Only nil and false are untrue: 0 and an empty string count as true.
    return value.typeId() != QMetaType::Bool || value.toBool();
}

LXViewConfig::KeyState LXViewConfig::state(const QString &key) const
{
    // Looks the key up without inserting it, which keeps a missing key apart from one stored as
    // nil.
    const auto found = config_.constFind(key);
    if (found == config_.constEnd())
        return KeyState::Absent;
    if (is_nil(*found))
        return KeyState::Nil;
    if (found->typeId() == QMetaType::Bool && !found->toBool())
        return KeyState::False;
    return KeyState::Set;
}

bool LXViewConfig::is_not_nil(const QString &key) const
{
    // A stored false counts as not nil, unlike in truthy.
    const KeyState s = state(key);
    return s == KeyState::False || s == KeyState::Set;
}

// The description wins for every key it has, even with a nil value: a nil padding replaces the
// default 8. Nested maps and lists are replaced whole, not merged.
QVariantMap LXViewConfig::merged(const QVariantMap &defaults, const QVariantMap &description)
{
    QVariantMap result = defaults;
    for (auto it = description.constBegin(); it != description.constEnd(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

QString LXViewConfig::text_form(const QVariant &value)
{
    if (is_nil(value))
        return QString("");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers keep one decimal, so 3.0 gives "3.0" and not "3". The bound keeps the cast
        // within qint64; from 1e15 on, and for fractions, infinities and NaN, the shortest exact
        // form is used.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d)) + QStringLiteral(".0");
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.toString();
    }
}

QRectF LXViewConfig::rect(const QVariant &value)
{
    if (value.typeId() == QMetaType::QRectF)
        return value.toRectF();
    if (value.typeId() == QMetaType::QRect)
        return QRectF(value.toRect());
    // Otherwise expects the nested form made by rect_value, [[x, y], [width, height]], such as
    // [[0, 0], [200, 18]]. Any other shape gives an empty rectangle.
    const QVariantList parts = value.toList();
    if (parts.size() != 2)
        return {};
    const QVariantList origin = parts[0].toList();
    const QVariantList size = parts[1].toList();
    if (origin.size() != 2 || size.size() != 2)
        return {};
    return QRectF(origin[0].toDouble(), origin[1].toDouble(), size[0].toDouble(), size[1].toDouble());
}

QVariant LXViewConfig::rect_value(const QRectF &rect)
{
    return QVariantList{QVariantList{rect.x(), rect.y()}, QVariantList{rect.width(), rect.height()}};
}

std::optional<LXViewConfig> LXViewConfig::from_variant(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return LXViewConfig(value.toMap());
    // The exact type is required as well, since canConvert alone also accepts types that merely
    // convert.
    if (value.canConvert<LXViewConfig>() && value.metaType() == QMetaType::fromType<LXViewConfig>())
        return value.value<LXViewConfig>();
    return std::nullopt;
}
