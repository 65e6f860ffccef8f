// The document window against a fresh window on the same document: random scripts of what a
// teacher does, sent as real keys, clicks, drags and wheel turns where the teacher uses them
// (window_script.hpp), and after every step a comparison with what a fresh window shows.
//
// The source editor's scripts type German and Hebrew letters, Return, Backspace over gap
// markers, Ctrl+G, undo and redo, page, paste marked-up text, use the gap commands of the menu
// and the sidebar, Revert to Saved, resize and scroll. After every step the editor must show what
// a fresh window opened on the same text shows, at the same size, caret and scroll position: the
// same figures, scroll bar, caret, paragraphs and their colours, repeat tints and pixels (see
// shown_editor.hpp).
//
// The whole window's scripts also switch the mode, undo and redo in either mode, type into the
// preview and into the sidebar's fields, move the sidebar's controls, drag the n-th word test's
// slider and end the test every way, save and revert. After every step, besides the editor in the
// source mode:
//  - the preview shown is the one a fresh window on the document (its text and its settings, so
//    its draw) shows, with what the script typed into the preview typed into the fresh one at the
//    same places, for as long as the preview keeps it: until a setting changes or the text is no
//    longer the one the preview was built from, when the preview is shown (shown_preview.hpp);
//  - the sidebar shows what the fresh window's does, the mode, the figures and every control, but
//    a field that holds typing of its own, which shows what was typed (shown_sidebar.hpp); its
//    count of gaps is the number of gaps in the exercise's key;
//  - what printing and the PDF are handed (LXExportResponder::printable) and the RTF file the
//    window writes are the preview shown, and in the source mode the preview the window would
//    show;
//  - the window is marked changed while the document is, or while the preview holds typing;
//  - after a save, the package read back shows the same in a window of its own.
// And after the steps that promise more: an undo in a field that holds typing takes back that
// typing, whole, and nothing else, and a redo there changes nothing; an undo right after a field
// was left takes back its typing, whole; an undo or redo in the preview while it holds typing of
// its own takes back its last burst of typing or brings back the last one taken back, and leaves
// the document (text, settings, history) as it was; the n-th word test cancelled, or ended by a
// save or a switch to the preview, leaves the document (text, settings, history, changed or not)
// as it was before the slider moved, and so does a move that the text's length refuses, which says
// so once.
//
// The same scroll position: the same value of the vertical scroll bar, with both texts wholly laid
// out. Before that the layout estimates the heights of the paragraphs it has not reached, so the
// range and the places below the view are guesses; the edited window must get there by itself
// once the text rests (as the user's does), the fresh one is laid out at once. Everything above a
// paragraph in view is laid out in either, so a scroll bar value names one place in both.
//
// The same scroll bar, where the text allows only one: a text that fits the view without a scroll
// bar but not beside one is rightly shown either way (QTextEdit keeps a scroll bar until the text
// fits beside it), so there the fresh window shows it the edited one's way; a scroll bar shown
// with nothing to scroll, or hidden with something, is a difference of its own.
//
// The fresh window of the preview mode is built as a window's first showing builds it but never
// shown: shown, it would take the keys from the edited window, whose field would end its typing.
//
// A failure names the seed, the step, the language and the script up to it. Replay one with
//   KESTRO_DIFF_SCRIPT=file-or-text  (or KESTRO_DIFF_SEED=n [KESTRO_DIFF_TEXT=long] [KESTRO_DIFF_STEPS=n])
// and the suite's ReplayFromTheEnvironment (EditorDifferential, or WindowDifferential, which also
// checks the preview and the sidebar and draws whole-window scripts for a seed);
// KESTRO_DIFF_LANGUAGE=de plays it in German, KESTRO_DIFF_SHRINK=1 cuts it down to the fewest
// steps that still show the same kind of difference. KESTRO_DIFF_SEEDS sets how many seeds the
// long runs take; KESTRO_DIFF_LEAVE_OUT (step names, separated by commas) keeps kinds of steps out
// of their scripts and the seeded replay's, and KESTRO_DIFF_IGNORE (what differences are about:
// "tints,pixels") keeps kinds of differences out of all runs on demand, to look past a fault
// already known. Pictures of a step whose pixels differ go to KESTRO_SHOTS_DIR (or a temporary
// folder).

#include "../inspectors/source_inspectors_support.hpp"
#include "window_test_support.hpp"

#include "gap_forms.hpp"
#include "screenshot_folder.hpp"
#include "shown_editor.hpp"
#include "shown_preview.hpp"
#include "shown_sidebar.hpp"
#include "window_script.hpp"

#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"
#include "inspectors/lx_gap_setup_view_controller.hpp"
#include "inspectors/lx_hint_setup_view_controller.hpp"
#include "inspectors/lx_task_setup_view_controller.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "preview/lx_preview_panels.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "window/lx_scroll_view.hpp"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

using namespace window_script;

namespace {

// How long the edited window may take to lay out its text by itself once it rests.
constexpr int LAYOUT_PATIENCE_MS = 20000;
// The longest text: about 200 pages, below the longest a document holds (524,288).
constexpr qsizetype LONG_TEXT_LENGTH = 490000;

QString repository_file(const QString &path)
{
    QFile file(QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../") + path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString template_text(const char *name)
{
    return repository_file(QStringLiteral("resources/templates/%1/content.txt").arg(QLatin1String(name)));
}

// A few lines with every gap form the manual names, Hebrew among German, and answers that repeat.
const QString HELP_FORMS = QStringLiteral("Im _house_ und im _house/home_ wohnt ein house.\n"
                                          "Sie _went [go]_ und _went [went/go/gone]_ weg, she went home.\n"
                                          "Das ist _went (2cr)_ und _got/received [get] (2cr)_ wert; got it?\n"
                                          "Ein _went <past>_ am Ende.\n"
                                          "שלום _עולם_ und עולם, _Straße_ über Äpfel, Straße.\n");

QStringList short_texts()
{
    return {HELP_FORMS, gap_forms::text_of_every_form(&gap_forms::Form::markup), template_text("01_en_gap_text"),
            template_text("06_de_c_test")};
}

// A template's text, again and again, to about 200 pages.
QString long_text()
{
    const QString piece = template_text("04_de_lueckentext") + u'\n';
    QString text;
    text.reserve(LONG_TEXT_LENGTH + piece.size());
    while (text.size() + piece.size() <= LONG_TEXT_LENGTH)
        text += piece;
    return text;
}

QString text_of(const Step &opening)
{
    if (opening.b) {
        static const QString made = long_text();
        return made;
    }
    const QStringList texts = short_texts();
    return texts[opening.a % texts.size()];
}

// Dialogs answered without a person: notices are kept, Revert is confirmed, a window holding
// changes in its preview may close and the Word file be written without them.
class QuietPanels : public platform::Panels, public LXPreviewPanels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return true; }
    void showError(QWidget *, const QString &what, const QString &details) override { notices << what + details; }
    void showNotice(QWidget *, const QString &what, const QString &details) override { notices << what + details; }
    void showAbout(QWidget *) override {}
    bool confirm_close_losing_changes(QWidget *, const QString &) override { return true; }
    bool confirm_export_without_changes(QWidget *) override { return true; }
    QStringList notices;
};
platform::EditorTextLayout *layout_of(QTextEdit *view)
{
    return qobject_cast<platform::EditorTextLayout *>(view->document()->documentLayout());
}

int paragraphs_without_lines(const QTextDocument *text)
{
    int count = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount() == 0;
    return count;
}

// Input as a person gives it: each event handled, and the undo group of its event closed, before
// the next one comes, as the event loop turns between them (QTest hands its events over at once).
void next_event()
{
    QCoreApplication::processEvents();
}

void press_key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
    next_event();
}

void click_at(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    next_event();
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    next_event();
}

// Types `text` one key event per character: ASCII as QTest's keys, anything else as a key that
// carries its letter, as a keyboard with that letter sends it.
void type_keys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        next_event();
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
}

// Whether a step is made of keys: after one, the caret must be in view.
bool is_keyed(Kind kind)
{
    switch (kind) {
    case Kind::Type:
    case Kind::Return:
    case Kind::BackspaceMarker:
    case Kind::Gap:
    case Kind::Undo:
    case Kind::Redo:
    case Kind::CtrlEnd:
    case Kind::PageUp:
    case Kind::PageDown:
    case Kind::SelectAllDelete:
    case Kind::Paste:
        return true;
    default:
        return false;
    }
}

// ---- places in a text view, the editor's or the preview's ----

// What the characters in view span.
std::pair<int, int> in_view(const QTextEdit *view)
{
    const std::vector<shown_editor::Paragraph> shown = shown_editor::paragraphs_in_view(view);
    if (shown.empty())
        return {0, 0};
    return {shown.front().position, shown.back().position + int(shown.back().text.size())};
}

// The place `per_mille` of the way through the characters in view, never inside a surrogate pair.
int place_in_view(const QTextEdit *view, int per_mille)
{
    const auto [from, to] = in_view(view);
    int at = from + int(qint64(to - from) * per_mille / 1000);
    const QString text = view->document()->toPlainText();
    if (at > 0 && at < text.size() && text[at].isLowSurrogate())
        --at;
    return at;
}

