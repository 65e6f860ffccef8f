// A full relayout of a container whose 60 children form one vertical chain: the constraints
// change (the layout is invalidated), so both axis problems are built anew and solved for the
// container's size, and every child is placed. BM_LayoutResize is the cheap case beside it: only
// the container's size changes, and the solver re-solves incrementally.

#include "platform/layout/constraint_layout.hpp"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

class FixedHintWidget : public QWidget {
public:
    explicit FixedHintWidget(QSize hint) : hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

struct ChainContainer {
    explicit ChainContainer(int views)
    {
        layout = new platform::ConstraintLayout(&container);
        QString vertical = QStringLiteral("V:|-(2)-");
        for (int i = 0; i < views; ++i) {
            const QString name = QStringLiteral("view_%1").arg(i);
            layout->addWidget(new FixedHintWidget(QSize(120 + i % 7, 18 + i % 3)), name);
            layout->addVisualFormat(QStringLiteral("H:|-[%1]-|").arg(name));
            vertical += QStringLiteral("[%1]-").arg(name);
        }
        layout->addVisualFormat(vertical + QStringLiteral("(>=0)-|"));
    }

    QWidget container;
    platform::ConstraintLayout *layout;
};

void BM_Layout(benchmark::State &state)
{
    ChainContainer chain(int(state.range(0)));
    int height = 2000;
    for (auto _ : state) {
        chain.layout->invalidate();
        chain.layout->setGeometry(QRect(0, 0, 300, height));
        height = height == 2000 ? 2100 : 2000;
    }
}
BENCHMARK(BM_Layout)->Arg(60)->ArgName("views")->Unit(benchmark::kMicrosecond);

void BM_LayoutResize(benchmark::State &state)
{
    ChainContainer chain(int(state.range(0)));
    int width = 300;
    for (auto _ : state) {
        chain.layout->setGeometry(QRect(0, 0, width, 2000));
        width = width == 300 ? 340 : 300;
    }
}
BENCHMARK(BM_LayoutResize)->Arg(60)->ArgName("views")->Unit(benchmark::kMicrosecond);

}  // namespace
