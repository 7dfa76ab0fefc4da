// F1 in a dialog: the dialog names its section of the user guide (setHelpTopic), and one
// filter on the application turns F1 in any such window into "open the guide there". The
// main window's F1 is its "使用说明" command, whose shortcut takes the key before this filter
// would see it.
#pragma once

#include "core/help/help_topics.h"

#include <QObject>
#include <functional>

class QWidget;

namespace crackdepth::app {

// Marks `window` (a dialog) with the guide's section that explains it.
void setHelpTopic(QWidget& window, help::HelpTopic topic);

class ContextHelp final : public QObject {
    Q_OBJECT

public:
    using Open = std::function<void(help::HelpTopic topic, QWidget* window)>;
    // Filters the application's events while it lives.
    explicit ContextHelp(Open open, QObject* parent = nullptr);
    ~ContextHelp() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Open open_;
};

} // namespace crackdepth::app
