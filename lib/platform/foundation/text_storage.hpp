#pragma once
// The text of a document, and the QTextDocument that the editor edits in place.
//
// The storage holds the text itself: the plain text below and, for each paragraph break, the
// characters it stands for. The QTextDocument is built from them only when something asks for it
// (textDocument(), or an edit of the editor's kind, replaceCharacters); opening, saving and the
// text tools of a headless document never pay for its paragraphs and layout. Once built, it stays
// for the storage's whole life and every edit of it is followed here.
//
// QTextDocument keeps paragraphs, not line-end characters: "\r\n", a lone "\r", "\n", U+2029 and
// the frame markers U+FDD0/U+FDD1 all become the same paragraph break. To give back, on saving,
// the very characters that were read, the storage records which characters each break stands for
// and keeps that record in step with every edit.
//
// Two views of the text:
//  - plainString(): what the editor and every text tool see; each paragraph break is one "\n",
//    so its UTF-16 offsets are the QTextDocument's positions. Non-breaking spaces and U+2028 stay
//    as they are (QTextDocument::toPlainText would turn them into a space and a "\n"). It is kept
//    up to date with every edit, so reading it costs nothing; while QTextDocument announces a new
//    undo entry (undoCommandAdded, which comes before contentsChange) it still holds the text
//    from before that edit.
//  - string(): the exact text, each break as the characters it was read as. A break made by an
//    edit takes the line end of the break before it (of the one after it at the start of the
//    text), so typing into a text with "\r\n" line ends keeps them uniform. Reading string()
//    again gives the same paragraphs (a lone "\r" that editing has put right before a "\n" is
//    written as "\r\n", since the two would otherwise read back as one line end). Until the text
//    is edited it is the very string setString() was given, without a copy.
//
// Undo needs more than the plain text: a break brought back must be the very one that went, not
// one that takes its neighbour's line end. An Excerpt is a part of the text in the storage's own
// terms (its plain form and the line end of each break in it); replaceWithExcerpt puts one back
// exactly, and difference() between two excerpts tells breaks of different line ends apart.
// QTextDocument's own undo knows nothing of line ends: a break it brings back is new to the record
// and takes its neighbour's line end, so an exact history keeps excerpts instead.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QTextDocument;

namespace platform {

class TextStorage : public QObject {
    Q_OBJECT
public:
    // What a paragraph break stands for in the exact text.
    enum class LineEnd : std::uint8_t { Lf, CrLf, Cr, ParagraphSeparator, BeginningOfFrame, EndOfFrame };

    // A part of the text as the storage holds it: the plain form (each break one "\n") and, in
    // order, the line end of each of its breaks. Made only by excerpt() and snapshot().
    struct Excerpt {
        QString plain;
        std::vector<LineEnd> lineEnds;
        bool operator==(const Excerpt &) const = default;
        // The part from `from` to `to` (plain offsets, clamped).
        Excerpt sliced(qsizetype from, qsizetype to) const;
    };

    explicit TextStorage(QObject *parent = nullptr);
    ~TextStorage() override;

    // The document the editor shares, built from the text on first use; from then on the same
    // object for the storage's whole life. Its own undo history starts empty when it is built.
    QTextDocument *textDocument();
    bool hasTextDocument() const { return document_ != nullptr; }

    QString string() const;
    QString plainString() const;
    int length() const;  // of plainString()

    // Replaces the whole text. The QTextDocument's own undo history is reset; nothing is recorded.
    void setString(const QString &text);

    // Replaces `length` characters at `position` (plainString offsets, clamped to the text) as one
    // edit of the editor's kind: the QTextDocument (built for it if need be) records it in its
    // undo history.
    void replaceCharacters(int position, int length, const QString &text);
    // Makes the text `text` (in plainString's form) by replacing only the stretches that differ, as
    // one edit; the rest keeps its line ends and its paragraphs. With a QTextDocument the edit goes
    // through it (one edit block of its undo history); without one, only the text changes.
    void replacePlainString(const QString &text);

