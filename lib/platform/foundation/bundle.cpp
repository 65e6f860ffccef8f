/*
 * Finds the program's resource folder and serves file paths, Info.ini values and translated texts
 * out of it. The folder has to be settled first, since the information values and the string table
 * are both looked up through pathForResource, which answers nothing without it. The language asked
 * for is kept apart from the language of the table in use, because English stands in for a missing
 * table. Qt's own translator follows the table in use, so a change of language reloads the string
 * table before Qt's.
 */
#include "platform/foundation/bundle.hpp"

#include "platform/foundation/logging.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace platform {

namespace {

const QString kEnglish = QStringLiteral("en");

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists Qt cannot tell; the kernel can.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString existingFolder(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    // Cleaning folds the ".." of a candidate: "/usr/bin/../share/editor" becomes
    // "/usr/share/editor".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The language part of the system locale ("de" of "de_CH"); the C locale reads English.
QString systemLanguage()
{
    const QString name = QLocale::system().name();
    if (name == QLatin1String("C") || name.isEmpty())
        return kEnglish;
    return name.section(u'_', 0, 0);
}

}  // namespace

Bundle::Names Bundle::Names::of(const QString &applicationName)
{
    const QString folder = applicationName.toLower();
    QString variable = applicationName.toUpper();
    for (QChar &c : variable) {
        // isLetterOrNumber also accepts letters outside ASCII, hence the second test. "Café 2" is
        // "CAFÉ 2" in capitals and gives "CAF__2_RESOURCES", which toLatin1 in findResourceFolder
        // then converts without loss.
        const bool asciiLetterOrDigit = c.isLetterOrNumber() && c.unicode() < 128;
        if (!asciiLetterOrDigit)
            c = u'_';
    }
    return {applicationName, folder, variable + QStringLiteral("_RESOURCES"), folder + u'_'};
}

Bundle::Names Bundle::names()
{
    return Names::of(QCoreApplication::applicationName());
}

Bundle &Bundle::main()
{
    // Built at the first call, with the application name as it is then; a name set later does not
    // move the resource folder.
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() : language_(systemLanguage())
{
    locateResources();
    loadInfo();
    loadStringTable();
}

Bundle::Bundle(const QString &resourcePath) : resourcePath_(existingFolder(resourcePath)), language_(systemLanguage())
{
    // No search and no warning here: when the given folder does not exist, resourcePath_ stays
    // empty, the values stay empty and texts come back as their keys.
    loadInfo();
    loadStringTable();
}

Bundle::~Bundle()
{
    // The main bundle is a static object and can outlive the application object, which is then no
    // longer there to remove a translator from.
    if (qtTranslator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(qtTranslator_.get());
}

QString Bundle::findResourceFolder()
{
    const QString exe = executableFolder();
    const Names own = names();
    // The first folder that exists wins. An unset variable yields an empty candidate, which
    // existingFolder turns down.
    const QString candidates[] = {
        qEnvironmentVariable(own.environmentVariable.toLatin1().constData()),
        exe + QStringLiteral("/resources"),
        exe + QStringLiteral("/../share/") + own.folder,
    };
    for (const QString &candidate : candidates) {
        QString folder = existingFolder(candidate);
        if (!folder.isEmpty())
            return folder;
    }
    return {};
}

void Bundle::locateResources()
{
    resourcePath_ = findResourceFolder();
    if (resourcePath_.isEmpty()) {
        const Names own = names();
        qCWarning(platformLog).noquote()
            << QStringLiteral("Cannot find the program's resources: none in $%1, %2/resources or %2/../share/%3.")
                   .arg(own.environmentVariable, executableFolder(), own.folder);
    }
}

void Bundle::loadInfo()
{
    info_.clear();
    const QString path = pathForResource(QStringLiteral("Info"), QStringLiteral("ini"));
    if (path.isEmpty())
        return;
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
        info_.insert(key, settings.value(key));
}

void Bundle::loadStringTable()
{
    const QString translations = QStringLiteral("translations");
    const Names own = names();
    context_ = own.context.toUtf8();
    // With "fr" chosen and no French table, the second round loads the English one and
    // tableLanguage_ becomes "en", while language_ stays "fr". A table that exists but does not
    // load is passed over the same way.
    for (const QString &language : {language_, kEnglish}) {
        const QString table = pathForResource(own.tablePrefix + language, QStringLiteral("qm"), translations);
        auto translator = std::make_unique<QTranslator>();
        if (!table.isEmpty() && translator->load(table)) {
            translator_ = std::move(translator);
            tableLanguage_ = language;
            return;
        }
    }
    // Drops the table of the previous language too, so texts fall back to their keys, which are
    // English.
    translator_.reset();
    tableLanguage_ = kEnglish;
}

QString Bundle::resourcePath() const
{
    return resourcePath_;
}

QString Bundle::pathForResource(const QString &name, const QString &ext, const QString &subdir) const
{
    if (resourcePath_.isEmpty() || name.isEmpty())
        return {};
    QString path = resourcePath_;
    if (!subdir.isEmpty())
        path += u'/' + subdir;
    path += u'/' + name;
    // The extension may come with or without its dot: "ini" and ".ini" name the same file.
    if (!ext.isEmpty())
        path += ext.startsWith(u'.') ? ext : u'.' + ext;
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A named pipe or a device would keep whoever opens it waiting; it counts as missing.
    if (!info.isFile() && !info.isDir()) {
        qCWarning(platformLog, "The resource %s is skipped: it is neither a regular file nor a folder",
                  qUtf8Printable(path));
        return {};
    }
    return QDir::cleanPath(path);
}

QString Bundle::localizedString(const QString &key) const
{
    if (!translator_ || key.isEmpty())
        return key;
    // The translator is asked directly and is not installed in the application, so plain tr()
    // calls do not see this table.
    const QString text = translator_->translate(context_.constData(), key.toUtf8().constData());
    return text.isEmpty() ? key : text;
}

void Bundle::setLanguage(const QString &language)
{
    language_ = language.isEmpty() ? systemLanguage() : language;
    // Must come before loadQtTable, which reads the tableLanguage_ set here.
    loadStringTable();
    loadQtTable();
}

QString Bundle::qtTablePath(const QString &language)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString path = folder + QStringLiteral("/qtbase_%1.qm").arg(language);
    return QFileInfo::exists(path) ? path : QString();
}

void Bundle::translateQt()
{
    // The flag stays set even if no application object exists yet; a later setLanguage then
    // installs the table.
    translatesQt_ = true;
    loadQtTable();
}

// Qt speaks the language of the string table in use, so a language the program has no table for
// does not mix two languages in one window. English is Qt's source language and needs no table.
void Bundle::loadQtTable()
{
    if (!translatesQt_ || !QCoreApplication::instance())
        return;
    // The old table goes before the new one is looked for, so switching from German to English,
    // which installs nothing, still takes the German texts away.
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    const QString table = qtTablePath(tableLanguage_);
    if (tableLanguage_ == kEnglish || table.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(table)) {
        qCWarning(platformLog).noquote() << QStringLiteral("Cannot read Qt's translations %1.").arg(table);
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    // installTranslator does not take ownership, so the bundle keeps the translator alive for as
    // long as it is installed.
    qtTranslator_ = std::move(translator);
}

QString Bundle::language() const
{
    return language_;
}

QVariant Bundle::infoValue(const QString &key) const
{
    return info_.value(key);
}

QString Bundle::bundleIdentifier() const
{
    return infoValue(QStringLiteral("CFBundleIdentifier")).toString();
}

}  // namespace platform
