#pragma once
// The text of a document: a QTextDocument that the editor edits in place, plus the exact line
// ends of the text it holds.
//
// QTextDocument keeps paragraphs, not line-end characters: "\r\n", a lone "\r", "\n", U+2029 and
// the frame markers U+FDD0/U+FDD1 all become the same paragraph break. To give back, on saving,
// the very characters that were read, the storage records beside the QTextDocument which
// characters each paragraph break stands for, and keeps that record in step with every edit.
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
//    written as "\r\n", since the two would otherwise read back as one line end).

#include <QObject>
#include <QString>
#include <vector>

class QTextDocument;

namespace platform {

class TextStorage : public QObject {
    Q_OBJECT
public:
    explicit TextStorage(QObject *parent = nullptr);
    ~TextStorage() override;

    // The document the editor shares; it stays the same object for the storage's whole life.
    QTextDocument *textDocument() const { return document_; }

    QString string() const;
    QString plainString() const;
    int length() const;  // of plainString()

    // Replaces the whole text. The QTextDocument's own undo history is reset; nothing is recorded.
    void setString(const QString &text);

    // Replaces `length` characters at `position` (plainString offsets, clamped to the text) as one
    // edit, which the QTextDocument's undo history records.
    void replaceCharacters(int position, int length, const QString &text);
    // Makes the text `text` (in plainString's form) by replacing only the part between the longest
    // common start and end, as one edit; the rest keeps its line ends.
    void replacePlainString(const QString &text);

    // The lengths of the longest common start and end of two texts that do not overlap, never
    // splitting a surrogate pair.
    struct Difference {
        qsizetype prefix = 0;
        qsizetype suffix = 0;
    };
    static Difference difference(QStringView from, QStringView to);

    // Makes the next edit start an entry of its own in the QTextDocument's undo history instead of
    // merging into the last one, as consecutive typing otherwise does. (It clears the
    // QTextDocument's modified flag to do so; the document's modified state is kept elsewhere.)
    void endTypingRun();

private:
    void contentsChanged(int position, int removed, int added);
    void updatePlainText(int position, int removed, int added);
    void updateLineEnds(int position, int added);
    QString plainTextOfDocument() const;
    void recordLineEnds(const QString &text);
    int breaksBefore(int position) const;
    int breaksWithin(int from, int to) const;
    QString lineEndForNewBreak(std::size_t at) const;
    const QString &lineEndAt(std::size_t index) const;

    QTextDocument *document_;
    QString plain_;                  // plainString(), kept in step with every edit
    std::vector<QString> lineEnds_;  // one entry per paragraph break, in text order
    bool replacingAll_ = false;
};

}  // namespace platform
