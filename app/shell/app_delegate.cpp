/*
 * Holds the state the application's commands depend on: the document controller, the current
 * window controller, and the help and template windows, which are made on first use. Recording a
 * window controller also connects to its document, and the document's end runs
 * forget_window_controller(), which drops the connections and the record together. Command
 * validation reads that record, or the contact address from the bundle, to decide what is enabled.
 * Addresses from the bundle are filtered before they reach the replaceable opener, and text files
 * are returned only when they decode without an error.
 */
#include "shell/app_delegate.hpp"

#include "base/kestro_logging.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/menu_description.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "shell/lx_help_window.hpp"
#include "templating/lx_template_chooser.hpp"

#include <QDesktopServices>
#include <QStringDecoder>
#include <algorithm>

namespace {

// The reserved names for examples and tests (RFC 2606, RFC 6761): an address there is a
// placeholder, never a page someone answers at.
bool is_placeholder_host(const QString &host)
{
    static const QStringList domains = {QStringLiteral("example"),     QStringLiteral("example.com"),
                                        QStringLiteral("example.net"), QStringLiteral("example.org"),
                                        QStringLiteral("invalid"),     QStringLiteral("test")};
    const QString name = host.toLower();
    return std::any_of(domains.begin(), domains.end(),
                       [&name](const QString &domain) { return name == domain || name.endsWith(u'.' + domain); });
}

// The domain an address leads to: its host, or for a mail address the part after the "@".
QString domain_of(const QUrl &url)
{
    // A mailto URL has no host; the mail address is its path. Section -1 is what follows the last
    // "@", or the whole path when there is none.
    if (url.scheme() == QLatin1String("mailto"))
        return url.path().section(u'@', -1);
    return url.host();
}

QUrl url_from_info(const platform::Bundle &bundle, const QString &key)
{
    QUrl url(bundle.infoValue(key).toString(), QUrl::StrictMode);
    // An address without a scheme or a domain is refused like a placeholder, so callers need only
    // test the result for isEmpty().
    if (url.isValid() && !url.scheme().isEmpty() && !domain_of(url).isEmpty() && !is_placeholder_host(domain_of(url)))
        return url;
    return {};
}

}  // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent), url_opener_([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

AppDelegate::~AppDelegate()
{
    forget_window_controller();
}

void AppDelegate::applicationWillFinishLaunching()
{
    buildMenu();
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (platform::Application *application = platform::Application::instance()) {
        // Without an application or its document interaction, the controller set earlier, if any,
        // stays in place.
        if (platform::DocumentInteraction *interaction = application->documentInteraction())
            document_controller_ = &interaction->controller();
    }
}

platform::DocumentController *AppDelegate::document_controller() const
{
    return document_controller_;
}

void AppDelegate::set_document_controller(platform::DocumentController *controller)
{
    document_controller_ = controller;
}

// --- The registry --------------------------------------------------------------------------------

LXWindowControllerInterface *AppDelegate::current_window_controller() const
{
    // current_ is a raw pointer that does not notice its object's deletion, so the QPointer beside
    // it has to be tested before current_ is dereferenced. A controller that has no document
    // counts as none.
    if (!current_object_ || !current_ || !current_->document())
        return nullptr;
    return current_;
}

void AppDelegate::set_current_window_controller(LXWindowControllerInterface *controller)
{
    // The address alone is not enough: a new controller may be allocated where a destroyed one
    // was, and then current_object_ is null and the new one has to be recorded with its own
    // connections.
    if (controller == current_ && current_object_)
        return;
    // The former record goes before any early return below, so passing null clears it. It also
    // cuts the old document's connections, which would otherwise wipe the new record when that
    // document closes.
    forget_window_controller();
    if (!controller)
        return;
    // Held weakly: the record ends with the controller and with its document.
    auto *object = dynamic_cast<QObject *>(controller);
    // The interfaces are not QObjects by type, so the cast crosses over to the QObject side of the
    // object; a null document gives null here and nothing is recorded.
    auto *document = dynamic_cast<QObject *>(controller->document());
    if (!object || !document)
        return;
    current_object_ = object;
    current_ = controller;
    if (auto *platform_document = qobject_cast<platform::Document *>(document))
        document_closed_ =
            connect(platform_document, &platform::Document::didClose, this, &AppDelegate::forget_window_controller);
    // Connected for every document, as the only notice from one that is not a platform::Document
    // or is deleted without didClose.
    document_destroyed_ = connect(document, &QObject::destroyed, this, &AppDelegate::forget_window_controller);
}

