/*
 * Gives each word of an English sentence one word class by rules. lookUpWord fills a token's
 * lexicon entries, its clitic and the one reading the rules go by; tagSentence then decides the
 * words from left to right. decide settles numbers, addresses, contractions and names itself,
 * sends closed-class words through kClosedRules, where the first answer wins, and open-class words
 * through kOpenScores, where points are added up. The rules see the decided class of the words
 * before and only the reading of the words after, so the direction of the pass matters.
 */
#include "platform/text/english_tag_rules.hpp"

#include "platform/text/word_hash.hpp"

namespace platform {

namespace {

using C = LexClass;

// "u" and "ya" are there for informal writing. "that" and "which" are subjects only some of the
// time, so openWordAt takes them out again, while clauseFollows and the rules for "like" and "own"
// accept them.
const WordSet &subjectPronouns()
{
    static const WordSet set = {u"i"_qs,    u"you"_qs, u"he"_qs, u"she"_qs, u"it"_qs,   u"we"_qs,
                                u"they"_qs, u"who"_qs, u"u"_qs,  u"ya"_qs,  u"that"_qs, u"which"_qs};
    return set;
}

// Holds full words only. The short forms "'s", "'re" and "'m" are kept as clitics, so a rule that
// should see "she's" has to ask for the clitic as well.
const WordSet &beForms()
{
    static const WordSet set = {u"be"_qs,  u"am"_qs,   u"is"_qs,   u"are"_qs,
                                u"was"_qs, u"were"_qs, u"been"_qs, u"being"_qs};
    return set;
}

// These count by their spelling, whatever class was decided for them, because "have" is an
// auxiliary ("has gone") and a full verb ("has more") alike.
const WordSet &haveForms()
{
    static const WordSet set = {u"have"_qs, u"has"_qs, u"had"_qs, u"having"_qs};
    return set;
}

// Only the forms that a base verb can follow ("did go"); "done" and "doing" would lead openWordAt
// to expect an infinitive where none comes.
const WordSet &doForms()
{
    static const WordSet set = {u"do"_qs, u"does"_qs, u"did"_qs};
    return set;
}

// Only these three reach decideParticle. "in" and "over" belong to prepositionOrAdverb, and "on"
// has a rule of its own.
const WordSet &phrasalParticles()
{
    static const WordSet set = {u"up"_qs, u"out"_qs, u"off"_qs};
    return set;
}

// Words that strengthen or weaken an adjective or adverb. They add points in scoreAfterBe and
// scoreAfterDegreeWord, the one for words after "be" and the other for the rest.
const WordSet &degreeWords()
{
    static const WordSet set = {u"very"_qs,  u"so"_qs,      u"too"_qs,        u"really"_qs,    u"extremely"_qs,
                                u"quite"_qs, u"pretty"_qs,  u"more"_qs,       u"most"_qs,      u"less"_qs,
                                u"least"_qs, u"rather"_qs,  u"fairly"_qs,     u"highly"_qs,    u"incredibly"_qs,
                                u"super"_qs, u"totally"_qs, u"completely"_qs, u"absolutely"_qs};
    return set;
}

// Words of quantity and time that "about", "around" and "over" can approximate.
bool isMeasure(const QString &word)
{
    // Singular forms suffice, because the only caller looks at the word after "a" or "an".
    static const WordSet set = {u"month"_qs,  u"week"_qs,   u"year"_qs,    u"day"_qs,      u"hour"_qs,    u"minute"_qs,
                                u"second"_qs, u"decade"_qs, u"century"_qs, u"fifth"_qs,    u"third"_qs,   u"quarter"_qs,
                                u"half"_qs,   u"dozen"_qs,  u"hundred"_qs, u"thousand"_qs, u"million"_qs, u"billion"_qs,
                                u"mile"_qs,   u"tenth"_qs,  u"fourth"_qs,  u"couple"_qs};
    return set.contains(word);
}

}  // namespace

// ---- Looking up ------------------------------------------------------------------------------

void EnglishTagRules::lookUpWord(WordToken &word) const
{
    // Set to the whole word for now; a word with an apostrophe inside gets only its head here
    // further down.
    word.lower() = word.surface.toString().toLower();
    // "don't", "it's", "John's": the word before the apostrophe carries the class.
    const QString surface = word.surface.toString();
    // The search leaves out the first and the last character, so an opening quote and the closing
    // apostrophe of "dogs'" start no clitic. The first apostrophe inside the word wins.
    qsizetype apostrophe = -1;
    for (qsizetype i = 1; i + 1 < surface.size(); ++i)
        if (surface[i] == u'\'' || surface[i] == QChar(0x2019)) {
            apostrophe = i;
            break;
        }
    QString head = surface;
    if (apostrophe > 0) {
        // The curly apostrophe is turned into the straight one, so that the rules need to compare
        // with one spelling only.
        word.clitic() = surface.mid(apostrophe).toLower().replace(QChar(0x2019), u'\'');
        head = surface.left(apostrophe);
        // The cut at the apostrophe makes "don't" into "don" and "'t". Moving the "n" across gives
        // "do" and "n't", so the head is the verb that doForms knows. "can't" leaves "ca", which
        // does no harm, as decide answers from the clitic.
        if (word.clitic() == u"'t"_qs && head.endsWith(u'n', Qt::CaseInsensitive)) {
            word.clitic() = u"n't"_qs;
            head.chop(1);
        }
        word.lower() = head.toLower();
    }
    // The spelling as written is looked up apart from the small one, because the two may differ in
    // class, as "March" and "march" do.
    word.entry() = lexicon().lookup(head);
    word.lowerEntry() = word.lower() == head ? word.entry() : lexicon().lookup(word.lower());
    // Only a word unknown in both spellings is tried as a stretched one, and the result goes into
    // lowerEntry, so entry stays empty for it.
    if (!word.entry().found() && !word.lowerEntry().found())
        word.lowerEntry() = lookUpElongated(word.lower());
    // Both calls work from the entries set above, and computeReading also asks whether the word
    // reads as lower case, so it has to come second.
    word.readsLower() = computeReadsLower(word);
    word.reading() = computeReading(word);
}

// Tells whether a capital is mere spelling, so that the word is read by its small form, or marks a
// name. A word without a capital reads lower by itself; capitals throughout, function words and
// sentence starts each have a test below, and a word that passes none is taken as a name by
// decide.
bool EnglishTagRules::computeReadsLower(const WordToken &word) const
{
    if (!word.capitalized)
        return true;
    // Pronouns, auxiliaries and modals are held back because their capitals are often
    // abbreviations. "TO" passes here, while "US" goes on to the next test.
    if (word.allCaps && word.lowerEntry().isClosed() &&
        !word.lowerEntry().hasAny(lexBits(C::Pronoun, C::Auxiliary, C::Modal)))
        return true;  // "OK", "TO"; but "US", "IT", "AM" are abbreviations
    if (word.allCaps) {
        // An acronym ("US", "AM"), unless the whole sentence is in capitals or a longer word is
        // written in capitals for emphasis ("FREE", "VERY").
        const bool emphasis =
            word.surface.size() >= 4 && (!word.entry().found() || word.entry().first() != C::ProperNoun);
        // "US" has two letters and so reads lower only in a shouted sentence. "FREE" has four,
        // which counts as emphasis unless its capital spelling is first of all a name. Either way
        // the small form must be known.
        return (word.shouting || emphasis) && word.lowerEntry().found();
    }
    // A function word reads lower wherever it stands, so "The" or "Of" inside a title is no name.
    if (word.lowerEntry().isClosed())
        return true;
    // The capital at a sentence's start says nothing, so a known small form is enough. An unknown
    // word there is still taken as a name.
    return word.sentenceInitial && word.lowerEntry().found();
}

// Reduces the two entries to the one the rules use. It does not come out empty: an unknown name
// becomes a proper noun, and an unknown small word is guessed from its ending.
LexEntry EnglishTagRules::computeReading(const WordToken &word) const
{
    if (word.capitalized && !readsAsLowerCase(word))
        return word.entry().found() ? word.entry() : entryOf({C::ProperNoun});
    return word.lowerEntry().found() ? word.lowerEntry() : guessUnknown(word.lower());
}

// Informal writing stretches words: "sooooo", "veryyyy", "prettty". Runs of three or more equal
// letters are cut to two, then to one.
LexEntry EnglishTagRules::lookUpElongated(const QString &lower) const
{
    bool stretched = false;
    // Three equal letters in a row are the sign of stretching. Digits are left out, so "1000" is
    // not shortened.
    for (qsizetype i = 2; i < lower.size() && !stretched; ++i)
        stretched = lower[i] == lower[i - 1] && lower[i] == lower[i - 2] && lower[i].isLetter();
    if (!stretched)
        return {};
    // Two comes first to keep genuine double letters: "prettty" becomes "pretty", where keeping
    // one would give "prety". "sooooo" becomes "soo" on the first round and "so" on the second.
    for (int keep : {2, 1}) {
        QString shortened;
        for (qsizetype i = 0; i < lower.size(); ++i) {
            int run = 0;
            // Counts how many equal letters already end the shortened word; the next one is added
            // only while that is below keep. So each run in the word is capped, not only the
            // stretched one.
            while (run < shortened.size() && shortened[shortened.size() - 1 - run] == lower[i])
                ++run;
            if (run < keep)
                shortened += lower[i];
        }
        if (LexEntry entry = lexicon().lookup(shortened); entry.found())
            return entry;
    }
    return {};
}

// Guesses from the spelling alone. The tests run in order and the first ending that fits wins, so
// a longer ending must stand before a shorter one it contains. Classes are listed likeliest first,
// an order that decideOpen turns into points.
LexEntry EnglishTagRules::guessUnknown(const QString &lower) const
{
    const qsizetype hyphen = lower.lastIndexOf(u'-');
    // A hyphen at either end of the word separates nothing and is passed over.
    if (hyphen > 0 && hyphen + 1 < lower.size()) {
        // "long-term", "text-based", "15-year": the last part is the head and gives the class.
        LexEntry last = lexicon().lookup(QStringView(lower).mid(hyphen + 1));
        // A last part that is unknown or a function word, as in "follow-up", says little about the
        // whole and is guessed from its letters. That part holds no further hyphen, so the call
        // goes only one level deep.
        if (!last.found() || last.isClosed())
            last = guessUnknown(lower.mid(hyphen + 1));
        return last;
    }
    if (endsWithAny(lower, {u"ly"}, 3))
        return entryOf({C::Adverb});
    if (endsWithAny(lower, {u"ing"}, 3))
        return entryOf({C::VerbPresentParticiple, C::Noun});
    if (endsWithAny(lower, {u"ed"}, 3))
        return entryOf({C::VerbPast, C::VerbPastParticiple, C::Adjective});
    // Must stand before the noun endings: "superior" would otherwise match "or" there and become a
    // noun.
    if (endsWithAny(lower, {u"ior", u"full", u"ful"}))
        return entryOf({C::Adjective});
    if (endsWithAny(lower, {u"tion", u"sion", u"ment", u"ness", u"ity", u"ism", u"ist", u"ship", u"hood", u"ance",
                            u"ence", u"er", u"or", u"ers", u"ors", u"tions", u"ments", u"ists"}))
        return entryOf({C::Noun});
    if (endsWithAny(lower, {u"ous", u"ful", u"less", u"able", u"ible", u"ish", u"est"}))
        return entryOf({C::Adjective});
    // Both classes stay open, and the context chooses between them in decideOpen.
    if (endsWithAny(lower, {u"ive", u"al", u"ic", u"ary", u"ian", u"ese"}))
        return entryOf({C::Adjective, C::Noun});  // "native", "proposal", "critic"
    if (endsWithAny(lower, {u"ize", u"ise", u"ify", u"ate"}))
        return entryOf({C::VerbInfinitive, C::VerbFinite});
    // No ending fits. Noun comes first as the likelier class, and adjective stays possible for a
    // place before a noun.
    return entryOf({C::Noun, C::Adjective});
}

// ---- Deciding --------------------------------------------------------------------------------

void EnglishTagRules::tagSentence(QList<WordToken> &words) const
{
    lookUpAll(words);
    // From left to right, since rules read decided of the words before i. Words after i still have
    // None there, and the rule for "there" relies on that.
    for (int i = 0; i < words.size(); ++i) {
        words[i].decided = decide(words, i);
        words[i].properNoun = words[i].decided == C::ProperNoun;
    }
}

// The order of the tests matters: what the spelling settles comes first, then names, and only then
// the readings. A capitalised word that counts as a name never reaches the closed or open rules.
LexClass EnglishTagRules::decide(const QList<WordToken> &words, int i) const
{
    const WordToken &word = words[i];
    if (word.number)
        return C::Number;
    if (word.info->address)
        return C::ProperNoun;  // "paulhastings.com", "www.example.org"
    // Answered without the lexicon, because the head left by lookUpWord may be no word, as "ca"
    // from "can't" or "wo" from "won't".
    if (word.clitic() == u"n't"_qs)
        return C::Auxiliary;
    if (word.capitalized && !readsAsLowerCase(word))
        return decideCapitalised(words, i);
    const LexEntry reading = readingOf(word);
    if (!reading.found())
        return C::None;
    // With "'s" a noun is a possessive or a subject, so its verb readings are dropped. Function
    // words such as "it" go on, since their "'s" stands for a verb.
    if (word.clitic() == u"'s"_qs && reading.hasAny(kNounMask) && !reading.isClosed())
        return reading.has(C::Noun) ? C::Noun : C::ProperNoun;
    if (reading.isClosed())
        return decideClosed(words, i, reading);
    return decideOpen(words, i, reading);
}

// Chooses between a proper noun and the few classes a capitalised word can keep inside a name or
// title. Proper noun is the answer when no test before it holds, so each test should be narrow.
LexClass EnglishTagRules::decideCapitalised(const QList<WordToken> &words, int i) const
{
    const WordToken &word = words[i];
    const LexEntry reading = readingOf(word);
    // Null when the clause ends here, so a word beyond a boundary does not make this one an
    // adjective.
    const WordToken *next = i + 1 < words.size() && !word.clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    const WordToken *prev = i > 0 ? &words[i - 1] : nullptr;
    // The capital of a title hides an ordinary verb. After "to" or a modal a small form that can
    // be an infinitive settles it, before the tests for names are reached.
    if (prev && (prev->decided == C::Infinitive || prev->decided == C::Modal) &&
        word.lowerEntry().has(C::VerbInfinitive))
        return C::VerbInfinitive;  // a title: "A Charge to Keep"
    if (word.lowerEntry().first() == C::Adverb && !word.lowerEntry().hasAny(kNounMask) && !word.allCaps)
        return C::Adverb;  // "Normally", "Highly" where the sentence was not seen to begin
    // "Palestinian leaders", "Iraqi forces": a capitalised adjective before a common noun.
    const bool beforeCommonNoun = next && !next->capitalized && readingOf(*next).hasAny(kNounMask | kAdjectiveMask) &&
                                  !readingOf(*next).isClosed();
    // An adjective keeps its class inside a name: "New York", "United States", "Islamic Party".
    if (!word.allCaps && reading.has(C::Adjective) &&
        (reading.first() != C::ProperNoun ||
         endsWithAny(word.lower(), {u"ic", u"ian", u"ean", u"ican", u"ese", u"ish", u"i", u"ite", u"ern"}, 3)))
        return C::Adjective;
    // "New York", "United Way", "at International level": the capitalised word has an adjective
    // reading and its small form is first of all an adjective; names ("Frank", "August") have none.
    const LexEntry &lower = word.lowerEntry();
    // The small form tells adjectives from names: "united" is first a participle but can be an
    // adjective, so it qualifies. A small form that is first of all a noun or a verb does not.
    const bool adjectiveAtHeart =
        isAdjective(lower.first()) || (lower.first() == C::VerbPastParticiple && lower.has(C::Adjective));
    // Being an adjective at heart is not enough. The capital spelling must have an adjective
    // reading too, or a common noun must follow ("International level"), or neither spelling may
    // have a noun or name reading that competes.
    if (!word.allCaps && adjectiveAtHeart &&
        (word.entry().has(C::Adjective) || beforeCommonNoun ||
         (!lower.has(C::Noun) && !word.entry().has(C::ProperNoun))))
        return C::Adjective;
    // Reached by words the lexicon gives no adjective reading. The ending must look like one of
    // origin and a small-written noun or adjective must follow, as in "Iraqi forces"; without such
    // a follower the word stays a name.
    if (beforeCommonNoun && !reading.has(C::Adjective) &&
        endsWithAny(word.lower(), {u"ian", u"ean", u"ese", u"ish", u"ic", u"i", u"ite", u"ern"}, 3))
        return C::Adjective;
    return C::ProperNoun;
}

// ---- Function words --------------------------------------------------------------------------
// Each rule below settles one function word (or a few alike) from its neighbours, or returns
// LexClass::None when it has nothing to say; the first rule with an answer wins, in table order,
// and a word no rule settles takes its likeliest reading.

namespace {

LexEntry readingOf(const WordToken &word)
{
    return word.reading();
}

// Callers that need a full verb, such as scoreAfterFullVerb, rule out Auxiliary and Modal
// themselves.
bool isVerb(LexClass c)
{
    return (lexBit(c) & kVerbMask) != 0;
}

bool isAdjective(LexClass c)
{
    return (lexBit(c) & kAdjectiveMask) != 0;
}

// A function word in its sentence, as the rules for function words see it.
struct ClosedWord {
    // The struct holds references and pointers into the sentence, so it is meant to live no longer
    // than the decideClosed call that builds it.
    const QList<WordToken> &words;
    int i;
    const WordToken &word;
    const QString &w;       // the word in lower case
    const WordToken *prev;  // null at the start of the sentence
    // Null also when the sentence goes on after a clause boundary. A rule that wants to look
    // further uses words and i and must check the bounds itself.
    const WordToken *next;  // null at the end of the clause
    LexEntry reading;
    // The empty entry when next is null. A rule that tests for a missing class has to ask for next
    // first, or a clause's end would pass the test.
    LexEntry nextReading;
};

struct ClosedRule {
    const char *name;
    LexClass (*decide)(const ClosedWord &);
};

// Tells whether the word at i can open a noun phrase. An index past the end is allowed and gives
// false, so callers may pass i + 1 without a check.
bool startsNounPhrase(const QList<WordToken> &words, int i)
{
    if (i >= words.size())
        return false;
    const WordToken &word = words[i];
    if (word.number)
        return true;
    const LexEntry reading = readingOf(word);
    // Among function words, articles, possessives, numbers and those that are first of all
    // adjectives qualify. One that can also join clauses does not, because a clause may follow it
    // just as well.
    if (reading.isClosed())
        return (reading.hasAny(lexBits(C::Determiner, C::Possessive, C::Number)) || reading.first() == C::Adjective) &&
               !reading.has(C::Subordinator);
    // Only the likeliest reading counts, so a word that is mainly a verb is not taken for a noun
    // just because it can be one.
    const LexClass first = reading.first();
    return first == C::Noun || first == C::ProperNoun || isAdjective(first);
}

// Settles "up", "out" and "off". A verb directly before them, or a verb with one word of object
// between, makes them Preposition: VerbParticle is a reading in the lexicon but not a result given
// here.
LexClass decideParticle(const QList<WordToken> &words, int i, const LexEntry &reading)
{
    const WordToken *prev = i > 0 ? &words[i - 1] : nullptr;
    const WordToken *next = i + 1 < words.size() && !words[i].clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    const bool afterVerb = prev && isVerb(prev->decided);
    // i > 1 also guarantees that prev is set. In "pick it up" the verb is at i - 2 and the pronoun
    // between them at i - 1.
    const bool afterVerbObject =
        i > 1 && isVerb(words[i - 2].decided) && (prev->decided == C::Pronoun || prev->decided == C::Noun);
    // Must come before the verb test, since "are" is decided as a verb too and would make "out" a
    // preposition.
    if (words[i].lower() == u"out"_qs && prev && beForms().contains(prev->lower()))
        return C::Adverb;  // "they are out"
    if (afterVerb || afterVerbObject)
        return C::Preposition;  // "pick up", "pick it up"
    if (next && startsNounPhrase(words, i + 1) && reading.has(C::Preposition))
        return C::Preposition;
    return C::Adverb;
}

// First in the table, so a word with a modal or auxiliary reading at whatever rank goes no
// further. Only an article or possessive before it lets a noun reading win.
LexClass modalOrAuxiliary(const ClosedWord &c)
{
    if (c.reading.has(C::Modal) || c.reading.has(C::Auxiliary)) {
        if (c.prev && (c.prev->decided == C::Determiner || c.prev->decided == C::Possessive) && c.reading.has(C::Noun))
            return C::Noun;  // "the can", "a will"
        return c.reading.has(C::Modal) ? C::Modal : C::Auxiliary;
    }
    return C::None;
}

// decideOpen depends on this answer: after Infinitive the verb readings of the next word gain up
// to 6 points, after Preposition they lose 3. An adverb counts as a sign of the infinitive, so "to
// really go" comes out like "to go". "to London" fails by its capital, and "to the city" because
// "the" has no verb reading.
LexClass infinitiveOrPrepositionTo(const ClosedWord &c)
{
    if (c.w == u"to"_qs) {
        // "to" marks an infinitive unless a noun phrase plainly follows ("to London", "to the city").
        const bool nounFollows =
            !c.next || (c.next->capitalized && !c.nextReading.isClosed()) || c.next->number ||
            !c.nextReading.hasAny(lexBits(C::VerbInfinitive, C::VerbFinite, C::Adverb)) ||
            (c.nextReading.isClosed() && c.nextReading.hasAny(lexBits(C::Determiner, C::Possessive, C::Pronoun)) &&
             !c.nextReading.hasAny(kVerbMask));
        return nounFollows ? C::Preposition : C::Infinitive;
    }
    return C::None;
}

LexClass that(const ClosedWord &c)
{
    if (c.w == u"that"_qs) {
        // Also covers a missing next word, so the tests below can use c.next without checking it.
        if (!c.next || (c.nextReading.isClosed() && c.nextReading.hasAny(lexBits(C::Conjunction, C::Preposition)) &&
                        !c.nextReading.hasAny(lexBits(C::Determiner, C::Pronoun))))
            return C::Pronoun;  // "that of the people", "forward to that"
        // After a verb, an adjective, "so" or "such" the word usually opens a clause: in "know
        // that they left" the next word has no verb reading, so it is a subordinator. If only a
        // verb can follow, "that" is itself the subject, a pronoun.
        if (c.prev && (isVerb(c.prev->decided) || isAdjective(c.prev->decided) || c.prev->lower() == u"so"_qs ||
                       c.prev->lower() == u"such"_qs))
            return c.nextReading.hasAny(kVerbMask) && !c.nextReading.hasAny(kNounMask) ? C::Pronoun : C::Subordinator;
        // Stands after the test for a verb before it, so a bare noun makes "that" a determiner
        // only where no clause was expected.
        if (!c.next->capitalized && c.nextReading.first() == C::Noun && !c.nextReading.isClosed())
            return C::Determiner;  // "that night"
        if (c.nextReading.hasAny(lexBits(C::Determiner, C::Possessive, C::ProperNoun, C::Number)) ||
            (c.next->capitalized && !c.nextReading.isClosed()))
            return C::Subordinator;  // "the fact that the company ..."
        if (c.nextReading.hasAny(kVerbMask) || c.nextReading.has(C::Pronoun))
            return C::Pronoun;  // a relative clause, or "that is"
        // What is left has neither a noun phrase nor a verb after it, for instance an adverb; a
        // clause is then the likelier sequel.
        return C::Subordinator;
    }
    return C::None;
}

LexClass determinerOrPronoun(const ClosedWord &c)
{
    if (c.w == u"this"_qs || c.w == u"these"_qs || c.w == u"those"_qs || c.w == u"what"_qs || c.w == u"which"_qs ||
        c.w == u"whatever"_qs || c.w == u"whichever"_qs) {
        // An article or possessive cannot follow another determiner. In "what the man said" it
        // opens the next noun phrase, so "what" stands alone as a pronoun.
        const bool determinerFollows =
            c.nextReading.isClosed() && c.nextReading.hasAny(lexBits(C::Determiner, C::Possessive));
        // In "this house" the noun follows directly and the answer is determiner. A pronoun or an
        // adverb next, or the clause's end, leaves the word a pronoun.
        if (c.next && startsNounPhrase(c.words, c.i + 1) && !c.nextReading.has(C::Pronoun) && !determinerFollows &&
            c.nextReading.first() != C::Adverb)
            return C::Determiner;
        return C::Pronoun;
    }
    return C::None;
}

// Separates the "there" that only fills the subject's place, a pronoun here, from the one that
// names a place, an adverb. The tests look for a verb after it, then a clitic on it, then a verb
// before it.
LexClass there(const ClosedWord &c)
{
    if (c.w == u"there"_qs) {
        // Verbs besides "be" and the modals that can follow an empty subject, as in "there seems
        // to be" and "there used to be".
        static const WordSet existential = {u"seems"_qs,  u"seem"_qs,  u"appears"_qs, u"appear"_qs,
                                            u"exists"_qs, u"exist"_qs, u"remains"_qs, u"remain"_qs,
                                            u"used"_qs,   u"has"_qs,   u"have"_qs,    u"had"_qs};
        int k = c.i + 1;
        // Passes over two adverbs at most and stops at a clause boundary. In "there still are" k
        // moves from i + 1 to i + 2 and finds "are".
        while (k < c.words.size() && !c.words[k - 1].clauseBoundaryAfter() && c.words[k].decided == C::None &&
               readingOf(c.words[k]).first() == C::Adverb && k < c.i + 3)
            ++k;  // "there still are"
        const WordToken *verb = k < c.words.size() && !c.words[k - 1].clauseBoundaryAfter() ? &c.words[k] : nullptr;
        if (verb && (beForms().contains(verb->lower()) || readingOf(*verb).has(C::Modal) ||
                     existential.contains(verb->lower())))
            return C::Pronoun;
        if (c.word.clitic() == u"'s"_qs || c.word.clitic() == u"'re"_qs || c.word.clitic() == u"'ll"_qs ||
            c.word.clitic() == u"'d"_qs)
            return C::Pronoun;
        // The turned order of a question. Something must follow in the same clause, so "he is
        // there" keeps its adverb.
        if (c.prev && (beForms().contains(c.prev->lower()) || c.prev->decided == C::Modal) &&
            !c.word.clauseBoundaryAfter() && c.next)
            return C::Pronoun;  // "is there a bus?"
        return C::Adverb;
    }
    return C::None;
}

LexClass all(const ClosedWord &c)
{
    if (c.w == u"all"_qs) {
        // "all wasted", "all about it": an adverb before an adjective or a preposition.
        if (c.next && !c.nextReading.isClosed() &&
            c.nextReading.hasAny(kAdjectiveMask | lexBits(C::VerbPastParticiple)) && !c.nextReading.hasAny(kNounMask))
            return C::Adverb;
        if (c.next && c.nextReading.isClosed() && c.nextReading.first() == C::Preposition &&
            c.next->lower() != u"of"_qs)
            return C::Adverb;
        // Also the answer at a clause's end and before "of", which the test above leaves out on
        // purpose: "all of them" names a quantity.
        return C::Determiner;
    }
    return C::None;
}

// Must stand before quantity in the table, which would call "least" in "at least 20" an adverb.
LexClass atLeastAtMost(const ClosedWord &c)
{
    if ((c.w == u"least"_qs || c.w == u"most"_qs) && c.prev && c.prev->lower() == u"at"_qs)
        return C::Adjective;
    return C::None;
}

LexClass bothEitherNeither(const ClosedWord &c)
{
    if (c.w == u"both"_qs || c.w == u"either"_qs || c.w == u"neither"_qs) {
        // Searches up to eight words ahead for the partner, across clause boundaries too, because
        // the joined parts may be long. It does not match the pairs: "both" is content with "or"
        // as well as with "and".
        for (int k = c.i + 1; k < c.words.size() && k <= c.i + 8; ++k)
            if (c.words[k].lower() == u"and"_qs || c.words[k].lower() == u"or"_qs || c.words[k].lower() == u"nor"_qs)
                return C::Conjunction;
        return C::Determiner;
    }
    return C::None;
}

LexClass as(const ClosedWord &c)
{
    if (c.w == u"as"_qs) {
        if (c.next && c.next->lower() == u"well"_qs)
            return C::Adverb;  // "as well", "as well as"
        // The second "as" is looked for from two to five words on. In "as big a house as" it
        // stands at i + 4. That second one finds no further partner as a rule and becomes a
        // subordinator below.
        if (c.next && readingOf(*c.next).hasAny(kAdjectiveMask | lexBit(C::Adverb)))
            for (int k = c.i + 2; k < c.words.size() && k <= c.i + 5; ++k)
                if (c.words[k].lower() == u"as"_qs)
                    return C::Adverb;  // the first "as" of "as soon as", "as big a house as"
        return C::Subordinator;
    }
    return C::None;
}

LexClass like(const ClosedWord &c)
{
    if (c.w == u"like"_qs) {
        // After a subject pronoun, a modal, an auxiliary or "to" it is a verb. After a noun both
        // are possible, so what follows decides: "a city like Paris" has a noun phrase there and
        // is a preposition, while a clause that ends leaves the verb.
        if (c.prev &&
            (subjectPronouns().contains(c.prev->lower()) || c.prev->decided == C::Modal ||
             c.prev->decided == C::Auxiliary || c.prev->decided == C::Infinitive || c.prev->decided == C::Particle ||
             c.prev->decided == C::Noun || c.prev->decided == C::ProperNoun))
            return c.prev->decided == C::Noun || c.prev->decided == C::ProperNoun
                       ? (c.next && startsNounPhrase(c.words, c.i + 1) ? C::Preposition : C::VerbFinite)
                       : C::VerbFinite;
        // Other neighbours end here, a full verb among them: "looks like rain".
        return C::Preposition;
    }
    return C::None;
}

LexClass phrasalParticle(const ClosedWord &c)
{
    // The lexicon must also give the word a particle reading; otherwise later rules and finally
    // its likeliest reading decide.
    if (c.reading.has(C::VerbParticle) && phrasalParticles().contains(c.w))
        return decideParticle(c.words, c.i, c.reading);
    return C::None;
}

// Stands before prepositionOrAdverb, which would see the article in "about a month", take it for
// an object and answer preposition. The measure is looked up two words on, so the index is checked
// against the sentence's end.
LexClass aboutBeforeAMeasure(const ClosedWord &c)
{
    if (c.w == u"about"_qs && c.next && (c.next->lower() == u"a"_qs || c.next->lower() == u"an"_qs) &&
        c.i + 2 < c.words.size() && isMeasure(c.words[c.i + 2].lower()))
        return C::Adverb;  // "in about a month"
    return C::None;
}

// A preposition whatever surrounds it, after a verb and at a clause's end as well, unlike the
// words of the next rule.
LexClass on(const ClosedWord &c)
{
    if (c.w == u"on"_qs)
        return C::Preposition;
    return C::None;
}

LexClass prepositionOrAdverb(const ClosedWord &c)
{
    if (c.w == u"about"_qs || c.w == u"in"_qs || c.w == u"around"_qs || c.w == u"over"_qs || c.w == u"across"_qs ||
        c.w == u"along"_qs || c.w == u"behind"_qs || c.w == u"through"_qs || c.w == u"inside"_qs ||
        c.w == u"outside"_qs || c.w == u"above"_qs || c.w == u"below"_qs || c.w == u"underneath"_qs) {
        // Before a number these three mean "roughly". The other words keep their sense there ("in
        // 20 days") and go on.
        if (c.next && c.next->number && (c.w == u"about"_qs || c.w == u"around"_qs || c.w == u"over"_qs))
            return C::Adverb;  // "about 20 people"
        // Without an object it is an adverb: "come in", "it's over", "see above".
        if (!c.next ||
            (c.nextReading.isClosed() &&
             c.nextReading.hasAny(lexBits(C::Preposition, C::Infinitive, C::Adverb, C::Conjunction, C::Subordinator)) &&
             !c.nextReading.hasAny(lexBits(C::Determiner, C::Pronoun, C::Number))))
            return c.prev && (isVerb(c.prev->decided) || c.prev->decided == C::Pronoun || c.prev->decided == C::Noun ||
                              c.prev->decided == C::ProperNoun || isAdjective(c.prev->decided))
                       ? C::Adverb
                   : c.reading.first() == C::Adverb ? C::Adverb
                                                    : C::Preposition;
        // Something that can be an object follows, so the word governs it.
        return C::Preposition;
    }
    return C::None;
}

// Answers only at the clause's end. Elsewhere "though" goes on down the table and normally ends
// with its likeliest reading.
LexClass thoughAtTheEnd(const ClosedWord &c)
{
    if (c.w == u"though"_qs && !c.next)
        return C::Adverb;  // "it's expensive, though"
    return C::None;
}

// "went home" has the verb directly before it and gives an adverb; with a word between, as in
// "left the home", it stays a noun.
LexClass home(const ClosedWord &c)
{
    if (c.w == u"home"_qs)
        return c.prev && isVerb(c.prev->decided) ? C::Adverb : C::Noun;
    return C::None;
}

LexClass back(const ClosedWord &c)
{
    if (c.w == u"back"_qs) {
        // A possessive may have been decided as Pronoun, so its reading is asked for too; without
        // that, "my back" would become an adverb.
        if (c.prev && (c.prev->decided == C::Determiner || c.prev->decided == C::Possessive ||
                       (c.prev->decided == C::Pronoun && readingOf(*c.prev).has(C::Possessive))))
            return C::Noun;
        return C::Adverb;
    }
    return C::None;
}

// With something after it the answer is preposition even when that is a whole clause ("before we
// left"); the class for joining words is not used here.
LexClass beforeOrAfter(const ClosedWord &c)
{
    if (c.w == u"before"_qs || c.w == u"after"_qs) {
        if (!c.next)
            return C::Adverb;
        return C::Preposition;
    }
    return C::None;
}

// These words are adjectives when they name an amount and adverbs when they grade another word.
// The tests go from the clearest sign to the weakest, and the last line takes what is left, so
// their order decides the unclear cases.
LexClass quantity(const ClosedWord &c)
{
    if (c.w == u"more"_qs || c.w == u"most"_qs || c.w == u"less"_qs || c.w == u"least"_qs || c.w == u"much"_qs ||
        c.w == u"enough"_qs) {
        // "more people", "more than 20" and "most of" name an amount. "much" is left out before
        // "than", where it does not make a comparison by itself.
        if (c.next && (c.nextReading.first() == C::Noun || c.nextReading.first() == C::ProperNoun ||
                       (c.next->lower() == u"than"_qs && c.w != u"much"_qs) || c.next->lower() == u"of"_qs))
            return C::Adjective;
        const bool beforeAdjectiveOrAdverb =
            c.next && (isAdjective(c.nextReading.first()) || c.nextReading.first() == C::Adverb);
        // After a full verb the word is its object. A form of "have" counts even when it was
        // decided as an auxiliary: in "he has more on this" nothing after "more" is graded by it,
        // so it is an adjective.
        if (c.prev && isVerb(c.prev->decided) &&
            (c.prev->decided != C::Auxiliary || haveForms().contains(c.prev->lower())) && c.prev->decided != C::Modal &&
            !beforeAdjectiveOrAdverb && c.w != u"much"_qs)
            return C::Adjective;  // "he has more on this"
        if (c.w == u"enough"_qs && c.prev && isAdjective(c.prev->decided))
            return C::Adverb;  // "good enough"
        // Before an adjective or an adverb, or after a verb it modifies, it is a degree adverb; on
        // its own it names a quantity ("lots more", "for less", "too much").
        const bool modifies = c.next && !c.nextReading.isClosed() &&
                              (isAdjective(c.nextReading.first()) || c.nextReading.first() == C::Adverb);
        // "most" and "least" need no further sign here, since the cases where they name an amount
        // were answered above.
        if (modifies || (c.prev && c.prev->lower() == u"very"_qs) || c.w == u"most"_qs || c.w == u"least"_qs ||
            (c.next && c.nextReading.hasAny(kVerbMask) && !c.nextReading.hasAny(kNounMask)))
            return C::Adverb;
        return c.next && c.nextReading.isClosed() && c.nextReading.first() == C::Adverb ? C::Adverb : C::Adjective;
    }
    return C::None;
}

LexClass nextTo(const ClosedWord &c)
{
    if (c.w == u"next"_qs && c.next && c.next->lower() == u"to"_qs)
        return C::Adverb;  // "next to the airport"
    return C::None;
}

// A clitic on the word before counts like a form of "be", so "she's alone" and "she is alone" get
// the same answer. Elsewhere ("live alone") it is an adverb.
LexClass alone(const ClosedWord &c)
{
    if (c.w == u"alone"_qs)
        return c.prev && (beForms().contains(c.prev->lower()) || c.prev->clitic().size()) ? C::Adjective : C::Adverb;
    return C::None;
}

LexClass focusAdverb(const ClosedWord &c)
{
    if (c.w == u"only"_qs || c.w == u"just"_qs || c.w == u"even"_qs || c.w == u"still"_qs || c.w == u"pretty"_qs ||
        c.w == u"right"_qs) {
        // After an article or possessive the word belongs to the noun: "the only way". One without
        // an adjective reading takes its likeliest.
        if (c.prev && (c.prev->decided == C::Determiner || c.prev->decided == C::Possessive ||
                       (c.prev->decided == C::Pronoun && readingOf(*c.prev).has(C::Possessive))))
            return c.reading.has(C::Adjective) ? C::Adjective : c.reading.first();
        // "pretty good" goes on to the adverb at the end; "a pretty" case was settled above, and
        // with no adjective or adverb after it the word describes something itself.
        if (c.w == u"pretty"_qs && !(c.next && c.nextReading.hasAny(kAdjectiveMask | lexBit(C::Adverb))))
            return C::Adjective;
        // "right now" and "right in" strengthen what follows and reach the adverb below. Otherwise
        // the word before decides: "turn right" has a verb there, and without one it is an
        // adjective.
        if (c.w == u"right"_qs && !(c.next && (c.nextReading.first() == C::Adverb ||
                                               c.nextReading.has(C::Preposition) || c.next->lower() == u"now"_qs)))
            return c.prev && isVerb(c.prev->decided) ? C::Adverb : C::Adjective;
        return C::Adverb;
    }
    return C::None;
}

LexClass wellAsInterjection(const ClosedWord &c)
{
    // "Well done" is kept out by the participle, and the next rule makes it an adverb. A "well"
    // that ends its clause has no next word and is left to that rule too.
    if (c.w == u"well"_qs && (c.word.sentenceInitial || (c.prev && c.prev->decided == C::Interjection)) && c.next &&
        !readingOf(*c.next).hasAny(kAdjectiveMask | lexBits(C::VerbPastParticiple)))
        return C::Interjection;  // "Well you say ...", "ok well i have"
    return C::None;
}

LexClass well(const ClosedWord &c)
{
    if (c.w == u"well"_qs) {
        // "as" after it marks the pair "well as", which does not describe the subject.
        if (c.prev && beForms().contains(c.prev->lower()) && !(c.next && c.next->lower() == u"as"_qs))
            return C::Adjective;  // "all is well"
        return c.word.sentenceInitial && c.word.clauseBoundaryAfter() ? C::Interjection : C::Adverb;
    }
    return C::None;
}

LexClass nounAfterDeterminer(const ClosedWord &c)
{
    if (c.w == u"while"_qs || c.w == u"cause"_qs || c.w == u"past"_qs || c.w == u"half"_qs || c.w == u"inside"_qs ||
        c.w == u"outside"_qs) {
        if (c.prev && (c.prev->decided == C::Determiner || c.prev->decided == C::Possessive))
            return C::Noun;
        return c.reading.first();
    }
    return C::None;
}

// Covers only "such a" and "such an"; other uses go on down the table.
LexClass suchA(const ClosedWord &c)
{
    if (c.w == u"such"_qs && c.next && (c.next->lower() == u"a"_qs || c.next->lower() == u"an"_qs))
        return C::Determiner;
    return C::None;
}

LexClass own(const ClosedWord &c)
{
    // "they own" has a subject before it and is a verb, while in "their own" the possessive is not
    // in that set and the word is an adjective.
    if (c.w == u"own"_qs)
        return c.prev && subjectPronouns().contains(c.prev->lower()) ? C::VerbFinite : C::Adjective;
    return C::None;
}

// "once I got there", "yet we didn't": they join a clause that begins with its
// subject; elsewhere they are adverbs ("only once", "not yet").
bool clauseFollows(const ClosedWord &c)
{
    // True only when next is set, so a caller may use c.next once this has said yes.
    return c.next && (subjectPronouns().contains(c.next->lower()) ||
                      (c.nextReading.isClosed() && c.nextReading.first() == C::Determiner) ||
                      (c.next->capitalized && !c.nextReading.isClosed()));
}

LexClass once(const ClosedWord &c)
{
    // "that" is among the subject pronouns and would pass for the start of a clause, so it is
    // ruled out by name.
    if (c.w == u"once"_qs)
        return clauseFollows(c) && c.next->lower() != u"that"_qs ? C::Subordinator : C::Adverb;
    return C::None;
}

LexClass yet(const ClosedWord &c)
{
    if (c.w == u"yet"_qs) {
        const bool afterNegation = c.prev && (c.prev->lower() == u"not"_qs || c.prev->clitic() == u"n't"_qs);
        // Needs a word after it, because a conjunction has to join something. A boundary before it
        // or the sentence's start is as good a sign as a clause after it, but "not yet" and "isn't
        // yet" stay adverbs.
        return c.next && !afterNegation && (clauseFollows(c) || c.word.clauseBoundaryBefore() || c.word.sentenceInitial)
                   ? C::Conjunction
                   : C::Adverb;
    }
    return C::None;
}

LexClass compassPoint(const ClosedWord &c)
{
    if ((c.w == u"north"_qs || c.w == u"south"_qs || c.w == u"east"_qs || c.w == u"west"_qs) && c.next &&
        c.next->lower() == u"of"_qs)
        return C::Adverb;  // "50 km west of Baghdad"
    return C::None;
}

LexClass politeWord(const ClosedWord &c)
{
    if (c.w == u"thanks"_qs || c.w == u"please"_qs || c.w == u"welcome"_qs || c.w == u"sorry"_qs || c.w == u"okay"_qs ||
        c.w == u"ok"_qs) {
        if (c.w == u"welcome"_qs && c.prev && (beForms().contains(c.prev->lower()) || c.prev->clitic() == u"'re"_qs))
            return C::Adjective;
        // Holds after a verb in general, not only after "be". The second half serves questions: in
        // "is this okay?" the verb is at i - 2 and a pronoun stands between.
        const bool afterBeForm =
            (c.prev && isVerb(c.prev->decided)) ||
            (c.i > 1 && beForms().contains(c.words[c.i - 2].lower()) && c.prev->decided == C::Pronoun);
        if ((c.w == u"sorry"_qs || c.w == u"ok"_qs || c.w == u"okay"_qs) && afterBeForm)
            return C::Adjective;  // "we are OK", "is this okay?"
        // The rule always answers for its words, so in other places they keep their likeliest
        // reading, whichever the lexicon ranks first.
        return c.reading.first();
    }
    return C::None;
}

LexClass adjectiveOrNoun(const ClosedWord &c)
{
    if (c.reading.first() == C::Adjective && c.reading.has(C::Noun)) {
        // "Muslim clerics" but "a Muslim"
        const bool nounFollows = c.next && c.nextReading.hasAny(kNounMask | kAdjectiveMask) &&
                                 (!c.nextReading.isClosed() || c.nextReading.first() == C::Adjective);
        const bool afterDeterminerOrAdjective =
            c.prev && (c.prev->decided == C::Determiner || isAdjective(c.prev->decided));
        // "a Muslim" has an article before it and no noun after it, so it is a noun. Without
        // either sign it stays an adjective, the reading ranked first.
        return nounFollows || !afterDeterminerOrAdjective ? C::Adjective : C::Noun;
    }
    return C::None;
}

// Takes words whose adjective reading is not the first, which the rule before it leaves alone. An
// article before and an open-class noun or adjective after are both needed.
LexClass adjectiveAfterDeterminer(const ClosedWord &c)
{
    if (c.reading.has(C::Adjective) && c.prev && c.prev->decided == C::Determiner && c.next &&
        !c.nextReading.isClosed() && c.nextReading.hasAny(kNounMask | kAdjectiveMask))
        return C::Adjective;  // "the past few years", "the inside story"
    return C::None;
}

// The order is part of the rules. Special cases stand before the general rule for the same word:
// "at least" before quantity, "about a month" before prepositionOrAdverb, the interjection before
// well. The last two go by class and not by word, so a rule for a single word added after them
// might not be reached.
const ClosedRule kClosedRules[] = {
    {"modal or auxiliary", &modalOrAuxiliary},
    {"infinitive or preposition to", &infinitiveOrPrepositionTo},
    {"that", &that},
    {"determiner or pronoun", &determinerOrPronoun},
    {"there", &there},
    {"all", &all},
    {"at least at most", &atLeastAtMost},
    {"both either neither", &bothEitherNeither},
    {"as", &as},
    {"like", &like},
    {"phrasal particle", &phrasalParticle},
    {"about before a measure", &aboutBeforeAMeasure},
    {"on", &on},
    {"preposition or adverb", &prepositionOrAdverb},
    {"though at the end", &thoughAtTheEnd},
    {"home", &home},
    {"back", &back},
    {"before or after", &beforeOrAfter},
    {"quantity", &quantity},
    {"next to", &nextTo},
    {"alone", &alone},
    {"focus adverb", &focusAdverb},
    {"well as interjection", &wellAsInterjection},
    {"well", &well},
    {"noun after determiner", &nounAfterDeterminer},
    {"such a", &suchA},
    {"own", &own},
    {"once", &once},
    {"yet", &yet},
    {"compass point", &compassPoint},
    {"polite word", &politeWord},
    {"adjective or noun", &adjectiveOrNoun},
    {"adjective after determiner", &adjectiveAfterDeterminer},
};

}  // namespace

LexClass EnglishTagRules::decideClosed(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const WordToken &word = words[i];
    const WordToken *next = i + 1 < words.size() && !word.clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    // Filled by position, so these values must stay in the order of the fields in ClosedWord.
    const ClosedWord c{words,
                       i,
                       word,
                       word.lower(),
                       i > 0 ? &words[i - 1] : nullptr,
                       next,
                       reading,
                       next ? readingOf(*next) : LexEntry{}};
    for (const ClosedRule &rule : kClosedRules)
        if (const LexClass decided = rule.decide(c); decided != C::None)
            return decided;
    // The lexicon ranks readings by likelihood, so the first is the best answer without context.
    return reading.first();
}

// ---- Open-class words ------------------------------------------------------------------------
// An open-class word scores each of its readings: its rank in the lexicon, plus what each rule
// below makes of it in its context. Every rule looks at one thing (what comes before, what
// follows) and returns the points it gives or takes; the reading with the highest sum wins.

namespace {

// Verbs that an adjective completes ("looks clean"). Besides giving adjectives points, the set
// keeps scoreAdverbReading from favouring an adverb after them.
const WordSet &linkingVerbs()
{
    static const WordSet set = {u"look"_qs,    u"looks"_qs,  u"looked"_qs,  u"seem"_qs,    u"seems"_qs,  u"seemed"_qs,
                                u"feel"_qs,    u"feels"_qs,  u"felt"_qs,    u"sound"_qs,   u"sounds"_qs, u"become"_qs,
                                u"becomes"_qs, u"became"_qs, u"remain"_qs,  u"remains"_qs, u"stay"_qs,   u"get"_qs,
                                u"got"_qs,     u"gets"_qs,   u"getting"_qs, u"appear"_qs,  u"appears"_qs};
    return set;
}

// Asked only of the following word, so "it" and "you", which are subjects too, do no damage here.
const WordSet &objectPronouns()
{
    static const WordSet set = {u"me"_qs, u"him"_qs, u"her"_qs, u"us"_qs, u"them"_qs, u"it"_qs, u"you"_qs};
    return set;
}

// An open-class word in its sentence, as the scoring rules see it.
struct OpenWord {
    const WordToken &word;
    const WordToken *prev;  // null at the start of the sentence
    const WordToken *next;  // null at the end of the clause
    // None at the start of the sentence, so rules may compare it without asking for prev.
    LexClass p;             // the class decided for the previous word
    QString prevWord;       // the previous word in lower case
    LexEntry reading;
    LexEntry nextReading;
    bool afterDeterminer;        // after an article, a possessive or a noun with "'s"
    bool afterInfinitiveMarker;  // after "to", a modal, "don't", "please", "let" (adverbs skipped)
    bool afterSubject;           // after a subject pronoun
    bool afterBe;                // after a form of "be"
    bool afterHave;              // after a form of "have"
    // True when a noun is among the readings at whatever rank, whereas nextIsNoun wants it to be
    // the likeliest.
    bool nextCouldBeNoun;
    bool nextContinuesNounPhrase;  // a noun, another adjective or "one" follows
    bool nextIsNoun;
    bool nextStartsObject;  // an article, a possessive, an object pronoun or a number follows
    bool nextIsVerb;
    bool nextIsAdverb;              // a modifying adverb follows
    bool insideNounPhrase;          // inside a noun phrase that an article or a possessive began
    bool coordinatedWithAdjective;  // "neat and clean"
    bool clauseHasVerb;             // the clause has its verb already
    bool participleFirst;           // the word is first of all a participle or a past form
};

// One reading of the word, with what the rules ask of it.
struct Candidate {
    LexClass c;
    bool noun;
    bool adjective;
    bool baseVerb;
    bool finiteVerb;
    bool participle;
};

struct OpenScore {
    const char *name;
    // Returns 0 when the rule does not apply. A negative result is allowed and can leave a reading
    // with a sum below zero.
    int (*score)(const OpenWord &, const Candidate &);
};

// Works out the context once for the word, since it is the same for each of its readings; only the
// Candidate changes between calls of the rules.
OpenWord openWordAt(const QList<WordToken> &words, int i, const LexEntry &reading)
{
    const WordToken &word = words[i];
    const WordToken *prev = i > 0 ? &words[i - 1] : nullptr;
    const WordToken *next = i + 1 < words.size() && !word.clauseBoundaryAfter() ? &words[i + 1] : nullptr;
    const LexClass p = prev ? prev->decided : C::None;
    const LexEntry prevReading = prev ? readingOf(*prev) : LexEntry{};
    const LexEntry nextReading = next ? readingOf(*next) : LexEntry{};
    const QString prevWord = prev ? prev->lower() : QString();
    // "her" is left out because it may be an object: in "saw her run" the next word need not be a
    // noun.
    const bool afterPossessive = prev && p == C::Pronoun && prevReading.has(C::Possessive) && prevWord != u"her"_qs;
    const bool afterDeterminer = p == C::Determiner || afterPossessive ||
                                 (prev && prev->clitic() == u"'s"_qs && (p == C::Noun || p == C::ProperNoun));
    // The verb context looks past adverbs: "is only going", "will probably go", "I really like".
    int anchorIndex = i - 1;
    // Steps back over two adverbs or negations at most and not past the first word. For "go" in
    // "will probably go" it starts at "probably" and stops at "will", so the word counts as
    // following a modal.
    while (anchorIndex > 0 && anchorIndex > i - 3 &&
           (words[anchorIndex].decided == C::Adverb || words[anchorIndex].decided == C::Negation ||
            words[anchorIndex].lower() == u"not"_qs))
        --anchorIndex;
    const WordToken *anchor = anchorIndex >= 0 ? &words[anchorIndex] : nullptr;
    const QString anchorWord = anchor ? anchor->lower() : QString();
    const LexClass a = anchor ? anchor->decided : C::None;
    // A pronoun with a clitic is no bare subject: "it's" already brings its verb and is handled by
    // afterBe or afterHave.
    const bool afterSubject = anchor && subjectPronouns().contains(anchorWord) && anchorWord != u"that"_qs &&
                              anchorWord != u"which"_qs && anchor->clitic().isEmpty();
    // "do" counts only where it was decided as an auxiliary, since after the full verb ("did
    // work") an object is as likely. A contraction with "n't" counts whatever its head is.
    const bool afterInfinitiveMarker = a == C::Infinitive || a == C::Modal ||
                                       (anchor && anchor->clitic() == u"n't"_qs) ||
                                       (anchor && doForms().contains(anchorWord) && a == C::Auxiliary) ||
                                       anchorWord == u"please"_qs || anchorWord == u"let"_qs;
    // "'s" is "is" after a pronoun ("it's done") and a possessive after a noun ("John's car").
    const bool cliticBe = anchor && (anchor->clitic() == u"'re"_qs || anchor->clitic() == u"'m"_qs ||
                                     (anchor->clitic() == u"'s"_qs && readingOf(*anchor).isClosed()));
    const bool afterBe = anchor && ((beForms().contains(anchorWord) && a == C::Auxiliary) || cliticBe);
    const bool afterHave = anchor && (haveForms().contains(anchorWord) || anchor->clitic() == u"'ve"_qs);
    // A capitalised word marked as a sentence's beginning is not taken as the noun this word
    // belongs to.
    const bool nextCouldBeNoun = next && !nextReading.isClosed() && nextReading.hasAny(kNounMask) &&
                                 !(next->capitalized && next->sentenceInitial);
    // What may follow an attributive adjective: a noun, another adjective, "one".
    const bool nextContinuesNounPhrase =
        nextCouldBeNoun || next == nullptr
            ? nextCouldBeNoun
            : (nextReading.hasAny(kAdjectiveMask) && (!nextReading.isClosed() || isAdjective(nextReading.first()))) ||
                  next->number || next->lower() == u"one"_qs || next->lower() == u"ones"_qs;
    const bool nextIsNoun = next && !nextReading.isClosed() &&
                            (nextReading.first() == C::Noun ||
                             (next->capitalized && !next->sentenceInitial && nextReading.first() == C::ProperNoun));
    const bool nextStartsObject =
        next && ((nextReading.isClosed() && nextReading.hasAny(lexBits(C::Determiner, C::Possessive)) &&
                  !nextReading.has(C::Subordinator)) ||
                 objectPronouns().contains(next->lower()) || next->number);
    // A word that is first of all a noun does not count, even if it can be a verb. This keeps
    // "Take care" an imperative in scoreSentenceStart.
    const bool nextIsVerb = next && nextReading.first() != C::Noun &&
                            nextReading.hasAny(lexBits(C::VerbFinite, C::VerbPast, C::Modal, C::Auxiliary)) &&
                            !nextReading.has(C::Determiner);
    // A modifying adverb follows ("works hard"); "when", "where" begin a clause instead.
    const bool nextIsAdverb =
        next && nextReading.first() == C::Adverb && !nextReading.hasAny(lexBits(C::Wh, C::Subordinator));
    // Inside a noun phrase that an article or a possessive began: "our e-mail address".
    bool insideNounPhrase = false;
    // Covers a word with at least one other between it and the article. Directly after the article
    // afterDeterminer applies instead. A clitic on the word before ends the phrase.
    if (prev && (p == C::Noun || p == C::ProperNoun || isAdjective(p) || p == C::Number) && prev->clitic().isEmpty()) {
        // Looks at three words at most, from i - 2 to i - 4. For "address" in "our e-mail address"
        // the first step finds "our", a pronoun with a possessive reading.
        for (int k = i - 2; k >= 0 && k >= i - 4; --k) {
            const LexClass d = words[k].decided;
            if (d == C::Determiner || (d == C::Pronoun && readingOf(words[k]).has(C::Possessive))) {
                insideNounPhrase = true;
                break;
            }
            const bool nounPhraseWord =
                d == C::Noun || d == C::ProperNoun || isAdjective(d) || d == C::Number || d == C::Adverb;
            // A word that cannot stand inside a noun phrase, or a boundary, means that an article
            // further back belongs to another phrase.
            if (!nounPhraseWord || words[k].clauseBoundaryAfter())
                break;
        }
    }
    // "neat and clean", "Clean & tidy": an adjective joined to another one.
    const bool coordinatedWithAdjective =
        (prev && (prevWord == u"and"_qs || prevWord == u"or"_qs || prevWord == u"&"_qs) && i > 1 &&
         isAdjective(words[i - 2].decided)) ||
        (prev && prev->punctuationAfter == u',' && isAdjective(p) && next &&
         (next->lower() == u"and"_qs || next->lower() == u"or"_qs || next->punctuationBefore == u',')) ||
        (next && (next->lower() == u"and"_qs || next->lower() == u"&"_qs) && i + 2 < words.size() &&
         !readingOf(words[i + 2]).isClosed() && isAdjective(readingOf(words[i + 2]).first()));
    // Whether the clause has its verb already.
    bool clauseHasVerb = false;
    // Goes back to the last clause boundary. Participles are not counted, since on their own they
    // do not make a clause complete and a finite verb is still to be expected.
    for (int k = i - 1; k >= 0 && !words[k].clauseBoundaryAfter(); --k)
        clauseHasVerb = clauseHasVerb || (isVerb(words[k].decided) && words[k].decided != C::VerbPastParticiple &&
                                          words[k].decided != C::VerbPresentParticiple);
    // Keeps rules that favour adjectives away from words such as "used" or "interested", whose
    // adjective reading comes second to a verb form.
    const bool participleFirst = reading.first() == C::VerbPresentParticiple ||
                                 reading.first() == C::VerbPastParticiple || reading.first() == C::VerbPast;
    // Filled by position with a long row of bools, so two of them in the wrong order would still
    // compile. A new field has to be put at the same place here and in OpenWord.
    return OpenWord{word,
                    prev,
                    next,
                    p,
                    prevWord,
                    reading,
                    nextReading,
                    afterDeterminer,
                    afterInfinitiveMarker,
                    afterSubject,
                    afterBe,
                    afterHave,
                    nextCouldBeNoun,
                    nextContinuesNounPhrase,
                    nextIsNoun,
                    nextStartsObject,
                    nextIsVerb,
                    nextIsAdverb,
                    insideNounPhrase,
                    coordinatedWithAdjective,
                    clauseHasVerb,
                    participleFirst};
}

// The groups overlap on purpose. VerbFinite is both a base and a finite verb, VerbInfinitive only
// a base and VerbPast only a finite one, so rules against verbs name baseVerb and VerbPast
// together.
Candidate candidateOf(LexClass c)
{
    return {c,
            c == C::Noun || c == C::ProperNoun,
            isAdjective(c),
            c == C::VerbInfinitive || c == C::VerbFinite,
            c == C::VerbFinite || c == C::VerbPast,
            c == C::VerbPastParticiple || c == C::VerbPresentParticiple};
}

int scoreAfterDeterminer(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // With a noun to follow, an adjective's 4 points beat a noun's 3, which gives "the clean
    // room"; without one the noun wins. A graded form loses less there than a plain adjective, so
    // "best" can keep its class.
    if (o.afterDeterminer) {
        // "the best", "the same": a superlative stands without its noun
        score += k.noun ? 3 : k.adjective ? (o.nextContinuesNounPhrase ? 4 : k.c == C::AdjectiveGraded ? 1 : -1) : 0;
        // 5 points are more than the 3 that the first rank is worth, so a verb ranked first still
        // falls below zero here unless other rules lift it.
        score -= (k.baseVerb || k.c == C::VerbPast) ? 5 : k.c == C::Adverb ? 2 : 0;
        if (k.participle && o.nextCouldBeNoun)
            score += 4;  // "the attached file", "the following weekend"
    }
    return score;
}

// In "three walks" the noun gains 3 and a base verb loses 3. An adjective gains only if a noun can
// still follow, and less than the noun does.
int scoreAfterAdjectiveOrNumber(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (isAdjective(o.p) || o.p == C::Number) {
        score += k.noun ? 3 : (k.adjective && o.nextCouldBeNoun) ? 2 : 0;
        score -= (k.baseVerb || k.c == C::VerbPast) ? 3 : 0;
    }
    return score;
}

int scoreAfterInfinitiveMarker(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // The strongest bonus of the table. For a word ranked noun first and infinitive second, "to"
    // before it makes 2 + 6 = 8 for the infinitive against 3 for the noun.
    if (o.afterInfinitiveMarker)
        score += k.c == C::VerbInfinitive ? 6 : k.c == C::VerbFinite ? 4 : 0;
    return score;
}

int scoreAfterSubject(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // The infinitive gains almost as much as a finite form, because the two look alike in English
    // and the lexicon may list only the one.
    if (o.afterSubject)
        score += k.finiteVerb ? 4 : k.c == C::VerbInfinitive ? 3 : k.noun ? -2 : 0;
    return score;
}

int scoreAfterBe(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.afterBe) {
        // The present participle gains most, for the progressive ("is going"). Past participle and
        // adjective gain the same, so between "is closed" as a passive and as a state the rank and
        // the other rules decide.
        score += k.c == C::VerbPresentParticiple ? 4
                 : k.c == C::VerbPastParticiple  ? 3
                 : k.adjective                   ? 3
                 : k.baseVerb                    ? -3
                 : k.noun                        ? 1
                                                 : 0;
        if (k.adjective && o.prev && degreeWords().contains(o.prevWord))
            score += 3;  // "very pleased", "so complicated"
    }
    return score;
}

// Separates past forms spelled alike: for "worked" with past first and participle second, "has"
// makes 2 + 5 = 7 against 3. The point for nouns serves "has time".
int scoreAfterHave(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.afterHave)
        score += k.c == C::VerbPastParticiple ? 5 : k.noun ? 1 : 0;
    return score;
}

