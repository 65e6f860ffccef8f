#pragma once
// Holds a registry of named children and lays them out with visual-format strings that name
// them. Every holder of the registry is a view factory too.

#include "lx_layout_bridge.hpp"
#include "lx_view_container.hpp"
#include "lx_view_factory_module.hpp"
#include "mosansview/module/lx_debug_module.hpp"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QWidget;

class LXViewContainerModule : public LXViewFactoryModule, public LXDebugModule {
public:
    ~LXViewContainerModule() override;

    // The registry, made empty on first use.
    LXViewContainer &contained_views();
    const LXViewContainer &contained_views() const;
    // A new, empty registry; the views of the former one stay where they are in the hierarchy.
    LXViewContainer &init_contained_views();

    virtual QString key_for_viewobject(const QWidget *view) const;
    QWidget *get_view(const QString &name) const;
    // Whether the text form of `name` is a registered name.
    bool includes_view(const QVariant &name) const;

    // Builds one view per description and registers each under the `var_title` of the description
    // as given; returns the whole registry. A description without a name ends it with the
    // registration error; the views of the descriptions before it stay registered.
    LXViewContainer &create_contained_views(const QVariant &descriptions);
    // Registers a child: makes it configurable, places it by constraints only, sets the owner's
    // attribute of that name and stores it in the registry. Throws std::runtime_error for a
    // missing or empty name ("View without view name added for ...") and for a name that cannot
    // name an attribute. Does not add the view to the hierarchy.
    QWidget *add_view_to_container(QWidget *view, const QString &name);
    // Removes every entry and its view from the view hierarchy; the views are disposed of.
    LXViewContainer &remove_all_subviews();
    // Removes the entry and hands its view to the caller; the view stays in the hierarchy.
    QWidget *remove_view_from_container(const QString &name);

    // The owner's attribute named after a registered child (kept after the entry is removed).
    QWidget *attribute(const QString &name) const;

    // Asks every registered child to lay itself out, in registry order; a child without a layout
    // of its own passes the request on to its children.
    virtual void set_constraints();
    // Adds the constraints of a visual-format text, a list of texts and entry maps ({constraint,
    // options, metrics, target_object}), or nothing for nil. A failing entry is reported by one
    // logged message (its framed failure report) and the others still apply. Returns the
    // normalised entries. Throws std::runtime_error, applying nothing, for a specification of
    // another kind.
    QVariantList add_constraints(const QVariant &specification);
    void line_up_views_horizontally();
    QStringList line_up_views_horizontally_constraint();
    void line_up_views_vertically();
    QString line_up_views_vertically_constraint();

    void debug_views();
    // An outline of the children: "\n", name, ": ", the child's own outline indented by a tab.
    QString inspect();

protected:
    // The owner's name (for the failure report) and the view that receives constraints by
    // default (null for an owner that is not a view).
    virtual QString container_name() = 0;
    virtual QWidget *container_widget() const = 0;
    // Called when the owner's attribute of that name is set; owners with typed members take the
    // view here.
    virtual void did_set_attribute(const QString &name, QWidget *view)
    {
        Q_UNUSED(name);
        Q_UNUSED(view);
    }

private:
    static QVariantList normalised_constraint_entries(const QVariant &specification);
    bool add_constraint_entry(const QVariantMap &entry);
    void report_layout_failure(const LXLayoutBridge::Failure &failure, const QVariantMap &entry);

    std::unique_ptr<LXViewContainer> contained_views_;
    QHash<QString, QPointer<QWidget>> attributes_;
};
