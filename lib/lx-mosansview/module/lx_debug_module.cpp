#include "lx_debug_module.hpp"

#include "mosansview/module/mosansview_logging.hpp"

namespace {

// Appends the text and a line break unless the text already ends with one, as a line-printing
// primitive does.
void append_line(QString &out, const QString &text)
{
    out += text;
    if (!text.endsWith(u'\n'))
        out += u'\n';
}

}  // namespace

bool LXDebugModule::log(const QString &message, const std::source_location &where) const
{
    if (!debug_)
        return false;
    const QString stars(10, u'*');
    QString framed;
    append_line(framed, QStringLiteral("\n") + stars + u' ' + QString::fromUtf8(where.file_name()) + u':' +
                            QString::number(where.line()) + QStringLiteral(" in ") +
                            QString::fromUtf8(where.function_name()) + u' ' + stars);
    append_line(framed, message);
    append_line(framed, QString(30, u'*'));
    qCDebug(mosansviewLog, "%s", qUtf8Printable(framed));
    return true;
}
