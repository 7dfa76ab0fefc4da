#include "app/overview/structure_overview_window.h"

#include "app/help/context_help.h"
#include "core/common/atomic_file.h"
#include "core/document/batch/overview_summary.h"
#include "report/summary_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace crackdepth::app {
namespace {

const QString kRecursiveKey = QStringLiteral("overview/recursive");
const QString kPairRawKey = QStringLiteral("overview/pairRaw");
const QString kFolderKey = QStringLiteral("overview/folder");

} // namespace

StructureOverviewWindow::StructureOverviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      reader_({[this](std::size_t index, OverviewFile file) { fileRead(index, std::move(file)); },
               [this] { readingFinished(true); },
               [this](OverviewFile file) {
                   bool replaced = false;
                   keepingSelection([&] { replaced = model_.replace(std::move(file)); }, false);
                   if (replaced) {
                       showStatus();
                   }
               }}) {
    setWindowTitle(QString::fromUtf8(kOverviewTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setHelpTopic(*this, help::HelpTopic::Overview);
    pendingTimer_.setSingleShot(true);
    pendingTimer_.setInterval(30);
    connect(&pendingTimer_, &QTimer::timeout, this, &StructureOverviewWindow::showPending);
    const QSettings settings;

    folderLabel_ = new QLabel;
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* choose = new QPushButton(QStringLiteral("选择文件夹..."));
    connect(choose, &QPushButton::clicked, this, &StructureOverviewWindow::chooseFolder);
    recursive_ = new QCheckBox(QString::fromUtf8(kOverviewRecursiveCaption));
    recursive_->setChecked(settings.value(kRecursiveKey, true).toBool());
    pairRaw_ = new QCheckBox(QString::fromUtf8(kOverviewPairRawCaption));
    pairRaw_->setToolTip(QStringLiteral("文件夹中只有原始文件时：每个不跨裂缝文件（.DP0）与其跨裂缝"
                                        "文件（.DP1）作为一次测量读取"));
    pairRaw_->setChecked(settings.value(kPairRawKey, false).toBool());
    // A changed option reads the folder again.
    for (QCheckBox* box : {recursive_, pairRaw_}) {
        connect(box, &QCheckBox::toggled, this, [this] {
            QSettings stored;
            stored.setValue(kRecursiveKey, recursive_->isChecked());
            stored.setValue(kPairRawKey, pairRaw_->isChecked());
            if (!folder_.isEmpty()) {
                read(folder_);
            }
        });
    }
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("文件夹:")));
    top->addWidget(folderLabel_, 1);
    top->addWidget(choose);
    top->addWidget(recursive_);
    top->addWidget(pairRaw_);

    filter_ = new QLineEdit;
    filter_->setPlaceholderText(QStringLiteral("筛选：任一列包含的文字"));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        keepingSelection([&] { model_.setFilter(text); }, true);
        showStatus();
    });
    report_ = new QPushButton(QString::fromUtf8(kOverviewReportCaption));
    connect(report_, &QPushButton::clicked, this, &StructureOverviewWindow::chooseReportFile);
    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("筛选:")));
    tools->addWidget(filter_, 1);
    tools->addWidget(report_);

    table_ = new QTableView;
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    const int widths[] = {150, 90, 110, 90, 120, 80, 60, 50, 220, 90};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) {
        header->resizeSection(column, widths[column]);
    }
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        keepingSelection([&] { model_.sortBy(static_cast<OverviewColumn>(column)); }, true);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, model_.table().descending() ? Qt::DescendingOrder
                                                                     : Qt::AscendingOrder);
    });
    // A double-click, or Enter on the current row.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid()) {
            return;
        }
        const OverviewRow& row = model_.table().row(static_cast<std::size_t>(index.row()));
        if (const BatchInput* input = inputOf(row.file)) {
            // A copy: the open may read the folder's rows again.
            const BatchInput chosen = *input;
            emit openRequested(chosen, row.line);
        }
    });

    status_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(240);
    progress_->setTextVisible(true);
    cancel_ = new QPushButton(QString::fromUtf8(kOverviewCancelCaption));
    connect(cancel_, &QPushButton::clicked, this, &StructureOverviewWindow::cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(cancel_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(tools);
    column->addWidget(table_, 1);
    column->addLayout(bottom);
    progress_->hide();
    cancel_->hide();
    resize(1200, 600);
}

StructureOverviewWindow::~StructureOverviewWindow() = default;

bool StructureOverviewWindow::chooseFolder() {
    const QString start = folder_.isEmpty() ? QSettings().value(kFolderKey).toString() : folder_;
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("工程总览 - 选择文件夹"), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) {
        return false;
    }
    QSettings().setValue(kFolderKey, chosen);
    read(chosen);
    return true;
}

