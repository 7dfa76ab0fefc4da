// The user guide in a window of its own: its contents on the left, the guide on the right
// with its images, and a search field over it. F1 opens it at the section of what the user
// is looking at; from a modal dialog it opens as that dialog's own window, so that it can be
// read and scrolled while the dialog waits, and goes back to the main window when the dialog
// closes.
#pragma once

#include "core/help/help_topics.h"
#include "core/help/manual_outline.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace crackdepth::app {

inline constexpr const char* kHelpWindowTitle = "使用说明";

// The guide's file: beside the installed program's data, or in the source tree the program
// was built from; empty when neither holds it.
QString manualFilePath();

class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    // Shows the guide of `manualFile`, or a message that names where it was looked for.
    HelpWindow(const QString& manualFile, QWidget* parent);

    // Scrolls to the topic's section (the top for the contents), selects it in the contents
    // and shows the window above `over`: the main window, or the modal dialog that asked.
    void showTopic(help::HelpTopic topic, QWidget* over);
    // Scrolls so that the heading with `anchor` is at the top, as far as the guide's length
    // lets it; false when no heading has it.
    bool showAnchor(const QString& anchor);

    // The heading whose section holds the top of the view ("" above the first one).
    QString currentSection() const;
    // Whether the heading's line is inside the visible part of the guide.
    bool isHeadingVisible(const QString& headingText) const;

    // Finds the search field's text after (or before) the current match, starting again at
    // the other end; false when the guide does not hold it, which the window then says.
    bool findNext(bool backward = false);

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }
    QLineEdit* searchField() const { return search_; }
    QLabel* searchStatus() const { return searchStatus_; }
    const help::ManualOutline& outline() const { return outline_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const QString& manualFile);
    void buildContents();
    // The contents follow the scrolling: the section at the top is selected.
    void followScrolling();
    QRectF headingRect(int headingIndex) const;
    // Screenshots wider than the view are shown at its width, so that the guide reads
    // without scrolling sideways; narrower ones keep their own size.
    void fitImages();
    void moveOver(QWidget* owner);

    help::ManualOutline outline_;
    // The block number of each heading of the outline, in the same order.
    QList<int> headingBlocks_;
    QList<QTreeWidgetItem*> headingItems_;
    QHash<QString, QSize> imageSizes_; // each image's own size, by its name in the guide
    QTextBrowser* browser_;
    QTreeWidget* contents_;
    QLineEdit* search_;
    QLabel* searchStatus_;
    QWidget* home_;           // the main window, where the window returns to
    QPointer<QWidget> owner_; // the dialog it is shown over, while there is one
};

} // namespace crackdepth::app
