/*
 * Exercises the linguistic tagger against the German and English lexicons: word classes, choice of
 * language, token boundaries, sentence ranges and the behaviour when a lexicon can't be read. The
 * usual path is to build a tagger, give it a string, let tokens() collect what the enumeration
 * callback delivers, and let describe() turn that into "tag:text" strings to compare with the
 * expected ones. The fixture's tests share one process-wide lexicon library, so its folder is put
 * back before and after each test. ICU's own word iterator serves as the reference for how
 * underscores are split by default.
 */
#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/brkiter.h>

using platform::LexiconLibrary;
using platform::LinguisticTagger;
using platform::TextRange;
namespace Scheme = platform::LinguisticTagScheme;

namespace {

// What a gap exercise needs from the tagger: words without the blanks and marks between them, and
// a name of several words as one token. The same value goes to the constructor and to the
// enumeration.
constexpr LinguisticTagger::Options kGapOptions =
    LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation | LinguisticTagger::JoinNames;

// One enumerated token, copied out of the callback so that it can be compared after the
// enumeration has ended.
struct Token {
    QString text;
    QString tag;
    // Counted in UTF-16 units from the start of the whole string, also when just a part of it was
    // enumerated.
    TextRange range;
    // The sentence range the callback delivered with the token, not one computed here; the
    // sentence tests compare it with sentenceRangeForRange().
    TextRange sentence;
};

// Collects the tokens of a range in the order the tagger reports them. A negative length, the
// default, stands for the whole string, so an explicit range such as {6, 6} is passed on as it is.
QList<Token> tokens(LinguisticTagger &tagger, const QString &scheme, LinguisticTagger::Options options,
                    TextRange range = {0, -1})
{
    // Taken from the tagger rather than from the caller, so the ranges cut the very string that
    // was tagged.
    const QString text = tagger.string();
    if (range.length < 0)
        range = {0, text.size()};
    QList<Token> out;
    // The callback leaves its stop flag untouched, so the enumeration runs to the end of the
    // range. The locals it captures by reference are still alive, as the list is returned after
    // the call.
    tagger.enumerateTagsInRange(range, scheme, options,
                                [&](const QString &tag, TextRange token, TextRange sentence, bool &) {
                                    out.append({text.mid(token.location, token.length), tag, token, sentence});
                                });
    return out;
}

// Flattens tokens to "tag:text", which makes a failed comparison readable. Ranges are lost here;
// tests about positions look at the Token itself.
QStringList describe(const QList<Token> &list)
{
    QStringList out;
    for (const Token &token : list)
        out.append(token.tag + u':' + token.text);
    return out;
}

// Tags the words of one text with a tagger of its own, so nothing remembered from an earlier text
// can influence the result. No language is set: the tagger picks it from the text, which is why
// the English sentences below work although the schemes are asked for with "de".
QStringList tagWords(const QString &text, LinguisticTagger::Options options = kGapOptions)
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), options);
    tagger.setString(text);
    return describe(tokens(tagger, Scheme::LexicalClass, options));
}

// Base of the tagger tests. It guarantees that both lexicons are loaded before a test body runs
// and that no test leaves the shared library pointing somewhere else.
class LinguisticTaggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library outlives each test, so a folder set by an earlier one would still be in
        // force here.
        LexiconLibrary::shared().setFolder({});
        // A fatal failure in SetUp() keeps gtest from running the test body, so a lexicon that
        // wasn't built shows up as this one message instead of a row of wrong tags.
        ASSERT_TRUE(LexiconLibrary::shared().lexicon(QStringLiteral("de")))
            << "the German lexicon is missing; run `make deps` and build again: "
            << LexiconLibrary::shared().error(QStringLiteral("de")).toStdString();
        // English is needed as well, since several tests tag English sentences or let the tagger
        // choose between the two languages.
        ASSERT_TRUE(LexiconLibrary::shared().lexicon(QStringLiteral("en")))
            << LexiconLibrary::shared().error(QStringLiteral("en")).toStdString();
    }
    // Needed after the test with damaged lexicons, which leaves the library on a temporary folder
    // that no longer exists by now.
    void TearDown() override { LexiconLibrary::shared().setFolder({}); }
};

