#include "tagger_evaluation.hpp"

#include "platform/text/linguistic_tagger.hpp"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <iostream>

namespace kestro::tools {

using platform::LinguisticTagger;
using platform::TextRange;

struct TaggerEvaluation::Span {
    TextRange range;
    int gold = -1;  // index into the sentence's tokens, or -1
    Class predicted = Other;
};

struct TaggerEvaluation::GoldToken {
    QString form;
    QList<int> ids;        // one, or the parts of a multi-word token
    QList<int> heads;      // per part
    QList<Class> classes;  // per part
    bool punctuation = false;
    TextRange span;
};

struct TaggerEvaluation::Sentence {
    QString text;
    QList<GoldToken> tokens;
    bool newDocument = false;
    bool newParagraph = false;
};

namespace {

TaggerEvaluation::Class classOfUpos(const QString &upos)
{
    if (upos == u"NOUN" || upos == u"PROPN")
        return TaggerEvaluation::Noun;
    if (upos == u"VERB" || upos == u"AUX")
        return TaggerEvaluation::Verb;
    if (upos == u"ADJ")
        return TaggerEvaluation::Adjective;
    if (upos == u"ADV")
        return TaggerEvaluation::Adverb;
    if (upos == u"PRON")
        return TaggerEvaluation::Pronoun;
    return TaggerEvaluation::Other;
}

TaggerEvaluation::Class classOfTag(const QString &tag)
{
    using platform::LinguisticTag::Adjective;
    using platform::LinguisticTag::Adverb;
    using platform::LinguisticTag::Noun;
    using platform::LinguisticTag::Pronoun;
    using platform::LinguisticTag::Verb;
    if (tag == Noun)
        return TaggerEvaluation::Noun;
    if (tag == Verb)
        return TaggerEvaluation::Verb;
    if (tag == Adjective)
        return TaggerEvaluation::Adjective;
    if (tag == Adverb)
        return TaggerEvaluation::Adverb;
    if (tag == Pronoun)
        return TaggerEvaluation::Pronoun;
    return TaggerEvaluation::Other;
}

TaggerEvaluation::Class firstOfFive(const QList<TaggerEvaluation::Class> &classes)
{
    for (TaggerEvaluation::Class c : classes)
        if (c != TaggerEvaluation::Other)
            return c;
    return TaggerEvaluation::Other;
}

// Reads the sentences of a CoNLL-U file.
QList<TaggerEvaluation::Sentence> readSentences(QTextStream &in)
{
    QList<TaggerEvaluation::Sentence> sentences;
    TaggerEvaluation::Sentence current;
    int multiWordEnd = 0;
    bool newDocument = false;
    bool newParagraph = false;
    auto finish = [&] {
        if (!current.tokens.isEmpty()) {
            current.newDocument = newDocument;
            current.newParagraph = newParagraph;
            sentences.append(current);
            newDocument = newParagraph = false;
        }
        current = {};
        multiWordEnd = 0;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (line.startsWith(u"# text = ")) {
            current.text = line.mid(9);
            continue;
        }
        if (line.startsWith(u"# newdoc"))
            newDocument = newParagraph = true;
        if (line.startsWith(u"# newpar"))
            newParagraph = true;
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 8 || fields[0].contains(u'.'))
            continue;
        if (fields[0].contains(u'-')) {
            const QStringList bounds = fields[0].split(u'-');
            TaggerEvaluation::GoldToken token;
            token.form = fields[1];
            current.tokens.append(token);
            multiWordEnd = bounds.value(1).toInt();
            continue;
        }
        const int id = fields[0].toInt();
        const TaggerEvaluation::Class cls = classOfUpos(fields[3]);
        if (id <= multiWordEnd && !current.tokens.isEmpty()) {
            TaggerEvaluation::GoldToken &token = current.tokens.last();
            token.ids.append(id);
            token.heads.append(fields[6].toInt());
            token.classes.append(cls);
            continue;
        }
        TaggerEvaluation::GoldToken token;
        token.form = fields[1];
        token.ids = {id};
        token.heads = {fields[6].toInt()};
        token.classes = {cls};
        token.punctuation = fields[3] == u"PUNCT";
        current.tokens.append(token);
    }
    finish();
    return sentences;
}

// Finds every token's span in the text; false when one cannot be found.
bool locateTokens(TaggerEvaluation::Sentence &sentence)
{
    qsizetype cursor = 0;
    for (TaggerEvaluation::GoldToken &token : sentence.tokens) {
        const qsizetype at = sentence.text.indexOf(token.form, cursor);
        if (at < 0)
            return false;
        token.span = {at, token.form.size()};
        cursor = at + token.form.size();
    }
    return true;
}

}  // namespace