// A click at the place; where the click lands elsewhere (between lines, in right-to-left text)
// the caret is put there as the arrow keys would. Whether it clicked.
bool put_caret(QTextEdit *view, int position)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QPoint at = view->cursorRect(cursor).center();
    const bool clicks = view->viewport()->rect().contains(at);
    if (clicks)
        click_at(view->viewport(), at);
    // The click may have made the view show another text (a field it took the keys from ended its
    // editing, and the preview was built anew): the caret goes to the place in the text shown now.
    if (view->textCursor().position() != position || view->textCursor().hasSelection()) {
        QTextCursor again(view->document());
        again.setPosition(std::min(position, view->document()->characterCount() - 1));
        view->setTextCursor(again);
    }
    return clicks;
}

// ---- the document as a whole ----

// What a document holds: its text and every setting of both its models.
struct DocumentState {
    QString text;
    QStringList settings;  // "key=value"
    bool operator==(const DocumentState &) const = default;
};

DocumentState state_of(LXKestroDocument &document)
{
    DocumentState state{document.source_string(), {}};
    for (const LXConfigModel *model : {static_cast<LXConfigModel *>(document.text_processing_config()),
                                       static_cast<LXConfigModel *>(document.source_text_config())})
        for (const QString &key : model->keys())
            state.settings << key + u'=' + model->value_for_key(key)->value().toString();
    return state;
}

// How `now` differs from `expected`: where the texts part, or the first setting that differs.
QString state_difference(const DocumentState &now, const DocumentState &expected)
{
    if (now.text != expected.text) {
        qsizetype at = 0;
        while (at < now.text.size() && at < expected.text.size() && now.text[at] == expected.text[at])
            ++at;
        return QStringLiteral("the text reads \"%1\" from %2, expected \"%3\"")
            .arg(now.text.mid(at, 40), QString::number(at), expected.text.mid(at, 40));
    }
    for (qsizetype i = 0; i < std::min(now.settings.size(), expected.settings.size()); ++i)
        if (now.settings[i] != expected.settings[i])
            return QStringLiteral("%1, expected %2").arg(now.settings[i], expected.settings[i]);
    return {};
}

// The state with the setting `key` at `value`.
DocumentState with_setting(DocumentState state, const QString &key, const QString &value)
{
    for (QString &setting : state.settings)
        if (setting.section(u'=', 0, 0) == key)
            setting = key + u'=' + value;
    return state;
}

// The undo history as far as a step can tell it apart: its depth and the group on top.
struct History {
    int undo_count = 0;
    quint64 top = 0;
    bool edited = false;
    bool operator==(const History &) const = default;
};

History history_of(LXKestroDocument &document)
{
    return {document.undoManager()->undoCount(), document.undoManager()->stateId(), document.isDocumentEdited()};
}

// Every setting of `from` in `into`, as a package read gives them: no step of its history.
void take_settings(LXKestroDocument &into, LXKestroDocument &from)
{
    into.text_processing_config()->apply_values(
        into.text_processing_config()->read_archive(from.text_processing_config()->encode()));
    into.source_text_config()->apply_values(
        into.source_text_config()->read_archive(from.source_text_config()->encode()));
}

// ---- the sidebar's controls, as a person uses them ----

// The field of the preview pane that `field` names, and the setting it is bound to.
std::pair<QString, QString> field_place(int field)
{
    switch (field) {
    case TASK_FIELD:
        return {QStringLiteral("task_setup"), LXExerciseKey::TASK_TEXT};
    case SCRAMBLE_FIELD:
        return {QStringLiteral("task_setup"), LXExerciseKey::SCRAMBLE_TASK_TEXT};
    case DISTRACTORS_FIELD:
        return {QStringLiteral("hint_setup"), LXExerciseKey::HINT_DISTRACTORS_LIST};
    default:
        return {QStringLiteral("gap_setup"), LXExerciseKey::GAP_FILL_CHARACTER};
    }
}

// The inspector of the preview pane that holds the control bound to `key`.
QString entry_of_control(const QString &key)
{
    if (key.startsWith(QLatin1String("hint_")) && key != LXExerciseKey::HINT_MULTIPLE_WORDS)
        return QStringLiteral("hint_setup");
    if (key.startsWith(QLatin1String("gap_")) || key == LXExerciseKey::HINT_MULTIPLE_WORDS)
        return QStringLiteral("gap_setup");
    return QStringLiteral("task_setup");
}

QWidget *preview_pane_control(LXKestroWindowController *controller, const QString &entry, const QString &key)
{
    QWidget *pane = controller->sidebar_view()->side_scroll()->preview_inspector_pane();
    auto *inspector = qobject_cast<LXInspectorView *>(LXMosaNSView::of(pane)->get_view(entry));
    return inspector ? inspector->content_view()->get_view(key) : nullptr;
}

QString field_text(QWidget *field)
{
    if (auto *line = qobject_cast<LXTextField *>(field))
        return line->text();
    if (auto *wrapping = qobject_cast<LXWrappingTextField *>(field))
        return wrapping->text();
    return {};
}

// The slider's geometry as its style lays it out (QSlider's own option, which it keeps to itself).
QStyleOptionSlider slider_option(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->invertedAppearance() != (option.direction == Qt::RightToLeft);
    option.direction = Qt::LeftToRight;
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.state |= QStyle::State_Horizontal;
    return option;
}

// Drags the knob of a horizontal slider to `value`: pressed where it stands, moved to where the
// value is, released there.
void drag_slider(QSlider *slider, int value)
{
    const QStyleOptionSlider option = slider_option(slider);
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const QRect knob = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QPoint grip = knob.center();
    const int left = groove.x() + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value,
                                                                  groove.width() - knob.width(), option.upsideDown);
    const QPoint to(left + grip.x() - knob.x(), grip.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, to);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
}

// A check box's box, where a click turns it.
QPoint box_of(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

// Uses a control of the sidebar as a person does, `amount` telling how far (see window_script.hpp).
void use_control(QWidget *control, int amount)
{
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        click_at(box, box_of(box));
    } else if (auto *radio = qobject_cast<LXRadioButton *>(control)) {
        const QList<QRadioButton *> cells = radio->cells();
        if (!cells.isEmpty()) {
            QRadioButton *cell = cells[std::abs(amount) % cells.size()];
            click_at(cell, QPoint(8, cell->height() / 2));
        }
    } else if (auto *pop_up = qobject_cast<QComboBox *>(control)) {
        pop_up->setFocus(Qt::TabFocusReason);
        const int target = std::abs(amount) % std::max(pop_up->count(), 1);
        for (int i = pop_up->currentIndex(); i < target; ++i)
            press_key(pop_up, Qt::Key_Down);
        for (int i = pop_up->currentIndex(); i > target; --i)
            press_key(pop_up, Qt::Key_Up);
    } else if (auto *slider = qobject_cast<QSlider *>(control)) {
        // Clicked on its knob for the keys, then moved by them.
        const QStyleOptionSlider option = slider_option(slider);
        click_at(slider,
                 slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center());
        for (int i = 0; i < std::abs(amount); ++i)
            press_key(slider, amount > 0 ? Qt::Key_Right : Qt::Key_Left);
    }
}

// A window on a document, the one the script edits, or a fresh one for comparing.
class DocumentWindow {
public:
    enum class Showing { Shown, NeverShown };

    // A document on the text, in a window made and shown as the shell makes it.
    DocumentWindow(window_test::FakeDelegate *delegate, const QString &text)
        : DocumentWindow(delegate, with_text(text), Showing::Shown)
    {
    }
    // A document holding the text and the settings of `original`.
    static std::unique_ptr<DocumentWindow> copy_of(window_test::FakeDelegate *delegate, LXKestroDocument &original,
                                                   Showing showing)
    {
        std::unique_ptr<LXKestroDocument> copy = with_text(original.source_string());
        take_settings(*copy, original);
        return std::make_unique<DocumentWindow>(delegate, std::move(copy), showing);
    }
    // The document the package at `path` holds, as opening it reads it.
    static std::unique_ptr<DocumentWindow> opened(window_test::FakeDelegate *delegate, const QString &path,
                                                  Showing showing)
    {
        auto read = std::make_unique<LXKestroDocument>();
        read->readFromURL(path, LXKestroDocument::DOCUMENT_TYPE);
        return std::make_unique<DocumentWindow>(delegate, std::move(read), showing);
    }

