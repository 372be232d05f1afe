/*
 * Checks the playlist's list control with a virtual list of 20,000 rows and the program's default
 * skin. The skin host registers itself before the window is built, so the skin folders are known
 * when a picture is asked for by name; the display handler answers text, image and state requests
 * and counts them. Several tests compare pictures of the list area with the corner picture, which
 * has to stay in the lower right while the rows scroll. The others check cell rectangles, dropped
 * files and the calculation of the part of the picture behind one row.
 */
#include "kelvad/listctrl/PlaylistListCtrl.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "kelvad/controls/ControlsHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// The skin folders of the program's default skin in the build tree.
class CResourceSkinHost : public IControlsHost {
public:
    // The object registers itself for its whole lifetime and takes itself out again at the end. A
    // copy would clear the registration at its own end while the first host is still in use, so
    // copying is deleted.
    CResourceSkinHost() { setControlsHost(this); }
    ~CResourceSkinHost() override { setControlsHost(nullptr); }
    CResourceSkinHost(const CResourceSkinHost&) = delete;
    CResourceSkinHost& operator=(const CResourceSkinHost&) = delete;

    // The adjacent literals join into one, and the u prefix of the first makes the whole a UTF-16
    // string; TW_RESOURCE_DIR has to be a plain string literal for that.
    std::u16string GetSkinsFolder() override { return u"" TW_RESOURCE_DIR "/skins/default/"; }
    std::u16string GetSkinImagesFolder() override {
        return u"" TW_RESOURCE_DIR "/skins/default/default/images/";
    }
    std::uint32_t GetTitlebarColor(int) override { return 0; }
    std::int32_t GetStepOverlap() override { return 0; }
    diraredezu4::SImageMargins GetStepMargins() override { return {}; }
    vanto::P<diraredezu4::CFontInfo> GetMenuFontInfo(int, int, int) override { return {}; }
    std::optional<std::uint32_t> GetControlSkinColour(int) override { return std::nullopt; }
    std::optional<SSkinFontDescription> GetControlSkinFont(int) override { return std::nullopt; }
};

wxBitmap square(const wxColour& colour, int side = 16) {
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    image.SetRGB(wxRect(4, 3, side - 8, side - 6), 0xFF, 0xFF, 0xFF);
    return wxBitmap(image);
}

// A data-disc file list: 20,000 rows answered by the owner, a file icon beside each name and
// a state image on every third row; the widest column is left empty so that the corner
// picture shows through it.
class PlaylistFrame : public ::testing::Test {
protected:
    static constexpr int kRows = 20000;

    PlaylistFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Files and folders", wxDefaultPosition,
                            wxSize(620, 360));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
        list =
            new CPlaylistListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_VIRTUAL);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 12));
        panel->SetSizer(sizer);
        icons.Add(square(wxColour(0x2F, 0x6F, 0xD0)));
        icons.Add(square(wxColour(0xDE, 0x92, 0x27)));
        states.Add(square(wxColour(0x3E, 0x8F, 0x7A)));
        list->SetImageList(&icons, LVSIL_SMALL);
        list->SetImageList(&states, LVSIL_STATE);
        list->SetIconsBesideText(true);
        list->SetBkColor(*wxWHITE);
        list->SetTextColor(wxColour(0x26, 0x32, 0x3F));
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 200);
        list->InsertColumn(1, "Size", LVCFMT_RIGHT, 80);
        list->InsertColumn(2, "Original File", LVCFMT_LEFT, 600);
        list->SetDisplayInfoHandler([this](SListDisplayInfo& info) {
            ++asked;
            if (info.mask & LVIF_TEXT) {
                info.text = info.subItem == 0   ? wxString::Format("holiday-%05d.jpg", info.item)
                            : info.subItem == 1 ? wxString::Format("%d KB", info.item % 900 + 1)
                                                : wxString();
            }
            if (info.mask & LVIF_IMAGE) {
                info.image = info.subItem == 0 ? info.item % 2 : -1;
            }
            if ((info.mask & LVIF_STATE) && info.item % 3 == 0) {
                info.state = indexToStateImageMask(1);
                info.stateMask = LVIS_STATEIMAGEMASK;
            }
        });
        // The count is set after the handler and before the frame is shown, so the first painting
        // already has someone to ask.
        list->SetItemCount(kRows);
        frame->Show();
        yieldToEvents();
    }
    ~PlaylistFrame() override {
        // The frame ends here, with the events run after it, while the skin host and the counter
        // its handler writes to still exist; members are destroyed after this body.
        frame->Destroy();
        yieldToEvents();
    }

    wxImage AreaPicture() const {
        const wxImage shot = captureWindow(*frame);
        const wxPoint origin = frame->ScreenToClient(list->GetListArea()->GetScreenPosition());
        return shot.GetSubImage(wxRect(origin, list->GetListArea()->GetClientSize()));
    }
    // The lower right corner of the area as wide and high as the picture.
    wxImage Corner(const wxImage& area) const {
        const wxBitmap& picture = list->GetBackgroundImage();
        return area.GetSubImage(wxRect(area.GetWidth() - picture.GetWidth(),
                                       area.GetHeight() - picture.GetHeight(), picture.GetWidth(),
                                       picture.GetHeight()));
    }
    static int Difference(const wxImage& a, const wxImage& b) {
        int worst = 0;
        for (int y = 0; y < a.GetHeight(); ++y) {
            for (int x = 0; x < a.GetWidth(); ++x) {
                // The result is the largest gap in a single colour channel, so one wrong pixel is
                // enough to raise it. b has to be at least as large as a, whose size sets the
                // loops.
                worst = std::max({worst, std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                  std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                  std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
            }
        }
        return worst;
    }

    CResourceSkinHost skin;
    wxFrame* frame;
    wxPanel* panel;
    CPlaylistListCtrl* list;
    wxImageList icons{16, 16, false};
    wxImageList states{16, 16, false};
    int asked = 0;
};

TEST_F(PlaylistFrame, TheSkinPictureSitsInTheCornerAndStaysThereWhileTheRowsScroll) {
    ASSERT_TRUE(list->SetBackgroundImage(u"filesbk"));
    const wxBitmap& picture = list->GetBackgroundImage();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_FALSE(picture.HasAlpha()) << "blended onto the list's colour";
    list->Refresh();
    const wxImage before = AreaPicture();
    // The corner shows the picture as it was blended (under the empty third column).
    EXPECT_LE(Difference(Corner(before), picture.ConvertToImage()), 2);
    saveScreenshot(before, "playlist-list-files");

    list->EnsureVisible(kRows / 2, false);
    yieldToEvents();
    const wxImage after = AreaPicture();
    EXPECT_GT(list->GetTopIndex(), kRows / 3);
    EXPECT_LE(Difference(Corner(after), picture.ConvertToImage()), 2);
    // The rows moved: the first name on screen is another one.
    EXPECT_GT(Difference(before.GetSubImage(wxRect(0, 0, 200, 40)),
                         after.GetSubImage(wxRect(0, 0, 200, 40))),
              40);
}

TEST_F(PlaylistFrame, AnotherPictureReplacesTheOldAndAMissingOneLeavesNone) {
    ASSERT_TRUE(list->SetBackgroundImage(u"filesbk.png"));
    EXPECT_TRUE(list->SetBackgroundImage(u"videobk"));
    EXPECT_EQ(list->GetBackgroundImage().GetWidth(), 180);
    // A failed call does not keep the earlier picture: it returns false and leaves an invalid
    // bitmap.
    EXPECT_FALSE(list->SetBackgroundImage(u"no-such-picture"));
    EXPECT_FALSE(list->GetBackgroundImage().IsOk());
    list->Refresh();
    const wxImage area = AreaPicture();
    // The corner is the list's own white again.
    const wxColour corner(area.GetRed(area.GetWidth() - 3, area.GetHeight() - 3),
                          area.GetGreen(area.GetWidth() - 3, area.GetHeight() - 3),
                          area.GetBlue(area.GetWidth() - 3, area.GetHeight() - 3));
    EXPECT_EQ(corner, *wxWHITE);
}

TEST_F(PlaylistFrame, OnlyTheRowsOnScreenAreAskedFor) {
    // The requests made so far are dropped so that the count covers the repaint below. Refresh
    // marks the list and Update paints it without waiting for the event loop.
    asked = 0;
    list->Refresh();
    list->Update();
    yieldToEvents();
    EXPECT_GT(asked, 0);
    // A screen of rows, a few requests per cell.
    EXPECT_LT(asked, list->GetCountPerPage() * 3 * 8 + 64) << asked;
}

TEST_F(PlaylistFrame, IconsStandBesideTheNameAfterTheStateImage) {
    wxRect icon;
    wxRect label;
    ASSERT_TRUE(list->GetSubItemRect(0, 0, LVIR_ICON, icon));
    ASSERT_TRUE(list->GetSubItemRect(0, 0, LVIR_LABEL, label));
    // Row 0 has a state image because 0 % 3 is 0, so its icon has to start at least 16 pixels in.
    EXPECT_GE(icon.x, list->GetListArea()->GetPosition().x + 16) << "room for the state image";
    EXPECT_GE(label.x, icon.GetRight()) << "the name follows its icon";
    EXPECT_FALSE(label.IsEmpty());
}

TEST_F(PlaylistFrame, DroppedFilesGoToTheParent) {
    wxArrayString received;
    wxObject* from = nullptr;
    // Drop events do not climb to parent windows by themselves, so receiving one here shows that
    // the list handed it on. The event object has to be the list, not its inner area, on which the
    // drop target sits.
    panel->Bind(wxEVT_DROP_FILES, [&](wxDropFilesEvent& event) {
        from = event.GetEventObject();
        for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
            received.push_back(event.GetFiles()[i]);
        }
    });
    // Xvfb cannot drive a drag between programs: the test calls the list's drop target as
    // the toolkit does when files are let go over the list.
    auto* const target = dynamic_cast<wxFileDropTarget*>(list->GetListArea()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.push_back("/home/ann/Pictures/holiday.jpg");
    files.push_back("/home/ann/Music");
    EXPECT_TRUE(target->OnDropFiles(20, 30, files));
    EXPECT_EQ(received, files);
    EXPECT_EQ(from, list);
}

TEST(PlaylistListBackground, TheRowsOfAnItemTakeTheirPartOfTheCornerPicture) {
    const SEdges client{0, 0, 400, 300};
    const STextSize picture{180, 130};
    const SEdges whole{220, 170, 400, 300};
    struct Case {
        const char* what;
        SEdges item;
        SEdges part;
    };
    // The expected part is the overlap of the row with the picture, which spans 220, 170 to 400,
    // 300. Bottom edges are exclusive, so a row ending at 170 shares nothing with it, and an empty
    // overlap is reported as all zeros. The row from 290 to 310 is cut at the client's bottom,
    // 300.
    const Case cases[] = {
        {"rows above the picture", {0, 100, 400, 120}, {}},
        {"rows ending at its top", {0, 150, 400, 170}, {}},
        {"rows across its top", {0, 160, 400, 180}, {220, 170, 400, 180}},
        {"rows inside", {0, 200, 400, 220}, {220, 200, 400, 220}},
        {"rows across the client's bottom", {0, 290, 400, 310}, {220, 290, 400, 300}},
        {"rows below the client", {0, 300, 400, 320}, {}},
    };
    // Without an item the whole picture counts: 400 - 180 = 220 and 300 - 130 = 170 give its upper
    // left corner.
    EXPECT_EQ(backgroundPartOf(client, picture, nullptr), whole);
    for (const Case& c : cases) {
        EXPECT_EQ(backgroundPartOf(client, picture, &c.item), c.part) << c.what;
    }
}

TEST_F(PlaylistFrame, DrawingAnItemsPartCopiesOnlyThoseRows) {
    ASSERT_TRUE(list->SetBackgroundImage(u"filesbk"));
    const wxSize client = list->GetListArea()->GetClientSize();
    wxBitmap canvas(client.x, client.y, 24);
    wxMemoryDC dc(canvas);
    // The canvas starts black, so a pixel that is still 0 fits a call that drew nothing there.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // The first row lies far above the picture: nothing is copied.
    list->DrawBackgroundPart(dc, list->GetBackgroundImage(), 0);
    // The bitmap is taken out of the device context before it is read as an image, and has to be
    // put back before the next drawing.
    dc.SelectObject(wxNullBitmap);
    wxImage drawn = canvas.ConvertToImage();
    EXPECT_EQ(drawn.GetRed(client.x - 5, client.y - 5), 0);
    // The whole picture for no item.
    dc.SelectObject(canvas);
    list->DrawBackgroundPart(dc, list->GetBackgroundImage(), -1);
    dc.SelectObject(wxNullBitmap);
    drawn = canvas.ConvertToImage();
    const wxImage picture = list->GetBackgroundImage().ConvertToImage();
    // Both pixels lie five in from the lower right corner, because the picture is placed against
    // that corner of the area.
    EXPECT_EQ(drawn.GetRed(client.x - 5, client.y - 5),
              picture.GetRed(picture.GetWidth() - 5, picture.GetHeight() - 5));
}

}  // namespace
