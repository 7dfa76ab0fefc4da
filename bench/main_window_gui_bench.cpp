// The main window on the large result file (10 lines × 1000 points × 1024 samples): a key
// press, from the key event to the end of the repaint it causes. Down moves to the next
// point (a selection), Right moves the first arrival (an edit); each alternates with its
// opposite so that the window stays in the middle of the line. Then the undo of a whole
// line's adoption of its suggestions on that file, and one line of 65,535 points: its open,
// a step, a re-pick and its undo.
#include "../tests/core/onset_waveforms.h"
#include "app/frame/main_window.h"
#include "app/frame/qt_prompts.h"
#include "app/views/waveform_view.h"
#include "core/common/atomic_file.h"
#include "core/data/line_block.h"
#include "core/document/commands/picking.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/model/document.h"
#include "core/document/model/points_edit.h"
#include "core/document/model/scripted_prompts.h"
#include "gui_bench_main.h"
#include "large_result_file.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

using namespace crackdepth;

namespace {

// A window with the large file open on its second tab, at point 500, painted once.
struct LargeWindow {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    app::QtPrompts qtPrompts;
    Document document{prompts, {}};
    app::MainWindow window{document, qtPrompts};
    bool ready = false;

    LargeWindow() {
        const QString path = dir.filePath(QStringLiteral("LARGE.DPA"));
        if (!writeFileAtomically(path.toStdString(), bench::serialise(bench::makeLines())).ok) {
            return;
        }
        window.resize(1600, 900);
        window.show();
        if (!window.openFile(path)) {
            return;
        }
        document.SelectTab(1);
        document.SelectPoint(*shownId(document.data(), document.selection()), 500);
        settle();
        ready = true;
    }

    // Every pending refresh and repaint done.
    static void settle() {
        for (int k = 0; k < 3; ++k) {
            QApplication::processEvents();
        }
    }
};

// Made once for every benchmark and closed before the application object goes.
std::unique_ptr<LargeWindow> large;

// The large window, made on first use; false (the benchmark skipped) when the file did not
// open.
bool largeReady(benchmark::State& state) {
    if (!large) {
        large = std::make_unique<LargeWindow>();
    }
    if (!large->ready) {
        state.SkipWithError("the large file did not open");
        return false;
    }
    return true;
}

// Each run presses `forward`, or `back` after a forward press, so that the window stays where
// it was.
void alternateKeys(benchmark::State& state, QWidget& window, Qt::Key forward, Qt::Key back) {
    bool ahead = false;
    for (auto _ : state) {
        QTest::keyClick(&window, ahead ? back : forward);
        LargeWindow::settle();
        ahead = !ahead;
    }
}

void pressKeys(benchmark::State& state, Qt::Key forward, Qt::Key back) {
    if (!largeReady(state)) {
        return;
    }
    alternateKeys(state, large->window, forward, back);
}

void BM_MainWindowDownKey(benchmark::State& state) {
    pressKeys(state, Qt::Key_Down, Qt::Key_Up);
}
BENCHMARK(BM_MainWindowDownKey)->Unit(benchmark::kMillisecond);

void BM_MainWindowRightKey(benchmark::State& state) {
    pressKeys(state, Qt::Key_Right, Qt::Key_Left);
}
BENCHMARK(BM_MainWindowRightKey)->Unit(benchmark::kMillisecond);

// A re-pick by a click on the waveform, alternating between two places on the trace.
void BM_MainWindowClickRePick(benchmark::State& state) {
    if (!largeReady(state)) {
        return;
    }
    app::WaveformView& view = *large->window.waveformView();
    const QRectF rect = view.displayRect();
    bool second = false;
    for (auto _ : state) {
        const double x = rect.left() + rect.width() * (second ? 0.7 : 0.6);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(static_cast<int>(x), static_cast<int>(rect.center().y())));
        LargeWindow::settle();
        second = !second;
    }
}
BENCHMARK(BM_MainWindowClickRePick)->Unit(benchmark::kMillisecond);

// Crossing line 1 of the large file made of clean pulses, each picked 20 samples after its
// suggestion; each run adopts every suggestion of the line (not timed), then Ctrl+Z undoes
// the adoption: the key to the end of the repaint.
void BM_MainWindowUndoLineAdoption(benchmark::State& state) {
    if (!largeReady(state)) {
        return;
    }
    Document& document = large->document;
    document.SelectTab(1);
    const LineId line = *shownId(document.data(), document.selection());
    document.perform(std::make_unique<PointsEdit>(
        "pulses", DocumentChange{0, line}, std::vector<PointRef>{{line, std::nullopt}},
        [line](DocumentData& held) {
            PointList& points = *held.line(line);
            for (std::size_t i = 0; i < points.size(); ++i) {
                testing::OnsetWaveformSpec spec;
                spec.count = bench::kSamples;
                spec.onset = 200 + static_cast<double>(i % 50);
                spec.noiseSeed = i + 11;
                MeasuringPoint& point = points[i];
                point.samples = testing::makeOnsetWaveform(spec).samples;
                point.originalSamples = point.samples;
                if (const auto suggestion = suggestionFor(point)) {
                    setPick(point, suggestion->index + 20);
                }
            }
        }));
    LargeWindow::settle();
    for (auto _ : state) {
        state.PauseTiming();
        AdoptLineSuggestions(document);
        LargeWindow::settle();
        state.ResumeTiming();
        QTest::keyClick(&large->window, Qt::Key_Z, Qt::ControlModifier);
        LargeWindow::settle();
    }
    document.Undo(); // the pulses
    LargeWindow::settle();
}
BENCHMARK(BM_MainWindowUndoLineAdoption)->Unit(benchmark::kMillisecond);

