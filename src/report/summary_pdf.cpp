// The summary as a PDF: a title page, the table of every crack over as many pages as it needs
// with its heads on each, the crack depths' histogram and the list of findings. The pages have
// the printed report's frame, margins and fonts.
#include "report/page_sink.h"
#include "report/report_pdf.h"
#include "report/report_renderer.h"
#include "report/summary_report.h"

#include <QDate>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace crackdepth::report {
namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The reports' frame, its pages numbered.
PrintSettings summarySettings(const PrintSettings& print) {
    PrintSettings settings = print;
    settings.pageNumberOn = 1;
    return settings;
}

const QColor kHeadFill(228, 228, 228);
const QColor kBarFill(160, 160, 160);
const QColor kGridLine(200, 200, 200);

// The table's column widths, as parts of the body's width (of 180, the millimetres of A4 less
// the margins).
constexpr std::array<int, kSummaryColumns> kTableWeights{26, 16, 16, 17, 24, 15, 11, 8, 31, 16};
constexpr int kFileColumn = 0;
constexpr int kFindingColumn = 8;
// The findings' columns: 文件, 测线, 测点, 检查结果.
constexpr std::array<int, 4> kFindingWeights{48, 22, 12, 98};

// Lengths on the page in device pixels.
class PageUnits {
public:
    explicit PageUnits(double dpi) : dpi_(dpi) {}
    int mm(double millimetres) const {
        return static_cast<int>(std::lround(millimetres * dpi_ / 25.4));
    }

private:
    double dpi_;
};

// The left edges of columns sharing `width` pixels from `left` by their weights, and the right
// edge last.
template <std::size_t N>
std::array<int, N + 1> columnEdges(int left, int width, const std::array<int, N>& weights) {
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    std::array<int, N + 1> edges{};
    int sum = 0;
    for (std::size_t c = 0; c <= N; ++c) {
        edges[c] = left + static_cast<int>(static_cast<long long>(width) * sum / total);
        if (c < N) {
            sum += weights[c];
        }
    }
    return edges;
}

// A cell's text as the printed report sets it: one line or two, shrunk as far as it must be.
void drawCell(QPainter& painter, const QRect& cell, const QString& text, const QFont& font,
              Qt::Alignment alignment = Qt::AlignCenter) {
    if (text.isEmpty()) {
        return;
    }
    const CellText layout = cellTextLayout(font, cell, text);
    painter.setFont(layout.font);
    painter.drawText(layout.inner, static_cast<int>(alignment), layout.lines.join(QChar('\n')));
}

// `text` broken into lines of `width` where a line may break (anywhere between Chinese
// characters), at most `maxLines`, the last one elided when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines) {
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) {
        return {text};
    }
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (static_cast<int>(lines.size()) + 1 == maxLines) {
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()).trimmed(),
                                                    Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A long text in a cell: on one line when it fits, else on the lines the cell's height holds
// in a somewhat smaller font, elided at the end of the last.
void drawLongCell(QPainter& painter, const QRect& cell, const QString& text, const QFont& font) {
    if (text.isEmpty()) {
        return;
    }
    // The margins the printed report's cells have.
    const QRect inner = cell.adjusted(std::max(2, static_cast<int>(cell.height() * 0.12)),
                                      std::max(1, static_cast<int>(cell.height() * 0.06)),
                                      -std::max(2, static_cast<int>(cell.height() * 0.12)),
                                      -std::max(1, static_cast<int>(cell.height() * 0.06)));
    const auto alignment = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    if (QFontMetricsF(font).horizontalAdvance(text) <= inner.width()) {
        painter.setFont(font);
        painter.drawText(inner, alignment, text);
        return;
    }
    QFont smaller = font;
    smaller.setPixelSize(std::max(1, font.pixelSize() * 4 / 5));
    const double lineHeight = QFontMetricsF(smaller).height();
    const int maxLines = std::max(1, static_cast<int>(inner.height() / lineHeight));
    painter.setFont(smaller);
    painter.drawText(inner, alignment,
                     wrappedLines(text, smaller, inner.width(), maxLines).join(QChar('\n')));
}

