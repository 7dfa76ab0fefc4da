// The 95 % interval of one crack depth: a Monte Carlo of kDepthIntervalDraws draws through the
// fit and the depth rule. One 12-point crack over a 12-point non-crossing line must take no
// more than 5 ms.
#include "../tests/core/synthetic_sites.h"
#include "core/analysis/depth_interval.h"

#include <benchmark/benchmark.h>

using namespace crackdepth;
using namespace crackdepth::testing;

namespace {

DepthIntervalInput twelvePointCrack(bool reversal) {
    OnsetRandom random(11);
    SiteSpec spec;
    spec.points = 12;
    spec.samplingInterval = 0.5;
    spec.twoPointShare = 0;
    spec.reversalShare = reversal ? 1 : 0;
    return makeSyntheticSite(random, spec).cracks[0].input;
}

void BM_CrackDepthInterval(benchmark::State& state) {
    const DepthIntervalInput input = twelvePointCrack(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CrackDepthInterval(input));
    }
}
BENCHMARK(BM_CrackDepthInterval)
    ->ArgName("reversal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A crack of 1,000 points over a non-crossing line of 1,000, as the large benchmark file has:
// the draws are cut so that one interval stays within tens of milliseconds.
void BM_CrackDepthIntervalLongLines(benchmark::State& state) {
    DepthIntervalInput input = twelvePointCrack(false);
    const auto stretch = [](std::vector<IntervalPoint>& points) {
        const std::vector<IntervalPoint> first = points;
        while (points.size() < 1000) {
            points.push_back(first[points.size() % first.size()]);
        }
    };
    stretch(input.nonCrossing);
    stretch(input.crossing);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CrackDepthInterval(input));
    }
}
BENCHMARK(BM_CrackDepthIntervalLongLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
