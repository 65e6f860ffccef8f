#include "linguistics/lx_nth_test_processor.hpp"

#include <gtest/gtest.h>

namespace {

QString nthWordTest(const QString &text, int gap_every)
{
    LXNthTestProcessor processor;
    processor.set_src_string(text);
    processor.set_gap_every(gap_every);
    return processor.process();
}

QString ctestCut(const QString &text, int gap_every = 5)
{
    LXNthTestProcessor processor;
    processor.set_src_string(text);
    processor.set_gap_every(gap_every);
    return processor.style_with_block();
}

QString words(int count, const QString &word)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << word;
    return list.join(u' ');
}

struct Case {
    const char *text;
    int gap_every;
    const char *expected;
};

}  // namespace

TEST(LXNthTestProcessor, GapsEveryWordAfterGapEveryWordsOfARun)
{
    const Case cases[] = {
        // gap_every 2 gaps every third word; words left at the end of a run get nothing.
        {"a b c d e f g", 2, "a b _c_ d e _f_ g"},
        // A line break ends a run: the count starts again with the next word.
        {"a b\nc d e f", 2, "a b\nc d _e_ f"},
        {"a b\nc", 1, "a _b_\nc"},
        // So do two spaces, a tab and a no-break space.
        {"a  b c", 1, "a  b _c_"},
        {"a\tb c", 1, "a\tb _c_"},
        {"a\u00a0b c", 1, "a\u00a0b _c_"},
        // gap_every 0: every word, whatever separates them.
        {"a b\tc\nd  e", 0, "_a_ _b_\t_c_\n_d_  _e_"},
        // Punctuation belongs to the word it touches and counts with it, but the sentence's stays
        // outside the gap; a word of punctuation alone gets none.
        {"eins, zwei, drei", 1, "eins, _zwei_, drei"},
        {"the centre. He said „don't“ to well-known men.", 0,
         "_the_ _centre_. _He_ _said_ „_don't_“ _to_ _well-known_ _men_."},
        {"a — b c", 1, "a — b _c_"},
        // Old gaps go first, each leaving its first answer; those words count, the rest of the
        // markup is gone.
        {"a _b_ c _d e_ f", 1, "a _b_ c _d_ e _f_"},
        {"a _b/x [y] (2cr)_ c _d e <z>_ f", 1, "a _b_ c _d_ e _f_"},
        // No valid interval: only the old gaps go.
        {"a _b [x]_ c", -1, "a b c"},
        // An interval far beyond the number of words gaps nothing.
        {"a b c", 2000000000, "a b c"},
        {"", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nthWordTest(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

TEST(LXNthTestProcessor, RerunningOnItsOwnOutputStartsFromTheUnmarkedText)
{
    const QString text = "Der _Lehrer_ schreibt einen kurzen Text,\nüber die Straße und das Wetter im Frühling.";
    for (int first = 0; first < 4; ++first) {
        for (int second = 0; second < 4; ++second)
            EXPECT_EQ(nthWordTest(nthWordTest(text, first), second), nthWordTest(text, second));
    }
}

// One processor serves every step of the live preview: it keeps the words of the text it last
// scanned, and must see a new text (even one of the same length) as new.
TEST(LXNthTestProcessor, OneProcessorForManyIntervalsAndTextsAnswersAsAFreshOne)
{
    const QString first = "Der _Lehrer_ schreibt einen kurzen Text,\nüber die Straße und das Wetter im Frühling.";
    QString second = first;
    second.replace(u' ', u'\t');
    LXNthTestProcessor processor;
    for (const QString &text : {first, second, first}) {
        for (int gap_every : {3, 0, 1, -1, 2}) {
            processor.set_src_string(text);
            processor.set_gap_every(gap_every);
            EXPECT_EQ(processor.process(), nthWordTest(text, gap_every)) << text.toStdString() << " / " << gap_every;
        }
    }
    // Its own output, with the same length as nothing else it saw, is scanned afresh too.
    processor.set_src_string(first);
    processor.set_gap_every(1);
    const QString gapped = processor.process();
    processor.set_src_string(gapped);
    processor.set_gap_every(2);
    EXPECT_EQ(processor.process(), nthWordTest(first, 2));
}

TEST(LXNthTestProcessor, CTestCutsTheSecondHalfOfEveryFifthWord)
{
    const Case cases[] = {
        // Twelve words: the fifth and the tenth lose their second half.
        {"eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf", 5,
         "eins zwei drei vier fü_nf_ sechs sieben acht neun ze_hn_ elf zwölf"},
        // A word that no space follows is never cut.
        {"a b c d e", 5, "a b c d e"},
        {"a b c d e\nf g", 5, "a b c d e\nf g"},
        // Two spaces end a run, so the count starts again after them.
        {"a b c  d e f g h ", 5, "a b c  d e f g _h_ "},
        // Lengths one, four and five keep zero, two and two characters.
        {"a b c d x ", 5, "a b c d _x_ "},
        {"a b c d Haus ", 5, "a b c d Ha_us_ "},
        {"a b c d Hause ", 5, "a b c d Ha_use_ "},
        // Punctuation counts for no length; the gap takes the rest of the word, the sentence's
        // punctuation behind it staying outside.
        {"a b c d Haus, ", 5, "a b c d Ha_us_, "},
        {"a b c d ansah, ", 5, "a b c d an_sah_, "},
        {"a b c d don't ", 5, "a b c d do_n't_ "},
        {"a b c d well-known. ", 5, "a b c d well_-known_. "},
        {"a b c d „Haus,“ ", 5, "a b c d „Ha_us_,“ "},
        {"a b c d (Wort). ", 5, "a b c d (Wo_rt_). "},
        {"a b c d „a“ ", 5, "a b c d „_a_“ "},
        // A word of punctuation alone is no cut, and the next word chosen is cut.
        {"a b c d ... e f g h i ", 5, "a b c d ... e f g h _i_ "},
        // Symbols are not punctuation.
        {"a b c d $dollar ", 5, "a b c d $do_llar_ "},
        // Letters outside the Basic Multilingual Plane stay whole.
        {"a b c d \U0001D504\U0001D505\U0001D506\U0001D507 ", 5, "a b c d \U0001D504\U0001D505_\U0001D506\U0001D507_ "},
        {"a b c d \U0001D504\U0001D505\U0001D506 ", 5, "a b c d \U0001D504_\U0001D505\U0001D506_ "},
        // Other intervals; below 1 nothing is cut.
        {"ab cd ef ", 2, "ab c_d_ ef "},
        {"ab cd ", 1, "a_b_ c_d_ "},
        {"ab cd ", 0, "ab cd "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctestCut(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

TEST(LXNthTestProcessor, CTestCutsAtMostTwentyFiveWords)
{
    const QString text = words(200, "wort") + " ";
    QString expected;
    for (int i = 1; i <= 200; ++i)
        expected += (i % 5 == 0 && i <= 125) ? QString("wo_rt_ ") : QString("wort ");
    EXPECT_EQ(ctestCut(text), expected);
}

// Half of a number or of an abbreviation tells nothing of the rest: neither is cut, and each
// counts as a word left whole, so the next word chosen is the fifth after it. The abbreviations
// are those of the text's language (here English: "Mrs.") and those of any language ("z.B.").
TEST(LXNthTestProcessor, CTestLeavesNumbersAndAbbreviationsWhole)
{
    const Case cases[] = {
        {"a b c d 5.5% e f g h Haus ", 5, "a b c d 5.5% e f g h Ha_us_ "},
        {"a b c d 1990 e f g h Haus ", 5, "a b c d 1990 e f g h Ha_us_ "},
        {"a b c d 3,50 ", 5, "a b c d 3,50 "},
        {"a b c d $100 ", 5, "a b c d $100 "},
        {"a b c d Dr. e f g h Haus ", 5, "a b c d Dr. e f g h Ha_us_ "},
        {"a b c d z.B. e f g h Haus ", 5, "a b c d z.B. e f g h Ha_us_ "},
        {"We met the old Mrs. Brown at the door of the house. ", 5,
         "We met the old Mrs. Brown at the door o_f_ the house. "},
        // A sentence's full stop is no abbreviation's.
        {"a b c d Haus. ", 5, "a b c d Ha_us_. "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctestCut(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

// The n-th word test keeps an abbreviation whole, with its full stop in the gap, in the text's
// language: the abbreviations only English or German knows as well as initials.
TEST(LXNthTestProcessor, GapsKeepTheAbbreviationsOfTheTextsLanguage)
{
    const Case cases[] = {
        {"Mr. Smith met Mrs. Brown and Dr. Jones at noon.", 0,
         "_Mr._ _Smith_ _met_ _Mrs._ _Brown_ _and_ _Dr._ _Jones_ _at_ _noon_."},
        {"Yesterday Mr. Smith came home.", 1, "Yesterday _Mr._ Smith _came_ home."},
        {"Wir kaufen Brot, Milch usw. und gehen dann bzw. später nach Hause.", 0,
         "_Wir_ _kaufen_ _Brot_, _Milch_ _usw._ _und_ _gehen_ _dann_ _bzw._ _später_ _nach_ _Hause_."},
        {"The U.S. are big.", 0, "_The_ _U.S._ _are_ _big_."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nthWordTest(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

// A word at a sentence's end is no abbreviation, though ICU's list or ours holds it ("Test.",
// "Art.", "No.", "Go.", "I."): its full stop stays on the sheet. Where the text goes on as after an
// abbreviation it is one ("Art. 5"). A spaced abbreviation is one word, counted once and gapped
// whole, and so is a number with its percent sign.
TEST(LXNthTestProcessor, TellsASentencesEndFromAnAbbreviation)
{
    const Case cases[] = {
        {"Morgen schreiben wir einen Test. Er ist schwer.", 4, "Morgen schreiben wir einen _Test_. Er ist schwer."},
        {"Das ist eine neue Art. Sie blüht nach Art. 5 im Mai.", 0,
         "_Das_ _ist_ _eine_ _neue_ _Art_. _Sie_ _blüht_ _nach_ _Art._ _5_ _im_ _Mai_."},
        {"He said No. Then he left.", 0, "_He_ _said_ _No_. _Then_ _he_ _left_."},
        {"She said \"Go.\" He went.", 0, "_She_ _said_ \"_Go_.\" _He_ _went_."},
        {"He came, and so did I. Then it rained.", 0, "_He_ _came_, _and_ _so_ _did_ _I_. _Then_ _it_ _rained_."},
        {"Man nimmt z. B. Mehl.", 0, "_Man_ _nimmt_ _z. B._ _Mehl_."},
        {"Es gibt u. a. Brot und Wein.", 1, "Es _gibt_ u. a. _Brot_ und _Wein_."},
        {"Wir essen z. B. Brot und Obst.", 1, "Wir _essen_ z. B. _Brot_ und _Obst_."},
        {"The memo lists examples, z. B. food.", 0, "_The_ _memo_ _lists_ _examples_, _z. B._ _food_."},
        {"Under Art. 5 of the law, it is a test. Art. It was said.", 0,
         "_Under_ _Art._ _5_ _of_ _the_ _law_, _it_ _is_ _a_ _test_. _Art_. _It_ _was_ _said_."},
        {"Es sind 5,5 % mehr.", 0, "_Es_ _sind_ _5,5 %_ _mehr_."},
        {"Die Zahl stieg um 5,5 %.", 0, "_Die_ _Zahl_ _stieg_ _um_ _5,5 %_."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nthWordTest(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

// The C-test cuts a word at a sentence's end, which is no abbreviation.
TEST(LXNthTestProcessor, CTestCutsAWordAtASentencesEnd)
{
    const Case cases[] = {
        {"Morgen schreiben wir einen Test. Er ist schwer. ", 5, "Morgen schreiben wir einen Te_st_. Er ist schwer. "},
        {"He asked, I said No. Then he left. ", 5, "He asked, I said N_o_. Then he left. "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctestCut(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

TEST(LXNthTestProcessor, ACutWordWithoutItsMarkersIsTheWordAgain)
{
    const QStringList samples = {
        "„Haus,“",     "...",  "—",    "(a)", "z.B.",   "«Ça»,", "l'été!", "x-y-z", "¿Qué?", "\U0001D504,\U0001D505",
        "‚‚doppelt‘‘", "ab--", "--ab", "a",   "Straße", "5.5%"};
    for (const QString &word : samples) {
        const LXNthTestProcessor::Cut cut_word = LXNthTestProcessor::split_for_cut(word);
        EXPECT_EQ(cut_word.kept + cut_word.gap + cut_word.behind, word) << word.toStdString();
        // Punctuation alone, an abbreviation, a number and letters with a comma between, which
        // make no word of the language, are no cut.
        const bool left_whole =
            word == "..." || word == "—" || word == "z.B." || word == "5.5%" || word == "\U0001D504,\U0001D505";
        const QString cut = ctestCut("a b c d " + word + " ");
        EXPECT_EQ(QString(cut).remove(u'_'), "a b c d " + word + " ") << cut.toStdString();
        EXPECT_EQ(cut.count(u'_'), left_whole ? 0 : 2) << cut.toStdString();
    }
}

// A word is at most one gap, and only one that reads back as the word: the n-th word test leaves a
// word with the markup's own signs as it stands ("/" parts answers, "[0]" is a hint, "<...>" an
// appendix), and gaps one with signs the markup does not read there ("f(x)=y") or none (an
// address without "/") whole.
TEST(LXNthTestProcessor, GapsOnlyWordsWhoseGapReadsBackAsTheWord)
{
    const Case cases[] = {
        {"See https://example.com/a-b or mail anna@example.com now.", 0,
         "_See_ https://example.com/a-b _or_ _mail_ _anna@example.com_ _now_."},
        {"Read f(x)=y and list[0].size or and/or here.", 0, "_Read_ _f(x)=y_ _and_ list[0].size _or_ and/or _here_."},
        {"Go http://farm3.static.flickr.com/x.jpg or www.example.com now.", 1,
         "Go http://farm3.static.flickr.com/x.jpg or _www.example.com_ now."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nthWordTest(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}

// The C-test cuts words of the language, whose first half tells the rest. An address, a web
// address or a name such as "AT&T" is no such word: it stays whole and counts as a word left whole,
// as a number does, so the next word cut is the fifth after it.
TEST(LXNthTestProcessor, CTestLeavesAddressesWhole)
{
    const Case cases[] = {
        {"a b c d janesmith@paulhastings.com e f g h Haus ", 5, "a b c d janesmith@paulhastings.com e f g h Ha_us_ "},
        {"a b c d https://example.com/a-b e f g h Haus ", 5, "a b c d https://example.com/a-b e f g h Ha_us_ "},
        {"a b c d www.example.com e f g h Haus ", 5, "a b c d www.example.com e f g h Ha_us_ "},
        {"a b c d AT&T ", 5, "a b c d AT&T "},
        // Hyphens and apostrophes join the parts of a word of the language.
        {"a b c d don't ", 5, "a b c d do_n't_ "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctestCut(QString::fromUtf8(c.text), c.gap_every), QString::fromUtf8(c.expected))
            << c.text << " / " << c.gap_every;
}