// One line, elided where it does not fit: a path keeps its beginning and its file name.
void drawElidedCell(QPainter& painter, const QRect& cell, const QString& text, const QFont& font,
                    Qt::TextElideMode mode, Qt::Alignment alignment) {
    if (text.isEmpty()) {
        return;
    }
    const int margin = std::max(2, static_cast<int>(cell.height() * 0.12));
    const QRect inner = cell.adjusted(margin, 0, -margin, 0);
    painter.setFont(font);
    painter.drawText(inner, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     QFontMetricsF(font).elidedText(text, mode, std::max(1, inner.width())));
}

// The pages in the order they are drawn, each with its frame and its title band.
class SummaryPages {
public:
    SummaryPages(PagedDeviceSink& sink, const PrintSettings& settings)
        : sink_(sink), settings_(settings), geometry_(sink.geometry(settings)),
          units_(geometry_.dpiY) {}

    // The next page, its frame and title drawn; none when the device takes no more.
    QPainter* next(const std::string& title) {
        if (!finishPage()) {
            return nullptr;
        }
        QPainter* painter = sink_.beginPage(pages_ + 1);
        if (painter == nullptr) {
            failed_ = true;
            return nullptr;
        }
        ++pages_;
        drawPageFrame(*painter, geometry_, settings_, pages_);
        painter->setPen(Qt::black);
        QFont font = reportBodyFont(geometry_.titleBox.height() * 0.5);
        font.setBold(true);
        drawCell(*painter,
                 QRect(geometry_.titleBox.left, geometry_.titleBox.top, geometry_.titleBox.width(),
                       geometry_.titleBox.height()),
                 qs(title), font);
        open_ = true;
        return painter;
    }

    // Ends the page under way; false when it could not be written.
    bool finishPage() {
        if (open_) {
            open_ = false;
            failed_ = failed_ || !sink_.endPage(pages_);
        }
        return !failed_;
    }

    const PageGeometry& geometry() const { return geometry_; }
    const PrintSettings& settings() const { return settings_; }
    const PageUnits& units() const { return units_; }
    int pages() const { return pages_; }

private:
    PagedDeviceSink& sink_;
    const PrintSettings& settings_;
    PageGeometry geometry_;
    PageUnits units_;
    int pages_ = 0;
    bool open_ = false;
    bool failed_ = false;
};

QPen rulePen(std::int32_t width) {
    QPen pen(Qt::black, std::max(width, 1));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// A table's rules: its border, the rule under every row and those between its columns.
void drawRules(QPainter& painter, const PrintSettings& settings, const QRect& rect,
               const std::vector<int>& rowEdges, const std::vector<std::vector<int>>& columnRules) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(rulePen(settings.gridWidth));
    for (std::size_t r = 0; r + 1 < rowEdges.size(); ++r) {
        if (r > 0) {
            painter.drawLine(rect.left(), rowEdges[r], rect.right(), rowEdges[r]);
        }
        for (const int x : columnRules[r]) {
            painter.drawLine(x, rowEdges[r], x, rowEdges[r + 1]);
        }
    }
    painter.setPen(rulePen(settings.borderWidth));
    painter.drawRect(rect);
}

// A head too wide for its column goes on two lines, its unit on the second; a head without a
// unit is a word and stays on one line, shrunk.
void drawHeadCell(QPainter& painter, const QRect& cell, const QString& text, const QFont& font) {
    const CellText layout = cellTextLayout(font, cell, text);
    const qsizetype unit = text.indexOf(QChar('('));
    const QStringList lines = layout.lines.size() == 1 ? layout.lines
                              : unit > 0 ? QStringList{text.left(unit).trimmed(), text.mid(unit)}
                                         : QStringList{text};
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const double factor =
        std::min({1.0, layout.inner.width() / std::max(1.0, widest),
                  layout.inner.height() / (static_cast<double>(lines.size()) * metrics.height())});
    QFont fitted = font;
    fitted.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * factor)));
    painter.setFont(fitted);
    painter.drawText(layout.inner, static_cast<int>(Qt::AlignCenter), lines.join(QChar('\n')));
}

