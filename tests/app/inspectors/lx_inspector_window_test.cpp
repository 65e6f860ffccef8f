// An inspector in a real document window, bound to the exercise settings of that window's own
// document: a change by a control, its undo and redo and a Revert each show in the control, the
// setting and the preview; with two documents open a control edits only its own document and
// rebuilds only its own window's preview.

#include "../window/window_test_support.hpp"

#include "inspectors/lx_kestro_inspector_view_controller.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"
#include "platform/app/control.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "window/lx_editor_window.hpp"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using window_test::DelegateScope;
using window_test::MainMenuScope;
using window_test::WindowedDocument;

namespace {

// A small inspector over three exercise settings and a label named after none.
class BoundTestInspector : public LXKestroInspectorViewController {
public:
    BoundTestInspector(LXWindowControllerInterface *owner, QObject *parent = nullptr)
        : LXKestroInspectorViewController(owner, parent)
    {
        // The content view gets the config's own notification name, so the inspector and the
        // settings it edits share one name.
        content_view()->set_notification_name(LXTextProcessingConfig::NOTIFICATION);
    }
    QString ui_title() const override { return QStringLiteral("Test"); }

protected:
    // Three rows are named after settings and get bound, in this order, which bound_keys() is
    // later compared with. The label row's name is no setting, so it has to stay unbound. The
    // slider runs from 1 to 10, so a single step up changes the value unless it already stands at
    // 10.
    QVariantList view_configs() override
    {
        return {QVariantMap{{"var_title", "gap_number_gaps"}, {"viewtype", "checkbox"}, {"ui_title", "Number gaps"}},
                QVariantMap{{"var_title", "gap_length_label"}, {"viewtype", "label"}, {"ui_title", "Length"}},
                QVariantMap{{"var_title", "gap_length"}, {"viewtype", "slider"}, {"min_value", 1}, {"max_value", 10}},
                QVariantMap{{"var_title", "task_text"}, {"viewtype", "textfield"}}};
    }
};

// Whether the window's preview was rebuilt since the last reset: a rebuild shows a new document.
class PreviewWatch {
public:
    // Takes its baseline at construction, so the preview must already show a document by then. The
    // controller is held as a plain pointer and must outlive the watch.
    explicit PreviewWatch(LXKestroWindowController *controller) : controller_(controller) { reset(); }
    void reset() { shown_ = controller_->preview_text_controller()->document(); }
    // The QPointer turns null once the remembered document is deleted, which counts as a rebuild.
    // A plain pointer could miss one if the new document landed at the old address. A baseline
    // that was null from the start would report a rebuild at once.
    bool refreshed() const { return shown_.isNull() || shown_ != controller_->preview_text_controller()->document(); }

private:
    LXKestroWindowController *controller_;
    QPointer<QTextDocument> shown_;
};

// The struct does not delete the inspector; it passes the controller's window to make() as the
// parent.
struct InspectedWindow {
    explicit InspectedWindow(window_test::FakeDelegate *delegate)
        : windowed(QStringLiteral("The _cat_ sat on the _mat_."), delegate)
    {
        // Preview mode comes first because the tests judge every change by which document the
        // preview shows.
        controller()->change_view_mode(LXViewMode::Preview);
        inspector = LXKestroInspectorViewController::make<BoundTestInspector>(controller(), controller()->window());
        // In the window's sidebar, as the panes place their inspectors.
        inspector->view()->setParent(controller()->sidebar_view());
        // Drops whatever the setup registered, so canUndo() is false until a test edits something
        // and the first undo takes back that edit, not the setup.
        windowed.document->undoManager()->removeAllActions();
    }
    LXKestroWindowController *controller() const { return windowed.controller; }
    LXTextProcessingConfig *model() const { return windowed.document->text_processing_config(); }
    QVariant setting(const QString &key) const { return model()->value_for_key(key)->value(); }
    QWidget *control(const QString &name) const { return inspector->control(name); }
    platform::UndoManager *undo() const { return windowed.document->undoManager(); }

