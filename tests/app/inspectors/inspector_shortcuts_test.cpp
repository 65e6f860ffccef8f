// The View menu's inspector shortcuts on the real inspectors of a real window: each opens its
// inspector in the mode of its pane, toggles it when the window already was in that mode, and
// leaves every other inspector as it was; the state reads the same from the triangle and from
// the column the content stands in, and the next click on the title bar acts on it.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "mosansview/lx_inspector/lx_inspector_titlebar.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <gtest/gtest.h>
#include <map>

namespace {

const QString SOURCE_PANE = QStringLiteral("source_inspector_pane");
const QString PREVIEW_PANE = QStringLiteral("preview_inspector_pane");
constexpr LXViewMode SOURCE = LXViewMode::Source;
constexpr LXViewMode PREVIEW = LXViewMode::Preview;

struct Shortcut {
    const char *action;
    QString entry;
    QString pane;
    LXViewMode mode;
};

const std::vector<Shortcut> SHORTCUTS = {
    {"show_nth_test", "nth_word_test", SOURCE_PANE, SOURCE},
    {"show_tagger", "tagger", SOURCE_PANE, SOURCE},
    {"show_ctest", "ctest", SOURCE_PANE, SOURCE},
    {"show_gap_setup", "gap_setup", PREVIEW_PANE, PREVIEW},
    {"show_hint_setup", "hint_setup", PREVIEW_PANE, PREVIEW},
    {"show_task_setup", "task_setup", PREVIEW_PANE, PREVIEW},
};

class InspectorShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LXAppDelegateInterface::set_shared(&delegate_);
        hooks_.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        hooks_.make_current = [this](platform::DocumentWindowController *made) {
            delegate_.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(made));
        };
        document_ = std::make_unique<LXKestroDocument>();
        document_->setString(QStringLiteral("One two three. Four five six."));
        document_->makeWindowControllers();
        controller_ = dynamic_cast<LXKestroWindowController *>(document_->window_controller());
        ASSERT_NE(controller_, nullptr);
    }
    void TearDown() override
    {
        document_->close();
        document_.reset();
        LXAppDelegateInterface::set_shared(nullptr);
    }

    LXInspectorView *inspector(const Shortcut &shortcut) const
    {
        LXSidebarScrollView *scroll = controller_->sidebar_view()->side_scroll();
        LXMosaNSView *pane = LXMosaNSView::of(scroll->get_view(shortcut.pane));
        return pane ? qobject_cast<LXInspectorView *>(pane->get_view(shortcut.entry)) : nullptr;
    }
    // Expanded, read from the triangle; the column must agree.
    bool expanded(const Shortcut &shortcut) const
    {
        LXInspectorView *view = inspector(shortcut);
        const bool by_triangle = view->is_visible();
        EXPECT_EQ(view->shows_content(), by_triangle) << shortcut.entry.toStdString();
        return by_triangle;
    }

    AppDelegate delegate_;
    LXDocumentWindowHooks hooks_;
    LXDocumentWindowHooks::Installation installation_{hooks_};
    std::unique_ptr<LXKestroDocument> document_;
    LXKestroWindowController *controller_ = nullptr;
};

TEST_F(InspectorShortcutsTest, EachShortcutOpensOrTogglesOnlyItsOwnInspector)
{
    for (const Shortcut &shortcut : SHORTCUTS)
        ASSERT_NE(inspector(shortcut), nullptr) << shortcut.entry.toStdString();
    // From the other mode the inspector opens (even a collapsed one), in its own mode it toggles.
    for (const Shortcut &shortcut : SHORTCUTS) {
        SCOPED_TRACE(shortcut.action);
        controller_->change_view_mode(shortcut.mode == SOURCE ? PREVIEW : SOURCE);
        inspector(shortcut)->toggle_content(nullptr, true);  // collapsed before
        std::map<QString, bool> others;
        for (const Shortcut &other : SHORTCUTS)
            others[other.entry] = expanded(other);

        ASSERT_TRUE(QMetaObject::invokeMethod(&delegate_, shortcut.action));
        EXPECT_EQ(controller_->current_view_mode(), shortcut.mode);
        EXPECT_EQ(controller_->sidebar_view()->side_scroll()->shown_pane(),
                  controller_->sidebar_view()->side_scroll()->get_view(shortcut.pane));
        EXPECT_TRUE(expanded(shortcut));

        ASSERT_TRUE(QMetaObject::invokeMethod(&delegate_, shortcut.action));
        EXPECT_EQ(controller_->current_view_mode(), shortcut.mode);
        EXPECT_FALSE(expanded(shortcut));
        // The title bar acts on the state the shortcut left: one click opens it again.
        inspector(shortcut)->titlebar()->click();
        EXPECT_TRUE(expanded(shortcut));

        for (const Shortcut &other : SHORTCUTS) {
            if (other.entry != shortcut.entry)
                EXPECT_EQ(expanded(other), others[other.entry]) << other.entry.toStdString();
        }
    }
}

}  // namespace
