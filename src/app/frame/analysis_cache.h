// The document's analysis as the views read it: computed once per change of the document
// and shared by the waveform, plot, table and information panel, so that every view shows
// the numbers of the same data, whichever of them paints first. The measurement checks are
// kept the same way, computed when first asked for after a change of the data.
#pragma once

#include "core/document/checks/check_list.h"
#include "core/document/model/document.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/line_tabs.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace crackdepth::app {

class AnalysisCache {
public:
    explicit AnalysisCache(const Document& document) : document_(document) {}

    // A change of the selection alone makes again only what follows the selection (the
    // selected crack and the tables), unless it moved the two-point method's partner.
    const DocumentAnalysis& current() {
        if (revision_ != document_.revision()) {
            const DocumentData& data = document_.data();
            const Selection& selection = document_.selection();
            const std::int32_t partner = currentMethod(data) == RegressionMethod::TwoPoint
                                             ? secondPointOf(data, selection)
                                             : 0;
            const MeasuredKey key{document_.dataRevision(), partner};
            if (measuredKey_ == key) {
                SelectInAnalysis(analysis_, data, selection);
            } else {
                analysis_ = AnalyseDocument(data, selection);
                measuredKey_ = key;
                checksCurrent_ = false;
            }
            revision_ = document_.revision();
        }
        return analysis_;
    }

    // The findings of the measurement checks for the same data: found again only with the
    // measurement's analysis, and then the onset suggestions only for the waveforms that
    // changed.
    const CheckList& checks() {
        const DocumentAnalysis& analysis = current();
        if (!checksCurrent_) {
            checks_ = checkListOf(document_.data(), analysis, facts_);
            checksCurrent_ = true;
        }
        return checks_;
    }

private:
    const Document& document_;
    std::uint64_t revision_ = std::numeric_limits<std::uint64_t>::max();
    DocumentAnalysis analysis_;
    // What the measurement's analysis was last made for: the data and the partner of point 0
    // the fit used (0 unless the two-point method is chosen).
    struct MeasuredKey {
        std::uint64_t dataRevision = 0;
        std::int32_t secondPoint = 0;

        bool operator==(const MeasuredKey&) const = default;
    };
    std::optional<MeasuredKey> measuredKey_;
    bool checksCurrent_ = false;
    CheckList checks_;
    WaveformFactsCache facts_;
};

} // namespace crackdepth::app
