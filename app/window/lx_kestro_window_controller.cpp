// The window controller's life with its document: it makes, shows, closes and releases the window,
// builds the views once and reports what the document could not use. Its view modes, preview refresh
// and Edit menu commands are in lx_kestro_window_controller_modes.cpp.

#include "window/lx_kestro_window_controller.hpp"

#include "base/kestro_logging.hpp"
#include "document/lx_kestro_document.hpp"
#include "export/lx_print_info.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/responder_chain.hpp"
#include "preview/lx_preview_panels.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace {

const QString kSidebarView = QStringLiteral("sidebar_view");
const QString kScrollView = QStringLiteral("scroll_view");

}  // namespace

std::unique_ptr<LXKestroWindowController> LXKestroWindowController::create_window_controller()
{
    auto controller = std::make_unique<LXKestroWindowController>();
    // The window is made now and shown by the first showWindow, which follows in the same call
    // of the document: showing it empty first would only cost a layout pass.
    controller->window();
    return controller;
}

LXKestroWindowController::LXKestroWindowController()
{
    connect(&preview_, &LXWindowPreview::changes_changed, this, &LXKestroWindowController::show_changed_state);
}

LXKestroWindowController::~LXKestroWindowController()
{
    edit_menu_.stop_following_undo();
    platform::setNextResponder(this, nullptr);
    release_window();
}

void LXKestroWindowController::release_window()
{
    if (!window_)
        return;
    LXEditorWindow *window = window_.data();
    window_.clear();
    edit_menu_.set_items({});
    window->removeEventFilter(this);
    window->set_window_controller(nullptr);
    platform::setNextResponder(window, nullptr);
    // The window may be the one whose closing closed the document: it goes once its event is over.
    if (window->is_closing())
        window->deleteLater();
    else
        delete window;
}

// ---- document ----

void LXKestroWindowController::setDocument(platform::Document *document)
{
    if (document_ == document)
        return;
    edit_menu_.stop_following_undo();
    QObject::disconnect(notes_connection_);
    QObject::disconnect(write_connection_);
    QObject::disconnect(edited_connection_);
    QObject::disconnect(saved_connection_);
    document_ = document;
    platform::setNextResponder(this, document);
    if (auto *kestro = dynamic_cast<LXKestroDocument *>(document)) {
        notes_connection_ = connect(kestro, &LXKestroDocument::contents_replaced, this, [this] {
            if (configured_)
                report_setting_notes();
        });
        write_connection_ =
            connect(kestro, &LXKestroDocument::will_write, this, &LXKestroWindowController::end_pending_text_preview);
    }
    // Print, Page Setup… and the exports answer for the document, after it in the chain; what
    // they print or write as RTF is this window's preview.
    if (LXExportResponder *responder = LXExportResponder::install(dynamic_cast<LXKestroDocument *>(document)))
        responder->set_preview_provider(&preview_, &preview_);
    if (configured_)
        edit_menu_.follow_undo_of(kestro_document());
}

LXDocumentInterface *LXKestroWindowController::document() const
{
    if (!document_ || document_->isClosed())
        return nullptr;
    return dynamic_cast<LXDocumentInterface *>(document_.data());
}

LXKestroDocument *LXKestroWindowController::kestro_document() const
{
    return dynamic_cast<LXKestroDocument *>(document());
}

platform::Document *LXKestroWindowController::platform_document() const
{
    return document_;
}

LXSourceTextConfig *LXKestroWindowController::source_text_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->source_text_config() : nullptr;
}

LXTextProcessingConfig *LXKestroWindowController::text_processing_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->text_processing_config() : nullptr;
}

// ---- window ----

LXEditorWindow *LXKestroWindowController::window()
{
    if (!window_) {
        window_ = LXEditorWindow::create_window();
        edit_menu_.set_items(window_->edit_menu_actions());
        platform::setNextResponder(window_, this);
    }
    return window_;
}

