// The selection beside the data: what the operator looks at is never measurement data, and
// each line keeps its own current point whatever else is selected or edited.
#include "core/document/commands/picking.h"
#include "core/document/commands/waveform_commands.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/line_tabs.h"
#include "core/document/model/scripted_prompts.h"
#include "document_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace crackdepth {
namespace {

const std::filesystem::path kFixtures = CRACKDEPTH_FIXTURES_DIR;

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"SITE.DP0", "SITE_C1.DP1", "SITE.DPA"}) {
            testing::writeBytes(dir.path() / file, testing::readBytes(kFixtures / file));
        }
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    testing::TempDir dir;
    ScriptedPrompts prompts;
    Document doc{prompts, {}};
};

// Every tab, every point of every line and both lines under a crossing tab, on a result file
// and on a raw pair: the data stay byte for byte as opened, the document stays unmodified
// with an empty history, and no listener hears of a change of the data.
TEST_F(SelectionTest, VisitingEverythingChangesNoByteOfTheData) {
    for (const std::vector<std::string>& opens :
         {std::vector<std::string>{"SITE.DPA"},
          std::vector<std::string>{"SITE.DP0", "SITE_C1.DP1"}}) {
        SCOPED_TRACE(opens.back());
        for (const std::string& file : opens) {
            ASSERT_TRUE(doc.OpenDocument(at(file)));
        }
        const std::vector<std::uint8_t> opened = testing::serialise(doc.data());
        const std::uint64_t dataRevision = doc.dataRevision();
        testing::EventLog log;
        doc.addListener(&log);
        for (std::int32_t tab = 0; tab <= crossingTabCount(doc.data()); ++tab) {
            doc.SelectTab(tab);
            const LineId shown = *shownId(doc.data(), doc.selection());
            for (std::size_t i = 0; i < doc.data().line(shown)->size(); ++i) {
                doc.SelectPoint(shown, static_cast<std::int32_t>(i));
                AnalyseDocument(doc.data(), doc.selection());
            }
            doc.ShowLine(ShownLine::NonCrossing);
            NextPoint(doc);
            PreviousPoint(doc);
        }
        doc.removeListener(&log);
        EXPECT_EQ(testing::firstDifference(testing::serialise(doc.data()), opened), -1);
        EXPECT_EQ(doc.dataRevision(), dataRevision);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.undoable(), nullptr);
        EXPECT_FALSE(log.saw(DocumentChange::Data));
        EXPECT_FALSE(log.saw(DocumentChange::History));
    }
}

// Each line keeps the point it was left at through tab changes and through edits of the
// other lines; an edit keeps the selection where it was.
TEST_F(SelectionTest, EachLineKeepsItsOwnCurrentPoint) {
    ASSERT_TRUE(doc.OpenDocument(at("SITE.DPA")));
    const struct {
        std::int32_t tab;
        std::int32_t point;
    } visits[] = {{0, 4}, {1, 2}, {2, 3}};
    for (const auto& visit : visits) {
        doc.SelectTab(visit.tab);
        doc.SelectPoint(*shownId(doc.data(), doc.selection()), visit.point);
    }
    InvertCurrentPoint(doc); // an edit of crack 2's point 3
    PickArrival(doc, 40);
    for (const auto& visit : visits) {
        doc.SelectTab(visit.tab);
        EXPECT_EQ(currentIndexOfShown(doc.data(), doc.selection()), visit.point)
            << "tab " << visit.tab;
    }
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(doc.selection().tab, 2) << "undo leaves the selection";
    EXPECT_EQ(currentIndexOfShown(doc.data(), doc.selection()), 3);
    EXPECT_EQ(doc.selection().twoPointPartner, 4) << "the last other point of the line";
}

} // namespace
} // namespace crackdepth
