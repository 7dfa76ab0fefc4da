// Developer tool: renders every picture of the user guide and the README into PNG files: the
// main window before and with the demo measurement in its typical states, the measurement
// checks, the dialogs, and the first report pages. `make screenshots` writes them into
// docs/manual/images, and a test checks that the folder holds exactly what this tool makes, so
// no picture there is made by hand or left over from an older tool.
// Usage: crackdepth-screenshots DEMO.DPA OUTPUT_FOLDER
// The demo's raw files (DEMO.DP0, DEMO_C1.DP1 …) must lie beside DEMO.DPA, for the merge dialog.
// The exit status is 1 when a picture could not be written.
#include "app/application_setup.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/filter_dialog.h"
#include "app/dialogs/merge_dialog.h"
#include "app/dialogs/print_settings_dialog.h"
#include "app/dialogs/test_parameters_dialog.h"
#include "app/dialogs/time_correction_dialog.h"
#include "app/frame/info_panel.h"
#include "app/frame/main_window.h"
#include "app/frame/qt_prompts.h"
#include "app/views/line_tab_bar.h"
#include "app/views/line_view.h"
#include "core/analysis/transit_time.h"
#include "core/document/commands/picking.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/commands/waveform_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/line_tabs.h"
#include "core/document/model/merge.h"
#include "core/document/model/scripted_prompts.h"
#include "draw/fonts.h"
#include "report/page_sink.h"
#include "report/report_content.h"
#include "report/report_renderer.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

using namespace crackdepth;

namespace {

constexpr std::int32_t kLatePick = 30; // samples the disturbed pick lies after the suggestion
// The report pages are drawn on the bitmap export's 1030-pixel canvas; at three quarters of it
// the smallest table text stays legible in the help window without filling a screen.
constexpr int kReportShotWidth = 772;
constexpr int kCheckListShotWidth = 460; // the information panel's width for its checks

int failedShots = 0;

// Saves one picture; a failure is named and counted for the exit status.
void saveShot(const QImage& image, const QString& path) {
    if (image.isNull() || !image.save(path)) {
        qWarning("crackdepth-screenshots: could not write %s", qUtf8Printable(path));
        ++failedShots;
    }
}

// A widget as it is once every pending change of the document has been shown.
QImage grabSettled(QWidget& widget) {
    QApplication::processEvents();
    widget.window()->repaint();
    QApplication::processEvents();
    // A child widget's grab has an alpha channel, though every pixel is opaque.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Grabs the first visible dialog of type T into `path` once a modal loop has shown it and
// given it `settle` ms to draw, then closes it.
template <typename T> void grabWhenShown(const QString& path, int settle) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, path, settle] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<T*>(widget);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            timer->stop();
            timer->deleteLater();
            QTimer::singleShot(settle, dialog, [dialog, path] {
                saveShot(dialog->grab().toImage(), path);
                dialog->reject();
            });
            return;
        }
    });
    timer->start();
}

// The "测量检查" group of the information panel, titled as the guide's section is. The panel is
// widened for it, so that each finding reads on a line or two instead of five.
void shootCheckList(app::MainWindow& window, const QString& path) {
    QDockWidget* panel = window.panelDock();
    const int width = panel->width();
    window.resizeDocks({panel}, {kCheckListShotWidth}, Qt::Horizontal);
    saveShot(grabSettled(*window.infoPanel()->checkList()->parentWidget()), path);
    window.resizeDocks({panel}, {width}, Qt::Horizontal);
}

// The merge dialog with the demo's raw files chosen, which an empty dialog would not show: the
// files go in through the dialog's own buttons, with the file dialogs answered in code.
void shootMergeDialog(Document& document, QWidget& parent, const QDir& rawFolder,
                      const QString& path) {
    app::MergeDialog dialog(document, &parent);
    const auto raw = [&](const char* name) { return rawFolder.filePath(name).toStdString(); };
    dialog.setFileChooser([&](const std::string& filter) -> std::vector<std::string> {
        if (filter == kNonCrossingFilter) {
            return {raw("DEMO.DP0")};
        }
        return {raw("DEMO_C1.DP1"), raw("DEMO_C2.DP1"), raw("DEMO_C3.DP1")};
    });
    dialog.onAddNonCrossing();
    dialog.onAddCrossing();
    dialog.show();
    saveShot(grabSettled(dialog), path);
    dialog.reject();
}

