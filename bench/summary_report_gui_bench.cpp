// The summary report of a structure of 1,000 measurements of 3 cracks each (copies of the demo's
// rows under names of their own), written as a PDF and as a workbook: the time, the pages and
// the size of the files.
#include "core/document/batch/structure_overview.h"
#include "gui_bench_main.h"
#include "report/summary_report.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

using namespace crackdepth;

namespace {

constexpr int kFiles = 1000;

std::vector<OverviewFile> structureOverview() {
    const OverviewFile demo =
        ReadOverviewFile({std::string(CRACKDEPTH_EXAMPLES_DIR) + "/DEMO.DPA", {}, {}});
    std::vector<OverviewFile> files;
    for (int k = 0; k < kFiles; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "/data/桥梁/梁%04d.DPA", k + 1);
        OverviewFile copy = demo;
        copy.path = name;
        for (OverviewRow& row : copy.rows) {
            row.file = name;
        }
        files.push_back(std::move(copy));
    }
    return files;
}

void BM_SummaryPdf(benchmark::State& state) {
    const std::vector<OverviewFile> files = structureOverview();
    const QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("summary.pdf")).toStdString();
    int pages = 0;
    for (auto _ : state) {
        std::string error;
        const std::optional<int> written =
            report::WriteSummaryPdf(files, "/data/桥梁", {}, pdf, error);
        if (!written) {
            state.SkipWithError(error.c_str());
            return;
        }
        pages = *written;
    }
    state.counters["files"] = kFiles;
    state.counters["pages"] = pages;
    state.counters["pdf_kib"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
}
BENCHMARK(BM_SummaryPdf)->Unit(benchmark::kMillisecond);

void BM_SummaryXlsx(benchmark::State& state) {
    const std::vector<OverviewFile> files = structureOverview();
    const QTemporaryDir dir;
    const std::string xlsx = dir.filePath(QStringLiteral("summary.xlsx")).toStdString();
    for (auto _ : state) {
        std::string error;
        if (!report::WriteSummaryXlsx(files, "/data/桥梁", xlsx, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["files"] = kFiles;
    state.counters["xlsx_kib"] = static_cast<double>(std::filesystem::file_size(xlsx)) / 1024.0;
}
BENCHMARK(BM_SummaryXlsx)->Unit(benchmark::kMillisecond);

} // namespace

CRACKDEPTH_GUI_BENCHMARK_MAIN()
