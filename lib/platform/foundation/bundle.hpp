#pragma once
// The application bundle: the resource folder, the string tables and the information values.
//
// The bundle knows no program by name: it takes its names from the application name that the
// program sets before it first asks for the bundle (QCoreApplication::setApplicationName). For
// an application named "Editor" the resource folder is, in this order: $EDITOR_RESOURCES,
// "resources" beside the executable (the build tree), "../share/editor" from the executable's
// folder (an installed program); the string tables are translations/editor_<language>.qm, their
// context the application name.
//
// Qt's own texts (the buttons and labels of its dialogs, the editors' context menus, the names of
// keys in shortcuts) come from the system's Qt translations (qtbase_<language>.qm in Qt's
// translations folder). The main bundle installs them in the application once asked to
// (translateQt) and follows every later change of language, so Qt speaks the language of the
// string table in use; a language without Qt's table leaves Qt in English.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class QTranslator;

namespace platform {

class Bundle {
public:
    // The names the bundle derives from the application name.
    struct Names {
        QString context;              // "Editor": the string tables' context
        QString folder;               // "editor": the installed resource folder under share/
        QString environmentVariable;  // "EDITOR_RESOURCES": a resource folder chosen from outside
        QString tablePrefix;          // "editor_": the string tables' file names before the language
        static Names of(const QString &applicationName);
    };
    static Names names();

    static Bundle &main();
    // A bundle over the given resource folder (for tests and tools); main() finds its own.
    explicit Bundle(const QString &resourcePath);
    // The resource folder by the rule above, looked up anew at every call; empty when none exists.
    static QString findResourceFolder();

    QString resourcePath() const;  // absolute, without a trailing "/"; empty when none was found
    // Path of resources/<subdir>/<name>[.<ext>], or empty when no such file or folder exists;
    // anything else there (a named pipe, a device) is skipped with a line in the log.
    QString pathForResource(const QString &name, const QString &ext = {}, const QString &subdir = {}) const;

    // The text of `key` in the string table of the current language; the key itself when the
    // table has no entry (English texts are their own keys).
    QString localizedString(const QString &key) const;

    // The language of the string table: the system's by default; "en", "de", ... to choose one,
    // "" for the system's again. A language without a table of its own reads the English one.
    void setLanguage(const QString &language);
    QString language() const;

    // Installs Qt's own table of the current language in the application and keeps it in step
    // with setLanguage from then on. Needs the application object; the main bundle's business.
    void translateQt();
    // The file of Qt's own table of the language, or empty when the system has none.
    static QString qtTablePath(const QString &language);

    // Information values ("CFBundleName", "CFBundleIdentifier", "LXBuildMode", ...); invalid when absent.
    QVariant infoValue(const QString &key) const;
    QString bundleIdentifier() const;

    ~Bundle();

private:
    Bundle();
    void locateResources();
    void loadInfo();
    void loadStringTable();
    void loadQtTable();
    QString resourcePath_;
    QString language_;
    QString tableLanguage_;  // the language of the string table in use
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;
    bool translatesQt_ = false;
    QByteArray context_;
    QVariantMap info_;
};

}  // namespace platform
