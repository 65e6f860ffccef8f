#pragma once
// Collects the messages logged while it lives (qDebug, qCWarning, …) instead of printing them,
// so a test can assert on a diagnostic without capturing standard output. Captures nest: an
// inner one collects while it lives, then the outer one collects again. Messages logged from
// other threads are collected too.

#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture()
    {
        QMutexLocker lock(&mutex());
        outer_ = current();
        current() = this;
        previous_ = qInstallMessageHandler(&MessageCapture::collect);
    }
    ~MessageCapture()
    {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(previous_);
        current() = outer_;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // Each message as logged, one entry per message (a message may hold line breaks).
    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return messages_;
    }
    // The names of the categories, one per message, in the same order.
    QStringList categories() const
    {
        QMutexLocker lock(&mutex());
        return categories_;
    }
    QString joined() const { return messages().join(QLatin1Char('\n')); }
    bool contains(const QString &part) const { return joined().contains(part); }
    void clear()
    {
        QMutexLocker lock(&mutex());
        messages_.clear();
        categories_.clear();
    }

private:
    static MessageCapture *&current()
    {
        static MessageCapture *instance = nullptr;
        return instance;
    }
    static QMutex &mutex()
    {
        static QMutex instance;
        return instance;
    }
    static void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker lock(&mutex());
        if (MessageCapture *capture = current()) {
            capture->messages_.append(message);
            capture->categories_.append(QString::fromLatin1(context.category ? context.category : ""));
        }
    }

    QtMessageHandler previous_ = nullptr;
    MessageCapture *outer_ = nullptr;
    QStringList messages_;
    QStringList categories_;
};
