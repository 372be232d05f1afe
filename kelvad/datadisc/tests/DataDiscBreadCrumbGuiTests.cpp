// The compilation page with feature 32: the bread-crumb bar in the place of the path combo and
// the Up button follows the folder the list shows; its segments and gap menus navigate the page.

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "kelvad/datadisc/BreadCrumbCtrl.h"
#include "kelvad/datadisc/PathCombo.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"

namespace pagetest {
namespace {

namespace gt = vanto::gui::win32::testing;

// This build's features and the bread-crumb bar.
CFeatureSet withBreadCrumb() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 25, 30, 32, 39, 40, 41, 42, 45, 47, 49,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

class DataDiscBreadCrumb : public ::testing::Test, public CDataDiscFlow {
protected:
    DataDiscBreadCrumb() : CDataDiscFlow(withBreadCrumb()) {}

    static void mouse(CBreadCrumbCtrl& bar, wxEventType type, int x) {
        wxMouseEvent event(type);
        event.SetEventObject(&bar);
        event.m_x = x;
        event.m_y = bar.GetClientSize().y / 2;
        bar.GetEventHandler()->ProcessEvent(event);
    }
    static void click(CBreadCrumbCtrl& bar, int x) {
        mouse(bar, wxEVT_MOTION, x);
        mouse(bar, wxEVT_LEFT_DOWN, x);
        mouse(bar, wxEVT_LEFT_UP, x);
        gt::yieldToEvents();
    }
    static std::string currentName(CAddFilesAndDirsDlg& page) {
        return vanto::String::copyOf(datadisc::nodeName(page.GetCurrentDirectory().get()).c_str())
            .toStdString();
    }
};

TEST_F(DataDiscBreadCrumb, SegmentsAndGapMenusNavigateThePage) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    CBreadCrumbCtrl* const bar = page->GetBreadCrumb();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(bar->HasSkin());
    EXPECT_FALSE(page->GetPathCombo()->IsShown());
    const stdfs::path src = source({{"Holiday 2026/Photos/Beach/sea.jpg", "s"},
                                    {"Holiday 2026/Photos/City/street.jpg", "c"},
                                    {"Holiday 2026/Notes/list.txt", "l"},
                                    {"Music/song.mp3", "m"}});
    addByDialog(*page, {{src / "Holiday 2026", src / "Music"}});
    ASSERT_EQ(treeOf(*page).size(), 10u);
    // Three levels deep through the gap menus: the root's gap, then each folder's.
    const auto chooseInGap = [&](std::size_t segment, const std::string& name) {
        bar->SetMenuRunner([&, name](wxMenu& menu, const wxPoint&) {
            for (const wxMenuItem* item : menu.GetMenuItems()) {
                if (item->GetItemLabelText().utf8_string() == name) {
                    return item->GetId();
                }
            }
            return -1;
        });
        click(*bar, bar->GetLayout().places[segment].gapLeft + 3);
        gt::waitFor([&] { return currentName(*page) == name; });
    };
    chooseInGap(0, "Holiday 2026");
    chooseInGap(0, "Photos");
    chooseInGap(0, "Beach");
    ASSERT_EQ(currentName(*page), "Beach");
    ASSERT_EQ(bar->GetSegments().size(), 4u);
    EXPECT_TRUE(bar->GetSegments().back()->displayName.empty());
    EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"sea.jpg"}));
    // The picture: the bar with the pointer over the gap after "Photos".
    mouse(*bar, wxEVT_MOTION, bar->GetLayout().places[1].gapLeft + 3);
    gt::yieldToEvents();
    gt::saveScreenshot(gt::captureWindow(*window), "breadcrumb");
    // The current folder's segment tells nothing; "Holiday 2026" goes there.
    const auto& segments = bar->GetSegments();
    click(*bar, segments[0]->left + segments[0]->width / 2);
    EXPECT_EQ(currentName(*page), "Beach");
    click(*bar, segments[2]->left + segments[2]->width / 2);
    gt::waitFor([&] { return currentName(*page) == "Holiday 2026"; });
    EXPECT_EQ(currentName(*page), "Holiday 2026");
    EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"Notes", "Photos"}));
}

}  // namespace
}  // namespace pagetest
