#include "platform/foundation/logging.hpp"

#include <QByteArray>
#include <QString>

#include <atomic>

Q_LOGGING_CATEGORY(platformLog, "platform")

namespace platform {

namespace {

std::atomic<std::FILE *> messageStream{stdout};

// One write per message, so lines from two threads never interleave inside a line.
void writePlainLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QByteArray line = message.toUtf8();
    if (!line.endsWith('\n'))
        line.append('\n');
    std::FILE *stream = messageStream.load();
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fflush(stream);
}

}  // namespace

void installPlainMessageHandler(std::FILE *stream)
{
    messageStream.store(stream);
    qInstallMessageHandler(writePlainLine);
}

}  // namespace platform