    WindowedDocument windowed;
    LXKestroInspectorViewController *inspector = nullptr;
};

// What a control shows, in the setting's type.
QVariant shown(QWidget *control)
{
    if (auto *box = qobject_cast<LXCheckboxView *>(control))
        return box->isChecked();
    if (auto *slider = qobject_cast<LXSliderView *>(control))
        return qint64(slider->value());
    if (auto *field = qobject_cast<LXTextField *>(control))
        return field->text();
    // Another kind of control gives an invalid QVariant, which differs from any stored value, so a
    // comparison with a setting fails instead of passing unnoticed.
    return {};
}

// A setting and the user action that changes it. The action casts the widget without a check, so
// the key must belong to a control of the matching kind.
struct ControlCase {
    const char *key;
    std::function<void(QWidget *)> user_change;
};

// Each action gives the same result when repeated from the same starting value: a click flips the
// box, a step adds one, the typing replaces the whole text. The revert test relies on this when it
// runs an action a second time and expects the same setting.
const QList<ControlCase> &control_cases()
{
    static const QList<ControlCase> cases{
        {"gap_number_gaps", [](QWidget *c) { qobject_cast<QAbstractButton *>(c)->click(); }},
        {"gap_length",
         [](QWidget *c) { qobject_cast<QAbstractSlider *>(c)->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"task_text",
         [](QWidget *c) {
             auto *field = qobject_cast<LXTextField *>(c);
             field->setFocus();
             // Selecting everything makes the typing replace the text, so the field ends as "Setze
             // ein" whatever it held before.
             field->selectAll();
             QTest::keyClicks(field, "Setze ein");
             QTest::keyClick(field, Qt::Key_Return);
         }},
    };
    return cases;
}

// Test bodies create their windows as locals, which are destroyed before these members, so the
// delegate pointer handed to a window stays valid for that window's whole life.
class InspectorWindowTest : public ::testing::Test {
protected:
    DelegateScope scope;
    MainMenuScope menu;
};

}  // namespace

TEST_F(InspectorWindowTest, BindsTheOwnDocumentsSettingsOnly)
{
    InspectedWindow window(&scope.delegate);
    EXPECT_EQ(window.inspector->bound_keys(), QStringList({"gap_number_gaps", "gap_length", "task_text"}));
    for (const QString &key : window.inspector->bound_keys()) {
        // Compares the observed object itself, because an equal value alone could just as well
        // come from another document's model with the same defaults.
        EXPECT_EQ(platform::controlFor(window.control(key))
                      ->infoForBinding("value")
                      .value("NSObservedObject")
                      .value<QObject *>(),
                  static_cast<QObject *>(window.model()))
            << key.toStdString();
        EXPECT_EQ(shown(window.control(key)), window.setting(key)) << key.toStdString() << ": a new document's default";
    }
    EXPECT_FALSE(platform::controlFor(window.control("gap_length_label"))->isBound());
}

// Runs change, undo, redo, revert and a further change for one control after another in a single
// window. After each of the first four, the setting, the control and the preview are checked
// together.
TEST_F(InspectorWindowTest, ChangeUndoRedoAndRevertReachControlSettingAndPreview)
{
    // Declared before the window, so the folder is removed only after the window that uses its
    // file is gone.
    QTemporaryDir dir;
    InspectedWindow window(&scope.delegate);
    // Saved before any edit, so the file holds the starting values and each revert below must
    // bring back `original`.
    window.windowed.document->saveToURL(dir.filePath("Saved.kestro"));
    PreviewWatch preview(window.controller());

    for (const ControlCase &c : control_cases()) {
        const QString key = QString::fromLatin1(c.key);
        QWidget *control = window.control(key);
        const QVariant original = window.setting(key);

        preview.reset();
        c.user_change(control);
        // Ends the current undo group by hand, since no event loop turn does it between these
        // calls. The one undo() below must then take back the whole change, for the text field all
        // of "Setze ein".
        window.undo()->closeEventGroup();
        const QVariant changed = window.setting(key);
        ASSERT_NE(changed, original) << c.key;
        EXPECT_EQ(shown(control), changed) << c.key;
        EXPECT_TRUE(preview.refreshed()) << c.key << ": change";
        EXPECT_TRUE(window.windowed.document->isDocumentEdited()) << c.key;

        // The order matters: redo has something to bring back only after the undo. The watch is
        // reset before each, so a rebuild from the step before cannot count.
        for (const auto &[what, expected] : {std::pair{"undo", original}, std::pair{"redo", changed}}) {
            preview.reset();
            if (std::string(what) == "undo")
                window.undo()->undo();
            else
                window.undo()->redo();
            EXPECT_EQ(window.setting(key), expected) << c.key << ": " << what;
            EXPECT_EQ(shown(control), expected) << c.key << ": " << what;
            EXPECT_TRUE(preview.refreshed()) << c.key << ": " << what;
        }

        preview.reset();
        window.windowed.document->revertToSaved();
        // Lets work that the revert left in the event queue run before the results are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.setting(key), original) << c.key << ": revert";
        EXPECT_EQ(shown(control), original) << c.key << ": revert";
        EXPECT_TRUE(preview.refreshed()) << c.key << ": revert";

        // The binding survived the revert: it still edits the document's setting.
        c.user_change(control);
        window.undo()->closeEventGroup();
        // The control started from `original` again, so the same action must lead to the same
        // value as the first time.
        EXPECT_EQ(window.setting(key), changed) << c.key << ": after revert";
        // Back to the saved state, so the next control starts from an unedited document and its
        // isDocumentEdited() check shows its own change.
        window.windowed.document->revertToSaved();
        QCoreApplication::processEvents();
    }
}

// The edits go to the first window while the second is the current one, so a change sent to the
// current window instead of the control's own would show up in the second.
TEST_F(InspectorWindowTest, TwoDocumentsAControlEditsOnlyItsOwnDocumentAndPreview)
{
    InspectedWindow first(&scope.delegate);
    InspectedWindow second(&scope.delegate);  // made last: the application's current window
    PreviewWatch first_preview(first.controller());
    PreviewWatch second_preview(second.controller());

    for (const ControlCase &c : control_cases()) {
        const QString key = QString::fromLatin1(c.key);
        // Both documents start with the same defaults and each key is edited in one round only, so
        // this value also serves as the first document's value before the change.
        const QVariant untouched = second.setting(key);
        first_preview.reset();
        second_preview.reset();
        c.user_change(first.control(key));
        first.undo()->closeEventGroup();
        EXPECT_NE(first.setting(key), untouched) << c.key;
        EXPECT_EQ(second.setting(key), untouched) << c.key << ": the other document is untouched";
        EXPECT_EQ(shown(second.control(key)), untouched) << c.key;
        EXPECT_TRUE(first_preview.refreshed()) << c.key;
        EXPECT_FALSE(second_preview.refreshed()) << c.key << ": only the own window's preview is rebuilt";
        EXPECT_FALSE(second.undo()->canUndo()) << c.key;

        first.undo()->undo();
        // The second watch was not reset after the change, so this covers the change and its undo
        // together.
        EXPECT_FALSE(second_preview.refreshed()) << c.key << ": undo";
    }
}
