#pragma once
// The controller of a document window's preview: a read-only text view one printed page wide
// (an A4 page at 72 dots per inch), made on first use. setString replaces the whole preview text
// with the exercise's sections joined by blank lines, or with a plain text as it stands.

#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>

class QTextEdit;

class LXPreviewTextviewController : public QObject {
    Q_OBJECT
public:
    static constexpr int PAGE_WIDTH = 595;

    LXPreviewTextviewController();
    ~LXPreviewTextviewController() override;

    // The preview view, made on the first call; the same view from then on.
    QTextEdit *view();
    bool has_view() const { return !view_.isNull(); }

    void setString(const LXTextProcessor::Exercise &sections);
    void setString(const QString &text);
    // The preview's plain text.
    QString string() const;

private:
    QPointer<QTextEdit> view_;
};
