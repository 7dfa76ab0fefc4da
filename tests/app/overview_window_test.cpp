// "工程总览": the window reads a folder as the command-line summary does (the CSV it writes is
// the summary's), damaged files and raw pairs included; a cancel keeps the rows read; a header
// click sorts; a double-click opens the file at the crack through the usual open and its save
// question; a save in the main window updates the rows.
#include "app/overview/structure_overview_window.h"
#include "core/document/batch/overview_summary.h"
#include "core/document/commands/picking.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

namespace crackdepth::app {
namespace {

using crackdepth::testing::readBytes;
using crackdepth::testing::writeBytes;
using testing::kExamples;
using testing::whenShown;

class OverviewWindowTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        QSettings().clear();
        WindowFixture::SetUp();
        site = dir.path() / "site";
        std::filesystem::create_directories(site / "sub");
        std::filesystem::create_directories(site / "raw");
        const auto demo = readBytes(kExamples / "DEMO.DPA");
        writeBytes(site / "A.DPA", demo);
        writeBytes(site / "B.DPA", demo);
        writeBytes(site / "sub" / "C.DPA", demo);
        // Cut short in its header: a file the overview cannot read.
        writeBytes(site / "DAMAGED.DPA",
                   std::vector<std::uint8_t>(demo.begin(), demo.begin() + 300));
        for (const char* file : {"DEMO.DP0", "DEMO_C1.DP1", "DEMO_C2.DP1", "DEMO_C3.DP1"}) {
            writeBytes(site / "raw" / file, readBytes(kExamples / file));
        }
        // A non-crossing raw file without crossing partners: a measurement without a crack.
        writeBytes(site / "raw" / "LONE.DP0", readBytes(testing::kFixtures / "SITE.DP0"));
    }

    // Runs "工程总览" from the menu, answering the folder question with `folder` and setting
    // the window's options first.
    StructureOverviewWindow& openOverview(const std::filesystem::path& folder, bool recursive,
                                          bool pairRaw) {
        const QString chosen = QString::fromStdString(folder.string());
        auto watch = whenShown<QFileDialog>([&](QFileDialog& dialog) {
            StructureOverviewWindow* overview = window.structureOverview();
            overview->recursiveBox()->setChecked(recursive);
            overview->pairRawBox()->setChecked(pairRaw);
            dialog.setDirectory(chosen);
            static_cast<QDialog&>(dialog).accept(); // the file dialog's own accept
        });
        window.action(Command::StructureOverview)->trigger();
        EXPECT_TRUE(watch->seen);
        StructureOverviewWindow* overview = window.structureOverview();
        EXPECT_NE(overview, nullptr);
        EXPECT_TRUE(overview->isVisible());
        return *overview;
    }

    static void waitUntilRead(StructureOverviewWindow& overview) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !overview.reading(); }, 60000));
        QApplication::processEvents();
    }

    // The command-line summary's CSV of the folder.
    std::string cliCsv(bool recursive, bool pairRaw) const {
        const std::string out = (dir.path() / "cli.csv").string();
        QStringList arguments{QStringLiteral("summary"),  QString::fromStdString(site.string()),
                              QStringLiteral("--format"), QStringLiteral("csv"),
                              QStringLiteral("-o"),       QString::fromStdString(out)};
        if (recursive) {
            arguments << QStringLiteral("--recursive");
        }
        if (pairRaw) {
            arguments << QStringLiteral("--pair-raw");
        }
        QProcess cli;
        cli.start(QStringLiteral(CRACKDEPTH_CLI), arguments);
        EXPECT_TRUE(cli.waitForFinished(120000));
        // The damaged file is refused, the others written: the status of a partial success.
        EXPECT_EQ(cli.exitCode(), 1) << cli.readAllStandardError().toStdString();
        const auto bytes = readBytes(out);
        return std::string(bytes.begin(), bytes.end());
    }

    // The core's CSV of the folder.
    std::string coreCsv(bool recursive, bool pairRaw) const {
        std::string error;
        const auto inputs = batchInputs({site.string()}, recursive, pairRaw, error);
        EXPECT_TRUE(inputs) << error;
        std::string csv = overviewCsvHeader();
        ReadStructureOverview(*inputs, 1, [&](std::size_t, OverviewFile&& file) {
            appendOverviewCsvRows(csv, file);
            return true;
        });
        return csv;
    }

    std::string windowCsv(StructureOverviewWindow& overview) {
        const QString out = QString::fromStdString((dir.path() / "overview.csv").string());
        QString error;
        EXPECT_TRUE(overview.writeReport(out, error)) << error.toStdString();
        const auto bytes = readBytes(out.toStdString());
        return std::string(bytes.begin(), bytes.end());
    }

    static QString cell(StructureOverviewWindow& overview, int row, OverviewColumn column) {
        return overview.model().index(row, static_cast<int>(column)).data().toString();
    }

    static int rowOf(StructureOverviewWindow& overview, const std::string& file, int line) {
        const auto row = overview.model().table().find(file, line);
        return row ? static_cast<int>(*row) : -1;
    }

    std::filesystem::path site;
};