int scoreAfterLinkingVerb(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.prev && linkingVerbs().contains(o.prevWord))
        score += k.adjective ? 3 : 0;
    return score;
}

int scoreAfterPreposition(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // Subordinator is included because "as" is decided so even where a noun phrase follows it.
    if (o.p == C::Preposition || o.p == C::Subordinator)
        score += k.noun                               ? 2
                 : k.c == C::VerbPresentParticiple    ? 2
                 : k.adjective                        ? 1
                 : (k.baseVerb || k.c == C::VerbPast) ? -3
                                                      : 0;
    return score;
}

int scoreAfterNoun(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if ((o.p == C::Noun || o.p == C::ProperNoun) && !(o.prev && o.prev->clitic() == u"'s"_qs)) {
        // Inside a noun phrase the next noun is likelier than a verb, so there a present form
        // needs an object or adverb after it; a past form needs only that the clause still lacks a
        // verb. In "Google risks losing" no article stands before, and the missing verb is enough.
        if (k.finiteVerb &&
            (o.nextStartsObject || o.nextIsAdverb || (!o.clauseHasVerb && (!o.insideNounPhrase || k.c == C::VerbPast))))
            score += 2;  // "the dog runs fast", "Google risks losing"
        if (k.noun && o.nextIsVerb)
            score += 2;  // "the Fallujah fighting has killed"
    }
    return score;
}

