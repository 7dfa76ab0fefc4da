// The suggested phase-reversal point of one crossing line of 12 points, from its points' onset
// suggestions (found beforehand: the line's waveforms are looked at once, for the facts).
#include "../tests/core/reversal_lines.h"
#include "core/analysis/onset_picker.h"
#include "core/analysis/reversal_suggestion.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <vector>

using namespace crackdepth;
using namespace crackdepth::testing;

namespace {

using Picks = std::vector<std::optional<OnsetSuggestion>>;

// Lines of 12 points at 40 dB that reverse, their suggestions found.
std::vector<Picks> makeLines(int count) {
    OnsetRandom random(12);
    std::vector<Picks> lines;
    while (lines.size() < static_cast<std::size_t>(count)) {
        const ReversalLine line = makeReversalLine(random, 40, ReversalLineKind::Reversal);
        if (line.records.size() != 12) {
            continue;
        }
        Picks picks;
        for (const std::vector<Sample>& record : line.records) {
            picks.push_back(SuggestOnset(record));
        }
        lines.push_back(std::move(picks));
    }
    return lines;
}

void BM_SuggestReversalTwelvePoints(benchmark::State& state) {
    const std::vector<Picks> lines = makeLines(32);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(suggestReversal(lines[k]));
        k = (k + 1) % lines.size();
    }
}
BENCHMARK(BM_SuggestReversalTwelvePoints);

} // namespace

BENCHMARK_MAIN();
