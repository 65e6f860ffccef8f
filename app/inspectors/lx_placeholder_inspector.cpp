/*
 * Describes a single label whose text is the title given at construction, the same string
 * ui_title() returns, so the heading and the content read alike.
 */
#include "inspectors/lx_placeholder_inspector.hpp"

LXPlaceholderInspector::LXPlaceholderInspector(LXWindowControllerInterface *owner, const QString &title,
                                               QObject *parent)
    : LXKestroInspectorViewController(owner, parent), title_(title)
{
}

QVariantList LXPlaceholderInspector::view_configs()
{
    return {QVariantMap{{QStringLiteral("var_title"), QStringLiteral("placeholder_label")},
                        {QStringLiteral("viewtype"), QStringLiteral("label")},
                        {QStringLiteral("ui_title"), title_}}};
}