// A table's heads in a shaded row.
template <std::size_t N>
void drawHeads(QPainter& painter, const std::array<int, N + 1>& edges, int top, int height,
               const std::vector<std::string>& heads, const QFont& font) {
    painter.fillRect(QRect(edges[0], top, edges[N] - edges[0], height), kHeadFill);
    painter.setPen(Qt::black);
    for (std::size_t c = 0; c < N && c < heads.size(); ++c) {
        drawHeadCell(painter, QRect(edges[c], top, edges[c + 1] - edges[c], height), qs(heads[c]),
                     font);
    }
}

std::vector<int> innerRules(const int* edges, std::size_t count) {
    return std::vector<int>(edges + 1, edges + count);
}

// A table of labels and texts, the labels shaded; returns the bottom of the table.
int drawLabeledTable(QPainter& painter, const SummaryPages& pages, int top,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    const PageBox& body = pages.geometry().body;
    const int rowHeight = pages.units().mm(8);
    const int split = body.left + pages.units().mm(48);
    const QFont labelFont = reportBodyFont(rowHeight * 0.5);
    const QFont textFont = reportBodyFont(rowHeight * 0.48);
    std::vector<int> rowEdges{top};
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const int y = top + static_cast<int>(r) * rowHeight;
        rowEdges.push_back(y + rowHeight);
        painter.fillRect(QRect(body.left, y, split - body.left, rowHeight), kHeadFill);
        painter.setPen(Qt::black);
        drawCell(painter, QRect(body.left, y, split - body.left, rowHeight), qs(entries[r].first),
                 labelFont);
        drawCell(painter, QRect(split, y, body.right - split, rowHeight), qs(entries[r].second),
                 textFont, Qt::AlignLeft | Qt::AlignVCenter);
    }
    const int bottom = rowEdges.back();
    drawRules(painter, pages.settings(), QRect(body.left, top, body.width(), bottom - top),
              rowEdges, std::vector<std::vector<int>>(entries.size(), std::vector<int>{split}));
    return bottom;
}

void drawHeading(QPainter& painter, const SummaryPages& pages, int top, const std::string& text) {
    const PageBox& body = pages.geometry().body;
    const int height = pages.units().mm(8);
    QFont font = reportBodyFont(height * 0.6);
    font.setBold(true);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QRect(body.left, top, body.width(), height),
                     static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), qs(text));
}

