// The measurements of the paths a batch is given: files as named, and the measurement files
// of folders, with or without their subfolders, each non-crossing raw file paired with its
// crossing raw files where asked for. Shared by the command-line batch, its summary and the
// window's overview of a structure.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

// One measurement of a batch: a file, and for a non-crossing raw file paired with its
// crossing raw files, those files.
struct BatchInput {
    std::string path;
    std::optional<std::vector<std::string>> crossing;
    // Why a folder entry with a measurement file's name cannot be read as one (a FIFO, a
    // dangling link, a loop of links); such an entry gets a refused record, not silence.
    std::string unreadable;
};

// The measurements of the paths: files as given, the result files (.DPA) of a folder sorted by
// path, of its subfolders too when `recursive`. With `pairRaw`, a folder's non-crossing raw
// files (.DP0) count too, and each non-crossing raw file comes with the crossing raw files
// (.DP1) beside it whose name is its own, or its own followed by "_", "-", "." or a space and
// more (DEMO.DP0: DEMO.DP1, DEMO_C1.DP1), sorted by name. Fails naming a path that does not
// exist.
std::optional<std::vector<BatchInput>> batchInputs(const std::vector<std::string>& paths,
                                                   bool recursive, bool pairRaw,
                                                   std::string& error);

// The crossing raw files that pair with a non-crossing raw file (see batchInputs).
std::vector<std::string> crossingPartners(const std::string& nonCrossing);

} // namespace crackdepth
