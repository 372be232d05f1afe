#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/datadisc/ContentList.h"
#include "kelvad/datadisc/ContentListColumns.h"
#include "kelvad/datadisc/ContentListImages.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using datadisctest::ProjectEngine;
using datadisctest::TempFolder;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using vorx::Ref;

std::u16string skinImages() {
    return utf8ToWstring(
        (datadisctest::resourceFolder() / "skins/default/default/images/").string());
}

// The default skin's folders for the list's corner picture.
class CSkinHost : public IControlsHost {
public:
    CSkinHost() { setControlsHost(this); }
    ~CSkinHost() override { setControlsHost(nullptr); }
    CSkinHost(const CSkinHost&) = delete;
    CSkinHost& operator=(const CSkinHost&) = delete;
    std::u16string GetSkinsFolder() override {
        return utf8ToWstring((datadisctest::resourceFolder() / "skins/default/").string());
    }
    std::u16string GetSkinImagesFolder() override { return skinImages(); }
    std::uint32_t GetTitlebarColor(int) override { return 0; }
    std::int32_t GetStepOverlap() override { return 0; }
    diraredezu4::SImageMargins GetStepMargins() override { return {}; }
    vanto::P<diraredezu4::CFontInfo> GetMenuFontInfo(int, int, int) override { return {}; }
    std::optional<std::uint32_t> GetControlSkinColour(int) override { return std::nullopt; }
    std::optional<SSkinFontDescription> GetControlSkinFont(int) override { return std::nullopt; }
};

Ref<vorx::IDirectory> folderAt(vorx::IDirectory* root, const char16_t* path) {
    return Ref<vorx::IDirectory>::adopt(resolveFolderPath(vanto::String(path), root));
}

vorx::IDataNode* dataNodeOf(vorx::INode* node) {
    const auto view = vorx::query<IP2VNode>(node, kIdP2VNode);
    return view ? view->GetDataNode() : nullptr;
}

// The page's content list as the page sets it up (see ContentList.h), over a compilation
// filled from a folder, with the marks of a node-state manager.
class ContentListPage : public ::testing::Test {
protected:
    ContentListPage() {
        datadisctest::prepareGui();
        app.skinFolder = skinImages();
        app.defaultSkinImagesFolder = skinImages();
        t.file("Holiday, Lake.jpg", std::string(300000, 'j'));
        t.file("notes.txt", std::string(1500, 'n'));
        t.file("budget.ods", std::string(20000, 'b'));
        t.file("song.mp3", std::string(4500000, 's'));
        t.file("clip.mp4", std::string(1048577, 'c'));
        t.file("Photos/beach.png", "p");
        t.folder("Documents");
        volume = engine.newVolume();
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        // New nodes are marked "new" from the start, as in a project made on the page.
        const auto made =
            makeProjectNodeStateManager(ProjectEngine::componentOf(volume.get()).get());
        states = Ref<CNodeStateManager>::share(static_cast<CNodeStateManager*>(made.get()));
        EXPECT_TRUE(engine.populate(t.path, root.get()));

        frame = new wxFrame(nullptr, wxID_ANY, "Files and folders", wxDefaultPosition,
                            wxSize(760, 300));
        auto* panel = new wxPanel(frame);
        list = new CPlaylistListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxLC_VIRTUAL | wxLC_EDIT_LABELS);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 8));
        panel->SetSizer(sizer);
        list->SetBkColor(*wxWHITE);

        content.SetTextOptions({{".", ",", 3}, true, UINT64_MAX});
        insertContentListColumns(*list, 0x24, false);
        list->SetImageList(CShellIconCache::Get().GetImageList(), LVSIL_SMALL);
        loadContentStateImages(stateImages);
        list->SetImageList(&stateImages, LVSIL_STATE);
        list->SetIconsBesideText(true);
        list->SetBackgroundImage(u"filesbk");
        list->SetDisplayInfoHandler(
            [this](SListDisplayInfo& info) { content.GetDisplayInfo(info); });
        list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
            content.SortByColumn(event.GetColumn());
            list->Refresh();
        });
        Refill();
        frame->Show();
        yieldToEvents();
    }
    ~ContentListPage() override {
        frame->Destroy();
        yieldToEvents();
    }

    bool Refill() {
        const bool marked = content.Fill(root.get(), states.get());
        list->SetItemCount(content.GetCount());
        list->Refresh();
        return marked;
    }
    void ClickColumn(int column) {
        wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
        event.SetEventObject(list);
        event.m_col = column;
        list->GetEventHandler()->ProcessEvent(event);
    }
    std::string Names() const {
        std::string names;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            names += (row ? "|" : "") + list->GetItemText(row, 0).utf8_string();
        }
        return names;
    }
    int Row(const char* name) const {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row, 0) == name) {
                return row;
            }
        }
        return -1;
    }

    TempFolder t;
    ProjectEngine engine;
    support_test::FakeApp app;
    utiltest::CTestHost util;
    CSkinHost skin;
    Ref<vorx::IVolume> volume;
    Ref<vorx::IDirectory> root;
    Ref<CNodeStateManager> states;
    CContentList content;
    wxFrame* frame;
    CPlaylistListCtrl* list;
    wxImageList stateImages{16, 16, true};
};

