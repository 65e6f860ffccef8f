/*
 * Adds up points for German, for English and for a third group of function words over the word
 * tokens of a text, then turns the three totals into "de" or "en". Both public methods run the
 * same tally and the same verdict; they differ only in that one returns no value when the tokens
 * ran out before the tally was decided. A word can earn points in several totals at once, since
 * each is scored on its own.
 */
#include "platform/text/language_chooser.hpp"

#include "platform/text/word_hash.hpp"
#include <cstdlib>

namespace platform {

namespace {

// A few hundred words decide; a long text stops being read once one language clearly leads.
constexpr int kMaxWordsLooked = 1000;
// Measured between the German and English totals in either direction. Twenty closed-class words at
// 3 points each, known to one lexicon only, are enough to reach it.
constexpr int kClearLead = 60;

// "don't", "it's", "we'll": English clitics.
bool hasEnglishClitic(QStringView lower)
{
    // Each clitic stands here with the straight apostrophe and with U+2019, because the word is
    // compared as it was typed.
    static const char16_t *const clitics[] = {u"n't",      u"'s",       u"'m",       u"'re",     u"'ll",
                                              u"'ve",      u"'d",       u"n\u2019t", u"\u2019s", u"\u2019m",
                                              u"\u2019re", u"\u2019ll", u"\u2019ve", u"\u2019d"};
    // The word must be longer than the clitic, so a token that is just "'s" earns nothing.
    for (const char16_t *clitic : clitics)
        if (lower.size() > QStringView(clitic).size() && lower.endsWith(QStringView(clitic)))
            return true;
    return false;
}

// Frequent function words of French, Spanish, Italian, Portuguese and Dutch that are neither
// English nor German words.
bool isOtherFunctionWord(const QString &lower)
{
    // All entries are lower case, which is why tally passes the lowered word.
    static const WordSet words = {
        u"le"_qs,    u"la"_qs,  u"les"_qs,   u"des"_qs,  u"du"_qs,   u"est"_qs,  u"et"_qs,   u"une"_qs,
        u"pour"_qs,  u"que"_qs, u"qui"_qs,   u"sur"_qs,  u"avec"_qs, u"sont"_qs, u"dans"_qs, u"ce"_qs,
        u"cette"_qs, u"il"_qs,  u"elle"_qs,  u"nous"_qs, u"vous"_qs, u"je"_qs,   u"mais"_qs, u"ou"_qs,
        u"au"_qs,    u"aux"_qs, u"c'est"_qs, u"el"_qs,   u"los"_qs,  u"las"_qs,  u"del"_qs,  u"es"_qs,
        u"y"_qs,     u"una"_qs, u"por"_qs,   u"para"_qs, u"pero"_qs, u"como"_qs, u"está"_qs, u"son"_qs,
        u"lo"_qs,    u"gli"_qs, u"della"_qs, u"di"_qs,   u"che"_qs,  u"è"_qs,    u"sono"_qs, u"het"_qs,
        u"een"_qs,   u"van"_qs, u"zijn"_qs,  u"niet"_qs, u"met"_qs,  u"voor"_qs, u"maar"_qs, u"ook"_qs,
        u"de"_qs,    u"en"_qs,  u"em"_qs,    u"não"_qs,  u"uma"_qs,  u"dos"_qs,  u"das"_qs,  u"os"_qs};
    return words.contains(lower);
}

bool hasGermanLetter(QStringView word)
{
    for (QChar c : word)
        if (c == u'ä' || c == u'ö' || c == u'ü' || c == u'ß' || c == u'Ä' || c == u'Ö' || c == u'Ü')
            return true;
    return false;
}

}  // namespace

// Gives 0 points for a missing lexicon or an unknown word, 1 for a known word and 3 for a
// closed-class one.
int LanguageChooser::score(const Lexicon *lexicon, QStringView word, QStringView lower)
{
    if (!lexicon)
        return 0;
    // The lowered form goes first so that "The" at the start of a sentence finds "the". The
    // spelling of the text is the second try, for forms stored with a capital; it is skipped when
    // lowering changed nothing.
    LexEntry entry = lexicon->lookup(lower);
    if (!entry.found() && lower != word)
        entry = lexicon->lookup(word);
    if (!entry.found())
        return 0;
    return entry.isClosed() ? 3 : 1;
}

QString LanguageChooser::choose(const QString &text, const std::vector<TextTokenizer::Token> &tokens) const
{
    return verdict(tally(text, tokens));
}

std::optional<QString> LanguageChooser::chooseIfDecided(const QString &text,
                                                        const std::vector<TextTokenizer::Token> &tokens) const
{
    const Tally counted = tally(text, tokens);
    return counted.decided ? std::optional<QString>(verdict(counted)) : std::nullopt;
}

LanguageChooser::Tally LanguageChooser::tally(const QString &text,
                                              const std::vector<TextTokenizer::Token> &tokens) const
{
    Tally counted;
    int looked = 0;
    for (const TextTokenizer::Token &token : tokens) {
        if (token.kind != TextTokenizer::Kind::Word)
            continue;
        // Location and length index into the text, so the tokens must have been made from this
        // very string.
        const QStringView word = QStringView(text).mid(token.location, token.length);
        const QString lower = word.toString().toLower();
        // The letter bonus does not depend on the lexicon: an unknown word with "ü" still gives 2,
        // a closed-class one 3 + 2 = 5.
        counted.german += score(german_, word, lower) + (hasGermanLetter(word) ? 2 : 0);
        counted.english += score(english_, word, lower) + (hasEnglishClitic(lower) ? 3 : 0);
        counted.otherFunctionWords += isOtherFunctionWord(lower) ? 3 : 0;
        // Tested after the word is scored, so the 1000th word still counts. The third total has no
        // say in when to stop.
        if (++looked >= kMaxWordsLooked || std::abs(counted.german - counted.english) >= kClearLead) {
            counted.decided = true;
            break;
        }
    }
    return counted;
}

// A French or Spanish text shares many words with the English list; its own function words show
// that it is neither language, and then it is tagged as German.
QString LanguageChooser::verdict(const Tally &counted)
{
    // Both comparisons are strict, so ties and a text without words give "de". English 10, German
    // 4 and other 12 also give "de", because 10 does not exceed 12.
    return counted.english > counted.german && counted.english > counted.otherFunctionWords ? QStringLiteral("en")
                                                                                            : QStringLiteral("de");
}

}  // namespace platform
