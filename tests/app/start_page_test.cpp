// The start page of a window without a measurement: it covers the views until a file is open
// and again after everything is closed, and each of its ways in does what the menu does.
#include "app/frame/start_page.h"
#include "window_fixture.h"

#include <QCommandLinkButton>
#include <QListWidget>
#include <QSettings>
#include <QTest>

namespace crackdepth::app {
namespace {

// The settings of other tests hold recent files of their own.
struct EmptySettings {
    EmptySettings() { QSettings().clear(); }
};

class StartPageTest : protected EmptySettings, public testing::WindowFixture {
protected:
    StartPage& page() { return *window.startPage(); }
    QCommandLinkButton* entry(const QString& text) {
        for (QCommandLinkButton* button : page().entries()) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }
    void settle() {
        for (int k = 0; k < 3; ++k) {
            QApplication::processEvents();
        }
    }
};

TEST_F(StartPageTest, CoversTheEmptyWindowUntilAFileIsOpenAndAfterEverythingCloses) {
    ASSERT_TRUE(page().isVisible());
    EXPECT_EQ(page().geometry(), window.centralWidget()->geometry()) << "over the views";
    QStringList texts;
    for (QCommandLinkButton* button : page().entries()) {
        texts << button->text();
    }
    EXPECT_EQ(texts, QStringList({"打开结果文件...", "打开不跨裂缝文件...", "合并文件...",
                                  "工程总览...", "打开演示测量", "使用说明"}));
    EXPECT_FALSE(page().recentList()->isVisible()) << "no recent files yet";

    ASSERT_TRUE(window.openFile(path("SITE.DP0")));
    settle();
    EXPECT_FALSE(page().isVisible()) << "a raw file is a measurement too";
    ASSERT_TRUE(window.openFile(path("SITE_C1.DP1")));
    document.CloseCommand(); // the crossing raw line alone
    settle();
    EXPECT_FALSE(page().isVisible()) << "the non-crossing line is still open";
    document.CloseCommand();
    settle();
    EXPECT_TRUE(page().isVisible());
    ASSERT_EQ(page().recentList()->count(), 2);
    EXPECT_EQ(page().recentList()->item(0)->data(Qt::UserRole).toString(), path("SITE_C1.DP1"));
}

TEST_F(StartPageTest, EachEntryOpensAsTheMenuDoes) {
    // The result file's entry asks for a result file, as "打开结果文件" does.
    prompts.shown.clear();
    QTest::mouseClick(entry(QStringLiteral("打开结果文件...")), Qt::LeftButton);
    settle();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].kind, "open");
    EXPECT_EQ(prompts.shown[0].text, kOpenResultFilter);

    prompts.shown.clear();
    QTest::mouseClick(entry(QStringLiteral("打开不跨裂缝文件...")), Qt::LeftButton);
    settle();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].text, kOpenNonCrossingFilter);
    EXPECT_TRUE(page().isVisible()) << "nothing was chosen";

    // The demo measurement comes with the program.
    ASSERT_FALSE(demoMeasurementPath().isEmpty());
    QTest::mouseClick(entry(QStringLiteral("打开演示测量")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(QString::fromStdString(document.path()).endsWith(QStringLiteral("/DEMO.DPA")));
    EXPECT_FALSE(page().isVisible());

    // A recent file opens with a click on its row.
    ASSERT_TRUE(window.openFile(path("SITE.DPA")));
    document.CloseCommand();
    settle();
    ASSERT_TRUE(page().isVisible());
    QListWidget& recent = *page().recentList();
    ASSERT_GE(recent.count(), 2);
    ASSERT_EQ(recent.item(0)->data(Qt::UserRole).toString(), path("SITE.DPA"));
    QTest::mouseClick(recent.viewport(), Qt::LeftButton, {},
                      recent.visualItemRect(recent.item(0)).center());
    settle();
    EXPECT_EQ(document.path(), at("SITE.DPA"));
    EXPECT_FALSE(page().isVisible());
}

} // namespace
} // namespace crackdepth::app
