#include "platform/text/lexicon_library.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace platform {

LexiconLibrary &LexiconLibrary::shared()
{
    static LexiconLibrary library;
    return library;
}

void LexiconLibrary::setFolder(const QString &folder)
{
    std::lock_guard lock(mutex_);
    folder_ = folder;
    loaded_.clear();
    errors_.clear();
}

QString LexiconLibrary::folder() const
{
    std::lock_guard lock(mutex_);
    return folder_.isEmpty() ? defaultFolder() : folder_;
}

QString LexiconLibrary::defaultFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("KESTRO_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).filePath(QStringLiteral("lexicon"));
    const QString executableFolder = QCoreApplication::instance()
                                         ? QCoreApplication::applicationDirPath()
                                         : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString buildTree = QDir(executableFolder).filePath(QStringLiteral("resources/lexicon"));
    if (QFileInfo(buildTree).isDir())
        return buildTree;
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/kestro/lexicon")));
}

std::shared_ptr<const Lexicon> LexiconLibrary::lexicon(const QString &language)
{
    std::lock_guard lock(mutex_);
    if (auto found = loaded_.find(language); found != loaded_.end())
        return found.value();
    const QString folder = folder_.isEmpty() ? defaultFolder() : folder_;
    std::shared_ptr<const Lexicon> lexicon = Lexicon::open(QDir(folder).filePath(language + QStringLiteral(".lex")));
    if (!lexicon->isValid()) {
        errors_.insert(language, lexicon->error());
        qWarning().noquote() << "word classes unavailable:" << lexicon->error();
        lexicon.reset();
    }
    loaded_.insert(language, lexicon);
    return lexicon;
}

QString LexiconLibrary::error(const QString &language) const
{
    std::lock_guard lock(mutex_);
    return errors_.value(language);
}

}  // namespace platform
