#include "cli/command_summary.h"

#include "cli/commands.h"
#include "cli/output.h"
#include "core/common/atomic_file.h"
#include "core/document/batch/batch_inputs.h"
#include "core/document/batch/overview_summary.h"

#include <algorithm>
#include <numeric>

namespace crackdepth::cli {
namespace {

constexpr const char* kHelp =
    R"(Usage: crackdepth-cli summary PATH... [--recursive] [--pair-raw] --format pdf|xlsx|csv -o OUT

The overview of a structure: every crack of the result files in the paths (files, and the
.DPA files of folders, sorted by path) in one table, with its depth, the 95 % interval, the
velocity B, the number of estimates, the findings of the measurement checks and the test
date. A file that cannot be read gets a row with the reason.
  --recursive         folders with their subfolders
  --pair-raw          a non-crossing raw file (.DP0, also in folders) is read with the
                      crossing raw files (.DP1) beside it named as it is or as it is followed
                      by _ - . or a space, merged as `merge` merges them
  --format csv        one row per crack (UTF-8 with BOM): file, member, line, name,
                      crackDepth, crackDepthLow, crackDepthHigh, B, kept, findings,
                      firstFinding, testDate, error
  --format pdf        a title page with the project information the files share, the
                      table, a histogram of the crack depths and the list of findings
  --format xlsx       a workbook: the table with numbers as numbers, and the findings
  -o OUT              the file to write (replaced whole, or left as it was on a failure)
Rows in path order, then crack order. Prints { "files": [OUT], "rows": N, "refused": R }
(and "pages" for a PDF). Exit status 1 when any file was refused (its row holds the
reason), 2 on a usage error.
)";

std::optional<std::string> writeCsv(const std::vector<OverviewFile>& files,
                                    const std::string& target) {
    const std::string text = overviewCsv(files);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const WriteOutcome written = writeFileAtomically(target, {bytes, text.size()});
    if (!written.ok) {
        return written.error;
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += (text.empty() ? "" : ", ") + path;
    }
    return text;
}

} // namespace

int runSummaryWith(const Words& words, std::ostream& out, std::ostream& err,
                   const SummaryDocumentWriter* writer) {
    static const CommandSpec spec{
        .name = "summary",
        .help = kHelp,
        .minPositional = 1,
        .positionalText = "files and folders",
        .formats = {"pdf", "xlsx", "csv"},
        .options = {flagOption("--recursive"), flagOption("--pair-raw"), textOption("-o", "OUT")},
        .required = {{"--format"}, {"-o"}},
    };
    int status = kExitOk;
    const auto args = parseCommand(spec, words, out, err, status);
    if (!args) {
        return status;
    }
    const std::string format = args->format();
    if (format != "csv" && writer == nullptr) {
        return runReportProgram("summary", words, out, err);
    }
    const std::string target = args->text("-o");
    std::string error;
    const auto inputs =
        batchInputs(args->positional, args->flag("--recursive"), args->flag("--pair-raw"), error);
    if (!inputs) {
        return usageError(err, "summary", error);
    }
    for (const BatchInput& input : *inputs) {
        if (sameFile(input.path, target)) {
            return usageError(err, "summary",
                              "the summary would overwrite the input " + input.path);
        }
    }

    std::vector<OverviewFile> files;
    files.reserve(inputs->size());
    ReadStructureOverview(*inputs, 0, [&](std::size_t, OverviewFile&& file) {
        files.push_back(std::move(file));
        return true;
    });
    const auto rows = std::accumulate(
        files.begin(), files.end(), std::size_t{0},
        [](std::size_t sum, const OverviewFile& file) { return sum + file.rows.size(); });
    const auto refused = static_cast<std::size_t>(std::count_if(
        files.begin(), files.end(), [](const OverviewFile& file) { return file.refused(); }));

    nlohmann::json printed = {{"files", {target}}, {"rows", rows}, {"refused", refused}};
    const auto failure = format == "csv"
                             ? writeCsv(files, target)
                             : (*writer)(format, files, joined(args->positional), target, printed);
    if (failure) {
        return refuse(err, "", *failure);
    }
    printJson(out, printed);
    return refused > 0 ? kExitRefused : kExitOk;
}

int runSummary(const Words& words, std::ostream& out, std::ostream& err) {
    return runSummaryWith(words, out, err, nullptr);
}

} // namespace crackdepth::cli
