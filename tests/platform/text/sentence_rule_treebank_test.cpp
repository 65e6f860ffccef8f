// Where the sentence rule ends sentences, held against the treebanks' own: each document's
// sentences are read as one running text, joined by a blank, as a teacher's text has them. Of the
// treebank's sentences that end in a full stop, a question or an exclamation mark (closing marks
// after it allowed), the rule must end nearly all where the treebank does, and end nearly none
// inside. What disagrees is sorted into kinds (what stands before the place, what follows it) and
// the most frequent kinds are printed.

#include "platform/text/abbreviations.hpp"
#include "platform/text/text_tokenizer.hpp"

#include "treebank_files.hpp"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

using platform::TextRange;
using platform::TextTokenizer;

namespace {

struct Document {
    QString text;
    QList<TextRange> sentences;  // the treebank's, in the text
};

// The file's documents: a new one at every "# newdoc" (a treebank without them is one document).
QList<Document> documents_of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Document> documents{Document()};
    for (const QString &block : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QString sentence;
        bool begins = false;
        for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts)) {
            begins = begins || line.startsWith(QLatin1String("# newdoc"));
            if (line.startsWith(QLatin1String("# text = ")))
                sentence = line.mid(9).trimmed();
        }
        if (begins && !documents.last().sentences.isEmpty())
            documents.append(Document());
        if (sentence.isEmpty())
            continue;
        Document &document = documents.last();
        if (!document.text.isEmpty())
            document.text += u' ';
        document.sentences.append({document.text.size(), sentence.size()});
        document.text += sentence;
    }
    return documents;
}

bool is_closing(QChar c)
{
    return c.category() == QChar::Punctuation_Close || c.category() == QChar::Punctuation_FinalQuote ||
           c.category() == QChar::Punctuation_InitialQuote || c == u'"' || c == u'\'';
}

// Where the mark that ends `sentence` stands, if it ends in one.
qsizetype end_mark(const QString &text, const TextRange &sentence)
{
    qsizetype at = sentence.end() - 1;
    while (at > sentence.location && is_closing(text[at]))
        --at;
    const QChar c = text[at];
    return c == u'.' || c == u'?' || c == u'!' ? at : -1;
}

// What stands before a place where a sentence ends or goes on: the mark, and for a full stop the
// kind of word it follows.
QString before_kind(const QString &text, qsizetype end, const QString &language)
{
    qsizetype mark = end - 1;
    while (mark > 0 && is_closing(text[mark]))
        --mark;
    const QChar c = text[mark];
    if (c != u'.')
        return c.isLetterOrNumber() ? QStringLiteral("a word without a mark") : QStringLiteral("\"") + c + u'"';
    qsizetype start = mark;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    const QString word = text.mid(start, mark - start);
    if (word.isEmpty() || !word.back().isLetterOrNumber())
        return QStringLiteral("\".\" after a mark");
    if (std::all_of(word.begin(), word.end(), [](QChar ch) { return ch.isDigit(); }))
        return QStringLiteral("\".\" after a number");
    QString bare = word;
    while (!bare.isEmpty() && !bare.front().isLetterOrNumber())
        bare.remove(0, 1);
    if (bare.size() == 1)
        return QStringLiteral("\".\" after a single letter");
    if (bare.contains(u'.'))
        return QStringLiteral("\".\" after letters with full stops (\"U.S\")");
    switch (platform::Abbreviations::kindOf(bare, language)) {
    case platform::Abbreviations::Kind::AlwaysWhole:
        return QStringLiteral("\".\" after an always-whole abbreviation");
    case platform::Abbreviations::Kind::AlsoWord:
        return QStringLiteral("\".\" after an abbreviation that is a word too");
    case platform::Abbreviations::Kind::IcuListed:
        return QStringLiteral("\".\" after an entry of ICU's list");
    case platform::Abbreviations::Kind::None:
        break;
    }
    return QStringLiteral("\".\" after a word");
}

