#include "app/help/context_help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace crackdepth::app {
namespace {

constexpr const char* kTopicProperty = "crackdepthHelpTopic";

} // namespace

void setHelpTopic(QWidget& window, help::HelpTopic topic) {
    window.setProperty(kTopicProperty, static_cast<int>(topic));
}

ContextHelp::ContextHelp(Open open, QObject* parent) : QObject(parent), open_(std::move(open)) {
    qApp->installEventFilter(this);
}

ContextHelp::~ContextHelp() {
    qApp->removeEventFilter(this);
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const QVariant topic = window->property(kTopicProperty);
    if (!topic.isValid()) {
        return false;
    }
    open_(static_cast<help::HelpTopic>(topic.toInt()), window);
    return true;
}

} // namespace crackdepth::app
