// The commands of crackdepth-cli. Each takes the words after its name and returns the exit
// status; stdout carries the result, stderr the diagnostics.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace crackdepth::cli {

using Words = std::vector<std::string>;

int runInfo(const Words& words, std::ostream& out, std::ostream& err);
int runDemo(const Words& words, std::ostream& out, std::ostream& err);
int runAnalyze(const Words& words, std::ostream& out, std::ostream& err);
int runSpectrum(const Words& words, std::ostream& out, std::ostream& err);
int runFilter(const Words& words, std::ostream& out, std::ostream& err);
int runMerge(const Words& words, std::ostream& out, std::ostream& err);
int runPick(const Words& words, std::ostream& out, std::ostream& err);
int runSummary(const Words& words, std::ostream& out, std::ostream& err);
// The report command, in crackdepth-cli-report; runReportCommand starts that program beside
// this one with the same words and gives its exit status.
int runReport(const Words& words, std::ostream& out, std::ostream& err);
// The summary's PDF and workbook, in crackdepth-cli-report.
int runSummaryReport(const Words& words, std::ostream& out, std::ostream& err);
int runReportCommand(const Words& words, std::ostream& out, std::ostream& err);
// Starts the report program with a command's name and its words (it draws the reports and the
// summary's PDF and workbook) and gives its exit status.
int runReportProgram(const std::string& command, const Words& words, std::ostream& out,
                     std::ostream& err);

} // namespace crackdepth::cli