// The first page of a report as `crackdepth-cli report --format bmp` draws it: the content of
// the whole document, the bitmap export's page and its black-and-white file, read back and
// scaled down in grey so that the thin rules and small text survive.
void shootReportPage(const DocumentData& data, const PrintSettings& print, ReportStyle style,
                     const QString& path) {
    const report::ReportContent content = report::BuildReportContent(data, AnalyseDocument(data));
    const report::ReportRenderer renderer(content, print, style);
    const QTemporaryDir pages;
    const QString bitmap = pages.filePath(QStringLiteral("page1.bmp"));
    report::BitmapPageSink sink(
        [&](std::int32_t) { return std::optional(std::filesystem::path(bitmap.toStdString())); },
        {});
    report::RenderPages(renderer, print, sink, 1, 1);
    QImage page(bitmap);
    if (!page.isNull()) {
        page = page.convertToFormat(QImage::Format_Grayscale8)
                   .scaledToWidth(kReportShotWidth, Qt::SmoothTransformation);
    }
    saveShot(page, path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        qWarning("usage: crackdepth-screenshots DEMO.DPA OUTPUT_FOLDER");
        return 2;
    }
    // The program's settings store in a folder of its own: the start page must not list the
    // files of whoever runs the tool, and opening the demo must not add it to their list.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Qt's own texts in Chinese, as the program shows them.
    app::prepareApplication(application);
    draw::installFontSubstitutions();
    ScriptedPrompts prompts;
    app::QtPrompts qtPrompts;
    Document document(prompts, {});
    app::MainWindow window(document, qtPrompts);
    window.resize(1600, 900);
    window.show();
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const auto shot = [&](const char* name) { return output.filePath(QString::fromUtf8(name)); };
    saveShot(grabSettled(window), shot("start_page.png"));

    const QString demo = QString::fromLocal8Bit(argv[1]);
    if (!window.openFile(demo)) {
        return 1;
    }
    const auto shoot = [&](const char* name) { saveShot(grabSettled(window), shot(name)); };
    window.lineTabBar()->setCurrentIndex(1);
    document.SelectPoint(*shownId(document.data(), document.selection()), 3);
    shoot("main_time_table.png");
    window.action(Command::TimeFrequency)->trigger();
    shoot("main_spectrum_table.png");
    window.action(Command::TimeFrequency)->trigger();
    window.action(Command::WaveTrain)->trigger();
    shoot("main_wave_train.png");
    window.action(Command::WaveTrain)->trigger();
    QApplication::processEvents();

    // A pick set late by a slip of the hand: the suggestion dashed beside it and the finding in
    // the checks list. Undone afterwards, so the later shots show the demo as it is.
    const MeasuringPoint& point = *currentPoint(document.data(), document.selection());
    if (const auto suggestion = suggestionFor(point)) {
        const DocumentData& data = document.data();
        const std::int32_t shift =
            transitTime(point, lineCorrection(data, document.selection()), data.correctionAll)
                .shift;
        PickArrival(document, suggestion->index + kLatePick + shift);
        shoot("suggested_pick.png");
        shootCheckList(window, shot("measurement_checks.png"));
        document.Undo();
        QApplication::processEvents();
    }

    for (const auto& [style, name] : {std::pair{ReportStyle::Standard, "report_standard.png"},
                                      std::pair{ReportStyle::Simple, "report_simple.png"},
                                      std::pair{ReportStyle::WaveTrain, "report_wave_train.png"}}) {
        shootReportPage(document.data(), document.settings().print, style, shot(name));
    }

    shootMergeDialog(document, window, QFileInfo(demo).dir(), shot("dialog_merge.png"));
    // The other dialogs through their commands, each over the demo's current point, closed
    // with Cancel.
    grabWhenShown<app::FilterDialog>(shot("dialog_filter.png"), 300);
    window.action(Command::Filter)->trigger();
    grabWhenShown<app::TimeCorrectionDialog>(shot("dialog_time_correction.png"), 200);
    window.action(Command::TimeCorrection)->trigger();
    grabWhenShown<app::TestParametersDialog>(shot("dialog_test_parameters.png"), 200);
    window.action(Command::TestParameters)->trigger();
    grabWhenShown<app::AboutDialog>(shot("dialog_about.png"), 200);
    window.action(Command::About)->trigger();
    grabWhenShown<app::PrintSettingsDialog>(shot("dialog_print_settings.png"), 200);
    window.action(Command::PrintSettings)->trigger();
    grabWhenShown<QPrintPreviewDialog>(shot("dialog_print_preview.png"), 500);
    window.action(Command::PrintPreview)->trigger();
    return failedShots == 0 ? 0 : 1;
}
