#pragma once
// The "Choose a template…" window: the list of templates from which a new exercise starts, and
// the button that takes the chosen one. Templates come with their own change; until then the list
// is empty and the button stays disabled. The window is made once and shown again on request.

#include <QObject>
#include <QPointer>
#include <memory>

class QListWidget;
class QPushButton;
class QWidget;

class LXTemplateChooser : public QObject {
    Q_OBJECT
public:
    // A chooser with its window made but not shown.
    static std::unique_ptr<LXTemplateChooser> create();
    ~LXTemplateChooser() override;

    QWidget *window() const;
    QListWidget *template_list() const { return list_; }
    QPushButton *choose_button() const { return choose_; }

    // Shows the window, or brings it to the front when it is shown already.
    void showWindow();

private:
    LXTemplateChooser();

    std::unique_ptr<QWidget> window_;
    QListWidget *list_ = nullptr;
    QPushButton *choose_ = nullptr;
};
