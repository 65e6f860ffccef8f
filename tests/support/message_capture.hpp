#pragma once
// Collects the messages logged while it lives (qDebug, qCWarning, …) instead of printing them,
// so a test can assert on a diagnostic without capturing standard output.

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture() : previous_(qInstallMessageHandler(&MessageCapture::collect)) { current() = this; }
    ~MessageCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const QStringList &messages() const { return messages_; }
    QString joined() const { return messages_.join(QLatin1Char('\n')); }
    bool contains(const QString &part) const { return joined().contains(part); }
    void clear() { messages_.clear(); }

private:
    static MessageCapture *&current()
    {
        static MessageCapture *instance = nullptr;
        return instance;
    }
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (current())
            current()->messages_.append(message);
    }

    QtMessageHandler previous_;
    QStringList messages_;
};