// ---- Word classes ----------------------------------------------------------------------------

struct ClassCase {
    const char *text;
    // A joined name contains a blank itself, as in "Noun:Angela Merkel", so this string can be
    // compared as a whole but not split back into words at its blanks.
    const char *expected;  // "Tag:word" for every word, blank-separated
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// ClassCase. Without it a parameter would be printed as the raw bytes of the struct, here two
// pointers, instead of its sentence.
void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

// Runs the fixture's SetUp() and TearDown() around each parameter, so each sentence is a test of
// its own and one wrong tag doesn't hide the others.
class WordClassTest : public LinguisticTaggerTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(WordClassTest, TagsEveryWordOfAPlainSentence)
{
    // Comparing the joined string checks tags, word boundaries and order at once; a missing or
    // additional word fails as surely as a wrong tag.
    EXPECT_EQ(tagWords(QString::fromUtf8(GetParam().text)).join(u' '), QString::fromUtf8(GetParam().expected));
}

// Several sentences use one form in two roles, so the lexicon entry alone can't give the answer.
// In "Das Kind, das dort spielt" the first "das" is a Determiner and the second a Pronoun; "ein"
// is a Determiner before "spannendes Buch" but an Adverb at the end of "Wir kaufen morgen ein.";
// "Sein" is a Determiner before "Bruder" and "sein" a Verb after "Arzt". Commas and full stops
// don't appear in the expected strings because the gap options omit punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sentences, WordClassTest,
    ::testing::Values(
        ClassCase{"Der alte Mann liest heute ein spannendes Buch.",
                  "Determiner:Der Adjective:alte Noun:Mann Verb:liest Adverb:heute Determiner:ein "
                  "Adjective:spannendes Noun:Buch"},
        ClassCase{"Sie hat ihm das Geld gestern gegeben.",
                  "Pronoun:Sie Verb:hat Pronoun:ihm Determiner:das Noun:Geld Adverb:gestern Verb:gegeben"},
        ClassCase{"Das Kind, das dort spielt, ist sehr glücklich.",
                  "Determiner:Das Noun:Kind Pronoun:das Adverb:dort Verb:spielt Verb:ist Adverb:sehr "
                  "Adjective:glücklich"},
        ClassCase{"Wir kaufen morgen ein.", "Pronoun:Wir Verb:kaufen Adverb:morgen Adverb:ein"},
        ClassCase{"Sein Bruder will bald Arzt sein.",
                  "Determiner:Sein Noun:Bruder Verb:will Adverb:bald Noun:Arzt Verb:sein"},
        ClassCase{"Während des Essens schwiegen sie.",
                  "Preposition:Während Determiner:des Noun:Essens Verb:schwiegen Pronoun:sie"},
        ClassCase{"Angela Merkel besuchte gestern Paris.",
                  "Noun:Angela Merkel Verb:besuchte Adverb:gestern Noun:Paris"},
        ClassCase{"Sie stellt fest, dass es ihm gefällt.",
                  "Pronoun:Sie Verb:stellt Adverb:fest Conjunction:dass Pronoun:es Pronoun:ihm Verb:gefällt"},
        ClassCase{"There is a new book that I read.",
                  "Pronoun:There Verb:is Determiner:a Adjective:new Noun:book Pronoun:that Pronoun:I Verb:read"},
        ClassCase{"The old man reads a good book every day.",
                  "Determiner:The Adjective:old Noun:man Verb:reads Determiner:a Adjective:good Noun:book "
                  "Determiner:every Noun:day"},
        ClassCase{"She quickly gave him the keys.",
                  "Pronoun:She Adverb:quickly Verb:gave Pronoun:him Determiner:the Noun:keys"},
        ClassCase{"I don't like cold coffee.", "Pronoun:I Verb:don't Verb:like Adjective:cold Noun:coffee"},
        ClassCase{"They will travel to London by train.",
                  "Pronoun:They Verb:will Verb:travel Preposition:to Noun:London Preposition:by Noun:train"},
        ClassCase{"Die junge Lehrerin erklärt den neugierigen Kindern eine schwierige Aufgabe.",
                  "Determiner:Die Adjective:junge Noun:Lehrerin Verb:erklärt Determiner:den Adjective:neugierigen "
                  "Noun:Kindern Determiner:eine Adjective:schwierige Noun:Aufgabe"},
        ClassCase{"Wir haben gestern einen langen Spaziergang gemacht.",
                  "Pronoun:Wir Verb:haben Adverb:gestern Determiner:einen Adjective:langen Noun:Spaziergang "
                  "Verb:gemacht"},
        ClassCase{"The young teacher explains a difficult task to the curious children.",
                  "Determiner:The Adjective:young Noun:teacher Verb:explains Determiner:a Adjective:difficult "
                  "Noun:task Preposition:to Determiner:the Adjective:curious Noun:children"},
        ClassCase{"We quickly found a small house near the river.",
                  "Pronoun:We Adverb:quickly Verb:found Determiner:a Adjective:small Noun:house Preposition:near "
                  "Determiner:the Noun:river"}));

