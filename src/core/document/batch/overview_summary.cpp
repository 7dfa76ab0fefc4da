#include "core/document/batch/overview_summary.h"

#include "core/common/csv_text.h"

#include <algorithm>
#include <cmath>

namespace crackdepth {
namespace {

// The smallest of 1, 2, 2.5, 5 × 10^n mm that covers `deepest` in `maxBins` bins.
float roundBinWidth(float deepest, std::size_t maxBins) {
    const double least =
        std::max(1e-3, static_cast<double>(deepest) / static_cast<double>(maxBins));
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double step : {1.0, 2.0, 2.5, 5.0}) {
            const double width = step * power;
            // A crack exactly at the top edge would fall into a bin of its own past the last.
            if (width * static_cast<double>(maxBins) > deepest) {
                return static_cast<float>(width);
            }
        }
        power *= 10;
    }
}

std::string lineLabel(const OverviewFile& file, std::int32_t line) {
    if (line == 0) {
        return "不跨缝";
    }
    for (const OverviewRow& row : file.rows) {
        if (row.line == line) {
            return row.name;
        }
    }
    return std::to_string(line);
}

} // namespace

DepthHistogram depthHistogramOf(const std::vector<OverviewFile>& files, std::size_t maxBins) {
    DepthHistogram histogram;
    float deepest = -1;
    for (const OverviewFile& file : files) {
        for (const OverviewRow& row : file.rows) {
            if (row.line == 0) {
                continue;
            }
            if (row.crackDepth && std::isfinite(*row.crackDepth) && *row.crackDepth >= 0) {
                deepest = std::max(deepest, *row.crackDepth);
            } else {
                ++histogram.undefined;
            }
        }
    }
    if (deepest < 0) {
        return histogram;
    }
    histogram.width = roundBinWidth(deepest, std::max<std::size_t>(maxBins, 1));
    histogram.counts.assign(static_cast<std::size_t>(std::floor(deepest / histogram.width)) + 1, 0);
    for (const OverviewFile& file : files) {
        for (const OverviewRow& row : file.rows) {
            if (row.line != 0 && row.crackDepth && std::isfinite(*row.crackDepth) &&
                *row.crackDepth >= 0) {
                const auto bin =
                    static_cast<std::size_t>(std::floor(*row.crackDepth / histogram.width));
                ++histogram.counts[std::min(bin, histogram.counts.size() - 1)];
            }
        }
    }
    return histogram;
}

OverviewSummary summariseOverview(const std::vector<OverviewFile>& files) {
    OverviewSummary summary;
    summary.files = files.size();
    std::vector<std::optional<std::string>> common(kOverviewProjectFields.size());
    bool first = true;
    for (const OverviewFile& file : files) {
        if (file.refused()) {
            ++summary.refused;
            continue;
        }
        for (std::size_t f = 0; f < kOverviewProjectFields.size(); ++f) {
            const std::string& text = file.project.texts[kOverviewProjectFields[f].text];
            if (first) {
                common[f] = text;
            } else if (common[f] && *common[f] != text) {
                common[f].reset();
            }
        }
        first = false;
        for (const OverviewRow& row : file.rows) {
            if (row.line == 0) {
                continue;
            }
            ++summary.cracks;
            summary.undefinedDepths += row.crackDepth ? 0u : 1u;
            summary.cracksWithFindings += row.findings > 0 ? 1u : 0u;
        }
        for (const MeasurementCheck& check : file.checks) {
            summary.findings.push_back({file.path, lineLabel(file, check.line),
                                        check.point ? *check.point + 1 : 0, check.message});
        }
    }
    for (std::size_t f = 0; f < kOverviewProjectFields.size(); ++f) {
        if (common[f] && !common[f]->empty()) {
            summary.commonProject.push_back({kOverviewProjectFields[f].label, *common[f]});
        }
    }
    summary.histogram = depthHistogramOf(files);
    return summary;
}

std::string overviewCsvHeader() {
    return std::string(kCsvByteOrderMark) +
           "file,member,line,name,crackDepth,crackDepthLow,crackDepthHigh,B,kept,findings,"
           "firstFinding,testDate,error\r\n";
}

void appendOverviewCsvRows(std::string& out, const OverviewFile& file) {
    for (const OverviewRow& row : file.rows) {
        const bool read = row.error.empty();
        out += csvField(row.file) + ',' + csvField(row.member) + ',' +
               (row.line > 0 ? std::to_string(row.line) : std::string()) + ',' +
               csvField(row.name) + ',' + csvNumber(row.crackDepth) + ',' +
               csvNumber(row.crackDepthLow) + ',' + csvNumber(row.crackDepthHigh) + ',' +
               csvNumber(row.velocity) + ',' +
               (read && row.line > 0 ? std::to_string(row.kept) : "") + ',' +
               (read ? std::to_string(row.findings) : "") + ',' + csvField(row.firstFinding) + ',' +
               csvField(row.testDate) + ',' + csvField(row.error) + "\r\n";
    }
}

std::string overviewCsv(const std::vector<OverviewFile>& files) {
    std::string csv = overviewCsvHeader();
    for (const OverviewFile& file : files) {
        appendOverviewCsvRows(csv, file);
    }
    return csv;
}

} // namespace crackdepth