void StructureOverviewWindow::read(const QString& folder) {
    reader_.cancel();
    folder_ = folder;
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(kOverviewTitle),
                                                 QDir::toNativeSeparators(folder)));
    folderLabel_->setText(QDir::toNativeSeparators(folder));
    pendingTimer_.stop();
    pending_.clear();
    model_.restart(folder.toStdString());
    filesRead_ = 0;
    cancelled_ = false;
    listingError_.clear();
    inputIndex_.clear();
    std::string error;
    auto listed =
        batchInputs({folder.toStdString()}, recursive_->isChecked(), pairRaw_->isChecked(), error);
    inputs_ = listed ? std::move(*listed) : std::vector<BatchInput>{};
    if (!listed) {
        listingError_ = QString::fromStdString(error);
    }
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        inputIndex_[inputs_[k].path] = k;
    }
    progress_->setRange(0, static_cast<int>(inputs_.size()));
    progress_->setValue(0);
    if (inputs_.empty()) {
        readingFinished(true);
        return;
    }
    progress_->show();
    cancel_->show();
    reader_.start(inputs_);
    showStatus();
}

void StructureOverviewWindow::cancel() {
    if (!reader_.busy()) {
        return;
    }
    reader_.cancel();
    cancelled_ = true;
    readingFinished(false);
}

void StructureOverviewWindow::fileRead(std::size_t, OverviewFile file) {
    pending_.push_back(std::move(file));
    if (!pendingTimer_.isActive()) {
        pendingTimer_.start();
    }
}

void StructureOverviewWindow::showPending() {
    pendingTimer_.stop();
    filesRead_ += pending_.size();
    keepingSelection([&] { model_.append(std::move(pending_)); }, false);
    pending_.clear();
    progress_->setValue(static_cast<int>(filesRead_));
    showStatus();
}

void StructureOverviewWindow::readingFinished(bool) {
    // The files that arrived before the end or the cancel stay.
    showPending();
    progress_->hide();
    cancel_->hide();
    showStatus();
    emit readingEnded();
}

void StructureOverviewWindow::showStatus() {
    if (!listingError_.isEmpty()) {
        status_->setText(listingError_);
        return;
    }
    const OverviewTable& table = model_.table();
    QString text = QStringLiteral("已读 %1/%2 个文件，%3 条裂缝，%4 个文件无法读取")
                       .arg(filesRead_)
                       .arg(inputs_.size())
                       .arg(table.cracks())
                       .arg(table.refused());
    if (cancelled_) {
        text += QStringLiteral("（已取消）");
    }
    if (!table.filter().empty()) {
        text += QStringLiteral("；筛选后 %1 行").arg(table.rowCount());
    }
    status_->setText(text);
}

void StructureOverviewWindow::keepingSelection(const std::function<void()>& change, bool showIt) {
    const QModelIndex current = table_->currentIndex();
    std::optional<std::pair<std::string, std::int32_t>> selected;
    if (current.isValid() && current.row() < model_.rowCount()) {
        const OverviewRow& row = model_.table().row(static_cast<std::size_t>(current.row()));
        selected.emplace(row.file, row.line);
    }
    change();
    if (!selected) {
        return;
    }
    const auto row = model_.table().find(selected->first, selected->second);
    if (!row) {
        return; // filtered out: nothing is selected
    }
    const QModelIndex index = model_.index(static_cast<int>(*row), current.column());
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    if (showIt) {
        table_->scrollTo(index);
    }
}

const BatchInput* StructureOverviewWindow::inputOf(const std::string& file) const {
    const auto found = inputIndex_.find(file);
    return found == inputIndex_.end() ? nullptr : &inputs_[found->second];
}

void StructureOverviewWindow::fileSaved(const std::string& path) {
    for (const BatchInput& input : inputs_) {
        const bool partner =
            input.crossing && std::find(input.crossing->begin(), input.crossing->end(), path) !=
                                  input.crossing->end();
        if (input.path == path || partner) {
            reader_.readAgain(input);
            return;
        }
    }
}

bool StructureOverviewWindow::writeReport(const QString& path, QString& error) {
    const std::vector<OverviewFile>& files = model_.table().files();
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        const std::string csv = overviewCsv(files);
        const WriteOutcome written = writeFileAtomically(
            path.toStdString(), {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()});
        if (!written.ok) {
            error = QString::fromStdString(written.error);
        }
        return written.ok;
    }
    const std::string source = folder_.toStdString();
    std::string why;
    bool written = false;
    // The PDF of a thousand files takes a moment, drawn here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        written = report::WriteSummaryPdf(files, source,
                                          printSettings_ ? printSettings_() : PrintSettings{},
                                          path.toStdString(), why)
                      .has_value();
    } else if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        written = report::WriteSummaryXlsx(files, source, path.toStdString(), why);
    } else {
        why = "不支持的文件类型";
    }
    QApplication::restoreOverrideCursor();
    if (!written) {
        error = QString::fromStdString(why);
    }
    return written;
}

void StructureOverviewWindow::chooseReportFile() {
    QFileDialog dialog(this, QString::fromUtf8(kOverviewReportCaption),
                       folder_ + QStringLiteral("/总览"),
                       QStringLiteral("PDF (*.pdf);;Excel (*.xlsx);;CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The suffix follows the kind chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype star = filter.indexOf(QStringLiteral("*."));
        dialog.setDefaultSuffix(filter.mid(star + 2).chopped(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    QString error;
    const QString path = dialog.selectedFiles().front();
    if (!writeReport(path, error)) {
        QMessageBox::warning(
            this, QString::fromUtf8(kOverviewTitle),
            QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

} // namespace crackdepth::app
