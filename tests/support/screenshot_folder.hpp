#pragma once
// Pictures for looking at: written only when KESTRO_SHOTS_DIR names a folder, in English and in
// German, with the bundle's language put back afterwards.

#include "platform/foundation/bundle.hpp"

#include <QDir>
#include <QString>

// The folder for the pictures, made if need be; empty when none is asked for.
inline QString screenshotFolder()
{
    QString folder = qEnvironmentVariable("KESTRO_SHOTS_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Keeps the bundle's language for the scope and puts it back at its end.
class KeptLanguage {
public:
    KeptLanguage() : language_(platform::Bundle::main().language()) {}
    ~KeptLanguage() { platform::Bundle::main().setLanguage(language_); }
    KeptLanguage(const KeptLanguage &) = delete;
    KeptLanguage &operator=(const KeptLanguage &) = delete;

private:
    QString language_;
};
