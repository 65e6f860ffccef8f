#pragma once
// Gives an object its name. An object that was never named (or was named nil) answers a default
// name of its own: "default_view_name" followed by its inspection text ("#<Class:0x...>") with
// every non-word character removed, computed once and then kept.

#include <QString>

class LXVarTitleModule {
public:
    virtual ~LXVarTitleModule() = default;

    QString var_title();
    QString set_var_title(const QString &name);
    // Whether a name is stored (given, or a default already computed).
    bool has_stored_var_title() const { return !var_title_.isNull(); }

    static QString default_view_name(const QString &inspection_text);

protected:
    // "#<", the class name, ":", the object's address as "0x" and hexadecimal digits, ">".
    virtual QString inspection_text() const = 0;

private:
    QString var_title_;
};
