// The text storage: the exact text survives QTextDocument's paragraph model, positions are those
// of the editor, and the record of line ends stays in step with every kind of edit.

#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using platform::TextStorage;

namespace {

// What the editor's positions count: every line end one "\n".
QString asPlain(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t c : {u'\r', u'\u2029', u'\uFDD0', u'\uFDD1'})
        text.replace(QChar(c), QLatin1Char('\n'));
    return text;
}

struct TextCase {
    const char *name;
    QString text;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextStorageRoundTrip : public ::testing::TestWithParam<TextCase> {};

}  // namespace

TEST_P(TextStorageRoundTrip, GivesBackTheExactTextAndEditorPositions)
{
    TextStorage storage;
    storage.setString(GetParam().text);
    EXPECT_EQ(storage.string(), GetParam().text);
    EXPECT_EQ(storage.plainString(), asPlain(GetParam().text));
    EXPECT_EQ(storage.length(), storage.plainString().size());
    EXPECT_EQ(platform::textDocumentOf(storage)->toRawText().size(), storage.length());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextStorageRoundTrip,
    ::testing::Values(TextCase{"Empty", QString()}, TextCase{"Crlf", QStringLiteral("eins\r\nzwei\r\n")},
                      TextCase{"LoneCr", QStringLiteral("eins\rzwei\r")},
                      TextCase{"Mixed", QStringLiteral("a\r\n\rb\n\r\nc\r\r\n")},
                      TextCase{"CrAtEnd", QStringLiteral("a\r")},
                      TextCase{"ParagraphSeparatorAndFrameMarkers", QStringLiteral("a\u2029b\uFDD0c\uFDD1d")},
                      // QTextDocument::toPlainText would turn these into a space and a line break.
                      TextCase{"NoBreakSpaceAndLineSeparator", QStringLiteral("a\u00A0b\u2028c")},
                      TextCase{"NonBmp", QString::fromUtf8("Stra\xC3\x9F"
                                                           "e \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E\n_L\xC3\xBC"
                                                           "cke_")},
                      TextCase{"LeadingBom", QStringLiteral("\uFEFFText")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextStorage, EditsKeepTheLineEndsOfTheTextAroundThem)
{
    TextStorage storage;
    storage.setString(QStringLiteral("one\r\ntwo\rthree\r\nfour"));
    QTextDocument *document = platform::textDocumentOf(storage);

    storage.replaceCharacters(4, 3, QStringLiteral("TWO"));  // inside a line
    EXPECT_EQ(storage.string(), QStringLiteral("one\r\nTWO\rthree\r\nfour"));

    storage.replaceCharacters(7, 1, QString());  // joins "TWO" and "three": that "\r" goes
    EXPECT_EQ(storage.string(), QStringLiteral("one\r\nTWOthree\r\nfour"));

    storage.replaceCharacters(7, 0, QStringLiteral("\n"));  // a new break takes the one before it
    EXPECT_EQ(storage.string(), QStringLiteral("one\r\nTWO\r\nthree\r\nfour"));

    // A break that an undo brings back is new to the record too: it takes its neighbour's line end.
    document->undo();
    document->undo();
    EXPECT_EQ(storage.plainString(), QStringLiteral("one\nTWO\nthree\nfour"));
    EXPECT_EQ(storage.string(), QStringLiteral("one\r\nTWO\r\nthree\r\nfour"));

    // An edit block reports one wide range; a format change reports its range as replaced.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral(">"));
    cursor.setPosition(document->characterCount() - 1);
    cursor.insertText(QStringLiteral("<"));
    cursor.endEditBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(bold);
    EXPECT_EQ(storage.string(), QStringLiteral(">one\r\nTWO\r\nthree\r\nfour<"));
}

TEST(TextStorage, FirstBreakOfATextWithoutLineEndsIsALineFeed)
{
    TextStorage storage;
    storage.setString(QStringLiteral("a\u2029b"));
    storage.replaceCharacters(0, 0, QStringLiteral("\r\n"));  // typed breaks never copy a U+2029
    EXPECT_EQ(storage.string(), QStringLiteral("\na\u2029b"));
}

// Random edits, undos and redos with every kind of break: the record of line ends must stay in
// step with the paragraphs, or the exact text would read back as different lines.
TEST(TextStorage, StaysInStepWithRandomEdits)
{
    std::mt19937 random(20240611);
    const QStringList pieces = {
        QStringLiteral("x"),       QStringLiteral("\n"),     QStringLiteral("\r\n"),       QStringLiteral("\r"),
        QStringLiteral("yz\r\nw"), QStringLiteral("\u2029"), QStringLiteral("\U0001F600"), QString()};
    TextStorage storage;
    storage.setString(QStringLiteral("start\r\nmiddle\rend\n"));
    QTextDocument *document = platform::textDocumentOf(storage);
    for (int step = 0; step < 400; ++step) {
        const int length = storage.length();
        const int action = int(random() % 10);
        if (action == 0) {
            document->undo();
        } else if (action == 1) {
            document->redo();
        } else if (action == 2) {
            QString whole = storage.plainString();
            whole.insert(qsizetype(random() % unsigned(length + 1)), QStringLiteral("\n\U0001F601"));
            storage.replacePlainString(whole.remove(0, qsizetype(random() % 3)));
            ASSERT_EQ(storage.plainString(), whole) << "step " << step;
        } else {
            const int from = int(random() % unsigned(length + 1));
            const int count = int(random() % 4);
            const QString &piece = pieces[qsizetype(random() % unsigned(pieces.size()))];
            storage.replaceCharacters(from, count, piece);
        }
        QString fromDocument = document->toRawText();
        ASSERT_EQ(storage.plainString(), fromDocument.replace(QChar(0x2029), QLatin1Char('\n'))) << "step " << step;
        // Saved and read again, the exact text gives the same lines and the same line ends.
        TextStorage reread;
        reread.setString(storage.string());
        ASSERT_EQ(reread.plainString(), storage.plainString()) << "step " << step;
        ASSERT_EQ(reread.string(), storage.string()) << "step " << step;
    }
}

TEST(TextStorage, SetStringResetsTheDocumentsOwnHistory)
{
    TextStorage storage;
    QTextDocument *document = platform::textDocumentOf(storage);
    storage.replaceCharacters(0, 0, QStringLiteral("typed"));
    ASSERT_TRUE(document->isUndoAvailable());
    storage.setString(QStringLiteral("loaded"));
    EXPECT_FALSE(document->isUndoAvailable());
    EXPECT_EQ(platform::textDocumentOf(storage), document);
}

// Setting the paragraph style of the whole text is reported as every character replaced by
// itself; taken as an edit, an undo step still open would take in the whole text.
TEST(TextStorage, AFormatChangeIsNoEdit)
{
    TextStorage storage;
    storage.setString(QStringLiteral("Erste Zeile\r\nzweite Zeile\r\ndritte"));
    QTextDocument *document = platform::textDocumentOf(storage);
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("Neu "));
    const quint64 revision = storage.revision();
    int edits = 0;
    QObject::connect(&storage, &TextStorage::editorEditArriving, [&edits] { ++edits; });
    QStringList taken_in;  // the text as each edit's `edited` finds it
    QObject::connect(&storage, &TextStorage::edited, [&] { taken_in << storage.plainString(); });

    QTextCursor whole(document);
    whole.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    whole.setBlockFormat(spaced);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    whole.mergeCharFormat(bold);

    EXPECT_EQ(edits, 0);
    EXPECT_THAT(taken_in, testing::IsEmpty());
    EXPECT_EQ(storage.revision(), revision);
    EXPECT_EQ(storage.string(), QStringLiteral("Neu Erste Zeile\r\nzweite Zeile\r\ndritte"));
    cursor.insertText(QStringLiteral("x"));
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(taken_in, QStringList{QStringLiteral("Neu xErste Zeile\nzweite Zeile\ndritte")});
    EXPECT_GT(storage.revision(), revision);
}

TEST(TextStorage, EndTypingRunStartsANewUndoEntry)
{
    TextStorage storage;
    QTextDocument *document = platform::textDocumentOf(storage);
    int entries = 0;
    QObject::connect(document, &QTextDocument::undoCommandAdded, [&entries] { ++entries; });
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("a"));
    cursor.insertText(QStringLiteral("b"));  // merges into the entry of "a"
    EXPECT_EQ(entries, 1);
    storage.endTypingRun();
    cursor.insertText(QStringLiteral("c"));
    EXPECT_EQ(entries, 2);
    document->undo();
    EXPECT_EQ(storage.string(), QStringLiteral("ab"));
}

