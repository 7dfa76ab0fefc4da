// The user guide's window as the user meets it: F1 over the main window and over dialogs, a
// click in its contents or on a link of the guide, a search, and the guide's images as the
// window loads them.
#include "app/dialogs/filter_dialog.h"
#include "app/dialogs/print_settings_dialog.h"
#include "app/frame/start_page.h"
#include "app/help/help_window.h"
#include "app/views/line_tab_bar.h"
#include "window_fixture.h"

#include <QCommandLinkButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

namespace crackdepth::app {
namespace {

// Typed as the keyboard types text outside ASCII: a key event per character with its text.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class HelpWindowTest : public testing::WindowFixture {
protected:
    void settle() {
        for (int k = 0; k < 3; ++k) {
            QApplication::processEvents();
        }
    }
    QString contentsItem() const {
        const QTreeWidgetItem* item = window.helpWindow()->contents()->currentItem();
        return item != nullptr ? item->text(0) : QString();
    }
    // F1 pressed in the dialog T once the command shows it: the guide opens as the dialog's
    // own window at `section`, takes a click in its contents while the dialog waits, and stays
    // open over the main window when the dialog closes.
    template <typename T> void expectDialogHelp(Command command, const QString& section) {
        SCOPED_TRACE(section.toStdString());
        bool checked = false;
        const auto watch = testing::whenShown<T>([&](T& dialog) {
            QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog,
                            Qt::Key_F1);
            settle();
            HelpWindow* help = window.helpWindow();
            if (help != nullptr) {
                EXPECT_TRUE(help->isVisible());
                EXPECT_EQ(help->parentWidget(), &dialog) << "usable beside the modal dialog";
                EXPECT_TRUE(help->isHeadingVisible(section));
                EXPECT_EQ(contentsItem(), section);
                // A click in the contents while the dialog is still open moves the guide:
                // sent to the window as the window system sends it, which a window blocked
                // by the modal dialog would not take.
                QTreeWidget& contents = *help->contents();
                const QList<QTreeWidgetItem*> found =
                    contents.findItems(QStringLiteral("命令行工具"), Qt::MatchExactly);
                if (!found.isEmpty()) {
                    const QPoint at = contents.viewport()->mapTo(
                        help, contents.visualItemRect(found.front()).center());
                    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
                    settle();
                    EXPECT_TRUE(help->isHeadingVisible(QStringLiteral("命令行工具")));
                }
                checked = true;
            }
            dialog.reject();
        });
        window.action(command)->trigger();
        settle();
        ASSERT_TRUE(watch->seen);
        ASSERT_TRUE(checked) << "F1 opened no guide";
        EXPECT_EQ(window.helpWindow()->parentWidget(), &window);
        EXPECT_TRUE(window.helpWindow()->isVisible()) << "the guide outlives the dialog";
        window.helpWindow()->close();
    }
};

TEST_F(HelpWindowTest, F1OpensTheGuideAtTheSectionOfWhatIsShown) {
    ASSERT_FALSE(manualFilePath().isEmpty()) << "the guide of the source tree";
    QTest::keyClick(&window, Qt::Key_F1);
    settle();
    ASSERT_NE(window.helpWindow(), nullptr);
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_EQ(window.helpWindow()->windowTitle(), QStringLiteral("使用说明"));
    EXPECT_EQ(window.helpWindow()->currentSection(), QStringLiteral("从原始文件到结果文件"))
        << "the start page's section";
    window.helpWindow()->close();

    ASSERT_TRUE(window.openFile(path("SITE.DPA")));
    settle();
    // The guide's window had the focus; the main window has it again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.lineTabBar(), Qt::Key_F1);
    settle();
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_EQ(window.helpWindow()->currentSection(), QStringLiteral("窗口的各个部分"));
    EXPECT_EQ(contentsItem(), QStringLiteral("窗口的各个部分"));
    window.helpWindow()->close();

    expectDialogHelp<FilterDialog>(Command::Filter, QStringLiteral("滤波与声时修正"));
    expectDialogHelp<PrintSettingsDialog>(Command::PrintSettings, QStringLiteral("报告"));
}