QString TaggerEvaluation::className(Class c)
{
    static const char *const names[] = {"Noun", "Verb", "Adjective", "Adverb", "Pronoun", "other"};
    return QString::fromLatin1(names[c]);
}

bool TaggerEvaluation::evaluateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::cerr << "kestro-tag-eval: cannot read " << path.toStdString() << '\n';
        return false;
    }
    QTextStream in(&file);
    QList<Sentence> sentences = readSentences(in);
    qsizetype from = 0;
    qsizetype to = sentences.size();
    if (options_.part == Part::FirstHalf)
        to = sentences.size() / 2;
    else if (options_.part == Part::SecondHalf)
        from = sentences.size() / 2;
    const QString name = QFileInfo(path).fileName();
    const QString expected = name.startsWith(u"en") ? QStringLiteral("en") : QStringLiteral("de");
    QElapsedTimer timer;
    timer.start();
    // A file that marks its documents is tagged a document at a time, as the program tags a
    // text; one that does not, a sentence at a time.
    bool documents = false;
    for (const Sentence &sentence : std::as_const(sentences))
        documents = documents || sentence.newDocument;
    QList<Sentence> unit;
    for (qsizetype i = from; i < to; ++i) {
        if (!locateTokens(sentences[i])) {
            ++counts_.unaligned;
            continue;
        }
        if (!unit.isEmpty() && (!documents || sentences[i].newDocument || options_.sentenceAtATime)) {
            evaluateText(unit, expected);
            unit.clear();
        }
        unit.append(sentences[i]);
    }
    if (!unit.isEmpty())
        evaluateText(unit, expected);
    counts_.seconds += timer.nsecsElapsed() / 1e9;
    return true;
}

// Tags the sentences as one text (paragraphs on lines of their own) and scores each sentence.
void TaggerEvaluation::evaluateText(const QList<Sentence> &sentences, const QString &expectedLanguage)
{
    QString text;
    QList<qsizetype> offsets;
    for (const Sentence &sentence : sentences) {
        if (!text.isEmpty())
            text += sentence.newParagraph ? u'\n' : u' ';
        offsets.append(text.size());
        text += sentence.text;
    }
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")),
                            LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation |
                                LinguisticTagger::JoinNames);
    tagger.setUnderscoreIsPunctuation(true);  // as the program's tagging engine has it
    if (!options_.language.isEmpty())
        tagger.setLanguage(options_.language);
    tagger.setString(text);
    QList<Span> predicted;
    tagger.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, tagger.options(),
                                [&](const QString &tag, TextRange token, TextRange, bool &) {
                                    predicted.append({token, -1, classOfTag(tag)});
                                });
    const bool languageRight = tagger.language() == expectedLanguage;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const TextRange range{offsets[i], sentences[i].text.size()};
        QList<Span> spans;
        for (const Span &span : std::as_const(predicted))
            if (span.range.intersects(range))
                spans.append({{span.range.location - range.location, span.range.length}, -1, span.predicted});
        ++counts_.sentences;
        counts_.characters += range.length;
        counts_.languageMatches += languageRight ? 1 : 0;
        scoreSentence(sentences[i], spans);
    }
}