TEST(TextStorage, ReplacesOnlyWhatDiffers)
{
    using D = TextStorage::Difference;
    const auto difference = [](const QString &a, const QString &b) {
        const D d = TextStorage::difference(a, b);
        return std::pair(d.prefix, d.suffix);
    };
    EXPECT_EQ(difference("abcXdef", "abcYYdef"), std::pair(qsizetype(3), qsizetype(3)));
    EXPECT_EQ(difference("aaa", "aaaa"), std::pair(qsizetype(3), qsizetype(0)));  // no overlap
    // U+1F600 and U+1F601 share their first surrogate; a pair is never split.
    EXPECT_EQ(difference(QStringLiteral("x\U0001F600y"), QStringLiteral("x\U0001F601y")),
              std::pair(qsizetype(1), qsizetype(1)));

    TextStorage storage;
    storage.setString(QStringLiteral("eins\r\nzwei\r\ndrei"));
    storage.replacePlainString(QStringLiteral("eins\nZWEI\ndrei"));
    EXPECT_EQ(storage.string(), QStringLiteral("eins\r\nZWEI\r\ndrei"));
}

// A change spread over the text is found as its stretches, and putting the stretches of the
// second text into the first gives the second, whatever the change.
TEST(TextStorage, DifferingStretchesRebuildTheOtherText)
{
    using S = TextStorage::Stretch;
    struct Case {
        QString from;
        QString to;
        std::vector<S> expected;     // empty: only the rebuild is checked
        qsizetype most_edited = -1;  // characters removed and inserted, when bounded
    };
    const std::vector<Case> cases = {
        {"one two three four", "one _two_ three _four_", {{4, 0, 4, 1}, {7, 0, 8, 1}, {14, 0, 16, 1}, {18, 0, 21, 1}}},
        // Markers moved by one word, around short words: a few characters each time.
        {"one _two_ three _four_", "one two _three_ four", {}, 10},
        {"a _b_ c d _e_ f g _h_ i", "a b _c_ d e _f_ g h _i_", {}, 20},
        {"abc", "abc", {}},
        {"", "xyz", {{0, 0, 0, 3}}},
        {"xyz", "", {{0, 3, 0, 0}}},
        // Nothing agrees near the first difference: the rest is one stretch.
        {"aaaa bbbb cccc dddd eeee", "aaaa zzzzzzzzzzzzzzz dddd xxxx", {}},
        // A pair that shares its first surrogate is replaced whole.
        {QStringLiteral("x\U0001F600y z"), QStringLiteral("x\U0001F601y z"), {{1, 2, 1, 2}}},
        {"line\none\ntwo", "line\n_one_\ntwo _x_", {}},
    };
    for (const Case &c : cases) {
        const std::vector<S> stretches = TextStorage::differingStretches(c.from, c.to);
        QString rebuilt = c.from;
        for (auto s = stretches.rbegin(); s != stretches.rend(); ++s)
            rebuilt.replace(s->position, s->removed, c.to.sliced(s->insertedFrom, s->insertedLength));
        EXPECT_EQ(rebuilt, c.to) << c.from.toStdString();
        if (!c.expected.empty() || c.from == c.to)
            EXPECT_EQ(stretches, c.expected) << c.from.toStdString();
        qsizetype edited = 0;
        for (const S &s : stretches)
            edited += s.removed + s.insertedLength;
        if (c.most_edited >= 0)
            EXPECT_LE(edited, c.most_edited) << c.from.toStdString();
        for (const S &s : stretches) {
            EXPECT_FALSE(s.position > 0 && c.from[s.position - 1].isHighSurrogate());
            EXPECT_FALSE(s.position + s.removed < c.from.size() && c.from[s.position + s.removed].isLowSurrogate());
        }
    }
}

