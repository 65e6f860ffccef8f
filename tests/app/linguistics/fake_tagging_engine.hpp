#pragma once
// A tagging engine for tests: a word is a run of letters, tagged by a fixed table (anything else
// is "Other"); a sentence ends behind ".", "!" or "?" and the blanks after it.

#include "linguistics/lx_tagging_engine.hpp"

#include <QHash>

class FakeTaggingEngine : public LXTaggingEngine {
public:
    explicit FakeTaggingEngine(QHash<QString, QString> tags = {}) : tags_(std::move(tags)) {}

    QList<LXTagMatch> lexical_tokens(const QString &text) override
    {
        ++runs;
        QList<LXTagMatch> tokens;
        for (qsizetype i = 0; i < text.size();) {
            if (!text[i].isLetter()) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && text[i].isLetter())
                ++i;
            const QString word = text.sliced(start, i - start);
            tokens.append({tags_.value(word, "Other"), {start, i - start}, sentence_range(text, start)});
        }
        return tokens;
    }

    platform::TextRange sentence_range(const QString &text, qsizetype position) override
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'.' && text[i] != u'!' && text[i] != u'?')
                continue;
            qsizetype end = i + 1;
            while (end < text.size() && text[end] == u' ')
                ++end;
            if (position < end)
                return {start, end - start};
            start = end;
        }
        return {start, text.size() - start};
    }

    int runs = 0;

private:
    QHash<QString, QString> tags_;
};

// Reports one fixed sentence range, whatever the text.
class FixedSentenceEngine : public LXTaggingEngine {
public:
    explicit FixedSentenceEngine(platform::TextRange sentence) : sentence_(sentence) {}
    QList<LXTagMatch> lexical_tokens(const QString &) override { return {}; }
    platform::TextRange sentence_range(const QString &, qsizetype) override { return sentence_; }

private:
    platform::TextRange sentence_;
};