// Each word form is looked up once per text and remembered; a long text with many forms (the
// memory grows several times) tags every sentence as it tags that sentence alone.
TEST_F(LinguisticTaggerTest, TagsALongTextAsItsSentencesAlone)
{
    // Picked so that a remembered form can't simply carry its tag along: "Essen" and "essen"
    // differ by case alone, and "Schnell" is spelled alike in the last two sentences while its
    // role depends on where it stands.
    const QStringList sentences = {
        QStringLiteral("Der alte Mann liest heute ein spannendes Buch."),
        QStringLiteral("Das Kind, das dort spielt, ist sehr glücklich."),
        QStringLiteral("Essen ist fertig, und wir essen gleich."),
        QStringLiteral("SEHR GUT war das Essen nicht."),
        QStringLiteral("Schnell kam er heute."),                    // an adjective at the start of a sentence,
        QStringLiteral("Heute kam der alte Herr Schnell zu uns."),  // a name inside one
    };
    QString text;
    // Offset at which each round's known sentence begins, needed to find its tokens again in the
    // long text.
    QList<qsizetype> starts;
    // Each round adds one known sentence and a filler with two forms that occur nowhere else:
    // round 7 appends sentences[1] and then " Wort7 kam heute7. ". The 600 rounds thus bring 1200
    // new forms, while each of the six sentences returns 100 times, between ever more remembered
    // words.
    for (int i = 0; i < 600; ++i) {
        starts.append(text.size());
        text += sentences[i % sentences.size()] + QStringLiteral(" Wort%1 kam ").arg(i) +
                QStringLiteral("heute%1. ").arg(i);
    }
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    // Fixed here so that the comparison concerns the word classes and not the language picked for
    // the long text.
    tagger.setLanguage(QStringLiteral("de"));
    tagger.setString(text);
    const QList<Token> all = tokens(tagger, Scheme::LexicalClass, kGapOptions);
    for (int i = 0; i < starts.size(); ++i) {
        const QString &sentence = sentences[i % sentences.size()];
        // Keeps the tokens lying wholly within this round's sentence. The filler begins right
        // after the sentence, so its words fall outside the upper bound.
        QStringList inText;
        for (const Token &token : all)
            if (token.range.location >= starts[i] && token.range.end() <= starts[i] + sentence.size())
                inText.append(token.tag + u':' + token.text);
        // tagWords() builds a new tagger, so the expected side has met no other sentence. The
        // assertion ends the test at the first mismatch, since a fault in the memory would
        // probably repeat in hundreds of rounds.
        ASSERT_EQ(inText, tagWords(sentence)) << i;
    }
}

