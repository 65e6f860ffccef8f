#pragma once
// A widget whose natural size is whatever the test says, named after its object name.

#include <QWidget>

class HintWidget : public QWidget {
public:
    explicit HintWidget(const QString &name, QSize hint, QWidget *parent = nullptr) : QWidget(parent), hint_(hint)
    {
        setObjectName(name);
    }
    QSize sizeHint() const override { return hint_; }
    void setHint(QSize hint)
    {
        hint_ = hint;
        updateGeometry();
    }

private:
    QSize hint_;
};