void LXKestroWindowController::showWindow()
{
    const bool first_show = !configured_;
    if (first_show) {
        configure();
        hand_over_text();
        src_text_controller_->update_text_coloring();
        if (document_) {
            platform::DocumentInteraction::bindWindowTitle(window_, document_);
            // After the title's binding, which follows the document alone.
            edited_connection_ = connect(document_, &platform::Document::documentEditedChanged, this,
                                         &LXKestroWindowController::show_changed_state);
            saved_connection_ =
                connect(document_, &platform::Document::didSave, this, &LXKestroWindowController::document_saved);
        }
        edit_menu_.follow_undo_of(kestro_document());
        edit_menu_.follow_source(src_text_controller_.get());
    }
    window()->show();
    // The offscreen platform of the tests cannot raise a window and says so at every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window_->raise();
    window_->activateWindow();
    // A new, opened or template window takes typing in its text at once, not in the first
    // control of the sidebar.
    if (first_show) {
        focus_document_view();
        report_setting_notes();
    }
}

void LXKestroWindowController::report_setting_notes()
{
    LXKestroDocument *document = kestro_document();
    const QStringList notes = document ? document->take_setting_notes() : QStringList();
    if (notes.isEmpty())
        return;
    const QString what = loc_str(QStringLiteral("Some settings of “%@” could not be used and are at their defaults."),
                                 document->displayName());
    qCWarning(kestroLog, "%s %s", qUtf8Printable(what), qUtf8Printable(notes.join(u' ')));
    // One paragraph for each setting, so that each reads on its own.
    const QString paragraphs = QStringLiteral("\n\n");
    platform::Panels::current().showNotice(
        window_, what,
        notes.join(paragraphs) + paragraphs +
            loc_str(QStringLiteral("Saving the document stores the values now in use.")));
}

void LXKestroWindowController::show_changed_state()
{
    if (!window_ || !document_)
        return;
    const bool edited = document_->isDocumentEdited();
    const bool preview_changed = preview_.preview_holds_changes();
    if (!preview_changed)
        unsaved_preview_told_ = false;
    window_->setWindowModified(edited || preview_changed);
    QString note;
    if (preview_changed)
        note = edited ? loc_str(QStringLiteral("changes in the document and in the preview"))
                      : loc_str(QStringLiteral("changes in the preview"));
    platform::DocumentInteraction::setWindowTitleNote(window_, note);
}

void LXKestroWindowController::document_saved()
{
    if (unsaved_preview_told_ || !preview_.preview_holds_changes())
        return;
    unsaved_preview_told_ = true;
    // Once the save is over: a save on closing closes the window first, and it goes without it.
    QTimer::singleShot(0, this, [this] {
        if (!window_ || !document_ || !preview_.preview_holds_changes())
            return;
        platform::Panels::current().showNotice(
            window_, loc_str(QStringLiteral("The changes made in the preview are not part of the document.")),
            loc_str(QStringLiteral("Saving stored the text and the settings. What was typed or formatted in the "
                                   "preview is printed and goes into the PDF and the RTF file, but it is not saved; "
                                   "a change of the text or a setting makes the preview anew without it.")));
    });
}

bool LXKestroWindowController::shouldCloseWindow()
{
    if (!preview_.preview_holds_changes())
        return true;
    return LXPreviewPanels::current().confirm_close_losing_changes(window_,
                                                                   document_ ? document_->displayName() : QString());
}

QString LXKestroWindowController::changesLostWithWindow()
{
    if (!preview_.preview_holds_changes())
        return {};
    return loc_str(QStringLiteral("The changes made in the preview of “%@” are lost either way: saving keeps the "
                                  "text and the settings, not what was typed or formatted in the preview. To keep "
                                  "those changes, print the exercise or export it as RTF first."),
                   document_ ? document_->displayName() : QString());
}

void LXKestroWindowController::focus_document_view()
{
    if (QWidget *shown = scroll_view() ? scroll_view()->documentView() : nullptr)
        shown->setFocus(Qt::OtherFocusReason);
}

void LXKestroWindowController::close()
{
    edit_menu_.stop_following_undo();
    if (window_)
        window_->close_for_document();
}

