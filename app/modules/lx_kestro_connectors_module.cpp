/*
 * Resolves a window, its document and its settings from whichever owner an object is bound to.
 * Lookups run from owner to window controller to document to settings model to value, and each
 * step passes a null on instead of following it. Only an object with no owner goes through the
 * shared application delegate. The conversions and the gap markup are forwarded to the classes
 * that define them.
 */
#include "lx_kestro_connectors_module.hpp"

#include "modules/lx_app_delegate_interface.hpp"

// The exercise settings model is needed whole only to read a setting (as the config model it
// is); the gap syntax depends on nothing of the program.
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_text_processing_config.hpp"

// Each overload clears the other owner, so at most one is set. The pointer is not owned: the owner
// must outlive the binding or be unbound first.
void LXKestroConnectorsModule::set_owner(LXWindowControllerInterface *window_controller)
{
    owner_window_controller_ = window_controller;
    owner_document_ = nullptr;
}

void LXKestroConnectorsModule::set_owner(LXDocumentInterface *document)
{
    owner_document_ = document;
    owner_window_controller_ = nullptr;
}

// Copies both pointers, nulls included, so sharing with an unbound object unbinds this one. Later
// changes to the other's owner are not followed.
void LXKestroConnectorsModule::share_owner(const LXKestroConnectorsModule &other)
{
    owner_window_controller_ = other.owner_window_controller_;
    owner_document_ = other.owner_document_;
}

LXWindowControllerInterface *LXKestroConnectorsModule::window_controller() const
{
    if (owner_window_controller_)
        return owner_window_controller_;
    // Must come before the fallback: otherwise an object bound to a document would act on whatever
    // window is current.
    if (owner_document_)
        return nullptr;
    return current_window_controller();
}

LXDocumentInterface *LXKestroConnectorsModule::document() const
{
    // A bound document is returned directly, as window_controller() gives null for such an object.
    if (owner_document_)
        return owner_document_;
    return document_of(window_controller());
}

LXWindowControllerInterface *LXKestroConnectorsModule::current_window_controller()
{
    LXAppDelegateInterface *delegate = LXAppDelegateInterface::shared();
    return delegate ? delegate->current_window_controller() : nullptr;
}

LXDocumentInterface *LXKestroConnectorsModule::document_of(const LXWindowControllerInterface *window)
{
    return window ? window->document() : nullptr;
}

LXTextProcessingConfig *LXKestroConnectorsModule::processor_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->text_processing_config() : nullptr;
}

LXSourceTextConfig *LXKestroConnectorsModule::source_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->source_text_config() : nullptr;
}

LXViewMode LXKestroConnectorsModule::current_view_mode() const
{
    LXWindowControllerInterface *controller = window_controller();
    // Without a window the answer is Source, which callers cannot tell from a window really
    // showing the source.
    return controller ? controller->current_view_mode() : LXViewMode::Source;
}

QVariant LXKestroConnectorsModule::processor_cval(const QString &key) const
{
    const LXTextProcessingConfig *config = processor_config();
    // A missing document and an unknown key both end as a null setting, hence the same invalid
    // QVariant.
    const LXConfigObject *setting = config ? config->value_for_key(key) : nullptr;
    return setting ? setting->value() : QVariant();
}

QVariant LXKestroConnectorsModule::source_cval(const QString &key) const
{
    return processor_cval(key);
}

bool LXKestroConnectorsModule::is_on(const QVariant &value)
{
    return LXConfigObject::is_on(value);
}

qint64 LXKestroConnectorsModule::integer_of(const QVariant &value)
{
    return LXConfigObject::integer_of(value);
}

QString LXKestroConnectorsModule::gap_marker()
{
    return LXGapSyntax::GAP_MARKER;
}

platform::text::Regex LXKestroConnectorsModule::gap_regex()
{
    return LXGapSyntax::gap_regex();
}