    // The plain characters from `from` to `to` (clamped) with the line ends of their breaks.
    Excerpt excerpt(int from, int to) const;
    // The whole text; cheap, as both parts share their data until the next edit.
    Excerpt snapshot() const;
    // Replaces `length` characters at `position` like replaceCharacters (through the QTextDocument
    // and its history when there is one), and the breaks of the excerpt keep their own line ends.
    void replaceWithExcerpt(int position, int length, const Excerpt &excerpt);

    // The lengths of the longest common start and end of two texts that do not overlap, never
    // splitting a surrogate pair.
    struct Difference {
        qsizetype prefix = 0;
        qsizetype suffix = 0;
    };
    static Difference difference(QStringView from, QStringView to);
    // The same for two excerpts of the storage, where two breaks are equal only if their line
    // ends are: a CRLF and an LF break differ as much as two letters do.
    static Difference difference(const Excerpt &from, const Excerpt &to);

    // Makes the next edit start an entry of its own in the QTextDocument's undo history instead of
    // merging into the last one, as consecutive typing otherwise does. (It clears the
    // QTextDocument's modified flag to do so; the document's modified state is kept elsewhere.)
    void endTypingRun();

    // A part of one text to replace to make another: `removed` characters at `position` of the
    // first give way to `insertedLength` characters at `insertedFrom` of the second.
    struct Stretch {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype insertedFrom = 0;
        qsizetype insertedLength = 0;
        bool operator==(const Stretch &) const = default;
    };
    // The stretches in which `to` differs from `from`, in order, none splitting a surrogate pair;
    // the characters between them are equal in both. Positions are offset by `base`.
    static std::vector<Stretch> differingStretches(QStringView from, QStringView to, qsizetype base = 0);

signals:
    // The QTextDocument's undoCommandAdded, passed on: a new entry of its undo history, announced
    // before the edit is reported. Never sent before the QTextDocument is built.
    void undoCommandAdded();
    // The whole text was replaced by setString (a load, a revert): no edit of the text before it.
    void stringReset();

private:
    static QStringView textOf(LineEnd lineEnd);
    static LineEnd lineEndOf(QChar breakCharacter);

    void buildTextDocument();
    void contentsChanged(int position, int removed, int added);
    void updatePlainText(int position, int removed, int added);
    void updateLineEnds(int position, int added);
    void replaceInText(qsizetype from, qsizetype removed, QStringView inserted);
    void spliceLineEnds(std::size_t before, std::size_t wasInside, std::size_t inside);
    QString plainTextOfDocument() const;
    static std::vector<Stretch> paragraphwiseStretches(QStringView from, QStringView to, qsizetype base);
    static std::vector<Stretch> joinedByParagraph(const std::vector<Stretch> &stretches, QStringView from,
                                                  qsizetype base);
    static Excerpt excerptOf(const QString &plain, const std::vector<LineEnd> &lineEnds, qsizetype from, qsizetype to);
    void recordLineEnds(const QString &text);
    void adoptDocumentParagraphs();
    void forgetExactString();
    QString composedString() const;
    int breaksBefore(int position) const;
    int breaksWithin(int from, int to) const;
    LineEnd lineEndForNewBreak(std::size_t at) const;
    LineEnd lineEndAt(std::size_t index) const;

    QTextDocument *document_ = nullptr;  // built on first use
    QString plain_;                      // plainString(), kept in step with every edit
    std::vector<LineEnd> lineEnds_;      // one entry per paragraph break, in text order
    // string(), kept until the next edit: as given to setString, or as last composed.
    mutable QString exact_;
    mutable bool exactIsCurrent_ = true;
    bool replacingAll_ = false;
    const QString *editedPlain_ = nullptr;  // the plain text an edit of replacePlainString makes
};

}  // namespace platform