TEST_F(LinguisticTaggerTest, ChoosesTheLanguageOfEachText)
{
    // One tagger takes all the texts in turn, so the language must be chosen anew with each
    // setString() and not stay that of the text before.
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("Ich habe das Buch gelesen, und es war gut."), QStringLiteral("de")},
        {QStringLiteral("I have read the book, and it was good."), QStringLiteral("en")},
        {QStringLiteral("Le chat est noir."), QStringLiteral("de")},  // other languages: German rules
        {QString(), QStringLiteral("de")},
    };
    for (const auto &[text, language] : cases) {
        tagger.setString(text);
        EXPECT_EQ(tagger.language(), language) << text.toStdString();
        // The language is also reported as a tag on each word. The empty text has no words, so for
        // it the check on language() above is the one that counts.
        for (const Token &token : tokens(tagger, Scheme::Language, kGapOptions))
            EXPECT_EQ(token.tag, language);
    }
    // A language set by hand wins over the one the text suggests: the German sentence below is
    // reported as "en".
    tagger.setLanguage(QStringLiteral("en"));
    tagger.setString(QStringLiteral("Ich habe das Buch gelesen."));
    EXPECT_EQ(tagger.language(), QStringLiteral("en"));
}

// The language of a text is that of its beginning, read as far as it takes to decide: a beginning
// that leaves it open is decided by what follows, one that decides is not overruled by what follows
// (within the part read), and the language last chosen is never that of another text.
TEST_F(LinguisticTaggerTest, TheLanguageOfATextIsDecidedByAsMuchOfItsBeginningAsItTakes)
{
    // 250 times five units, so 1250 units without a letter to judge by.
    const QString undecided = QStringLiteral("2024 ").repeated(250);  // no word, longer than a short beginning
    const QString english = QStringLiteral("I have read the book, and it was good. ").repeated(40);
    const QString german = QStringLiteral("Ich habe das Buch gelesen, und es war gut. ").repeated(40);
    // The order matters at the end: the first text comes back after German ones and must still
    // give "en", which would fail if an undecided beginning fell back on the previous answer. In
    // the long German and English pair the German part alone has 34,400 units (43 units, 40 times,
    // 20 times), so the English after it must not tip the result.
    const struct {
        QString text;
        const char *language;
    } cases[] = {
        {undecided + english, "en"},
        {undecided + german, "de"},
        {english + german, "en"},
        {german + english, "de"},
        {german.repeated(20) + english.repeated(20), "de"},
        {undecided + english, "en"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinguisticTagger::languageOf(c.text), QString::fromLatin1(c.language))
            << c.text.left(60).toStdString();
}

// ---- Tokens ----------------------------------------------------------------------------------

struct TokenCase {
    const char *text;
    const char *expected;  // "TokenType:token" without white space, "|"-separated
};

// Names the parameter by its text in gtest's output, as for ClassCase; each case type needs its
// own overload.
void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class TokenContractTest : public LinguisticTaggerTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenContractTest, SplitsTheTextAsAGapNeedsIt)
{
    // Punctuation isn't omitted here, unlike with the gap options, because where a mark is split
    // from a word is the very thing under test.
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")),
                            LinguisticTagger::OmitWhitespace);
    tagger.setString(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(describe(tokens(tagger, Scheme::TokenType, LinguisticTagger::OmitWhitespace)).join(u'|'),
              QString::fromUtf8(GetParam().expected));
}

// The cases come in pairs that pull in opposite directions. A comma or full stop between digits
// stays in the word ("3,5", "1.000") but is split off after "Haus". A hyphen joins "E-Mail" and
// "3-D-Film", yet stands alone between the numbers of "1990-2000" and after the cut-off "Ein-". An
// apostrophe inside "don't" belongs to the word, while those around 'quoted' are marks. The last
// case has letters outside the BMP, which must form one word and not fall apart into surrogates.
INSTANTIATE_TEST_SUITE_P(
    Contract, TokenContractTest,
    ::testing::Values(
        TokenCase{"Haus, Hof!", "Word:Haus|Punctuation:,|Word:Hof|Punctuation:!"},
        TokenCase{"3,5 Liter für 1.000 €", "Word:3,5|Word:Liter|Word:für|Word:1.000|Other:€"},
        TokenCase{"E-Mail vom Max-Planck-Institut im 3-D-Film",
                  "Word:E-Mail|Word:vom|Word:Max-Planck-Institut|Word:im|Word:3-D-Film"},
        TokenCase{"1990-2000 und Ein- und Ausgang",
                  "Word:1990|Punctuation:-|Word:2000|Word:und|Word:Ein|Punctuation:-|Word:und|Word:Ausgang"},
        TokenCase{"don't, geht's, 'quoted'",
                  "Word:don't|Punctuation:,|Word:geht's|Punctuation:,|Punctuation:'|Word:quoted|Punctuation:'"},
        TokenCase{"𝔄𝔟𝔠 und 😀!", "Word:𝔄𝔟𝔠|Word:und|Other:😀|Punctuation:!"}));

