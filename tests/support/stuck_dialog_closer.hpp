#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <chrono>

// Closes a modal dialog that a failing step left open, so the test fails instead of hanging. Only
// a dialog that has stayed on top for `patience` is closed (with every modal dialog under it): a
// clock that ran from the test's start would close a dialog that had just opened in a test that
// opens one after another and takes long on a busy machine.
class StuckDialogCloser {
public:
    explicit StuckDialogCloser(std::chrono::milliseconds patience) : patience_(patience)
    {
        timer_.setInterval(std::chrono::milliseconds(200));
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != top_) {
            top_ = modal;
            on_top_since_.start();
            return;
        }
        if (!modal || on_top_since_.elapsed() < patience_.count())
            return;
        while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        top_ = nullptr;
    }

    std::chrono::milliseconds patience_;
    QTimer timer_;
    QPointer<QWidget> top_;
    QElapsedTimer on_top_since_;
};
