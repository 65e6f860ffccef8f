#include "source_text/lx_source_text_view.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/responder_chain.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <unicode/uchar.h>

namespace {

const QString kUndo = QStringLiteral("undo:");
const QString kRedo = QStringLiteral("redo:");
const QString kAddGap = QStringLiteral("add_gap");

}  // namespace

LXSourceTextView::LXSourceTextView(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("source_text_view"));
    setAcceptRichText(false);
    setTabChangesFocus(false);
    // It fills the window's scroll view edge to edge; the text keeps a margin of its own. Not
    // the document's margin: a format change of the shared QTextDocument is an entry of its
    // history, and so a step of the document's undo history.
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(12, 10, 12, 10);
    QPalette paper = palette();
    paper.setColor(QPalette::Window, paper.color(QPalette::Base));
    setPalette(paper);
    setAutoFillBackground(true);
}

int LXSourceTextView::cursor_loc() const
{
    return textCursor().selectionStart();
}

QString LXSourceTextView::selected_text() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool LXSourceTextView::is_word_character(char32_t c)
{
    // The members of ICU's \w.
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_PC_MASK))
           || u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER || c == 0x200C || c == 0x200D;
}

void LXSourceTextView::select_word_at_caret()
{
    const QTextDocument *doc = document();
    const int caret = cursor_loc();
    const int length = doc->characterCount() - 1;
    auto word_at = [doc](int i) { return is_word_character(doc->characterAt(i).unicode()); };
    int first = caret;
    while (first > 0 && word_at(first - 1))
        --first;
    int last = caret;
    while (last < length && word_at(last))
        ++last;
    QTextCursor cursor = textCursor();
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString LXSourceTextView::history_action_for(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        return kUndo;
    if (event->matches(QKeySequence::Redo))
        return kRedo;
    return {};
}

void LXSourceTextView::send_along_chain(const QString &selector)
{
    platform::sendActionAlongChain(selector, this, window());
}

bool LXSourceTextView::event(QEvent *event)
{
    // QTextEdit claims the undo keys before any shortcut sees them; leave them to the menu.
    if (event->type() == QEvent::ShortcutOverride
        && !history_action_for(static_cast<QKeyEvent *>(event)).isEmpty()) {
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void LXSourceTextView::keyPressEvent(QKeyEvent *event)
{
    // No menu took the key: the document's history, not QTextDocument's, answers it.
    if (const QString selector = history_action_for(event); !selector.isEmpty()) {
        send_along_chain(selector);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

QMenu *LXSourceTextView::create_context_menu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        const QString selector = name == QLatin1String("edit-undo")   ? kUndo
                                 : name == QLatin1String("edit-redo") ? kRedo
                                                                      : QString();
        if (selector.isEmpty())
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(platform::canPerformAction(selector, window()));
        connect(action, &QAction::triggered, this, [this, selector] { send_along_chain(selector); });
    }
    const QString title = loc_str(QStringLiteral("Turn selection into gap"));
    bool has_gap_item = false;
    for (const QAction *action : menu->actions())
        has_gap_item = has_gap_item || action->text() == title;
    if (!has_gap_item) {
        QAction *first = menu->actions().value(0);
        auto *gap = new QAction(title, menu);
        connect(gap, &QAction::triggered, this, [this] { send_along_chain(kAddGap); });
        menu->insertAction(first, gap);
        menu->insertSeparator(first);
    }
    return menu;
}

void LXSourceTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = create_context_menu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
