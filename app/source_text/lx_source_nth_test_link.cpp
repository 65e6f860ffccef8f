/*
 * Joins the test controller, the rewriter and the view while a preview runs. The controller calls
 * back through two functions, one to write a preview text and one to admit a text, and the
 * rewriter answers both; the controller's mode signal switches the view's read-only state.
 * Controller and view are held by guarded pointers, so either may be destroyed before the link.
 */
#include "source_text/lx_source_nth_test_link.hpp"

#include "linguistics/lx_nth_test_controller.hpp"
#include "platform/foundation/text_storage.hpp"
#include "source_text/lx_source_text_rewriter.hpp"
#include "source_text/lx_source_text_view.hpp"

LXSourceNthTestLink::LXSourceNthTestLink(LXSourceTextRewriter &rewriter) : rewriter_(rewriter) {}

LXSourceNthTestLink::~LXSourceNthTestLink()
{
    if (controller_)
        controller_->set_admission({});
    QObject::disconnect(preview_connection_);
    QObject::disconnect(reset_connection_);
}

void LXSourceNthTestLink::set_text_storage(platform::TextStorage *storage)
{
    // Cut before the null check, so that passing none also ends the following of the former
    // storage.
    QObject::disconnect(reset_connection_);
    if (!storage)
        return;
    reset_connection_ = connect(storage, &platform::TextStorage::stringReset, this, [this] {
        if (controller_ && controller_->preview_mode())
            controller_->nth_abandon();
    });
}

void LXSourceNthTestLink::set_nth_test_controller(LXNthTestController *controller, LXSourceTextView &view)
{
    QObject::disconnect(preview_connection_);
    controller_ = controller;
    view_ = &view;
    // The signal connected below tells only of later changes, so the present state is taken over
    // here; without a controller the view becomes writable.
    view.setReadOnly(controller && !controller->is_text_editable());
    if (!controller)
        return;
    // The writer outlives this link when the test controller does.
    controller->set_preview_writer([link = QPointer<LXSourceNthTestLink>(this)](const QString &text) {
        return link && link->rewriter_.preview_text(text);
    });
    // The editor tells the user why a test is not shown; once it is gone the controller's own
    // rule holds (see the destructor).
    controller->set_admission([link = QPointer<LXSourceNthTestLink>(this)](const QString &text) {
        return link && link->rewriter_.admits(text);
    });
    preview_connection_ =
        connect(controller, &LXNthTestController::preview_mode_changed, this, [this](bool previewing) {
            if (view_)
                view_->setReadOnly(previewing);
        });
}

void LXSourceNthTestLink::end_nth_preview()
{
    if (controller_ && controller_->preview_mode())
        controller_->nth_cancel();
}
