// The accuracy of the suggested phase-reversal point on synthetic crossing lines with a known
// reversal, by noise level: lines that reverse with two points or more on either side, lines
// that reverse at their second or last point, lines that do not reverse. Prints a table; takes
// no arguments.
#include "../tests/core/reversal_lines.h"
#include "core/analysis/onset_picker.h"
#include "core/analysis/reversal_suggestion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace crackdepth;
using namespace crackdepth::testing;

namespace {

constexpr int kLines = 1000; // of each kind per noise level

struct Tally {
    int lines = 0;
    int none = 0;
    int exact = 0;
    int withinOne = 0;
    int confident = 0;      // suggestions at least kConfidentReversalQuality firm
    int confidentWrong = 0; // of those, more than one point off or on a line without a reversal
    int points = 0;
    int surePoints = 0;
    double quality = 0; // summed over the suggestions

    void add(const ReversalLine& line, const std::vector<std::optional<OnsetSuggestion>>& picks,
             const std::optional<ReversalSuggestion>& suggestion) {
        ++lines;
        for (const auto& pick : picks) {
            ++points;
            surePoints += pick && hasConfidentPolarity(*pick) ? 1 : 0;
        }
        if (!suggestion) {
            ++none;
            return;
        }
        quality += suggestion->quality;
        const int off = line.reversal ? std::abs(suggestion->index - *line.reversal) : 2;
        exact += off == 0 ? 1 : 0;
        withinOne += off <= 1 ? 1 : 0;
        if (isConfident(*suggestion)) {
            ++confident;
            confidentWrong += off > 1 ? 1 : 0;
        }
    }
    void print(const char* label) const {
        const int suggested = lines - none;
        std::printf("  %-26s %7.1f%% %7.1f%% %7.1f%% %7.1f%% %8.2f %7.1f%% %7.1f%% %9.1f%%\n",
                    label, 100.0 * withinOne / lines, 100.0 * exact / lines, 100.0 * none / lines,
                    100.0 * (suggested - withinOne) / lines,
                    suggested > 0 ? quality / suggested : 0.0, 100.0 * confident / lines,
                    100.0 * confidentWrong / lines, 100.0 * surePoints / points);
    }
};

} // namespace

int main() {
    std::printf("%d lines of each kind per noise level (each point's ratio +-2 dB about it).\n",
                kLines);
    std::printf(
        "'within 1' and 'exact': the suggestion within one point of / at the first point "
        "whose half spacing passes the depth;\n'wrong': a suggestion further off, or any "
        "on a line without a reversal; 'quality': mean over the suggestions;\n'conf' and "
        "'conf wr': suggestions firm enough for the check of a set reversal point, and "
        "those of them that are wrong;\n'sure pts': points whose polarity is confident.\n\n");
    std::printf("  %-26s %8s %8s %8s %8s %8s %8s %8s %10s\n", "lines", "within 1", "exact", "none",
                "wrong", "quality", "conf", "conf wr", "sure pts");
    for (const double snr : {40.0, 35.0, 30.0, 25.0, 20.0, 15.0, 10.0}) {
        std::printf("%.0f dB\n", snr);
        OnsetRandom random(static_cast<std::uint64_t>(snr) * 104729u + 3u);
        Tally reversal, edge, unchanged;
        for (int k = 0; k < kLines; ++k) {
            for (const ReversalLineKind kind :
                 {ReversalLineKind::Reversal, ReversalLineKind::EdgeReversal,
                  ReversalLineKind::Unchanged}) {
                const ReversalLine line = makeReversalLine(random, snr, kind);
                std::vector<std::optional<OnsetSuggestion>> picks;
                for (const std::vector<Sample>& record : line.records) {
                    picks.push_back(SuggestOnset(record));
                }
                const auto suggestion = suggestReversal(picks);
                Tally& tally = kind == ReversalLineKind::Reversal       ? reversal
                               : kind == ReversalLineKind::EdgeReversal ? edge
                                                                        : unchanged;
                tally.add(line, picks, suggestion);
            }
        }
        reversal.print("reversal, 2+ points a side");
        edge.print("reversal at 2nd/last point");
        unchanged.print("no reversal");
    }
    return EXIT_SUCCESS;
}
