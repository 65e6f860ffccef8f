#pragma once
// Localisation: an English text is looked up in the main bundle's string table and its
// placeholders are filled with the given arguments. The formatter only ever reads arguments that
// were given, so texts that come from the user (task texts with a "%" in them) are safe.

#include <QString>
#include <QStringList>
#include <concepts>

// Fills the placeholders of `format`: "%@" takes the next argument and "%n$@" the n-th (from 1),
// each only when that argument exists; "%%" gives "%". Every other "%" sequence, and a
// placeholder without an argument, is copied as it stands. Arguments are inserted verbatim.
QString format_string(const QString &format, const QStringList &args = {});

// The localised text of `key` (the key itself when the table has no entry), formatted with `args`.
// It is formatted at every call, so "%%" always comes out as "%".
QString loc_str(const QString &key, const QStringList &args);

template <typename... Args>
requires(std::convertible_to<const Args &, QString> &&...) QString loc_str(const QString &key, const Args &...args)
{
    return loc_str(key, QStringList{QString(args)...});
}

// Mixin giving an object the operation loc_str; it gives the same text as the free function.
class LXLocalizationModule {
public:
    template <typename... Args>
    requires(std::convertible_to<const Args &, QString> &&...) QString loc_str(const QString &key, const Args &...args)
    const { return ::loc_str(key, args...); }
    QString loc_str(const QString &key, const QStringList &args) const { return ::loc_str(key, args); }

protected:
    ~LXLocalizationModule() = default;
};