    // A window made for `document`: shown, or built as its first showing builds it, never shown
    // and never made the active window.
    DocumentWindow(window_test::FakeDelegate *delegate, std::unique_ptr<LXKestroDocument> document, Showing showing)
        : delegate_(delegate), document_(std::move(document))
    {
        document_->setUntitledName(QStringLiteral("Untitled"));
        platform::installActionExtension(document_.get(), new window_test::HistoryResponder(document_.get()));
        auto made = LXKestroWindowController::create_window_controller();
        controller_ = made.get();
        document_->addWindowController(std::move(made));
        LXWindowControllerInterface *current = delegate->current_window_controller();
        delegate->set_current_window_controller(controller_);
        if (showing == Showing::Shown) {
            controller_->showWindow();
        } else {
            controller_->configure();
            controller_->src_text_controller()->set_text_storage(document_->text_storage());
            controller_->src_text_controller()->update_text_coloring();
            delegate->set_current_window_controller(current);
        }
    }
    ~DocumentWindow()
    {
        document_->close();
        document_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DocumentWindow(const DocumentWindow &) = delete;
    DocumentWindow &operator=(const DocumentWindow &) = delete;

    LXKestroWindowController *controller() const { return controller_; }
    LXEditorWindow *window() const { return controller_->window(); }
    LXSourceTextView *view() const { return controller_->src_text_controller()->view(); }
    LXPreviewTextview *preview() const { return controller_->preview_text_controller()->view(); }
    LXKestroDocument *document() const { return document_.get(); }
    QScrollBar *scroll_bar() const { return view()->verticalScrollBar(); }
    LXSidebarView *sidebar() const { return controller_->sidebar_view(); }

    // The window in front and its controller the current one.
    void activate() const
    {
        delegate_->set_current_window_controller(controller_);
        window()->activateWindow();
        (void)QTest::qWaitForWindowActive(window());
    }

    // The editor as shown, read with the keys in it (its caret is painted only then).
    shown_editor::Shown read() const
    {
        activate();
        view()->setFocus();
        return shown_editor::read(view(), controller_->sidebar_view()->counter());
    }

    // The edited window resting: the turn's work done, the event's undo group closed, and the
    // text laid out by the window itself. False when it was not laid out in time.
    bool rest() const
    {
        QCoreApplication::processEvents();
        document_->undoManager()->closeEventGroup();
        QElapsedTimer waited;
        waited.start();
        while (!laid_out_after_events()) {
            if (waited.hasExpired(LAYOUT_PATIENCE_MS))
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // A fresh window's text styled and laid out at once, as the edited one's is once it rested:
    // styled and laid out whole, then the events that follow from it (a scroll bar shown or
    // hidden, so a new width) handled, again until they change nothing.
    void lay_out_now() const
    {
        for (int round = 0; round < 10 && !laid_out_after_events(); ++round) {
            if (LXSourceSyntaxHighlighter *highlighter = controller_->src_text_controller()->syntax_highlighter())
                highlighter->restyle_the_rest();
            if (platform::EditorTextLayout *layout = layout_of(view()))
                layout->layoutAll();
        }
    }

    // Whether every paragraph is styled and laid out once the events waiting are handled (the
    // document's new size reaching the scroll bar among them).
    bool laid_out_after_events() const
    {
        // Twice: a layout that a paint event did starts a timer that tells the scroll bar.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const LXSourceSyntaxHighlighter *highlighter = controller_->src_text_controller()->syntax_highlighter();
        if (highlighter && highlighter->stale_range().length > 0)
            return false;
        const platform::EditorTextLayout *layout = layout_of(view());
        return !layout || layout->isComplete();
    }

    void wheel(int notches) const
    {
        QWidget *viewport = view()->viewport();
        const QPointF at = QRectF(viewport->rect()).center();
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&turn);
        qApp->notify(viewport, &turn);
    }

    QAction *item(const char *title) const { return window_test::edit_item(*controller_, title); }

    // The preview's document, written whole.
    QTextDocument *preview_document() const { return controller_->preview_text_controller()->document(); }

private:
    static std::unique_ptr<LXKestroDocument> with_text(const QString &text)
    {
        auto document = std::make_unique<LXKestroDocument>();
        document->setString(text);
        return document;
    }

    window_test::FakeDelegate *delegate_;
    std::unique_ptr<LXKestroDocument> document_;
    LXKestroWindowController *controller_ = nullptr;
};

// What the script knows of the edited window's preview without looking at it: the text it was
// last built from, whether a setting changed since (or the contents were replaced: Revert to
// Saved), what was typed into it since, burst by burst, in order, and the bursts its Undo took back
// (a Redo brings back the last). The window builds it anew when it is shown and no longer of the
// document, and what was typed into the former one is gone then. A burst of typing goes on while
// the keys are typed where the last ones ended, with nothing else in between (a click, the keys
// elsewhere, an undo or redo).
struct PreviewModel {
    struct Typed {
        int position = 0;
        QString text;
    };
    std::optional<QString> built_from;
    bool settings_changed = false;
    std::vector<Typed> typed;
    std::vector<Typed> taken_back;
    std::optional<int> typing_ends;  // where the burst of typing going on ended; none without one

    bool outdated(const QString &text) const { return !built_from || *built_from != text || settings_changed; }
    void built(const QString &text)
    {
        built_from = text;
        settings_changed = false;
        typed.clear();
        taken_back.clear();
        typing_ends.reset();
    }
};

// Typing in a field of the sidebar, from the moment the field got the keys.
struct Burst {
    int field = 0;
    QString before;  // the field's text before it
    QString after;   // and after it
    QString stored;  // the setting's value before it
    bool undone = false;
    // The history's top step once the document holds the typing (it is the newest step while the
    // top is that step), and once the typing was taken back (a redo brings it back while the top
    // is that step); none before.
    std::optional<quint64> written_at;
    std::optional<quint64> undone_at;
};

// The edited window and what the script does to it.
class Session {
public:
    using Checkpoint = std::function<void(const QString &)>;
    enum class Checks { Editor, WholeWindow };

    Session(window_test::FakeDelegate *delegate, QuietPanels &panels, const QString &text, Checks checks)
        : delegate_(delegate), panels_(panels), edited_(delegate, text), checks_(checks)
    {
        edited_.window()->resize(SIZES[3]);
        edited_.document()->undoManager()->removeAllActions();
        LXKestroDocument *document = edited_.document();
        QObject::connect(document->text_processing_config(), &LXConfigModel::setting_changed, document,
                         [this] { preview_.settings_changed = true; });
        QObject::connect(document, &LXKestroDocument::contents_replaced, document,
                         [this] { preview_.settings_changed = true; });
    }

    const DocumentWindow &edited() const { return edited_; }

    std::tuple<QString, int, int> text_and_caret() const
    {
        const QTextCursor caret = edited_.view()->textCursor();
        return {edited_.document()->source_string(), caret.anchor(), caret.position()};
    }

    void run(const Step &step, const Checkpoint &checkpoint)
    {
        const DocumentState before = state_of(*edited_.document());
        remember_the_field_left();
        edited_.activate();
        give_the_keys_back();
        if (ends_preview_typing(step.kind))
            preview_.typing_ends.reset();
        if (offered(step.kind) && !edit_by_keys(step) && !move_the_view(step) && !use_the_preview(step))
            use_a_command(step, checkpoint);
        if (burst_ && !burst_->undone && !burst_->written_at && document_holds(*burst_))
            burst_->written_at = top_step();
        follow_the_keys(before);
    }

    // What differs between the edited window, resting, and a fresh window on its document; at a
    // checkpoint within a step (`within`), the editor only.
    QStringList compare(bool keyed, bool within = false)
    {
        QStringList found = std::exchange(findings_, {});
        if (!edited_.rest())
            found << QStringLiteral("unfinished layout: %1 ms after the last change %2 of %3 paragraphs have no lines")
                         .arg(LAYOUT_PATIENCE_MS)
                         .arg(paragraphs_without_lines(edited_.view()->document()))
                         .arg(edited_.view()->document()->blockCount());
        const bool whole = checks_ == Checks::WholeWindow && !within;
        const std::unique_ptr<DocumentWindow> fresh = fresh_window();
        if (mode_ == SOURCE_MODE)
            found << editor_differences(keyed, *fresh);
        if (whole)
            found << window_differences(*fresh);
        edited_.activate();
        return found;
    }

    const std::pair<QImage, QImage> &last_pictures() const { return last_pictures_; }

private:
    LXKestroDocument &document() const { return *edited_.document(); }

    // Whether a step ends the burst of typing going on in the preview: all do that take the keys
    // elsewhere, click, or undo or redo; typing goes on with the next keys, and saving, resizing
    // and the steps of the other mode touch neither the keys nor the caret.
    bool ends_preview_typing(Kind kind) const
    {
        return offered(kind) && kind != Kind::TypePreview && kind != Kind::Save && kind != Kind::Resize;
    }

    // ---- where the keys are ----

    // Whether the teacher can reach what the step uses in the mode shown.
    bool offered(Kind kind) const
    {
        switch (kind) {
        case Kind::ClickPreview:
        case Kind::TypePreview:
        case Kind::Field:
        case Kind::Set:
            return mode_ == PREVIEW_MODE;
        case Kind::Undo:
        case Kind::Redo:
        case Kind::RemoveAllGaps:
        case Kind::Save:
        case Kind::Revert:
        case Kind::Resize:
        case Kind::Show:
        case Kind::Text:
            return true;
        default:
            return mode_ == SOURCE_MODE;
        }
    }

    // The keys where the last step left them (a comparison reads the editor with the keys in it),
    // or the view shown.
    void give_the_keys_back() const
    {
        if (keys_ && keys_->isVisible() && keys_->window() == edited_.window())
            keys_->setFocus(Qt::OtherFocusReason);
        else if (QWidget *shown = edited_.controller()->scroll_view()->documentView())
            shown->setFocus(Qt::OtherFocusReason);
    }

    QWidget *field_widget(int field) const
    {
        const auto [entry, key] = field_place(field);
        return preview_pane_control(edited_.controller(), entry, key);
    }

    // After a step: who has the keys now, and whether typing in a field ended. A field left
    // without any other change of the document holds the typing the next undo takes back.
    void follow_the_keys(const DocumentState &before)
    {
        keys_ = QApplication::focusWidget();
        if (!burst_ || keys_ == field_widget(burst_->field))
            return;
        left_.reset();
        if (!burst_->undone && (!burst_->written_at || *burst_->written_at == top_step()) &&
            state_of(document()) == with_setting(before, field_place(burst_->field).second, burst_->after))
            left_ = burst_;
        burst_.reset();
        left_history_.reset();
    }

    // The history as a field was left, read once its event's undo group is closed.
    void remember_the_field_left()
    {
        if (left_ && !left_history_)
            left_history_ = history_of(document());
    }

    // The shown preview is built anew once it is no longer of the document.
    void follow_the_preview()
    {
        const QString text = document().source_string();
        if (mode_ == PREVIEW_MODE && preview_.outdated(text))
            preview_.built(text);
    }

    // ---- the steps ----

    // The steps a teacher makes with the keyboard (and a click to put the caret); false for others.
    bool edit_by_keys(const Step &step)
    {
        LXSourceTextView *view = edited_.view();
        switch (step.kind) {
        case Kind::Type:
            put_caret(view, place_in_view(view, step.a));
            type_keys(view, step.text);
            return true;
        case Kind::Return:
            put_caret(view, place_in_view(view, step.a));
            QTest::keyClick(view, Qt::Key_Return);
            return true;
        case Kind::BackspaceMarker:
            backspace_after_marker(step.a);
            return true;
        case Kind::Gap:
            put_caret(view, place_in_view(view, step.a));
            for (int i = 0; i < step.b; ++i)
                QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
            return true;
        case Kind::Undo:
            undo();
            return true;
        case Kind::Redo:
            redo();
            return true;
        case Kind::SelectAllDelete:
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_Delete);
            return true;
        case Kind::Paste:
            QApplication::clipboard()->setText(step.text);
            put_caret(view, place_in_view(view, step.a));
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            return true;
        default:
            return false;
        }
    }

    QWidget *has_the_keys() const { return QApplication::focusWidget() ? QApplication::focusWidget() : edited_.view(); }

    quint64 top_step() const { return document().undoManager()->stateId(); }

    // Ctrl+Z to whatever has the keys. In a field that holds typing it takes that typing back,
    // whole, and nothing else: typing the document does not hold yet is the field's own and goes
    // first, whatever changed since; typing stored (as it went, or by a command) goes while it is
    // the newest step. Right after a field was left, without any change since, it takes back the
    // field's typing, whole.
    void undo()
    {
        if (preview_takes_back())
            return;
        QWidget *field = burst_ ? field_widget(burst_->field) : nullptr;
        const DocumentState before = state_of(document());
        const bool typing = burst_ && !burst_->undone && has_the_keys() == field;
        const bool own = typing && !document_holds(*burst_);
        const bool newest = typing && !own && burst_->written_at == top_step();
        const bool after_typing = !typing && left_ && left_history_ && *left_history_ == history_of(document());
        press_key(has_the_keys(), Qt::Key_Z, Qt::ControlModifier);
        if (own || newest) {
            burst_->undone = true;
            burst_->undone_at = top_step();
            burst_->written_at.reset();
            expect_typing_taken_back(*burst_, field, before, QStringLiteral("undo in a field"));
        } else if (after_typing) {
            expect_typing_taken_back(*left_, field_widget(left_->field), before, QStringLiteral("undo after a field"));
        }
        left_.reset();
    }

    QString stored_value(int field) const
    {
        return document().text_processing_config()->value_for_key(field_place(field).second)->value().toString();
    }

    // Whether the document holds what was typed into the field.
    bool document_holds(const Burst &burst) const { return stored_value(burst.field) == burst.after; }

    // The field shows what it showed before the typing, and the document is as it was before the
    // undo, but for the setting, which holds its value from before the typing.
    void expect_typing_taken_back(const Burst &burst, QWidget *field, const DocumentState &before, const QString &what)
    {
        if (field_text(field) != burst.before)
            findings_ << QStringLiteral("%1: the field reads \"%2\", expected \"%3\"")
                             .arg(what, field_text(field), burst.before);
        const DocumentState expected = with_setting(before, field_place(burst.field).second, burst.stored);
        if (const QString difference = state_difference(state_of(document()), expected); !difference.isEmpty())
            findings_ << QStringLiteral("%1: %2").arg(what, difference);
    }

    // Ctrl+Z or Ctrl+Shift+Z in the preview while it holds typing of its own, or bursts of it taken
    // back: the preview takes back its last burst, or brings back the last one taken back, and the
    // document keeps its text, settings and history. False when the keys are elsewhere, or the
    // preview has nothing of its own to act on (the command goes to the document's history).
    bool preview_takes_back() { return preview_acts(preview_.typed, preview_.taken_back, Qt::ControlModifier); }
    bool preview_brings_back()
    {
        return preview_acts(preview_.taken_back, preview_.typed, Qt::ControlModifier | Qt::ShiftModifier);
    }
    bool preview_acts(std::vector<PreviewModel::Typed> &from, std::vector<PreviewModel::Typed> &to,
                      Qt::KeyboardModifiers keys)
    {
        LXPreviewTextview *preview = edited_.preview();
        if (mode_ != PREVIEW_MODE || has_the_keys() != preview)
            return false;
        follow_the_preview();
        // Redo right after typing has nothing to bring back, and is left to nobody.
        const bool redo = keys.testFlag(Qt::ShiftModifier);
        const bool holds = !from.empty() || (redo && !preview_.typed.empty());
        if (!holds)
            return false;
        const DocumentState before = state_of(document());
        const History history = history_of(document());
        press_key(preview, Qt::Key_Z, keys);
        if (!from.empty()) {
            to.push_back(from.back());
            from.pop_back();
        }
        const QString what = redo ? QStringLiteral("redo in the preview") : QStringLiteral("undo in the preview");
        if (const QString difference = state_difference(state_of(document()), before); !difference.isEmpty())
            findings_ << QStringLiteral("%1: %2").arg(what, difference);
        if (history_of(document()) != history)
            findings_ << QStringLiteral("%1: the document's history moved").arg(what);
        return true;
    }

    // Ctrl+Shift+Z to whatever has the keys; in a field whose typing was taken back, with nothing
    // done since, it is there again; in a field that holds typing it has nothing to bring back, and
    // changes nothing.
    void redo()
    {
        if (preview_brings_back())
            return;
        QWidget *field = burst_ ? field_widget(burst_->field) : nullptr;
        const bool in_undone_typing =
            burst_ && burst_->undone && burst_->undone_at == top_step() && has_the_keys() == field;
        const bool typing = burst_ && !burst_->undone && has_the_keys() == field;
        const DocumentState before = state_of(document());
        const History history = history_of(document());
        press_key(has_the_keys(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        if (typing &&
            (state_of(document()) != before || history_of(document()) != history || field_text(field) != burst_->after))
            findings_ << QStringLiteral("redo in a field that holds typing: the field reads \"%1\", typed \"%2\"%3")
                             .arg(field_text(field), burst_->after,
                                  state_of(document()) != before || history_of(document()) != history
                                      ? QStringLiteral(", and the document changed")
                                      : QString());
        if (!in_undone_typing)
            return;
        burst_->undone = false;
        burst_->undone_at.reset();
        if (field_text(field) != burst_->after)
            findings_ << QStringLiteral("redo in a field: the field reads \"%1\", expected \"%2\"")
                             .arg(field_text(field), burst_->after);
    }

    // Paging, scrolling, a click and a resize: what changes no text; false for other steps.
    bool move_the_view(const Step &step)
    {
        switch (step.kind) {
        case Kind::CtrlEnd:
            QTest::keyClick(edited_.view(), Qt::Key_End, Qt::ControlModifier);
            return true;
        case Kind::PageUp:
        case Kind::PageDown:
            QTest::keyClick(edited_.view(), step.kind == Kind::PageUp ? Qt::Key_PageUp : Qt::Key_PageDown);
            return true;
        case Kind::Click:
            put_caret(edited_.view(), place_in_view(edited_.view(), step.a));
            return true;
        case Kind::Resize:
            edited_.window()->resize(SIZES[std::size_t(step.a) % SIZES.size()]);
            return true;
        case Kind::Scroll:
            edited_.scroll_bar()->setValue(int(qint64(edited_.scroll_bar()->maximum()) * step.a / 1000));
            return true;
        case Kind::Wheel:
            edited_.wheel(step.a);
            return true;
        default:
            return false;
        }
    }

    // The preview and the preview mode's sidebar; false for other steps.
    bool use_the_preview(const Step &step)
    {
        LXPreviewTextview *preview = edited_.preview();
        switch (step.kind) {
        case Kind::ClickPreview:
            put_caret(preview, place_in_view(preview, step.a));
            return true;
        case Kind::TypePreview: {
            const bool clicked = put_caret(preview, place_in_view(preview, step.a));
            follow_the_preview();
            const int at = preview->textCursor().position();
            type_keys(preview, step.text);
            if (!clicked && preview_.typing_ends == at && !preview_.typed.empty())
                preview_.typed.back().text += step.text;
            else
                preview_.typed.push_back({at, step.text});
            preview_.taken_back.clear();
            preview_.typing_ends = preview->textCursor().position();
            return true;
        }
        case Kind::Field:
            type_into_field(step.a, step.text);
            return true;
        case Kind::Set: {
            const QString key = QString::fromLatin1(CONTROLS[std::size_t(step.a) % CONTROLS.size()]);
            if (QWidget *control = preview_pane_control(edited_.controller(), entry_of_control(key), key))
                use_control(control, step.b);
            else
                findings_ << QStringLiteral("script: the sidebar has no control %1").arg(key);
            return true;
        }
        default:
            return false;
        }
    }

    // Typing goes on where the field has the keys; otherwise a click into the field and the caret
    // to its end begin a new burst of typing.
    void type_into_field(int which, const QString &text)
    {
        QWidget *field = field_widget(which);
        if (!field) {
            findings_ << QStringLiteral("script: the sidebar has no field %1").arg(field_place(which).second);
            return;
        }
        if (!burst_ || burst_->field != which || burst_->undone || has_the_keys() != field) {
            if (auto *wrapping = qobject_cast<LXWrappingTextField *>(field)) {
                click_at(wrapping->viewport(), wrapping->viewport()->rect().center());
                press_key(wrapping, Qt::Key_End, Qt::ControlModifier);
            } else {
                click_at(field, field->rect().center());
                press_key(field, Qt::Key_End);
            }
            burst_ = Burst{which, field_text(field), {}, stored_value(which), false, {}, {}};
        }
        const QString shown_before = field_text(field);
        const QString stored_before = stored_value(which);
        const int steps_before = document().undoManager()->undoCount();
        type_keys(field, text);
        burst_->after = field_text(field);
        // Typing the document stores as it goes (the distractors, a word a step) goes into a step of
        // its own once the step it went on in was closed (a save in between): an undo takes back
        // that step, so what is taken back whole begins there.
        if (burst_->written_at && document_holds(*burst_) && document().undoManager()->undoCount() > steps_before)
            burst_ = Burst{which, shown_before, burst_->after, stored_before, false, {}, {}};
    }

    void show(int mode)
    {
        QAbstractButton *segment = edited_.sidebar()->mode_button(
            view_mode_tag(mode == PREVIEW_MODE ? LXViewMode::Preview : LXViewMode::Source));
        click_at(segment, segment->rect().center());
        mode_ = mode;
    }

    // The commands of the menus and the sidebar.
    void use_a_command(const Step &step, const Checkpoint &checkpoint)
    {
        switch (step.kind) {
        case Kind::RemoveAllGaps:
            if (QAction *item = edited_.item("Remove all gaps"))
                item->trigger();
            break;
        case Kind::Nth:
            nth(step, checkpoint);
            break;
        case Kind::CTest:
            click(source_inspectors::pane_button(ctest()->control(CtestViewController::BUTTON_PANE),
                                                 CtestViewController::CTEST_BUTTON));
            break;
        case Kind::Mark:
            mark(step.a);
            break;
        case Kind::Save:
            save();
            break;
        case Kind::Revert:
            // As the File menu offers it: for a saved document with changes. A field shows the
            // saved document afterwards, whatever was typed into it.
            if (!document().fileURL().isEmpty() && document().isDocumentEdited()) {
                document().revertToSaved();
                burst_.reset();
                left_.reset();
            }
            break;
        case Kind::Show:
            show(step.a);
            break;
        default:
            break;
        }
    }

    void save()
    {
        document().saveToURL(folder_.filePath(QStringLiteral("Lektion.kestro")));
        saved_ = true;
    }

    void backspace_after_marker(int which)
    {
        LXSourceTextView *view = edited_.view();
        const auto [from, to] = in_view(view);
        const QString text = view->document()->toPlainText();
        QList<int> markers;
        for (int i = from; i < to && i < text.size(); ++i)
            if (text[i] == u'_')
                markers << i;
        put_caret(view, markers.isEmpty() ? place_in_view(view, 500) : markers[which % markers.size()] + 1);
        QTest::keyClick(view, Qt::Key_Backspace);
    }

    // The slider dragged to n shows the test at once; then Apply, Cancel, a save or the switch to
    // the preview. Each but Apply leaves the document as it was before the slider moved, and so
    // does a move that the text's length refuses, which is told once.
    void nth(const Step &step, const Checkpoint &checkpoint)
    {
        LXNthTestViewController *inspector =
            source_inspectors::inspector_of<LXNthTestViewController>(edited_.controller());
        const DocumentState before = state_of(document());
        const History history = history_of(document());
        const qsizetype notices = panels_.notices.size();
        const int was = inspector->slider()->value();
        drag_slider(inspector->slider(), step.a);
        const qsizetype told = panels_.notices.size() - notices;
        if (told > 1)
            findings_ << QStringLiteral("notices: one move of the slider told %1 times: %2")
                             .arg(told)
                             .arg(panels_.notices.last());
        // A move is refused with a notice where the test would make the text too long, and
        // without one where it has nothing to gap (an empty text): the slider goes back.
        const int stands = inspector->slider()->value();
        if (told > 0 || (stands == was && stands != step.a))
            expect_as_before(before, history, QStringLiteral("a refused move"));
        else if (stands != step.a)
            findings_ << QStringLiteral("script: the slider stands at %1 after a drag to %2").arg(stands).arg(step.a);
        checkpoint(QStringLiteral("with the slider at %1").arg(step.a));
        edited_.activate();
        switch (step.b) {
        case NTH_APPLY:
            click(source_inspectors::pane_button(inspector->confirm_pane(), QStringLiteral("submit")));
            break;
        case NTH_CANCEL:
            click(source_inspectors::pane_button(inspector->confirm_pane(), QStringLiteral("cancel")));
            expect_as_before(before, history, QStringLiteral("cancel"));
            break;
        case NTH_SAVE:
            save();
            expect_as_before(before, {history.undo_count, history.top, false}, QStringLiteral("a save"));
            break;
        default:
            show(PREVIEW_MODE);
            expect_as_before(before, history, QStringLiteral("the switch to the preview"));
            break;
        }
    }

    void expect_as_before(const DocumentState &before, const History &history, const QString &ending)
    {
        QCoreApplication::processEvents();
        if (const QString difference = state_difference(state_of(document()), before); !difference.isEmpty())
            findings_ << QStringLiteral("n-th word test: after %1 %2").arg(ending, difference);
        const History now = history_of(document());
        if (now != history)
            findings_ << QStringLiteral("n-th word test: after %1 the history holds %2 steps, top %3, %4; before the "
                                        "slider moved %5, top %6, %7")
                             .arg(ending)
                             .arg(now.undo_count)
                             .arg(now.top)
                             .arg(now.edited ? "changed" : "unchanged")
                             .arg(history.undo_count)
                             .arg(history.top)
                             .arg(history.edited ? "changed" : "unchanged");
    }

    void mark(int which)
    {
        LanguageViewController *tagger = source_inspectors::inspector_of<LanguageViewController>(edited_.controller());
        LXPopUpButton *pop_up = tagger->pop_up();
        const int index = which % std::max(pop_up->count(), 1);
        pop_up->setCurrentIndex(index);
        emit pop_up->activated(index);
        QCoreApplication::processEvents();
        click(source_inspectors::pane_button(tagger->control(LanguageViewController::BUTTON_PANE),
                                             LanguageViewController::MARK_BUTTON));
    }

    CtestViewController *ctest() const
    {
        return source_inspectors::inspector_of<CtestViewController>(edited_.controller());
    }

    static void click(QAbstractButton *button)
    {
        if (button && button->isEnabled())
            button->click();
    }

    // ---- the comparison ----

    // A fresh window on the edited document (or, right after a save, on the package saved), at
    // the edited window's size. In the preview mode it is never shown (see the head).
    std::unique_ptr<DocumentWindow> fresh_window()
    {
        const auto showing =
            mode_ == SOURCE_MODE ? DocumentWindow::Showing::Shown : DocumentWindow::Showing::NeverShown;
        std::unique_ptr<DocumentWindow> fresh =
            std::exchange(saved_, false)
                ? DocumentWindow::opened(delegate_, folder_.filePath(QStringLiteral("Lektion.kestro")), showing)
                : DocumentWindow::copy_of(delegate_, document(), showing);
        fresh->window()->resize(edited_.window()->size());
        return fresh;
    }

    QStringList editor_differences(bool keyed, DocumentWindow &fresh)
    {
        QStringList found;
        const shown_editor::Shown edited = edited_.read();
        if (keyed && !edited_.view()->viewport()->rect().contains(edited.caret))
            found << QStringLiteral("caret out of view: at %1 %2 in a view of %3x%4 scrolled to %5")
                         .arg(edited.position)
                         .arg(shown_editor::rect_text(edited.caret))
                         .arg(edited_.view()->viewport()->width())
                         .arg(edited_.view()->viewport()->height())
                         .arg(edited.scroll_value);
        // While the n-th word test shows its gaps the editor takes no keys, and shows no caret.
        fresh.view()->setReadOnly(edited_.view()->isReadOnly());
        // Either way of showing such a text is right only where it holds: a scroll bar shown for
        // what does not fit, none for what does.
        if (edited.scroll_bar_shown != (edited.scroll_maximum > 0))
            found << QStringLiteral("scroll bar: %1 for a range of 0..%2")
                         .arg(edited.scroll_bar_shown ? "shown" : "hidden")
                         .arg(edited.scroll_maximum);
        const shown_editor::Shown fresh_shown = fresh_reading(edited, fresh);
        found << shown_editor::differences(edited, fresh_shown);
        last_pictures_ = {edited.picture, fresh_shown.picture};
        return found;
    }

    // The fresh window with the edited one's selection, scrolled as far, read after laying out
    // all its text.
    static shown_editor::Shown fresh_reading(const shown_editor::Shown &edited, DocumentWindow &fresh)
    {
        fresh.lay_out_now();
        QTextCursor cursor(fresh.view()->document());
        cursor.setPosition(std::min(edited.anchor, fresh.view()->document()->characterCount() - 1));
        cursor.setPosition(std::min(edited.position, fresh.view()->document()->characterCount() - 1),
                           QTextCursor::KeepAnchor);
        fresh.view()->setTextCursor(cursor);
        QCoreApplication::processEvents();
        // A text that fits the view without the scroll bar but not beside it shows either way,
        // depending on the sizes the window had before (as QTextEdit keeps a shown scroll bar
        // until the text fits beside it): the fresh window is read in the edited one's way.
        if (fresh.scroll_bar()->isVisible() != edited.scroll_bar_shown) {
            fresh.view()->setVerticalScrollBarPolicy(edited.scroll_bar_shown ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAlwaysOff);
            fresh.lay_out_now();
        }
        fresh.scroll_bar()->setValue(edited.scroll_value);
        fresh.lay_out_now();
        return fresh.read();
    }

    // The preview, the sidebar, what the exports are handed and the changed mark.
    QStringList window_differences(DocumentWindow &fresh)
    {
        QStringList found;
        follow_the_preview();
        const QString text = document().source_string();
        const std::vector<PreviewModel::Typed> typed =
            mode_ == PREVIEW_MODE || !preview_.outdated(text) ? preview_.typed : std::vector<PreviewModel::Typed>{};
        if (edited_.controller()->current_view_mode() !=
            (mode_ == PREVIEW_MODE ? LXViewMode::Preview : LXViewMode::Source))
            found << QStringLiteral("mode: the window shows the %1, the script switched to the %2")
                         .arg(edited_.controller()->current_view_mode() == LXViewMode::Preview ? "preview" : "source",
                              MODES[std::size_t(mode_)]);
        if (mode_ == PREVIEW_MODE)
            fresh.controller()->change_view_mode(LXViewMode::Preview);
        found << sidebar_differences(fresh);
        fresh.controller()->change_view_mode(LXViewMode::Preview);
        QTextDocument *expected = typed_into(fresh, typed);
        const shown_preview::Sheet expected_sheet = shown_preview::read(*expected);
        QTextDocument *shown = mode_ == PREVIEW_MODE ? edited_.preview_document() : expected;
        if (mode_ == PREVIEW_MODE)
            found << shown_preview::differences(shown_preview::read(*shown), expected_sheet, QStringLiteral("preview"));
        found << export_differences(*shown);
        found << mark_differences(!typed.empty());
        return found;
    }

    // The window is marked changed while the document is or the preview holds typing, and its
    // title names which of them.
    QStringList mark_differences(bool typed) const
    {
        QStringList found;
        const bool edited = document().isDocumentEdited();
        if (edited_.window()->isWindowModified() != (edited || typed))
            found << QStringLiteral("mark: the window is marked %1, the document is %2 and the preview holds %3")
                         .arg(edited_.window()->isWindowModified() ? "changed" : "unchanged",
                              edited ? "changed" : "unchanged", typed ? "typing" : "no typing");
        const QString both = loc_str(QStringLiteral("changes in the document and in the preview"));
        const QString preview_only = loc_str(QStringLiteral("changes in the preview"));
        const QString title = edited_.window()->windowTitle();
        const QString named = title.contains(both) ? both : title.contains(preview_only) ? preview_only : QString();
        const QString expected = !typed ? QString() : edited ? both : preview_only;
        if (named != expected)
            found << QStringLiteral("mark: the title reads \"%1\", expected it to name \"%2\"").arg(title, expected);
        return found;
    }

    QStringList sidebar_differences(DocumentWindow &fresh)
    {
        QStringList found;
        const shown_sidebar::Sidebar shown = shown_sidebar::read(edited_.sidebar());
        // The word class chosen for the next Mark is the window's, as the caret is, not the
        // document's.
        QStringList apart{QStringLiteral("tagger/lang_tag")};
        // A field that holds typing of its own shows what was typed, whatever the document holds.
        if (burst_ && !burst_->undone && has_the_keys() == field_widget(burst_->field)) {
            const auto [entry, key] = field_place(burst_->field);
            apart << entry + u'/' + key;
            if (field_text(field_widget(burst_->field)) != burst_->after)
                found << QStringLiteral("field: %1 reads \"%2\", typed \"%3\"")
                             .arg(key, field_text(field_widget(burst_->field)), burst_->after);
        }
        found << shown_sidebar::differences(shown, shown_sidebar::read(fresh.sidebar()), apart);
        // The count of gaps is the number of the exercise's gaps, each of which the key answers.
        LXTextProcessor processor;
        (void)processor.process(document());
        const QString counted = edited_.sidebar()->counter()->item_value(QStringLiteral("gaps"));
        if (counted != QString::number(processor.gaps().size()))
            found << QStringLiteral("gap count: the sidebar counts %1 gaps, the exercise has %2")
                         .arg(counted)
                         .arg(processor.gaps().size());
        return found;
    }

    // The fresh window's preview with what was typed into the edited one typed at the same places.
    static QTextDocument *typed_into(DocumentWindow &fresh, const std::vector<PreviewModel::Typed> &typed)
    {
        QTextDocument *preview = fresh.preview_document();
        for (const PreviewModel::Typed &typing : typed) {
            QTextCursor caret(preview);
            caret.setPosition(std::min(typing.position, preview->characterCount() - 1));
            fresh.preview()->setTextCursor(caret);
            type_keys(fresh.preview(), typing.text);
        }
        return preview;
    }

    // What printing, the PDF and the RTF file are made of, against the preview `shown`.
    QStringList export_differences(QTextDocument &shown)
    {
        QStringList found;
        LXExportResponder *responder = LXExportResponder::of(&document());
        const QPageLayout layout = LXPrintInfo::of(document()).page_layout();
        const std::unique_ptr<QTextDocument> printed = responder->printable(layout);
        found << shown_preview::differences(shown_preview::read(*printed), shown_preview::read(shown),
                                            QStringLiteral("print"));
        QString error;
        const QString written = folder_.filePath(QStringLiteral("written.rtf"));
        const QString expected = folder_.filePath(QStringLiteral("expected.rtf"));
        if (!responder->write_rtf(written, &error) || !LXExerciseExport::write_rtf(shown, layout, expected, &error))
            return found << QStringLiteral("rtf: %1").arg(error);
        if (const QString difference = file_difference(written, expected); !difference.isEmpty())
            found << QStringLiteral("rtf: %1").arg(difference);
        return found;
    }

    static QString file_difference(const QString &written, const QString &expected)
    {
        QFile a(written);
        QFile b(expected);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            return QStringLiteral("a file could not be read");
        const QByteArray x = a.readAll();
        const QByteArray y = b.readAll();
        if (x == y)
            return {};
        qsizetype at = 0;
        while (at < x.size() && at < y.size() && x[at] == y[at])
            ++at;
        return QStringLiteral("the file written differs from the preview's from byte %1: \"%2\", expected \"%3\"")
            .arg(at)
            .arg(QString::fromLatin1(x.mid(at, 60)), QString::fromLatin1(y.mid(at, 60)));
    }

    window_test::FakeDelegate *delegate_;
    QuietPanels &panels_;
    DocumentWindow edited_;
    Checks checks_;
    QTemporaryDir folder_;
    std::pair<QImage, QImage> last_pictures_;
    int mode_ = SOURCE_MODE;
    QPointer<QWidget> keys_;
    PreviewModel preview_;
    std::optional<Burst> burst_;  // typing in the field that has the keys
    std::optional<Burst> left_;   // typing in a field left without any other change since
    std::optional<History> left_history_;
    bool saved_ = false;    // the last step saved the document
    QStringList findings_;  // what the steps found themselves
};

// Where a script first showed a difference.
struct Outcome {
    int step = -1;  // -1: none
    QString when;
    QStringList differences;
    bool failed() const { return step >= 0; }
    // What the first difference is about, to know a cut-down script shows the same fault.
    QString kind() const { return differences.isEmpty() ? QString() : shown_editor::kind_of(differences.first()); }
};

QString shots_folder()
{
    QString folder = screenshotFolder();
    if (folder.isEmpty()) {
        folder = QDir::temp().filePath(QStringLiteral("kestro-differential"));
        QDir().mkpath(folder);
    }
    return folder;
}

QList<Kind> left_out()
{
    return kinds_named(qEnvironmentVariable("KESTRO_DIFF_LEAVE_OUT"));
}

QStringList ignored()
{
    return qEnvironmentVariable("KESTRO_DIFF_IGNORE").split(u',', Qt::SkipEmptyParts);
}

int seeds_from_the_environment()
{
    bool given = false;
    const int seeds = qEnvironmentVariableIntValue("KESTRO_DIFF_SEEDS", &given);
    return given && seeds > 0 ? seeds : 20;
}

Step opening(bool long_text, int which = 0)
{
    return Step{Kind::Text, which, long_text ? 1 : 0, {}};
}

// Plays scripts and cuts failing ones down; EditorDifferential checks the editor after every
// step, WindowDifferential the whole window.
class Differential : public ::testing::Test {
protected:
    explicit Differential(Session::Checks checks, const char *suite)
        : checks_(checks), suite_(suite), former_panels_(platform::Panels::install(&panels_)),
          former_preview_panels_(LXPreviewPanels::install(&panels_))
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~Differential() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(former_flash_time_);
        LXPreviewPanels::install(former_preview_panels_);
        platform::Panels::install(former_panels_);
    }

    // Plays the script (its first step names the text), comparing after every step and at every
    // checkpoint within one; stops at the first difference. `name` names the pictures.
    Outcome play(const std::vector<Step> &steps, const QString &name, const QStringList &ignored = {})
    {
        if (steps.empty() || steps.front().kind != Kind::Text)
            return {0, QStringLiteral("reading the script"), {QStringLiteral("script: no text line first")}};
        Session session(&delegate_scope_.delegate, panels_, text_of(steps.front()), checks_);
        Outcome outcome;
        const auto check = [&](int index, const QString &when, bool keyed, bool within) {
            if (outcome.failed())
                return;
            QStringList found = session.compare(keyed, within);
            found.removeIf([&ignored](const QString &d) { return ignored.contains(shown_editor::kind_of(d)); });
            if (found.isEmpty())
                return;
            outcome = {index, when, found};
            keep_pictures(session, name, index, found);
        };
        check(0, QStringLiteral("after opening"), false, false);
        for (int i = 1; i < int(steps.size()) && !outcome.failed(); ++i) {
            const Step &step = steps[std::size_t(i)];
            const auto before = session.text_and_caret();
            session.run(step, [&](const QString &when) { check(i, when, false, true); });
            // Keys that changed the text or moved the caret must leave the caret in view.
            check(i, QStringLiteral("after it"), is_keyed(step.kind) && session.text_and_caret() != before, false);
        }
        return outcome;
    }

    static void keep_pictures(const Session &session, const QString &name, int index, const QStringList &found)
    {
        if (!std::any_of(found.begin(), found.end(), [](const QString &d) { return d.startsWith("pixels"); }))
            return;
        const QString base = QStringLiteral("%1/%2-step%3-").arg(shots_folder(), name).arg(index);
        session.last_pictures().first.save(base + QStringLiteral("edited.png"));
        session.last_pictures().second.save(base + QStringLiteral("fresh.png"));
        std::cout << "pictures: " << base.toStdString() << "{edited,fresh}.png\n";
    }

    std::string report(const QString &name, const std::vector<Step> &steps, const Outcome &outcome) const
    {
        const std::vector<Step> played(steps.begin(), steps.begin() + outcome.step + 1);
        QString out = QStringLiteral("%1, step %2 (%3), %4:\n  %5\nscript up to there:\n%6\n")
                          .arg(name)
                          .arg(outcome.step)
                          .arg(to_text(steps[std::size_t(outcome.step)]), outcome.when,
                               outcome.differences.join(QStringLiteral("\n  ")), script_text(played));
        return out.toStdString() + "replay: KESTRO_DIFF_SCRIPT=<the script> KESTRO_DIFF_LANGUAGE=" +
               platform::Bundle::main().language().toStdString() + " test_kestro_ui --gtest_filter=" + suite_ +
               ".ReplayFromTheEnvironment\n";
    }

    // Checks one script, reporting its first difference.
    void check_script(const QString &name, const std::vector<Step> &steps, const QStringList &ignored = {})
    {
        const Outcome outcome = play(steps, name, ignored);
        EXPECT_FALSE(outcome.failed()) << report(name, steps, outcome);
    }

    // Checks scripts in their text form, each in its language.
    void check_scripts(const std::vector<std::pair<const char *, QString>> &scripts)
    {
        for (const auto &[language, script] : scripts) {
            QString problem;
            const std::optional<std::vector<Step>> steps = parse_script(script, &problem);
            ASSERT_TRUE(steps) << problem.toStdString();
            platform::Bundle::main().setLanguage(QString::fromLatin1(language));
            check_script(QStringLiteral("once"), *steps);
        }
    }

    // Few steps that still show a difference of the same kind: runs of steps are cut away, long
    // runs first, then shorter ones, down to single steps (the opening line stays).
    std::vector<Step> shrink(std::vector<Step> steps, const Outcome &first)
    {
        steps.resize(std::size_t(first.step) + 1);
        for (std::size_t run = std::max<std::size_t>((steps.size() - 1) / 2, 1); run >= 1; run /= 2) {
            for (std::size_t from = 1; from < steps.size();) {
                std::vector<Step> fewer = steps;
                fewer.erase(fewer.begin() + qsizetype(from),
                            fewer.begin() + qsizetype(std::min(from + run, fewer.size())));
                const Outcome outcome = play(fewer, QStringLiteral("shrinking"), ignored());
                if (outcome.failed() && outcome.kind() == first.kind()) {
                    fewer.resize(std::size_t(outcome.step) + 1);
                    steps = fewer;
                } else {
                    from += run;
                }
            }
            if (run == 1)
                break;
        }
        return steps;
    }

    // One script: KESTRO_DIFF_SCRIPT (a file or the script's text), or the random script `drawn`
    // makes for KESTRO_DIFF_SEED on KESTRO_DIFF_TEXT ("long", or the number of a short text; the
    // seed's own by default) with KESTRO_DIFF_STEPS steps (40). KESTRO_DIFF_SHRINK=1 cuts a failing
    // one down. KESTRO_DIFF_LANGUAGE ("de") sets the program's language (English).
    using Drawn = std::vector<Step> (*)(unsigned, int, Step, const QList<Kind> &);
    void replay_from_the_environment(Drawn drawn)
    {
        std::vector<Step> steps;
        const QString script = qEnvironmentVariable("KESTRO_DIFF_SCRIPT");
        if (!script.isEmpty()) {
            QFile file(script);
            const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : script;
            QString problem;
            const std::optional<std::vector<Step>> parsed = parse_script(text, &problem);
            ASSERT_TRUE(parsed) << "KESTRO_DIFF_SCRIPT: " << problem.toStdString();
            steps = *parsed;
        } else if (bool given = false; (void)qEnvironmentVariableIntValue("KESTRO_DIFF_SEED", &given), given) {
            const unsigned seed = qEnvironmentVariable("KESTRO_DIFF_SEED").toUInt();
            const QString text = qEnvironmentVariable("KESTRO_DIFF_TEXT");
            bool numbered = false;
            const int which = text.toInt(&numbered);
            const int count = qEnvironmentVariableIntValue("KESTRO_DIFF_STEPS");
            steps = drawn(seed, count > 0 ? count : 40,
                          opening(text == QLatin1String("long"), numbered ? which : int(seed)), left_out());
        } else {
            GTEST_SKIP() << "set KESTRO_DIFF_SCRIPT or KESTRO_DIFF_SEED to replay a script";
        }
        const QString language = qEnvironmentVariable("KESTRO_DIFF_LANGUAGE");
        platform::Bundle::main().setLanguage(language.isEmpty() ? QStringLiteral("en") : language);
        const Outcome outcome = play(steps, QStringLiteral("replay"), ignored());
        if (outcome.failed() && qEnvironmentVariableIntValue("KESTRO_DIFF_SHRINK") == 1) {
            const std::vector<Step> fewest = shrink(steps, outcome);
            std::cout << "the fewest steps that show it:\n" << script_text(fewest).toStdString() << "\n";
            const Outcome again = play(fewest, QStringLiteral("shrunk"), ignored());
            if (again.failed())
                std::cout << report(QStringLiteral("shrunk"), fewest, again);
        }
        EXPECT_FALSE(outcome.failed()) << report(QStringLiteral("replay"), steps, outcome);
    }

    KeptLanguage kept_language_;
    window_test::DelegateScope delegate_scope_;
    window_test::MainMenuScope menu_scope_;
    Session::Checks checks_;
    std::string suite_;
    QuietPanels panels_;
    platform::Panels *former_panels_;
    LXPreviewPanels *former_preview_panels_;
    int former_flash_time_ = QGuiApplication::styleHints()->cursorFlashTime();
};

class EditorDifferential : public Differential {
protected:
    EditorDifferential() : Differential(Session::Checks::Editor, "EditorDifferential") {}
};

class WindowDifferential : public Differential {
protected:
    WindowDifferential() : Differential(Session::Checks::WholeWindow, "WindowDifferential") {}
};

// ---- fixed seeds, for every check ----

class ShortScripts : public EditorDifferential, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ShortScripts, LookLikeAFreshWindowAfterEveryStep)
{
    const unsigned seed = GetParam();
    // The program's language plays no part in the editor; half the seeds run in German.
    platform::Bundle::main().setLanguage(seed % 2 ? QStringLiteral("de") : QStringLiteral("en"));
    check_script(QStringLiteral("seed%1").arg(seed), random_script(seed, 16, opening(false, int(seed))));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ShortScripts, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "seed" + std::to_string(info.param);
                         });

