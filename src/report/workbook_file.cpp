#include "report/workbook_file.h"

#include "report/report_progress.h"
#include "report/silenced_stderr.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace crackdepth::report {
namespace {

// A name beside the target that no other writer uses.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

} // namespace

WriteOutcome WriteWorkbookFile(const std::filesystem::path& path, const WorkbookFiller& fill) {
    const std::filesystem::path temporary = temporaryBeside(path);
    // The temporary file is made here first, so that a folder that is missing or not writable
    // is reported with the system's reason; the library then writes into it.
    if (std::FILE* probe = std::fopen(temporary.c_str(), "wbx")) {
        std::fclose(probe);
    } else {
        return {false, "cannot write " + path.string() + ": " + std::strerror(errno)};
    }
    std::error_code ignored;
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (workbook == nullptr) {
        std::filesystem::remove(temporary, ignored);
        return {false, "cannot create the workbook " + path.string()};
    }
    const std::optional<lxw_error> filled = fill(workbook);
    lxw_error closed = LXW_NO_ERROR;
    {
        // A failed write (a full disk) is reported below, once, as ours.
        const SilencedStderr quiet;
        closed = workbook_close(workbook);
    }
    if (!filled) {
        std::filesystem::remove(temporary, ignored);
        return {false, kReportCancelled};
    }
    const lxw_error error = *filled != LXW_NO_ERROR ? *filled : closed;
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(temporary, ignored);
        return {false, "cannot write the workbook " + path.string() + ": " + lxw_strerror(error)};
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary, ignored);
        return {false, "cannot write " + path.string() + ": " + renamed.message()};
    }
    return {true, {}};
}

} // namespace crackdepth::report