// "_": by default what ICU's word rules make of it (they join letters with it); as punctuation
// on request, splitting words, while the other adjustments still apply to the pieces.
struct UnderscoreCase {
    const char *text;
    const char *asPunctuation;  // "TokenType:token" without white space, "|"-separated
};

void PrintTo(const UnderscoreCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class UnderscoreTest : public LinguisticTaggerTest, public ::testing::WithParamInterface<UnderscoreCase> {};

// The segments of ICU's word breaks that are not white space, as the tagger's tokens describe them.
QStringList icuWordSegments(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The root locale gives ICU's general word rules, without the tailoring of a particular
    // language.
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    // This constructor makes a read-only alias instead of a copy: the characters remain those of
    // the QString, which therefore has to outlive the iteration. The first argument says that the
    // buffer isn't claimed to be null-terminated, so the length is what bounds it.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    words->setText(source);
    QStringList segments;
    // Each pair of neighbouring boundaries encloses one segment, [start, end). For an empty text
    // next() returns DONE at once and the list stays empty.
    for (int32_t start = words->first(), end = words->next(); end != icu::BreakIterator::DONE;
         start = end, end = words->next()) {
        const QString segment = text.mid(start, end - start);
        // Drops what the tagger leaves out under OmitWhitespace, so the two lists can be compared
        // one to one.
        if (!segment.trimmed().isEmpty())
            segments.append(segment);
    }
    return segments;
}

// Checks three states of one tagger on one string: the default, which must equal ICU's segments,
// then underscores as punctuation, then the default again.
TEST_P(UnderscoreTest, IsWhatIcuMakesOfItUnlessAskedToBePunctuation)
{
    const QString text = QString::fromUtf8(GetParam().text);
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")),
                            LinguisticTagger::OmitWhitespace);
    // Pins the default: a caller that never touches the switch gets ICU's behaviour.
    EXPECT_FALSE(tagger.underscoreIsPunctuation());
    tagger.setString(text);
    QStringList plain;
    for (const Token &token : tokens(tagger, Scheme::TokenType, LinguisticTagger::OmitWhitespace))
        plain.append(token.text);
    EXPECT_EQ(plain, icuWordSegments(text));

    // Switched on for the string already analysed, and off again.
    tagger.setUnderscoreIsPunctuation(true);
    // setString() isn't called again after the switch, so the setter itself has to make sure that
    // tokens found under the old setting are no longer reported.
    EXPECT_EQ(describe(tokens(tagger, Scheme::TokenType, LinguisticTagger::OmitWhitespace)).join(u'|'),
              QString::fromUtf8(GetParam().asPunctuation));
    tagger.setUnderscoreIsPunctuation(false);
    QStringList again;
    for (const Token &token : tokens(tagger, Scheme::TokenType, LinguisticTagger::OmitWhitespace))
        again.append(token.text);
    // Switching back must restore the first result in full, with nothing left over from the split
    // pieces.
    EXPECT_EQ(again, plain);
}

// A run of underscores is one token, as "__" in "snake__case" shows, and digits are split like
// letters: "1_000" becomes "1", "_" and "000". The last text has no underscore and must come out
// the same under both settings.
INSTANTIATE_TEST_SUITE_P(
    Underscore, UnderscoreTest,
    ::testing::Values(
        UnderscoreCase{"_Haus_ und a_b", "Punctuation:_|Word:Haus|Punctuation:_|Word:und|Word:a|Punctuation:_|Word:b"},
        UnderscoreCase{"snake__case 1_000", "Word:snake|Punctuation:__|Word:case|Word:1|Punctuation:_|Word:000"},
        UnderscoreCase{"x _ y_", "Word:x|Punctuation:_|Word:y|Punctuation:_"},
        UnderscoreCase{"Haus und Hof", "Word:Haus|Word:und|Word:Hof"}));

