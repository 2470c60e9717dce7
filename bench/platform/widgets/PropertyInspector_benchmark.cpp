// Refreshing an inspector that shows an object of 30 integer properties: every value read again
// through its editor and the rows painted, against the plain loop of the same work (30 reads
// through the published getters and 60 texts drawn into an image of the same size). The aim is
// under 1 ms per refresh.
#include "platform/widgets/PropertyInspector.h"

#include "common/BenchApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProperties = 30;

class TWideObject : public TPersistent {
    DECLARE_CLASSREF()
public:
    int Values[kProperties] = {};
};

const TClassRef& TWideObject::StaticClass()
{
    static const TClassRef ref = [] {
        std::vector<TPropInfo> props;
        for (int i = 0; i < kProperties; ++i) {
            TPropInfo info;
            info.Name = QStringLiteral("Property%1").arg(i, 2, 10, QLatin1Char('0'));
            info.TypeName = QStringLiteral("Integer");
            info.Kind = TTypeKind::tkInteger;
            info.Get = [i](const TPersistent& o) -> QVariant { return static_cast<const TWideObject&>(o).Values[i]; };
            info.Set = [i](TPersistent& o, const QVariant& v) { static_cast<TWideObject&>(o).Values[i] = v.toInt(); };
            props.push_back(std::move(info));
        }
        return TClassRef(QStringLiteral("TWideObject"), &TPersistent::StaticClass(), {}, std::move(props));
    }();
    return ref;
}

constexpr int kWidth = 260;
// Every row visible, so every row is painted.
int ViewHeight(const TELPropertyInspector& inspector) { return inspector.RowHeight() * (kProperties + 1); }

void InspectorRefresh(benchmark::State& state)
{
    TBenchApplication application;
    TWideObject object;
    TELPropertyInspector inspector;
    inspector.resize(kWidth, ViewHeight(inspector));
    inspector.Add(&object);
    inspector.show();
    QApplication::processEvents();
    int tick = 0;
    for (auto _ : state) {
        object.Values[tick++ % kProperties] += 1; // one value changes, as after a drag
        inspector.UpdateItems();
        inspector.viewport()->repaint();
    }
    state.counters["refreshes/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void PlainReadAndDraw(benchmark::State& state)
{
    TBenchApplication application;
    TWideObject object;
    TELPropertyInspector sizing;
    const int rowHeight = sizing.RowHeight();
    QImage image(kWidth, ViewHeight(sizing), QImage::Format_ARGB32_Premultiplied);
    const std::vector<const TPropInfo*> props = TWideObject::StaticClass().Properties();
    int tick = 0;
    for (auto _ : state) {
        object.Values[tick++ % kProperties] += 1;
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        for (int i = 0; i < kProperties; ++i) {
            const QString value = props[size_t(i)]->Get(object).toString();
            const int y = i * rowHeight;
            painter.drawText(QRect(2, y, 117, rowHeight), Qt::AlignVCenter, props[size_t(i)]->Name);
            painter.drawText(QRect(121, y, kWidth - 121, rowHeight), Qt::AlignVCenter, value);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["refreshes/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(InspectorRefresh)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(PlainReadAndDraw)->Unit(benchmark::kMicrosecond)->Iterations(1000);
