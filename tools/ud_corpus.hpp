#pragma once
// Sentences tagged by hand, read from CoNLL-U files, for training and scoring the word-class
// tagger. A sentence keeps its text ("# text =") and its tokens with their universal class (UPOS)
// and syntactic head; a multi-word token (German "im" = "in" + "dem") is one token with the parts'
// classes. Documents are the runs of sentences after a "# newdoc" line; a file without such lines
// is tagged a sentence at a time.
//
// A unit is what the tagger is given at once: a document (its sentences joined by blanks, its
// paragraphs by line breaks), or a single sentence. Each unit knows the document it belongs to, so
// that cross-validation can keep a document's sentences together; in a file without documents a
// run of kSentencesPerRun sentences counts as one, since neighbouring sentences there often come
// from the same text.

#include "platform/text/text_range.hpp"

#include <QList>
#include <QString>

namespace kestro::tools {

struct GoldToken {
    QString form;
    QList<int> ids;    // one, or the parts of a multi-word token
    QList<int> heads;  // per part
    QStringList upos;  // per part
    bool punctuation = false;
    platform::TextRange span;  // in the sentence's text, once located
};

struct GoldSentence {
    QString text;
    QList<GoldToken> tokens;
    bool newDocument = false;
    bool newParagraph = false;
    bool located = false;    // every token was found in the text, in order
    qsizetype document = 0;  // the ordinal of its document (or run of sentences) in the file
};

struct GoldUnit {
    QString text;
    QList<const GoldSentence *> sentences;
    QList<qsizetype> offsets;  // of each sentence in the text
    qsizetype document = 0;    // the ordinal of its document (or run of sentences) in the file
};

class UdCorpus {
public:
    static constexpr qsizetype kSentencesPerRun = 20;

    // Reads a file; false (and `error` set) when it cannot be read.
    bool read(const QString &path, QString *error);

    const QList<GoldSentence> &sentences() const { return sentences_; }
    bool marksDocuments() const { return marksDocuments_; }
    // "en" for a file whose name begins so, else "de".
    QString language() const { return language_; }

    // The units of sentences [from, to) that were located: documents, or single sentences when
    // `sentenceAtATime` or the file marks no documents.
    QList<GoldUnit> units(qsizetype from, qsizetype to, bool sentenceAtATime) const;

private:
    QList<GoldSentence> sentences_;
    bool marksDocuments_ = false;
    QString language_;
};

}  // namespace kestro::tools
