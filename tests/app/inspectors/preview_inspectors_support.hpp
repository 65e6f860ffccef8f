#pragma once
// What the tests of the preview pane's inspectors share: a document in a real window (made as the
// shell makes it, shown in the preview mode), the way to one of its inspectors through the
// sidebar by entry name, a recorder of the settings' changes, a watch on the window's preview,
// and the value a control shows.

#include "../window/window_test_support.hpp"
#include "screenshot_folder.hpp"
#include "spoken_name.hpp"

#include "inspectors/lx_gap_setup_view_controller.hpp"
#include "inspectors/lx_hint_setup_view_controller.hpp"
#include "inspectors/lx_task_setup_view_controller.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_label_view.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_radio_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"
#include "mosansview/view/lx_wrapping_text_field.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QPointer>
#include <QRadioButton>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace preview_inspectors {

// A test of windows with the shell's delegate and main menu, in English; the language it found
// comes back afterwards.
class EnglishWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    KeptLanguage kept_language_;
    window_test::DelegateScope delegate_scope_;
    window_test::MainMenuScope menu_scope_;
};

inline const QString GAP_SETUP = QStringLiteral("gap_setup");
inline const QString HINT_SETUP = QStringLiteral("hint_setup");
inline const QString TASK_SETUP = QStringLiteral("task_setup");

// The inspector view of `entry` in the window's preview pane, reached by names as the inspector
// shortcuts reach it. Throws (a test failure) when the pane holds no inspector under that name.
inline LXInspectorView *inspector(LXKestroWindowController *controller, const QString &entry)
{
    LXSidebarView *sidebar = controller->sidebar_view();
    LXSidebarScrollView *scroll = sidebar ? sidebar->side_scroll() : nullptr;
    QWidget *pane = scroll ? scroll->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE) : nullptr;
    LXMosaNSView *container = LXMosaNSView::of(pane);
    auto *view = container ? qobject_cast<LXInspectorView *>(container->get_view(entry)) : nullptr;
    if (!view)
        throw std::runtime_error("the preview pane holds no inspector " + entry.toStdString());
    return view;
}

// The control `name` of that inspector; throws when there is none.
inline QWidget *control(LXKestroWindowController *controller, const QString &entry, const QString &name)
{
    QWidget *found = inspector(controller, entry)->content_view()->get_view(name);
    if (!found)
        throw std::runtime_error("no control " + name.toStdString() + " in " + entry.toStdString());
    return found;
}

// A document in its window, made as the shell makes it and shown in the preview mode, as the
// teacher sets up the exercise. `prepare` changes the document's settings before its window (and
// with it every inspector) is built.
struct PreviewWindow {
    using Prepare = std::function<void(LXTextProcessingConfig *)>;

    explicit PreviewWindow(window_test::FakeDelegate *delegate,
                           const QString &text = QStringLiteral("The _cat_ sat on the _mat_. The dog ran."),
                           const Prepare &prepare = {})
        : document(std::make_unique<LXKestroDocument>())
    {
        document->setString(text);
        document->setUntitledName(QStringLiteral("Untitled"));
        if (prepare)
            prepare(document->text_processing_config());
        platform::installActionExtension(document.get(), new window_test::HistoryResponder(document.get()));
        auto made = LXKestroWindowController::create_window_controller();
        controller_ = made.get();
        document->addWindowController(std::move(made));
        delegate->set_current_window_controller(controller_);
        controller_->showWindow();
        controller_->change_view_mode(LXViewMode::Preview);
        document->undoManager()->removeAllActions();
    }
    ~PreviewWindow()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PreviewWindow(const PreviewWindow &) = delete;
    PreviewWindow &operator=(const PreviewWindow &) = delete;

    LXKestroWindowController *controller() const { return controller_; }
    LXTextProcessingConfig *model() const { return controller_->text_processing_config(); }
    QVariant setting(const QString &key) const { return model()->value_for_key(key)->value(); }
    QWidget *control(const QString &entry, const QString &name) const
    {
        return preview_inspectors::control(controller_, entry, name);
    }
    platform::UndoManager *undo() const { return document->undoManager(); }
    // As the event loop does after each user event: the event's undo group is closed.
    void settle() const { undo()->closeEventGroup(); }

    std::unique_ptr<LXKestroDocument> document;

private:
    LXKestroWindowController *controller_ = nullptr;
};

// The changes a settings model announces while the recorder lives: each as {key, value}, the
// value after the change; `seen`, when given, runs at each change (to look at the window then).
class ChangeRecorder {
public:
    explicit ChangeRecorder(LXConfigModel *model, std::function<void(const LXSettingChange &)> seen = {})
    {
        connection_ =
            QObject::connect(model, &LXConfigModel::setting_changed, [this, seen](const LXSettingChange &change) {
                records.push_back({{QStringLiteral("key"), change.key}, {QStringLiteral("value"), change.new_value}});
                if (seen)
                    seen(change);
            });
    }
    ~ChangeRecorder() { QObject::disconnect(connection_); }
    ChangeRecorder(const ChangeRecorder &) = delete;
    ChangeRecorder &operator=(const ChangeRecorder &) = delete;

    QStringList keys() const
    {
        QStringList result;
        for (const QVariantMap &record : records)
            result << record.value(QStringLiteral("key")).toString();
        return result;
    }

    std::vector<QVariantMap> records;

private:
    QMetaObject::Connection connection_;
};

// Tells whether the window's preview was rebuilt since it was made or last reset: each rebuild
// shows a new document and deletes the one before.
class PreviewWatch {
public:
    explicit PreviewWatch(LXKestroWindowController *controller) : controller_(controller) { reset(); }
    void reset() { shown_ = controller_->preview_text_controller()->document(); }
    bool refreshed() const { return shown_.isNull() || shown_ != controller_->preview_text_controller()->document(); }
    QString text() const { return controller_->preview_text_controller()->document()->toPlainText(); }

private:
    LXKestroWindowController *controller_;
    QPointer<QTextDocument> shown_;
};

// What a control shows as its value: a switch 1 or 0, a choice its tag, a slider its position,
// a field or label its text.
inline QVariant shown_value(QWidget *control)
{
    if (auto *box = qobject_cast<LXCheckboxView *>(control))
        return box->isChecked() ? 1 : 0;
    if (auto *radio = qobject_cast<LXRadioButton *>(control))
        return radio->selected_tag();
    if (auto *popup = qobject_cast<LXPopUpButton *>(control))
        return popup->selected_tag();
    if (auto *slider = qobject_cast<LXSliderView *>(control))
        return slider->value();
    if (auto *field = qobject_cast<LXTextField *>(control))
        return field->text();
    if (auto *field = qobject_cast<LXWrappingTextField *>(control))
        return field->text();
    if (auto *label = qobject_cast<LXLabelView *>(control))
        return label->text();
    return {};
}

// A setting's value in the form a control shows it: switches as 1 or 0, numbers whole where they
// are, texts as they are.
inline QVariant settled(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return int(number);
        return number;
    }
    default:
        return value.toString();
    }
}

}  // namespace preview_inspectors