TEST_F(OverviewWindowTest, ReadsTheFolderAsTheCoreDoesWithDamagedFilesAndRawPairs) {
    const struct {
        bool recursive;
        bool pairRaw;
        std::size_t files;
        std::size_t rows;
    } cases[] = {
        // A, B, DAMAGED; three cracks each but the damaged file's one row.
        {false, false, 3, 7},
        // With C of the subfolder, the raw files paired into one more measurement, and the
        // raw file without partners on a row of its own.
        {true, true, 6, 14},
    };
    StructureOverviewWindow* overview = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairRaw ? "subfolders, raw pairs" : "the folder alone");
        if (overview == nullptr) {
            overview = &openOverview(site, c.recursive, c.pairRaw);
        } else {
            // A changed option reads the folder again.
            overview->recursiveBox()->setChecked(c.recursive);
            overview->pairRawBox()->setChecked(c.pairRaw);
        }
        waitUntilRead(*overview);
        EXPECT_EQ(overview->windowTitle(),
                  QStringLiteral("工程总览 - ") +
                      QDir::toNativeSeparators(QString::fromStdString(site.string())));
        EXPECT_EQ(overview->model().table().files().size(), c.files);
        EXPECT_EQ(overview->model().rowCount(), static_cast<int>(c.rows));
        const std::string written = windowCsv(*overview);
        EXPECT_EQ(written, cliCsv(c.recursive, c.pairRaw));
        EXPECT_EQ(written, coreCsv(c.recursive, c.pairRaw));
        EXPECT_FALSE(overview->progressBar()->isVisible());
        EXPECT_FALSE(overview->cancelButton()->isVisible());
        EXPECT_TRUE(overview->statusLine()->text().contains(
            QStringLiteral("已读 %1/%1 个文件").arg(c.files)))
            << overview->statusLine()->text().toStdString();
        EXPECT_TRUE(overview->statusLine()->text().contains(QStringLiteral("1 个文件无法读取")));

        // The damaged file's row says why.
        const int damaged = rowOf(*overview, (site / "DAMAGED.DPA").string(), 0);
        ASSERT_GE(damaged, 0);
        EXPECT_EQ(cell(*overview, damaged, OverviewColumn::Crack), "无法读取");
        EXPECT_FALSE(cell(*overview, damaged, OverviewColumn::FirstFinding).isEmpty());
        EXPECT_EQ(cell(*overview, damaged, OverviewColumn::Depth), "");
    }
    // The raw pair reads as the result file made of it: the same cracks and depths.
    const int raw = rowOf(*overview, (site / "raw" / "DEMO.DP0").string(), 2);
    const int result = rowOf(*overview, (site / "A.DPA").string(), 2);
    ASSERT_GE(raw, 0);
    ASSERT_GE(result, 0);
    EXPECT_EQ(cell(*overview, raw, OverviewColumn::File), "raw/DEMO.DP0");
    EXPECT_NE(cell(*overview, raw, OverviewColumn::Depth), "--.--");
    EXPECT_EQ(overview->inputOf((site / "raw" / "DEMO.DP0").string())->crossing->size(), 3u);
}

