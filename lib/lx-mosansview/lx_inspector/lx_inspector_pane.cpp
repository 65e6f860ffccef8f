#include "lx_inspector_pane.hpp"

#include "lx_inspector_content_view.hpp"
#include "lx_inspector_view.hpp"
#include "lx_inspector_view_controller.hpp"
#include "mosansview/view/lx_layout_bridge.hpp"
#include "platform/layout/constraint_layout.hpp"

#include <QEvent>

LXInspectorPane::LXInspectorPane(QWidget *parent) : platform::StackView(Qt::Vertical, parent)
{
    activate_mosa_mixin();
    setAlignment(Qt::AlignLeft);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

QFont LXInspectorPane::label_font()
{
    QFont font;
    font.setPixelSize(12);  // one point to the pixel, as the pane's geometry
    font.setWeight(QFont::Normal);
    return font;
}

const LXInspectorPane::Entries &LXInspectorPane::sub_views_hash()
{
    if (!entries_)
        entries_ = make_entries();
    return *entries_;
}

QWidget *LXInspectorPane::view_of_item(QObject *item)
{
    if (auto *controller = qobject_cast<LXInspectorViewController *>(item))
        return controller->view();
    return qobject_cast<QWidget *>(item);
}

void LXInspectorPane::create_content()
{
    // Built once: every later run (each mode switch moves the pane) would otherwise make the
    // inspectors, their bound controls and the pane's constraints again.
    if (content_created_)
        return;
    create_inspector_views(sub_views_hash());
    content_created_ = true;
}

void LXInspectorPane::create_inspector_views(const Entries &entries)
{
    try {
        for (const auto &[name, item] : entries) {
            if (includes_view(name))
                continue;
            QWidget *view = view_of_item(item);
            if (!view)
                continue;
            if (LXMosaNSView *mixin = LXMosaNSView::of(item))
                mixin->view_config().set(QStringLiteral("var_title"), name);
            LXMosaNSView::make_mosa_nsview(view);
            add_contained_subview(view, name);
            // The pane is as wide as the sidebar lets it be; its entries give way (see the content view).
            platform::ConstraintLayout::setCompressionResistancePriority(
                view, Qt::Horizontal, LXInspectorContentView::YIELDING_WIDTH_PRIORITY);
            // The controller lives as long as the view it shows, which now belongs to the pane.
            if (item != view && !item->parent())
                item->setParent(this);
        }
    } catch (...) {
        dispose_unplaced(entries);
        entries_.reset();
        throw;
    }
    dispose_unplaced(entries);
    if (aligned_)
        return;
    aligned_ = true;
    updateGeometry();
    align_horizontical();
    align_vertical();
}

void LXInspectorPane::dispose_unplaced(const Entries &entries)
{
    // Items whose views the pane does not hold belong to nobody.
    for (const auto &[name, item] : entries) {
        QWidget *view = item ? view_of_item(item) : nullptr;
        if (!item || item->parent() || (view && !key_for_viewobject(view).isNull()))
            continue;
        delete item;
    }
}

QWidget *LXInspectorPane::add_subview(QWidget *view)
{
    if (!displays_view(view))
        LXLayoutBridge::add_subview(this, view, key_for_viewobject(view));
    return view;
}

bool LXInspectorPane::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        create_content();
    return platform::StackView::event(event);
}

QStringList LXInspectorPane::separated_column_formats(const QStringList &names)
{
    const QString separator = QStringLiteral("H:|") + separator_pad() + QStringLiteral("[%1") + vwidth() +
                              QStringLiteral("]") + separator_pad() + QStringLiteral("|");
    const QString inspector = QStringLiteral("H:|[%1") + vwidth() + QStringLiteral("]|");
    QStringList formats;
    for (qsizetype i = 0; i < names.size(); ++i)
        formats.append((i % 2 == 0 ? separator : inspector).arg(names[i]));
    return formats;
}
