/*
 * Turns a control's action into a posted record. handle_notification collects name, poster and log
 * from the virtual getters and passes them to the static post_settings_change, which reads the
 * sender's name and value through LXMosaNSView before it posts. Nothing is kept between calls.
 */
#include "lx_notification_handler_module.hpp"

#include "lx_mosa_nsview.hpp"
#include "mosansview/module/lx_debug_module.hpp"
#include "platform/foundation/notification_center.hpp"

#include <QDebug>

bool LXNotificationHandlerModule::handle_notification(QObject *sender)
{
    return post_settings_change(handler_notification_name(), sender, handler_object(), handler_log());
}

QVariantMap LXNotificationHandlerModule::settings_change_record(const QString &key, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

bool LXNotificationHandlerModule::post_settings_change(const QString &name, QObject *sender, const QObject *poster,
                                                       const LXDebugModule *log)
{
    // Only a null name stops here; an empty but non-null one goes on.
    if (name.isNull())
        return false;
    const std::optional<QString> key = LXMosaNSView::var_title_of(sender);
    if (!key)
        return false;
    const QVariant value = LXMosaNSView::value_of(sender);
    // Taken before the post, because observers run inside it and may change or delete the sender;
    // the log below uses only this text.
    const QString description = log && log->debug() ? LXMosaNSView::inspection_text_of(sender) : QString();
    platform::NotificationCenter::defaultCenter().post(name, poster, settings_change_record(*key, value));
    if (log && log->debug()) {
        QString valueText;
        QDebug(&valueText).noquote() << value;
        log->log(QStringLiteral("LXNotificationHandlerModule:handle_notification sender: ") + description +
                 QStringLiteral("\n        \n\t sender: ") + description + QStringLiteral(" ") + *key +
                 QStringLiteral(" ") + valueText + QStringLiteral("\n        \n\t notification sent: ") + name);
    }
    return true;
}
