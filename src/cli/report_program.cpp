#include "cli/commands.h"
#include "cli/output.h"
#include "core/data/settings_location.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace crackdepth::cli {

namespace {

// Beside the tool in the build tree; in an installed tree, out of the PATH under the
// prefix's lib/crackdepth. When neither is there, the error names the first.
std::string reportProgramPath() {
    const std::filesystem::path folder = executableFolder();
    const std::filesystem::path beside = folder / "crackdepth-cli-report";
    const std::filesystem::path installed =
        folder.parent_path() / "lib" / "crackdepth" / "crackdepth-cli-report";
    std::error_code error;
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
        return installed.string();
    }
    return beside.string();
}

} // namespace

int runReportCommand(const Words& words, std::ostream& out, std::ostream& err) {
    return runReportProgram("report", words, out, err);
}

int runReportProgram(const std::string& command, const Words& words, std::ostream& out,
                     std::ostream& err) {
    const std::string program = reportProgramPath();
    std::vector<std::string> arguments{program, command};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    ::execv(program.c_str(), argv.data());
    // Only reached when the program could not be started.
    return refuse(err, "",
                  "the report program " + program + " cannot be started: " + std::strerror(errno));
}

} // namespace crackdepth::cli
