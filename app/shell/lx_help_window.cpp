#include "shell/lx_help_window.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/bundle.hpp"

#include <QShortcut>

LXHelpWindow::LXHelpWindow()
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("help_window"));
    setOpenExternalLinks(true);
    document()->setDocumentMargin(16);
    resize(WIDTH, HEIGHT);
    // A reader's window: the program ends with its last document window, whether the manual is
    // open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window has no menu bar of its own, so the keys that close a window are its own: the
    // desktop's Close keys, Ctrl+W whatever the desktop, and Escape. One shortcut, each key once
    // (a key bound twice would be ambiguous and do nothing).
    QList<QKeySequence> keys;
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Close) +
                                       QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_W), Qt::Key_Escape}) {
        if (!keys.contains(key))
            keys << key;
    }
    auto *shortcut = new QShortcut(this);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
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