int scoreInsideNounPhrase(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.insideNounPhrase) {
        score -= k.baseVerb ? 2 : 0;
        // With nothing after it that could be a noun, this is the last word of the phrase and so
        // its head; otherwise a later word may be.
        if (k.noun && (o.p == C::Noun || o.p == C::ProperNoun) && !o.nextCouldBeNoun)
            score += 2;  // the head of "a conference call"
    }
    return score;
}

int scorePassiveBy(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (k.c == C::VerbPastParticiple && o.next && o.next->lower() == u"by"_qs)
        score += 3;  // "targeted by"
    return score;
}

// Balances scoreAfterLinkingVerb, whose set holds these same four forms and gives an adjective 3
// points after them.
int scoreGetPassive(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (k.c == C::VerbPastParticiple && o.prev &&
        (o.prevWord == u"get"_qs || o.prevWord == u"got"_qs || o.prevWord == u"gets"_qs || o.prevWord == u"getting"_qs))
        score += 3;  // "got tossed"
    return score;
}

int scoreAfterParticiple(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.p == C::VerbPastParticiple || o.p == C::VerbPresentParticiple)
        score += k.noun ? 2 : 0;
    return score;
}

int scoreAfterFullVerb(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // Two full verbs seldom stand side by side, so verbs lose 2 points and what can complete a
    // verb gains 1. Auxiliaries, modals and participles are left out, as other verbs do follow
    // them.
    if (isVerb(o.p) && o.p != C::Auxiliary && o.p != C::Modal && o.p != C::VerbPastParticiple &&
        o.p != C::VerbPresentParticiple && !o.afterBe)
        score += (k.noun || k.adjective || k.c == C::Adverb) ? 1 : (k.baseVerb || k.c == C::VerbPast) ? -2 : 0;
    return score;
}

