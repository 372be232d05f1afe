// The statistics dialog as a real window: it shows the stored totals in the suite's skin and
// OK ends it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <map>

#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/statistics/StatisticsDialog.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

TEST(StatisticsDialog, ReadsTheTotalsWithZeroForMissingValues) {
    const std::map<std::u16string, std::int64_t> stored = {{u"WrittenBytes", 7'516'192'768}};
    const SStatisticsTotals totals = readStatisticsTotals([&](const char16_t* entry) {
        const auto found = stored.find(entry);
        return found != stored.end() ? found->second : std::int64_t{0};
    });
    EXPECT_EQ(totals.writtenBytes, 7'516'192'768);
    EXPECT_EQ(totals.writtenTracks, 0);
    EXPECT_EQ(readStatisticsTotals({}).writtenBytes, 0);
}

TEST(StatisticsDialog, ShowsTheTotalsAndEndsWithOk) {
    auto* const frame =
        new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(0, 0), wxSize(900, 640));
    frame->Show();
    yieldToEvents();
    {
        const auto skinProvider = common::components::wx::testing::defaultSkin();
        common::skin::CBaseSkinTraverser traverser(
            std::make_shared<common::skin::CBaseSkinMessageOverride>(), skinProvider);
        CStatisticsDialog dialog(frame, {7'516'192'768 + 5, 143});
        EXPECT_EQ(dialog.GetDataText(), "7 GB");
        EXPECT_EQ(dialog.GetTracksText(), "143");

        bool shown = false;
        int skinned = 0;
        // While the dialog runs modally: take its picture, then press OK.
        wxTheApp->CallAfter([&] {
            shown = dialog.IsModal();
            yieldToEvents();
            saveScreenshot(captureWindow(dialog), "statistics");
            wxWindow* const ok = dialog.FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_TRUE(showStatisticsDialog(dialog, [&](wxWindow* window) {
            ++skinned;
            traverser.skinWindow(window);
        }));
        EXPECT_TRUE(shown);
        EXPECT_EQ(skinned, 1);
        EXPECT_EQ(dialog.GetSize(), wxSize(349, 174));
        // Centred on its parent.
        const wxRect parent = frame->GetRect();
        const wxRect placed = dialog.GetRect();
        EXPECT_NEAR(placed.x + placed.width / 2, parent.x + parent.width / 2, 2);
        EXPECT_NEAR(placed.y + placed.height / 2, parent.y + parent.height / 2, 40);
    }
    frame->Destroy();
    yieldToEvents();
}

}  // namespace
