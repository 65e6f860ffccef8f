#pragma once
// The abbreviations that the word rule (WordEdges) knows, by language ("de", "en"; any other
// language knows only initials and the like). Each is written without its full stop ("usw", "Mr").
//
//  - Always whole: titles before a name ("Dr.", "Mr.") and abbreviations that are no word of the
//    language ("usw.", "Nr.", "Inc."). Their full stop is theirs wherever they stand; at the end of a
//    sentence it stands for the sentence's too, as a reader reads "and so on, etc."
//  - Also words: abbreviations that are words as well ("Art.", "No.", "So.", the months), and the
//    listed ones written in lower case where they are written capitalised ("st.", "dr."). Their full
//    stop is theirs only where the text goes on as after an abbreviation: a lower-case word, a
//    number, a comma ("Art. 5", "No. 3"); before a capital and at a paragraph's end the sentence ends.
//  - Spaced: abbreviations of several letters, each with its full stop ("z. B.", "d. h.", "v. Chr."),
//    which are one word and never end a sentence.
//  - ICU's sentence-break exceptions for the language: a list made for another purpose, which holds
//    names and words as well as abbreviations ("Joe.", "Test.", "Go.", "am."). An entry of it in
//    lower case that the language's lexicon does not know ("entspr.", "ehem.") is always whole; any
//    other is taken as an abbreviation only where the text goes on as after one. Its entries with
//    full stops inside ("Dipl.-Ing.", "S.p.A.") are whole too.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform::Abbreviations {

enum class Kind {
    None,
    AlwaysWhole,
    AlsoWord,
    IcuListed,  // judged by its case and the lexicon (see above)
};

// What `word` (letters without the full stop) is in `language`: our own lists first, then ICU's
// entries of one word. A capital at a sentence's start ("Vgl", "Bzw") is read as the lower-case
// abbreviation it begins.
Kind kindOf(QStringView word, const QString &language);

// The spaced abbreviations of `language`, each as its letters ({"z", "B"}, {"v", "Chr"}).
const QList<QStringList> &spaced(const QString &language);

// Whether `text` ends with one of ICU's abbreviations for `language` that hold a full stop inside
// ("Dipl.-Ing.", "S.p.A."), begun at a word's start.
bool endsWithIcuCompound(QStringView text, const QString &language);

}  // namespace platform::Abbreviations
