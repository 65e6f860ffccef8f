#pragma once
// How the hints, the choices and the word bank spell a word of the text. Punctuation: the marks
// at its edges that belong to the sentence (a comma, a sentence's full stop, quotation marks,
// brackets) are left off, and what belongs to the word is kept: apostrophes, hyphens, an
// abbreviation's full stop, a decimal point (platform::WordEdges). Case: the capital a word had
// for beginning a sentence is lowered, and one it keeps inside a sentence stays: German nouns,
// names, English "I" (platform::SentenceCase). Both know the text's language, chosen from the
// source text once per exercise, and only when a word needs it: most words have neither a full
// stop at their end nor a capital to decide. The key never goes through here: it shows every
// answer as written.

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class SentenceCase;
}

// Where a word of a hint or of the word bank stood in the text.
struct LXWordPlace {
    // False when the word stood after the first word of its sentence: then every capital it has
    // is its own. True at a sentence's start, and when nothing is known of where it stood.
    bool may_start_sentence = true;
    // The rest of its sentence behind the word, where the word stood in the text: the tagger
    // reads the word there when the lexicon knows it both with and without its capital.
    std::function<QString()> sentence_after;
    // What follows the word in the text (a gap's answer: the text after the gap), as far as it
    // tells whether a full stop at the word's end is an abbreviation's ("Art." before " 5") or the
    // sentence's ("Test." before " Er"). Empty when nothing is known: the word ends a paragraph.
    QString followed_by;
};

class LXHintSpelling {
public:
    // Words of the exercise made from `source`: its language decides.
    explicit LXHintSpelling(const QString &source);
    ~LXHintSpelling();
    LXHintSpelling(const LXHintSpelling &) = delete;
    LXHintSpelling &operator=(const LXHintSpelling &) = delete;

    // `text` with the sentence's punctuation left off the edges of its words, and stripped. The
    // full stop at its end is judged as `followed_by` follows it in the text (see LXWordPlace).
    QString without_edge_punctuation(const QString &text, const QString &followed_by = {}) const;
    // `text` with the capital of its first word lowered, where that word has it only for
    // standing at `place`'s sentence start.
    QString lowered(const QString &text, const LXWordPlace &place) const;

    // Whether a word that begins at `start` of `text` may begin a sentence: nothing but blanks
    // and opening marks stand between it and the text's start, a line's start, or the end of a
    // sentence (a full stop where platform::SentenceEnds ends one, "!", "?", "…", a colon), closing marks and
    // gap markers after that end included. In a text whose lines are `numbered`, the number of
    // the line is no word of it.
    bool may_start_sentence(QStringView text, qsizetype start, bool numbered) const;

    // The text's language, "de" or "en", chosen on the first call.
    QString language() const;

private:
    bool ends_sentence(QStringView text, qsizetype end) const;

    QString source_;
    mutable std::optional<QString> language_;
    mutable std::unique_ptr<platform::SentenceCase> sentence_case_;
};
