// The bread-crumb bar: its layout and element rules as tables, and the bar itself on the test
// display over a small folder tree, clicked through its mouse events.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <map>
#include <string>
#include <vector>

#include "kelvad/datadisc/BreadCrumbCtrl.h"
#include "kelvad/datadisc/BreadCrumbLayout.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace breadcrumb;
namespace gt = vanto::gui::win32::testing;

TEST(BreadCrumbLayout, SegmentsFitOrTheLeadingOnesGiveWayToTheBackGap) {
    // Segment 0 is the current folder, the last the top; gaps 10, back gap 14, from x 4.
    const std::vector<SSegmentSize> sizes = {{40, true}, {30, true}, {20, true}};
    struct Case {
        std::vector<SSegmentSize> sizes;
        std::int32_t width;
        std::vector<std::int32_t> lefts;
        std::vector<std::int32_t> gapLefts;
        bool backGap;
        std::int32_t backGapSegment;
        std::int32_t firstVisibleLeft;
    };
    const Case cases[] = {
        // All fit: top at the left, the current folder at the right.
        {sizes, 200, {74, 34, 4}, {114, 64, 24}, false, -1, 4},
        // No gap after a current folder without subfolders.
        {{{40, false}, {30, true}, {20, true}}, 200, {74, 34, 4}, {-1, 64, 24}, false, -1, 4},
        // Too narrow: the top gives way, the back gap stands at the left edge.
        {sizes, 110, {58, 18, -1}, {98, 48, -1}, true, 2, 18},
        // Narrower still: only the current folder stays.
        {sizes, 40, {18, -1, -1}, {58, -1, -1}, true, 1, 18},
    };
    for (const Case& c : cases) {
        const SLayout layout = layoutSegments(c.sizes, 10, 14, 4, c.width);
        std::vector<std::int32_t> lefts;
        std::vector<std::int32_t> gapLefts;
        for (const SSegmentPlace& place : layout.places) {
            lefts.push_back(place.left);
            gapLefts.push_back(place.gapLeft);
        }
        EXPECT_EQ(lefts, c.lefts) << c.width;
        EXPECT_EQ(gapLefts[0], c.gapLefts[0]) << c.width;
        EXPECT_EQ(layout.backGap, c.backGap) << c.width;
        EXPECT_EQ(layout.backGapSegment, c.backGapSegment) << c.width;
        EXPECT_EQ(layout.firstVisibleLeft, c.firstVisibleLeft) << c.width;
    }
    // Hit test of the narrow case: back gap, segments and gaps.
    const SLayout narrow = layoutSegments(sizes, 10, 14, 4, 110);
    struct Hit {
        std::int32_t x;
        std::int32_t folder;
        std::int32_t gap;
    };
    for (const Hit hit : {Hit{5, -1, 2}, Hit{20, 1, -1}, Hit{50, -1, 1}, Hit{60, 0, -1},
                          Hit{99, -1, 0}, Hit{120, -1, -1}}) {
        const SHit got = hitTest(narrow, 10, 14, hit.x);
        EXPECT_EQ(got.folder, hit.folder) << hit.x;
        EXPECT_EQ(got.gap, hit.gap) << hit.x;
    }
}

TEST(BreadCrumbLayout, ElementsFollowHoverAndPress) {
    struct Case {
        SPaintState state;
        std::int32_t index;
        bool hasSubfolders;
        EElement folder;
        EElement gap;
    };
    const std::int32_t count = 4;
    const Case cases[] = {
        {{}, 1, true, kFolderNormal, kGapNormal},
        {{1, -1, false, true}, 1, true, kFolderHover, kGapHoverNeighbor},
        {{-1, 1, false, true}, 1, true, kFolderHoverNeighbor, kGapHover},
        {{1, -1, true, true}, 1, true, kFolderSelected, kGapSelected},
        {{-1, 1, true, true}, 1, true, kFolderSelected, kGapSelected},
        // The top is always the first-folder picture; a current folder without subfolders the
        // last-folder one.
        {{3, -1, false, true}, 3, true, kFirstFolderNormal, kGapHoverNeighbor},
        {{0, -1, false, true}, 0, false, kLastFolderNormal, kGapHoverNeighbor},
        {{0, -1, false, true}, 0, true, kFolderHover, kGapHoverNeighbor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderElement(c.state, c.index, count, c.hasSubfolders), c.folder) << c.index;
        EXPECT_EQ(gapElement(c.state, c.index, false), c.gap) << c.index;
        EXPECT_EQ(gapElement(c.state, c.index, true),
                  static_cast<EElement>(c.gap + kBackGapNormal - kGapNormal));
    }
    EXPECT_EQ(backgroundElement({}), kBackgroundNormal);
    EXPECT_EQ(backgroundElement({-1, -1, false, true}), kBackgroundHover);
}

