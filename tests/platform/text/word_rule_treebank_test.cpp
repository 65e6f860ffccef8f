// Where the word rule ends a word, held against hand-made tokenisations: in the Universal
// Dependencies treebanks a full stop that belongs to a word is part of its token ("Dr.", "z.",
// "B.", "U.S."), and a sentence's full stop is a token of its own. The sentences of a paragraph are
// read as one text, so that what follows a full stop is the next sentence, as in a teacher's text.

#include "platform/text/word_edges.hpp"

#include "treebank_files.hpp"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace WordEdges = platform::WordEdges;

namespace {

struct Token {
    QString form;
    qsizetype start = 0;
    qsizetype end = 0;
    bool punctuation = false;  // UPOS PUNCT (a word of several syntactic words never is)
    bool space_after = true;   // no "SpaceAfter=No"
};

struct Sentence {
    QString text;
    QList<Token> tokens;
};

struct Paragraph {
    QString text;
    QList<QList<Token>> sentences;  // offsets into the paragraph's text
};

// The surface tokens of one sentence block, placed in its text; none when a form is not found
// where the text has it.
std::optional<Sentence> sentence_of(const QStringList &lines)
{
    Sentence sentence;
    qsizetype skip_until = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("# text = "))) {
            sentence.text = line.mid(9);
            continue;
        }
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 10 || fields[0].contains(u'.'))
            continue;
        const QStringList range = fields[0].split(u'-');
        const qsizetype id = range.first().toLongLong();
        if (id <= skip_until)
            continue;  // a part of a word written as one token ("zum")
        if (range.size() == 2)
            skip_until = range.last().toLongLong();
        const bool punctuation = fields[3] == QLatin1String("PUNCT");
        const bool space_after = !fields[9].split(u'|').contains(QLatin1String("SpaceAfter=No"));
        sentence.tokens.append({fields[1], 0, 0, punctuation, space_after});
    }
    qsizetype at = 0;
    for (Token &token : sentence.tokens) {
        token.start = sentence.text.indexOf(token.form, at);
        if (token.start < 0)
            return std::nullopt;
        token.end = token.start + token.form.size();
        at = token.end;
    }
    return sentence;
}

enum class Unit { Paragraph, Document };

// The file's paragraphs: a new one at every "# newdoc" and "# newpar" (a treebank without them is
// one paragraph), its sentences joined by a blank. By documents, a new one at every "# newdoc".
QList<Paragraph> paragraphs_of(const QString &path, Unit unit = Unit::Paragraph)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList blocks = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    QList<Paragraph> paragraphs{Paragraph()};
    for (const QString &block : blocks) {
        const QStringList lines = block.split(u'\n', Qt::SkipEmptyParts);
        const bool begins = std::any_of(lines.begin(), lines.end(), [unit](const QString &line) {
            return line.startsWith(QLatin1String("# newdoc")) ||
                   (unit == Unit::Paragraph && line.startsWith(QLatin1String("# newpar")));
        });
        if (begins && !paragraphs.last().sentences.isEmpty())
            paragraphs.append(Paragraph());
        const std::optional<Sentence> sentence = sentence_of(lines);
        if (!sentence)
            continue;
        Paragraph &paragraph = paragraphs.last();
        if (!paragraph.text.isEmpty())
            paragraph.text += u' ';
        const qsizetype offset = paragraph.text.size();
        paragraph.text += sentence->text;
        QList<Token> tokens = sentence->tokens;
        for (Token &token : tokens) {
            token.start += offset;
            token.end += offset;
        }
        paragraph.sentences.append(tokens);
    }
    return paragraphs;
}

bool is_closing_quote(const QString &form)
{
    static const QString quotes = QStringLiteral("\"'\u2018\u2019\u201C\u201D\u00AB\u00BB\u2039\u203A");
    return form.size() == 1 && quotes.contains(form[0]);
}

bool has_letter(const QString &form)
{
    return std::any_of(form.begin(), form.end(), [](QChar c) { return c.isLetter(); });
}

struct Figures {
    int full_stops = 0;
    int full_stops_taken = 0;
    int abbreviations = 0;
    int abbreviations_whole = 0;
    QStringList missed;  // for the message of a failure
    double taken_share() const { return full_stops ? 100.0 * full_stops_taken / full_stops : 0; }
    double whole_share() const { return abbreviations ? 100.0 * abbreviations_whole / abbreviations : 0; }
};

// The words' parts, sorted, and whether one holds [start, end).
bool in_one_part(const QList<WordEdges::Word> &words, qsizetype start, qsizetype end)
{
    const auto after = std::upper_bound(words.begin(), words.end(), start,
                                        [](qsizetype p, const WordEdges::Word &w) { return p < w.part.start; });
    return after != words.begin() && std::prev(after)->part.start <= start && std::prev(after)->part.end >= end;
}

QString context(const QString &text, qsizetype at)
{
    return text.mid(std::max<qsizetype>(0, at - 25), 45);
}

