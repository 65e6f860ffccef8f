// Every text of the sidebar and of the window's dialogs fits its control, in English and in
// German: each label, button, pop-up entry and field placeholder is measured against the room its
// control gives it, as the control lays it out and paints it. A pop-up that shortens an entry with
// "…" fits; one that cuts a glyph does not. The sidebar is walked in both modes at both of its
// widths (a tall window, and the smallest window, in which the pane may need a scroll bar).
//
// With KESTRO_SHOTS_DIR set, a picture of each scene is written there for looking at.

#include "grabbed_picture.hpp"
#include "painted_combo_label.hpp"
#include "stuck_dialog_closer.hpp"
#include "window_test_support.hpp"

#include "platform/app/qt_panels.hpp"
#include "shell/app_delegate.hpp"
#include "shell/lx_help_window.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "templating/lx_template_chooser.hpp"
#include "templating/lx_template_window.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("Der _Hund_ lief über die _Wiese_. Er sah die Vögel.\n\nZweiter Absatz.");

// The texts of one scene that are wider (or taller) than their controls give room for.
class FitWalker {
public:
    explicit FitWalker(QString scene) : scene_(std::move(scene)) {}

    void walk(QWidget *root)
    {
        if (root->isWindow())
            check_title(root);
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(root))
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget))
                check_label(label);
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                check_button(button);
            else if (auto *popup = qobject_cast<QComboBox *>(widget))
                check_popup(popup);
            else if (auto *field = qobject_cast<QLineEdit *>(widget))
                check_field(field);
        }
    }

    const QStringList &misfits() const { return misfits_; }

private:
    void report(const QWidget *widget, const QString &text, int needed, int room, const char *unit = "wide")
    {
        if (needed <= room)
            return;
        const QString name = widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
        misfits_ << QStringLiteral("%1: %2 \"%3\" needs %4 px %5, has %6")
                        .arg(scene_, QString::fromLatin1(widget->metaObject()->className()) + u' ' + name, text)
                        .arg(needed)
                        .arg(QString::fromLatin1(unit))
                        .arg(room);
    }

    // A window's title in a title bar that also holds an icon and three buttons, each about as
    // wide as the bar is high.
    void check_title(QWidget *window)
    {
        const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        const int needed = QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) + 4 * bar;
        report(window, window->windowTitle(), needed, window->width());
    }

    // A label's lines, or, for one that wraps, its height at its width and its longest word.
    void check_label(QLabel *label)
    {
        const QString text = label->text();
        if (text.isEmpty() || Qt::mightBeRichText(text))
            return;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        if (label->wordWrap()) {
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                report(label, word, metrics.horizontalAdvance(word), room.width());
            report(label, text, label->heightForWidth(label->width()), label->height(), "high");
            return;
        }
        const QSize needed = metrics.size(Qt::TextShowMnemonic, text);
        report(label, text, needed.width(), room.width());
        report(label, text, needed.height(), room.height(), "high");
    }

    // The text beside a check box or radio button, or inside a push button, against the part of
    // the button the style keeps for it.
    void check_button(QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton *>(button)) {
            report(button, text, button->sizeHint().width(), button->width());
            return;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
        report(button, text, needed.width(), room.width());
        report(button, text, needed.height(), room.height(), "high");
    }

    // Every entry as the pop-up paints it when chosen.
    void check_popup(QComboBox *popup)
    {
        const QSignalBlocker quiet(popup);
        const int chosen = popup->currentIndex();
        for (int i = 0; i < popup->count(); ++i) {
            popup->setCurrentIndex(i);
            const PaintedComboLabel label = paintedComboLabel(popup);
            report(popup, label.text, popup->fontMetrics().horizontalAdvance(label.text), label.room);
        }
        popup->setCurrentIndex(chosen);
    }

    // A field's placeholder, and the text of one the user cannot edit (an editable field's own
    // text is the user's, and scrolls).
    void check_field(QLineEdit *field)
    {
        const QString text = field->isReadOnly()       ? field->text()
                             : field->text().isEmpty() ? field->placeholderText()
                                                       : QString();
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(field);
        if (field->hasFrame())
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        // QLineEdit keeps two pixels free at each side of its text.
        const int room = contents.marginsRemoved(field->textMargins()).width() - 4;
        report(field, text, field->fontMetrics().horizontalAdvance(text), room);
    }

    QString scene_;
    QStringList misfits_;
};

void settle(QWidget *widget)
{
    QCoreApplication::sendPostedEvents();
    if (widget->layout())
        widget->layout()->activate();
    QCoreApplication::processEvents();
}

// Walks the scene and, when pictures are asked for, writes one of it.
QStringList walk_scene(QWidget *root, const QString &scene)
{
    settle(root);
    FitWalker walker(scene);
    walker.walk(root);
    picture::grab(root, QStringLiteral("fit-%1").arg(scene));
    return walker.misfits();
}

