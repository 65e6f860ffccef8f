/*
 * Loads lexicons and word-class models by language on first request and shares them afterwards.
 * One mutex guards the folder, both caches and both error tables, and it stays locked while a file
 * is opened, so threads asking for the same language cause one load. A failure is cached as a null
 * pointer, with its reason in the matching error table.
 */
#include "platform/text/lexicon_library.hpp"

#include "platform/foundation/bundle.hpp"
#include "platform/foundation/logging.hpp"

#include <QDir>

namespace platform {

// The static is built on the first call, which C++ makes safe for several threads at once.
LexiconLibrary &LexiconLibrary::shared()
{
    static LexiconLibrary library;
    return library;
}

void LexiconLibrary::setFolder(const QString &folder)
{
    std::lock_guard lock(mutex_);
    folder_ = folder;
    // Only the library's own references go; a caller that still holds a lexicon or model keeps it
    // alive. Cached failures are forgotten too, so the next request tries again in the new folder.
    loaded_.clear();
    errors_.clear();
    models_.clear();
    modelErrors_.clear();
}

QString LexiconLibrary::folder() const
{
    std::lock_guard lock(mutex_);
    // An empty folder_ stands for the default, so setting an empty folder returns to it.
    return folder_.isEmpty() ? defaultFolder() : folder_;
}

QString LexiconLibrary::defaultFolder()
{
    const QString resources = Bundle::findResourceFolder();
    return resources.isEmpty() ? QString() : QDir(resources).filePath(QStringLiteral("lexicon"));
}

std::shared_ptr<const Lexicon> LexiconLibrary::lexicon(const QString &language)
{
    std::lock_guard lock(mutex_);
    // The value found may be null: a load that failed is not repeated, nor its warning logged
    // again, until setFolder clears the cache.
    if (auto found = loaded_.find(language); found != loaded_.end())
        return found.value();
    const QString folder = folder_.isEmpty() ? defaultFolder() : folder_;
    std::shared_ptr<const Lexicon> lexicon;
    if (folder.isEmpty()) {
        errors_.insert(language,
                       QStringLiteral("lexicon file %1.lex is missing: no resource folder was found").arg(language));
    } else {
        lexicon = Lexicon::open(QDir(folder).filePath(language + QStringLiteral(".lex")));
        if (!lexicon->isValid()) {
            // The reason must be copied before the reset, which destroys the invalid lexicon.
            // Callers thus get either a usable lexicon or null.
            errors_.insert(language, lexicon->error());
            lexicon.reset();
        }
    }
    if (!lexicon)
        qCWarning(platformLog, "word classes unavailable: %s", qUtf8Printable(errors_.value(language)));
    loaded_.insert(language, lexicon);
    return lexicon;
}

QString LexiconLibrary::error(const QString &language) const
{
    std::lock_guard lock(mutex_);
    // Empty for a language that loaded well and also for one not requested yet.
    return errors_.value(language);
}

// Works as lexicon() does, with its own cache and error table, so a language can have a lexicon
// and lack a model.
std::shared_ptr<const WordClassModel> LexiconLibrary::model(const QString &language)
{
    std::lock_guard lock(mutex_);
    if (auto found = models_.find(language); found != models_.end())
        return found.value();
    const QString folder = folder_.isEmpty() ? defaultFolder() : folder_;
    std::shared_ptr<const WordClassModel> model;
    if (folder.isEmpty()) {
        modelErrors_.insert(
            language, QStringLiteral("word-class model %1.wcm is missing: no resource folder was found").arg(language));
    } else {
        model = WordClassModel::open(QDir(folder).filePath(language + QStringLiteral(".wcm")));
        if (!model->isValid()) {
            modelErrors_.insert(language, model->error());
            model.reset();
        }
    }
    if (!model)
        qCWarning(platformLog, "word classes by rules only: %s", qUtf8Printable(modelErrors_.value(language)));
    models_.insert(language, model);
    return model;
}

QString LexiconLibrary::modelError(const QString &language) const
{
    std::lock_guard lock(mutex_);
    return modelErrors_.value(language);
}

void LexiconLibrary::useModel(const QString &language, std::shared_ptr<const WordClassModel> model)
{
    std::lock_guard lock(mutex_);
    // With an entry in the cache, model() opens no file for this language. The entry lasts until
    // setFolder clears the cache.
    models_.emplace(language, std::move(model));
    modelErrors_.remove(language);
}

}  // namespace platform
