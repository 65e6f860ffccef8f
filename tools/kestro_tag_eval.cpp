// kestro-tag-eval: scores the linguistic tagger on CoNLL-U files (see tagger_evaluation.hpp).
//   kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] [--errors N] FILE.conllu...
// --part scores the first or the second half of each file's sentences (rules are tuned on the
// first half; the second is held out). --sentences tags each sentence on its own even where the
// file marks documents. --errors N lists mistakes and the most frequent wrong words.

#include "tagger_evaluation.hpp"

#include "platform/foundation/logging.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>

using kestro::tools::TaggerEvaluation;

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    const QStringList args = app.arguments();
    TaggerEvaluation::Options options;
    QStringList files;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--part") && i + 1 < args.size()) {
            const QString part = args[++i];
            options.part = part == QLatin1String("first")    ? TaggerEvaluation::Part::FirstHalf
                           : part == QLatin1String("second") ? TaggerEvaluation::Part::SecondHalf
                                                             : TaggerEvaluation::Part::All;
        } else if (arg == QLatin1String("--language") && i + 1 < args.size()) {
            options.language = args[++i];
        } else if (arg == QLatin1String("--sentences")) {
            options.sentenceAtATime = true;
        } else if (arg == QLatin1String("--errors") && i + 1 < args.size()) {
            options.errorsToShow = args[++i].toInt();
        } else if (arg.startsWith(QLatin1String("--"))) {
            std::cerr << "usage: kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] "
                         "[--errors N] FILE.conllu...\n";
            return 2;
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty()) {
        std::cerr << "kestro-tag-eval: no CoNLL-U files given\n";
        return 2;
    }
    int status = 0;
    for (const QString &file : files) {
        TaggerEvaluation evaluation(options);
        if (!evaluation.evaluateFile(file)) {
            status = 1;
            continue;
        }
        evaluation.printReport(QFileInfo(file).fileName());
    }
    return status;
}