// A non-crossing raw file of one line of 65,535 points (the most a line holds) of 512
// samples, about 67 MB.
struct LongLineWindow {
    static constexpr std::int32_t kPoints = 65535;
    static constexpr std::int32_t kSamples = 512;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("LONG.DP0"));
    ScriptedPrompts prompts;
    app::QtPrompts qtPrompts;
    Document document{prompts, {}};
    app::MainWindow window{document, qtPrompts};
    bool written = false;

    LongLineWindow() {
        TestParameters header;
        header.fileId = kFileId;
        header.signature = kNonCrossingSignature;
        header.sampleCount = kSamples;
        header.pointCount = kPoints;
        header.countCopy = kPoints;
        header.lineCount = 1;
        header.note = "LONG.DP0";
        PointList points;
        points.sampleCount = kSamples;
        std::vector<Sample> samples(kSamples);
        for (std::int32_t p = 0; p < kPoints; ++p) {
            for (std::size_t c = 0; c < samples.size(); ++c) {
                samples[c] = static_cast<Sample>(
                    2048 + ((c * 37 + static_cast<std::size_t>(p)) % 801) - 400);
            }
            points.Append(samples, static_cast<float>(50 + p));
            points.cursor()->record.setSamplingInterval(0.5f);
            points.cursor()->arrivalIndex = 10 + p % 400;
            points.cursor()->record.setEndPosition(static_cast<float>(50 + p) / 1000.0f);
        }
        std::vector<std::uint8_t> bytes;
        WriteLineBlock(bytes, header, points);
        written = writeFileAtomically(path.toStdString(), bytes).ok;
        window.resize(1600, 900);
        window.show();
        LargeWindow::settle();
    }
};

std::unique_ptr<LongLineWindow> longLine;

bool longLineReady(benchmark::State& state) {
    if (!longLine) {
        longLine = std::make_unique<LongLineWindow>();
    }
    if (!longLine->written) {
        state.SkipWithError("the long line was not written");
        return false;
    }
    return true;
}

// The open of the file, to the end of the repaint.
void BM_LongLineOpen(benchmark::State& state) {
    if (!longLineReady(state)) {
        return;
    }
    for (auto _ : state) {
        if (!longLine->window.openFile(longLine->path)) {
            state.SkipWithError("the long line did not open");
            return;
        }
        LargeWindow::settle();
    }
}
BENCHMARK(BM_LongLineOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window on the long line at its middle point.
bool longLineOpen(benchmark::State& state) {
    if (!longLineReady(state)) {
        return false;
    }
    Document& document = longLine->document;
    if (document.data().nonCrossingList == nullptr && !longLine->window.openFile(longLine->path)) {
        state.SkipWithError("the long line did not open");
        return false;
    }
    document.SelectPoint(kNonCrossingLine, LongLineWindow::kPoints / 2);
    // The keys act on the point while a content view of the active window has the focus.
    if (large) {
        large->window.hide();
    }
    longLine->window.activateWindow();
    longLine->window.waveformView()->setFocus();
    LargeWindow::settle();
    return true;
}

void BM_LongLineStep(benchmark::State& state) {
    if (longLineOpen(state)) {
        alternateKeys(state, longLine->window, Qt::Key_Down, Qt::Key_Up);
    }
}
BENCHMARK(BM_LongLineStep)->Unit(benchmark::kMillisecond);

void BM_LongLineRePick(benchmark::State& state) {
    if (longLineOpen(state)) {
        alternateKeys(state, longLine->window, Qt::Key_Right, Qt::Key_Left);
    }
}
BENCHMARK(BM_LongLineRePick)->Unit(benchmark::kMillisecond);

// A re-pick by a click on the trace (not timed), then Ctrl+Z.
void BM_LongLineUndo(benchmark::State& state) {
    if (!longLineOpen(state)) {
        return;
    }
    Document& document = longLine->document;
    for (auto _ : state) {
        state.PauseTiming();
        PickArrival(document, 300);
        LargeWindow::settle();
        state.ResumeTiming();
        QTest::keyClick(&longLine->window, Qt::Key_Z, Qt::ControlModifier);
        LargeWindow::settle();
    }
}
BENCHMARK(BM_LongLineUndo)->Unit(benchmark::kMillisecond);

} // namespace

CRACKDEPTH_GUI_BENCHMARK_MAIN(large.reset(); longLine.reset())
