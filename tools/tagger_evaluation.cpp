/*
 * Runs the tagger over hand-tagged text and tallies how its word classes agree with the gold ones.
 * evaluateFile reads a corpus and passes its units to evaluateUnits; each unit is tagged as one
 * text, and the resulting tokens are then dealt out to its sentences with positions relative to
 * each sentence. The options choose how a sentence is scored: by groups of overlapping spans, or
 * by exact match with the file's own tokens. Both ways write to the confusion table in counts_,
 * which keeps growing from call to call and is what printReport turns into figures.
 */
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

// Serves both sides of the comparison: a tagger's token has gold -1 and its class in predicted,
// while a file's token has its index in gold and leaves predicted at Other. scoreSentence mixes
// both kinds in one list, so the sign of gold is what tells them apart.
struct TaggerEvaluation::Span {
    TextRange range;
    int gold = -1;  // index into the sentence's tokens, or -1
    Class predicted = Other;
};

namespace {

// Folds any tag outside the five compared classes into Other, as classOfUpos does for the gold
// side. The two mappings must stay in step, or agreeing words would be counted as mistakes.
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

// The order of the list decides: Other, Verb, Noun gives Verb. A list that is empty or holds
// nothing but Other gives Other.
TaggerEvaluation::Class firstOfFive(const QList<TaggerEvaluation::Class> &classes)
{
    for (TaggerEvaluation::Class c : classes)
        if (c != TaggerEvaluation::Other)
            return c;
    return TaggerEvaluation::Other;
}

}  // namespace

// Proper nouns count as Noun and auxiliaries as Verb, so mixing up either pair is no mistake in
// the scores, although the training code keeps them apart.
TaggerEvaluation::Class TaggerEvaluation::classOfUpos(const QString &upos)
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

// Reads row c for the gold total and column c for the tagged total. With 8 right, 10 tagged and 16
// gold, precision is 0.8, recall 0.5 and F1 0.8 / 1.3 = 0.615. A zero denominator yields 0 instead
// of a division by zero.
std::array<double, 3> TaggerEvaluation::scores(const Counts &counts, Class c)
{
    int gold = 0;
    int tagged = 0;
    // The bound includes kNoToken, so a file's token without a counterpart lowers recall and a
    // surplus tagger token lowers precision.
    for (int o = 0; o <= kNoToken; ++o) {
        gold += counts.confusion[c][o];
        tagged += counts.confusion[o][c];
    }
    const int tp = counts.confusion[c][c];
    const double p = tagged ? double(tp) / tagged : 0;
    const double r = gold ? double(tp) / gold : 0;
    return {p, r, p + r > 0 ? 2 * p * r / (p + r) : 0};
}

// Sums the numbers only; the printed examples and the table of frequent mistakes stay those of
// this object. A field added to Counts must be added here too, or it is lost when evaluations are
// merged.
void TaggerEvaluation::add(const Counts &counts)
{
    for (int g = 0; g <= kNoToken; ++g)
        for (int c = 0; c <= kNoToken; ++c)
            counts_.confusion[g][c] += counts.confusion[g][c];
    for (int m = 0; m < MismatchCount; ++m) {
        counts_.mismatched[m] += counts.mismatched[m];
        counts_.mismatchedOfFive[m] += counts.mismatchedOfFive[m];
    }
    counts_.sentences += counts.sentences;
    counts_.unaligned += counts.unaligned;
    counts_.languageMatches += counts.languageMatches;
    counts_.characters += counts.characters;
    counts_.seconds += counts.seconds;
}

QString TaggerEvaluation::className(Class c)
{
    // Indexed by the enum's value, so the order must follow Class; the last entry sits at
    // kNoToken, which equals ClassCount.
    static const char *const names[] = {"Noun", "Verb", "Adjective", "Adverb", "Pronoun", "other", "no token"};
    return QString::fromLatin1(names[c]);
}

