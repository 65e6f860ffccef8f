#pragma once
// One collapsible inspector: a column of its title bar over its content view. Collapsing takes
// the content view out of the column (keeping its controls, values and bindings), expanding puts
// it back below the title bar. The state is the title bar's triangle: off = collapsed.
//
// Named children: "titlebar" and "content_view", registered when the view is first placed in a
// parent (configure runs once; later moves change nothing).

#include "mosansview/view/lx_mosa_nsview_of.hpp"
#include "platform/layout/stack_view.hpp"

#include <QPointer>
#include <QVariant>

class LXInspectorContentView;
class LXInspectorTitlebar;

class LXInspectorView : public platform::StackView, public LXMosaNSViewOf<LXInspectorView> {
    Q_OBJECT
public:
    static inline const QString TITLEBAR = QStringLiteral("titlebar");
    static inline const QString CONTENT_VIEW = QStringLiteral("content_view");
    static inline const QString DEFAULT_TITLE = QStringLiteral("default title");

    // A new inspector view titled with the text form of `title` (nil gives ""); it owns its title
    // bar at once, its stack is empty until it is placed.
    static LXInspectorView *create_with_title(const QVariant &title, QWidget *parent = nullptr);
    explicit LXInspectorView(QWidget *parent = nullptr);
    ~LXInspectorView() override;

    // "default title" when never set.
    QString ui_title();
    void set_ui_title(const QVariant &title);

    // Made on first use and kept.
    LXInspectorTitlebar *titlebar();
    LXInspectorContentView *content_view();

    // Collapsed: the triangle is off. Reads the triangle only.
    bool is_hidden();
    bool is_visible() { return !is_hidden(); }

    // Collapses (hidden true), expands (false) or flips (nil). Unless `sender` is the own title
    // bar, the triangle is set to match. Returns true. Invoked by name by the inspector shortcuts.
    Q_INVOKABLE bool toggle_content(QObject *sender, const QVariant &hidden = QVariant());

    // Puts title bar and content view into the column; done once, when the view is first placed.
    void configure() override;
    bool is_configured() const { return configured_; }
    // Whether the content view is in the column now.
    bool shows_content() const;

protected:
    bool event(QEvent *event) override;

private:
    bool show_content();
    bool hide_content();
    void setup_constraints();

    QString ui_title_;
    bool has_title_ = false;
    LXInspectorTitlebar *titlebar_ = nullptr;
    QPointer<LXInspectorContentView> content_view_;
    bool configured_ = false;
};
