// The Debug commands of development builds. The test texts are inserted into the current window's
// source text as typing is, so the document's undo history records them, and a shown preview is
// rebuilt right after. The file texts are read from ./resources relative to the working folder; a
// file that cannot be read is told in one line and nothing is inserted. Without a current window
// every command does nothing.

#include "shell/app_delegate.hpp"

#include "base/kestro_logging.hpp"
#include "mosansview/view/lx_mosa_nsview.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QScrollArea>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Follows the chain from window controller to text controller to view and passes on a null at
// either of the first two steps, so callers have one pointer to test. A view that comes back
// non-null also proves that the controller is non-null.
LXSourceTextView *source_text_view(LXKestroWindowController *controller)
{
    if (!controller || !controller->src_text_controller())
        return nullptr;
    return controller->src_text_controller()->view();
}

}  // namespace

QString AppDelegate::numbered_debug_text()
{
    return QStringLiteral("word1 word2 word3 word4 word5 word6 word7 word8 word9 word10 word11 word12");
}

// Three _[…/…/…]_ groups of three alternatives each, set among umlauts, ß, a dash and a curly
// apostrophe. The literal holds these characters directly, so the file has to stay in the encoding
// the compiler reads.
QString AppDelegate::mc_debug_text()
{
    return QStringLiteral(
        "_[Früh/Spät/Gestern]_ am Morgen legt die Fähre vom Ufer ab. Die _[grüne/blaue/große]_ Fähre trägt "
        "Räder, Körbe und Grüße aus dem Dorf – jeden Tag um sieben. Im Winter ist’s still am Ufer, man hört "
        "nur das Wasser. Alle bekommen _[heißen/süßen/kalten]_ Tee, auch die müden Kinder.");
}

// The language is put into the file name as it stands: "de" reads ./resources/debug_text_de.txt.
// An empty optional from the read goes on to insert_debug_text, which then inserts nothing.
std::optional<QString> AppDelegate::debug_text(const QString &language) const
{
    return read_to_s(QStringLiteral("./resources/debug_text_") + language + QStringLiteral(".txt"));
}

std::optional<QString> AppDelegate::debug_paragraphs_text() const
{
    return read_to_s(QStringLiteral("./resources/debug_paragraphs.txt"));
}

void AppDelegate::insert_debug_text(const std::optional<QString> &text)
{
    LXKestroWindowController *controller = kestro_window_controller();
    QTextEdit *view = source_text_view(controller);
    if (!view || !text)
        return;
    // textCursor() hands out a copy. Inserting through it edits the document, replacing a
    // selection if there is one, but the copy has to be set on the view again to put the visible
    // caret behind the new text.
    QTextCursor cursor = view->textCursor();
    cursor.insertText(*text);
    view->setTextCursor(cursor);
    controller->refresh_preview_if_shown();
}

void AppDelegate::add_debug_text()
{
    // Tested before the file is read; otherwise a missing file would be reported even with no
    // window to insert into.
    if (kestro_window_controller())
        insert_debug_text(debug_text());
}

void AppDelegate::add_debug_text_de()
{
    if (kestro_window_controller())
        insert_debug_text(debug_text(QStringLiteral("de")));
}

void AppDelegate::add_debug_text_en()
{
    if (kestro_window_controller())
        insert_debug_text(debug_text(QStringLiteral("en")));
}

void AppDelegate::add_docu_text()
{
    if (kestro_window_controller())
        insert_debug_text(debug_text(QStringLiteral("doc")));
}

// Needs no window test of its own: the text comes from memory, and insert_debug_text does the
// test.
void AppDelegate::add_numbered_debug_text()
{
    insert_debug_text(numbered_debug_text());
}

void AppDelegate::add_paragraphs_debug_text()
{
    if (kestro_window_controller())
        insert_debug_text(debug_paragraphs_text());
}

void AppDelegate::add_mc_debug_text()
{
    insert_debug_text(mc_debug_text());
}

void AppDelegate::debugLogCaretPosition()
{
    QTextEdit *view = source_text_view(kestro_window_controller());
    if (!view)
        return;
    const QTextCursor cursor = view->textCursor();
    // Position and length come from the ordered ends of the selection, whichever way it was
    // dragged: 4 to 9 logs location=4 length=5, and a bare caret logs length=0.
    qCInfo(kestroLog, "caret position: #<NSRange location=%d length=%d>", cursor.selectionStart(),
           cursor.selectionEnd() - cursor.selectionStart());
}

void AppDelegate::debug_src_text_view()
{
    LXKestroWindowController *controller = kestro_window_controller();
    if (!controller)
        return;
    QWidget *sidebar = controller->get_view(QStringLiteral("sidebar_view"));
    LXMosaNSView *sidebar_container = sidebar ? LXMosaNSView::of(sidebar) : nullptr;
    // Each step turns a null from the step before into another null, so the single test of
    // document_view covers a missing sidebar, scroll area or content widget.
    auto *side_scroll = qobject_cast<QScrollArea *>(
        sidebar_container ? sidebar_container->get_view(QStringLiteral("side_scroll")) : nullptr);
    QWidget *document_view = side_scroll ? side_scroll->widget() : nullptr;
    if (!document_view)
        return;
    QString description = QString::fromLatin1(document_view->metaObject()->className());
    if (!document_view->objectName().isEmpty())
        description += QStringLiteral(" (%1)").arg(document_view->objectName());
    qCInfo(kestroLog, "docView: %s", qUtf8Printable(description));
}