// A folder tree by locations ("" the top, "a\" and so on), with subfolders that a test may add.
class CTree {
public:
    std::map<std::u16string, std::vector<std::u16string>> subfolders{
        {u"", {u"a", u"b"}}, {u"a\\", {u"deep"}}, {u"b\\", {}}, {u"a\\deep\\", {}}};
};

class CTreeFolder : public vanto::CObject, public IBreadCrumbFolder {
public:
    CTreeFolder(CTree& tree, std::u16string location)
        : m_tree(tree), m_location(std::move(location)) {}
    std::u16string GetLocation() override { return m_location; }
    std::u16string GetName() override {
        if (m_location.empty()) {
            return u"Disc";
        }
        const std::u16string trimmed = m_location.substr(0, m_location.size() - 1);
        const std::size_t at = trimmed.rfind(u'\\');
        return at == std::u16string::npos ? trimmed : trimmed.substr(at + 1);
    }
    std::vector<std::u16string> GetSubfolderNames() override {
        return m_tree.subfolders[m_location];
    }
    vanto::P<IBreadCrumbFolder> GetParent() override {
        if (m_location.empty()) {
            return nullptr;
        }
        const std::u16string trimmed = m_location.substr(0, m_location.size() - 1);
        const std::size_t at = trimmed.rfind(u'\\');
        return vanto::newObject<CTreeFolder>(
            m_tree, at == std::u16string::npos ? u"" : trimmed.substr(0, at + 1));
    }

private:
    CTree& m_tree;
    std::u16string m_location;
};

class CListener : public IBreadCrumbCtrlListener {
public:
    void OnBreadCrumbFolderChosen(const std::u16string& location) override {
        chosen.push_back(std::string(location.begin(), location.end()));
    }
    std::vector<std::string> chosen;
};

struct SBar {
    CTree tree;
    CListener listener;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(600, 80));
    CBreadCrumbCtrl* bar = new CBreadCrumbCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 26));

    SBar() {
        frame->Show();
        bar->LoadSkinFrom(&listener, nullptr, vanto::String());
        gt::yieldToEvents();
    }
    ~SBar() {
        frame->Destroy();
        gt::yieldToEvents();
    }
    vanto::P<IBreadCrumbFolder> folder(const std::u16string& location) {
        return vanto::newObject<CTreeFolder>(tree, location);
    }
    void mouse(wxEventType type, int x) {
        wxMouseEvent event(type);
        event.SetEventObject(bar);
        event.m_x = x;
        event.m_y = bar->GetClientSize().y / 2;
        bar->GetEventHandler()->ProcessEvent(event);
    }
    void click(int x) {
        mouse(wxEVT_MOTION, x);
        mouse(wxEVT_LEFT_DOWN, x);
        mouse(wxEVT_LEFT_UP, x);
    }
    int middleOf(std::size_t index) const {
        const auto& segment = *bar->GetSegments()[index];
        return segment.left + segment.width / 2;
    }
    int gapOf(std::size_t index) const { return bar->GetLayout().places[index].gapLeft + 2; }
};

