#pragma once
// The text of a document, and the link to the editor that edits it in place.
//
// The storage holds the text itself: the plain text below and, for each paragraph break, the
// characters it stands for. It needs nothing of a screen: opening, saving and the text tools of a
// headless document never pay for paragraphs and layout. An editor attaches itself when it first
// shows the text (the QTextDocument of platform/rich_text's TextDocumentBinding, attachEditor) and
// stays for the storage's whole life; from then on edits go through the editor, which reports
// every change back here (editorContentsChanged), so that whoever edits, the record follows.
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
#include <optional>
#include <vector>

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

    // A part of one text to replace to make another: `removed` characters at `position` of the
    // first give way to `insertedLength` characters at `insertedFrom` of the second.
    struct Stretch {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype insertedFrom = 0;
        qsizetype insertedLength = 0;
        bool operator==(const Stretch &) const = default;
    };

    // What edits the text in place once it is shown (a QTextDocument): it holds the text as
    // paragraphs, makes the edits the storage hands it, each as one step of its own undo history,
    // and reports every change of its text through editorContentsChanged, whoever made it.
    class Editor {
    public:
        virtual ~Editor() = default;
        // The editor's text as plain text (each break one "\n"), its length and its breaks.
        virtual QString plainText() const = 0;
        virtual QString plainText(int from, int to) const = 0;
        virtual int length() const = 0;
        virtual int paragraphBreaks() const = 0;
        virtual int breaksBefore(int position) const = 0;
        virtual int breaksWithin(int from, int to) const = 0;
        // Whether the editor's text from `from` on reads `text` (in plain form), paragraph by
        // paragraph, without a copy of the whole range.
        virtual bool reads(int from, QStringView text) const = 0;
        // Replaces the whole text, clearing its own undo history.
        virtual void setPlainText(const QString &text) = 0;
        // Replaces the characters from `from` to `to` by `text`: one edit.
        virtual void replace(int from, int to, const QString &text) = 0;
        // Replaces each stretch by its part of `text`, from the back, in one edit block.
        virtual void replaceStretches(const std::vector<Stretch> &stretches, const QString &text) = 0;
        // The next edit starts an undo entry of its own.
        virtual void endTypingRun() = 0;
    };

    explicit TextStorage(QObject *parent = nullptr);
    ~TextStorage() override;

    // Hands the text to `editor`, which shows `plainString()` at this moment; once, for the
    // storage's whole life. Should the editor read the text into other paragraphs, the storage
    // follows them.
    void attachEditor(Editor *editor);
    bool hasEditor() const { return editor_ != nullptr; }
    Editor *editor() const { return editor_; }
    // The editor's report of a change: `removed` characters at `position` gave way to `added`. A
    // change of formats alone (the range replaced by the same characters) changes nothing here.
    void editorContentsChanged(int position, int removed, int added);

    QString string() const;
    QString plainString() const;
    int length() const;  // of plainString()
    // Goes up with every change of plainString(), never with a change of formats alone. Whoever
    // keeps what it made of the text compares this instead of keeping a copy: a kept copy shares
    // the storage's characters, and the next edit would copy them all instead of editing in place.
    quint64 revision() const { return revision_; }

    // Replaces the whole text. The editor's own undo history is reset; nothing is recorded.
    void setString(const QString &text);

    // Replaces `length` characters at `position` (plainString offsets, clamped to the text) as one
    // edit: through the editor, which records it in its undo history, when there is one.
    void replaceCharacters(int position, int length, const QString &text);
    // Makes the text `text` (in plainString's form) by replacing only the stretches that differ, as
    // one edit; the rest keeps its line ends and its paragraphs. With an editor the edit goes
    // through it (one edit block of its undo history); without one, only the text changes.
    void replacePlainString(const QString &text);

    // The plain characters from `from` to `to` (clamped) with the line ends of their breaks.
    Excerpt excerpt(int from, int to) const;
    // The number of breaks before `position` (clamped) of plainString(). Asks the editor, without
    // a scan of the text, as far as the editor holds the same text: while an edit is taken in, up
    // to the edit; not between the editor's undoCommandAdded and the report of its edit.
    std::size_t breaksBefore(qsizetype position) const;
    // The whole text; cheap, as both parts share their data until the next edit.
    Excerpt snapshot() const;
    // Replaces `length` characters at `position` like replaceCharacters (through the editor and its
    // history when there is one), and the breaks of the excerpt keep their own line ends.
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

    // Makes the next edit start an entry of its own in the editor's undo history instead of
    // merging into the last one, as consecutive typing otherwise does.
    void endTypingRun();
    // The stretches in which `to` differs from `from`, in order, none splitting a surrogate pair;
    // the characters between them are equal in both. Positions are offset by `base`.
    static std::vector<Stretch> differingStretches(QStringView from, QStringView to, qsizetype base = 0);

signals:
    // The editor's new entry of its undo history, announced before the edit is reported (the
    // editor sends it). Never sent before an editor is attached.
    void undoCommandAdded();
    // The whole text was replaced by setString (a load, a revert): no edit of the text before it.
    void stringReset();
    // An edit of the editor, sent before the storage takes it in, so that the storage still holds
    // the text from before: `removed` characters at `position` give way to `added` (plainString
    // offsets, within the text before and after). Never sent for a change of formats alone.
    void editorEditArriving(int position, int removed, int added);
    // An edit was taken in: plainString() and revision() are those after it. Sent for every edit,
    // through the editor or without one, not for setString (stringReset) nor a change of formats
    // alone.
    void edited();

private:
    static QStringView textOf(LineEnd lineEnd);
    static LineEnd lineEndOf(QChar breakCharacter);

    // An editor's report of a change, clamped to the texts before and after it.
    struct Report {
        qsizetype from = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
    };
    Report reportOf(int position, int removed, int added) const;
    void announceEdit(int position, int removed, int added);
    void updatePlainText(const Report &report, const QString &inserted);
    void updateLineEnds(int position, int added);
    void replaceInText(qsizetype from, qsizetype removed, QStringView inserted);
    void spliceLineEnds(std::size_t before, std::size_t wasInside, std::size_t inside);
    static std::vector<Stretch> paragraphwiseStretches(QStringView from, QStringView to, qsizetype base);
    static std::vector<Stretch> joinedByParagraph(const std::vector<Stretch> &stretches, QStringView from,
                                                  qsizetype base);
    static Excerpt excerptOf(const QString &plain, const std::vector<LineEnd> &lineEnds, qsizetype from, qsizetype to,
                             std::optional<std::size_t> breaksBefore = std::nullopt);
    void recordLineEnds(const QString &text);
    void adoptDocumentParagraphs();
    void forgetExactString();
    QString composedString() const;
    LineEnd lineEndForNewBreak(std::size_t at) const;
    LineEnd lineEndAt(std::size_t index) const;

    Editor *editor_ = nullptr;  // attached on first showing
    // While an edit is taken in, where the editor's text starts to differ from plain_; -1 else.
    qsizetype inStepUpTo_ = -1;
    QString plain_;                  // plainString(), kept in step with every edit
    std::vector<LineEnd> lineEnds_;  // one entry per paragraph break, in text order
    // string(), kept until the next edit: as given to setString, or as last composed.
    mutable QString exact_;
    mutable bool exactIsCurrent_ = true;
    bool replacingAll_ = false;
    const QString *editedPlain_ = nullptr;  // the plain text an edit of replacePlainString makes
    quint64 revision_ = 0;
};

}  // namespace platform
