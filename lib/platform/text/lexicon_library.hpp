#pragma once
// The lexicons of the process, one per language, each loaded on first use and then shared by every
// tagger. The folder holds "<language>.lex"; by default it is "lexicon" in the application's
// resource folder (Bundle::findResourceFolder()).

#include "platform/text/lexicon.hpp"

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

    static QString defaultFolder();

private:
    LexiconLibrary() = default;
    mutable std::mutex mutex_;
    QString folder_;
    QHash<QString, std::shared_ptr<const Lexicon>> loaded_;
    QHash<QString, QString> errors_;
};

}  // namespace platform