bool drawTitlePage(SummaryPages& pages, const OverviewSummary& summary, const std::string& source) {
    QPainter* painter = pages.next({});
    if (painter == nullptr) {
        return false;
    }
    const PageBox& body = pages.geometry().body;
    const PageUnits& units = pages.units();
    QFont titleFont = reportBodyFont(units.mm(12));
    titleFont.setBold(true);
    painter->setPen(Qt::black);
    painter->setFont(titleFont);
    painter->drawText(QRect(body.left, body.top + units.mm(15), body.width(), units.mm(16)),
                      static_cast<int>(Qt::AlignCenter), qs(kSummaryTitle));

    std::vector<std::pair<std::string, std::string>> project{{"汇总来源", source}};
    for (const OverviewLabeledText& field : summary.commonProject) {
        project.emplace_back(field.label, field.text);
    }
    int y = body.top + units.mm(45);
    drawHeading(*painter, pages, y, "工程信息");
    y = drawLabeledTable(*painter, pages, y + units.mm(9), project);

    const std::vector<std::pair<std::string, std::string>> counts{
        {"文件", std::to_string(summary.files)},
        {"未能读入的文件", std::to_string(summary.refused)},
        {"裂缝", std::to_string(summary.cracks)},
        {"无深度的裂缝", std::to_string(summary.undefinedDepths)},
        {"有检查结果的裂缝", std::to_string(summary.cracksWithFindings)},
        {"制作日期", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
    };
    y += units.mm(10);
    drawHeading(*painter, pages, y, "统计");
    drawLabeledTable(*painter, pages, y + units.mm(9), counts);
    return true;
}

// Every crack's row, a page of rows at a time below the heads.
bool drawCrackTable(SummaryPages& pages, const std::vector<OverviewFile>& files,
                    const std::string& source) {
    std::vector<const OverviewRow*> rows;
    for (const OverviewFile& file : files) {
        for (const OverviewRow& row : file.rows) {
            rows.push_back(&row);
        }
    }
    const PageBox& body = pages.geometry().body;
    const PageUnits& units = pages.units();
    const int rowHeight = units.mm(6.5);
    const int headHeight = units.mm(10);
    const int perPage = std::max(1, (body.height() - headHeight) / rowHeight);
    const auto edges = columnEdges(body.left, body.width(), kTableWeights);
    QFont headFont = reportBodyFont(rowHeight * 0.5);
    headFont.setBold(true);
    const QFont font = reportBodyFont(rowHeight * 0.5);
    const std::vector<int> allRules = innerRules(edges.data(), edges.size() - 1);
    const std::vector<std::string>& heads = summaryTableHeads();

    std::size_t next = 0;
    do {
        QPainter* painter = pages.next("裂缝一览");
        if (painter == nullptr) {
            return false;
        }
        drawHeads<kSummaryColumns>(*painter, edges, body.top, headHeight, heads, headFont);
        std::vector<int> rowEdges{body.top, body.top + headHeight};
        std::vector<std::vector<int>> rules{allRules};
        const std::size_t end = std::min(rows.size(), next + static_cast<std::size_t>(perPage));
        for (; next < end; ++next) {
            const OverviewRow& row = *rows[next];
            const int top = rowEdges.back();
            const std::vector<std::string> texts = summaryRowTexts(row, source);
            painter->setPen(Qt::black);
            drawElidedCell(*painter, QRect(edges[0], top, edges[1] - edges[0], rowHeight),
                           qs(texts[kFileColumn]), font, Qt::ElideMiddle, Qt::AlignLeft);
            if (!row.error.empty()) {
                // A refused file: why, across the columns after its name.
                drawLongCell(*painter,
                             QRect(edges[1], top, edges[kSummaryColumns] - edges[1], rowHeight),
                             qs("未能读入：" + texts[1]), font);
                rules.push_back({edges[1]});
            } else {
                for (std::size_t c = 1; c < kSummaryColumns; ++c) {
                    const QRect cell(edges[c], top, edges[c + 1] - edges[c], rowHeight);
                    if (c == kFindingColumn) {
                        drawLongCell(*painter, cell, qs(texts[c]), font);
                    } else {
                        drawCell(*painter, cell, qs(texts[c]), font);
                    }
                }
                rules.push_back(allRules);
            }
            rowEdges.push_back(top + rowHeight);
        }
        drawRules(*painter, pages.settings(),
                  QRect(body.left, body.top, body.width(), rowEdges.back() - body.top), rowEdges,
                  rules);
    } while (next < rows.size());
    return true;
}

// An edge of the histogram's bins: as many decimals as it has, at most three.
QString edgeText(double value) {
    return QString::number(std::round(value * 1000) / 1000, 'g', 7);
}

// The step of a count axis: 1, 2 or 5 times a power of ten, at most 6 steps up to `top`.
int countStep(int top) {
    for (int power = 1;; power *= 10) {
        for (const int step : {1, 2, 5}) {
            if (step * power * 6 >= top) {
                return step * power;
            }
        }
    }
}

void drawHistogram(QPainter& painter, const QRect& area, const DepthHistogram& histogram,
                   const PageUnits& units, const PrintSettings& settings) {
    const QFont font = reportBodyFont(units.mm(4));
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (histogram.counts.empty()) {
        painter.drawText(area, static_cast<int>(Qt::AlignCenter), qs("没有可统计的裂缝深度"));
        return;
    }
    const QRect plot = area.adjusted(units.mm(16), units.mm(10), -units.mm(6), -units.mm(16));
    const int most = *std::max_element(histogram.counts.begin(), histogram.counts.end());
    const int step = countStep(std::max(most, 1));
    const int top = std::max(step, (most + step - 1) / step * step);
    const auto yOf = [&](double count) {
        return plot.bottom() - static_cast<int>(std::lround(count / top * plot.height()));
    };
    const int tick = units.mm(1.5);
    const int gap = units.mm(1);

    // The count axis with its grid.
    for (int value = 0; value <= top; value += step) {
        const int y = yOf(value);
        if (value > 0) {
            painter.setPen(QPen(kGridLine, std::max(1, settings.gridWidth)));
            painter.drawLine(plot.left(), y, plot.right(), y);
        }
        painter.setPen(rulePen(settings.gridWidth));
        painter.drawLine(plot.left() - tick, y, plot.left(), y);
        painter.drawText(QRect(area.left(), y - units.mm(3), plot.left() - tick - gap - area.left(),
                               units.mm(6)),
                         static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
                         QString::number(value));
    }
    painter.drawText(
        QRect(area.left(), area.top(), plot.left() - area.left() + units.mm(20), units.mm(7)),
        static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), qs("裂缝数"));

    // The bars, each with its count above it.
    const auto bins = static_cast<int>(histogram.counts.size());
    const auto xOf = [&](int edge) {
        return plot.left() + static_cast<int>(static_cast<long long>(plot.width()) * edge / bins);
    };
    const int inset = std::max(1, (xOf(1) - xOf(0)) / 10);
    for (int k = 0; k < bins; ++k) {
        const int count = histogram.counts[static_cast<std::size_t>(k)];
        const QRect bar(QPoint(xOf(k) + inset, yOf(count)),
                        QPoint(xOf(k + 1) - inset, plot.bottom()));
        if (count == 0) {
            continue;
        }
        painter.setPen(rulePen(settings.gridWidth));
        painter.setBrush(kBarFill);
        painter.drawRect(bar);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.drawText(QRect(bar.left() - inset, bar.top() - units.mm(6), bar.width() + 2 * inset,
                               units.mm(5.5)),
                         static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom),
                         QString::number(count));
    }

    // The depth axis, its bins' edges below it.
    painter.setPen(rulePen(settings.borderWidth));
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    painter.setPen(rulePen(settings.gridWidth));
    const int labelWidth = units.mm(14);
    // Edges too close for their labels are labelled every other one, or fewer.
    const int every = std::max(1, labelWidth / std::max(1, xOf(1) - xOf(0)) + 1);
    for (int edge = 0; edge <= bins; ++edge) {
        const int x = xOf(edge);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + tick);
        if (edge % every == 0) {
            painter.drawText(
                QRect(x - labelWidth / 2, plot.bottom() + tick + gap, labelWidth, units.mm(6)),
                static_cast<int>(Qt::AlignHCenter | Qt::AlignTop),
                edgeText(edge * static_cast<double>(histogram.width)));
        }
    }
    painter.drawText(QRect(plot.left(), area.bottom() - units.mm(7), plot.width(), units.mm(7)),
                     static_cast<int>(Qt::AlignCenter), qs("裂缝深度(mm)"));
}

