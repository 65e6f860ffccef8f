#include "lx_inspector_view.hpp"

#include "lx_disclose_triangle.hpp"
#include "lx_inspector_content_view.hpp"
#include "lx_inspector_titlebar.hpp"

#include "platform/layout/constraint_layout.hpp"

#include <QEvent>

LXInspectorView *LXInspectorView::create_with_title(const QVariant &title, QWidget *parent)
{
    auto *view = new LXInspectorView(parent);
    view->set_ui_title(title);
    return view;
}

LXInspectorView::LXInspectorView(QWidget *parent) : platform::StackView(Qt::Vertical, parent)
{
    activate_mosa_mixin();
    setAlignment(Qt::AlignLeft);
}

LXInspectorView::~LXInspectorView()
{
    // Once configured, the registry disposes of a collapsed content view; before, nothing holds it.
    if (!configured_ && content_view_ && !content_view_->parentWidget())
        delete content_view_;
}

QString LXInspectorView::ui_title()
{
    if (!has_title_) {
        ui_title_ = DEFAULT_TITLE;
        has_title_ = true;
    }
    return ui_title_;
}

void LXInspectorView::set_ui_title(const QVariant &title)
{
    ui_title_ = LXViewConfig::text_form(title);
    has_title_ = true;
    titlebar()->set_ui_title(ui_title_);
}

LXInspectorTitlebar *LXInspectorView::titlebar()
{
    if (!titlebar_) {
        // Owned by the view from the start, even before it stands in the column.
        titlebar_ = LXInspectorTitlebar::create_with_title(ui_title(), this);
        titlebar_->hide();  // shown once it stands in the column
    }
    return titlebar_;
}

LXInspectorContentView *LXInspectorView::content_view()
{
    if (!content_view_)
        content_view_ = new LXInspectorContentView;
    return content_view_;
}

bool LXInspectorView::is_hidden()
{
    auto *triangle = qobject_cast<LXDiscloseTriangle *>(titlebar()->get_view(LXInspectorTitlebar::DISCLOSE_TRIANGLE));
    return triangle && triangle->state() == LXDiscloseTriangle::NSOffState;
}

bool LXInspectorView::toggle_content(QObject *sender, const QVariant &hidden)
{
    const bool collapse = LXViewConfig::is_nil(hidden) ? is_visible() : hidden.toBool();
    LXInspectorTitlebar *bar = titlebar();
    if (sender != bar)
        bar->disclose_triangle()->set_state(collapse ? LXDiscloseTriangle::NSOffState : LXDiscloseTriangle::NSOnState);
    return collapse ? hide_content() : show_content();
}

bool LXInspectorView::shows_content() const
{
    return content_view_ && gravityOf(content_view_).has_value();
}

bool LXInspectorView::show_content()
{
    addView(content_view(), Gravity::Top);
    content_view_->show();
    setup_constraints();
    updateGeometry();  // the pane lays the entries below out again at once
    return true;
}

bool LXInspectorView::hide_content()
{
    // Out of the column only: the registry keeps the content view with its controls, values and
    // bindings.
    if (shows_content())
        removeView(content_view_);
    updateGeometry();
    return true;
}

void LXInspectorView::setup_constraints()
{
    remove_all_constraints();
    add_constraints(QStringLiteral("H:|-(0)-[content_view]-(0)-|"));
}

void LXInspectorView::configure()
{
    if (configured_)
        return;
    configured_ = true;
    add_view_to_container(titlebar(), TITLEBAR);
    addView(titlebar(), Gravity::Top);
    titlebar_->show();
    add_view_to_container(content_view(), CONTENT_VIEW);
    // Like its controls, the content gives way to the sidebar's width (see the content view).
    platform::ConstraintLayout::setCompressionResistancePriority(content_view_, Qt::Horizontal,
                                                                 LXInspectorContentView::YIELDING_WIDTH_PRIORITY);
    // A view made collapsed (the triangle set before it was placed) stays collapsed.
    if (is_visible())
        show_content();
}

bool LXInspectorView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && parentWidget())
        configure();
    return platform::StackView::event(event);
}
