#pragma once
// Finds the words of chosen lexical classes in a text and hands each one's record to a caller,
// the last word first: a caller that inserts characters at or behind a reported range never moves
// a range still to come. The tagger itself never changes the text.

#include "lx_tagging_engine.hpp"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class LXTagger {
public:
    using TextSource = std::function<QString()>;
    using Block = std::function<void(const LXTagMatch &)>;

    // The words come from `engine`, or from the program's tagging engine, made on first use.
    explicit LXTagger(std::unique_ptr<LXTaggingEngine> engine = nullptr);
    ~LXTagger();
    LXTagger(const LXTagger &) = delete;
    LXTagger &operator=(const LXTagger &) = delete;

    // The text to search: a copy of a string, which later changes of the caller's string do not
    // reach, or a live source (the document's text) that every run reads afresh.
    void set_tester_string(const QString &text);
    void set_tester_string(TextSource live_text);
    QString tester_string_pure() const;

    const QStringList &filter() const { return filter_; }
    void set_filter(const QStringList &tags) { filter_ = tags; }
    void set_filter(const QString &tag) { filter_ = QStringList{tag}; }

    // Finds the matches of the whole text first, then calls `block` once per match, the last
    // word first. With an empty filter or no match the block is not called.
    void style_using_block(const Block &block);
    // Finds the words whose tag is in the filter; the result of an earlier run is dropped first.
    void run_test();
    // The matches of the last run, in text order.
    const QList<LXTagMatch> &filter_result() const { return filter_result_; }

private:
    LXTaggingEngine &tagger();

    TextSource tester_string_;
    QStringList filter_;
    QList<LXTagMatch> filter_result_;
    std::unique_ptr<LXTaggingEngine> tagger_;
};