// The findings' table from `top` of the current page on, over as many pages as it needs.
bool drawFindings(SummaryPages& pages, QPainter* painter, int top,
                  const std::vector<OverviewFinding>& findings, const std::string& source) {
    const PageBox& body = pages.geometry().body;
    const PageUnits& units = pages.units();
    const int rowHeight = units.mm(6.5);
    const auto edges = columnEdges(body.left, body.width(), kFindingWeights);
    const QFont font = reportBodyFont(rowHeight * 0.5);
    QFont headFont = font;
    headFont.setBold(true);
    const double lineHeight = QFontMetricsF(font).height();
    const int messageWidth =
        edges[4] - edges[3] - 2 * std::max(2, static_cast<int>(rowHeight * 0.12));
    const std::vector<int> rules = innerRules(edges.data(), edges.size() - 1);
    const std::vector<std::string> heads{"文件", "测线", "测点", "检查结果"};

    drawHeading(*painter, pages, top, "测量检查结果（" + std::to_string(findings.size()) + " 条）");
    top += units.mm(9);
    if (findings.empty()) {
        painter->setFont(font);
        painter->drawText(QRect(body.left, top, body.width(), rowHeight),
                          static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), qs("没有检查结果。"));
        return true;
    }
    std::size_t next = 0;
    while (next < findings.size()) {
        // A page takes the heads and at least one row, else the list begins on the next.
        if (top + 2 * rowHeight > body.bottom) {
            painter = pages.next("测量检查结果（续）");
            if (painter == nullptr) {
                return false;
            }
            top = body.top;
        }
        drawHeads<4>(*painter, edges, top, rowHeight, heads, headFont);
        std::vector<int> rowEdges{top, top + rowHeight};
        std::vector<std::vector<int>> rowRules{rules};
        for (; next < findings.size(); ++next) {
            const OverviewFinding& finding = findings[next];
            const QString message = qs(finding.message);
            const QStringList lines = wrappedLines(message, font, messageWidth, 3);
            const int height = std::max(
                rowHeight,
                static_cast<int>(std::ceil(static_cast<double>(lines.size()) * lineHeight)) +
                    rowHeight - static_cast<int>(lineHeight));
            const int y = rowEdges.back();
            if (y + height > body.bottom) {
                break;
            }
            const auto cell = [&](std::size_t c) {
                return QRect(edges[c], y, edges[c + 1] - edges[c], height);
            };
            painter->setPen(Qt::black);
            drawElidedCell(*painter, cell(0), qs(overviewFileLabel(finding.file, source)), font,
                           Qt::ElideMiddle, Qt::AlignLeft);
            drawElidedCell(*painter, cell(1), qs(finding.line), font, Qt::ElideRight,
                           Qt::AlignHCenter);
            drawElidedCell(*painter, cell(2),
                           finding.point > 0 ? QString::number(finding.point) : QStringLiteral("—"),
                           font, Qt::ElideRight, Qt::AlignHCenter);
            const QRect text =
                cell(3).adjusted(std::max(2, static_cast<int>(rowHeight * 0.12)), 0,
                                 -std::max(2, static_cast<int>(rowHeight * 0.12)), 0);
            painter->setFont(font);
            painter->drawText(text, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                              lines.join(QChar('\n')));
            rowEdges.push_back(y + height);
            rowRules.push_back(rules);
        }
        drawRules(
            *painter, pages.settings(),
            QRect(body.left, rowEdges.front(), body.width(), rowEdges.back() - rowEdges.front()),
            rowEdges, rowRules);
        top = body.bottom; // what is left goes on the next page
    }
    return true;
}

