// Text from outside comes into the source editor and the preview by one policy: the same data,
// pasted into either, brings the same text (the preview's looks aside) and the same notices; no
// grapheme cluster of what comes in, pasted or typed, holds more than the bound.

#include "../source_text/editor_fixture.hpp"
#include "grabbed_picture.hpp"
#include "input_method.hpp"
#include "notice_panels.hpp"
#include "pasted_data.hpp"
#include "platform/text/grapheme_bound.hpp"
#include "preview/lx_preview_textview_controller.hpp"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int BOUND = platform::GraphemeBound::kMaxCodePoints;
const QString kAccent = QStringLiteral("\u0301");
const QString kBefore = QStringLiteral("Vorher ");

// One of the two views, showing kBefore (and what is put before it) with the caret at its end.
class ShownText {
public:
    virtual ~ShownText() = default;
    virtual QTextEdit *view() = 0;
    // The view's text, paragraph breaks as "\n".
    virtual QString text() = 0;
};

class SourceText : public ShownText {
public:
    explicit SourceText(const QString &text) : editor_(text) { editor_.view()->moveCursor(QTextCursor::End); }
    QTextEdit *view() override { return editor_.view(); }
    QString text() override
    {
        editor_.settle();
        return editor_.text();
    }

private:
    Editor editor_;
};

class PreviewText : public ShownText {
public:
    explicit PreviewText(const QString &text)
    {
        controller_.setString(LXTextProcessor::Exercise{{"gap_text", text}});
        controller_.view()->moveCursor(QTextCursor::End);
    }
    QTextEdit *view() override { return controller_.view(); }
    QString text() override { return controller_.view()->document()->toPlainText(); }

private:
    LXPreviewTextviewController controller_;
};

struct Kind {
    const char *name;
    std::function<std::unique_ptr<ShownText>(const QString &)> make;
};

const Kind kViews[] = {
    {"source editor", [](const QString &text) { return std::make_unique<SourceText>(text); }},
    {"preview", [](const QString &text) { return std::make_unique<PreviewText>(text); }},
};

QMimeData *with_picture()
{
    auto *data = new QMimeData;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    data->setImageData(picture);
    return data;
}

void paste(QTextEdit *view, QMimeData *data)
{
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
}

void type_key(QTextEdit *view, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, view, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, view, Qt::Key_unknown, text, Qt::NoModifier);
}

}  // namespace

// The same data brings the same text into either view, and the same notice where it brings none:
// line ends become paragraph breaks, a letter's accents past the bound are left out (500,000 of
// them held the window for seconds), with the accents the caret stands after counted, and what
// offers nothing readable brings nothing.
TEST(TextFromOutside, BothViewsTakeTheSameTextFromTheSameData)
{
    const QString accents = kAccent.repeated(500000);
    const QString full = u'a' + kAccent.repeated(BOUND - 1);
    struct Case {
        const char *name;
        QString before;  // what the view shows, the caret at its end
        std::function<QMimeData *()> data;
        QString brings;
        QString notice;  // the start of the one notice, or none
    };
    const Case cases[] = {
        {"lines with Windows and old Mac line ends", kBefore, [] { return with_text("eins\r\nzwei\rdrei"); },
         "eins\nzwei\ndrei", ""},
        {"a letter with 500,000 accents", kBefore, [&] { return with_text(u'a' + accents); }, full, ""},
        {"a letter with 500,000 accents in HTML alone", kBefore, [&] { return with_html("<p>a" + accents + "</p>"); },
         full, ""},
        {"accents and a word after a letter that has all it may", kBefore + full,
         [] { return with_text(QStringLiteral("\u0301\u0301 Wort")); }, " Wort", ""},
        {"HTML alone that cannot be read", kBefore,
         [] { return with_html(QStringLiteral("<div>").repeated(100000) + u'x'); }, "", "The HTML cannot be read."},
        {"a picture alone", kBefore, with_picture, "", ""},
    };
    for (const Kind &kind : kViews) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            const std::unique_ptr<ShownText> shown = kind.make(c.before);
            NoticePanels panels;
            shown->view()->resize(500, 200);
            shown->view()->show();
            paste(shown->view(), c.data());
            picture::grab(shown->view(),
                          QStringLiteral("%1-pasted-%2")
                              .arg(kind.name, c.name)
                              .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-")));
            const QString after = shown->text();
            ASSERT_TRUE(after.startsWith(c.before)) << after.left(40).toStdString();
            EXPECT_TRUE(after.sliced(c.before.size()) == c.brings)
                << after.size() - c.before.size() << " characters brought";
            ASSERT_EQ(panels.notices.size(), c.notice.isEmpty() ? 0 : 1);
            if (!c.notice.isEmpty())
                EXPECT_TRUE(panels.notices[0].startsWith(c.notice)) << panels.notices[0].toStdString();
        }
    }
}

// A mark typed onto a letter that holds all the bound allows puts nothing in, by a key or by an
// input method; onto one that holds less it goes in.
TEST(TextFromOutside, TypingAMarkOntoAFullClusterPutsNothingIn)
{
    struct Way {
        const char *name;
        void (*type)(QTextEdit *, const QString &);
    };
    const Way ways[] = {{"a key", type_key}, {"an input method", [](QTextEdit *view, const QString &text) {
                                                  commit_input_method_text(view, text);
                                              }}};
    struct Case {
        const char *name;
        QString letter;
        bool goes_in;
    };
    const Case cases[] = {
        {"onto a letter with all its marks", u'a' + kAccent.repeated(BOUND - 1), false},
        {"onto a letter with one mark less", u'a' + kAccent.repeated(BOUND - 2), true},
    };
    for (const Kind &kind : kViews) {
        for (const Way &way : ways) {
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(kind.name) + ", " + way.name + ", " + c.name);
                const std::unique_ptr<ShownText> shown = kind.make(kBefore + c.letter);
                shown->view()->setFocus();
                way.type(shown->view(), kAccent);
                EXPECT_EQ(shown->text(), kBefore + c.letter + (c.goes_in ? kAccent : QString()));
            }
        }
    }
}
