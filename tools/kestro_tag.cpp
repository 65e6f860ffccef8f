// kestro-tag: reads UTF-8 text on standard input, one sentence or paragraph a line, tags each line
// on its own and prints one word a line as TAG<TAB>WORD, with an empty line after each input line.
//   --language de|en   tag every line in this language instead of choosing one per line
//   --lexicons FOLDER  read the lexicons from FOLDER instead of the resources beside the program
//   --show-language    print "#<TAB>LANGUAGE" before the words of each line
//   --words            print instead each word of the whole input, one a line, as the gap commands
//                      cut it (platform::WordEdges): "z. B." and "5,5 %" are one word, an
//                      abbreviation keeps its full stop where it is one, a sentence's stays off;
//                      a sign alone ("&", "§") is no word.
//                      The language is the whole input's, unless --language gives it.
//   --sentences        print instead each sentence of the whole input on a line, as the C-test and
//                      the word bank find them (platform::TextTokenizer::sentences), its blanks at
//                      the edges left off. The language as for --words.

#include "platform/foundation/logging.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"
#include "platform/text/text_tokenizer.hpp"
#include "platform/text/word_edges.hpp"

#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <iterator>
#include <string>

using platform::LinguisticTagger;

namespace {

QString read_input()
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return QString::fromUtf8(input.data(), qsizetype(input.size()));
}

// Every word of standard input, its lines as the paragraphs of one text.
void print_words(const QString &language)
{
    const QString text = read_input();
    const QString chosen = language.isEmpty() ? LinguisticTagger::languageOf(text) : language;
    for (const platform::WordEdges::Word &word : platform::WordEdges::words(text, chosen)) {
        const QStringView part = QStringView(text).sliced(word.part.start, word.part.end - word.part.start);
        if (platform::WordEdges::isWord(part))
            std::cout << part.toString().toStdString() << '\n';
    }
}

// Every sentence of standard input, its lines as the paragraphs of one text.
void print_sentences(const QString &language)
{
    const QString text = read_input();
    const QString chosen = language.isEmpty() ? LinguisticTagger::languageOf(text) : language;
    for (const platform::TextRange &range : platform::TextTokenizer::sentences(text, chosen)) {
        const QString sentence = text.mid(range.location, range.length).trimmed();
        if (!sentence.isEmpty())
            std::cout << sentence.toStdString() << '\n';
    }
}

}  // namespace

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
    bool words = false;
    bool sentences = false;
    QString language;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--show-language")) {
            showLanguage = true;
        } else if (args[i] == QLatin1String("--words")) {
            words = true;
        } else if (args[i] == QLatin1String("--sentences")) {
            sentences = true;
        } else if (args[i] == QLatin1String("--language") && i + 1 < args.size()) {
            language = args[++i];
            tagger.setLanguage(language);
        } else if (args[i] == QLatin1String("--lexicons") && i + 1 < args.size()) {
            platform::LexiconLibrary::shared().setFolder(args[++i]);
        } else {
            std::cerr << "usage: kestro-tag [--language de|en] [--lexicons FOLDER] [--show-language | --words | "
                         "--sentences] < text\n";
            return 2;
        }
    }
    if (words) {
        print_words(language);
        return std::cout ? 0 : 1;
    }
    if (sentences) {
        print_sentences(language);
        return std::cout ? 0 : 1;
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