bool LXKestroWindowController::configure()
{
    text_processor_ = std::make_unique<LXTextProcessor>();
    init_views();
    configure_views();
    place_views();
    constrain_views();
    window()->installEventFilter(this);
    show_source_view();
    QWidget *counter = sidebar_view()->get_view(LXSidebarView::COUNTER);
    if (auto *panel = qobject_cast<LXCounterView *>(counter))
        connect(src_text_controller_.get(), &LXSourceTextviewController::statistics_changed, panel,
                &LXCounterView::show_statistics);
    src_text_controller_->set_outline_view_outlet(counter);
    if (LXKestroDocument *doc = kestro_document())
        preview_.follow(*doc);
    window_->set_window_controller(this);
    configured_ = true;
    return true;
}

void LXKestroWindowController::hand_over_text()
{
    if (LXKestroDocument *doc = kestro_document())
        src_text_controller_->set_text_storage(doc->text_storage());
}

void LXKestroWindowController::init_views()
{
    LXMosaNSView::make_mosa_nsview(window()->content_view());

    // The sidebar belongs to this window: its mode switch asks this controller, whichever window
    // is current, and its inspectors are made for this window's document.
    add_contained_subview(LXSidebarView::create(static_cast<LXWindowControllerInterface *>(this)), kSidebarView);

    add_contained_subview(new LXScrollView, kScrollView);

    src_text_controller_ = std::make_unique<LXSourceTextviewController>();
    src_text_controller_->set_owner(static_cast<LXWindowControllerInterface *>(this));
    preview_.set_controller(std::make_unique<LXPreviewTextviewController>());
    // The preview is one sheet of the document's page layout wide and follows Page Setup….
    LXPreviewTextviewController *preview = preview_.controller();
    preview->set_page_size_source([this] {
        LXKestroDocument *doc = kestro_document();
        return doc ? LXPrintInfo::of(*doc).page_layout().fullRectPoints().size() : QSizeF();
    });
    if (LXKestroDocument *doc = kestro_document())
        connect(&LXPrintInfo::of(*doc), &LXPrintInfo::page_layout_changed, preview,
                &LXPreviewTextviewController::page_layout_changed);
}

void LXKestroWindowController::configure_views()
{
    scroll_view()->configure();
}

void LXKestroWindowController::place_views()
{
    scroll_view()->setDocumentView(src_text_controller_->view());
}

void LXKestroWindowController::constrain_views()
{
    scroll_view()->remove_all_constraints();
    LXMosaNSView::of(window()->content_view())
        ->add_constraints(QVariantList{
            QStringLiteral("V:|-(0)-[sidebar_view]-(0)-|"),
            QStringLiteral("V:|-(0)-[scroll_view]-(0)-|"),
            QStringLiteral("H:|-(0)-[sidebar_view(280)]-(0)-[scroll_view]-(0)-|"),
        });
}

void LXKestroWindowController::add_contained_subview(QWidget *view, const QString &name)
{
    add_view_to_container(view, name);
    add_subview(view, name);
}

void LXKestroWindowController::add_subview(QWidget *view, const QString &name)
{
    LXMosaNSView::of(window()->content_view())->add_contained_subview(view, name);
}

LXScrollView *LXKestroWindowController::scroll_view() const
{
    return qobject_cast<LXScrollView *>(get_view(kScrollView));
}

LXSidebarView *LXKestroWindowController::sidebar_view() const
{
    return qobject_cast<LXSidebarView *>(get_view(kSidebarView));
}

void LXKestroWindowController::set_preview_text_controller(std::unique_ptr<LXPreviewTextviewController> controller)
{
    preview_.set_controller(std::move(controller));
}

QString LXKestroWindowController::container_name()
{
    return window_ ? window_->windowTitle() : QString();
}

// ---- key window ----

void LXKestroWindowController::did_become_key_window()
{
    if (LXAppDelegateInterface *delegate = LXAppDelegateInterface::shared())
        delegate->set_current_window_controller(this);
}

bool LXKestroWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.data() && event->type() == QEvent::WindowActivate)
        did_become_key_window();
    // Before the window asks whether to save: the question and the save see the teacher's text.
    if (watched == window_.data() && event->type() == QEvent::Close)
        end_pending_text_preview();
    return QObject::eventFilter(watched, event);
}