void TaggerEvaluation::scoreSentence(const Sentence &sentence, QList<Span> spans)
{
    for (int g = 0; g < sentence.tokens.size(); ++g)
        spans.append({sentence.tokens[g].span, g, Other});
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span &a, const Span &b) { return a.range.location < b.range.location; });

    // Sweep the spans into units of overlapping spans and score each unit.
    for (qsizetype start = 0; start < spans.size();) {
        qsizetype end = start + 1;
        qsizetype unitEnd = spans[start].range.end();
        while (end < spans.size() && spans[end].range.location < unitEnd) {
            unitEnd = std::max(unitEnd, spans[end].range.end());
            ++end;
        }
        QList<int> gold;
        QSet<int> ids;
        Class predicted = Other;
        bool anyPredicted = false;
        for (qsizetype k = start; k < end; ++k) {
            if (spans[k].gold >= 0 && !sentence.tokens[spans[k].gold].punctuation) {
                gold.append(spans[k].gold);
                for (int id : sentence.tokens[spans[k].gold].ids)
                    ids.insert(id);
            } else if (spans[k].gold < 0 && !anyPredicted && spans[k].predicted != Other) {
                predicted = spans[k].predicted;
                anyPredicted = true;
            }
        }
        if (!gold.isEmpty()) {
            Class goldClass = Other;
            for (int g : gold) {
                const GoldToken &token = sentence.tokens[g];
                bool headOutside = gold.size() == 1;
                for (int head : token.heads)
                    headOutside = headOutside || !ids.contains(head);
                const Class c = firstOfFive(token.classes);
                if (headOutside && c != Other) {
                    goldClass = c;
                    break;
                }
            }
            ++counts_.confusion[goldClass][predicted];
            if (goldClass != predicted) {
                const TextRange unit{spans[start].range.location, unitEnd - spans[start].range.location};
                noteError(sentence.text.mid(unit.location, unit.length), goldClass, predicted, sentence.text);
            }
        }
        start = end;
    }
}

void TaggerEvaluation::noteError(const QString &word, Class gold, Class predicted, const QString &text)
{
    if (options_.errorsToShow <= 0)
        return;
    frequentErrors_[word + u'\t' + className(gold) + u'\t' + className(predicted)] += 1;
    if (errorsShown_ < options_.errorsToShow) {
        ++errorsShown_;
        std::cout << "  " << className(gold).toStdString() << " -> " << className(predicted).toStdString() << "\t"
                  << word.toStdString() << "\t| " << text.toStdString() << '\n';
    }
}

void TaggerEvaluation::printReport(const QString &title) const
{
    std::printf("%s: %d sentences (%d not aligned), language chosen right in %.1f%%\n", qPrintable(title),
                counts_.sentences, counts_.unaligned,
                counts_.sentences ? 100.0 * counts_.languageMatches / counts_.sentences : 0.0);
    std::printf("  %-10s %6s %6s %6s %7s %7s %7s\n", "class", "gold", "tagged", "right", "P", "R", "F1");
    int right = 0;
    int total = 0;
    for (int c = 0; c < ClassCount; ++c) {
        int gold = 0;
        int tagged = 0;
        for (int o = 0; o < ClassCount; ++o) {
            gold += counts_.confusion[c][o];
            tagged += counts_.confusion[o][c];
        }
        const int tp = counts_.confusion[c][c];
        right += tp;
        total += gold;
        const double p = tagged ? double(tp) / tagged : 0;
        const double r = gold ? double(tp) / gold : 0;
        const double f = p + r > 0 ? 2 * p * r / (p + r) : 0;
        std::printf("  %-10s %6d %6d %6d %7.3f %7.3f %7.3f\n", qPrintable(className(Class(c))), gold, tagged, tp, p,
                    r, f);
    }
    std::printf("  accuracy over the six classes: %.3f (%d units); %.1f ms for %lld characters\n",
                total ? double(right) / total : 0.0, total, counts_.seconds * 1000, counts_.characters);
    std::printf("  confusion (rows gold, columns tagged):");
    for (int c = 0; c < ClassCount; ++c)
        std::printf(" %9s", qPrintable(className(Class(c))));
    std::printf("\n");
    for (int g = 0; g < ClassCount; ++g) {
        std::printf("  %36s", qPrintable(className(Class(g))));
        for (int c = 0; c < ClassCount; ++c)
            std::printf(" %9d", counts_.confusion[g][c]);
        std::printf("\n");
    }
    if (options_.errorsToShow > 0) {
        QList<QPair<int, QString>> frequent;
        for (auto it = frequentErrors_.begin(); it != frequentErrors_.end(); ++it)
            frequent.append({it.value(), it.key()});
        std::sort(frequent.begin(), frequent.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("  most frequent mistakes (word, gold, tagged):\n");
        for (qsizetype i = 0; i < std::min<qsizetype>(frequent.size(), options_.errorsToShow); ++i)
            std::printf("  %4d  %s\n", frequent[i].first, qPrintable(frequent[i].second));
    }
    std::fflush(stdout);
}

}  // namespace kestro::tools
