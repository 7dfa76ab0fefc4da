// The line view's model takes a new table by announcing only the runs of rows that changed
// (and the rows the suggested reversal point's mark left and reached), and resets itself only
// when the table's shape changes.
#include "app/views/point_table_model.h"

#include <QBrush>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>

namespace crackdepth::app {
namespace {

// A table of `rows` rows whose first cell reads its row number, with row r's second cell
// reading texts[r] where given.
PointTable tableOf(int rows, const std::map<int, std::string>& texts = {}) {
    PointTable table;
    table.headers = {"测点序列", "测距(mm)"};
    for (int r = 0; r < rows; ++r) {
        const auto found = texts.find(r);
        table.rows.push_back(
            {{std::to_string(r + 1)}, {found != texts.end() ? found->second : "-"}});
    }
    return table;
}

// The same table with row `row` marked as the suggested reversal point, under `hint`.
PointTable marked(PointTable table, std::int32_t row, std::string hint = "建议") {
    table.suggestedReversalRow = row;
    table.suggestedReversalHint = std::move(hint);
    return table;
}

TEST(PointTableModel, AnnouncesTheRunsOfChangedRowsAndResetsOnANewShape) {
    struct Case {
        const char* name;
        PointTable next;
        std::vector<std::pair<int, int>> changed; // first and last row of each announcement
        bool reset;
        std::int32_t shownMark = -1; // the suggested row of the table shown first
    };
    const Case cases[] = {
        {"the same table", tableOf(1000), {}, false},
        {"one row", tableOf(1000, {{500, "x"}}), {{500, 500}}, false},
        {"two runs", tableOf(1000, {{3, "a"}, {4, "b"}, {999, "c"}}), {{3, 4}, {999, 999}}, false},
        {"another row count", tableOf(999), {}, true},
        {"a mark appears", marked(tableOf(1000), 7), {{7, 7}}, false},
        {"the mark moves", marked(tableOf(1000), 9), {{7, 7}, {9, 9}}, false, 7},
        {"its hint changes", marked(tableOf(1000), 7, "另一"), {{7, 7}}, false, 7},
        {"the mark goes", tableOf(1000), {{7, 7}}, false, 7},
        {"a mark past the rows", marked(tableOf(1000), 1000), {{7, 7}}, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointTableModel model;
        model.show(c.shownMark >= 0 ? marked(tableOf(1000), c.shownMark) : tableOf(1000));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.show(c.next);
        ASSERT_EQ(changed.size(), static_cast<qsizetype>(c.changed.size()));
        for (std::size_t k = 0; k < c.changed.size(); ++k) {
            const auto from = changed[static_cast<qsizetype>(k)][0].value<QModelIndex>();
            const auto to = changed[static_cast<qsizetype>(k)][1].value<QModelIndex>();
            EXPECT_EQ(from.row(), c.changed[k].first);
            EXPECT_EQ(to.row(), c.changed[k].second);
            EXPECT_EQ(from.column(), 0);
            EXPECT_EQ(to.column(), 1) << "the whole row";
        }
        EXPECT_EQ(reset.size(), c.reset ? 1 : 0);
        ASSERT_EQ(model.rowCount(), static_cast<int>(c.next.rows.size()));
        for (int r = 0; r < model.rowCount(); ++r) {
            ASSERT_EQ(model.index(r, 1).data().toString().toStdString(),
                      c.next.rows[static_cast<std::size_t>(r)][1].text)
                << "row " << r;
            const bool suggested = r == c.next.suggestedReversalRow;
            EXPECT_EQ(model.index(r, 1).data(Qt::ToolTipRole).toString().toStdString(),
                      suggested ? c.next.suggestedReversalHint : "")
                << "row " << r;
            EXPECT_EQ(model.index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color() ==
                          suggestedReversalTint(),
                      suggested)
                << "row " << r;
        }
    }
}

} // namespace
} // namespace crackdepth::app
