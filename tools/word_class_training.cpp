/*
 * Learns the weights of the word-class model from hand-tagged units as an averaged perceptron.
 * addUnits tokenizes and tags each unit with the program's own tokenizer and rules, and stores for
 * each word its feature keys and its gold class. train then runs over the stored sentences,
 * corrects weights where the guess is wrong, and serializes their averages. Units must therefore
 * be added before train is called; train itself starts from zero weights each time and leaves the
 * stored sentences as they are.
 */
#include "word_class_training.hpp"

#include "platform/text/lexicon_library.hpp"
#include "platform/text/sentence_words.hpp"
#include "platform/text/tag_rules.hpp"
#include "platform/text/text_tokenizer.hpp"
#include "platform/text/word_class_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <unordered_map>

namespace kestro::tools {

using platform::FeatureKeys;
using platform::kModelClassCount;
using platform::ModelClass;
using platform::TextRange;
using platform::WordClassFeatures;
using platform::WordToken;

namespace {

// A hand-tagged token placed in its unit's text.
struct PlacedToken {
    // In the unit's text, not in the sentence's, so that it can be compared with the tokenizer's
    // ranges. The token pointer below is valid as long as the unit's corpus is.
    TextRange span;
    const GoldToken *token;
};

// The class a multi-word token stands for: its first part in one of the five gap classes, else
// its first part.
ModelClass classOfToken(const GoldToken &token)
{
    for (const QString &upos : token.upos) {
        const ModelClass c = WordClassTraining::classOfUpos(upos);
        if (c == ModelClass::Noun || c == ModelClass::ProperNoun || c == ModelClass::Verb ||
            c == ModelClass::Auxiliary || c == ModelClass::Adjective || c == ModelClass::Adverb ||
            c == ModelClass::Pronoun)
            return c;
    }
    return WordClassTraining::classOfUpos(token.upos.value(0));
}

// The gold class of a word at `range`: that of the token among those it overlaps whose head lies
// outside them; -1 when it overlaps no token but punctuation.
int goldClassAt(const std::vector<PlacedToken> &placed, TextRange range)
{
    // Skips tokens that end at or before the word's start. The binary search relies on placed
    // being in text order, which addUnits ensures by going through sentences and tokens in
    // sequence.
    auto it = std::lower_bound(placed.begin(), placed.end(), range.location,
                               [](const PlacedToken &p, qsizetype at) { return p.span.end() <= at; });
    std::vector<const GoldToken *> overlapping;
    for (; it != placed.end() && it->span.location < range.end(); ++it)
        if (!it->token->punctuation && it->span.intersects(range))
            overlapping.push_back(it->token);
    // The -1 tells train to leave the weights alone for this word, though it still takes part as
    // context.
    if (overlapping.empty())
        return -1;
    for (const GoldToken *token : overlapping) {
        // A lone token needs no head test. Otherwise the first token with a head outside the group
        // decides: of "do" (id 2, head 4) and "n't" (id 3, head 4), both heads lie outside, so
        // "do" gives the class.
        bool headOutside = overlapping.size() == 1;
        for (int head : token->heads) {
            bool inside = false;
            for (const GoldToken *other : overlapping)
                inside = inside || other->ids.contains(head);
            headOutside = headOutside || !inside;
        }
        if (headOutside)
            return int(classOfToken(*token));
    }
    // Reached when every head lies inside the group; the first token then stands for the word.
    return int(classOfToken(*overlapping.front()));
}

}  // namespace

// Finer than the five classes that are scored: nouns and proper nouns, or verbs and auxiliaries,
// are learnt apart. A UPOS not in the table, such as PUNCT, becomes Other.
ModelClass WordClassTraining::classOfUpos(const QString &upos)
{
    static const std::pair<const char16_t *, ModelClass> table[] = {
        {u"NOUN", ModelClass::Noun},         {u"PROPN", ModelClass::ProperNoun},   {u"VERB", ModelClass::Verb},
        {u"AUX", ModelClass::Auxiliary},     {u"ADJ", ModelClass::Adjective},      {u"ADV", ModelClass::Adverb},
        {u"PRON", ModelClass::Pronoun},      {u"DET", ModelClass::Determiner},     {u"ADP", ModelClass::Preposition},
        {u"CCONJ", ModelClass::Conjunction}, {u"SCONJ", ModelClass::Subordinator}, {u"PART", ModelClass::Particle},
        {u"NUM", ModelClass::Number},        {u"INTJ", ModelClass::Interjection},
    };
    for (const auto &[name, c] : table)
        if (upos == QStringView(name))
            return c;
    return ModelClass::Other;
}

// Returns false before anything is stored when the language has no lexicon. Otherwise it appends,
// so several files can be added one after another.
bool WordClassTraining::addUnits(const QList<GoldUnit> &units)
{
    const auto lexicon = platform::LexiconLibrary::shared().lexicon(language_);
    if (!lexicon)
        return false;
    // One set of rules for all units: the rules remember each form they looked up.
    const auto rules = platform::TagRules::forLanguage(language_, lexicon);
    for (const GoldUnit &unit : units) {
        std::vector<PlacedToken> placed;
        for (qsizetype s = 0; s < unit.sentences.size(); ++s)
            for (const GoldToken &token : unit.sentences[s]->tokens)
                placed.push_back({{unit.offsets[s] + token.span.location, token.span.length}, &token});
        const auto tokens =
            platform::TextTokenizer::tokenize(unit.text, QString(), platform::TextTokenizer::SplitAtUnderscore);
        // The treebank's own sentences: what the model learns of a sentence's first word does not
        // move with the sentence rule.
        QList<platform::TextRange> sentences;
        for (qsizetype s = 0; s < unit.sentences.size(); ++s) {
            // Each range runs up to the next sentence's offset and so includes the joining
            // character. Offsets 0 and 7 in a text of 12 give {0, 7} and {7, 5}, which leaves no
            // gap between sentences.
            const qsizetype end = s + 1 < unit.offsets.size() ? unit.offsets[s + 1] : unit.text.size();
            sentences.append({unit.offsets[s], end - unit.offsets[s]});
        }
        platform::SentenceWords::forEachSentence(
            unit.text, tokens, sentences, [&](QList<WordToken> &words, const QList<size_t> &) {
                // The rules work on the words before they are described, so the features are drawn
                // from words the rules have already handled.
                rules->tagSentence(words);
                std::vector<platform::WordFeatures> described;
                for (const WordToken &word : std::as_const(words))
                    described.push_back(WordClassFeatures::describe(word));
                Sentence sentence;
                FeatureKeys keys;
                for (qsizetype i = 0; i < words.size(); ++i) {
                    // One key buffer serves all words, so it is emptied here and its contents are
                    // copied into each word below. History features are not among these keys: they
                    // depend on the guesses for the words before, which exist only during
                    // training.
                    keys.clear();
                    WordClassFeatures::addFormFeatures(words[i], described[size_t(i)], keys);
                    WordClassFeatures::addAllLentFeatures(described.data(), words.size(), i, keys);
                    WordClassFeatures::addContextFeatures(words, described.data(), i, keys);
                    Word word;
                    word.keys.assign(keys.keys, keys.keys + keys.size);
                    word.described = described[size_t(i)];
                    // The word comes from the tokenizer and may cover several of the file's tokens
                    // or part of one, so its gold class is found by position, not by index.
                    word.gold = goldClassAt(placed, words[i].range);
                    sentence.push_back(std::move(word));
                }
                sentences_.push_back(std::move(sentence));
            });
    }
    return true;
}

// Counts every stored word, including those without a gold class.
qsizetype WordClassTraining::wordCount() const
{
    qsizetype count = 0;
    for (const Sentence &sentence : sentences_)
        count += qsizetype(sentence.size());
    return count;
}

QByteArray WordClassTraining::train(int epochs, uint32_t seed) const
{
    // Per feature and class: the current weight, the sum of that weight over the steps already
    // settled, and the step up to which it is settled. This spares adding every weight to its sum
    // at every word.
    struct Row {
        std::array<float, kModelClassCount> weight{};
        std::array<double, kModelClassCount> total{};
        std::array<int64_t, kModelClassCount> since{};
    };
    std::unordered_map<uint64_t, Row> rows;
    // Starting at 1 keeps the final division defined even when there are no words.
    int64_t step = 1;
    // The old weight must be credited for the steps it stood before it changes. A weight raised to
    // 1 at step 5 and set back at step 9 adds 4 * 1 to the total; if training ends at step 11, its
    // average is 4 / 11 = 0.364.
    auto update = [&](uint64_t key, int c, float delta) {
        Row &row = rows[key];
        row.total[size_t(c)] += double(step - row.since[size_t(c)]) * row.weight[size_t(c)];
        row.since[size_t(c)] = step;
        row.weight[size_t(c)] += delta;
    };
    // Looks keys up without creating rows, so a feature that was never corrected adds nothing to
    // the scores and takes no room in the model.
    auto addScores = [&](const uint64_t *keys, int count, std::array<float, kModelClassCount> &scores) {
        for (int k = 0; k < count; ++k)
            if (auto it = rows.find(keys[k]); it != rows.end())
                for (int c = 0; c < kModelClassCount; ++c)
                    scores[size_t(c)] += it->second.weight[size_t(c)];
    };

    // A feature seen only once says little beyond its word's other features and would make the
    // model half as large again: only features seen at least twice are learnt.
    std::unordered_map<uint64_t, int> seen;
    for (const Sentence &sentence : sentences_)
        for (const Word &word : sentence)
            for (uint64_t key : word.keys)
                ++seen[key];
    std::vector<size_t> order(sentences_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::mt19937 random(seed);
    FeatureKeys history;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        // A shuffle written out on mt19937, whose sequence the standard fixes, so the same seed
        // and the same number of sentences give the same order. Each epoch shuffles the order left
        // by the one before.
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[random() % i]);
        for (size_t s : order) {
            // Both are -1 at the start of every sentence, so no history crosses from one sentence
            // to another.
            int previous = -1;
            int beforePrevious = -1;
            for (const Word &word : sentences_[s]) {
                history.clear();
                WordClassFeatures::addHistoryFeatures(word.described, previous, beforePrevious, history);
                std::array<float, kModelClassCount> scores{};
                addScores(word.keys.data(), int(word.keys.size()), scores);
                addScores(history.keys, history.size, scores);
                // On a tie the lowest class index wins; with no weights yet, the first guess is
                // therefore class 0.
                const int guess = int(std::max_element(scores.begin(), scores.end()) - scores.begin());
                // Weights move only on a mistake: the gold class gains 1 and the wrong guess loses
                // 1 for each feature of the word.
                if (word.gold >= 0 && guess != word.gold) {
                    for (uint64_t key : word.keys) {
                        if (seen.at(key) < 2)
                            continue;
                        update(key, word.gold, 1.0f);
                        update(key, guess, -1.0f);
                    }
                    // History keys are not in seen, which covers the stored keys alone, so they
                    // are learnt without the threshold of two.
                    for (int k = 0; k < history.size; ++k) {
                        update(history.keys[k], word.gold, 1.0f);
                        update(history.keys[k], guess, -1.0f);
                    }
                }
                // Advances for every word, right, wrong or without a gold class, because the
                // average is taken over all words visited.
                ++step;
                beforePrevious = previous;
                // The guess is passed on, not the gold class, so the weights are trained on the
                // same kind of imperfect history that tagging new text produces.
                previous = guess;
            }
        }
    }

    // Averages, in key order so that the file does not depend on the hash table's order.
    std::vector<uint64_t> keys;
    keys.reserve(rows.size());
    for (const auto &entry : rows)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::vector<platform::WordClassModel::FeatureWeights> features;
    for (uint64_t key : keys) {
        const Row &row = rows.at(key);
        platform::WordClassModel::FeatureWeights feature{key, {}};
        for (int c = 0; c < kModelClassCount; ++c) {
            // Settles each weight up to the last step, as update would, but without changing the
            // row.
            const double total = row.total[size_t(c)] + double(step - row.since[size_t(c)]) * row.weight[size_t(c)];
            const float average = float(total / double(step));
            // Drops weights too small to matter: a weight of 1 held for 500 of 1,000,000 steps
            // averages 0.0005 and is left out. A feature with no weight left is not written at
            // all.
            if (std::fabs(average) >= 1e-3f)
                feature.weights.push_back({uint32_t(c), average});
        }
        if (!feature.weights.empty())
            features.push_back(std::move(feature));
    }
    return platform::WordClassModel::serialize(language_, features);
}

}  // namespace kestro::tools