// May run with nothing recorded, as on the first registration: disconnecting an empty connection
// does nothing.
void AppDelegate::forget_window_controller()
{
    disconnect(document_closed_);
    disconnect(document_destroyed_);
    current_object_.clear();
    current_ = nullptr;
}

int AppDelegate::number_of_open_documents() const
{
    if (!document_controller_)
        return 0;
    return int(document_controller_->documents().size());
}

bool AppDelegate::validateAction(const QString &selector) const
{
    // A new command that acts on the current window has to be listed here, since a selector not
    // named in this method is reported as enabled.
    static const QStringList needs_window = {
        QStringLiteral("show_nth_test"),
        QStringLiteral("show_tagger"),
        QStringLiteral("show_ctest"),
        QStringLiteral("show_gap_setup"),
        QStringLiteral("show_hint_setup"),
        QStringLiteral("show_task_setup"),
        QStringLiteral("add_debug_text"),
        QStringLiteral("add_debug_text_de"),
        QStringLiteral("add_debug_text_en"),
        QStringLiteral("add_docu_text"),
        QStringLiteral("add_numbered_debug_text"),
        QStringLiteral("add_paragraphs_debug_text"),
        QStringLiteral("add_mc_debug_text"),
        QStringLiteral("debugLogCaretPosition"),
        QStringLiteral("debug_src_text_view"),
    };
    if (needs_window.contains(selector))
        return current_window_controller() != nullptr;
    if (selector == QLatin1String("open_contact_url:"))
        return !contact_url().isEmpty();
    return true;
}

// --- Help and contact pages ----------------------------------------------------------------------

void AppDelegate::set_url_opener(UrlOpener opener)
{
    url_opener_ = std::move(opener);
}

QUrl AppDelegate::help_url()
{
    return LXHelpWindow::manual_url();
}

QUrl AppDelegate::contact_url(const platform::Bundle &bundle)
{
    return url_from_info(bundle, QStringLiteral("LXContactURL"));
}

QUrl AppDelegate::contact_url()
{
    return contact_url(platform::Bundle::main());
}

bool AppDelegate::open_url(const QUrl &url)
{
    // An empty address or an empty opener gives false; calling an empty std::function would throw.
    if (url.isEmpty() || !url_opener_)
        return false;
    return url_opener_(url);
}

LXHelpWindow *AppDelegate::help_window()
{
    if (!help_window_)
        help_window_ = std::make_unique<LXHelpWindow>();
    return help_window_.get();
}

bool AppDelegate::open_help_url(QObject *)
{
    // The manual is shown in the application's own help window and does not pass through
    // url_opener_, unlike the contact page.
    return help_window()->show_manual();
}

bool AppDelegate::open_contact_url(QObject *)
{
    return open_url(contact_url());
}

// --- Template chooser ----------------------------------------------------------------------------

LXTemplateChooser *AppDelegate::template_window()
{
    if (!template_chooser_)
        template_chooser_ = LXTemplateChooser::create();
    return template_chooser_.get();
}

void AppDelegate::open_template_window()
{
    template_window()->showWindow();
}

// --- Files ---------------------------------------------------------------------------------------

std::optional<QString> AppDelegate::read_to_s(const QString &path)
{
    // An empty file gives an empty string, which callers can tell from the nullopt of a failed
    // read.
    QByteArray bytes;
    try {
        bytes = platform::FileWrapper::readRegularFileContents(path);  // never waits on a named pipe
    } catch (const platform::ReadError &error) {
        qCWarning(kestroLog, "Could not read %s: %s", qUtf8Printable(path), qUtf8Printable(error.cause()));
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() converts only when its result is assigned to a QString. With `auto` here, the
    // hasError() test below would run before any byte was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        qCWarning(kestroLog, "Could not read %s: it is not UTF-8 text", qUtf8Printable(path));
        return std::nullopt;
    }
    return text;
}
