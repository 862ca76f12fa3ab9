// The Registers tab of the largest register map (QVR4120 revision C: 44 registers, 202 fields):
// building it and switching every field to another number base, each beside the same number
// of plain label-and-line-edit rows built and rewritten the same way, offscreen.
#include "CommunicationStack.h"
#include "Qvr4120RegisterMap.h"
#include "registers/RegisterController.h"
#include "registers/RegistersView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

const QList<Register::Meta>& largestMap()
{
    return Qvr4120::registerMapRevC();
}

// The view's read request goes to a stack without a board; its traffic-log line is not wanted
// among the figures.
struct QuietStack {
    QuietStack()
        : oldOut(std::cout.rdbuf(sink.rdbuf()))
    {
    }
    ~QuietStack() { std::cout.rdbuf(oldOut); }

    std::ostringstream sink;
    std::streambuf* oldOut;
    Communication::Stack stack;
    RegisterController controller{stack, 0};
};

// The baseline: a scrolled list with one row per register, a name label and one plain line
// edit per field, nothing else.
class PlainRows : public QScrollArea
{
public:
    explicit PlainRows(const QList<Register::Meta>& map)
    {
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        for (const Register::Meta& meta : map) {
            auto* row = new QWidget;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->addWidget(new QLabel(meta.name));
            for (const Register::Field& field : meta.fields) {
                auto* edit = new QLineEdit(QString::number(field.defaultValue, 16));
                edits.append(edit);
                values.append(field.defaultValue);
                rowLayout->addWidget(edit, field.length);
            }
            rows->addWidget(row);
        }
        setWidget(inner);
    }

    QList<QLineEdit*> edits;
    QList<uint> values;
};

// Every figure is of the whole view, all its lines built in one go.
constexpr Tabs::Tab::ContentBuild wholeNow = Tabs::Tab::ContentBuild::Now;

template <typename Build>
void timeConstruction(benchmark::State& state, Build build)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto widget = build();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(widget.get());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void registersViewConstruction(benchmark::State& state)
{
    QuietStack quiet;
    timeConstruction(state, [&quiet]() { return std::make_unique<Tabs::RegistersView>(quiet.controller, largestMap(), wholeNow); });
}

void plainRowsConstruction(benchmark::State& state)
{
    timeConstruction(state, []() { return std::make_unique<PlainRows>(largestMap()); });
}

// One iteration: every field of the list to the next base (binary, decimal, hexadecimal, ...),
// through the base choice as the user makes it.
void registersViewBaseSwitch(benchmark::State& state)
{
    QuietStack quiet;
    Tabs::RegistersView view(quiet.controller, largestMap(), wholeNow);
    auto* bases = view.findChild<QComboBox*>("RegisterBaseComboBox");
    int next = 0;
    for (auto _ : state) {
        bases->setCurrentIndex(next);
        next = (next + 1) % 3;
    }
}

// The baseline of a base switch: a new text in every plain line edit.
void plainRowsRewrite(benchmark::State& state)
{
    PlainRows rows(largestMap());
    const int radix[] = {2, 10, 16};
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < rows.edits.size(); ++i)
            rows.edits.at(i)->setText(QString::number(rows.values.at(i), radix[next]).toUpper());
        next = (next + 1) % 3;
    }
}

// Built and put on screen, with the program's first layout pass, as the user first sees it.
template <typename Build>
void timeFirstShow(benchmark::State& state, Build build)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto widget = build();
        widget->resize(1100, 700);
        widget->show();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void registersViewFirstShow(benchmark::State& state)
{
    QuietStack quiet;
    timeFirstShow(state, [&quiet]() { return std::make_unique<Tabs::RegistersView>(quiet.controller, largestMap(), wholeNow); });
}

void plainRowsFirstShow(benchmark::State& state)
{
    timeFirstShow(state, []() { return std::make_unique<PlainRows>(largestMap()); });
}

constexpr int repetitions = 7;

} // namespace

BENCHMARK(registersViewConstruction)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions);
BENCHMARK(plainRowsConstruction)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions);
BENCHMARK(registersViewBaseSwitch)->Unit(benchmark::kMillisecond)->Repetitions(repetitions);
BENCHMARK(plainRowsRewrite)->Unit(benchmark::kMillisecond)->Repetitions(repetitions);
BENCHMARK(registersViewFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions);
BENCHMARK(plainRowsFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both sides are measured under the program's own style sheet, as the user sees them.
    QFile styleSheet(DEVKIT_STYLE_SHEET);
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
