#pragma once
// What a document window's sidebar shows: the mode switch, the figures of the statistics panel,
// and every control of the inspectors of both panes (the one not shown keeps what it showed) with
// the value it shows and whether it can be used, as "entry/control=value", in the panes' order.

#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_pane.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/view/lx_button_pane.hpp"
#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_label_view.hpp"
#include "mosansview/view/lx_mosa_nsview.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_radio_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"
#include "mosansview/view/lx_wrapping_text_field.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

namespace shown_sidebar {

struct Sidebar {
    int mode = 0;  // the selected segment's tag
    QStringList figures;
    QStringList controls;
};

// What a control shows; an empty text for what shows nothing of the document.
inline QString value_of(QWidget *control)
{
    QString value;
    if (auto *box = qobject_cast<LXCheckboxView *>(control))
        value = box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    else if (auto *radio = qobject_cast<LXRadioButton *>(control))
        value = QString::number(radio->selected_tag());
    else if (auto *pop_up = qobject_cast<LXPopUpButton *>(control))
        value = pop_up->currentText();
    else if (auto *slider = qobject_cast<LXSliderView *>(control))
        value = QString::number(slider->value());
    else if (auto *field = qobject_cast<LXTextField *>(control))
        value = u'"' + field->text() + u'"';
    else if (auto *field = qobject_cast<LXWrappingTextField *>(control))
        value = u'"' + field->text() + u'"';
    else if (auto *label = qobject_cast<QLabel *>(control))
        value = u'"' + label->text() + u'"';
    else if (qobject_cast<LXButtonPane *>(control)) {
        QStringList buttons;
        for (QAbstractButton *button : control->findChildren<QAbstractButton *>())
            buttons << button->objectName() + (button->isEnabled() ? QString() : QStringLiteral(" (off)"));
        value = u'[' + buttons.join(QStringLiteral(", ")) + u']';
    }
    if (!value.isEmpty() && !control->isEnabled())
        value += QStringLiteral(" (off)");
    return value;
}

inline void read_pane(QWidget *pane, QStringList &controls)
{
    const LXMosaNSView *container = LXMosaNSView::of(pane);
    if (!container)
        return;
    for (const auto &[entry, view] : container->contained_views().entries()) {
        auto *inspector = qobject_cast<LXInspectorView *>(view);
        if (!inspector)
            continue;
        for (const auto &[name, control] : LXMosaNSView::of(inspector->content_view())->contained_views().entries()) {
            const QString value = value_of(control);
            if (!value.isEmpty())
                controls << entry + u'/' + name + u'=' + value;
        }
    }
}

inline Sidebar read(const LXSidebarView *sidebar)
{
    Sidebar shown;
    shown.mode = sidebar->selected_mode_tag();
    const LXCounterView *counter = sidebar->counter();
    for (const QString &key : counter->item_keys())
        shown.figures << key + u'=' + counter->item_value(key);
    const LXSidebarScrollView *scroll = sidebar->side_scroll();
    read_pane(scroll->source_inspector_pane(), shown.controls);
    read_pane(scroll->preview_inspector_pane(), shown.controls);
    return shown;
}

// What differs between two sidebars, but the controls named in `apart` ("entry/name").
inline QStringList differences(const Sidebar &shown, const Sidebar &fresh, const QStringList &apart = {})
{
    QStringList found;
    if (shown.mode != fresh.mode)
        found << QStringLiteral("sidebar: the mode switch shows %1, fresh %2").arg(shown.mode).arg(fresh.mode);
    if (shown.figures != fresh.figures)
        found << QStringLiteral("figures: %1, fresh %2").arg(shown.figures.join(u' '), fresh.figures.join(u' '));
    const auto kept = [&apart](QStringList controls) {
        controls.removeIf([&apart](const QString &control) { return apart.contains(control.section(u'=', 0, 0)); });
        return controls;
    };
    const QStringList a = kept(shown.controls);
    const QStringList b = kept(fresh.controls);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            found << QStringLiteral("sidebar: %1, fresh %2").arg(a.value(i), b.value(i));
            break;
        }
    }
    return found;
}

}  // namespace shown_sidebar
