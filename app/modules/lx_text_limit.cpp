/*
 * Checks a proposed text length against the document's maximum and shows the notices for text that
 * is turned away. Neither function touches the text itself: the caller must ask before it inserts,
 * and must drop its input on false, or the notice's words would be untrue.
 */
#include "modules/lx_text_limit.hpp"

#include "base/lx_document_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/document_interaction.hpp"

bool LXTextLimit::admits(QWidget *window, qsizetype length, qsizetype added)
{
    // `length` is the whole text as it would stand afterwards, so exactly the maximum still passes
    // and one unit more is refused.
    if (length <= LXDocumentInterface::MAX_TEXT_LENGTH)
        return true;
    const QString limit = QString::number(LXDocumentInterface::MAX_TEXT_LENGTH);
    platform::Panels::current().showNotice(
        window, loc_str(QStringLiteral("The text cannot be longer than %@ characters."), limit),
        loc_str(QStringLiteral("Inserting %@ characters would make it %@ characters long. Nothing was inserted; the "
                               "text is as it was."),
                QString::number(added), QString::number(length)));
    return false;
}

void LXTextLimit::refuse_unreadable_html(QWidget *window)
{
    platform::Panels::current().showNotice(
        window, loc_str(QStringLiteral("The HTML cannot be read.")),
        loc_str(QStringLiteral("It is longer or more deeply nested than the program reads. Nothing was inserted; the "
                               "text is as it was.")));
}
