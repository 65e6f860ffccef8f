#pragma once
// Trains the word-class model (an averaged perceptron) on sentences tagged by hand.
//
// Each unit's text goes through the tagger's own steps (tokens, sentences, the words of each
// sentence, the language's rules), so that the model learns from the very words and lexicon
// readings it will be asked about. A word's gold class comes from the hand-tagged tokens that
// overlap it: the one whose syntactic head lies outside them (for "don't", "do"), for a
// multi-word token its first part with one of the five gap classes ("im": "in"). A word that
// overlaps no such token is not learnt from, but its class still feeds its neighbours.
//
// Training walks the sentences a fixed number of times in an order drawn from a fixed seed,
// decides each word left to right with the weights so far and, where it errs, moves the weights of
// the word's features towards the gold class and away from the chosen one; a feature of the word
// and its neighbours that occurs only once in all the text is not learnt. The model keeps the
// average of each weight over all steps; weights that average to almost nothing are left out.
// The same input gives the same model, byte for byte.

#include "ud_corpus.hpp"

#include "platform/text/word_class_features.hpp"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace kestro::tools {

class WordClassTraining {
public:
    // Needs the language's lexicon (LexiconLibrary).
    explicit WordClassTraining(QString language) : language_(std::move(language)) {}

    // Adds the sentences of the units; false when the language's lexicon is missing.
    bool addUnits(const QList<GoldUnit> &units);
    qsizetype wordCount() const;

    // The bytes of the trained model file.
    QByteArray train(int epochs = 10, uint32_t seed = 20261212) const;

    // The model class of a universal class ("NOUN", "PROPN", ...).
    static platform::ModelClass classOfUpos(const QString &upos);

private:
    struct Word {
        std::vector<uint64_t> keys;  // form and neighbour features
        platform::WordFeatures described;
        int gold = -1;
    };
    using Sentence = std::vector<Word>;

    QString language_;
    std::vector<Sentence> sentences_;
};

}  // namespace kestro::tools
