/*
 * Answers whether a word before a full stop is an abbreviation of a language, from hand-kept lists
 * and ICU's sentence-break data. listsOf builds a language's Lists once, under a mutex, and keeps
 * them in a static hash: first the spaced forms, then the German or English sets, then ICU's
 * entries, which addIcu sorts by shape. kindOf, spaced and endsWithIcuCompound read that cached
 * object. The sets compare case exactly, so kindOf tries other spellings itself, and ICU's word
 * entries count only where the hand-kept sets give no answer.
 */
#include "platform/text/abbreviations.hpp"

#include "platform/text/word_hash.hpp"

#include <QHash>
#include <mutex>
#include <unicode/udata.h>
#include <unicode/ures.h>

namespace platform::Abbreviations {

namespace {

// One language's data. The word sets hold no closing full stop, while icuCompounds keep theirs,
// since endsWithIcuCompound compares them with the text as it stands.
struct Lists {
    WordSet alwaysWhole;
    // ownKind asks alwaysWhole first, so a word put in both sets counts as always whole.
    WordSet alsoWords;
    QList<QStringList> spaced;
    WordSet icuWords;          // ICU's entries of one word, without their full stop
    QStringList icuCompounds;  // ICU's entries with a full stop inside, with their last one
};

// The spaced abbreviations of both languages: a text in one quotes the other's now and then
// ("z. B." in an English text), and none of them is a pair of words of either.
QList<QStringList> spacedOfBothLanguages()
{
    // Entries that differ only in case are separate ones, as "o. ä." and "o. Ä." are here. An
    // entry may have three pieces ("i. d. R."), so a reader of the list must not count on pairs.
    return {
        {QStringLiteral("z"), QStringLiteral("B")},
        {QStringLiteral("d"), QStringLiteral("h")},
        {QStringLiteral("u"), QStringLiteral("a")},
        {QStringLiteral("u"), QStringLiteral("U")},
        {QStringLiteral("z"), QStringLiteral("T")},
        {QStringLiteral("v"), QStringLiteral("a")},
        {QStringLiteral("o"), QStringLiteral("ä")},
        {QStringLiteral("o"), QStringLiteral("Ä")},
        {QStringLiteral("u"), QStringLiteral("ä")},
        {QStringLiteral("u"), QStringLiteral("Ä")},
        {QStringLiteral("s"), QStringLiteral("o")},
        {QStringLiteral("s"), QStringLiteral("u")},
        {QStringLiteral("m"), QStringLiteral("E")},
        {QStringLiteral("o"), QStringLiteral("g")},
        {QStringLiteral("a"), QStringLiteral("D")},
        {QStringLiteral("i"), QStringLiteral("A")},
        {QStringLiteral("i"), QStringLiteral("V")},
        {QStringLiteral("z"), QStringLiteral("Hd")},
        {QStringLiteral("z"), QStringLiteral("Zt")},
        {QStringLiteral("v"), QStringLiteral("Chr")},
        {QStringLiteral("n"), QStringLiteral("Chr")},
        {QStringLiteral("i"), QStringLiteral("d"), QStringLiteral("R")},
        {QStringLiteral("u"), QStringLiteral("v"), QStringLiteral("m")},
        {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("O")},
        {QStringLiteral("e"), QStringLiteral("g")},
        {QStringLiteral("i"), QStringLiteral("e")},
        {QStringLiteral("a"), QStringLiteral("m")},
        {QStringLiteral("p"), QStringLiteral("m")},
    };
}

// Replaces both hand-kept sets and leaves spaced and the ICU fields as they are. An entry needs
// only its usual spelling: kindOf reaches "vgl" from "Vgl" by lowering the first letter, and "Ltd"
// from "LTD" by lowering the rest.
void addGerman(Lists &lists)
{
    lists.alwaysWhole = {
        // Titles and forms of address.
        QStringLiteral("Dr"),
        QStringLiteral("Prof"),
        QStringLiteral("Hr"),
        QStringLiteral("Hrn"),
        QStringLiteral("Fr"),
        QStringLiteral("Frl"),
        QStringLiteral("St"),
        QStringLiteral("Hl"),
        QStringLiteral("Dipl"),
        QStringLiteral("Ing"),
        QStringLiteral("Mag"),
        QStringLiteral("sen"),
        QStringLiteral("jun"),
        // Abbreviations that are no German word.
        QStringLiteral("usw"),
        QStringLiteral("usf"),
        QStringLiteral("etc"),
        QStringLiteral("bzw"),
        QStringLiteral("vgl"),
        QStringLiteral("ca"),
        QStringLiteral("ggf"),
        QStringLiteral("evtl"),
        QStringLiteral("inkl"),
        QStringLiteral("exkl"),
        QStringLiteral("bzgl"),
        QStringLiteral("zzgl"),
        QStringLiteral("sog"),
        QStringLiteral("bspw"),
        QStringLiteral("insb"),
        QStringLiteral("allg"),
        QStringLiteral("bes"),
        QStringLiteral("gem"),
        QStringLiteral("lt"),
        QStringLiteral("ebd"),
        QStringLiteral("zB"),
        QStringLiteral("dh"),
        QStringLiteral("ua"),
        QStringLiteral("Nr"),
        QStringLiteral("Nrn"),
        QStringLiteral("Mio"),
        QStringLiteral("Mrd"),
        QStringLiteral("Tsd"),
        QStringLiteral("Abs"),
        QStringLiteral("Abb"),
        QStringLiteral("Anm"),
        QStringLiteral("Aufl"),
        QStringLiteral("Bd"),
        QStringLiteral("Bde"),
        QStringLiteral("Hrsg"),
        QStringLiteral("Jh"),
        QStringLiteral("Jhd"),
        QStringLiteral("Jahrh"),
        QStringLiteral("geb"),
        QStringLiteral("gest"),
        QStringLiteral("Str"),
        QStringLiteral("Tel"),
        QStringLiteral("Std"),
        QStringLiteral("Tab"),
        QStringLiteral("Az"),
        QStringLiteral("Bsp"),
        QStringLiteral("Hbf"),
        QStringLiteral("Abt"),
        // Firms' names end so in German texts too.
        QStringLiteral("Ltd"),
        QStringLiteral("Inc"),
        QStringLiteral("Corp"),
        QStringLiteral("Co"),
    };
    // Spelling counts here too. "max" also answers for "Max", whose first letter kindOf lowers,
    // and "So" for "so", whose first letter it raises; both come out as AlsoWord.
    lists.alsoWords = {
        QStringLiteral("Art"),
        QStringLiteral("Kap"),
        QStringLiteral("max"),
        QStringLiteral("min"),
        // Days and months: names of their own, and "Jan" a first name.
        QStringLiteral("Mo"),
        QStringLiteral("Di"),
        QStringLiteral("Mi"),
        QStringLiteral("Do"),
        QStringLiteral("Sa"),
        QStringLiteral("So"),
        QStringLiteral("Jan"),
        QStringLiteral("Feb"),
        QStringLiteral("Aug"),
        QStringLiteral("Sept"),
        QStringLiteral("Okt"),
        QStringLiteral("Nov"),
        QStringLiteral("Dez"),
    };
}

// Replaces the two sets as addGerman does, so a language gets one or the other and never a
// mixture. Case keeps neighbours apart: "Sen" is the title here, where the German set has "sen".
void addEnglish(Lists &lists)
{
    lists.alwaysWhole = {
        // Titles and forms of address.
        QStringLiteral("Mr"),
        QStringLiteral("Mrs"),
        QStringLiteral("Ms"),
        QStringLiteral("Messrs"),
        QStringLiteral("Dr"),
        QStringLiteral("Drs"),
        QStringLiteral("Prof"),
        QStringLiteral("St"),
        QStringLiteral("Sts"),
        QStringLiteral("Jr"),
        QStringLiteral("Sr"),
        QStringLiteral("Mt"),
        QStringLiteral("Gen"),
        QStringLiteral("Sen"),
        QStringLiteral("Rep"),
        QStringLiteral("Gov"),
        QStringLiteral("Lt"),
        QStringLiteral("Col"),
        QStringLiteral("Capt"),
        QStringLiteral("Sgt"),
        QStringLiteral("Rev"),
        QStringLiteral("Hon"),
        QStringLiteral("Esq"),
        QStringLiteral("Pres"),
        QStringLiteral("Maj"),
        QStringLiteral("Pvt"),
        // Abbreviations that are no English word.
        QStringLiteral("vs"),
        QStringLiteral("cf"),
        QStringLiteral("etc"),
        QStringLiteral("al"),
        QStringLiteral("ca"),
        QStringLiteral("approx"),
        QStringLiteral("pp"),
        QStringLiteral("Nos"),
        QStringLiteral("Ltd"),
        QStringLiteral("Co"),
        QStringLiteral("Inc"),
        QStringLiteral("Corp"),
        QStringLiteral("Bros"),
        QStringLiteral("Ave"),
        QStringLiteral("Blvd"),
        QStringLiteral("Rd"),
        QStringLiteral("Dept"),
        QStringLiteral("Univ"),
        QStringLiteral("ext"),
        QStringLiteral("PS"),
        QStringLiteral("Ft"),
        QStringLiteral("Attn"),
        QStringLiteral("esp"),
        QStringLiteral("lb"),
        QStringLiteral("lbs"),
        QStringLiteral("oz"),
        QStringLiteral("hrs"),
        QStringLiteral("mins"),
        QStringLiteral("yrs"),
    };
    // A lower-case "no" is found through "No" by kindOf's capitalised retry, so it is AlsoWord as
    // well, and what follows the full stop has to decide.
    lists.alsoWords = {
        QStringLiteral("No"),   QStringLiteral("Art"),   QStringLiteral("Fig"), QStringLiteral("fig"),
        QStringLiteral("Vol"),  QStringLiteral("vol"),   QStringLiteral("p"),   QStringLiteral("Jan"),
        QStringLiteral("Feb"),  QStringLiteral("Mar"),   QStringLiteral("Apr"), QStringLiteral("Jun"),
        QStringLiteral("Jul"),  QStringLiteral("Aug"),   QStringLiteral("Sep"), QStringLiteral("Sept"),
        QStringLiteral("Oct"),  QStringLiteral("Nov"),   QStringLiteral("Dec"), QStringLiteral("Mon"),
        QStringLiteral("Tue"),  QStringLiteral("Tues"),  QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Thur"), QStringLiteral("Thurs"), QStringLiteral("Fri"), QStringLiteral("Sat"),
        QStringLiteral("Sun"),  QStringLiteral("Sec"),
    };
}

// ICU's sentence-break exceptions for `language` ("Mr.", "U.S.", "z.B.", "D. h."), read from
// ICU's data.
QStringList icuExceptions(const QString &language)
{
    QStringList list;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = language.toLatin1();
    // A failure in one of these three calls stays in status: ICU's functions do nothing when
    // handed a failing code, and ures_close accepts null. So no check is needed between them, and
    // a language without this data gives an empty list.
    UResourceBundle *bundle = ures_open(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "brkitr", locale.constData(), &status);
    UResourceBundle *exceptions = ures_getByKey(bundle, "exceptions", nullptr, &status);
    UResourceBundle *sentences = ures_getByKey(exceptions, "SentenceBreak", nullptr, &status);
    // status is tested before the size is asked for, and a failure inside the loop ends it with
    // the entries read so far.
    for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(sentences); ++i) {
        int32_t length = 0;
        const UChar *entry = ures_getStringByIndex(sentences, i, &length, &status);
        // QString copies the characters here. They belong to ICU's data, so a string that only
        // pointed at them could not be relied on after the bundles are closed.
        if (U_SUCCESS(status))
            list << QString(reinterpret_cast<const QChar *>(entry), length);
    }
    // Closed in the reverse order of opening, the inner bundles before the one they were taken
    // from.
    ures_close(sentences);
    ures_close(exceptions);
    ures_close(bundle);
    return list;
}

// Sorts ICU's entries into the three shapes the rule reads them in.
void addIcu(Lists &lists, const QString &language)
{
    // An entry's place is decided by what is left without its last full stop: a space makes it
    // spaced, an inner full stop a compound, neither a single word.
    for (const QString &entry : icuExceptions(language)) {
        // A lone "." would leave an empty word, and an entry without a closing full stop is
        // nothing the sets could match.
        if (!entry.endsWith(u'.') || entry.size() < 2)
            continue;
        const QString bare = entry.chopped(1);
        if (bare.contains(u' ')) {
            QStringList letters;
            // Splits the whole entry and not bare, so that the last piece loses its full stop in
            // the same way as the others: "D. h." gives "D." and "h.", then {"D", "h"}.
            for (const QString &piece : entry.split(u' '))
                letters << piece.chopped(piece.endsWith(u'.') ? 1 : 0);
            // Two spaces in a row would give an empty piece, and such an entry is dropped. One
            // that the hand-kept list already has is not added twice, but {"D", "h"} is another
            // entry than {"d", "h"}.
            if (!letters.contains(QString()) && !lists.spaced.contains(letters))
                lists.spaced << letters;
        } else if (bare.contains(u'.')) {
            lists.icuCompounds << entry;
        } else {
            lists.icuWords.insert(bare);
        }
    }
}

const Lists &listsOf(const QString &language)
{
    static std::mutex mutex;
    static QHash<QString, Lists> all;
    // Held through the look-up and the building, so two threads that ask for a new language at
    // once build its lists only once.
    std::lock_guard lock(mutex);
    auto found = all.find(language);
    if (found == all.end()) {
        Lists lists;
        // Set before addIcu, which compares ICU's spaced entries with these to leave out repeats.
        // A language other than German and English has these and ICU's entries only, and an empty
        // language name has no ICU entries.
        lists.spaced = spacedOfBothLanguages();
        if (language == QLatin1String("de"))
            addGerman(lists);
        else if (language == QLatin1String("en"))
            addEnglish(lists);
        if (!language.isEmpty())
            addIcu(lists, language);
        found = all.emplace(language, std::move(lists));
    }
    return *found;
}

// A single letter does not count, so a lone "P" takes kindOf's other path and becomes "p". One
// digit, hyphen or small letter in the word is enough to answer false.
bool isUpperCaseWord(QStringView word)
{
    if (word.size() < 2)
        return false;
    for (const QChar c : word) {
        if (!c.isUpper())
            return false;
    }
    return true;
}

// Looks in the hand-kept sets only, with the spelling given; kindOf calls it once for each
// spelling it tries.
Kind ownKind(const Lists &lists, const QString &word)
{
    if (lists.alwaysWhole.contains(word))
        return Kind::AlwaysWhole;
    if (lists.alsoWords.contains(word))
        return Kind::AlsoWord;
    return Kind::None;
}

}  // namespace

