// crackdepth-cli-report: the commands of crackdepth-cli that draw (`report`, and the PDF and
// workbook of `summary`) in a program of their own, so that the drawing libraries load only
// when something is drawn and every other command starts and runs as lean as before.
// crackdepth-cli hands them over with the command's name as the first word.
#include "cli/commands.h"
#include "cli/output.h"

#include <algorithm>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    using namespace crackdepth::cli;
    const std::string command = argc > 1 ? argv[1] : "";
    const Words words(argv + std::min(argc, 2), argv + argc);
    if (command == "summary") {
        return runChecked(
            command, [&] { return runSummaryReport(words, std::cout, std::cerr); }, std::cout,
            std::cerr);
    }
    if (command != "report") {
        return usageError(std::cerr, "", "crackdepth-cli-report runs `report` and `summary`");
    }
    return runChecked(
        command, [&] { return runReport(words, std::cout, std::cerr); }, std::cout, std::cerr);
}