// The report's PDF and workbook are the report library's (tested there); the window writes
// each kind by the file name, of every file whatever the filter shows.
TEST_F(OverviewWindowTest, WritesTheSummaryReportOfEachKind) {
    StructureOverviewWindow& overview = openOverview(site, true, true);
    waitUntilRead(overview);
    overview.filterEdit()->setText(QStringLiteral("DAMAGED"));
    ASSERT_EQ(overview.model().rowCount(), 1);
    const struct {
        const char* name;
        std::string start;
    } cases[] = {
        {"summary.pdf", "%PDF"},
        {"summary.xlsx", "PK"},
        {"summary.csv", "\xEF\xBB\xBF"
                        "file,member"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = QString::fromStdString((dir.path() / c.name).string());
        QString error;
        ASSERT_TRUE(overview.writeReport(out, error)) << error.toStdString();
        const auto bytes = readBytes(out.toStdString());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(0, c.start.size()), c.start);
    }
    EXPECT_EQ(windowCsv(overview), coreCsv(true, true)) << "every file, not the filtered rows";
    QString error;
    EXPECT_FALSE(
        overview.writeReport(QString::fromStdString((dir.path() / "x.txt").string()), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(overview.writeReport(
        QString::fromStdString((dir.path() / "missing" / "x.pdf").string()), error));
}

TEST_F(OverviewWindowTest, CancelStopsTheReadingAndKeepsTheRowsRead) {
    const std::filesystem::path many = dir.path() / "many";
    std::filesystem::create_directories(many);
    const auto demo = readBytes(kExamples / "DEMO.DPA");
    constexpr int kFiles = 200;
    for (int k = 0; k < kFiles; ++k) {
        writeBytes(many / ("M" + std::to_string(1000 + k) + ".DPA"), demo);
    }
    StructureOverviewWindow overview;
    overview.setReadingThreads(1);
    overview.show();
    overview.read(QString::fromStdString(many.string()));
    ASSERT_TRUE(overview.reading());
    EXPECT_TRUE(overview.progressBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview.model().rowCount() >= 6; }, 60000));
    EXPECT_GT(overview.progressBar()->value(), 0) << "the bar moves";
    QTest::mouseClick(overview.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(overview.reading());
    const int kept = overview.model().rowCount();
    // Nothing arrives after the cancel, however long the worker takes to end.
    QTest::qWait(300);
    EXPECT_EQ(overview.model().rowCount(), kept);
    EXPECT_LT(overview.model().table().files().size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(kept % 3, 0) << "whole files";
    EXPECT_TRUE(overview.statusLine()->text().contains(QStringLiteral("已取消")));
    EXPECT_FALSE(overview.cancelButton()->isVisible());
}

TEST_F(OverviewWindowTest, AHeaderClickSortsAndASecondClickReversesAndF1Explains) {
    StructureOverviewWindow& overview = openOverview(site, true, false);
    waitUntilRead(overview);
    // F1 over the table opens the guide at the overview's section.
    QTest::keyClick(overview.tableView(), Qt::Key_F1);
    ASSERT_NE(window.helpWindow(), nullptr);
    EXPECT_EQ(window.helpWindow()->currentSection(), QStringLiteral("工程总览"));
    window.helpWindow()->close();

    QHeaderView* header = overview.tableView()->horizontalHeader();
    const int depthColumn = static_cast<int>(OverviewColumn::Depth);
    // The crack the user clicked stays selected through every new order.
    const std::string chosenFile = overview.model().table().row(4).file;
    const std::int32_t chosenLine = overview.model().table().row(4).line;
    QTableView* view = overview.tableView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(overview.model().index(4, 1)).center());
    const auto selected = [&] {
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        return rows.size() == 1 ? std::optional(overview.model().table().row(
                                      static_cast<std::size_t>(rows.front().row())))
                                : std::nullopt;
    };
    ASSERT_TRUE(selected());
    const auto depths = [&] {
        std::vector<std::optional<double>> values;
        for (int row = 0; row < overview.model().rowCount(); ++row) {
            bool number = false;
            const double value = cell(overview, row, OverviewColumn::Depth).toDouble(&number);
            values.push_back(number ? std::optional<double>(value) : std::nullopt);
        }
        return values;
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(depthColumn) + 10, header->height() / 2));
        EXPECT_EQ(header->sortIndicatorSection(), depthColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), order);
        const auto values = depths();
        ASSERT_EQ(values.size(), 10u);
        EXPECT_FALSE(values.back()) << "the damaged file's row last";
        for (std::size_t k = 1; k + 1 < values.size(); ++k) {
            ASSERT_TRUE(values[k - 1] && values[k]);
            if (order == Qt::AscendingOrder) {
                EXPECT_LE(*values[k - 1], *values[k]);
            } else {
                EXPECT_GE(*values[k - 1], *values[k]);
            }
        }
        EXPECT_NE(values.front(), values[values.size() - 2]) << "the demo's cracks differ";
        ASSERT_TRUE(selected());
        EXPECT_EQ(selected()->file, chosenFile);
        EXPECT_EQ(selected()->line, chosenLine);
    }
    // A filter that keeps the crack keeps it selected; one that hides it selects nothing.
    overview.filterEdit()->setText(
        QString::fromStdString(std::filesystem::path(chosenFile).filename().string()));
    ASSERT_TRUE(selected());
    EXPECT_EQ(selected()->line, chosenLine);
    overview.filterEdit()->setText(QStringLiteral("no such text"));
    EXPECT_FALSE(selected());
}

