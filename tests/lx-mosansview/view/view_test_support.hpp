/*
 * Lets a view test drive widgets against a live settings model and observe what they post. bind_to
 * points a widget description at one model entry, and TestContainer hosts such widgets under the
 * notification name that the model also reports. RecordRecorder subscribes to that same name by
 * default, so records from either side end up in one list in posting order. Bindings carry a plain
 * pointer to the model, so declare the model before the widgets that use it.
 */
#pragma once
// Shared pieces of the view toolkit tests: a settings model with one setting per control kind, a
// recorder of posted change records, and a plain widget made a configurable container.

#include "mosansview/model/lx_config_model.hpp"
#include "mosansview/view/lx_mosa_nsview.hpp"
#include "platform/foundation/notification_center.hpp"

#include <QWidget>
#include <memory>

class ViewTestModel : public LXConfigModel {
public:
    static inline const QString NOTIFICATION = QStringLiteral("view_test_config_changed");
    ViewTestModel()
    {
        // Runs in this constructor because virtual calls reach the overrides below only once the
        // base part is complete.
        initialize();
        set_undo_manager(&undo);
    }
    // The undo member is destroyed before the base class part, so the model lets go of its pointer
    // first.
    ~ViewTestModel() override { set_undo_manager(nullptr); }
    ConfigTable default_config() const override
    {
        ConfigTable t;
        auto add = [&t](const char *key, const QString &type, const QVariant &value) {
            t.emplace_back(QString::fromLatin1(key), std::make_unique<LXConfigObject>(type, value));
        };
        add("gap_number_gaps", LXConfigObject::BOOLEAN, false);
        // Written as qint64 so that the QVariant holds a 64-bit integer; a bare 5 would be stored
        // as int.
        add("gap_length", LXConfigObject::INTEGER, qint64(5));
        add("hint_position", LXConfigObject::INTEGER, qint64(1));
        add("gap_sizing_mode", LXConfigObject::INTEGER, qint64(0));
        add("task_text", LXConfigObject::STRING, QString("Fill in"));
        add("export_folder", LXConfigObject::STRING, QString("/"));
        add("caption", LXConfigObject::STRING, QString("Caption"));
        return t;
    }
    QString class_name() const override { return QStringLiteral("ViewTestModel"); }
    QString notification_name() const override { return NOTIFICATION; }
    QVariant value_of(const QString &key) const { return value_for_key(key)->value(); }

    platform::UndoManager undo;
};

// Records the change records posted under one name.
class RecordRecorder {
public:
    explicit RecordRecorder(const QString &name = ViewTestModel::NOTIFICATION)
    {
        // The recorder's own address is both the observer key and the lambda's capture, which is
        // why copying is deleted and the destructor unsubscribes with the same key.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const platform::Notification &n) { records.append(n.record); });
    }
    ~RecordRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    RecordRecorder(const RecordRecorder &) = delete;
    RecordRecorder &operator=(const RecordRecorder &) = delete;

    QVariantMap last() const { return records.isEmpty() ? QVariantMap() : records.last(); }
    QList<QVariantMap> records;
};

// Counts the actions sent to it, whatever their name.
class ActionCounter : public QObject, public platform::ActionResponder {
public:
    bool performAction(const QString &, QObject *) override
    {
        ++count;
        return true;
    }
    int count = 0;
};

inline QVariantMap record(const QString &key, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

// A plain widget that holds named children and posts under the test model's notification name.
struct TestContainer {
    explicit TestContainer(const QString &notification = ViewTestModel::NOTIFICATION)
    {
        LXMosaNSView::make_mosa_nsview(
            &widget, LXViewConfig(QVariantMap{{QStringLiteral("var_title"), QStringLiteral("content")}}));
        mixin = LXMosaNSView::of(&widget);
        mixin->set_notification_name(notification);
    }
    QWidget widget;
    LXMosaNSView *mixin = nullptr;
};

// The key path names the entry's value, not the entry: "gap_length" becomes "gap_length.value".
inline QVariantMap bind_to(ViewTestModel &model, const QString &key)
{
    return {{QStringLiteral("toObject"), QVariant::fromValue<QObject *>(&model)},
            {QStringLiteral("withKeyPath"), key + QStringLiteral(".value")}};
}