TEST_F(HelpWindowTest, ContentsLinksAndSearchMoveThroughTheGuide) {
    window.openHelp(help::HelpTopic::Contents, &window);
    settle();
    HelpWindow& help = *window.helpWindow();
    EXPECT_EQ(help.currentSection(), QStringLiteral("crackdepth 使用说明"));

    // A link of the guide's own contents list, clicked where it is drawn.
    QTextBrowser& browser = *help.browser();
    const QTextCursor link = browser.document()->find(QStringLiteral("保留、剔除与反相点"));
    ASSERT_FALSE(link.isNull());
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {},
                      browser.cursorRect(link).center() - QPoint(4, 0));
    settle();
    EXPECT_EQ(help.currentSection(), QStringLiteral("保留、剔除与反相点"));
    EXPECT_EQ(contentsItem(), QStringLiteral("保留、剔除与反相点")) << "the contents follow";

    // An entry of the contents.
    QTreeWidget& contents = *help.contents();
    const QList<QTreeWidgetItem*> checks =
        contents.findItems(QStringLiteral("测量检查"), Qt::MatchExactly);
    ASSERT_EQ(checks.size(), 1);
    QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                      contents.visualItemRect(checks.front()).center());
    EXPECT_EQ(help.currentSection(), QStringLiteral("测量检查"));

    // The search: typed, then Enter; again from the top after the last match; a word the
    // guide does not hold is said so.
    QTest::keySequence(&help, QKeySequence::Find);
    EXPECT_TRUE(help.searchField()->hasFocus());
    typeText(help.searchField(), QStringLiteral("反相点"));
    QTest::keyClick(help.searchField(), Qt::Key_Return);
    EXPECT_EQ(browser.textCursor().selectedText(), QStringLiteral("反相点"));
    const int first = browser.textCursor().position();
    int checksHeading = -1;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0 && block.text() == QStringLiteral("测量检查")) {
            checksHeading = block.position();
        }
    }
    EXPECT_GT(first, checksHeading) << "found after the section in view, not in the contents";
    int matches = 1;
    for (; matches < 50; ++matches) {
        QTest::keyClick(help.searchField(), Qt::Key_Return);
        if (browser.textCursor().position() == first) {
            break;
        }
    }
    EXPECT_LT(matches, 50) << "the search goes round";
    EXPECT_GT(matches, 2);
    QTest::keyClick(help.searchField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_LT(browser.textCursor().position(), first) << "Shift+Enter goes back";
    help.searchField()->clear();
    typeText(help.searchField(), QStringLiteral("不存在的词"));
    QTest::keyClick(help.searchField(), Qt::Key_Return);
    EXPECT_EQ(help.searchStatus()->text(), QStringLiteral("未找到“不存在的词”"));
}

// Every image of the guide as the window loads it: found beside the guide and readable as
// an image, which a wrong folder or a broken file would not be.
TEST_F(HelpWindowTest, LoadsEveryImageOfTheGuideAndSaysWhenTheGuideIsMissing) {
    window.openHelp(help::HelpTopic::Contents, &window);
    settle();
    HelpWindow& help = *window.helpWindow();
    int images = 0;
    for (const help::ManualReference& reference : help.outline().references) {
        if (!reference.image) {
            continue;
        }
        ++images;
        const QVariant loaded = help.browser()->loadResource(
            QTextDocument::ImageResource, QUrl(QString::fromStdString(reference.target)));
        QImage image;
        if (loaded.userType() == QMetaType::QByteArray) {
            image.loadFromData(loaded.toByteArray());
        } else if (loaded.canConvert<QImage>()) {
            image = loaded.value<QImage>();
        }
        EXPECT_FALSE(image.isNull()) << reference.target;
        EXPECT_GT(image.width(), 100) << reference.target;
    }
    EXPECT_GE(images, 8);

    HelpWindow missing(QString(), &window);
    EXPECT_TRUE(missing.browser()->toPlainText().startsWith(QStringLiteral("未找到使用说明文件")));
    EXPECT_TRUE(missing.contents()->topLevelItemCount() == 0);
}

TEST_F(HelpWindowTest, TheStartPageAndTheHelpMenuOpenTheGuide) {
    QCommandLinkButton* manual = nullptr;
    for (QCommandLinkButton* button : window.startPage()->entries()) {
        if (button->text() == QStringLiteral("使用说明")) {
            manual = button;
        }
    }
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(manual, Qt::LeftButton);
    settle();
    ASSERT_NE(window.helpWindow(), nullptr);
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_EQ(window.helpWindow()->currentSection(), QStringLiteral("crackdepth 使用说明"));
    window.helpWindow()->close();

    QAction* item = window.action(Command::Manual);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("使用说明"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    QStringList helpMenu;
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() == QStringLiteral("帮助(&H)")) {
            for (QAction* entry : top->menu()->actions()) {
                helpMenu << entry->text();
            }
        }
    }
    EXPECT_EQ(helpMenu,
              QStringList({"目录", "联系我们", "使用说明", "关于 ULK浅裂缝分析软件(&A)..."}));
    EXPECT_TRUE(item->isEnabled());
}

} // namespace
} // namespace crackdepth::app