bool TaggerEvaluation::evaluateFile(const QString &path)
{
    UdCorpus corpus;
    QString error;
    if (!corpus.read(path, &error)) {
        std::cerr << "kestro-tag-eval: " << error.toStdString() << '\n';
        return false;
    }
    const qsizetype count = corpus.sentences().size();
    qsizetype from = 0;
    qsizetype to = count;
    // The cut is made by sentence count, not at a document border: 7 sentences give [0, 3) and [3,
    // 7). Both halves use the same division, so they never overlap and leave no sentence out.
    if (options_.part == Part::FirstHalf)
        to = count / 2;
    else if (options_.part == Part::SecondHalf)
        from = count / 2;
    // Counted here because units() drops sentences that were not located, so they never reach the
    // scoring.
    for (qsizetype i = from; i < to; ++i)
        counts_.unaligned += corpus.sentences()[i].located ? 0 : 1;
    evaluateUnits(corpus.units(from, to, options_.sentenceAtATime), corpus.language());
    return true;
}

void TaggerEvaluation::evaluateUnits(const QList<GoldUnit> &units, const QString &expectedLanguage)
{
    // The clock runs around the whole loop, so the reported time holds the scoring as well as the
    // tagging.
    QElapsedTimer timer;
    timer.start();
    for (const GoldUnit &unit : units)
        evaluateUnit(unit, expectedLanguage);
    counts_.seconds += timer.nsecsElapsed() / 1e9;
}

// Tags the unit's text and scores each of its sentences.
void TaggerEvaluation::evaluateUnit(const GoldUnit &unit, const QString &expectedLanguage)
{
    const QString &text = unit.text;
    const LinguisticTagger::Options tagOptions = LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation |
                                                 (options_.joinNames ? LinguisticTagger::JoinNames : 0u);
    // The schemes are asked for with "de" whatever the text's language; the language is set below
    // if the options name one, and is otherwise the tagger's choice.
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), tagOptions);
    tagger.setUnderscoreIsPunctuation(true);  // as the program's tagging engine has it
    if (!options_.language.isEmpty())
        tagger.setLanguage(options_.language);
    tagger.setString(text);
    QList<Span> predicted;
    // Tokens are collected for the whole unit first, with positions in the unit's text, so that
    // the tagger sees the sentences in their context.
    tagger.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, tagger.options(),
                                [&](const QString &tag, TextRange token, TextRange, bool &) {
                                    predicted.append({token, -1, classOfTag(tag)});
                                });
    // Asked once per unit and then credited to each of its sentences, so a long document weighs
    // more in the language figure than a short one.
    const bool languageRight = tagger.language() == expectedLanguage;
    for (qsizetype i = 0; i < unit.sentences.size(); ++i) {
        const TextRange range{unit.offsets[i], unit.sentences[i]->text.size()};
        QList<Span> spans;
        // Shifts a token into the sentence's own positions: with the sentence at 20, a token at 25
        // moves to 5. A token that reaches across a border is given to both sentences, and in the
        // later one its location is negative.
        for (const Span &span : std::as_const(predicted))
            if (span.range.intersects(range))
                spans.append({{span.range.location - range.location, span.range.length}, -1, span.predicted});
        ++counts_.sentences;
        counts_.characters += range.length;
        counts_.languageMatches += languageRight ? 1 : 0;
        if (options_.treebankTokens)
            scoreTreebankTokens(*unit.sentences[i], spans);
        else
            scoreSentence(*unit.sentences[i], spans);
    }
}