// The hyphen rule has to work on the pieces left after the split at underscores, not on ICU's
// original segments.
TEST_F(LinguisticTaggerTest, JoinsHyphenatedPiecesOfAWordSplitAtUnderscores)
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    tagger.setUnderscoreIsPunctuation(true);
    tagger.setString(QStringLiteral("die _E-Mail_ vom _Max-Planck_-Institut"));
    // "E-Mail" and "Max-Planck" are joined because their hyphens stand directly between letters.
    // In "_Max-Planck_-Institut" the underscore comes between "Planck" and the second hyphen, so
    // "Institut" stays a word of its own. The marks themselves are missing because the gap options
    // omit punctuation.
    EXPECT_EQ(describe(tokens(tagger, Scheme::LexicalClass, kGapOptions)).join(u' '),
              u"Determiner:die Noun:E-Mail Preposition:vom Noun:Max-Planck Noun:Institut"_qs);
}

TEST_F(LinguisticTaggerTest, ReportsWordsOnlyWithTheGapOptions)
{
    // The quotation marks, the dash and the semicolon vanish, but the emoji doesn't: it isn't
    // punctuation, so it is kept and tagged OtherWord. The number is kept too, under a tag of its
    // own.
    const QStringList words = tagWords(QStringLiteral("„Das Haus“ – 12 Räume; 😀"));
    EXPECT_EQ(words, QStringList({u"Determiner:Das"_qs, u"Noun:Haus"_qs, u"Number:12"_qs, u"Noun:Räume"_qs,
                                  u"OtherWord:😀"_qs}));
}

TEST_F(LinguisticTaggerTest, JoinsNamesOnlyWhenAsked)
{
    const QString text = QStringLiteral("Gestern kam Angela Merkel.");
    EXPECT_EQ(tagWords(text).join(u' '), u"Adverb:Gestern Verb:kam Noun:Angela Merkel"_qs);
    // The same options without JoinNames: the name falls into two Noun tokens, and nothing else
    // changes.
    EXPECT_EQ(tagWords(text, LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation).join(u' '),
              u"Adverb:Gestern Verb:kam Noun:Angela Noun:Merkel"_qs);
}

TEST_F(LinguisticTaggerTest, RangesCountUtf16UnitsAndNamePunctuation)
{
    // With no options nothing is omitted, so blanks, brackets, quotation marks and the line break
    // can each be checked as a token.
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("en")), 0);
    tagger.setString(QStringLiteral("𝔄𝔟 (ok) “x”\n"));
    const QList<Token> all = tokens(tagger, Scheme::LexicalClass, 0);
    // Fatal, because the lines below index the list. The ten tokens are the word, a blank, "(",
    // "ok", ")", a blank, the opening quote, "x", the closing quote and the line break.
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all[0].range, (TextRange{0, 4}));  // two letters outside the BMP: four UTF-16 units
    EXPECT_EQ(all[1].tag, platform::LinguisticTag::OtherWhitespace);
    EXPECT_EQ(all[2].tag, platform::LinguisticTag::OpenParenthesis);
    EXPECT_EQ(all[4].tag, platform::LinguisticTag::CloseParenthesis);
    EXPECT_EQ(all[6].tag, platform::LinguisticTag::OpenQuote);
    // "x" begins at 11 because the units before it add up: 4 for the two letters, 1 for the blank,
    // 4 for "(ok)", 1 for the blank and 1 for the quotation mark.
    EXPECT_EQ(all[7].range, (TextRange{11, 1}));
    EXPECT_EQ(all[8].tag, platform::LinguisticTag::CloseQuote);
    // A line break has a tag of its own and doesn't count as OtherWhitespace like the blanks.
    EXPECT_EQ(all[9].tag, platform::LinguisticTag::ParagraphBreak);
}

