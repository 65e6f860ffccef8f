// The notice about a stored setting that could not be used names the pane and the control as the
// sidebar shows them: for every setting of both models, the pane's title, a name the control
// carries (its text, tool tip or spoken name) and each choice's name under its tag. A setting the
// notice calls internal has no control in any pane.

#include "preview_inspectors_support.hpp"

#include "document/lx_setting_notice.hpp"
#include "linguistics/lx_source_text_config.hpp"

#include <QAbstractButton>
#include <QList>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using Kind = LXSettingNotice::Kind;

namespace {

class SettingNoticeWordsTest : public EnglishWindowsTest {};

// Every inspector of the window's sidebar, in both panes.
QList<LXInspectorViewController *> inspectors_of(LXKestroWindowController *controller)
{
    LXSidebarScrollView *scroll = controller->sidebar_view()->side_scroll();
    QList<LXInspectorViewController *> found;
    for (const QString &pane :
         {LXSidebarScrollView::SOURCE_INSPECTOR_PANE, LXSidebarScrollView::PREVIEW_INSPECTOR_PANE})
        found += scroll->get_view(pane)->findChildren<LXInspectorViewController *>();
    return found;
}

// The inspector whose title is the pane's the notice names; null when none has it.
LXInspectorViewController *inspector_titled(LXKestroWindowController *controller, const QString &pane)
{
    for (LXInspectorViewController *found : inspectors_of(controller)) {
        if (found->ui_title() == loc_str(pane))
            return found;
    }
    return nullptr;
}

// The names a person finds on the control: the text it shows, its tool tip and its spoken name.
QStringList names_of(QWidget *control)
{
    QStringList names{LXSettingNotice::bare_title(control->toolTip()),
                      LXSettingNotice::bare_title(control->accessibleName())};
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        names << LXSettingNotice::bare_title(button->text());
    return names;
}

// Each tag of the control's choices with the name it shows.
QList<std::pair<qint64, QString>> choices_of(QWidget *control)
{
    QList<std::pair<qint64, QString>> choices;
    if (auto *popup = qobject_cast<LXPopUpButton *>(control)) {
        for (int i = 0; i < popup->count(); ++i)
            choices.append({popup->tag_at(i), popup->itemText(i)});
    }
    if (auto *radio = qobject_cast<LXRadioButton *>(control)) {
        for (QRadioButton *cell : radio->cells())
            choices.append({radio->tag_of(cell), cell->text()});
    }
    return choices;
}

QList<std::pair<qint64, QString>> localised(const QList<std::pair<qint64, QString>> &choices)
{
    QList<std::pair<qint64, QString>> shown;
    for (const auto &[tag, name] : choices)
        shown.append({tag, loc_str(name)});
    return shown;
}

// Whether any inspector of the window holds a control named `key`.
bool any_control_named(LXKestroWindowController *controller, const QString &key)
{
    for (LXInspectorViewController *found : inspectors_of(controller)) {
        if (found->control(key))
            return true;
    }
    return false;
}

}  // namespace

TEST_F(SettingNoticeWordsTest, EachSettingIsNamedAsItsPaneShowsIt)
{
    PreviewWindow window(&delegate_scope_.delegate);
    LXKestroWindowController *controller = window.controller();
    const std::pair<const LXConfigModel *, QString> models[] = {
        {controller->text_processing_config(), LXTextProcessingConfig::CLASS_NAME},
        {controller->source_text_config(), LXSourceTextConfig::CLASS_NAME}};
    for (const auto &[model, class_name] : models) {
        for (const QString &key : model->keys()) {
            SCOPED_TRACE((class_name + u'/' + key).toStdString());
            const LXSettingNotice::Control named = LXSettingNotice::control_of(class_name, key);
            LXInspectorViewController *pane = inspector_titled(controller, named.pane);
            ASSERT_NE(pane, nullptr) << "no pane is titled " << named.pane.toStdString();
            if (named.kind == Kind::Internal) {
                // The n-th word test's slider edits the exercise settings' interval, not the
                // source settings' one of the same name.
                const bool the_others_control =
                    class_name == LXSourceTextConfig::CLASS_NAME &&
                    LXSettingNotice::control_of(LXTextProcessingConfig::CLASS_NAME, key).kind != Kind::Internal;
                if (!the_others_control)
                    EXPECT_FALSE(any_control_named(controller, key));
                continue;
            }
            QWidget *control = pane->control(key);
            ASSERT_NE(control, nullptr);
            // The n-th word test's slider carries no fixed name: its label says the interval set.
            if (key != QLatin1String("nth_word_gap_every"))
                EXPECT_TRUE(names_of(control).contains(LXSettingNotice::bare_title(loc_str(named.title))))
                    << named.title.toStdString() << " is none of " << names_of(control).join(" | ").toStdString();
            EXPECT_EQ(choices_of(control), localised(named.choices));
        }
    }
}
