#pragma once
// Gives an object a settable notification name; classes with a fixed name override the reader.

#include <QString>

class LXNotificationNameModule {
public:
    virtual ~LXNotificationNameModule() = default;
    virtual QString notification_name() const { return notification_name_; }
    QString set_notification_name(const QString &name)
    {
        notification_name_ = name;
        return name;
    }

private:
    QString notification_name_;  // null until set
};
