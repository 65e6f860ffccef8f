/*
 * Two checkable buttons sit in an exclusive QButtonGroup whose ids are the view mode tags, and
 * that group is the only record of the selection. select(), selected_tag() and segment() work
 * through it, so configure() has to run before them, which the constructor sees to. On a click Qt
 * checks the button first and reports it second; segControlClicked() therefore reads the new tag
 * from the group and passes the matching mode to the window controller.
 */
#include "sidebar/lx_sidebar_viewmode_view.hpp"

#include "base/kestro_logging.hpp"
#include "modules/lx_window_controller_interface.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

LXSidebarViewmodeView::LXSidebarViewmodeView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
    configure();
}

void LXSidebarViewmodeView::configure()
{
    // segments_ doubles as the mark that the widget is built. Without this return a second run
    // would add another pair of buttons and try to install a second layout.
    if (segments_)
        return;
    QFont small = font();
    small.setPixelSize(11);  // one point to the pixel, as the sidebar's geometry
    setFont(small);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    segments_ = new QButtonGroup(this);
    segments_->setExclusive(true);
    const std::pair<int, const char *> labels[] = {{source_view_tag(), "Source"}, {preview_view_tag(), "Preview"}};
    for (const auto &[tag, label] : labels) {
        auto *button = new QToolButton(this);
        button->setObjectName(tag == source_view_tag() ? QStringLiteral("first_segment")
                                                       : QStringLiteral("last_segment"));
        button->setText(loc_str(label));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // With the tag as the button's id, checkedId() gives the mode tag back without a lookup
        // table.
        segments_->addButton(button, tag);
        row->addWidget(button);
    }
    // Two segments joined into one capsule; the selected one is filled.
    setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid palette(mid); background: palette(base); padding: 2px 12px; }"
                       "QToolButton:checked { background: palette(midlight); }"
                       "QToolButton#first_segment { border-top-left-radius: 8px; border-bottom-left-radius: 8px; }"
                       "QToolButton#last_segment { border-left: none; border-top-right-radius: 8px; "
                       "border-bottom-right-radius: 8px; }"));
    // idClicked comes from a click only: select() in code sends nothing.
    connect(segments_, &QButtonGroup::idClicked, this, [this] { segControlClicked(); });
}

void LXSidebarViewmodeView::select(int tag)
{
    // The group returns null for an id it does not have. Checking one segment makes the exclusive
    // group uncheck the other.
    if (QAbstractButton *button = segment(tag))
        button->setChecked(true);
}

int LXSidebarViewmodeView::selected_tag() const
{
    // checkedId() is -1 while nothing is checked, which becomes 0 here.
    return std::max(0, segments_->checkedId());
}

QAbstractButton *LXSidebarViewmodeView::segment(int tag) const
{
    return segments_->button(tag);
}

void LXSidebarViewmodeView::segControlClicked()
{
    LXWindowControllerInterface *controller = window_controller();
    if (!controller) {
        qCWarning(kestroLog).noquote() << "View mode switch: no window controller to change the view mode to"
                                       << selected_tag();
        return;
    }
    const std::optional<LXViewMode> mode = view_mode_of_tag(selected_tag());
    if (!mode) {
        qCWarning(kestroLog).noquote() << "View mode switch: no view mode has the tag" << selected_tag();
        return;
    }
    // A click on the segment already selected is reported by the group too, so the controller can
    // be asked for the mode it already has.
    controller->change_view_mode(*mode);
}
