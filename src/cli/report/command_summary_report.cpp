// The PDF and the workbook of `summary`, drawn offscreen without a display.
#include "cli/command_summary.h"
#include "cli/commands.h"
#include "cli/report/offscreen_application.h"
#include "cli/saved_settings.h"
#include "report/summary_report.h"

namespace crackdepth::cli {

int runSummaryReport(const Words& words, std::ostream& out, std::ostream& err) {
    const SummaryDocumentWriter writer = [](const std::string& format,
                                            const std::vector<OverviewFile>& files,
                                            const std::string& source, const std::string& target,
                                            nlohmann::json& printed) -> std::optional<std::string> {
        const auto application = offscreenApplication();
        std::string error;
        if (format == "pdf") {
            const std::optional<int> pages =
                report::WriteSummaryPdf(files, source, savedSettings().print, target, error);
            if (!pages) {
                return error;
            }
            printed["pages"] = *pages;
        } else if (!report::WriteSummaryXlsx(files, source, target, error)) {
            return error;
        }
        return std::nullopt;
    };
    return runSummaryWith(words, out, err, &writer);
}

} // namespace crackdepth::cli