// A replacement of the editor's kind that changes a little everywhere edits each stretch, in one
// step of the QTextDocument's history, and leaves the paragraphs between the changes standing.
TEST(TextStorage, ScatteredReplacementKeepsTheParagraphsAndIsOneEntry)
{
    TextStorage storage;
    storage.setString(QStringLiteral("one two\r\nthree four\r\nfive six\r\nseven"));
    QTextDocument *document = platform::textDocumentOf(storage);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.setUserState(7);
    int entries = 0;
    QObject::connect(&storage, &TextStorage::undoCommandAdded, [&] { ++entries; });
    storage.replacePlainString(QStringLiteral("_one_ two\nthree _four_\nfive six\nseven _x_"));
    EXPECT_EQ(storage.string(), QStringLiteral("_one_ two\r\nthree _four_\r\nfive six\r\nseven _x_"));
    EXPECT_EQ(document->toPlainText(), storage.plainString());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.userState(), 7) << block.text().toStdString();
    EXPECT_EQ(entries, 1);
    document->undo();
    EXPECT_EQ(storage.plainString(), QStringLiteral("one two\nthree four\nfive six\nseven"));

    // Scattered edits of every kind, breaks and surrogate pairs among them, give through the
    // QTextDocument what they give without one.
    std::mt19937 random(815);
    const QStringList pieces = {QStringLiteral("_"), QStringLiteral("xy"), QStringLiteral("\n"),
                                QStringLiteral("\U0001F600"), QString()};
    QStringList lines;
    for (int line = 0; line < 12; ++line)
        lines << QStringLiteral("word %1 and \U0001F601 more words").arg(line);
    TextStorage headless;
    TextStorage edited;
    headless.setString(lines.join(u'\n'));
    edited.setString(lines.join(u'\n'));
    platform::textDocumentOf(edited);
    for (int step = 0; step < 300; ++step) {
        QString whole = edited.plainString();
        for (int edit = int(random() % 8); edit >= 0; --edit) {
            qsizetype from = qsizetype(random() % unsigned(whole.size() + 1));
            if (from > 0 && from < whole.size() && whole[from].isLowSurrogate())
                --from;
            qsizetype count = std::min<qsizetype>(qsizetype(random() % 3), whole.size() - from);
            if (from + count < whole.size() && whole[from + count].isLowSurrogate())
                ++count;
            whole.replace(from, count, pieces[qsizetype(random() % unsigned(pieces.size()))]);
        }
        headless.replacePlainString(whole);
        edited.replacePlainString(whole);
        ASSERT_EQ(edited.plainString(), whole) << "step " << step;
        ASSERT_EQ(platform::textDocumentOf(edited)->toPlainText(), whole) << "step " << step;
        ASSERT_EQ(headless.string(), edited.string()) << "step " << step;
    }
}