// A sentence's full stop: a token of its own right behind a word, followed by nothing but closing
// marks. A treebank sometimes writes it into the word's token before a closing quotation mark that
// ends the sentence ("Männer." and "“"; PUD splits five such sentences and joins six): it is the
// sentence's there too.
void count_sentence(const QString &text, const QList<Token> &tokens, const QList<WordEdges::Word> &words,
                    Figures &figures)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        const bool only_closing_after = std::all_of(tokens.begin() + i + 1, tokens.end(), [](const Token &t) {
            return is_closing_quote(t.form) || t.form == u")" || t.form == u"]";
        });
        const bool quote_after = i + 1 < tokens.size() && is_closing_quote(tokens[i + 1].form);
        if (token.form == u"." && i > 0 && tokens[i - 1].end == token.start && only_closing_after) {
            ++figures.full_stops;
            if (in_one_part(words, token.start, token.end)) {
                ++figures.full_stops_taken;
                figures.missed << QStringLiteral("full stop taken: ") + context(text, token.start);
            }
        } else if (token.form.size() > 1 && token.form.endsWith(u'.') && has_letter(token.form)) {
            if (quote_after && only_closing_after) {
                ++figures.full_stops;
                if (in_one_part(words, token.end - 1, token.end)) {
                    ++figures.full_stops_taken;
                    figures.missed << QStringLiteral("full stop taken: ") + context(text, token.start);
                }
                continue;
            }
            ++figures.abbreviations;
            if (in_one_part(words, token.start, token.end))
                ++figures.abbreviations_whole;
            else
                figures.missed << QStringLiteral("abbreviation cut: ") + context(text, token.start);
        }
    }
}

Figures measure(const QString &file, const QString &language)
{
    Figures figures;
    for (const Paragraph &paragraph : paragraphs_of(QStringLiteral(KESTRO_UD_FOLDER "/") + file)) {
        const QList<WordEdges::Word> words = WordEdges::words(paragraph.text, language);
        for (const QList<Token> &tokens : paragraph.sentences)
            count_sentence(paragraph.text, tokens, words, figures);
    }
    return figures;
}

// ---- Every word.

// A word as the treebank writes it, in offsets into its document's text.
struct TreebankWord {
    qsizetype start = 0;
    qsizetype end = 0;
};

bool ends_in_letter(const Token &token)
{
    return !token.form.isEmpty() && token.form.back().isLetter();
}

// A hyphen token that ends a run right after a letter, before a space: it stands for a part left
// out ("Kredit- und Bankrecht") and is the word's.
bool is_truncation_hyphen(const QList<Token> &tokens, qsizetype at, qsizetype run_end)
{
    return at == run_end && at > 0 && tokens[at].form == u"-" && tokens[at - 1].end == tokens[at].start &&
           ends_in_letter(tokens[at - 1]);
}

// The words of a sentence: the runs of tokens written without a space between them, less the
// punctuation tokens at a run's edges.
QList<TreebankWord> treebank_words(const QList<Token> &tokens)
{
    QList<TreebankWord> words;
    qsizetype run = 0;
    while (run < tokens.size()) {
        qsizetype run_end = run;
        while (run_end + 1 < tokens.size() && !tokens[run_end].space_after)
            ++run_end;
        qsizetype first = run;
        qsizetype last = run_end;
        while (first <= last && tokens[first].punctuation)
            ++first;
        while (last >= first && tokens[last].punctuation && !is_truncation_hyphen(tokens, last, run_end))
            --last;
        if (first <= last)
            words.append({tokens[first].start, tokens[last].end});
        run = run_end + 1;
    }
    return words;
}

// A word's shape, the kind of a disagreement: a run of lower-case letters is "a", an upper-case
// letter "A", a run of digits "9", any other character itself ("J." is "A.", "'Tale" is "'Aa").
QString shape(QStringView word)
{
    QString result;
    for (const QChar c : word) {
        const QChar kind = c.isDigit() ? QChar(u'9') : c.isLower() ? QChar(u'a') : c.isLetter() ? QChar(u'A') : c;
        if (result.isEmpty() || kind == u'A' || kind != result.back() || (kind != u'a' && kind != u'9'))
            result += kind;
    }
    return result;
}

struct WordFigures {
    int words = 0;
    int exact = 0;
    QMap<QString, int> kinds;
    QMap<QString, QString> examples;
    double share() const { return words ? 100.0 * exact / words : 0; }

    void disagree(const QString &kind, const QString &example)
    {
        ++kinds[kind];
        if (!examples.contains(kind))
            examples[kind] = example;
    }
    // The ten most frequent kinds, with their count and an example each.
    QStringList most_frequent() const
    {
        QList<std::pair<int, QString>> sorted;
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
            sorted.append({-kind.value(), kind.key()});
        std::sort(sorted.begin(), sorted.end());
        QStringList lines;
        for (qsizetype i = 0; i < std::min<qsizetype>(10, sorted.size()); ++i)
            lines << QStringLiteral("%1 × %2   e.g. «%3»")
                         .arg(-sorted[i].first)
                         .arg(sorted[i].second, examples[sorted[i].second]);
        return lines;
    }
};