// Double-clicks the row of (file, line) in the overview's table.
void doubleClickRow(StructureOverviewWindow& overview, const std::string& file, int line) {
    const auto row = overview.model().table().find(file, line);
    ASSERT_TRUE(row);
    QTableView* view = overview.tableView();
    const QModelIndex index = overview.model().index(static_cast<int>(*row), 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

TEST_F(OverviewWindowTest, ADoubleClickOpensTheFileAtItsCrackAfterTheSaveQuestion) {
    ASSERT_TRUE(window.openFile(path("SITE.DPA")));
    document.SelectTab(1);
    PickArrival(document, 40);
    ASSERT_TRUE(document.IsModified());
    StructureOverviewWindow& overview = openOverview(site, true, true);
    waitUntilRead(overview);

    // "取消" to the save question keeps the document as it was.
    prompts.shown.clear();
    prompts.answers = {Answer::Cancel};
    doubleClickRow(overview, (site / "B.DPA").string(), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "yesNoCancel");
    EXPECT_EQ(document.path(), at("SITE.DPA"));
    EXPECT_TRUE(document.IsModified());

    const struct {
        std::string file;
        int line;
        std::string opened; // the document's file afterwards
        std::int32_t tab;
    } cases[] = {
        {(site / "B.DPA").string(), 2, (site / "B.DPA").string(), 2},
        {(site / "sub" / "C.DPA").string(), 1, (site / "sub" / "C.DPA").string(), 1},
        {(site / "A.DPA").string(), 3, (site / "A.DPA").string(), 3},
        // A measurement without a crack: its non-crossing line.
        {(site / "raw" / "LONE.DP0").string(), 0, (site / "raw" / "LONE.DP0").string(), 0},
        // A raw pair: its non-crossing file, then the crack's crossing file beside it.
        {(site / "raw" / "DEMO.DP0").string(), 2, (site / "raw" / "DEMO_C2.DP1").string(), 1},
    };
    prompts.answers = {Answer::No};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ":" + std::to_string(c.line));
        doubleClickRow(overview, c.file, c.line);
        EXPECT_EQ(document.path(), c.opened);
        EXPECT_EQ(document.selection().tab, c.tab);
        EXPECT_FALSE(document.IsModified());
    }
    EXPECT_EQ(document.data().paths.nonCrossingPath, (site / "raw" / "DEMO.DP0").string());

    // From the keyboard: Enter on the current row opens it as a double-click does.
    const auto row = overview.model().table().find((site / "A.DPA").string(), 2);
    ASSERT_TRUE(row);
    overview.tableView()->setCurrentIndex(overview.model().index(static_cast<int>(*row), 0));
    QTest::keyClick(overview.tableView(), Qt::Key_Return);
    EXPECT_EQ(document.path(), (site / "A.DPA").string());
    EXPECT_EQ(document.selection().tab, 2);
}

TEST_F(OverviewWindowTest, ASaveInTheMainWindowReadsTheFilesRowsAgain) {
    StructureOverviewWindow& overview = openOverview(site, false, false);
    waitUntilRead(overview);
    // Sorted by depth: the file's new rows take their places in that order.
    overview.model().sortBy(OverviewColumn::Depth);
    const std::string file = (site / "B.DPA").string();
    const QString before = cell(overview, rowOf(overview, file, 1), OverviewColumn::Depth);

    ASSERT_TRUE(window.openFile(QString::fromStdString(file)));
    document.SelectTab(1);
    for (int point = 0; point < 3; ++point) {
        document.SelectPoint(*shownId(document.data(), document.selection()), point);
        PickArrival(document, 5);
    }
    ASSERT_TRUE(document.SaveDocument(file));
    const OverviewFile reread = ReadOverviewFile({file, std::nullopt, {}});
    const std::string expected =
        overview.model().table().cellText(reread.rows[0], OverviewColumn::Depth);
    ASSERT_NE(QString::fromStdString(expected), before) << "the picks change the depth";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return cell(overview, rowOf(overview, file, 1), OverviewColumn::Depth) ==
                   QString::fromStdString(expected);
        },
        60000));
    EXPECT_EQ(overview.model().table().files()[1].rows, reread.rows);
    EXPECT_EQ(overview.model().rowCount(), 7);
    EXPECT_EQ(overview.model().table().sortColumn(), OverviewColumn::Depth);
}

} // namespace
} // namespace crackdepth::app