// Without a QTextDocument the storage edits its text alone; built later, the QTextDocument holds
// that text, and from then on edits through either side keep both in step.
TEST(TextStorage, BuildsTheTextDocumentOnlyWhenAskedAndKeepsItInStepFromThen)
{
    TextStorage storage;
    const QString text = QStringLiteral("eins\r\nzwei\rdrei\u2029vier");
    storage.setString(text);
    storage.endTypingRun();
    EXPECT_FALSE(storage.hasEditor());
    EXPECT_EQ(storage.string(), text);
    EXPECT_EQ(storage.plainString(), asPlain(text));
    EXPECT_EQ(storage.length(), asPlain(text).size());

    storage.replacePlainString(QStringLiteral("eins\nzwei\nneu\ndrei\nvier"));
    EXPECT_FALSE(storage.hasEditor());
    EXPECT_EQ(storage.string(), QStringLiteral("eins\r\nzwei\rneu\rdrei\u2029vier"));

    int entries = 0;
    QObject::connect(&storage, &TextStorage::undoCommandAdded, [&entries] { ++entries; });
    QTextDocument *document = platform::textDocumentOf(storage);
    EXPECT_EQ(platform::textDocumentOf(storage), document);
    EXPECT_EQ(document->toRawText().replace(QChar(0x2029), QLatin1Char('\n')), storage.plainString());
    EXPECT_FALSE(document->isUndoAvailable()) << "nothing before the build can be undone in it";
    EXPECT_EQ(storage.string(), QStringLiteral("eins\r\nzwei\rneu\rdrei\u2029vier"));

    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\nfünf"));
    EXPECT_EQ(entries, 1);
    storage.replacePlainString(QStringLiteral("EINS\nzwei\nneu\ndrei\nvier\nfünf"));
    EXPECT_EQ(entries, 2) << "with a QTextDocument, a whole-text edit is one entry of its history";
    // The new break follows no line end (a U+2029 is none) and precedes none: it is a "\n".
    EXPECT_EQ(storage.string(), QStringLiteral("EINS\r\nzwei\rneu\rdrei\u2029vier\nfünf"));
    document->undo();
    EXPECT_EQ(storage.string(), QStringLiteral("eins\r\nzwei\rneu\rdrei\u2029vier\nfünf"));
    storage.setString(QStringLiteral("neu\r\n"));
    EXPECT_EQ(document->toPlainText(), QStringLiteral("neu\n"));
    EXPECT_EQ(storage.string(), QStringLiteral("neu\r\n"));
}