TEST_F(LinguisticTaggerTest, EnumeratesTheTokensOverlappingTheRangeUntilStopped)
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    tagger.setString(QStringLiteral("Eins zwei drei vier"));
    // The range covers units 6 to 11. It begins inside "zwei" (5 to 8) and ends inside "drei" (10
    // to 13), and both are reported whole, not cut to the range.
    EXPECT_EQ(describe(tokens(tagger, Scheme::TokenType, kGapOptions, {6, 6})),
              QStringList({u"Word:zwei"_qs, u"Word:drei"_qs}));
    int calls = 0;
    // The flag is set on the second call, so the count stays at 2 although the text has four
    // words. The assignment takes the result of the comparison, which is false on the first call.
    tagger.enumerateTagsInRange({0, 19}, Scheme::LexicalClass, kGapOptions,
                                [&](const QString &, TextRange, TextRange, bool &stop) { stop = ++calls == 2; });
    EXPECT_EQ(calls, 2);
    // Asking for a scheme the tagger wasn't built with gives no tokens at all, rather than tokens
    // with an empty tag.
    EXPECT_TRUE(tokens(tagger, QStringLiteral("NameType"), kGapOptions).isEmpty());  // a scheme it lacks
}

// ---- Sentences -------------------------------------------------------------------------------

TEST_F(LinguisticTaggerTest, FindsSentenceRanges)
{
    struct Case {
        QString text;
        // Together these make up the text without a gap: the blanks or the line break after a
        // sentence belong to that sentence, as both blanks do in "He left!  ".
        QStringList sentences;
    };
    const QList<Case> cases = {
        {QStringLiteral("Dr. Müller kam am 3. Oktober, z. B. mit Frau Dr. Berg. Er blieb."),
         {QStringLiteral("Dr. Müller kam am 3. Oktober, z. B. mit Frau Dr. Berg. "), QStringLiteral("Er blieb.")}},
        {QStringLiteral("Mr. Smith arrived. He left!  Why?"),
         {QStringLiteral("Mr. Smith arrived. "), QStringLiteral("He left!  "), QStringLiteral("Why?")}},
        {QStringLiteral("Titel\nDer Text."), {QStringLiteral("Titel\n"), QStringLiteral("Der Text.")}},
        {QStringLiteral("Im Jahr 1990. Danach kam er."),
         {QStringLiteral("Im Jahr 1990. "), QStringLiteral("Danach kam er.")}},
        // A word a list of abbreviations holds ends a sentence where the next begins with a
        // capital, and is an abbreviation where the text goes on as after one.
        {QStringLiteral("Das ist eine neue Art. Sie blüht nach Art. 5 im Mai."),
         {QStringLiteral("Das ist eine neue Art. "), QStringLiteral("Sie blüht nach Art. 5 im Mai.")}},
        {QStringLiteral("Er heißt Max. Sie heißt Anna."),
         {QStringLiteral("Er heißt Max. "), QStringLiteral("Sie heißt Anna.")}},
    };
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    for (const Case &c : cases) {
        tagger.setString(c.text);
        QStringList found;
        for (qsizetype at = 0; at < c.text.size();) {
            // A range of length 0 asks for the sentence around a position. Each answer must begin
            // exactly where the one before ended, so a gap or an overlap fails at once; the end
            // then serves as the next position.
            const TextRange sentence = tagger.sentenceRangeForRange({at, 0});
            ASSERT_EQ(sentence.location, at) << c.text.toStdString();
            found.append(c.text.mid(sentence.location, sentence.length));
            at = sentence.end();
        }
        EXPECT_EQ(found, c.sentences);
        // The sentence delivered during the enumeration and the one found by asking for the
        // token's first unit must agree, so callers may use either.
        for (const Token &token : tokens(tagger, Scheme::LexicalClass, kGapOptions))
            EXPECT_EQ(token.sentence, tagger.sentenceRangeForRange({token.range.location, 1}));
    }
}

