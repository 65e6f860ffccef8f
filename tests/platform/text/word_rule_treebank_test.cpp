// Where the word rule ends a word, held against hand-made tokenisations: in the Universal
// Dependencies treebanks a full stop that belongs to a word is part of its token ("Dr.", "z.",
// "B.", "U.S."), and a sentence's full stop is a token of its own. The sentences of a paragraph are
// read as one text, so that what follows a full stop is the next sentence, as in a teacher's text.

#include "platform/text/word_edges.hpp"

#include <QFile>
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
        sentence.tokens.append({fields[1], 0, 0});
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

// The file's paragraphs: a new one at every "# newdoc" and "# newpar" (a treebank without them is
// one paragraph), its sentences joined by a blank.
QList<Paragraph> paragraphs_of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList blocks = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    QList<Paragraph> paragraphs{Paragraph()};
    for (const QString &block : blocks) {
        const QStringList lines = block.split(u'\n', Qt::SkipEmptyParts);
        const bool begins = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith(QLatin1String("# newdoc")) || line.startsWith(QLatin1String("# newpar"));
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

}  // namespace

// Goals: under 1 % of the sentences' full stops taken into a word, over 90 % of the abbreviations
// kept whole.
TEST(WordRuleOnTreebanks, TellsASentencesEndFromAnAbbreviation)
{
    struct Case {
        const char *file;
        const char *language;
    };
    const Case cases[] = {
        {"de_gsd-ud-dev.conllu", "de"},
        {"de_pud-ud-test.conllu", "de"},
        {"en_ewt-ud-dev.conllu", "en"},
    };
    for (const Case &c : cases) {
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
