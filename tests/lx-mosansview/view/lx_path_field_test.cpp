/*
 * Drives a path field that a container builds from a description map: Tab completion against a
 * real temporary folder, the existence check with its alert, and the order of check, action and
 * binding on Return. The fixture swaps the static alert presenter for a recorder, so alerts can be
 * counted without a modal dialog, and puts the former one back on teardown. Completion and the
 * check are called directly for their edge cases, while key events and emitted signals test how
 * the widget reaches them.
 */
#include "view_test_support.hpp"

#include "mosansview/view/lx_path_field.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A folder with one visible file, one visible folder in its own folder, and a hidden file; a path
// field in a shown window; and an alert that records instead of blocking.
class PathFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QFile(root + "/alpha.txt").open(QIODevice::WriteOnly);
        QDir(root).mkpath("nest/beta");
        QFile(root + "/nest/.hidden").open(QIODevice::WriteOnly);
        // The presenter is static and this one captures the fixture, so it must not outlive the
        // test; that is why the former one is kept. The text is recorded before during_alert runs,
        // so an alert raised from inside the hook would be counted as well.
        former = LXPathField::set_alert_presenter([this](const QString &message, const QString &informative) {
            alerts.append(message + " | " + informative);
            if (during_alert)
                during_alert();
        });
        container.widget.show();
        container.mixin->create_contained_subviews(
            QVariantList{QVariantMap{{"var_title", "export_folder"},
                                     {"viewtype", "pathfield"},
                                     {"action", "chosen:"},
                                     {"action_target", QVariant::fromValue<QObject *>(&actions)},
                                     {"bind", bind_to(model, "export_folder")}}});
        field = qobject_cast<LXPathField *>(container.mixin->get_view("export_folder"));
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override { LXPathField::set_alert_presenter(former); }

    QTemporaryDir dir;
    QString root;
    ViewTestModel model;
    TestContainer container;
    ActionCounter actions;
    LXPathField *field = nullptr;
    QStringList alerts;
    std::function<void()> during_alert;
    LXPathField::AlertPresenter former;
};

}  // namespace

TEST_F(PathFieldTest, TabCompletesToTheFirstMatchingEntry)
{
    // Completion drops trailing blanks and ends a folder with a slash: "/ne  " becomes "/nest/",
    // and completing that goes one level on to "/nest/beta/". A name that is already complete
    // counts as a match.
    struct Case {
        QString typed;
        QString completed;  // a null text: no match, the text stays and the field beeps
    };
    const Case cases[] = {
        {root + "/al", root + "/alpha.txt"},
        {root + "/alpha.txt", root + "/alpha.txt"},
        {root + "/ne  ", root + "/nest/"},
        {root + "/nest/", root + "/nest/beta/"},  // never a name that begins with "."
        {root + "/AL", QString()},                // names keep their case
        {root + "/nest/.hid", root + "/nest/.hidden"},
        {"~/", QString()},  // no home expansion
    };
    for (const Case &c : cases) {
        field->setText(c.typed);
        EXPECT_EQ(field->complete_path(), !c.completed.isNull()) << c.typed.toStdString();
        EXPECT_EQ(field->text(), c.completed.isNull() ? c.typed : c.completed) << c.typed.toStdString();
    }
    field->setFocus();
    field->setText(root + "/al");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), root + "/alpha.txt");
}

TEST_F(PathFieldTest, TheCheckTakesTheTextAsTypedAndAlertsOnce)
{
    for (const QString &path : {root, root + "/alpha.txt"}) {
        field->setText(path);
        EXPECT_TRUE(field->check_filepath());
    }
    EXPECT_TRUE(alerts.isEmpty());
    // A trailing blank makes this a different path for the check, although completion ignores it.
    // Four failing texts give four alerts, one for each call.
    for (const QString &path : {root + "/alpha.txt ", root + "/missing", QString("~"), QString("")}) {
        field->setText(path);
        EXPECT_FALSE(field->check_filepath()) << path.toStdString();
    }
    ASSERT_EQ(alerts.size(), 4);
    EXPECT_EQ(alerts.first(), "Invalid file path. | Please choose a valid file path.");
}

TEST_F(PathFieldTest, ReturnPassesTheExistenceCheckBeforeTheActionAndTheBinding)
{
    model.undo.closeEventGroup();
    field->setText(root + "/missing");
    // One Return both submits the text and ends the editing. The setting still holds "/", its
    // value before the test typed anything.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(actions.count, 0);
    EXPECT_EQ(alerts.size(), 1) << "Return and the end of editing it causes alert once";
    EXPECT_EQ(model.value_of("export_folder").toString(), "/") << "an invalid path is not written";

    field->setText(root);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(actions.count, 1);
    EXPECT_EQ(model.value_of("export_folder").toString(), root);
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(PathFieldTest, TheAlertDoesNotReenterTheEndOfEditing)
{
    // The hook runs while the outer signal is still being handled. Without a guard in the field,
    // each alert would start another check and so another alert, without end.
    during_alert = [this] { emit field->editingFinished(); };  // the modal alert takes the focus
    field->setText(root + "/missing");
    emit field->editingFinished();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(actions.count, 0);
}