TEST_F(ContentListPage, RowsShowTheNodesTextsIconsAndMarks) {
    ASSERT_EQ(list->GetItemCount(), 7);
    EXPECT_EQ(Names(), "Documents|Photos|budget.ods|clip.mp4|Holiday, Lake.jpg|notes.txt|song.mp3");
    const int clip = Row("clip.mp4");
    EXPECT_EQ(list->GetItemText(clip, 1), "1.0MB");
    EXPECT_EQ(list->GetItemText(Row("notes.txt"), 1), "1.5KB");
    EXPECT_EQ(list->GetItemText(Row("song.mp3"), 1), "4.3MB");
    EXPECT_EQ(list->GetItemText(clip, 4).utf8_string(), (t.path / "clip.mp4").string());
    EXPECT_EQ(list->GetItemText(Row("Documents"), 4), "") << "folders have no original file";
    EXPECT_FALSE(list->GetItemText(clip, 2).empty());
    EXPECT_NE(list->GetItemText(clip, 3), list->GetItemText(Row("notes.txt"), 3));
    // Icons: files of one type share theirs; folders have the folder's.
    EXPECT_GE(list->GetItemImage(clip, 0), 0);
    EXPECT_EQ(list->GetItemImage(Row("Documents"), 0), list->GetItemImage(Row("Photos"), 0));
    EXPECT_NE(list->GetItemImage(Row("Documents"), 0), list->GetItemImage(clip, 0));
    EXPECT_EQ(list->GetItemImage(clip, 1), -1);

    ASSERT_EQ(stateImages.GetImageCount(), 4);
    // Every node is new; a changed one and one without source show their own marks.
    EXPECT_EQ(stateImageIndexOf(list->GetItemState(clip, LVIS_STATEIMAGEMASK)), 2u);
    states->MarkNode(
        Ref<vorx::IDataNode>::adopt(dataNodeOf(content.GetNode(Row("notes.txt")))).get(), 1);
    states->MarkNode(
        Ref<vorx::IDataNode>::adopt(dataNodeOf(content.GetNode(Row("song.mp3")))).get(), 3);
    EXPECT_TRUE(Refill());
    EXPECT_EQ(stateImageIndexOf(list->GetItemState(Row("song.mp3"), LVIS_STATEIMAGEMASK)), 3u);
    EXPECT_EQ(stateImageIndexOf(list->GetItemState(Row("notes.txt"), LVIS_STATEIMAGEMASK)), 1u);
    EXPECT_EQ(stateImageIndexOf(list->GetItemState(Row("Photos"), LVIS_STATEIMAGEMASK)), 4u);

    list->SetItemState(Row("Holiday, Lake.jpg"), LVIS_SELECTED | LVIS_FOCUSED,
                       LVIS_SELECTED | LVIS_FOCUSED);
    yieldToEvents();
    saveScreenshot(captureWindow(*frame), "datadisc-contentlist");
}

TEST_F(ContentListPage, ColumnClicksSortAndARefillKeepsTheOrder) {
    // A folder's size is its tree's: Photos holds one byte. Sizes mix folders among files.
    t.file("Documents/report.odt", std::string(4000, 'r'));
    ASSERT_TRUE(
        engine.populate(t.path / "Documents", folderAt(root.get(), u"\\Documents\\").get()));
    Refill();
    ClickColumn(1);
    EXPECT_EQ(Names(), "Photos|notes.txt|Documents|budget.ods|Holiday, Lake.jpg|clip.mp4|song.mp3");
    ClickColumn(1);
    EXPECT_EQ(Names(), "song.mp3|clip.mp4|Holiday, Lake.jpg|budget.ods|Documents|notes.txt|Photos");
    Refill();
    EXPECT_EQ(Names(), "song.mp3|clip.mp4|Holiday, Lake.jpg|budget.ods|Documents|notes.txt|Photos");
    ClickColumn(0);
    EXPECT_EQ(Names(), "Documents|Photos|budget.ods|clip.mp4|Holiday, Lake.jpg|notes.txt|song.mp3");
    ClickColumn(0);
    EXPECT_EQ(Names(), "Photos|Documents|song.mp3|notes.txt|Holiday, Lake.jpg|clip.mp4|budget.ods");
}

TEST_F(ContentListPage, TypeNamesAreAskedOncePerExtension) {
    t.file("more/a.txt", "a");
    t.file("more/b.TXT", "b");
    t.file("more/c.txt", "c");
    ASSERT_TRUE(engine.populate(t.path / "more", root.get()));
    Refill();
    // txt, ods, mp4, jpg, mp3: the three new text files add none.
    EXPECT_EQ(list->GetItemText(Row("b.TXT"), 3), list->GetItemText(Row("notes.txt"), 3));
    EXPECT_EQ(list->GetItemCount(), 10);
}

TEST_F(ContentListPage, AnEmptyOrMissingFolderGivesNoRows) {
    EXPECT_FALSE(content.Fill(nullptr, states.get()));
    list->SetItemCount(content.GetCount());
    EXPECT_EQ(list->GetItemCount(), 0);
    SListDisplayInfo info;
    info.mask = LVIF_TEXT | LVIF_IMAGE;
    info.item = 0;
    content.GetDisplayInfo(info);
    EXPECT_TRUE(info.text.empty());
    EXPECT_EQ(info.image, -1);
}

}  // namespace