// Without an editor an edit changes the text alone; once one is attached, the edit goes through
// it and joins its undo history. Either way the new break takes its neighbour's line end.
TEST(TextStorage, AnEditGoesThroughTheEditorOnceOneIsAttached)
{
    TextStorage storage;
    storage.setString(QStringLiteral("a\r\nb"));
    storage.replaceCharacters(1, 0, QStringLiteral("\n"));
    EXPECT_FALSE(storage.hasEditor());
    EXPECT_EQ(storage.string(), QStringLiteral("a\r\n\r\nb"));

    QTextDocument *document = platform::textDocumentOf(storage);
    ASSERT_TRUE(storage.hasEditor());
    EXPECT_FALSE(document->isUndoAvailable());
    storage.replaceCharacters(0, 0, QStringLiteral("\n"));
    EXPECT_TRUE(document->isUndoAvailable());
    EXPECT_EQ(document->toPlainText(), storage.plainString());
    EXPECT_EQ(storage.string(), QStringLiteral("\r\na\r\n\r\nb"));
}

// The same whole-text edits, once through a QTextDocument and once without one, give the same
// text and the same line ends: saving does not depend on whether an editor ever showed the text.
TEST(TextStorage, EditsWithoutATextDocumentGiveWhatEditsThroughItGive)
{
    std::mt19937 random(4711);
    const QStringList pieces = {QStringLiteral("x"),          QStringLiteral("\n"),      QStringLiteral("\r\n"),
                                QStringLiteral("\r"),         QStringLiteral("yz\nw\n"), QStringLiteral("\u2029"),
                                QStringLiteral("\U0001F600"), QStringLiteral("\n\n"),    QString()};
    const QString start = QStringLiteral("start\r\nmiddle\rend\n\u2029frame\uFDD0x\uFDD1\r\n\r\n");
    TextStorage headless;
    TextStorage edited;
    headless.setString(start);
    edited.setString(start);
    platform::textDocumentOf(edited);
    for (int step = 0; step < 600; ++step) {
        QString whole = edited.plainString();
        const qsizetype from = qsizetype(random() % unsigned(whole.size() + 1));
        const qsizetype count = std::min<qsizetype>(qsizetype(random() % 4), whole.size() - from);
        whole.replace(from, count, pieces[qsizetype(random() % unsigned(pieces.size()))]);
        headless.replacePlainString(whole);
        edited.replacePlainString(whole);
        ASSERT_EQ(headless.plainString(), edited.plainString()) << "step " << step;
        ASSERT_EQ(headless.string(), edited.string()) << "step " << step;
        ASSERT_EQ(headless.length(), edited.length()) << "step " << step;
    }
    EXPECT_FALSE(headless.hasEditor());
    EXPECT_EQ(platform::textDocumentOf(headless)->toRawText().size(), edited.length());
}

// What undo relies on: an excerpt taken out and put back gives the very text from before, each
// break with its own line end, with or without a QTextDocument; a range the edit of the
// QTextDocument's own kind would give its neighbour's line end ("\r\n" after "one") keeps its own.
TEST(TextStorage, AnExcerptPutBackKeepsItsOwnLineEnds)
{
    const QString text = QStringLiteral("one\r\ntwo\rthree\u2029four\nfi\u00A0ve\u2028six\r\n");
    for (const bool withEditor : {false, true}) {
        SCOPED_TRACE(withEditor ? "with a QTextDocument" : "headless");
        for (int from = 0; from <= int(asPlain(text).size()); from += 3) {
            for (int to = from; to <= int(asPlain(text).size()); to += 2) {
                TextStorage storage;
                storage.setString(text);
                if (withEditor)
                    platform::textDocumentOf(storage);
                const TextStorage::Excerpt cut = storage.excerpt(from, to);
                ASSERT_EQ(cut.plain, storage.plainString().sliced(from, to - from));
                storage.replaceCharacters(from, to - from, QString());
                storage.replaceWithExcerpt(from, 0, cut);
                ASSERT_EQ(storage.string(), text) << from << ".." << to;
                ASSERT_EQ(storage.snapshot(), TextStorage::Excerpt(storage.excerpt(0, storage.length())));
            }
        }
    }
}

