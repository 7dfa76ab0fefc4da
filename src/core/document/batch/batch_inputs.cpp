#include "core/document/batch/batch_inputs.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace crackdepth {
namespace {

namespace fs = std::filesystem;

std::string upperExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

// Why a folder entry named like a measurement file is not one that can be read.
std::string unreadableReason(const fs::path& path, const fs::file_status& status,
                             const std::error_code& error) {
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "a loop of symbolic links; not read";
    }
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(path, ignored)) &&
        error == std::errc::no_such_file_or_directory) {
        return "a symbolic link whose target does not exist; not read";
    }
    if (error) {
        return "cannot be examined: " + error.message() + "; not read";
    }
    if (fs::is_fifo(status)) {
        return "a FIFO (named pipe), not a file; not read";
    }
    return "not a regular file; not read";
}

} // namespace

std::vector<std::string> crossingPartners(const std::string& nonCrossing) {
    const fs::path path(nonCrossing);
    const std::string stem = path.stem().string();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::vector<std::string> partners;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        std::error_code ignored;
        const std::string name = entry.path().stem().string();
        const bool sameStem =
            name == stem || (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
                             std::string_view("_-. ").find(name[stem.size()]) != std::string::npos);
        if (sameStem && upperExtension(entry.path()) == ".DP1" && entry.is_regular_file(ignored)) {
            partners.push_back((path.has_parent_path() ? folder / entry.path().filename()
                                                       : entry.path().filename())
                                   .string());
        }
    }
    std::sort(partners.begin(), partners.end());
    return partners;
}

std::optional<std::vector<BatchInput>> batchInputs(const std::vector<std::string>& paths,
                                                   bool recursive, bool pairRaw,
                                                   std::string& error) {
    const auto input = [&](const std::string& file) {
        return pairRaw && upperExtension(file) == ".DP0"
                   ? BatchInput{file, crossingPartners(file), {}}
                   : BatchInput{file, std::nullopt, {}};
    };
    std::vector<BatchInput> inputs;
    for (const std::string& path : paths) {
        std::error_code code;
        if (!fs::is_directory(path, code)) {
            if (!fs::exists(path, code)) {
                error = "no such file or folder: " + path;
                return std::nullopt;
            }
            inputs.push_back(input(path));
            continue;
        }
        std::vector<BatchInput> found;
        const auto take = [&](const fs::directory_entry& entry) {
            const std::string extension = upperExtension(entry.path());
            if (extension != ".DPA" && !(pairRaw && extension == ".DP0")) {
                return;
            }
            const std::string file = entry.path().string();
            std::error_code statusError;
            const fs::file_status status = fs::status(entry.path(), statusError);
            if (fs::is_regular_file(status)) {
                found.push_back(input(file));
            } else if (!fs::is_directory(status)) {
                found.push_back(
                    {file, std::nullopt, unreadableReason(entry.path(), status, statusError)});
            }
        };
        if (recursive) {
            for (const auto& entry : fs::recursive_directory_iterator(
                     path, fs::directory_options::skip_permission_denied, code)) {
                take(entry);
            }
        } else {
            for (const auto& entry : fs::directory_iterator(path, code)) {
                take(entry);
            }
        }
        if (code) {
            error = "cannot read the folder " + path + ": " + code.message();
            return std::nullopt;
        }
        std::sort(found.begin(), found.end(),
                  [](const BatchInput& a, const BatchInput& b) { return a.path < b.path; });
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

} // namespace crackdepth