QString after_kind(const QString &text, qsizetype end)
{
    qsizetype at = end;
    while (at < text.size() && text[at].isSpace())
        ++at;
    while (at < text.size() && !text[at].isLetterOrNumber() && !text[at].isSpace())
        ++at;
    if (at >= text.size())
        return QStringLiteral("the text's end");
    const QChar c = text[at];
    if (c.isDigit())
        return QStringLiteral("a number");
    if (c.isLower())
        return QStringLiteral("a lower-case word");
    if (c.isUpper())
        return QStringLiteral("a capital");
    return QStringLiteral("something else");
}

struct Figures {
    int sentences = 0;
    int ended = 0;
    int split = 0;
    QHash<QString, int> kinds;
    QHash<QString, QString> examples;

    double ended_share() const { return sentences ? 100.0 * ended / sentences : 0; }
    double split_share() const { return sentences ? 100.0 * split / sentences : 0; }

    void disagree(const QString &what, const QString &text, qsizetype at, const QString &language)
    {
        const QString kind = what + QStringLiteral(": ") + before_kind(text, at, language) +
                             QStringLiteral(", before ") + after_kind(text, at);
        if (kinds[kind]++ == 0)
            examples[kind] = text.mid(std::max<qsizetype>(0, at - 35), 60);
    }

    QStringList most_frequent(int count) const
    {
        QStringList sorted = kinds.keys();
        std::sort(sorted.begin(), sorted.end(), [this](const QString &a, const QString &b) {
            return kinds[a] != kinds[b] ? kinds[a] > kinds[b] : a < b;
        });
        QStringList lines;
        for (const QString &kind : sorted.first(std::min<qsizetype>(count, sorted.size())))
            lines << QString::number(kinds[kind]) + u' ' + kind + QStringLiteral("  e.g. \"") + examples[kind] + u'"';
        return lines;
    }
};

// Where the rule's sentences end, their blanks left off.
std::set<qsizetype> rule_ends(const QString &text, const QString &language)
{
    std::set<qsizetype> ends;
    for (const TextRange &sentence : TextTokenizer::sentences(text, language)) {
        qsizetype end = sentence.end();
        while (end > sentence.location && text[end - 1].isSpace())
            --end;
        ends.insert(end);
    }
    return ends;
}

Figures measure(const QString &file, const QString &language)
{
    Figures figures;
    for (const Document &document : documents_of(QStringLiteral(KESTRO_UD_FOLDER "/") + file)) {
        const std::set<qsizetype> ends = rule_ends(document.text, language);
        for (const TextRange &sentence : document.sentences) {
            if (end_mark(document.text, sentence) < 0)
                continue;
            ++figures.sentences;
            if (ends.count(sentence.end()))
                ++figures.ended;
            else
                figures.disagree(QStringLiteral("no end"), document.text, sentence.end(), language);
            const auto inside = ends.upper_bound(sentence.location);
            if (inside != ends.end() && *inside < sentence.end()) {
                ++figures.split;
                figures.disagree(QStringLiteral("an end inside"), document.text, *inside, language);
            }
        }
    }
    return figures;
}

}  // namespace

// Goals: at least 99 % of the sentences ended where the treebank ends them, under 1 % ended inside.
TEST(SentenceRuleOnTreebanks, EndsSentencesWhereTheTreebanksDo)
{
    for (const TreebankFile &c : kTreebankFiles) {
        const Figures figures = measure(QString::fromLatin1(c.file), QString::fromLatin1(c.language));
        const QString kinds = figures.most_frequent(10).join(QStringLiteral("\n  "));
        std::cout << c.file << ": " << figures.ended << " of " << figures.sentences
                  << " sentences ending in a mark ended where the treebank ends them (" << figures.ended_share()
                  << " %), " << figures.split << " ended inside (" << figures.split_share()
                  << " %); the most frequent disagreements:\n  " << kinds.toStdString() << '\n';

        ASSERT_GT(figures.sentences, 500) << c.file << ": the treebank was not read";
        EXPECT_GE(figures.ended_share(), 99.0) << c.file;
        EXPECT_LT(figures.split_share(), 1.0) << c.file;
    }
}
