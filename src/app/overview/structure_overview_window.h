// "工程总览": every crack of a folder's measurements in one table, read on a worker thread
// while the window stays usable. The folder's options choose what is read (subfolders, raw
// files paired); the filter and a click on a header narrow and order the rows; a double-click
// asks the main window to open the file at that crack; a file the main window saves is read
// again; "输出总览报告" writes the summary.
#pragma once

#include "app/overview/overview_reader.h"
#include "app/overview/overview_table_model.h"
#include "core/data/print_settings.h"
#include "core/document/batch/batch_inputs.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace crackdepth::app {

inline constexpr const char* kOverviewTitle = "工程总览";
inline constexpr const char* kOverviewRecursiveCaption = "包含子文件夹";
inline constexpr const char* kOverviewPairRawCaption = "配对原始文件";
inline constexpr const char* kOverviewReportCaption = "输出总览报告...";
inline constexpr const char* kOverviewCancelCaption = "取消";

class StructureOverviewWindow final : public QWidget {
    Q_OBJECT

public:
    explicit StructureOverviewWindow(QWidget* parent = nullptr);
    ~StructureOverviewWindow() override;

    // Asks for a folder (with the window's options beside the question) and reads it; false
    // when none was chosen.
    bool chooseFolder();
    // Reads the folder with the options the window shows; a folder that cannot be listed
    // leaves an empty table and says why in the status line.
    void read(const QString& folder);
    void cancel();
    bool reading() const { return reader_.busy(); }
    const QString& folder() const { return folder_; }

    // The main window wrote `path`: the rows of the measurement it belongs to are read again.
    void fileSaved(const std::string& path);
    // The summary report by the file name's extension: .pdf, .xlsx or .csv, of every file in
    // reading order whatever the table's order and filter; false with `error` saying why.
    bool writeReport(const QString& path, QString& error);

    // Where the summary's PDF takes its page frame from: the print settings of the program.
    void setPrintSettingsSource(std::function<PrintSettings()> source) {
        printSettings_ = std::move(source);
    }

    // The file, and for raw files the crossing files it was paired with, of a row.
    const BatchInput* inputOf(const std::string& file) const;

    OverviewTableModel& model() { return model_; }
    QTableView* tableView() const { return table_; }
    QLineEdit* filterEdit() const { return filter_; }
    QCheckBox* recursiveBox() const { return recursive_; }
    QCheckBox* pairRawBox() const { return pairRaw_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* reportButton() const { return report_; }
    QLabel* statusLine() const { return status_; }
    // The threads reading the files (0: one per processor).
    void setReadingThreads(unsigned threads) { reader_.setThreads(threads); }

signals:
    // A row was double-clicked: the measurement `input` at crack `line` (0: its own row).
    void openRequested(const crackdepth::BatchInput& input, int line);
    // The reading of the folder ended, whole or cancelled.
    void readingEnded();

private:
    // Runs a change of the table's rows and keeps the crack that was selected selected,
    // wherever the change put it (and in view when `showIt`): rows arriving, a file read again,
    // a new order or filter. The table is made again by each of these, which would drop it.
    void keepingSelection(const std::function<void()>& change, bool showIt);

    std::function<PrintSettings()> printSettings_;
    void fileRead(std::size_t index, OverviewFile file);
    // Shows the files read since the last time: many files in one insertion and one status,
    // so that the window's work does not grow with the rate the files arrive at.
    void showPending();
    void readingFinished(bool whole);
    void showStatus();
    void chooseReportFile();

    OverviewTableModel model_;
    OverviewReader reader_;
    QString folder_;
    QString listingError_;
    std::vector<BatchInput> inputs_;
    std::map<std::string, std::size_t> inputIndex_;
    std::size_t filesRead_ = 0;
    std::vector<OverviewFile> pending_;
    QTimer pendingTimer_;
    bool cancelled_ = false;

    QLabel* folderLabel_ = nullptr;
    QCheckBox* recursive_ = nullptr;
    QCheckBox* pairRaw_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QPushButton* report_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace crackdepth::app
