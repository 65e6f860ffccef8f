// kestro-tag-train: trains the word-class model of one language from CoNLL-U files.
//   kestro-tag-train --language de|en [--lexicons DIR] --out FILE.wcm FILE.conllu...
// The lexicons (default: the bundle's) must be built first: the model learns from their readings.
// Documents are tagged whole, as the program tags a text; a file without documents, a sentence at
// a time.

#include "word_class_training.hpp"

#include "platform/foundation/logging.hpp"
#include "platform/text/lexicon_library.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <iostream>

using kestro::tools::UdCorpus;
using kestro::tools::WordClassTraining;

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString language;
    QString out;
    QStringList files;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--language") && i + 1 < args.size()) {
            language = args[++i];
        } else if (arg == QLatin1String("--lexicons") && i + 1 < args.size()) {
            platform::LexiconLibrary::shared().setFolder(args[++i]);
        } else if (arg == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            files.clear();
            break;
        } else {
            files.append(arg);
        }
    }
    if (language.isEmpty() || out.isEmpty() || files.isEmpty()) {
        std::cerr << "usage: kestro-tag-train --language de|en [--lexicons DIR] --out FILE.wcm FILE.conllu...\n";
        return 2;
    }
    WordClassTraining training(language);
    for (const QString &file : files) {
        UdCorpus corpus;
        QString error;
        if (!corpus.read(file, &error)) {
            std::cerr << "kestro-tag-train: " << error.toStdString() << '\n';
            return 1;
        }
        if (!training.addUnits(corpus.units(0, corpus.sentences().size(), false))) {
            std::cerr << "kestro-tag-train: no " << language.toStdString()
                      << " lexicon: " << platform::LexiconLibrary::shared().error(language).toStdString() << '\n';
            return 1;
        }
    }
    const QByteArray model = training.train();
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(model) != model.size() || !file.commit()) {
        std::cerr << "kestro-tag-train: cannot write " << out.toStdString() << '\n';
        return 1;
    }
    std::cerr << "kestro-tag-train: " << out.toStdString() << ": " << training.wordCount() << " words, "
              << model.size() / 1024 << " KB\n";
    return 0;
}
