// kestro-tag-eval: scores the linguistic tagger on CoNLL-U files (see tagger_evaluation.hpp).
//   kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] [--errors N] FILE.conllu...
//   kestro-tag-eval --folds K [--train-share S] [--part all|first|second] [--errors N] FILE.conllu...
// --folds K cross-validates the word-class model: the file's documents are dealt into K folds
// (document i into fold i mod K); for each fold a model is trained on the other folds and the
// fold is tagged with it and with the rules alone. Both are scored over all folds, side by side.
// --train-share S (0 < S <= 1) trains each fold's model on the first S of its training documents
// only: the figures for several shares show how F1 grows with the amount of tagged text.
// No sentence is ever scored by a model that was trained on it. With --part only the held-out
// sentences of that half of the file are scored (the rules were tuned on the first half).
// Without --folds the tagger runs as installed, with the models trained at build time on data/ud:
// figures for those files then come from the model's own training sentences and say nothing of
// held-out text. --part scores the first or the second half of each file's sentences. --sentences
// tags each sentence on its own even where the file marks documents. --errors N lists mistakes
// and the most frequent wrong words.

#include "tagger_evaluation.hpp"
#include "word_class_training.hpp"

#include "platform/foundation/logging.hpp"
#include "platform/text/lexicon_library.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>

using kestro::tools::GoldUnit;
using kestro::tools::TaggerEvaluation;
using kestro::tools::UdCorpus;
using kestro::tools::WordClassTraining;

namespace {

// Trains on all folds but one and scores that one, with the model and with the rules alone.
bool crossValidate(const QString &path, int folds, double trainShare, const TaggerEvaluation::Options &options)
{
    UdCorpus corpus;
    QString error;
    if (!corpus.read(path, &error)) {
        std::cerr << "kestro-tag-eval: " << error.toStdString() << '\n';
        return false;
    }
    const QString language = corpus.language();
    const QList<GoldUnit> units = corpus.units(0, corpus.sentences().size(), false);
    auto &library = platform::LexiconLibrary::shared();
    TaggerEvaluation withModel(options);
    TaggerEvaluation rulesOnly(TaggerEvaluation::Options{options.part, options.language, 0, false});
    qint64 modelBytes = 0;
    // --part limits the scoring (not the training) to a half of the file: the rules were tuned on
    // the first half, so the second gives figures that neither the model nor the rules have seen.
    const qsizetype half = corpus.sentences().size() / 2;
    auto scored = [&](const GoldUnit &unit) {
        const qsizetype at = unit.sentences.front() - corpus.sentences().constData();
        return options.part == TaggerEvaluation::Part::All || (options.part == TaggerEvaluation::Part::FirstHalf) == (at < half);
    };
    for (int fold = 0; fold < folds; ++fold) {
        QList<GoldUnit> training;
        QList<GoldUnit> held;
        for (qsizetype u = 0; u < units.size(); ++u) {
            if (u % folds != fold)
                training.append(units[u]);
            else if (scored(units[u]))
                held.append(units[u]);
        }
        training.resize(std::max<qsizetype>(1, qsizetype(double(training.size()) * trainShare)));
        WordClassTraining trainer(language);
        if (!trainer.addUnits(training)) {
            std::cerr << "kestro-tag-eval: no " << language.toStdString() << " lexicon\n";
            return false;
        }
        const QByteArray bytes = trainer.train();
        modelBytes += bytes.size();
        std::shared_ptr<const platform::WordClassModel> model =
            platform::WordClassModel::fromBytes(bytes, QStringLiteral("fold %1").arg(fold));
        library.useModel(language, model);
        withModel.evaluateUnits(held, language);
        library.useModel(language, nullptr);
        rulesOnly.evaluateUnits(held, language);
    }
    library.setFolder(library.folder());  // back to the models on disk
    const QString name = QFileInfo(path).fileName();
    withModel.printReport(QStringLiteral("%1, model, %2-fold cross-validation by document").arg(name).arg(folds));
    rulesOnly.printReport(QStringLiteral("%1, rules only, same folds").arg(name));
    std::printf("%s: F1 by class, model against rules only (%d folds by document, trained on %.0f%% of the "
                "other folds, model %.1f KB on average)\n",
                qPrintable(name), folds, trainShare * 100, double(modelBytes) / folds / 1024);
    std::printf("  %-10s %7s %7s %7s   %7s %7s %7s\n", "class", "P", "R", "F1", "P rules", "R rules", "F1 rules");
    for (int c = 0; c < TaggerEvaluation::Other; ++c) {
        const auto m = TaggerEvaluation::scores(withModel.counts(), TaggerEvaluation::Class(c));
        const auto r = TaggerEvaluation::scores(rulesOnly.counts(), TaggerEvaluation::Class(c));
        std::printf("  %-10s %7.3f %7.3f %7.3f   %7.3f %7.3f %7.3f\n",
                    qPrintable(TaggerEvaluation::className(TaggerEvaluation::Class(c))), m[0], m[1], m[2], r[0], r[1],
                    r[2]);
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    const QStringList args = app.arguments();
    TaggerEvaluation::Options options;
    QStringList files;
    int folds = 0;
    double trainShare = 1.0;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--part") && i + 1 < args.size()) {
            const QString part = args[++i];
            options.part = part == QLatin1String("first")    ? TaggerEvaluation::Part::FirstHalf
                           : part == QLatin1String("second") ? TaggerEvaluation::Part::SecondHalf
                                                             : TaggerEvaluation::Part::All;
        } else if (arg == QLatin1String("--language") && i + 1 < args.size()) {
            options.language = args[++i];
        } else if (arg == QLatin1String("--folds") && i + 1 < args.size()) {
            folds = args[++i].toInt();
        } else if (arg == QLatin1String("--train-share") && i + 1 < args.size()) {
            bool ok = false;
            trainShare = args[++i].toDouble(&ok);
            if (!ok || trainShare <= 0 || trainShare > 1) {
                std::cerr << "kestro-tag-eval: --train-share takes a share above 0 and at most 1\n";
                return 2;
            }
        } else if (arg == QLatin1String("--sentences")) {
            options.sentenceAtATime = true;
        } else if (arg == QLatin1String("--errors") && i + 1 < args.size()) {
            options.errorsToShow = args[++i].toInt();
        } else if (arg.startsWith(QLatin1String("--"))) {
            std::cerr << "usage: kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] "
                         "[--errors N] [--folds K [--train-share S]] FILE.conllu...\n";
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
        if (folds > 1) {
            status = crossValidate(file, folds, trainShare, options) ? status : 1;
            continue;
        }
        TaggerEvaluation evaluation(options);
        if (!evaluation.evaluateFile(file)) {
            status = 1;
            continue;
        }
        evaluation.printReport(QFileInfo(file).fileName());
    }
    return status;
}
