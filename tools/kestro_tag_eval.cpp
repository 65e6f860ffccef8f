// kestro-tag-eval: scores the linguistic tagger on CoNLL-U files (see tagger_evaluation.hpp).
//   kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] [--treebank-tokens]
//                   [--separate-names] [--errors N] FILE.conllu...
//   kestro-tag-eval --folds K [--train-share S] [--pool] [--train-also FILE]... [--part all|first|second]
//                   [--treebank-tokens] [--separate-names] [--errors N] FILE.conllu...
// --folds K cross-validates the word-class model: the file's documents are dealt into K folds
// (document i into fold i mod K; in a file without documents, runs of sentences); for each fold a
// model is trained on the other folds and the fold is tagged with it and with the rules alone.
// Both are scored over all folds, side by side. Each file is cross-validated on its own, unless
// --pool makes all the files (of one language) one collection of documents.
// --train-also FILE adds all of FILE to the training text of every fold without ever scoring it:
// whether another treebank helps the one scored.
// --train-share S (0 < S <= 1) trains each fold's model on the first S of its training documents
// only: the figures for several shares show how F1 grows with the amount of tagged text.
// No sentence is ever scored by a model that was trained on it. With --part only the held-out
// sentences of that half of each file are scored (the rules were tuned on the first half).
// Without --folds the tagger runs as installed, with the models trained at build time on data/ud:
// figures for those files then come from the model's own training sentences and say nothing of
// held-out text. --part scores the first or the second half of each file's sentences. --sentences
// tags each sentence on its own even where the file marks documents. --treebank-tokens scores
// every token of the file's own tokenisation: a word the tagger splits or joins differently is
// missed (see tagger_evaluation.hpp); --separate-names tags without joining the words of a name into
// one token, as the program does for gaps. --errors N lists mistakes and the most frequent wrong words.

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

// The files read for one cross-validation: the units point into them.
struct Corpora {
    std::vector<std::unique_ptr<UdCorpus>> files;
    QString language;

    bool read(const QStringList &paths)
    {
        for (const QString &path : paths) {
            auto corpus = std::make_unique<UdCorpus>();
            QString error;
            if (!corpus->read(path, &error)) {
                std::cerr << "kestro-tag-eval: " << error.toStdString() << '\n';
                return false;
            }
            if (!language.isEmpty() && corpus->language() != language) {
                std::cerr << "kestro-tag-eval: " << path.toStdString()
                          << " is not in the language of the files before it\n";
                return false;
            }
            language = corpus->language();
            files.push_back(std::move(corpus));
        }
        return true;
    }

    // The units of every file, their documents numbered on from file to file; with `part`, only
    // those in that half of their file (the rules were tuned on the first half).
    QList<GoldUnit> units(TaggerEvaluation::Part part) const
    {
        QList<GoldUnit> all;
        qsizetype documents = 0;
        for (const auto &corpus : files) {
            const qsizetype half = corpus->sentences().size() / 2;
            for (GoldUnit unit : corpus->units(0, corpus->sentences().size(), false)) {
                const qsizetype at = unit.sentences.front() - corpus->sentences().constData();
                unit.document += documents;
                if (part == TaggerEvaluation::Part::All || (part == TaggerEvaluation::Part::FirstHalf) == (at < half))
                    all.append(unit);
            }
            documents += corpus->sentences().isEmpty() ? 0 : corpus->sentences().last().document + 1;
        }
        return all;
    }
};

QString namesOf(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names.join(QStringLiteral(" + "));
}

// Deals the documents of `scored` into folds (document i into fold i mod K); for each fold trains
// a model on the other folds (and on all of `extra`) and scores the fold with it and with the
// rules alone.
bool crossValidate(const QStringList &scored, const QStringList &extra, int folds, double trainShare,
                   const TaggerEvaluation::Options &options)
{
    Corpora corpora;
    Corpora extraCorpora;
    if (!corpora.read(scored) || !extraCorpora.read(extra))
        return false;
    const QString language = corpora.language;
    if (!extra.isEmpty() && extraCorpora.language != language) {
        std::cerr << "kestro-tag-eval: the extra training text is in another language\n";
        return false;
    }
    const QList<GoldUnit> units = corpora.units(TaggerEvaluation::Part::All);
    const QList<GoldUnit> extraUnits = extraCorpora.units(TaggerEvaluation::Part::All);
    auto &library = platform::LexiconLibrary::shared();
    TaggerEvaluation withModel(options);
    TaggerEvaluation::Options rulesOptions = options;
    rulesOptions.errorsToShow = 0;
    TaggerEvaluation rulesOnly(rulesOptions);
    qint64 modelBytes = 0;
    const QList<GoldUnit> scoredUnits = corpora.units(options.part);
    for (int fold = 0; fold < folds; ++fold) {
        QList<GoldUnit> training;
        QList<GoldUnit> held;
        for (const GoldUnit &unit : units)
            if (unit.document % folds != fold)
                training.append(unit);
        for (const GoldUnit &unit : scoredUnits)
            if (unit.document % folds == fold)
                held.append(unit);
        training.resize(std::max<qsizetype>(1, qsizetype(double(training.size()) * trainShare)));
        training.append(extraUnits);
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
    QString name = namesOf(scored);
    if (!extra.isEmpty())
        name += QStringLiteral(" (trained also on %1)").arg(namesOf(extra));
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
    QStringList extra;
    int folds = 0;
    double trainShare = 1.0;
    bool pool = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--part") && i + 1 < args.size()) {
            const QString &part = args[++i];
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
        } else if (arg == QLatin1String("--train-also") && i + 1 < args.size()) {
            extra.append(args[++i]);
        } else if (arg == QLatin1String("--pool")) {
            pool = true;
        } else if (arg == QLatin1String("--treebank-tokens")) {
            options.treebankTokens = true;
        } else if (arg == QLatin1String("--separate-names")) {
            options.joinNames = false;
        } else if (arg == QLatin1String("--sentences")) {
            options.sentenceAtATime = true;
        } else if (arg == QLatin1String("--errors") && i + 1 < args.size()) {
            options.errorsToShow = args[++i].toInt();
        } else if (arg.startsWith(QLatin1String("--"))) {
            std::cerr << "usage: kestro-tag-eval [--part all|first|second] [--language de|en] [--sentences] "
                         "[--treebank-tokens] [--separate-names] [--errors N] [--folds K [--train-share S] [--pool] "
                         "[--train-also FILE]...] "
                         "FILE.conllu...\n";
            return 2;
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty()) {
        std::cerr << "kestro-tag-eval: no CoNLL-U files given\n";
        return 2;
    }
    if (folds <= 1 && (pool || !extra.isEmpty())) {
        std::cerr << "kestro-tag-eval: --pool and --train-also need --folds\n";
        return 2;
    }
    int status = 0;
    if (folds > 1 && pool)
        return crossValidate(files, extra, folds, trainShare, options) ? 0 : 1;
    for (const QString &file : files) {
        if (folds > 1) {
            status = crossValidate({file}, extra, folds, trainShare, options) ? status : 1;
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