// Runs `step` on the next modal dialog as soon as it shows.
void when_shown(std::function<void(QDialog *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step(dialog);
        }
    });
    timer->start();
}

// Opens a modal dialog with `open`, readies it with `prepare`, walks it and closes it again.
QStringList walk_modal(const QString &scene, const std::function<void()> &open,
                       const std::function<void(QDialog *)> &prepare = {})
{
    QStringList misfits;
    when_shown([&](QDialog *dialog) {
        if (prepare)
            prepare(dialog);
        misfits = walk_scene(dialog, scene);
        dialog->reject();
    });
    open();
    return misfits;
}

class TextsFit : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override { platform::Bundle::main().setLanguage({}); }
    QString scene(const char *name) const { return QString::fromLatin1(name) + u'-' + QString::fromLatin1(GetParam()); }
};

TEST_P(TextsFit, SidebarInBothModesAtItsWidths)
{
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    LXSidebarView *sidebar = made.controller->sidebar_view();
    QStringList misfits;
    QSet<int> widths;
    for (const QSize size : {QSize(1200, 1400), window->minimumSize()}) {
        window->resize(size);
        for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
            made.controller->change_view_mode(mode);
            settle(window);
            const bool source = mode == LXViewMode::Source;
            QWidget *pane = sidebar->side_scroll()->shown_pane();
            widths << pane->width();
            misfits << walk_scene(sidebar, scene(source ? "sidebar-source" : "sidebar-preview") +
                                               QStringLiteral("-%1").arg(pane->width()));
        }
    }
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
    EXPECT_FALSE(widths.isEmpty());
}

TEST_P(TextsFit, DocumentDialogs)
{
    const StuckDialogCloser stuck_dialogs(std::chrono::seconds(10));
    platform::QtPanels panels;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Lektion.kestro"));
    QDir(dir.path()).mkdir(QStringLiteral("Arbeitsblätter"));
    const QString package = QDir(dir.path()).filePath(QStringLiteral("Lektion.kestro"));
    platform::QtPanels::setPackageExtension(QStringLiteral("kestro"));
    QStringList misfits;
    misfits << walk_modal(scene("ask-to-save"),
                          [&] { panels.askToSaveChanges(nullptr, QStringLiteral("Unbenannt 2")); });
    misfits << walk_modal(scene("revert"), [&] { panels.confirmRevert(nullptr, QStringLiteral("Lektion")); });
    misfits << walk_modal(scene("changed-on-disk"),
                          [&] { panels.confirmSaveOverChangedFile(nullptr, QStringLiteral("Lektion")); });
    misfits << walk_modal(scene("error"), [&] {
        const platform::Bundle &bundle = platform::Bundle::main();
        const QString what = bundle.localizedString(QStringLiteral("The document “%1” could not be saved."));
        panels.showError(nullptr, what.arg(u"Lektion"),
                         bundle.localizedString(
                             QStringLiteral("The package on disk is unchanged, and the document keeps its changes.")));
    });
    // As the program does at its start.
    QCoreApplication::setApplicationVersion(
        platform::Bundle::main().infoValue(QStringLiteral("CFBundleShortVersionString")).toString());
    misfits << walk_modal(scene("about"), [&] { panels.showAbout(nullptr); });
    // The file dialogs in a folder with a package and a folder, once their list is read.
    const auto in_folder = [&dir](QDialog *dialog) {
        static_cast<QFileDialog *>(dialog)->setDirectory(dir.path());
        // The folder is read in the background: its package and its folder are listed later.
        const auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) == 2; }))
            << "the dialog lists " << list->model()->rowCount(list->rootIndex()) << " entries";
    };
    misfits << walk_modal(
        scene("open"), [&] { panels.chooseDocumentsToOpen(nullptr); }, in_folder);
    misfits << walk_modal(
        scene("save"), [&] { panels.chooseSaveLocation(nullptr, package, QStringLiteral("docx")); }, in_folder);
    // Saving onto the package asks first.
    when_shown([&](QDialog *save) {
        when_shown([&](QDialog *replace) {
            misfits << walk_scene(replace, scene("replace"));
            replace->reject();
            QTimer::singleShot(0, save, &QDialog::reject);
        });
        save->accept();
    });
    panels.chooseSaveLocation(nullptr, package, QStringLiteral("kestro"));
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}

TEST_P(TextsFit, TemplateChooserAndHelp)
{
    std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create();
    chooser->showWindow();
    QStringList misfits = walk_scene(chooser->window(), scene("template-chooser"));
    chooser->cancel();
    AppDelegate delegate;
    ASSERT_TRUE(delegate.open_help_url(nullptr));
    misfits << walk_scene(delegate.help_window(), scene("help"));
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGerman, TextsFit, ::testing::Values("en", "de"));

}  // namespace
