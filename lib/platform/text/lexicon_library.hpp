#pragma once
// The lexicons and word-class models of the process, one of each per language, each loaded on first
// use and then shared by every tagger. The folder holds "<language>.lex" and "<language>.wcm"; by
// default it is "lexicon" in the application's resource folder (Bundle::findResourceFolder()).
// Without its model a language is tagged by the rules alone, after one diagnostic line.

#include "platform/text/lexicon.hpp"
#include "platform/text/word_class_model.hpp"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

namespace platform {

class LexiconLibrary {
public:
    static LexiconLibrary &shared();

    // Uses `folder` from now on (empty: the default); lexicons already handed out stay valid.
    void setFolder(const QString &folder);
    QString folder() const;

    // The lexicon of `language`, loading it on first use; null when its file is missing or
    // damaged, and then error() says why. A failed load is not retried until setFolder().
    std::shared_ptr<const Lexicon> lexicon(const QString &language);
    QString error(const QString &language) const;

    // The word-class model of `language`, loading it on first use; null when its file is missing
    // or damaged (modelError() says why) or when useModel() took it away.
    std::shared_ptr<const WordClassModel> model(const QString &language);
    QString modelError(const QString &language) const;
    // Uses `model` for `language` from now on (null: the rules alone), until setFolder(). For the
    // tools that train and compare models.
    void useModel(const QString &language, std::shared_ptr<const WordClassModel> model);

    static QString defaultFolder();

private:
    LexiconLibrary() = default;
    mutable std::mutex mutex_;
    QString folder_;
    QHash<QString, std::shared_ptr<const Lexicon>> loaded_;
    QHash<QString, QString> errors_;
    QHash<QString, std::shared_ptr<const WordClassModel>> models_;
    QHash<QString, QString> modelErrors_;
};

}  // namespace platform
