#include "platform/foundation/logging.hpp"

#include <QByteArray>
#include <QString>

Q_LOGGING_CATEGORY(platformLog, "platform")

namespace platform {

namespace {

std::FILE *messageStream = stdout;

void writePlainLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QByteArray line = message.toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), messageStream);
    if (!line.endsWith('\n'))
        std::fputc('\n', messageStream);
    std::fflush(messageStream);
}

}  // namespace

void installPlainMessageHandler(std::FILE *stream)
{
    messageStream = stream;
    qInstallMessageHandler(writePlainLine);
}

}  // namespace platform
