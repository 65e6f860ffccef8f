/*
 * Both ways of writing look the document up through the owner at each call and pass admits()
 * before they touch it.
 */
#include "source_text/lx_source_text_rewriter.hpp"

#include "modules/lx_kestro_connectors_module.hpp"
#include "platform/foundation/text_storage.hpp"

QString LXSourceTextRewriter::string() const
{
    return storage_ ? storage_->plainString() : QString();
}

bool LXSourceTextRewriter::admits(const QString &text) const
{
    const qsizetype length = LXDocumentInterface::text_length(text);
    if (!admission_)
        return length <= LXDocumentInterface::MAX_TEXT_LENGTH;
    // The growth is negative when the text shrinks: 7 characters replacing 10 give -3.
    return admission_(length, length - LXDocumentInterface::text_length(string()));
}

bool LXSourceTextRewriter::replace_text(const QString &text)
{
    LXDocumentInterface *doc = owner_.document();
    // Equality is tested before admission, so an unchanged text never brings up a notice.
    if (!doc || !storage_ || text == string() || !admits(text))
        return false;
    doc->replace_source_string(text);
    return true;
}

bool LXSourceTextRewriter::preview_text(const QString &text)
{
    LXDocumentInterface *doc = owner_.document();
    if (!doc || !admits(text))
        return false;
    doc->set_source_string(text);
    return true;
}
