#include "app/frame/start_page.h"

#include "app/program_data.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace crackdepth::app {

QString demoMeasurementPath() {
    return programDataFile(QStringLiteral("examples/DEMO.DPA"),
                           QStringLiteral("examples/DEMO.DPA"));
}

StartPage::StartPage(const Commands& commands, QString demoPath, QWidget& covered)
    : QWidget(covered.parentWidget()), covered_(covered),
      recentTitle_(new QLabel(QStringLiteral("最近的文件"))), recent_(new QListWidget) {
    setAutoFillBackground(true);
    covered_.installEventFilter(this);
    setGeometry(covered_.geometry());
    raise();
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("开始"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(8);

    const auto entry = [&](const QString& text, const QString& description) {
        auto* button = new QCommandLinkButton(text, description);
        entries_.push_back(button);
        column->addWidget(button);
        return button;
    };
    const auto runs = [](QCommandLinkButton* button, QAction* action) {
        QObject::connect(button, &QCommandLinkButton::clicked, action, &QAction::trigger);
    };
    runs(entry(QStringLiteral("打开结果文件..."),
               QStringLiteral("打开声波结果文件（.DPA）：检查和修改初至，读取裂缝深度，输出报告")),
         commands.openResult);
    runs(entry(QStringLiteral("打开不跨裂缝文件..."),
               QStringLiteral("从仪器的原始文件开始：先打开不跨裂缝文件（.DP0），再用“打开文件”"
                              "打开各跨裂缝文件（.DP1）")),
         commands.openNonCrossing);
    runs(entry(QStringLiteral("合并文件..."),
               QStringLiteral("把一次测试的不跨裂缝文件和跨裂缝文件合并为一个声波结果文件")),
         commands.merge);
    runs(entry(QStringLiteral("工程总览..."),
               QStringLiteral("一个文件夹中全部测量的每条裂缝：深度、95 % 区间和检查结果，"
                              "并输出总览报告")),
         commands.overview);
    if (!demoPath.isEmpty()) {
        QCommandLinkButton* demo =
            entry(QStringLiteral("打开演示测量"),
                  QStringLiteral("打开随程序提供的演示文件，熟悉测点、初至和报告"));
        connect(demo, &QCommandLinkButton::clicked, this,
                [this, demoPath] { emit openRequested(demoPath); });
    }

    QCommandLinkButton* manual =
        entry(QStringLiteral("使用说明"),
              QStringLiteral("从原始文件到报告的工作步骤、测量检查的含义和裂缝深度的算法（F1）"));
    connect(manual, &QCommandLinkButton::clicked, this, &StartPage::manualRequested);

    column->addSpacing(12);
    column->addWidget(recentTitle_);
    recent_->setMaximumHeight(120);
    connect(recent_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit recentRequested(item->data(Qt::UserRole).toString());
    });
    connect(recent_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit recentRequested(item->data(Qt::UserRole).toString());
    });
    column->addWidget(recent_);
    column->addStretch(1);

    // The entries keep a readable width in the middle of a wide window.
    auto* centred = new QHBoxLayout(this);
    centred->addStretch(1);
    centred->addLayout(column, 3);
    centred->addStretch(1);
    showRecentFiles({});
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &covered_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        setGeometry(covered_.geometry());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void StartPage::showRecentFiles(const QStringList& paths) {
    recent_->clear();
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(path));
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        recent_->addItem(item);
    }
    recentTitle_->setVisible(!paths.isEmpty());
    recent_->setVisible(!paths.isEmpty());
}

} // namespace crackdepth::app