TEST_F(EditorDifferential, A200PageScriptLooksLikeAFreshWindowAfterEveryStep)
{
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    check_script(QStringLiteral("long-seed2"), random_script(2, 6, opening(true)));
}

class WindowScripts : public WindowDifferential, public ::testing::WithParamInterface<unsigned> {};

TEST_P(WindowScripts, ShowTheDocumentAfterEveryStep)
{
    const unsigned seed = GetParam();
    // The sidebar and the preview speak the program's language: half the seeds run in German.
    platform::Bundle::main().setLanguage(seed % 2 ? QStringLiteral("de") : QStringLiteral("en"));
    check_script(QStringLiteral("window-seed%1").arg(seed), random_window_script(seed, 16, opening(false, int(seed))));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, WindowScripts, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "seed" + std::to_string(info.param);
                         });

// Scripts the long runs cut down from a difference they found, each a fault mended since.
TEST_F(WindowDifferential, ScriptsThatOnceShowedADifferenceShowTheDocument)
{
    check_scripts({
        // An undo in the source mode took back the setting changed before the teacher typed into
        // the preview: the preview's typing was left behind, but the window stayed marked changed
        // and its title said the preview held changes.
        {"en", QStringLiteral("text short 1\nshow preview\nset gap_sizing_mode 1\ntype-preview 472 \"Klasse 5b \"\n"
                              "show source\nundo")},
        // Scrambled paragraphs cut a gap that runs over a blank line in two, with a paragraph's
        // field in its answer: the exercise had a gap fewer than the sidebar counted.
        {"en", QStringLiteral("text short 1\n"
                              "paste 765 \"Zeile eins\\nZeile _zwei_\\n\\nZeile drei _[islands/mountains/forests]_ "
                              "Ende\"\ntype 107 \"_שלום_ _Straße \"\nmark 5\nshow preview\nset scramble_paragraphs 3")},
        // The n-th word test refused on a blank text left Apply and Cancel on, with no test.
        {"en", QStringLiteral("text short 2\nselect-all-delete\nnth 20 apply")},
    });
}

