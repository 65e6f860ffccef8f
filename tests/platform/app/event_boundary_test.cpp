/*
 * Checks that an exception thrown inside an action becomes a report and a false result instead of
 * passing into Qt's event handling. The first half goes through a real button click with a
 * reporter of its own, the second calls the boundary directly and reads the message log.
 */
#include "message_capture.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/control.hpp"
#include "platform/app/event_boundary.hpp"

#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Throwing : public QObject, public platform::ActionResponder {
public:
    bool performAction(const QString &, QObject *) override
    {
        throw std::runtime_error("the text could not be gapped");
    }
};

}  // namespace

TEST(EventBoundary, AnExceptionFromAControlsActionIsReportedAndStopsThere)
{
    QStringList reports;
    const auto former = platform::EventBoundary::setReporter(
        [&reports](const QString &action, const QString &message) { reports.append(action + ": " + message); });
    QPushButton button;
    Throwing target;
    platform::Control *control = platform::controlFor(&button);
    control->setAction("gap_words");
    control->setTarget(&target);
    button.click();  // would end the program if the exception reached Qt
    // The boundary passes "QPushButton gap_words" as the action, widget class before action name;
    // the lambda above adds the colon and the message.
    EXPECT_EQ(reports, QStringList{"QPushButton gap_words: the text could not be gapped"});
    EXPECT_TRUE(platform::EventBoundary::run("nothing", [] {}));
    // The lambda holds a reference to the local list, so it must not stay installed after the
    // test; the log checks below also need the former reporter back.
    platform::EventBoundary::setReporter(former);

    MessageCapture capture;
    EXPECT_FALSE(platform::EventBoundary::run("Export", [] { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(capture.messages(), QStringList{"Export failed: disk full"});
    EXPECT_EQ(capture.categories(), QStringList{"platform"});
}
