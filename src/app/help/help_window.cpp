#include "app/help/help_window.h"

#include "app/program_data.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace crackdepth::app {
namespace {

// A heading a few pixels above the top of the view still counts as the one shown there.
constexpr qreal kTopSlack = 4;

} // namespace

QString manualFilePath() {
    return programDataFile(QStringLiteral("manual/index.md"),
                           QStringLiteral("docs/manual/index.md"));
}

HelpWindow::HelpWindow(const QString& manualFile, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser), contents_(new QTreeWidget),
      search_(new QLineEdit), searchStatus_(new QLabel), home_(parent) {
    setWindowTitle(QString::fromUtf8(kHelpWindowTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 720);

    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(false);
    contents_->setMinimumWidth(180);
    browser_->setOpenLinks(false);
    browser_->setFocusPolicy(Qt::StrongFocus);
    search_->setPlaceholderText(QStringLiteral("在说明中查找 (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    search_->installEventFilter(this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找:")));
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(searchStatus_);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addLayout(searchRow);
    rightColumn->addWidget(browser_, 1);
    auto* split = new QSplitter;
    split->addWidget(contents_);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 780});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    connect(search_, &QLineEdit::textEdited, this, [this] { searchStatus_->clear(); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showAnchor(item->data(0, Qt::UserRole).toString()); });
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showAnchor(item->data(0, Qt::UserRole).toString()); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
            showAnchor(url.fragment(QUrl::FullyDecoded));
        } else {
            QDesktopServices::openUrl(url);
        }
    });
    connect(browser_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &HelpWindow::followScrolling);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    auto* findAgain = new QShortcut(QKeySequence::FindNext, this);
    connect(findAgain, &QShortcut::activated, this, [this] { findNext(false); });
    auto* findBack = new QShortcut(QKeySequence::FindPrevious, this);
    connect(findBack, &QShortcut::activated, this, [this] { findNext(true); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    load(manualFile);
}

void HelpWindow::load(const QString& manualFile) {
    QFile file(manualFile);
    if (manualFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QString where = manualFile.isEmpty()
                                  ? QDir::toNativeSeparators(QDir::cleanPath(
                                        QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/../share/crackdepth/manual")))
                                  : QDir::toNativeSeparators(manualFile);
        const QString message = QStringLiteral("未找到使用说明文件（%1）。").arg(where);
        browser_->setPlainText(message);
        qWarning("the user guide was not found: %s", qUtf8Printable(where));
        return;
    }
    const QByteArray bytes = file.readAll();
    outline_ = help::outlineManual(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Images are named relative to the guide's folder.
    browser_->setSearchPaths({QFileInfo(manualFile).absolutePath()});
    browser_->setMarkdown(QString::fromUtf8(bytes));

    // The document's heading blocks come in the order of the outline's headings.
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            headingBlocks_.push_back(block.blockNumber());
        }
    }
    const auto outlined = static_cast<qsizetype>(outline_.headings.size());
    if (headingBlocks_.size() != outlined) {
        qWarning("the guide shows %lld headings but its outline has %lld",
                 static_cast<long long>(headingBlocks_.size()), static_cast<long long>(outlined));
        headingBlocks_.resize(std::min(headingBlocks_.size(), outlined));
    }
    buildContents();
    browser_->viewport()->installEventFilter(this);
    fitImages();
}

void HelpWindow::fitImages() {
    QTextDocument* document = browser_->document();
    const int viewWidth = browser_->viewport()->width() - 24;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A picture in a list item starts at the item's indent.
        const int indent =
            block.textList() != nullptr
                ? static_cast<int>(document->indentWidth() * block.textList()->format().indent())
                : 0;
        const int available = std::max(200, viewWidth - indent);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextImageFormat image = fragment.fragment().charFormat().toImageFormat();
            if (!image.isValid()) {
                continue;
            }
            const QString name = image.name();
            if (!imageSizes_.contains(name)) {
                QImage loaded;
                const QVariant bytes =
                    browser_->loadResource(QTextDocument::ImageResource, QUrl(name));
                loaded.loadFromData(bytes.toByteArray());
                imageSizes_.insert(name, loaded.size());
            }
            const QSize natural = imageSizes_.value(name);
            if (natural.isEmpty()) {
                continue;
            }
            const int width = std::min(natural.width(), available);
            if (qFuzzyCompare(image.width(), width)) {
                continue;
            }
            image.setWidth(width);
            image.setHeight(static_cast<qreal>(natural.height()) * width / natural.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(),
                               QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

void HelpWindow::buildContents() {
    QTreeWidgetItem* section = nullptr;
    for (qsizetype i = 0; i < headingBlocks_.size(); ++i) {
        const help::ManualHeading& heading = outline_.headings[static_cast<std::size_t>(i)];
        auto* item = new QTreeWidgetItem({QString::fromStdString(heading.text)});
        item->setData(0, Qt::UserRole, QString::fromStdString(heading.anchor));
        if (heading.level <= 2 || section == nullptr) {
            contents_->addTopLevelItem(item);
            section = item;
        } else {
            section->addChild(item);
        }
        headingItems_.push_back(item);
    }
    contents_->expandAll();
}

QRectF HelpWindow::headingRect(int headingIndex) const {
    const QTextBlock block =
        browser_->document()->findBlockByNumber(headingBlocks_.value(headingIndex, -1));
    return block.isValid() ? browser_->document()->documentLayout()->blockBoundingRect(block)
                           : QRectF();
}

bool HelpWindow::showAnchor(const QString& anchor) {
    for (qsizetype i = 0; i < headingBlocks_.size(); ++i) {
        if (QString::fromStdString(outline_.headings[static_cast<std::size_t>(i)].anchor) ==
            anchor) {
            browser_->verticalScrollBar()->setValue(
                static_cast<int>(headingRect(static_cast<int>(i)).top()));
            // At the guide's end the heading may sit lower than the top; it is still the one
            // the user asked for.
            contents_->setCurrentItem(headingItems_.value(i));
            return true;
        }
    }
    return false;
}

void HelpWindow::showTopic(help::HelpTopic topic, QWidget* over) {
    moveOver(over);
    show();
    raise();
    activateWindow();
    const std::string_view section = help::manualSection(topic);
    bool shown = false;
    for (const help::ManualHeading& heading : outline_.headings) {
        if (!section.empty() && heading.text == section) {
            shown = showAnchor(QString::fromStdString(heading.anchor));
            break;
        }
    }
    if (!shown) {
        browser_->verticalScrollBar()->setValue(0);
    }
}

QString HelpWindow::currentSection() const {
    const qreal top = browser_->verticalScrollBar()->value() + kTopSlack;
    QString current;
    for (qsizetype i = 0; i < headingBlocks_.size(); ++i) {
        if (headingRect(static_cast<int>(i)).top() > top) {
            break;
        }
        current = QString::fromStdString(outline_.headings[static_cast<std::size_t>(i)].text);
    }
    return current;
}

bool HelpWindow::isHeadingVisible(const QString& headingText) const {
    const int top = browser_->verticalScrollBar()->value();
    const int bottom = top + browser_->viewport()->height();
    for (qsizetype i = 0; i < headingBlocks_.size(); ++i) {
        if (QString::fromStdString(outline_.headings[static_cast<std::size_t>(i)].text) ==
            headingText) {
            const QRectF rect = headingRect(static_cast<int>(i));
            return rect.top() >= top - kTopSlack && rect.bottom() <= bottom;
        }
    }
    return false;
}

void HelpWindow::followScrolling() {
    const QString section = currentSection();
    for (qsizetype i = 0; i < headingItems_.size(); ++i) {
        if (headingItems_[i]->text(0) == section) {
            const QSignalBlocker quiet(contents_);
            contents_->setCurrentItem(headingItems_[i]);
            return;
        }
    }
}

bool HelpWindow::findNext(bool backward) {
    const QString text = search_->text();
    if (text.isEmpty()) {
        searchStatus_->clear();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextDocument* document = browser_->document();
    // From the last match while it is in view, else from the part of the guide in view.
    QTextCursor from = browser_->textCursor();
    const QRect view = browser_->viewport()->rect();
    if (!view.intersects(browser_->cursorRect(from))) {
        from = browser_->cursorForPosition(backward ? view.bottomRight() : view.topLeft());
    }
    QTextCursor found = document->find(text, from, flags);
    QString status;
    if (found.isNull()) {
        // Once more from the other end of the guide.
        QTextCursor start(document);
        if (backward) {
            start.movePosition(QTextCursor::End);
        }
        found = document->find(text, start, flags);
        status = backward ? QStringLiteral("已从末尾重新查找") : QStringLiteral("已从头重新查找");
    }
    if (found.isNull()) {
        searchStatus_->setText(QStringLiteral("未找到“%1”").arg(text));
        return false;
    }
    browser_->setTextCursor(found);
    browser_->ensureCursorVisible();
    searchStatus_->setText(status);
    return true;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findNext(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    if (watched == browser_->viewport() && event->type() == QEvent::Resize) {
        fitImages();
    }
    if (watched == owner_ && event->type() == QEvent::Hide) {
        // The dialog closed: the guide stays open, over the main window again.
        const bool wasVisible = isVisible();
        moveOver(home_);
        if (wasVisible) {
            show();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::moveOver(QWidget* over) {
    // A window outside a modal dialog's own windows takes no input while the dialog runs.
    QWidget* target = over != nullptr && over != home_ && over->isModal() ? over : home_;
    if (parentWidget() == target) {
        return;
    }
    const QRect placed = geometry();
    const bool wasShown = testAttribute(Qt::WA_WState_ExplicitShowHide) && !isHidden();
    if (owner_ != nullptr) {
        owner_->removeEventFilter(this);
    }
    setParent(target, Qt::Window);
    if (wasShown) {
        setGeometry(placed);
    }
    owner_ = target == home_ ? nullptr : target;
    if (owner_ != nullptr) {
        owner_->installEventFilter(this);
    }
}

} // namespace crackdepth::app