// The gaps an edit paired anew out of view kept their former looks, and with them the height of
// their lines: the scroll range was off by a line, and on the 200-page text what the view showed
// and the caret stood a line from a fresh window's.
TEST_F(WindowDifferential, ScriptsWhoseGapsWerePairedAnewOutOfViewShowTheDocument)
{
    check_scripts({
        {"de", QStringLiteral("text short 6001\nresize 2\nbackspace-marker 6\n"
                              "paste 378 \"_got/received [get] (2cr)_ _house_ house\"\n"
                              "paste 735 \"_went [went/go/gone]_ und _lief [laufen] (2cr)_\\nשלום _עולם_ ist "
                              "Hebräisch.\\n\"\n"
                              "paste 849 \"Zeile eins\\nZeile _zwei_\\n\\nZeile drei _[islands/mountains/forests]_ "
                              "Ende\"\nbackspace-marker 0")},
        {"de", QStringLiteral("text short 8037\n"
                              "paste 148 \"_went [went/go/gone]_ und _lief [laufen] (2cr)_\\nשלום _עולם_ ist "
                              "Hebräisch.\\n\"\n"
                              "backspace-marker 7\nctest\ntype 555 \" Haus עברית\"\nresize 0\nmark 2")},
    });
}

TEST_F(WindowDifferential, A200PageScriptWhoseGapsCameBackOutOfViewShowsTheDocument)
{
    check_scripts({
        {"en", QStringLiteral("text long\n"
                              "paste 11 \"Zeile eins\\nZeile _zwei_\\n\\nZeile drei _[islands/mountains/forests]_ "
                              "Ende\"\nremove-all-gaps\nundo")},
    });
}

