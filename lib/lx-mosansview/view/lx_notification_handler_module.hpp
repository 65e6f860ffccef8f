#pragma once
// The settings change handler: a control's action reaches `handle_notification` of its container,
// which posts the container's notification name, synchronously, with the settings change record
// {key: the control's name, value: the control's value}.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class LXDebugModule;

class LXNotificationHandlerModule {
public:
    static inline const QString HANDLE_NOTIFICATION = QStringLiteral("handle_notification:");

    virtual ~LXNotificationHandlerModule() = default;

    // Posts the record of `sender`; false when nothing was posted (the handler has no notification
    // name, or the sender has no name).
    bool handle_notification(QObject *sender);

    // A settings change record: exactly the two entries `key` and `value`.
    static QVariantMap settings_change_record(const QString &key, const QVariant &value);
    // Posts `name` with the record of `sender` on the default centre, `poster` as the sender of the
    // notification; false when the name is null or the sender has no name.
    static bool post_settings_change(const QString &name, QObject *sender, const QObject *poster,
                                     const LXDebugModule *log = nullptr);

protected:
    virtual QString handler_notification_name() const = 0;
    virtual const QObject *handler_object() const = 0;
    virtual const LXDebugModule *handler_log() const { return nullptr; }
};
