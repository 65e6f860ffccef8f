#pragma once
// The offscreen platform cannot raise a window and says so on every showing; a benchmark's output
// stays readable without that line. Every other message passes on.

#include <QString>
#include <QtGlobal>

class QuietRaise {
public:
    QuietRaise() { previous_ = qInstallMessageHandler(&QuietRaise::handle); }
    ~QuietRaise() { qInstallMessageHandler(previous_); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message != u"This plugin does not support raise()")
            previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};