int scoreAfterAdverb(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // An adverb says little about the next word, so the one point only breaks near ties.
    if (o.p == C::Adverb)
        score += (k.finiteVerb || k.adjective) ? 1 : 0;
    return score;
}

int scoreSentenceStart(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (!o.prev || o.word.sentenceInitial) {
        // An imperative: "Take the bus", "Work hard", "Take care" (not "Work is hard").
        const bool imperative =
            o.next && !o.nextIsVerb && !o.next->capitalized && o.nextReading.first() != C::Subordinator;
        // An imperative gets 3 points and takes them only for the infinitive reading. In "Work is
        // hard" the next word is a verb, so no imperative is seen and the noun's single point
        // helps it instead.
        if (k.c == C::VerbInfinitive && imperative)
            score += 3;
        else if (k.noun)
            score += 1;
    }
    return score;
}

// Adjective and noun gain alike, since both can stand before a noun. Their order to each other
// does not change; only verbs and adverbs fall behind.
int scoreBeforeNoun(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.nextIsNoun)
        score += k.adjective ? 1 : k.noun ? 1 : 0;
    return score;
}

int scoreParticipleBeforeNoun(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // After an article scoreAfterDeterminer has already given 4 points for the same sign, and
    // after "be" the participle belongs to the verb, as in "is retiring".
    if (k.participle && o.nextCouldBeNoun && !o.afterDeterminer && !o.afterBe)
        score += 2;  // "retiring jurists", "grilled meat": a participle before its noun
    return score;
}

