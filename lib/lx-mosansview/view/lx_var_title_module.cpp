/*
 * Stores an object's name and fills in a default on the first request.
 */
#include "lx_var_title_module.hpp"

#include "platform/text/icu_text.hpp"

QString LXVarTitleModule::var_title()
{
    // Tests for null, not empty: an empty but non-null name is kept as given.
    if (var_title_.isNull())
        var_title_ = default_view_name(inspection_text());
    return var_title_;
}

QString LXVarTitleModule::set_var_title(const QString &name)
{
    var_title_ = name;
    return name;
}

QString LXVarTitleModule::default_view_name(const QString &inspection_text)
{
    static const platform::text::Regex nonWord(QStringLiteral("[\\W]"));
    return QStringLiteral("default_view_name") + nonWord.replaceAllLiteral(inspection_text, QString());
}
