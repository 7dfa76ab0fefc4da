// What the window shows while it holds no measurement: how to begin (open a result file, open
// a non-crossing raw file, merge raw files into a result file, the overview of a structure's
// folder, open the demo measurement) and
// the recent files. Each way in runs the window's own command, so the save rule, the dialogs
// and the messages are those of the menu.
#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QCommandLinkButton;
class QLabel;
class QListWidget;

namespace crackdepth::app {

// The demo measurement that comes with the program: beside the installed program's data, or
// in the source tree it was built from; empty when neither holds it.
QString demoMeasurementPath();

class StartPage final : public QWidget {
    Q_OBJECT

public:
    // The window's commands the first entries run.
    struct Commands {
        QAction* openResult = nullptr;
        QAction* openNonCrossing = nullptr;
        QAction* merge = nullptr;
        QAction* overview = nullptr;
    };
    // A page over `covered` (a child of the same parent), following its place and size.
    StartPage(const Commands& commands, QString demoPath, QWidget& covered);

    // The recent files, newest first; the list and its heading hide while there are none.
    void showRecentFiles(const QStringList& paths);

    QList<QCommandLinkButton*> entries() const { return entries_; }
    QListWidget* recentList() const { return recent_; }

signals:
    void openRequested(const QString& path);
    void recentRequested(const QString& path);
    void manualRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& covered_;
    QList<QCommandLinkButton*> entries_;
    QLabel* recentTitle_;
    QListWidget* recent_;
};

} // namespace crackdepth::app