int scoreAdverbReading(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // Words that are first of all graded adjectives ("best") are left out. The two bonuses are
    // independent, so an adverb between a full verb and an adjective gets 4.
    if (o.reading.has(C::Adverb) && k.c == C::Adverb && o.reading.first() != C::AdjectiveGraded) {
        // "run fast", "real good": an adverb after a full verb or before an adjective
        if (isVerb(o.p) && o.p != C::Auxiliary && o.p != C::Modal && !o.afterBe &&
            !(o.prev && linkingVerbs().contains(o.prevWord)))
            score += 2;
        if (o.next && !o.nextReading.isClosed() && o.nextReading.first() != C::Noun &&
            o.nextReading.hasAny(kAdjectiveMask | lexBit(C::Adverb)))
            score += 2;
    }
    return score;
}

int scoreBeforeObject(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // An object needs a verb before it, participles included ("reading the book"). An adjective
    // loses most, because an article cannot follow it inside one phrase.
    if (o.nextStartsObject)
        score += (k.baseVerb || k.c == C::VerbPast || k.participle) ? 2 : k.noun ? -1 : k.adjective ? -2 : 0;
    return score;
}

int scoreBeforeTo(const OpenWord &o, const Candidate &k)
{
    // A word ranked adjective first needs no other sign. Otherwise the word before must fit and no
    // boundary may lie between. Participle-like words are left out, so "used to" is not drawn
    // towards the adjective.
    int score = 0;
    if (o.next && o.next->lower() == u"to"_qs && k.adjective && !o.participleFirst &&
        (isAdjective(o.reading.first()) || (o.prev && !o.word.clauseBoundaryBefore() &&
                                            (o.p == C::Noun || isAdjective(o.p) || o.afterBe || o.p == C::Adverb))))
        score += 3;  // "close to", "similar to"
    return score;
}

