// How often the 95 % depth interval holds the true depth on synthetic sites, and how wide it
// is, by sampling interval, number of points per line and noise level of the picks. Prints a
// table; takes no arguments.
#include "../tests/core/synthetic_sites.h"
#include "core/analysis/depth_interval.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace crackdepth;
using namespace crackdepth::testing;

namespace {

constexpr int kSitesPerRow = 120; // two cracks each

struct Tally {
    int cracks = 0;
    int undefined = 0;
    int covered = 0;
    std::vector<double> halfWidths; // half the width over the centre

    void add(const SyntheticCrack& crack) {
        const std::optional<DepthInterval> interval = CrackDepthInterval(crack.input);
        if (!interval) {
            ++undefined;
            return;
        }
        ++cracks;
        covered += interval->low <= crack.depth && crack.depth <= interval->high ? 1 : 0;
        const double centre = 0.5 * (interval->low + interval->high);
        halfWidths.push_back(0.5 * (interval->high - interval->low) / centre);
    }
    void add(const Tally& other) {
        cracks += other.cracks;
        undefined += other.undefined;
        covered += other.covered;
        halfWidths.insert(halfWidths.end(), other.halfWidths.begin(), other.halfWidths.end());
    }
    void print(const char* label) {
        double median = 0;
        if (!halfWidths.empty()) {
            const auto middle = halfWidths.begin() + static_cast<long>(halfWidths.size() / 2);
            std::nth_element(halfWidths.begin(), middle, halfWidths.end());
            median = *middle;
        }
        std::printf("  %-24s %7d %9d %9.1f%% %13.1f%%\n", label, cracks, undefined,
                    cracks > 0 ? 100.0 * covered / cracks : 0.0, 100.0 * median);
    }
};

} // namespace

int main() {
    std::printf("%d sites of two cracks per row; 'coverage' is the share of cracks whose true\n"
                "depth lies in the interval, 'half-width' the median of half the interval's\n"
                "width over its centre.\n\n",
                kSitesPerRow);
    std::printf("  %-24s %7s %9s %10s %14s\n", "dt, points, noise", "cracks", "undefined",
                "coverage", "half-width");
    Tally overall;
    Tally byRule[2];
    Tally byMethod[2];
    std::uint64_t seed = 1;
    for (const PickNoise& noise : {kQuietPicks, kUsualPicks, kNoisyPicks}) {
        for (const double dt : {0.1, 0.25, 0.5, 1.0}) {
            for (const int points : {3, 6, 12}) {
                Tally row;
                OnsetRandom random(seed++);
                SiteSpec spec;
                spec.noise = noise;
                spec.samplingInterval = dt;
                spec.points = points;
                for (int s = 0; s < kSitesPerRow; ++s) {
                    for (const SyntheticCrack& crack : makeSyntheticSite(random, spec).cracks) {
                        Tally one;
                        one.add(crack);
                        row.add(one);
                        byRule[crack.input.reversal.set ? 1 : 0].add(one);
                        byMethod[crack.input.method == RegressionMethod::TwoPoint ? 1 : 0].add(one);
                    }
                }
                char label[64];
                std::snprintf(label, sizeof label, "%.2f us, %2d, %s", dt, points, noise.name);
                row.print(label);
                overall.add(row);
            }
        }
    }
    std::printf("\n");
    overall.print("all");
    byRule[0].print("kept estimates");
    byRule[1].print("phase reversal");
    byMethod[0].print("regression");
    byMethod[1].print("two-point");

    // Sites as they come: 0.1-1 us, 3-12 points per line, the usual noise.
    Tally mixed;
    OnsetRandom random(99);
    for (int s = 0; s < 4 * kSitesPerRow; ++s) {
        for (const SyntheticCrack& crack : makeSyntheticSite(random, SiteSpec{}).cracks) {
            mixed.add(crack);
        }
    }
    mixed.print("mixed sites, 30 dB");
    return EXIT_SUCCESS;
}
