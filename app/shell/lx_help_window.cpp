#include "shell/lx_help_window.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/bundle.hpp"

LXHelpWindow::LXHelpWindow()
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("help_window"));
    setOpenExternalLinks(true);
    document()->setDocumentMargin(16);
    resize(WIDTH, HEIGHT);
}

QUrl LXHelpWindow::manual_url()
{
    const platform::Bundle &bundle = platform::Bundle::main();
    const QString help = QStringLiteral("help");
    QString path = bundle.pathForResource(QStringLiteral("manual_") + loc_str(QStringLiteral("langcode")),
                                          QStringLiteral("html"), help);
    if (path.isEmpty())
        path = bundle.pathForResource(QStringLiteral("manual_en"), QStringLiteral("html"), help);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

bool LXHelpWindow::show_manual()
{
    const QUrl manual = manual_url();
    if (manual.isEmpty())
        return false;
    const QString name = platform::Bundle::main().infoValue(QStringLiteral("CFBundleName")).toString();
    setWindowTitle(loc_str(QStringLiteral("%@ Help"), name));
    if (source() != manual)
        setSource(manual);
    show();
    raise();
    activateWindow();
    return true;
}