int scoreAfterDegreeWord(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // Not applied after "be", where scoreAfterBe gives its own 3 points for a degree word; both
    // together would count the same sign twice.
    if (o.prev && degreeWords().contains(o.prevWord) && !o.afterBe && !o.participleFirst)
        score += k.adjective ? 3 : k.c == C::Adverb ? 2 : (k.baseVerb || k.finiteVerb) ? -2 : 0;  // "very clean"
    return score;
}

int scoreCoordinatedAdjective(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    if (o.coordinatedWithAdjective)
        score += k.adjective ? 3 : 0;  // "neat and clean", "cheap, safe, and close"
    return score;
}

int scoreAdverbAtTheEnd(const OpenWord &o, const Candidate &k)
{
    int score = 0;
    // One point, enough to settle a tie for the last word after a verb, as in "runs fast".
    if (!o.next && k.c == C::Adverb && isVerb(o.p))
        score += 1;
    return score;
}
// Points are added, so unlike in kClosedRules the order of the rows has no effect on the result.
// Ranks are worth 3 down to 0, so a single bonus of 4 or more can lift the last reading over the
// first.
const OpenScore kOpenScores[] = {
    {"after determiner", &scoreAfterDeterminer},
    {"after adjective or number", &scoreAfterAdjectiveOrNumber},
    {"after infinitive marker", &scoreAfterInfinitiveMarker},
    {"after subject", &scoreAfterSubject},
    {"after be", &scoreAfterBe},
    {"after have", &scoreAfterHave},
    {"after linking verb", &scoreAfterLinkingVerb},
    {"after preposition", &scoreAfterPreposition},
    {"after noun", &scoreAfterNoun},
    {"inside noun phrase", &scoreInsideNounPhrase},
    {"passive by", &scorePassiveBy},
    {"get passive", &scoreGetPassive},
    {"after participle", &scoreAfterParticiple},
    {"after full verb", &scoreAfterFullVerb},
    {"after adverb", &scoreAfterAdverb},
    {"sentence start", &scoreSentenceStart},
    {"before noun", &scoreBeforeNoun},
    {"participle before noun", &scoreParticipleBeforeNoun},
    {"adverb reading", &scoreAdverbReading},
    {"before object", &scoreBeforeObject},
    {"before to", &scoreBeforeTo},
    {"after degree word", &scoreAfterDegreeWord},
    {"coordinated adjective", &scoreCoordinatedAdjective},
    {"adverb at the end", &scoreAdverbAtTheEnd},
};

}  // namespace

LexClass EnglishTagRules::decideOpen(const QList<WordToken> &words, int i, const LexEntry &reading) const
{
    const OpenWord o = openWordAt(words, i, reading);
    LexClass best = C::None;
    int bestScore = 0;
    for (int r = 0; r < 4; ++r) {
        const LexClass c = reading.ranked[r];
        // Unused places in the ranking are skipped, and so is the particle reading, which is no
        // result for an open-class word.
        if (c == C::None || c == C::VerbParticle)
            continue;
        const Candidate candidate = candidateOf(c);
        int score = 3 - r;
        for (const OpenScore &rule : kOpenScores)
            score += rule.score(o, candidate);
        // The first reading is taken whatever its score, so a sum below zero can still win. After
        // that only a higher score replaces it, and a tie stays with the reading the lexicon ranks
        // higher.
        if (best == C::None || score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    // best is None only if no place of the ranking held a usable class; the likeliest reading then
    // stands.
    return best == C::None ? reading.first() : best;
}

}  // namespace platform
