#include "platform/text/german_tag_rules.hpp"

#include "platform/text/word_hash.hpp"

#include <unordered_map>

namespace platform {

namespace {

using C = LexClass;

// What the rules need to know of particular words, looked up once per word form.
enum Role : uint32_t {
    PersonalPronoun = 1u << 0,
    ClauseConjunction = 1u << 1,     // a conjunction or an adverb: "aber", "denn", "doch"
    LeadingSubordinator = 1u << 2,   // a subordinator at the start of a clause, else an adverb
    Quantity = 1u << 3,              // "viel", "mehr": a determiner before a noun, else an adverb
    AdjectivePreposition = 1u << 4,  // "laut", "nahe": a preposition before a noun phrase
    Quantifier = 1u << 5,            // may stand between an article and its noun: "die beiden"
    Degree = 1u << 6,                // "sehr", "ganz": makes an adjective of what it modifies
    Copula = 1u << 7,
    TenseAuxiliary = 1u << 8,  // forms of "haben" and "werden"
    Nominalising = 1u << 9,    // "etwas", "nichts": an adjective after it is a noun
    ClauseLink = 1u << 10,     // joins clauses: "und", "oder"
    MannerSuffix = 1u << 11,   // ends in "-weise": "teilweise", "möglicherweise"
};

using RoleTable = std::unordered_map<QString, uint32_t, WordHasher>;

const RoleTable &roleTable()
{
    static const RoleTable table = [] {
        RoleTable t;
        auto add = [&t](uint32_t role, std::initializer_list<const char16_t *> words) {
            for (const char16_t *word : words)
                t[QString::fromUtf16(word)] |= role;
        };
        add(PersonalPronoun,
            {u"ich", u"du", u"er", u"sie", u"es", u"wir", u"ihr", u"man", u"mich", u"dich", u"uns", u"euch", u"ihn"});
        add(ClauseConjunction, {u"aber", u"denn", u"doch"});
        add(LeadingSubordinator, {u"da", u"damit", u"soweit", u"solange", u"seitdem"});
        add(Quantity, {u"viel", u"wenig", u"mehr", u"weniger"});
        add(AdjectivePreposition, {u"nahe", u"laut", u"entsprechend"});
        add(Quantifier, {u"beiden", u"meisten", u"vielen", u"wenigen", u"anderen", u"einzelnen", u"anderer", u"andere",
                         u"anderes", u"paar", u"viele", u"einige", u"mehrere", u"zwei", u"drei"});
        add(Degree, {u"sehr",     u"ganz",          u"so",      u"total",   u"echt",     u"äußerst",    u"besonders",
                     u"ziemlich", u"recht",         u"super",   u"extrem",  u"richtig",  u"wirklich",   u"etwas",
                     u"absolut",  u"ausgesprochen", u"überaus", u"allzu",   u"zutiefst", u"vollkommen", u"völlig",
                     u"hellauf",  u"positiv",       u"negativ", u"angenehm"});
        add(Copula, {u"ist", u"sind", u"war", u"waren", u"bin", u"bist", u"wird", u"werden", u"wurde", u"sei", u"wäre",
                     u"sein"});
        add(TenseAuxiliary, {u"habe",   u"hab",   u"hast",   u"hat",   u"haben",  u"habt",   u"hatte",
                             u"hatten", u"hätte", u"hätten", u"werde", u"wirst",  u"wird",   u"werden",
                             u"werdet", u"wurde", u"wurden", u"würde", u"würden", u"worden", u"hattest"});
        add(Nominalising,
            {u"etwas", u"nichts", u"alles", u"was", u"viel", u"wenig", u"das", u"allerlei", u"einiges", u"vieles"});
        add(ClauseLink, {u"und", u"oder", u"aber", u"sondern", u"denn"});
        return t;
    }();
    return table;
}

bool has(const WordToken &word, Role role)
{
    return (word.roles() & role) != 0;
}

QString withoutUmlaut(const QString &word)
{
    QString plain = word;
    for (qsizetype i = plain.size() - 1; i >= 0; --i) {
        const QChar c = plain[i];
        if (c == u'ä' || c == u'ö' || c == u'ü') {
            plain[i] = c == u'ä' ? u'a' : c == u'ö' ? u'o' : u'u';
            break;
        }
    }
    return plain;
}

}  // namespace

// ---- Looking up ------------------------------------------------------------------------------

void GermanTagRules::lookUpWord(WordToken &word) const
{
    word.lower() = word.surface.toString().toLower();
    const auto role = roleTable().find(word.lower());
    word.roles() = role == roleTable().end() ? 0 : role->second;
    if (word.lower().endsWith(u"weise"_qs))
        word.roles() |= MannerSuffix;
    word.entry() = lexicon().lookup(word.surface);
    // A known noun inside a sentence is a noun whatever its lower-case form would be.
    const bool plainNoun = word.entry().has(C::Noun) && !word.sentenceInitial && !word.allCaps;
    if (word.lower() == word.surface)
        word.lowerEntry() = word.entry();
    else if (!plainNoun)
        word.lowerEntry() = lexicon().lookup(word.lower());
    if (!word.lowerEntry().found() && !word.entry().found() && word.lower().contains(u"ss"_qs)) {
        // Swiss spelling and typing without "ß": "grosse", "Äusserst".
        QString sharp = word.lower();
        sharp.replace(sharp.lastIndexOf(u"ss"_qs), 2, u"ß"_qs);
        word.lowerEntry() = lexicon().lookup(sharp);
        if (!word.capitalized)
            word.entry() = word.lowerEntry();
    }
    if (word.allCaps && !word.entry().found()) {
        // "EU", "DIE ZEIT": try the noun spelling of the word.
        QString title = word.lower();
        title[0] = title[0].toUpper();
        word.entry() = lexicon().lookup(title);
    }
    word.readsLower() = computeReadsLower(word);
    word.reading() = computeReading(word);
}

bool GermanTagRules::computeReadsLower(const WordToken &word) const
{
    if (!word.capitalized)
        return true;
    if (word.lowerEntry().isClosed()) {
        if (word.sentenceInitial || word.allCaps)
            return true;
        // The polite "Sie", "Ihnen", "Ihr" inside a sentence.
        return !word.entry().has(C::Noun) && word.lowerEntry().hasAny(lexBits(C::Pronoun, C::Possessive));
    }
    if (word.allCaps && word.shouting && word.lowerEntry().found())
        return true;  // "SEHR GUT": capitals for emphasis
    if (word.sentenceInitial && !word.entry().has(C::Noun))
        return word.lowerEntry().found() || guessByForm(word.lower()).found();
    return false;
}

LexEntry GermanTagRules::computeReading(const WordToken &word) const
{
    if (word.capitalized && !word.readsLower())
        return word.entry().found() ? word.entry() : entryOf({C::Noun});
    const LexEntry &entry = word.capitalized ? word.lowerEntry() : word.entry();
    return entry.found() ? entry : guessUnknown(word.lower());
}

LexEntry GermanTagRules::guessUnknown(const QString &lower) const
{
    if (lower.size() < 2)
        return {};
    if (LexEntry guess = guessByForm(lower); guess.found())
        return guess;
    if (LexEntry compound = guessCompound(lower); compound.found())
        return compound;
    return guessBySuffix(lower);
}

// What the ending of a word shows for sure: adverb and adjective suffixes, comparison, inflected
// participles, and the spoken first person without its "e" ("ich hab", "ich freu mich").
LexEntry GermanTagRules::guessByForm(const QString &lower) const
{
    if (endsWithAny(lower, {u"weise", u"mals", u"wärts", u"dings", u"lings", u"falls", u"seits", u"halber", u"stens"}))
        return entryOf({C::Adverb});
    if (LexEntry adjective = guessByAdjectiveSuffix(lower); adjective.found())
        return adjective;
    if (LexEntry adjective = guessInflectedAdjective(lower); adjective.found())
        return adjective;
    if (lower.size() >= 3 && lexicon().lookup(lower + u'e').has(C::VerbFinite) && !lower.endsWith(u'e'))
        return entryOf({C::VerbFinite});
    return {};
}

// Comparatives, superlatives and inflected participles, which the word lists do not hold.
LexEntry GermanTagRules::guessInflectedAdjective(const QString &lower) const
{
    static const char16_t *const endings[] = {u"", u"e", u"en", u"em", u"er", u"es"};
    static const char16_t *const grades[] = {u"er", u"st", u"est", u"t"};
    for (const char16_t *ending : endings) {
        const QStringView e(ending);
        if (!lower.endsWith(e) || lower.size() <= e.size() + 2)
            continue;
        const QString stem = lower.left(lower.size() - e.size());
        if (!e.isEmpty()) {
            const LexEntry participle = lexicon().lookup(stem);
            if (participle.hasAny(lexBits(C::VerbPastParticiple, C::VerbPresentParticiple)))
                return entryOf({C::AdjectiveInflected});
        }
        for (const char16_t *grade : grades) {
            const QStringView g(grade);
            if (!stem.endsWith(g) || stem.size() <= g.size() + 1)
                continue;
            const QString base = stem.left(stem.size() - g.size());
            if (g == u"t" &&
                !(base.endsWith(u'ß') || base.endsWith(u's') || base.endsWith(u'z') || base.endsWith(u'x')))
                continue;  // "größt", "heißt"
            if (lexicon().lookup(base).has(C::Adjective) || lexicon().lookup(withoutUmlaut(base)).has(C::Adjective))
                return entryOf({C::AdjectiveGraded});
        }
    }
    return {};
}

// A compound that the lists lack takes the class of the longest known word it ends with.
LexEntry GermanTagRules::guessCompound(const QString &lower) const
{
    constexpr LexMask open = kVerbMask | kAdjectiveMask | lexBit(C::Adverb);
    for (qsizetype start = 2; lower.size() - start >= 4; ++start) {
        LexEntry tail = lexicon().lookup(QStringView(lower).mid(start));
        if (tail.found() && !tail.isClosed() && tail.hasAny(open))
            return tail;
    }
    return {};
}

LexEntry GermanTagRules::guessByAdjectiveSuffix(const QString &lower) const
{
    static const char16_t *const adjectiveSuffixes[] = {u"lich", u"ig",    u"isch",  u"bar",  u"los",   u"sam", u"haft",
                                                        u"voll", u"mäßig", u"ell",   u"iv",   u"al",    u"är",  u"ös",
                                                        u"ent",  u"ant",   u"artig", u"frei", u"reich", u"weit"};
    static const char16_t *const endings[] = {u"", u"e", u"en", u"em", u"er", u"es"};
    for (const char16_t *ending : endings) {
        const QStringView e(ending);
        if (!lower.endsWith(e))
            continue;
        const QStringView stem = QStringView(lower).left(lower.size() - e.size());
        for (const char16_t *suffix : adjectiveSuffixes) {
            const QStringView s(suffix);
            if (stem.size() >= s.size() + 2 && stem.endsWith(s))
                return entryOf({e.isEmpty() ? C::Adjective : C::AdjectiveInflected});
        }
    }
    return {};
}

LexEntry GermanTagRules::guessBySuffix(const QString &lower) const
{
    if (endsWithAny(lower, {u"ieren", u"iert", u"ierte", u"ierten", u"ierst"}))
        return entryOf({C::VerbFinite, C::VerbPastParticiple});
    static const char16_t *const participlePrefixes[] = {u"ge", u"be", u"ver", u"er", u"ent", u"zer", u"emp"};
    for (const char16_t *prefix : participlePrefixes)
        if (lower.startsWith(QStringView(prefix)) && lower.size() >= 6 &&
            (lower.endsWith(u't') || lower.endsWith(u"en"_qs)))
            return entryOf({C::VerbPastParticiple});
    if (endsWithAny(lower, {u"en", u"ern", u"eln"}, 3))
        return entryOf({C::VerbInfinitive, C::VerbFinite});
    // Nouns are capitalised: an unknown lower-case word is most often an adjective or an adverb
    // (a foreign or misspelt one).
    return entryOf({C::Adjective});
}

// ---- Deciding --------------------------------------------------------------------------------

bool GermanTagRules::isNounLike(const WordToken &word) const
{
    if (word.number)
        return true;
    if (!word.capitalized || readsAsLowerCase(word))
        return false;
    return true;
}

// Whether a noun phrase goes on at word i: a noun, a number, an adjective or an adverb and
// adjective before a noun ("die sehr alten Häuser").
bool GermanTagRules::startsNounPhrase(const QList<WordToken> &words, int i) const
{
    for (int k = i; k < words.size(); ++k) {
        const WordToken &word = words[k];
        if (k > i && words[k - 1].clauseBoundaryAfter())
            return false;
        if (isNounLike(word))
            return true;
        const LexEntry reading = readingOf(word);
        if (reading.hasAny(lexBits(C::AdjectiveInflected, C::AdjectiveGraded)) && !reading.has(C::Auxiliary)) {
            // An uninflected comparative at the end of its clause is predicative: "die sind schlechter".
            const bool predicative = reading.first() == C::AdjectiveGraded && word.lower().endsWith(u"er"_qs) &&
                                     (k + 1 >= words.size() || word.clauseBoundaryAfter());
            return !predicative;
        }
        if (reading.first() == C::Number || has(word, Quantifier))
            return true;
        if (!reading.isClosed() && !word.entry().found() && !word.lowerEntry().found() && !word.capitalized)
            return true;  // an unknown word after an article: an adjective
        // Adverbs and adverbial adjectives may stand between the article and the adjective:
        // "die sehr alten Häuser", "die lecker gefüllten Kuchen".
        const bool adverbial = reading.first() == C::Adverb || (reading.first() == C::Adjective && !reading.isClosed());
        if (adverbial && !reading.hasAny(kVerbMask) && k + 1 < words.size())
            continue;
        return false;
    }
    return false;
}

// Whether the adjective at i stands before its noun: only further adjectives and numbers may come
// between them ("die alten roten Häuser"), never an adverb.
bool GermanTagRules::precedesNoun(const QList<WordToken> &words, int i) const
{
    for (int k = i + 1; k < words.size(); ++k) {
        if (words[k - 1].clauseBoundaryAfter())
            return false;
        if (isNounLike(words[k]))
            return true;
        const LexEntry reading = readingOf(words[k]);
        const bool adjectiveOrNumber =
            reading.hasAny(lexBits(C::AdjectiveInflected, C::AdjectiveGraded)) || reading.first() == C::Number;
        if (!adjectiveOrNumber)
            return false;
    }
    return false;
}

// An article before an extended attribute: "der zum 1. Januar geplanten Zollunion", "der sie
// begleitende Minister". Within its clause and before any finite verb, an inflected adjective
// stands before a noun.
bool GermanTagRules::startsExtendedAttribute(const QList<WordToken> &words, int i) const
{
    bool inPhrase = false;  // inside a phrase of its own, such as "zum 1. Januar"
    for (int k = i; k < words.size() && k < i + 10; ++k) {
        if (k > i && words[k - 1].clauseBoundaryAfter())
            return false;
        const WordToken &word = words[k];
        const LexEntry reading = readingOf(word);
        if (!word.capitalized && reading.hasAny(lexBits(C::VerbFinite, C::Auxiliary, C::Modal)) &&
            !reading.hasAny(kAdjectiveMask))
            return false;
        if (isNounLike(word)) {
            inPhrase = false;
            continue;
        }
        if (reading.isClosed() && reading.hasAny(lexBits(C::Preposition, C::Determiner))) {
            if (!inPhrase && reading.has(C::Determiner) && !reading.has(C::Preposition))
                return false;  // a noun phrase of its own begins: "das für uns keine Lösung"
            inPhrase = true;
            continue;
        }
        if (!inPhrase && !word.capitalized && reading.has(C::AdjectiveInflected) && k + 1 < words.size() &&
            !word.clauseBoundaryAfter() && isNounLike(words[k + 1]))
            return true;
    }
    return false;
}

void GermanTagRules::tagSentence(QList<WordToken> &words) const
{
    lookUpAll(words);
    for (int i = 0; i < words.size(); ++i)
        words[i].decided = decide(words, i);
    markSeparableParticles(words);
    markFiniteVerbs(words);
    for (WordToken &word : words)
        word.properNoun = isName(word);
}

LexClass GermanTagRules::decide(const QList<WordToken> &words, int i) const
{
    const WordToken &word = words[i];
    if (word.number)
        return C::Number;
    if (word.info->address)
        return C::Noun;  // "www.example.de", "info@example.de"
    if (word.capitalized && !readsAsLowerCase(word))
        return decideCapitalised(words, i);
    const LexEntry reading = readingOf(word);
    if (!reading.found())
        return C::None;
    if (reading.isClosed())
        return decideClosed(words, i, reading);
    return decideOpen(words, i, reading);
}

LexClass GermanTagRules::decideCapitalised(const QList<WordToken> &words, int i) const
{
    const WordToken &word = words[i];
    if (!word.sentenceInitial || !word.lowerEntry().found() || word.lowerEntry().isClosed())
        return C::Noun;
    // "Neue Ideen", "Gehen wir?", "Essen ist fertig": the word at the start of a sentence is a noun
    // unless what follows shows otherwise.
    const WordToken *next = i + 1 < words.size() ? &words[i + 1] : nullptr;
    const LexEntry &lower = word.lowerEntry();
    if (next && !word.clauseBoundaryAfter()) {
        const bool coordinated = (next->lower() == u"und"_qs || next->lower() == u"oder"_qs) && i + 2 < words.size() &&
                                 startsNounPhrase(words, i + 2);
        if (lower.hasAny(lexBits(C::AdjectiveInflected, C::AdjectiveGraded)) &&
            (startsNounPhrase(words, i + 1) || coordinated))
            return C::AdjectiveInflected;
        if (lower.hasAny(lexBits(C::VerbFinite, C::VerbImperative)) && has(*next, PersonalPronoun))
            return C::VerbFinite;
    }
    return C::Noun;
}

LexClass GermanTagRules::decideArticleLike(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const WordToken &word = words[i];
    const bool last = i + 1 >= words.size() || word.clauseBoundaryAfter();
    if (!last && startsNounPhrase(words, i + 1))
        return C::Determiner;
    if (!last && !word.clauseBoundaryBefore() && reading.has(C::Pronoun) && startsExtendedAttribute(words, i + 1))
        return C::Determiner;
    if (reading.has(C::Pronoun))
        return C::Pronoun;
    if (reading.has(C::VerbInfinitive))  // "sein" as a verb
        return C::VerbInfinitive;
    if (reading.hasAny(lexBits(C::VerbFinite)))  // "meinen", "meine"
        return C::VerbFinite;
    return C::Determiner;
}

LexClass GermanTagRules::decideZu(const QList<WordToken> &words, int i) const
{
    if (i + 1 >= words.size() || words[i].clauseBoundaryAfter())
        return i > 0 && has(words[i - 1], Copula) ? C::Adverb : C::Preposition;  // "die Tür ist zu"
    const WordToken &next = words[i + 1];
    const LexEntry reading = readingOf(next);
    if (!next.capitalized && reading.has(C::VerbInfinitive) && !reading.isClosed())
        return C::Particle;
    if (!next.capitalized && reading.hasAny(lexBits(C::Adjective, C::AdjectiveGraded)) &&
        !reading.has(C::AdjectiveInflected) && !startsNounPhrase(words, i + 2))
        return C::Adverb;  // "zu groß", "zu spät"
    if (!next.capitalized && (reading.first() == C::Adverb) &&
        (next.lower() == u"viel"_qs || next.lower() == u"wenig"_qs || next.lower() == u"sehr"_qs ||
         next.lower() == u"lange"_qs))
        return C::Adverb;
    return C::Preposition;
}

LexClass GermanTagRules::decideClosed(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const WordToken &word = words[i];
    const QString &w = word.lower();
    const bool clauseStart = word.sentenceInitial || word.clauseBoundaryBefore();
    const WordToken *next = i + 1 < words.size() && !word.clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    const LexEntry nextReading = next ? readingOf(*next) : LexEntry{};

    if (w == u"zu"_qs)
        return decideZu(words, i);
    if ((w == u"über"_qs || w == u"unter"_qs) && next && next->number)
        return C::Adverb;  // "seit über 20 Jahren"
    if (reading.hasAny(kVerbMask) && (reading.has(C::Auxiliary) || reading.has(C::Modal)) &&
        !reading.has(C::Determiner))
        return reading.first();
    if (reading.has(C::Determiner) &&
        (reading.has(C::Pronoun) || reading.hasAny(kVerbMask) || reading.has(C::Possessive)))
        return decideArticleLike(words, i, reading);
    if (has(word, Quantity)) {
        if (next && isNounLike(*next))
            return C::Determiner;
        return C::Adverb;
    }
    if (w == u"etwas"_qs) {
        if (next && !next->capitalized && nextReading.hasAny(kAdjectiveMask | lexBit(C::Adverb)) &&
            !startsNounPhrase(words, i + 2))
            return C::Adverb;
        return C::Pronoun;
    }
    if (has(word, ClauseConjunction)) {
        if (w == u"aber"_qs)
            return C::Conjunction;
        return clauseStart ? C::Conjunction : C::Adverb;
    }
    if (w == u"noch"_qs) {
        for (int k = 0; k < i; ++k)
            if (words[k].lower() == u"weder"_qs)
                return C::Conjunction;
        return C::Adverb;
    }
    if (w == u"wie"_qs) {
        if (word.sentenceInitial)
            return C::Adverb;
        if (next && !next->capitalized && nextReading.hasAny(lexBits(C::Adjective, C::Adverb)) &&
            !nextReading.has(C::Determiner))
            return C::Adverb;
        return C::Conjunction;
    }
    if (w == u"damit"_qs) {
        const bool verbFollows = next && nextReading.hasAny(lexBits(C::VerbFinite)) && !next->capitalized;
        return next && !verbFollows && clauseStart ? C::Subordinator : C::Adverb;
    }
    if (has(word, LeadingSubordinator)) {
        const bool verbFollows = next && nextReading.hasAny(lexBits(C::VerbFinite)) && !next->capitalized;
        if (clauseStart && next && !verbFollows)
            return C::Subordinator;
        return C::Adverb;
    }
    if (has(word, AdjectivePreposition)) {
        if (next && (isNounLike(*next) || (nextReading.has(C::Determiner) && !nextReading.has(C::Adverb))))
            return C::Preposition;
        return C::Adjective;
    }
    if ((w == u"ok"_qs || w == u"okay"_qs) && word.sentenceInitial && word.clauseBoundaryAfter())
        return C::Interjection;
    if (w == u"ja"_qs && word.sentenceInitial && word.clauseBoundaryAfter())
        return C::Interjection;
    if (reading.has(C::Adverb) && reading.has(C::Adjective))
        return decideAdverbOrAdjective(words, i, reading);
    return reading.first();
}

// "einfach", "genau", "wirklich": an adverb where it modifies what follows ("einfach super",
// "genau richtig"), an adjective where it ends a clause after a copula or a degree word ("das ist
// einfach", "ich fühle mich sehr wohl"); else the likelier reading.
LexClass GermanTagRules::decideAdverbOrAdjective(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const WordToken *prev = i > 0 ? &words[i - 1] : nullptr;
    const bool next = i + 1 < words.size() && !words[i].clauseBoundaryAfter();
    if (!next)
        return prev && (has(*prev, Copula) || has(*prev, Degree)) ? C::Adjective : reading.first();
    return reading.has(C::Adverb) ? C::Adverb : reading.first();
}

LexClass GermanTagRules::decideOpen(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const WordToken *prev = i > 0 ? &words[i - 1] : nullptr;
    const WordToken *next = i + 1 < words.size() && !words[i].clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    const bool verb = reading.hasAny(kVerbMask);
    const bool adjective = reading.hasAny(kAdjectiveMask);
    const bool afterDegreeWord = prev && has(*prev, Degree);
    if (reading.has(C::Adverb) && !verb && !adjective)
        return C::Adverb;
    if (has(words[i], MannerSuffix) && !precedesNoun(words, i))
        return C::Adverb;  // "teilweise", "möglicherweise"
    if (reading.has(C::VerbPresentParticiple) && !reading.hasAny(lexBits(C::VerbFinite, C::VerbInfinitive)))
        return C::Adjective;  // "laufend", "spannend": used as adjectives
    if (reading.hasAny(lexBits(C::AdjectiveInflected, C::AdjectiveGraded)) && prev && has(*prev, Nominalising) &&
        (words[i].lower().endsWith(u'e') || words[i].lower().endsWith(u"es"_qs) ||
         words[i].lower().endsWith(u"en"_qs)) &&
        !(next && startsNounPhrase(words, i + 1)))
        return C::Noun;  // an adjective used as a noun, written small: "etwas besseres", "das beste"
    if (verb && adjective) {
        if (reading.has(C::AdjectiveInflected) && next && precedesNoun(words, i))
            return C::AdjectiveInflected;
        if (reading.has(C::VerbPastParticiple)) {
            // "sehr bekannt": an adjective; "bekannt gegeben", "hat ihn sehr gefreut", "wurde
            // geschlossen", "ist geblieben": a verb.
            if (hasTenseAuxiliary(words, i))
                return C::VerbPastParticiple;
            return afterDegreeWord ? C::Adjective : C::VerbPastParticiple;
        }
        if (reading.has(C::AdjectiveInflected) && prev && readingOf(*prev).has(C::Determiner) &&
            !readingOf(*prev).hasAny(kVerbMask))
            return C::AdjectiveInflected;
        if (reading.has(C::Adjective) && !reading.has(C::VerbFinite) && !reading.has(C::VerbInfinitive))
            return C::Adjective;
        if (reading.has(C::Adjective) && afterDegreeWord)
            return C::Adjective;
        for (LexClass c : reading.ranked)
            if (isVerb(c))
                return c;
    }
    for (LexClass c : reading.ranked)
        if (c != C::VerbParticle && c != C::None)
            return c;
    return reading.first();
}

// ---- Clause rules ----------------------------------------------------------------------------

// "Sie nimmt an der Sitzung teil", "er stellt das Buch fest": a word that ends the clause and that
// with the clause's finite verb makes a known separable verb is that verb's particle.
void GermanTagRules::markSeparableParticles(QList<WordToken> &words) const
{
    const QList<WordToken> &sentence = words;  // reads need no check for sharing
    for (int i = 1; i < sentence.size(); ++i) {
        WordToken &word = words[i];
        const LexEntry reading = readingOf(word);
        if (word.capitalized || word.number || isVerb(word.decided) || word.decided == C::Pronoun ||
            word.decided == C::Noun)
            continue;
        const bool clauseEnd = i + 1 >= sentence.size() || word.clauseBoundaryAfter() ||
                               sentence[i + 1].lower() == u"und"_qs || sentence[i + 1].lower() == u"oder"_qs;
        if (!clauseEnd)
            continue;
        for (int k = i - 1; k >= 0; --k) {
            if (sentence[k].clauseBoundaryAfter())
                break;
            if (isVerb(sentence[k].decided) && (!sentence[k].capitalized || sentence[k].sentenceInitial) &&
                lexicon().lookup(word.lower(), sentence[k].lower()).has(C::VerbFinite)) {
                word.decided = reading.has(C::Preposition) ? C::Preposition : C::Adverb;
                break;
            }
        }
    }
}

// A clause has one finite verb. Where no word was taken for one, a word that can be a finite verb
// but was taken for an adjective is the verb ("weil es mir hier gefällt").
void GermanTagRules::markFiniteVerbs(QList<WordToken> &words) const
{
    const QList<WordToken> &sentence = words;  // reads need no check for sharing
    int start = 0;
    while (start < sentence.size()) {
        int end = start;
        while (end + 1 < sentence.size() && !sentence[end].clauseBoundaryAfter() && !startsClause(sentence[end + 1]))
            ++end;
        bool finite = false;
        for (int k = start; k <= end; ++k) {
            const LexClass c = sentence[k].decided;
            finite = finite || c == C::VerbFinite || c == C::VerbPast || c == C::VerbImperative ||
                     ((c == C::Auxiliary || c == C::Modal) && readingOf(sentence[k]).has(C::VerbFinite));
        }
        // "... ist geblieben und verwöhnt den Gast": the second clause shares the subject.
        bool subject = start > 0 && has(sentence[start], ClauseLink);
        for (int k = start; k <= end && !finite; ++k) {
            WordToken &word = words[k];
            subject = subject || word.decided == C::Noun || word.decided == C::ProperNoun || word.decided == C::Pronoun;
            const bool attributive =
                word.decided == C::AdjectiveInflected && precedesNoun(words, k) && !word.clauseBoundaryAfter();
            if (subject && !attributive && isAdjective(word.decided) && !word.capitalized &&
                readingOf(word).has(C::VerbFinite)) {
                word.decided = C::VerbFinite;
                finite = true;
            }
        }
        start = end + 1;
    }
}

// Words that begin a clause of their own: "und", "oder", subordinators, "als", "wie".
bool GermanTagRules::startsClause(const WordToken &word) const
{
    return has(word, ClauseLink) || word.decided == C::Subordinator || word.decided == C::Conjunction;
}

// A capitalised noun that the lexicon lacks, and that does not end in a known noun as a compound
// does ("Parfümkreation"), is taken for a name.
bool GermanTagRules::isName(const WordToken &word) const
{
    if (word.decided != C::Noun || !word.capitalized || word.entry().has(C::Noun) ||
        (word.sentenceInitial && word.lowerEntry().found()))
        return false;
    int8_t &endsInNoun = word.info->endsInNoun;  // the same for every token of the form
    if (endsInNoun < 0) {
        endsInNoun = 0;
        for (qsizetype start = 1; word.surface.size() - start >= 3 && !endsInNoun; ++start) {
            QString tail = word.surface.mid(start).toString();
            tail[0] = tail[0].toUpper();
            endsInNoun = lexicon().lookup(tail).has(C::Noun) ? 1 : 0;
        }
    }
    return !endsInNoun;
}

// Whether a form of "haben" or "werden" in the participle's clause makes a tense or the passive.
bool GermanTagRules::hasTenseAuxiliary(const QList<WordToken> &words, int i) const
{
    for (int k = i - 1; k >= 0 && !words[k].clauseBoundaryAfter(); --k)
        if (has(words[k], TenseAuxiliary))
            return true;
    for (int k = i + 1; k < words.size() && !words[k - 1].clauseBoundaryAfter(); ++k)
        if (has(words[k], TenseAuxiliary))
            return true;
    return false;
}

}  // namespace platform