// Two breaks of different line ends differ: the change from "A\r\nA\nA" to "A\nA" lies in the
// first line and its CRLF, though the plain texts alone would place it at the end.
TEST(TextStorage, ExcerptsDifferWhereTheirLineEndsDiffer)
{
    TextStorage before;
    before.setString(QStringLiteral("A\r\nA\nA"));
    TextStorage after;
    after.setString(QStringLiteral("A\nA"));
    const TextStorage::Difference plain = TextStorage::difference(before.plainString(), after.plainString());
    EXPECT_EQ(std::pair(plain.prefix, plain.suffix), std::pair(qsizetype(3), qsizetype(0)));
    const TextStorage::Difference exact = TextStorage::difference(before.snapshot(), after.snapshot());
    EXPECT_EQ(std::pair(exact.prefix, exact.suffix), std::pair(qsizetype(1), qsizetype(2)));

    // Put back between them, the recorded part restores the text before, byte for byte.
    const TextStorage::Excerpt middle = before.snapshot().sliced(exact.prefix, before.length() - exact.suffix);
    after.replaceWithExcerpt(int(exact.prefix), after.length() - int(exact.prefix + exact.suffix), middle);
    EXPECT_EQ(after.string(), QStringLiteral("A\r\nA\nA"));
}

namespace {

// The difference as a character-by-character scan finds it, every break a symbol of its own kind.
TextStorage::Difference scannedDifference(const TextStorage::Excerpt &from, const TextStorage::Excerpt &to)
{
    const auto symbols = [](const TextStorage::Excerpt &part) {
        std::vector<int> out;
        std::size_t breaks = 0;
        for (const QChar c : part.plain)
            out.push_back(c == u'\n' ? 0x10000 + int(part.lineEnds.at(breaks++)) : c.unicode());
        return out;
    };
    const std::vector<int> a = symbols(from);
    const std::vector<int> b = symbols(to);
    const auto shorter = qsizetype(std::min(a.size(), b.size()));
    TextStorage::Difference same;
    while (same.prefix < shorter && a[std::size_t(same.prefix)] == b[std::size_t(same.prefix)])
        ++same.prefix;
    if (same.prefix > 0 && from.plain[same.prefix - 1].isHighSurrogate())
        --same.prefix;
    while (same.suffix < shorter - same.prefix &&
           a[a.size() - 1 - std::size_t(same.suffix)] == b[b.size() - 1 - std::size_t(same.suffix)])
        ++same.suffix;
    if (same.suffix > 0 && from.plain[from.plain.size() - same.suffix].isLowSurrogate())
        --same.suffix;
    return same;
}

}  // namespace

// The chunked comparison against the plain scan, over long texts with one change each: in the
// middle of a chunk, at its edges, of line ends only, or none.
TEST(TextStorage, DifferenceOfLongTextsIsThatOfACharacterScan)
{
    std::mt19937 random(1312);
    const QStringList pieces = {QStringLiteral("ab"), QStringLiteral("\n"),     QStringLiteral("\r\n"),
                                QStringLiteral("\r"), QStringLiteral("\u2029"), QStringLiteral("\U0001F600"),
                                QStringLiteral("c ")};
    const auto randomText = [&](int length) {
        QString text;
        while (text.size() < length)
            text += pieces[qsizetype(random() % unsigned(pieces.size()))];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        const QString before = randomText(int(random() % 700));
        QString after = before;
        const qsizetype at = qsizetype(random() % unsigned(after.size() + 1));
        after.replace(at, std::min<qsizetype>(qsizetype(random() % 4), after.size() - at),
                      randomText(int(random() % 3)));
        TextStorage a;
        a.setString(before);
        TextStorage b;
        b.setString(after);
        const TextStorage::Difference fast = TextStorage::difference(a.snapshot(), b.snapshot());
        const TextStorage::Difference scanned = scannedDifference(a.snapshot(), b.snapshot());
        ASSERT_EQ(std::pair(fast.prefix, fast.suffix), std::pair(scanned.prefix, scanned.suffix)) << "round " << round;
        const TextStorage::Excerpt lineFeedsOnly{a.plainString(),
                                                 std::vector(a.snapshot().lineEnds.size(), TextStorage::LineEnd::Lf)};
        const TextStorage::Excerpt others{b.plainString(),
                                          std::vector(b.snapshot().lineEnds.size(), TextStorage::LineEnd::Lf)};
        const TextStorage::Difference plain = TextStorage::difference(a.plainString(), b.plainString());
        const TextStorage::Difference plainScanned = scannedDifference(lineFeedsOnly, others);
        ASSERT_EQ(std::pair(plain.prefix, plain.suffix), std::pair(plainScanned.prefix, plainScanned.suffix))
            << "round " << round;
    }
}