// Undo and Redo took back the wrong thing, and printing lost a look the preview showed.
TEST_F(WindowDifferential, ScriptsOfUndoRedoAndPrintingThatOnceShowedADifferenceShowTheDocument)
{
    check_scripts({
        // Ctrl+Z in the preview took back the document's last step (the n-th word test) with the
        // typing, or, with nothing in the document's history, nothing at all.
        {"en", QStringLiteral("text short 0\nnth 5 apply\nsave\nshow preview\ntype-preview 300 \"X\"\nundo\n"
                              "redo\nundo\nundo")},
        {"de", QStringLiteral("text short 1\nshow preview\ntype-preview 500 \"NAME: \"\nundo\nredo")},
        // Ctrl+Shift+Z in a field that held typing wrote it as a step, and the Ctrl+Z after more
        // typing took back only what was typed after it.
        {"en", QStringLiteral("text short 8014\nshow preview\nfield scramble \"Katze\"\nredo\n"
                              "field scramble \"über\"\nundo")},
        // A line break typed at the top of the sheet left the preview's first paragraph empty,
        // and what printing was handed lost that paragraph's alignment and line height.
        {"de", QStringLiteral("text short 8013\nshow preview\nset include_key -4\nset task_show_credits -4\n"
                              "show source\nselect-all-delete\nshow preview\nset include_task -1\n"
                              "type-preview 307 \"\\nOK \"")},
    });
}

