/*
 * Completes a typed path on Tab and lets the action out only for an existing path. Return and the
 * end of editing both lead to send_action_if_path_exists, which checks, commits the text and then
 * sends. Two flags keep these routes apart: checking_ blocks them while the alert is up, and
 * return_handled_ makes the end of editing after a Return do nothing.
 */
#include "lx_path_field.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <glob.h>

namespace {

void show_message_box(const QString &message, const QString &informative)
{
    QMessageBox box;
    box.setText(message);
    box.setInformativeText(informative);
    box.exec();
}

LXPathField::AlertPresenter &alert_presenter()
{
    static LXPathField::AlertPresenter presenter = show_message_box;
    return presenter;
}

QString without_trailing_white_space(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// The first entry that the pattern matches, in the order the file system lists it, with a "/"
// after a folder; a null text when nothing matches.
QString first_glob_match(const QString &pattern)
{
    // Zeroed, so that globfree is harmless when glob fails.
    glob_t found{};
    const QByteArray encoded = QFile::encodeName(pattern);
    QString match;
    if (glob(encoded.constData(), GLOB_NOSORT | GLOB_MARK, nullptr, &found) == 0 && found.gl_pathc > 0)
        match = QFile::decodeName(found.gl_pathv[0]);
    globfree(&found);
    return match;
}

}  // namespace

LXPathField::LXPathField(QWidget *parent) : LXTextField(parent) {}

LXPathField::AlertPresenter LXPathField::set_alert_presenter(AlertPresenter presenter)
{
    AlertPresenter former = alert_presenter();
    // An empty presenter brings back the message box, since calling an empty std::function would
    // throw.
    alert_presenter() = presenter ? std::move(presenter) : AlertPresenter(show_message_box);
    return former;
}

void LXPathField::configure()
{
    LXTextField::configure();
    set_delegate(this);
}

bool LXPathField::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // QWidget::event uses Tab to move the focus, so the completion has to run before the base
        // class gets the key.
        if (key->key() == Qt::Key_Tab &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            complete_path();
    }
    return LXTextField::event(event);
}

bool LXPathField::complete_path()
{
    const QString match = first_glob_match(without_trailing_white_space(text()) + QStringLiteral("*"));
    if (match.isNull()) {
        QApplication::beep();
        return false;
    }
    setText(match);
    return true;
}

bool LXPathField::check_filepath()
{
    if (QFileInfo::exists(text()))
        return true;
    checking_ = true;
    // The field may be destroyed while the alert is up, so checking_ is written afterwards only if
    // it still exists.
    QPointer<LXPathField> alive(this);
    alert_presenter()(loc_str(QStringLiteral("Invalid file path.")),
                      loc_str(QStringLiteral("Please choose a valid file path.")));
    if (alive)
        checking_ = false;
    return false;
}

void LXPathField::send_action_if_path_exists()
{
    if (checking_)
        return;
    if (!check_filepath())
        return;
    commit_text();
    sendAction();
}

void LXPathField::return_pressed()
{
    if (checking_)
        return;
    // Set before the check, because QLineEdit reports the end of editing after Return as well, and
    // the field may be gone once the alert closes.
    return_handled_ = true;
    send_action_if_path_exists();
}

void LXPathField::editing_finished()
{
    if (return_handled_) {
        return_handled_ = false;
        return;
    }
    send_action_if_path_exists();
}
