#pragma once
// The view factory: turns view descriptions into views by their `viewtype`, one creator per kind.
// It only builds; registering the views by name and adding them to the view hierarchy belong to
// the container (LXViewContainerModule, LXMosaNSView).
//
// Layering of defaults, the caller's description always winning (a present nil included):
//   an item of a list passed to create_views is merged over default_view_config();
//   a creator merges its kind's own defaults under what it receives;
//   after create_view_from_config the view's description is exactly what that method received,
//   without the kind's defaults.

#include "lx_view_config.hpp"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QObject;
class QWidget;

class LXViewFactoryModule {
public:
    virtual ~LXViewFactoryModule() = default;

    // One view per description, in order. Throws std::invalid_argument ("Expected Array,
    // received <type>", also logged as a warning) when `descriptions` is not a list, and
    // std::runtime_error for an entry that is no description. The views belong to the caller.
    QList<QWidget *> create_views(const QVariant &descriptions);
    QVariantMap default_view_config();
    QWidget *create_view_from_config(const LXViewConfig &config);

    QWidget *create_checkbox(const LXViewConfig &config);
    QWidget *create_label(const LXViewConfig &config);
    QWidget *create_slider(const LXViewConfig &config);
    // A one-line LXTextField, or an LXWrappingTextField when the description's `wraps` is true.
    QWidget *create_textfield(const LXViewConfig &config);
    QWidget *create_pathfield(const LXViewConfig &config);
    QWidget *create_popupbutton(const LXViewConfig &config);
    QWidget *create_radiobutton(const LXViewConfig &config);
    QWidget *create_button(const LXViewConfig &config);
    QWidget *create_imageview(const LXViewConfig &config);
    QWidget *create_button_pane(const LXViewConfig &config);
    QWidget *create_confirm_button_pane(const LXViewConfig &config);
    QWidget *create_stack_view(const LXViewConfig &config);
    QWidget *create_horizontal_line(const LXViewConfig &config);

    // The kinds the factory itself knows.
    static QStringList kinds();
    // The Documents folder of the home folder, absolute and with symbolic links resolved.
    static QString documents_folder();

protected:
    // The container that builds: the default target of the views' actions.
    virtual QObject *factory_object() const = 0;
    // A class adds a kind of its own (or replaces one) by answering it here; null for a kind it
    // does not build itself.
    virtual QWidget *create_own_kind(const QString &kind, const LXViewConfig &config)
    {
        Q_UNUSED(kind);
        Q_UNUSED(config);
        return nullptr;
    }

private:
    QWidget *create_by_kind(const QString &kind, const LXViewConfig &config, bool &known);
    void report_unknown_kind(const QString &creator, const LXViewConfig &config) const;
};
