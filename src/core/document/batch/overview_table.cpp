#include "core/document/batch/overview_table.h"

#include "core/analysis/fit.h"

#include <algorithm>
#include <cmath>

namespace crackdepth {
namespace {

std::optional<float> finite(std::optional<float> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string numberText(std::optional<float> value) {
    const auto shown = finite(value);
    return shown ? formatFixed2(*shown) : std::string(kOverviewNoNumber);
}

// Latin letters in lower case; every other byte (the units of other scripts) as it is.
std::string foldedLatin(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool isRead(const OverviewRow& row) {
    return row.error.empty();
}

// -1, 0 or 1 as a comes before, with or after b, ascending or descending; a missing value
// comes after every value in either direction.
template <typename T>
int compareValues(const std::optional<T>& a, const std::optional<T>& b, bool descending) {
    if (!a || !b) {
        return a ? -1 : (b ? 1 : 0);
    }
    const int ascending = *a < *b ? -1 : (*b < *a ? 1 : 0);
    return descending ? -ascending : ascending;
}

std::optional<std::int32_t> crackOf(const OverviewRow& row) {
    return row.line > 0 ? std::optional<std::int32_t>(row.line) : std::nullopt;
}

std::optional<std::int32_t> keptOf(const OverviewRow& row) {
    return isRead(row) && row.line > 0 ? std::optional<std::int32_t>(row.kept) : std::nullopt;
}

std::optional<std::int32_t> findingsOf(const OverviewRow& row) {
    return isRead(row) ? std::optional<std::int32_t>(row.findings) : std::nullopt;
}

std::optional<std::string> textOf(std::string text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(foldedLatin(std::move(text)));
}

} // namespace

OverviewTable::OverviewTable(std::string root) : root_(std::move(root)) {}

std::string OverviewTable::cellText(const OverviewRow& row, OverviewColumn column) const {
    switch (column) {
    case OverviewColumn::File:
        return overviewFileLabel(row.file, root_);
    case OverviewColumn::Member:
        return row.member;
    case OverviewColumn::Crack:
        if (!isRead(row)) {
            return kOverviewRefused;
        }
        if (row.line == 0) {
            return kOverviewNoCrack;
        }
        return row.name.empty() ? std::to_string(row.line) : row.name;
    case OverviewColumn::Depth:
        return isRead(row) ? numberText(row.crackDepth) : std::string();
    case OverviewColumn::Interval:
        if (!isRead(row)) {
            return {};
        }
        if (!finite(row.crackDepthLow) || !finite(row.crackDepthHigh)) {
            return kOverviewNoNumber;
        }
        return formatFixed2(*row.crackDepthLow) + " – " + formatFixed2(*row.crackDepthHigh);
    case OverviewColumn::Velocity:
        return isRead(row) ? numberText(row.velocity) : std::string();
    case OverviewColumn::Kept: {
        const auto kept = keptOf(row);
        return kept ? std::to_string(*kept) : std::string();
    }
    case OverviewColumn::Findings: {
        const auto findings = findingsOf(row);
        return findings ? std::to_string(*findings) : std::string();
    }
    case OverviewColumn::FirstFinding:
        // A refused file's row says why in the column the operator reads for problems.
        return isRead(row) ? row.firstFinding : row.error;
    case OverviewColumn::TestDate:
        return row.testDate;
    }
    return {};
}

const OverviewRow& OverviewTable::rowOf(const Entry& entry) const {
    return files_[entry.file].rows[entry.row];
}

std::string OverviewTable::foldedCells(const OverviewRow& row) const {
    std::string cells;
    for (std::size_t column = 0; column < kOverviewColumnCount; ++column) {
        cells += cellText(row, static_cast<OverviewColumn>(column));
        cells += '\n'; // a match never spans two cells
    }
    return foldedLatin(std::move(cells));
}

OverviewTable::Entry OverviewTable::entryOf(std::size_t file, std::size_t row) const {
    return {file, row, foldedCells(files_[file].rows[row])};
}

bool OverviewTable::passes(const std::string& folded) const {
    return foldedFilter_.empty() || folded.find(foldedFilter_) != std::string::npos;
}

bool OverviewTable::before(std::size_t a, std::size_t b) const {
    const OverviewRow& x = rowOf(entries_[a]);
    const OverviewRow& y = rowOf(entries_[b]);
    int order = 0;
    switch (*sortColumn_) {
    case OverviewColumn::Crack:
        order = compareValues(crackOf(x), crackOf(y), descending_);
        break;
    case OverviewColumn::Depth:
        order = compareValues(finite(x.crackDepth), finite(y.crackDepth), descending_);
        break;
    case OverviewColumn::Interval:
        order = compareValues(finite(x.crackDepthLow), finite(y.crackDepthLow), descending_);
        if (order == 0) {
            order = compareValues(finite(x.crackDepthHigh), finite(y.crackDepthHigh), descending_);
        }
        break;
    case OverviewColumn::Velocity:
        order = compareValues(finite(x.velocity), finite(y.velocity), descending_);
        break;
    case OverviewColumn::Kept:
        order = compareValues(keptOf(x), keptOf(y), descending_);
        break;
    case OverviewColumn::Findings:
        order = compareValues(findingsOf(x), findingsOf(y), descending_);
        break;
    case OverviewColumn::File:
    case OverviewColumn::Member:
    case OverviewColumn::FirstFinding:
    case OverviewColumn::TestDate:
        order = compareValues(textOf(cellText(x, *sortColumn_)), textOf(cellText(y, *sortColumn_)),
                              descending_);
        break;
    }
    return order < 0;
}

void OverviewTable::rebuildEntries() {
    entries_.clear();
    for (std::size_t f = 0; f < files_.size(); ++f) {
        for (std::size_t r = 0; r < files_[f].rows.size(); ++r) {
            entries_.push_back(entryOf(f, r));
        }
    }
}

void OverviewTable::rebuildVisible() {
    visible_.clear();
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        if (passes(entries_[e].folded)) {
            visible_.push_back(e);
        }
    }
    if (sortColumn_) {
        std::stable_sort(visible_.begin(), visible_.end(),
                         [this](std::size_t a, std::size_t b) { return before(a, b); });
    }
}

void OverviewTable::placeVisible(std::size_t entry) {
    if (!passes(entries_[entry].folded)) {
        return;
    }
    if (!sortColumn_) {
        visible_.push_back(entry);
        return;
    }
    // After every row it does not come before: rows that compare equal keep reading order.
    const auto at = std::upper_bound(visible_.begin(), visible_.end(), entry,
                                     [this](std::size_t a, std::size_t b) { return before(a, b); });
    visible_.insert(at, entry);
}

void OverviewTable::append(OverviewFile file) {
    files_.push_back(std::move(file));
    const std::size_t f = files_.size() - 1;
    for (std::size_t r = 0; r < files_[f].rows.size(); ++r) {
        entries_.push_back(entryOf(f, r));
        placeVisible(entries_.size() - 1);
    }
}

bool OverviewTable::replace(OverviewFile file) {
    const auto found = std::find_if(files_.begin(), files_.end(), [&](const OverviewFile& held) {
        return held.path == file.path;
    });
    if (found == files_.end()) {
        return false;
    }
    *found = std::move(file);
    rebuildEntries();
    rebuildVisible();
    return true;
}

void OverviewTable::clear() {
    files_.clear();
    entries_.clear();
    visible_.clear();
}

std::size_t OverviewTable::cracks() const {
    std::size_t count = 0;
    for (const OverviewFile& file : files_) {
        for (const OverviewRow& row : file.rows) {
            count += row.line > 0 ? 1 : 0;
        }
    }
    return count;
}

std::size_t OverviewTable::refused() const {
    return static_cast<std::size_t>(std::count_if(
        files_.begin(), files_.end(), [](const OverviewFile& f) { return f.refused(); }));
}

const OverviewRow& OverviewTable::row(std::size_t visibleRow) const {
    return rowOf(entries_[visible_.at(visibleRow)]);
}

std::string OverviewTable::cell(std::size_t visibleRow, OverviewColumn column) const {
    return cellText(row(visibleRow), column);
}

std::optional<std::size_t> OverviewTable::find(const std::string& file, std::int32_t line) const {
    for (std::size_t v = 0; v < visible_.size(); ++v) {
        const OverviewRow& shown = row(v);
        if (shown.file == file && shown.line == line) {
            return v;
        }
    }
    return std::nullopt;
}

std::size_t OverviewTable::passingRows(const OverviewFile& file) const {
    return static_cast<std::size_t>(
        std::count_if(file.rows.begin(), file.rows.end(),
                      [this](const OverviewRow& row) { return passes(foldedCells(row)); }));
}

void OverviewTable::sortBy(OverviewColumn column) {
    descending_ = sortColumn_ == column ? !descending_ : false;
    sortColumn_ = column;
    rebuildVisible();
}

void OverviewTable::setFilter(std::string text) {
    filter_ = std::move(text);
    foldedFilter_ = foldedLatin(filter_);
    rebuildVisible();
}

} // namespace crackdepth