TEST_F(LinguisticTaggerTest, SentenceRangeCoversEverySentenceTouchedAndClampsToTheText)
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
    const QString text = QStringLiteral("Eins. Zwei. Drei.");
    tagger.setString(text);
    // The sentences begin at 0, 6 and 12 and the text ends at 17, each blank counting with the
    // sentence before it. One unit in the first gives {0, 6}.
    EXPECT_EQ(tagger.sentenceRangeForRange({0, 1}), (TextRange{0, 6}));
    // Units 3 to 7 reach from the first sentence into the second, so the answer spans both, 0 to
    // 12.
    EXPECT_EQ(tagger.sentenceRangeForRange({3, 5}), (TextRange{0, 12}));
    // A length running past the end is cut to the text, leaving 17 - 12 = 5 units.
    EXPECT_EQ(tagger.sentenceRangeForRange({12, 99}), (TextRange{12, 5}));
    // A position wholly past the end is drawn back into the text and gives its last sentence.
    EXPECT_EQ(tagger.sentenceRangeForRange({99, 1}), (TextRange{12, 5}));
    tagger.setString(QString());
    // Without any text there is no sentence to return, so the result is an empty range at 0 even
    // though one unit was asked for.
    EXPECT_EQ(tagger.sentenceRangeForRange({0, 1}), (TextRange{0, 0}));
}

// ---- A missing or damaged lexicon ------------------------------------------------------------

TEST_F(LinguisticTaggerTest, WithoutALexiconReportsNoWordsButKeepsSentences)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Read before the library is sent to the temporary folder, while folder() still names the one
    // with the real lexicon.
    const QString good = LexiconLibrary::shared().folder() + QStringLiteral("/de.lex");
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();

    struct Case {
        const char *what;
        QByteArray content;  // empty: no file at all
        // A part of the expected message, enough to tell the kinds of failure apart without fixing
        // the whole wording.
        const char *error;
    };
    QByteArray flipped = bytes;
    // XOR with a value other than zero is sure to change the byte, and the length stays the same,
    // so this damage has to be noticed by the checksum. Writing to the copy detaches it and leaves
    // the good bytes as they were.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    const QList<Case> cases = {
        {"missing", {}, "missing"},
        {"truncated", bytes.left(bytes.size() / 3), "damaged"},
        {"not a lexicon", QByteArray("KLAX and then some more bytes than a header has, surely enough of them"),
         "damaged"},
        {"one byte changed", flipped, "checksum"},
    };
    for (const Case &c : cases) {
        // Clears the file of the round before; the "missing" case writes none in its place.
        QFile::remove(folder.filePath(QStringLiteral("de.lex")));
        if (!c.content.isEmpty()) {
            // Declared in this inner block so that the file is flushed and closed before the
            // library opens it.
            QFile file(folder.filePath(QStringLiteral("de.lex")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // The path is the same in each round while the file behind it differs, so setting the
        // folder must make the library read again; otherwise the first error would be reported for
        // the later cases too.
        LexiconLibrary::shared().setFolder(folder.path());
        LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kGapOptions);
        // Fixed to German so that the error concerns de.lex. The temporary folder holds no English
        // lexicon either, so the choice isn't left to the text.
        tagger.setLanguage(QStringLiteral("de"));
        tagger.setString(QStringLiteral("Das Haus ist alt. Es steht."));
        EXPECT_TRUE(tokens(tagger, Scheme::LexicalClass, kGapOptions).isEmpty()) << c.what;
        EXPECT_TRUE(tagger.lastError().contains(QLatin1String(c.error)))
            << c.what << ": " << tagger.lastError().toStdString();
        // Splitting into words needs no lexicon: "Das", "Haus", "ist", "alt", "Es" and "steht" are
        // still found.
        EXPECT_EQ(tokens(tagger, Scheme::TokenType, kGapOptions).size(), 6) << c.what;
        // Nor do sentence ends depend on it here: "Das Haus ist alt. " with its blank has 18
        // units.
        EXPECT_EQ(tagger.sentenceRangeForRange({0, 1}), (TextRange{0, 18})) << c.what;
    }
}

}  // namespace
