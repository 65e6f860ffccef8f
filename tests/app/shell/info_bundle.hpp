#pragma once
// A bundle whose information values are the given lines of Info.ini, in a folder of its own.

#include "platform/foundation/bundle.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

class InfoBundle {
public:
    explicit InfoBundle(const QString &general)
    {
        QFile info(dir_.filePath(QStringLiteral("Info.ini")));
        info.open(QIODevice::WriteOnly);
        info.write(QByteArrayLiteral("[General]\n") + general.toUtf8());
        info.close();
        bundle_ = std::make_unique<platform::Bundle>(dir_.path());
    }
    const platform::Bundle &bundle() const { return *bundle_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<platform::Bundle> bundle_;
};
