#include "platform/rich_text/font_provider.hpp"

#include <QGuiApplication>

namespace platform {

namespace {

bool namedIn(const QString &family, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// The fallbacks go into Qt's substitution table rather than into each font's family list: Qt
// looks every family of a font's list up in that table again whenever a text layout asks for the
// font at its paint device's resolution, once per run of text: with four families in the list,
// a twentieth of laying out a long exercise. The table also lends the fallbacks to any other font
// of the family.
void FontProvider::registerFallbacks(const QString &family, QFont::StyleHint hint)
{
    if (!QFont::substitutes(family).isEmpty())
        return;
    QStringList fallbacks;
    for (const QString &fallback : fallbackFamilies(hint))
        if (fallback.compare(family, Qt::CaseInsensitive) != 0)
            fallbacks << fallback;
    QFont::insertSubstitutions(family, fallbacks);
}

QFont::StyleHint FontProvider::styleHint(const QString &family)
{
    if (namedIn(family, {"Times", "Times New Roman", "Georgia", "Palatino", "serif"}))
        return QFont::Serif;
    if (namedIn(family, {"Courier", "Courier New", "Menlo", "Monaco", "monospace"}))
        return QFont::Monospace;
    return QFont::SansSerif;
}

QStringList FontProvider::fallbackFamilies(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif:
        return {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")};
    case QFont::Monospace:
    case QFont::TypeWriter:
        return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                QStringLiteral("Nimbus Mono PS")};
    default:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")};
    }
}

QFont FontProvider::font(const QString &family, qreal pointSize, QFont::Weight weight, bool italic)
{
    const QFont base = QGuiApplication::instance() ? QGuiApplication::font() : QFont();
    const QString requested = family.isEmpty() ? base.family() : family;
    const QFont::StyleHint hint = styleHint(requested);

    QFont result(base);
    registerFallbacks(requested, hint);
    result.setFamilies({requested});
    result.setStyleHint(hint, QFont::PreferDefault);
    if (pointSize > 0)
        result.setPointSizeF(pointSize);
    result.setWeight(weight);
    result.setItalic(italic);
    return result;
}

}  // namespace platform