bool drawDistributionAndFindings(SummaryPages& pages, const OverviewSummary& summary,
                                 const std::string& source) {
    QPainter* painter = pages.next("裂缝深度分布");
    if (painter == nullptr) {
        return false;
    }
    const PageBox& body = pages.geometry().body;
    const PageUnits& units = pages.units();
    const QRect chart(body.left, body.top + units.mm(2), body.width(), units.mm(105));
    drawHistogram(*painter, chart, summary.histogram, units, pages.settings());
    const DepthHistogram& histogram = summary.histogram;
    std::string note = "无深度的裂缝：" + std::to_string(histogram.undefined) + " 条";
    if (histogram.width > 0) {
        note =
            "组距 " + edgeText(histogram.width).toStdString() + " mm，区间含下限不含上限；" + note;
    }
    painter->setPen(Qt::black);
    painter->setFont(reportBodyFont(units.mm(4.5)));
    painter->drawText(QRect(body.left, chart.bottom() + units.mm(2), body.width(), units.mm(7)),
                      static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter), qs(note));
    return drawFindings(pages, painter, chart.bottom() + units.mm(14), summary.findings, source);
}

} // namespace

std::optional<int> WriteSummaryPdf(const std::vector<OverviewFile>& files,
                                   const std::string& source, const PrintSettings& print,
                                   const std::string& path, std::string& error) {
    // The file appears only once every page is in it; a failed write leaves what was there.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot create " + path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    const OverviewSummary summary = summariseOverview(files);
    const PrintSettings settings = summarySettings(print);
    int pageCount = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("crackdepth"));
        writer.setTitle(QString::fromUtf8(kSummaryTitle));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        PagedDeviceSink sink(writer);
        SummaryPages pages(sink, settings);
        const bool drawn =
            drawTitlePage(pages, summary, source) && drawCrackTable(pages, files, source) &&
            drawDistributionAndFindings(pages, summary, source) && pages.finishPage();
        if (!sink.finish() || !drawn) {
            file.cancelWriting();
            error = "the PDF pages could not be drawn";
            return std::nullopt;
        }
        pageCount = pages.pages();
    }
    if (!file.commit()) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    return pageCount;
}

} // namespace crackdepth::report