// Takes the spans by value because it adds the file's tokens to them and sorts the mixture. Every
// group of overlapping spans that holds a gold word adds exactly one to the confusion table.
void TaggerEvaluation::scoreSentence(const GoldSentence &sentence, QList<Span> spans)
{
    for (int g = 0; g < sentence.tokens.size(); ++g)
        spans.append({sentence.tokens[g].span, g, Other});
    // The sweep below needs ascending starts. The stable sort also keeps a side's own order where
    // starts are equal, which matters because the first suitable token decides a class.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span &a, const Span &b) { return a.range.location < b.range.location; });

    // Sweep the spans into units of overlapping spans and score each unit.
    for (qsizetype start = 0; start < spans.size();) {
        qsizetype end = start + 1;
        qsizetype unitEnd = spans[start].range.end();
        // unitEnd grows with each span taken in, so overlaps chain. For "don't" at [0, 5) against
        // "do" [0, 2) and "n't" [2, 5), all three join; a span starting exactly at unitEnd opens
        // the next unit.
        while (end < spans.size() && spans[end].range.location < unitEnd) {
            unitEnd = std::max(unitEnd, spans[end].range.end());
            ++end;
        }
        QList<int> gold;
        QSet<int> ids;
        Class predicted = Other;
        bool anyPredicted = false;
        for (qsizetype k = start; k < end; ++k) {
            // Punctuation may widen a unit but contributes neither a class nor an id, so a head
            // that points to it counts as outside.
            if (spans[k].gold >= 0 && !sentence.tokens[spans[k].gold].punctuation) {
                gold.append(spans[k].gold);
                for (int id : sentence.tokens[spans[k].gold].ids)
                    ids.insert(id);
            } else if (spans[k].gold < 0 && !anyPredicted && spans[k].predicted != Other) {
                predicted = spans[k].predicted;
                anyPredicted = true;
            }
        }
        // A unit without a gold word, such as a lone punctuation mark, is left out of the table
        // whatever the tagger said.
        if (!gold.isEmpty()) {
            Class goldClass = Other;
            for (int g : gold) {
                const GoldToken &token = sentence.tokens[g];
                // A single word needs no test of its head. With "well" (id 3, head 5) and "known"
                // (id 5, head 7), the ids are 3 and 5: the head of "well" lies inside, that of
                // "known" outside, so "known" gives the class. A root's head 0 is never among the
                // ids.
                bool headOutside = gold.size() == 1;
                for (int head : token.heads)
                    headOutside = headOutside || !ids.contains(head);
                QList<Class> classes;
                for (const QString &upos : token.upos)
                    classes.append(classOfUpos(upos));
                const Class c = firstOfFive(classes);
                // A head word of class Other does not end the search; if no later word qualifies,
                // the unit stays Other.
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

// Each of the file's tokens against the tagger's token of exactly its span, if there is one.
void TaggerEvaluation::scoreTreebankTokens(const GoldSentence &sentence, const QList<Span> &predicted)
{
    // Remembers which tagger tokens found a partner, so that the second loop counts only the rest.
    QList<bool> matched(predicted.size(), false);
    for (const GoldToken &token : sentence.tokens) {
        if (token.punctuation)
            continue;
        QList<Class> classes;
        for (const QString &upos : token.upos)
            classes.append(classOfUpos(upos));
        const Class gold = firstOfFive(classes);
        // An int rather than a Class, since it starts at the kNoToken index and keeps it if no
        // span is identical.
        int tagged = kNoToken;
        for (qsizetype k = 0; k < predicted.size() && tagged == kNoToken; ++k) {
            if (predicted[k].range == token.span) {
                tagged = predicted[k].predicted;
                matched[k] = true;
            }
        }
        ++counts_.confusion[gold][tagged];
        // A joined "New York" against two file tokens gives two misses in the "no token" column
        // here, and one surplus token in the "no token" row below.
        if (tagged == kNoToken) {
            const Mismatch kind = mismatchOf(sentence.text, token.span, predicted);
            ++counts_.mismatched[kind];
            counts_.mismatchedOfFive[kind] += gold != Other ? 1 : 0;
        }
        if (tagged != gold)
            noteError(token.form, gold, Class(tagged), sentence.text);
    }
    // The tagger's tokens that match none of the file's but cover some of its words.
    for (qsizetype k = 0; k < predicted.size(); ++k) {
        if (matched[k])
            continue;
        // Tagger tokens that lie over punctuation alone are not held against it, because
        // punctuation is not scored on the gold side either.
        const bool coversWords = std::any_of(sentence.tokens.begin(), sentence.tokens.end(), [&](const GoldToken &t) {
            return !t.punctuation && t.span.intersects(predicted[k].range);
        });
        if (coversWords)
            ++counts_.confusion[kNoToken][predicted[k].predicted];
    }
}

// What makes the tagger's tokens over a file's token differ from it: a name joined across words,
// an apostrophe, a hyphen, digits, an address ("@", "/", a dot between letters), a period.
TaggerEvaluation::Mismatch TaggerEvaluation::mismatchOf(const QString &text, TextRange gold,
                                                        const QList<Span> &predicted)
{
    // Gathers the file's token and each tagger token over it, divided by blanks, and then tests
    // for causes in a fixed order. The first hit wins, so a token with both a hyphen and digits is
    // filed under Hyphen.
    QString seen = text.mid(gold.location, gold.length);
    bool overlapped = false;
    for (const Span &span : predicted) {
        if (!span.range.intersects(gold))
            continue;
        const QString covered = text.mid(span.range.location, span.range.length);
        // Tested on the tagger's token alone, before any blank is added to seen; otherwise the
        // separators themselves would look like joined names.
        if (covered.contains(u' '))
            return JoinedName;
        seen += u' ' + covered;
        overlapped = true;
    }
    if (!overlapped)
        return OtherMismatch;
    if (seen.contains(u'\'') || seen.contains(QChar(0x2019)))
        return Apostrophe;
    if (seen.contains(u'-'))
        return Hyphen;
    if (std::any_of(seen.begin(), seen.end(), [](QChar c) { return c.isDigit(); }))
        return Digits;
    // Starts at 1 and stops before the last character so that both neighbours exist. The dot in
    // "z.B" counts, whereas "usw." against "usw" gives "usw. usw", where a blank follows the dot,
    // and ends as Period.
    for (qsizetype i = 1; i + 1 < seen.size(); ++i)
        if (seen[i] == u'@' || seen[i] == u'/' || (seen[i] == u'.' && seen[i - 1].isLetter() && seen[i + 1].isLetter()))
            return Address;
    return seen.contains(u'.') ? Period : OtherMismatch;
}

void TaggerEvaluation::noteError(const QString &word, Class gold, Class predicted, const QString &text)
{
    if (options_.errorsToShow <= 0)
        return;
    // Tallied even after the print limit is reached, so the closing list covers all mistakes. The
    // tabs keep word and classes apart in the key and serve as columns when it is printed.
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
        // Includes the kNoToken column and row, so these totals are the same ones that scores()
        // divides by.
        for (int o = 0; o <= kNoToken; ++o) {
            gold += counts_.confusion[c][o];
            tagged += counts_.confusion[o][c];
        }
        const int tp = counts_.confusion[c][c];
        right += tp;
        // Adds gold rows only: a file's token without a counterpart lowers the accuracy, while a
        // surplus tagger token does not touch it.
        total += gold;
        const auto [p, r, f] = scores(counts_, Class(c));
        std::printf("  %-10s %6d %6d %6d %7.3f %7.3f %7.3f\n", qPrintable(className(Class(c))), gold, tagged, tp, p, r,
                    f);
    }
    std::printf("  accuracy over the six classes: %.3f (%d %s); %.1f ms for %lld characters\n",
                total ? double(right) / total : 0.0, total, options_.treebankTokens ? "tokens" : "units",
                counts_.seconds * 1000, counts_.characters);
    // The column and row of tokens without a counterpart only where tokens are matched by span.
    const int columns = options_.treebankTokens ? kNoToken + 1 : ClassCount;
    std::printf("  confusion (rows gold, columns tagged):");
    for (int c = 0; c < columns; ++c)
        std::printf(" %9s", qPrintable(className(Class(c))));
    std::printf("\n");
    for (int g = 0; g < columns; ++g) {
        std::printf("  %36s", qPrintable(className(Class(g))));
        for (int c = 0; c < columns; ++c)
            std::printf(" %9d", counts_.confusion[g][c]);
        std::printf("\n");
    }
    if (options_.treebankTokens) {
        static const char *const kinds[] = {"joined name", "apostrophe", "hyphen", "digits",
                                            "address",     "period",     "other"};
        std::printf("  the file's tokens the tagger splits or joins otherwise (all / of the five classes):");
        for (int m = 0; m < MismatchCount; ++m)
            std::printf(" %s %d/%d%s", kinds[m], counts_.mismatched[m], counts_.mismatchedOfFive[m],
                        m + 1 < MismatchCount ? "," : "\n");
    }
    if (options_.errorsToShow > 0) {
        // The map is ordered by its text key, so it is copied into pairs that can be sorted by
        // count; the order among equal counts is not fixed.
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
