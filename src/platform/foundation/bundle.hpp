#pragma once
// The application bundle: the resource folder, the string tables and the information values.
// The resource folder is, in this order: $KESTRO_RESOURCES, "resources" beside the executable
// (the build tree), "../share/kestro" from the executable's folder (an installed program).

#include <QString>
#include <QVariant>
#include <memory>

class QTranslator;

namespace platform {

class Bundle {
public:
    static Bundle &main();
    // A bundle over the given resource folder (for tests and tools); main() finds its own.
    explicit Bundle(const QString &resourcePath);
    // The resource folder by the rule above, looked up anew at every call; empty when none exists.
    static QString findResourceFolder();

    QString resourcePath() const;  // absolute, without a trailing "/"; empty when none was found
    // Path of resources/<subdir>/<name>[.<ext>], or empty when no such file or folder exists.
    QString pathForResource(const QString &name, const QString &ext = {},
                            const QString &subdir = {}) const;

    // The text of `key` in the string table of the current language; the key itself when the
    // table has no entry (English texts are their own keys).
    QString localizedString(const QString &key) const;

    // The language of the string table: the system's by default; "en", "de", ... to choose one,
    // "" for the system's again. A language without a table of its own reads the English one.
    void setLanguage(const QString &language);
    QString language() const;

    // Information values ("CFBundleName", "CFBundleIdentifier", "LXBuildMode", ...); invalid when absent.
    QVariant infoValue(const QString &key) const;
    QString bundleIdentifier() const;

    ~Bundle();

private:
    Bundle();
    void locateResources();
    void loadInfo();
    void loadStringTable();
    QString resourcePath_;
    QString language_;
    std::unique_ptr<QTranslator> translator_;
    QVariantMap info_;
};

}  // namespace platform