// Whether the rule's word holds more than one run of characters between white space ("z. B.",
// "5,5 %"), and the treebank's words it holds begin and end where it does: one word, as the rule
// means it.
bool spans_treebank_words(const QString &text, const WordEdges::Word &word, const QSet<qsizetype> &starts,
                          const QSet<qsizetype> &ends)
{
    const QStringView extent = QStringView(text).sliced(word.extent.start, word.extent.end - word.extent.start);
    return extent.contains(u' ') && starts.contains(word.part.start) && ends.contains(word.part.end);
}

void compare_words(const QString &text, const QList<TreebankWord> &expected, const QList<WordEdges::Word> &cut,
                   WordFigures &figures)
{
    QSet<qsizetype> starts;
    QSet<qsizetype> ends;
    for (const TreebankWord &word : expected) {
        starts.insert(word.start);
        ends.insert(word.end);
    }
    for (const TreebankWord &word : expected) {
        ++figures.words;
        // The rule's words whose part reaches into the treebank's word.
        auto first = std::lower_bound(cut.begin(), cut.end(), word.start,
                                      [](const WordEdges::Word &w, qsizetype p) { return w.extent.end <= p; });
        QStringList parts;
        bool agrees = false;
        for (auto w = first; w != cut.end() && w->extent.start < word.end; ++w) {
            if (w->part.empty() || w->part.end <= word.start || w->part.start >= word.end)
                continue;
            agrees = (w->part.start == word.start && w->part.end == word.end) ||
                     (w->part.start <= word.start && w->part.end >= word.end &&
                      spans_treebank_words(text, *w, starts, ends));
            parts << text.mid(w->part.start, w->part.end - w->part.start);
        }
        if (agrees && parts.size() == 1) {
            ++figures.exact;
            continue;
        }
        QStringList shapes;
        for (const QString &part : parts)
            shapes << shape(part);
        const QString expected_word = text.mid(word.start, word.end - word.start);
        figures.disagree(shape(expected_word) + QStringLiteral(" cut as ") +
                             (shapes.isEmpty() ? QStringLiteral("nothing") : shapes.join(QStringLiteral(" | "))),
                         expected_word + QStringLiteral(" → ") + parts.join(QStringLiteral(" | ")) +
                             QStringLiteral(" in …") + context(text, word.start) + QStringLiteral("…"));
    }
}

WordFigures measure_words(const QString &file, const QString &language)
{
    WordFigures figures;
    for (const Paragraph &document : paragraphs_of(QStringLiteral(KESTRO_UD_FOLDER "/") + file, Unit::Document)) {
        const QList<WordEdges::Word> cut = WordEdges::words(document.text, language);
        QList<TreebankWord> expected;
        for (const QList<Token> &tokens : document.sentences)
            expected += treebank_words(tokens);
        compare_words(document.text, expected, cut, figures);
    }
    return figures;
}

}  // namespace

// Goals: under 1 % of the sentences' full stops taken into a word, over 90 % of the abbreviations
// kept whole.
TEST(WordRuleOnTreebanks, TellsASentencesEndFromAnAbbreviation)
{
    for (const TreebankFile &c : kTreebankFiles) {
        const Figures figures = measure(QString::fromLatin1(c.file), QString::fromLatin1(c.language));
        std::cout << c.file << ": " << figures.full_stops_taken << " of " << figures.full_stops
                  << " sentence-ending full stops taken into a word (" << figures.taken_share() << " %), "
                  << figures.abbreviations_whole << " of " << figures.abbreviations << " abbreviations kept whole ("
                  << figures.whole_share() << " %)\n";

        ASSERT_GT(figures.full_stops, 500) << c.file << ": the treebank was not read";
        EXPECT_LT(figures.taken_share(), 1.0) << c.file << "\n" << figures.missed.join(u'\n').toStdString();
        EXPECT_GT(figures.whole_share(), 90.0) << c.file << "\n" << figures.missed.join(u'\n').toStdString();
    }
}

// Every word of the treebanks' running text (each document's sentences joined by a blank), held
// against the treebank's words. Goal: at least 99.5 % cut exactly in each file.
TEST(WordRuleOnTreebanks, CutsEveryWordAsTheTreebankDoes)
{
    for (const TreebankFile &c : kTreebankFiles) {
        const WordFigures figures = measure_words(QString::fromLatin1(c.file), QString::fromLatin1(c.language));
        const QString kinds = figures.most_frequent().join(QStringLiteral("\n  "));
        std::cout << c.file << ": " << figures.exact << " of " << figures.words << " words cut exactly ("
                  << figures.share() << " %); the most frequent disagreements:\n  " << kinds.toStdString() << "\n";

        ASSERT_GT(figures.words, 10000) << c.file << ": the treebank was not read";
        EXPECT_GE(figures.share(), 99.5) << c.file;
    }
}
