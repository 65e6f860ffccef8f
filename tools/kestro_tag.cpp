// kestro-tag: reads UTF-8 text on standard input, one sentence or paragraph a line, tags each line
// on its own and prints one word a line as TAG<TAB>WORD, with an empty line after each input line.
//   --language de|en   tag every line in this language instead of choosing one per line
//   --lexicons FOLDER  read the lexicons from FOLDER instead of the resources beside the program
//   --show-language    print "#<TAB>LANGUAGE" before the words of each line

#include "platform/foundation/logging.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"

#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <string>

using platform::LinguisticTagger;

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    const QStringList args = app.arguments();
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")),
                            LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation |
                                LinguisticTagger::OmitOther | LinguisticTagger::JoinNames);
    tagger.setUnderscoreIsPunctuation(true);  // as the program's tagging engine has it
    bool showLanguage = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--show-language")) {
            showLanguage = true;
        } else if (args[i] == QLatin1String("--language") && i + 1 < args.size()) {
            tagger.setLanguage(args[++i]);
        } else if (args[i] == QLatin1String("--lexicons") && i + 1 < args.size()) {
            platform::LexiconLibrary::shared().setFolder(args[++i]);
        } else {
            std::cerr << "usage: kestro-tag [--language de|en] [--lexicons FOLDER] [--show-language] < text\n";
            return 2;
        }
    }
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        tagger.setString(text);
        if (showLanguage)
            std::cout << "#\t" << tagger.language().toStdString() << '\n';
        tagger.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, tagger.options(),
                                    [&](const QString &tag, platform::TextRange token, platform::TextRange, bool &) {
                                        std::cout << tag.toStdString() << '\t'
                                                  << text.mid(token.location, token.length).toStdString() << '\n';
                                    });
        std::cout << '\n';
        if (!tagger.lastError().isEmpty() && status == 0) {
            std::cerr << "kestro-tag: " << tagger.lastError().toStdString() << '\n';
            status = 1;
        }
    }
    return status;
}