TEST(BreadCrumbCtrl, SettingTheSameFolderRebuildsOnlyWhenItsSubfoldersChanged) {
    SBar bar;
    bar.bar->SetFolder(bar.folder(u"a\\"));
    ASSERT_EQ(bar.bar->GetRebuildCount(), 1);
    ASSERT_EQ(bar.bar->GetSegments().size(), 2u);
    // The top segment shows no name; the current folder its own.
    EXPECT_TRUE(bar.bar->GetSegments().back()->displayName.empty());
    EXPECT_EQ(bar.bar->GetSegments().front()->displayName, u"a");
    // The same location in other case, with as many subfolders.
    bar.tree.subfolders[u"A\\"] = {u"deep"};
    bar.bar->SetFolder(bar.folder(u"A\\"));
    EXPECT_EQ(bar.bar->GetRebuildCount(), 1);
    bar.tree.subfolders[u"a\\"].push_back(u"new");
    bar.bar->SetFolder(bar.folder(u"a\\"));
    EXPECT_EQ(bar.bar->GetRebuildCount(), 2);
    EXPECT_EQ(bar.bar->Clear(), 2);
    bar.bar->SetFolder(nullptr);
    EXPECT_TRUE(bar.bar->GetSegments().empty());
}

TEST(BreadCrumbCtrl, ClicksOnSegmentsAndGapMenusTellTheListener) {
    SBar bar;
    bar.bar->SetFolder(bar.folder(u"a\\deep\\"));
    ASSERT_EQ(bar.bar->GetSegments().size(), 3u);
    // No gap after a current folder without subfolders.
    EXPECT_EQ(bar.bar->GetLayout().places[0].gapLeft, -1);
    // The current folder's own segment tells nothing; another segment tells its folder.
    bar.click(bar.middleOf(0));
    EXPECT_TRUE(bar.listener.chosen.empty());
    bar.click(bar.middleOf(2));
    bar.click(bar.middleOf(1));
    EXPECT_EQ(bar.listener.chosen, (std::vector<std::string>{"", "a\\"}));
    // The gap after the top opens its subfolders; the chosen entry is told.
    std::vector<std::string> entries;
    bar.bar->SetMenuRunner([&](wxMenu& menu, const wxPoint&) {
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            entries.push_back(item->GetItemLabelText().utf8_string());
        }
        return CBreadCrumbCtrl::kFirstMenuId + 1;
    });
    bar.click(bar.gapOf(2));
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bar.listener.chosen.back(), "b\\");
    // Choosing the folder shown already from a menu tells nothing.
    bar.bar->SetMenuRunner([](wxMenu&, const wxPoint&) { return CBreadCrumbCtrl::kFirstMenuId; });
    const std::size_t told = bar.listener.chosen.size();
    bar.click(bar.gapOf(1));
    EXPECT_EQ(bar.listener.chosen.size(), told);
}

TEST(BreadCrumbCtrl, ANarrowBarHidesTheLeadingSegmentsAndOffersThemInTheBackGap) {
    SBar bar;
    bar.tree.subfolders[u"a\\deep\\"] = {u"deeper"};
    bar.tree.subfolders[u"a\\deep\\deeper\\"] = {};
    bar.bar->SetFolder(bar.folder(u"a\\deep\\deeper\\"));
    ASSERT_EQ(bar.bar->GetSegments().size(), 4u);
    EXPECT_FALSE(bar.bar->GetLayout().backGap);
    const int needed = bar.bar->GetSegments().front()->left + bar.bar->GetSegments().front()->width;
    bar.bar->SetSize(needed - 20, 26);
    gt::yieldToEvents();
    const SLayout& layout = bar.bar->GetLayout();
    ASSERT_TRUE(layout.backGap);
    EXPECT_EQ(bar.bar->GetSegments().back()->left, -1);
    EXPECT_GE(bar.bar->GetSegments().front()->left, 0);
    // The back gap offers the subfolders of the first hidden segment.
    std::vector<std::string> entries;
    bar.bar->SetMenuRunner([&](wxMenu& menu, const wxPoint&) {
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            entries.push_back(item->GetItemLabelText().utf8_string());
        }
        return CBreadCrumbCtrl::kFirstMenuId;
    });
    bar.click(layout.backGapLeft + 2);
    const auto& hidden = *bar.bar->GetSegments()[static_cast<std::size_t>(layout.backGapSegment)];
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(),
              std::string(hidden.subfolders.front().begin(), hidden.subfolders.front().end()));
}

}  // namespace
