// The source editor of a document window against a fresh window: random scripts of what a teacher
// does (typing German and Hebrew letters, Return, Backspace over gap markers, Ctrl+G, undo and redo,
// paging, pasting marked-up text, the gap commands of the menu and the sidebar, Revert to Saved, a
// resize, scrolling), sent as real keys, clicks and wheel turns where the teacher uses them. After
// every step the window must show what a fresh window opened on the same text shows, at the same
// size, caret and scroll position: the same figures, scroll bar, caret, paragraphs and their
// colours, repeat tints and pixels (see shown_editor.hpp).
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
// A failure names the seed, the step and the script up to it (editor_script.hpp). Replay one with
//   KESTRO_DIFF_SCRIPT=file-or-text  (or KESTRO_DIFF_SEED=n [KESTRO_DIFF_TEXT=long] [KESTRO_DIFF_STEPS=n])
// and ReplayFromTheEnvironment; KESTRO_DIFF_SHRINK=1 cuts the script down to the fewest steps that
// still show the same kind of difference. KESTRO_DIFF_SEEDS sets how many seeds the long run takes;
// KESTRO_DIFF_LEAVE_OUT (step names, separated by commas) keeps kinds of steps out of its scripts
// and the seeded replay's, and KESTRO_DIFF_IGNORE (what differences are about: "tints,pixels")
// keeps kinds of differences out of both runs on demand, to look past a fault already known.
// Pictures of a step whose pixels differ go to KESTRO_SHOTS_DIR (or a temporary folder).

#include "../inspectors/source_inspectors_support.hpp"
#include "window_test_support.hpp"

#include "editor_script.hpp"
#include "gap_forms.hpp"
#include "screenshot_folder.hpp"
#include "shown_editor.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "sidebar/lx_sidebar_view.hpp"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace editor_script;
using window_test::WindowedDocument;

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

// Dialogs answered without a person: notices are kept, Revert is confirmed.
class QuietPanels : public platform::Panels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return true; }
    void showError(QWidget *, const QString &what, const QString &details) override { notices << what + details; }
    void showAbout(QWidget *) override {}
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

// Types `text` one key event per character: ASCII as QTest's keys, anything else as a key that
// carries its letter, as a keyboard with that letter sends it.
void type_keys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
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

// A window on a text, the one the script edits, or a fresh one for comparing.
class DocumentWindow {
public:
    DocumentWindow(window_test::FakeDelegate *delegate, const QString &text)
        : delegate_(delegate), made_(text, delegate)
    {
    }

    LXKestroWindowController *controller() const { return made_.controller; }
    LXEditorWindow *window() const { return made_.controller->window(); }
    LXSourceTextView *view() const { return made_.controller->src_text_controller()->view(); }
    LXKestroDocument *document() const { return made_.document.get(); }
    QScrollBar *scroll_bar() const { return view()->verticalScrollBar(); }

    // The window in front, its editor with the keys, and its controller the current one.
    void activate() const
    {
        delegate_->set_current_window_controller(made_.controller);
        window()->activateWindow();
        (void)QTest::qWaitForWindowActive(window());
        view()->setFocus();
    }

    shown_editor::Shown read() const
    {
        activate();
        return shown_editor::read(view(), made_.controller->sidebar_view()->counter());
    }

