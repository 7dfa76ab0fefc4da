// The structure's overview window over a folder of 1,000 copies of the demo result file: the
// time from the start of the reading to the last row shown, and how long the event loop was
// kept from a 1 ms timer meanwhile (the longest gap between its ticks, and the time from a
// cancel to the end of the worker). With CRACKDEPTH_OVERVIEW_PICTURE naming a PNG file, the
// window over the folder CRACKDEPTH_OVERVIEW_FOLDER (or over ten of the files) is drawn into
// it afterwards.
#include "app/overview/structure_overview_window.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

fs::path folderOfDemos(const std::string& name, int count) {
    const fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder);
    const fs::path demo = CRACKDEPTH_EXAMPLES_DIR "/DEMO.DPA";
    for (int k = 0; k < count; ++k) {
        const fs::path copy = folder / ("M" + std::to_string(10000 + k) + ".DPA");
        if (!fs::exists(copy)) {
            fs::copy_file(demo, copy);
        }
    }
    return folder;
}

void BM_OverviewReadsAThousandFiles(benchmark::State& state) {
    const fs::path folder = folderOfDemos("crackdepth_overview_bench", 1000);
    crackdepth::app::StructureOverviewWindow window;
    window.setReadingThreads(static_cast<unsigned>(state.range(0)));
    window.resize(1200, 700);
    window.show();
    double longestGap = 0;
    double listing = 0;
    double longGaps = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 gap = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            longGaps += now - last > 16'000'000 ? 1 : 0;
            last = now;
        });
        clock.start();
        ticks.start();
        window.read(QString::fromStdString(folder.string()));
        // The folder is listed on the GUI thread before the reading starts.
        listing = std::max(listing, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        while (window.reading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        window.tableView()->viewport()->repaint();
        ticks.stop();
        longestGap = std::max(longestGap, static_cast<double>(gap) / 1e6);
        if (window.model().rowCount() != 3000) {
            state.SkipWithError("not every crack arrived");
        }
    }
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["listing_ms"] = listing;
    // Pauses longer than a frame at 60 Hz, per reading.
    state.counters["gaps_over_16ms"] = longGaps / static_cast<double>(state.iterations());
}
// 0: as the window reads (one thread per processor but one); then 1 and 2 threads.
BENCHMARK(BM_OverviewReadsAThousandFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// From the click on "取消" to the end of the worker, which finishes the files under way.
void BM_OverviewCancel(benchmark::State& state) {
    const fs::path folder = folderOfDemos("crackdepth_overview_bench", 1000);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<crackdepth::app::StructureOverviewWindow>();
        window->read(QString::fromStdString(folder.string()));
        while (window->model().rowCount() < 30) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.ResumeTiming();
        window->cancel();
        window.reset(); // waits for the worker
    }
}
BENCHMARK(BM_OverviewCancel)->Unit(benchmark::kMillisecond)->Iterations(10);

void drawPicture() {
    const QByteArray target = qgetenv("CRACKDEPTH_OVERVIEW_PICTURE");
    if (target.isEmpty()) {
        return;
    }
    // The folder of tools/overview-example, or else ten copies of the demo and a damaged file.
    fs::path folder = qEnvironmentVariable("CRACKDEPTH_OVERVIEW_FOLDER").toStdString();
    if (folder.empty()) {
        folder = fs::temp_directory_path() / "crackdepth_overview_picture" / "桥梁";
        fs::create_directories(folder / "北侧");
        const fs::path demo = CRACKDEPTH_EXAMPLES_DIR "/DEMO.DPA";
        for (int k = 1; k <= 10; ++k) {
            const fs::path copy =
                (k <= 6 ? folder : folder / "北侧") / ("梁" + std::to_string(k) + ".DPA");
            if (!fs::exists(copy)) {
                fs::copy_file(demo, copy);
            }
        }
        // A file cut short, for the row of a refused file.
        std::ofstream(folder / "梁11.DPA", std::ios::binary) << "damaged";
    }
    crackdepth::app::StructureOverviewWindow window;
    window.resize(1280, 560);
    window.show();
    window.read(QString::fromStdString(folder.string()));
    while (window.reading()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
    window.grab().toImage().save(QString::fromLocal8Bit(target));
}

} // namespace

CRACKDEPTH_GUI_BENCHMARK_MAIN(drawPicture())
