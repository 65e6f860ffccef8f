#pragma once
// Clipboard data that the clipboard lets go of while it is read, as another program's clipboard
// may be gone by the time a read returns (its owner quit, the clipboard changed). Put it on the
// clipboard (QClipboard::setMimeData); the first read of its content (or, made so, the first look
// at its formats) replaces it there, which deletes it.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

class VanishingData : public QMimeData {
public:
    enum class GoesAt { ContentRead, FormatsAsked };

    explicit VanishingData(QString text, QString html = {}, GoesAt goes = GoesAt::ContentRead)
        : text_(std::move(text)), html_(std::move(html)), goes_(goes)
    {
    }
    QStringList formats() const override
    {
        QStringList formats = html_.isEmpty() ? QStringList{QStringLiteral("text/plain")}
                                              : QStringList{QStringLiteral("text/html"), QStringLiteral("text/plain")};
        if (goes_ == GoesAt::FormatsAsked)
            go();
        return formats;
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        const QString value = format == QLatin1String("text/html") ? html_ : text_;
        go();
        return value;
    }

private:
    static void go() { QApplication::clipboard()->setText(QStringLiteral("next")); }  // deletes this data

    QString text_;
    QString html_;
    GoesAt goes_;
};
