#pragma once
// The one place where the view toolkit talks to the platform's layout engine: constraints from
// visual-format strings over a container's named children, the constraints a view holds, and
// taking a child into its parent's constraint layout.

#include "platform/layout/layout_constraint.hpp"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

class QWidget;

class LXLayoutBridge {
public:
    using Constraints = QList<platform::LayoutConstraint>;

    // A failure of the layout engine, with the platform's name for it and its reason.
    struct Failure : std::runtime_error {
        Failure(const QString &name, const QString &reason, const QString &user_info = {})
            : std::runtime_error(reason.toStdString()), name(name), reason(reason), user_info(user_info)
        {
        }
        QString name;
        QString reason;
        QString user_info;
    };

    // The constraints of one visual-format string over the named views. `metrics` maps names to
    // numbers. Throws Failure when the string cannot be read or names what is not given.
    static Constraints constraints_with_visual_format(const QString &format, quint32 options,
                                                      const QVariantMap &metrics,
                                                      const QHash<QString, QWidget *> &views);
    // Installs the constraints as held by `holder`.
    static void add_constraints(QWidget *holder, const Constraints &constraints);
    static Constraints constraints_held_by(const QWidget *holder);
    static void remove_constraints_held_by(const QWidget *holder);
    static void activate_constraints(QWidget *holder, const Constraints &constraints);
    static void deactivate_constraints(const Constraints &constraints);

    // Marks the view as placed by constraints only (not by its frame) and, when it already has a
    // parent, takes it into the parent's constraint layout under `name`.
    static void use_constraints_only(QWidget *view, const QString &name = {});
    static bool uses_constraints_only(const QWidget *view);
    // Makes `view` a child of `parent` and shows it; a view placed by constraints joins the
    // parent's constraint layout, any other keeps its frame.
    static void add_subview(QWidget *parent, QWidget *view, const QString &name = {});

    static bool has_ambiguous_layout(const QWidget *view);
};