    // The edited window resting: the turn's work done, the event's undo group closed, and the
    // text laid out by the window itself. False when it was not laid out in time.
    bool rest() const
    {
        QCoreApplication::processEvents();
        made_.document->undoManager()->closeEventGroup();
        QElapsedTimer waited;
        waited.start();
        while (!laid_out_after_events()) {
            if (waited.hasExpired(LAYOUT_PATIENCE_MS))
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // A fresh window's text laid out at once, as the edited one's is once it rested: laid out
    // whole, then the events that follow from it (a scroll bar shown or hidden, so a new width)
    // handled, again until they change nothing.
    void lay_out_now() const
    {
        for (int round = 0; round < 10 && !laid_out_after_events(); ++round) {
            if (platform::EditorTextLayout *layout = layout_of(view()))
                layout->layoutAll();
        }
    }

    // Whether every paragraph is laid out once the events waiting are handled (the document's
    // new size reaching the scroll bar among them).
    bool laid_out_after_events() const
    {
        // Twice: a layout that a paint event did starts a timer that tells the scroll bar.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const platform::EditorTextLayout *layout = layout_of(view());
        return !layout || layout->isComplete();
    }

    // What the characters in view span.
    std::pair<int, int> in_view() const
    {
        const std::vector<shown_editor::Paragraph> shown = shown_editor::paragraphs_in_view(view());
        if (shown.empty())
            return {0, 0};
        return {shown.front().position, shown.back().position + int(shown.back().text.size())};
    }

    // The place `per_mille` of the way through the characters in view, never inside a surrogate pair.
    int place_in_view(int per_mille) const
    {
        const auto [from, to] = in_view();
        int at = from + int(qint64(to - from) * per_mille / 1000);
        const QString text = view()->document()->toPlainText();
        if (at > 0 && at < text.size() && text[at].isLowSurrogate())
            --at;
        return at;
    }

    // A click at the place; where the click lands elsewhere (between lines, in right-to-left text)
    // the caret is put there as the arrow keys would.
    void put_caret(int position) const
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(position);
        const QPoint at = view()->cursorRect(cursor).center();
        if (view()->viewport()->rect().contains(at))
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        if (view()->textCursor().position() != position || view()->textCursor().hasSelection())
            view()->setTextCursor(cursor);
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

    QAction *item(const char *title) const { return made_.item(title); }

private:
    window_test::FakeDelegate *delegate_;
    WindowedDocument made_;
};

// The edited window and what the script does to it.
class Session {
public:
    using Checkpoint = std::function<void(const QString &)>;

    Session(window_test::FakeDelegate *delegate, const QString &text) : delegate_(delegate), edited_(delegate, text)
    {
        edited_.window()->resize(SIZES[3]);
        edited_.document()->undoManager()->removeAllActions();
    }

    const DocumentWindow &edited() const { return edited_; }

    std::tuple<QString, int, int> text_and_caret() const
    {
        const QTextCursor caret = edited_.view()->textCursor();
        return {edited_.document()->source_string(), caret.anchor(), caret.position()};
    }

    void run(const Step &step, const Checkpoint &checkpoint)
    {
        edited_.activate();
        if (!edit_by_keys(step) && !move_the_view(step))
            use_a_command(step, checkpoint);
    }

    // What differs between the edited window, resting, and a fresh window on its text.
    QStringList compare(bool keyed) const
    {
        QStringList found;
        if (!edited_.rest())
            found << QStringLiteral("unfinished layout: %1 ms after the last change %2 of %3 paragraphs have no lines")
                         .arg(LAYOUT_PATIENCE_MS)
                         .arg(paragraphs_without_lines(edited_.view()->document()))
                         .arg(edited_.view()->document()->blockCount());
        const shown_editor::Shown edited = edited_.read();
        if (keyed && !edited_.view()->viewport()->rect().contains(edited.caret))
            found << QStringLiteral("caret out of view: at %1 %2 in a view of %3x%4 scrolled to %5")
                         .arg(edited.position)
                         .arg(shown_editor::rect_text(edited.caret))
                         .arg(edited_.view()->viewport()->width())
                         .arg(edited_.view()->viewport()->height())
                         .arg(edited.scroll_value);
        // Either way of showing such a text is right only where it holds: a scroll bar shown for
        // what does not fit, none for what does.
        if (edited.scroll_bar_shown != (edited.scroll_maximum > 0))
            found << QStringLiteral("scroll bar: %1 for a range of 0..%2")
                         .arg(edited.scroll_bar_shown ? "shown" : "hidden")
                         .arg(edited.scroll_maximum);
        const shown_editor::Shown fresh = fresh_reading(edited);
        found << shown_editor::differences(edited, fresh);
        last_pictures_ = {edited.picture, fresh.picture};
        edited_.activate();
        return found;
    }

    const std::pair<QImage, QImage> &last_pictures() const { return last_pictures_; }

private:
    // A fresh window on the edited text, at the edited window's size, with its selection, scrolled
    // as far, read after laying out all its text.
    shown_editor::Shown fresh_reading(const shown_editor::Shown &edited) const
    {
        DocumentWindow fresh(delegate_, edited_.document()->source_string());
        fresh.window()->resize(edited_.window()->size());
        fresh.lay_out_now();
        QTextCursor cursor(fresh.view()->document());
        cursor.setPosition(std::min(edited.anchor, fresh.view()->document()->characterCount() - 1));
        cursor.setPosition(std::min(edited.position, fresh.view()->document()->characterCount() - 1),
                           QTextCursor::KeepAnchor);
        fresh.view()->setTextCursor(cursor);
        // While the n-th word test shows its gaps the editor takes no keys, and shows no caret.
        fresh.view()->setReadOnly(edited_.view()->isReadOnly());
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

    // The steps a teacher makes with the keyboard (and a click to put the caret); false for others.
    bool edit_by_keys(const Step &step)
    {
        LXSourceTextView *view = edited_.view();
        switch (step.kind) {
        case Kind::Type:
            edited_.put_caret(edited_.place_in_view(step.a));
            type_keys(view, step.text);
            return true;
        case Kind::Return:
            edited_.put_caret(edited_.place_in_view(step.a));
            QTest::keyClick(view, Qt::Key_Return);
            return true;
        case Kind::BackspaceMarker:
            backspace_after_marker(step.a);
            return true;
        case Kind::Gap:
            edited_.put_caret(edited_.place_in_view(step.a));
            for (int i = 0; i < step.b; ++i)
                QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
            return true;
        case Kind::Undo:
        case Kind::Redo:
            QTest::keyClick(view, Qt::Key_Z,
                            step.kind == Kind::Undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            return true;
        case Kind::SelectAllDelete:
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_Delete);
            return true;
        case Kind::Paste:
            QApplication::clipboard()->setText(step.text);
            edited_.put_caret(edited_.place_in_view(step.a));
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            return true;
        default:
            return false;
        }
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
            edited_.put_caret(edited_.place_in_view(step.a));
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
            edited_.document()->saveToURL(folder_.filePath(QStringLiteral("Lektion.kestro")));
            break;
        case Kind::Revert:
            // As the File menu offers it: for a saved document with changes.
            if (!edited_.document()->fileURL().isEmpty() && edited_.document()->isDocumentEdited())
                edited_.document()->revertToSaved();
            break;
        default:
            break;
        }
    }

    void backspace_after_marker(int which)
    {
        const auto [from, to] = edited_.in_view();
        const QString text = edited_.view()->document()->toPlainText();
        QList<int> markers;
        for (int i = from; i < to && i < text.size(); ++i)
            if (text[i] == u'_')
                markers << i;
        edited_.put_caret(markers.isEmpty() ? edited_.place_in_view(500) : markers[which % markers.size()] + 1);
        QTest::keyClick(edited_.view(), Qt::Key_Backspace);
    }

    // The slider moved to n shows the test at once; then Apply or Cancel.
    void nth(const Step &step, const Checkpoint &checkpoint)
    {
        LXNthTestViewController *inspector =
            source_inspectors::inspector_of<LXNthTestViewController>(edited_.controller());
        inspector->slider()->setSliderPosition(step.a);
        checkpoint(QStringLiteral("with the slider at %1").arg(step.a));
        edited_.activate();
        click(source_inspectors::pane_button(inspector->confirm_pane(),
                                             step.b ? QStringLiteral("submit") : QStringLiteral("cancel")));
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

    window_test::FakeDelegate *delegate_;
    DocumentWindow edited_;
    QTemporaryDir folder_;
    mutable std::pair<QImage, QImage> last_pictures_;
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

class EditorDifferential : public ::testing::Test {
protected:
    EditorDifferential() : former_panels_(platform::Panels::install(&panels_))
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~EditorDifferential() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(former_flash_time_);
        platform::Panels::install(former_panels_);
    }

    // Plays the script (its first step names the text), comparing after every step and at every
    // checkpoint within one; stops at the first difference. `name` names the pictures.
    Outcome play(const std::vector<Step> &steps, const QString &name, const QStringList &ignored = {})
    {
        if (steps.empty() || steps.front().kind != Kind::Text)
            return {0, QStringLiteral("reading the script"), {QStringLiteral("script: no text line first")}};
        Session session(&delegate_scope_.delegate, text_of(steps.front()));
        Outcome outcome;
        const auto check = [&](int index, const QString &when, bool keyed) {
            if (outcome.failed())
                return;
            QStringList found = session.compare(keyed);
            found.removeIf([&ignored](const QString &d) { return ignored.contains(shown_editor::kind_of(d)); });
            if (found.isEmpty())
                return;
            outcome = {index, when, found};
            keep_pictures(session, name, index, found);
        };
        check(0, QStringLiteral("after opening"), false);
        for (int i = 1; i < int(steps.size()) && !outcome.failed(); ++i) {
            const Step &step = steps[std::size_t(i)];
            const auto before = session.text_and_caret();
            session.run(step, [&](const QString &when) { check(i, when, false); });
            // Keys that changed the text or moved the caret must leave the caret in view.
            check(i, QStringLiteral("after it"), is_keyed(step.kind) && session.text_and_caret() != before);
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

    static std::string report(const QString &name, const std::vector<Step> &steps, const Outcome &outcome)
    {
        const std::vector<Step> played(steps.begin(), steps.begin() + outcome.step + 1);
        QString out = QStringLiteral("%1, step %2 (%3), %4:\n  %5\nscript up to there:\n%6\n")
                          .arg(name)
                          .arg(outcome.step)
                          .arg(to_text(steps[std::size_t(outcome.step)]), outcome.when,
                               outcome.differences.join(QStringLiteral("\n  ")), script_text(played));
        return out.toStdString() + "replay: KESTRO_DIFF_SCRIPT=<the script> test_kestro_ui "
                                   "--gtest_filter=EditorDifferential.ReplayFromTheEnvironment\n";
    }

    // Checks one script, reporting its first difference.
    void check_script(const QString &name, const std::vector<Step> &steps, const QStringList &ignored = {})
    {
        const Outcome outcome = play(steps, name, ignored);
        EXPECT_FALSE(outcome.failed()) << report(name, steps, outcome);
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

    KeptLanguage kept_language_;
    window_test::DelegateScope delegate_scope_;
    window_test::MainMenuScope menu_scope_;
    QuietPanels panels_;
    platform::Panels *former_panels_;
    int former_flash_time_ = QGuiApplication::styleHints()->cursorFlashTime();
};

Step opening(bool long_text, int which = 0)
{
    return Step{Kind::Text, which, long_text ? 1 : 0, {}};
}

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

// ---- the long run and replays, on demand ----

// KESTRO_DIFF_SEEDS seeds (20 by default) of 80 steps on the short texts, and a fifth as many of
// 16 steps on the 200-page text; every seed is played, each failing one reported.
TEST_F(EditorDifferential, ManySeedsFromTheEnvironment)
{
    bool given = false;
    int seeds = qEnvironmentVariableIntValue("KESTRO_DIFF_SEEDS", &given);
    if (!given || seeds <= 0)
        seeds = 20;
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    for (int seed = 100; seed < 100 + seeds; ++seed)
        check_script(QStringLiteral("seed%1").arg(seed),
                     random_script(unsigned(seed), 80, opening(false, seed), left_out()), ignored());
    for (int seed = 100; seed < 100 + std::max(seeds / 5, 1); ++seed)
        check_script(QStringLiteral("long-seed%1").arg(seed),
                     random_script(unsigned(seed), 16, opening(true), left_out()), ignored());
}

// One script: KESTRO_DIFF_SCRIPT (a file or the script's text), or the random script of
// KESTRO_DIFF_SEED on KESTRO_DIFF_TEXT ("long", or the number of a short text; the seed's own by
// default) with KESTRO_DIFF_STEPS steps (40). KESTRO_DIFF_SHRINK=1 cuts a failing one down.
TEST_F(EditorDifferential, ReplayFromTheEnvironment)
{
    std::vector<Step> steps;
    const QString script = qEnvironmentVariable("KESTRO_DIFF_SCRIPT");
    if (!script.isEmpty()) {
        QFile file(script);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : script;
        const std::optional<std::vector<Step>> parsed = parse_script(text);
        ASSERT_TRUE(parsed) << "KESTRO_DIFF_SCRIPT holds a line that is no step";
        steps = *parsed;
    } else if (bool given = false; (void)qEnvironmentVariableIntValue("KESTRO_DIFF_SEED", &given), given) {
        const unsigned seed = qEnvironmentVariable("KESTRO_DIFF_SEED").toUInt();
        const QString text = qEnvironmentVariable("KESTRO_DIFF_TEXT");
        bool numbered = false;
        const int which = text.toInt(&numbered);
        const int count = qEnvironmentVariableIntValue("KESTRO_DIFF_STEPS");
        steps = random_script(seed, count > 0 ? count : 40,
                              opening(text == QLatin1String("long"), numbered ? which : int(seed)), left_out());
    } else {
        GTEST_SKIP() << "set KESTRO_DIFF_SCRIPT or KESTRO_DIFF_SEED to replay a script";
    }
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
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

// The script's text form reads back as written, so a printed script replays what ran.
TEST(EditorScript, ReadsBackAsWritten)
{
    const std::vector<Step> steps = random_script(7, 200, opening(false, 2));
    const std::optional<std::vector<Step>> read = parse_script(script_text(steps));
    ASSERT_TRUE(read);
    EXPECT_EQ(script_text(*read), script_text(steps));
    EXPECT_FALSE(parse_script(QStringLiteral("text short 0\ntype 3 unquoted")));
}

}  // namespace