Kind kindOf(QStringView word, const QString &language)
{
    // The steps below read word[0], which an empty word does not have.
    if (word.isEmpty())
        return Kind::None;
    const Lists &lists = listsOf(language);
    const QString written = word.toString();
    // The spelling as written goes first, so "No" is found as it stands and is not turned into
    // "no".
    Kind kind = ownKind(lists, written);
    if (kind == Kind::None && word[0].isUpper()) {
        // "Vgl." at a sentence's start; "LTD." written in capitals.
        QString other = written;
        if (isUpperCaseWord(word))
            other = written.left(1) + written.mid(1).toLower();
        else
            other[0] = other[0].toLower();
        kind = ownKind(lists, other);
    }
    // The weaker AlsoWord is given even when the capitalised form is always whole: "st" finds
    // "St", a title, yet its full stop may still end a sentence.
    if (kind == Kind::None && word[0].isLower()) {
        // A title written in lower case ("the st. charles mall", "dr. jones") may be a word as well.
        QString capitalised = written;
        capitalised[0] = capitalised[0].toUpper();
        if (ownKind(lists, capitalised) != Kind::None)
            kind = Kind::AlsoWord;
    }
    // Asked last and with the spelling as written, so ICU's broader list cannot override a
    // hand-kept verdict.
    if (kind == Kind::None && lists.icuWords.contains(written))
        kind = Kind::IcuListed;
    return kind;
}

const QList<QStringList> &spaced(const QString &language)
{
    return listsOf(language).spaced;
}

bool endsWithIcuCompound(QStringView text, const QString &language)
{
    for (const QString &compound : listsOf(language).icuCompounds) {
        if (!text.endsWith(compound))
            continue;
        const qsizetype start = text.size() - compound.size();
        // The compound must begin at a word's start. In "die S.p.A." it starts at index 4 after a
        // space and counts; after a letter or digit it is the tail of something longer, and the
        // search goes on with the next compound.
        if (start == 0 || !text[start - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

}  // namespace platform::Abbreviations