// ---- the long runs and replays, on demand ----

// KESTRO_DIFF_SEEDS seeds (20 by default) of 80 steps on the short texts, and a fifth as many of
// 16 steps on the 200-page text; every seed is played, each failing one reported.
TEST_F(EditorDifferential, ManySeedsFromTheEnvironment)
{
    const int seeds = seeds_from_the_environment();
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    for (int seed = 100; seed < 100 + seeds; ++seed)
        check_script(QStringLiteral("seed%1").arg(seed),
                     random_script(unsigned(seed), 80, opening(false, seed), left_out()), ignored());
    for (int seed = 100; seed < 100 + std::max(seeds / 5, 1); ++seed)
        check_script(QStringLiteral("long-seed%1").arg(seed),
                     random_script(unsigned(seed), 16, opening(true), left_out()), ignored());
}

TEST_F(EditorDifferential, ReplayFromTheEnvironment)
{
    replay_from_the_environment(&random_script);
}

// The whole window's: KESTRO_DIFF_SEEDS seeds of 60 steps on the short texts, every other one in
// German, and a tenth as many of 12 steps on the 200-page text.
TEST_F(WindowDifferential, ManySeedsFromTheEnvironment)
{
    const int seeds = seeds_from_the_environment();
    for (int seed = 100; seed < 100 + seeds; ++seed) {
        platform::Bundle::main().setLanguage(seed % 2 ? QStringLiteral("de") : QStringLiteral("en"));
        check_script(QStringLiteral("window-seed%1").arg(seed),
                     random_window_script(unsigned(seed), 60, opening(false, seed), left_out()), ignored());
    }
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    for (int seed = 100; seed < 100 + std::max(seeds / 10, 1); ++seed)
        check_script(QStringLiteral("window-long-seed%1").arg(seed),
                     random_window_script(unsigned(seed), 12, opening(true), left_out()), ignored());
}

TEST_F(WindowDifferential, ReplayFromTheEnvironment)
{
    replay_from_the_environment(&random_window_script);
}

// ---- the scripts' text ----

// The script's text form reads back as written, so a printed script replays what ran.
TEST(WindowScript, ReadsBackAsWritten)
{
    for (const std::vector<Step> &steps :
         {random_script(7, 200, opening(false, 2)), random_window_script(7, 300, opening(true))}) {
        const std::optional<std::vector<Step>> read = parse_script(script_text(steps));
        ASSERT_TRUE(read);
        EXPECT_EQ(script_text(*read), script_text(steps));
    }
}

// A line that is no step is refused, naming the line, rather than read as another step.
TEST(WindowScript, RefusesALineThatIsNoStep)
{
    const QStringList lines = {
        QStringLiteral("type five \"x\""),
        QStringLiteral("nth 7 aply"),
        QStringLiteral("nth 7"),
        QStringLiteral("undo 3"),
        QStringLiteral("type 500"),
        QStringLiteral("type 500 unquoted"),
        QStringLiteral("type 500 \"open"),
        QStringLiteral("type 500 \"x\" 3"),
        QStringLiteral("type 500 \"a\"b\""),
        QStringLiteral("gap 120"),
        QStringLiteral("click 700 \"x\""),
        QStringLiteral("fly 3"),
        QStringLiteral("text medium 2"),
        QStringLiteral("text short"),
        QStringLiteral("text long \"x\""),
        QStringLiteral("show sidebar"),
        QStringLiteral("field name \"x\""),
        QStringLiteral("set gap_colour 1"),
        QStringLiteral("set include_key one"),
        QStringLiteral("type-preview \"x\" 300"),
    };
    for (const QString &line : lines) {
        QString problem;
        EXPECT_FALSE(parse_script(QStringLiteral("text short 0\nundo\n") + line, &problem)) << line.toStdString();
        EXPECT_TRUE(problem.startsWith(QStringLiteral("line 3, \"%1\": ").arg(line)))
            << line.toStdString() << ": " << problem.toStdString();
    }
}

}  // namespace
