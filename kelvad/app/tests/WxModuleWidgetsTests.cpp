/*
 * Exercises the autostart mode page, the embedded tool bar and the bitmap object on live wx
 * windows and in-memory bitmaps. The window tests share a fixture that pins the DPI, registers the
 * picture formats and owns one frame; pages and bars are created as children of that frame and go
 * with it. Test pictures are painted at known sizes and saved into temporary skin folders, so a
 * bitmap's size later tells which file was loaded. Clicks are imitated by changing a radio button
 * and processing its event at once, after which the mode and the buttons are read back. The bitmap
 * object's tests need no frame and compare single pixels.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "kelvad/app/WxAutoStartModePage.h"
#include "kelvad/app/WxBitmapObject.h"
#include "kelvad/app/WxEmbeddedToolbar.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace gt = vanto::gui::win32::testing;
using kelvat::CWxAutoStartModePage;
using kelvat::CWxAutoStartModePageBase;
using kelvat::CWxEmbeddedToolbar;

// A folder of its own below the system's temporary folder, removed with the object.
class CTempFolder {
public:
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // apart the folders of one process: the first object gets a name ending in "-0", the next one
    // "-1".
    CTempFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("tw-modwidgets-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++))) {
        // Created here so that a test can save into the folder straight away; creation fails with
        // an exception, which ends the test before it works on a missing folder.
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() {
        // The overload with an error code is needed because an exception leaving a destructor
        // would end the whole test program; a folder that cannot be removed is simply left behind.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // The folder with a trailing "/", as skin folders are named.
    wxString folder() const { return wxString::FromUTF8((m_path.string() + "/").c_str()); }

private:
    // Shared by all objects of the process and never reset, so a name is not used twice even after
    // its folder was removed.
    static inline int s_next = 0;
    std::filesystem::path m_path;
};

// A skin that knows one colour: the tool bar's.
class CToolbarSkin : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    // The value is handed out exactly as given, in the byte order 0x00BBGGRR; converting it to a
    // wx colour is left to the tool bar.
    explicit CToolbarSkin(std::uint32_t toolbar) : m_toolbar(toolbar) {}
    std::uint32_t getColor(vanto::gui::EColor color) override {
        // Any other colour throws instead of returning a default, so code that asks for the wrong
        // one cannot pass unnoticed with a plausible value.
        if (color != vanto::gui::EColor::ToolbarBackground) {
            throw vanto::CException(vanto::String(u"colour not in this skin"),
                                    vanto::String(u"Skin"));
        }
        return m_toolbar;
    }
    // The rest of the interface answers with empty values, as the tool bar test compares nothing
    // but the colour.
    vanto::gui::SSkinImage getImage(vanto::gui::EImage) override { return {}; }
    std::int32_t getSize(vanto::gui::ESize) override { return 0; }
    vanto::gui::SSkinFont getFont(vanto::gui::EFont) override { return {}; }
    vanto::P<vanto::IURI> openResource(const vanto::String&, const vanto::String&) override {
        return nullptr;
    }

private:
    std::uint32_t m_toolbar;
};

// A picture of a disc on a card, in the card's colour.
wxImage discPicture(const wxColour& card, int width, int height) {
    // The depth of 24 gives plain RGB pixels without an alpha channel.
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the life of the DC before the conversion below: wx wants a bitmap
        // deselected from its memory DC before its pixels are read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(card.ChangeLightness(70), 2));
        dc.SetBrush(wxBrush(card));
        dc.DrawRoundedRectangle(4, 4, width - 8, height - 8, 10);
        // The disc follows the shorter side, in whole pixels: 160 x 120 gives a radius of 40 and a
        // hole of 10. At 10 x 10 the radius is 3 and the hole 0, which is enough where only the
        // picture's size matters.
        const int radius = std::min(width, height) / 3;
        dc.SetBrush(wxBrush(wxColour(225, 228, 235)));
        dc.SetPen(wxPen(wxColour(120, 125, 140), 2));
        dc.DrawCircle(width / 2, height / 2, radius);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(width / 2, height / 2, radius / 4);
    }
    return bitmap.ConvertToImage();
}

// The type is passed explicitly because some skin pictures are saved without an extension, from
// which wx could not derive it. A failed assertion leaves only this helper; the calling test goes
// on and fails again where it misses the picture.
void savePng(const wxImage& image, const wxString& path) {
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
}

// Looks at direct children only and compares the whole label. The result is null when nothing
// matches, so callers assert on it before use.
wxRadioButton* radioLabelled(wxWindow& page, const wxString& label) {
    for (wxWindow* child : page.GetChildren()) {
        auto* const radio = dynamic_cast<wxRadioButton*>(child);
        if (radio && radio->GetLabel() == label) {
            return radio;
        }
    }
    return nullptr;
}

// What a click does: the button becomes checked and sends its event.
void choose(wxRadioButton& radio) {
    // SetValue() sends no event of its own, hence the one built below. The value is set first so
    // that a handler reading the buttons already finds the new state.
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    event.SetInt(1);
    // Processed synchronously, so callers can check the result on the next line without running
    // the event loop. As a command event it climbs to the parent windows unless a handler on the
    // way consumes it.
    radio.GetEventHandler()->ProcessEvent(event);
}

// Windows made with new under m_frame are not deleted by the tests: a wx parent destroys its
// children.
class WxModuleWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the frame is created, so that windows are measured at the same DPI on every
        // machine.
        gt::pinTestDpi(gt::kTestDpi);
        // The handler list belongs to the process and outlives each test, so the handlers are
        // added only when PNG is still missing.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
            wxInitAllImageHandlers();
        }
        m_frame = new wxFrame(nullptr, wxID_ANY, "Autorun", wxDefaultPosition, wxSize(1200, 600));
    }
    void TearDown() override {
        // Destroying a top-level window only schedules its deletion; running events afterwards
        // gives it the chance to happen before the next test makes its frame.
        m_frame->Destroy();
        gt::yieldToEvents();
        // The tool bar test changes the DPI, so the standard value is put back for whichever test
        // follows.
        gt::pinTestDpi(gt::kTestDpi);
    }

    // Set in SetUp() and valid through the test body; it is not cleared after Destroy().
    wxFrame* m_frame = nullptr;
};

// The mode is a bool in which true stands for autoplay and false for the interactive menu. Two
// folders are used so that one picture has to come from the second.
TEST_F(WxModuleWidgets, ModePageFollowsTheRadioButtonsAndShowsTheMode) {
    CTempFolder skin;
    CTempFolder fallback;
    // The menu picture is named without extension in the skin, the autoplay one is a ".png"
    // of the second folder only.
    savePng(discPicture(wxColour(70, 130, 200), 160, 120), skin.folder() + "autorun_extended");
    savePng(discPicture(wxColour(230, 150, 60), 160, 120),
            fallback.folder() + "autorun_simple.png");

    auto* const page = new CWxAutoStartModePage(m_frame, {skin.folder(), fallback.folder()});
    m_frame->Show();
    gt::yieldToEvents();
    EXPECT_EQ(page->owner(), m_frame);

    wxRadioButton* const menu = radioLabelled(*page, "Interactive Menu");
    wxRadioButton* const autoplay = radioLabelled(*page, "Autoplay");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(autoplay, nullptr);
    // A new page starts in autoplay mode, before any click or setMode().
    EXPECT_TRUE(page->getMode());
    EXPECT_TRUE(autoplay->GetValue());
    EXPECT_EQ(menu->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    struct SClick {
        wxRadioButton* radio;
        bool simpleMode;
    };
    // The menu is clicked twice in a row to show that a repeated click keeps the mode rather than
    // toggling it; the later entries change it in both directions.
    const SClick clicks[] = {{menu, false}, {menu, false}, {autoplay, true}, {menu, false}};
    for (const SClick& click : clicks) {
        choose(*click.radio);
        EXPECT_EQ(page->getMode(), click.simpleMode) << click.radio->GetLabel();
    }

    // The last click left the menu mode, so the first value here is a real change. The buttons are
    // compared after update(), which is the call the page is expected to have shown the mode by.
    for (const bool simple : {true, false, true}) {
        page->setMode(simple);
        page->update();
        EXPECT_EQ(autoplay->GetValue(), simple);
        EXPECT_EQ(menu->GetValue(), !simple);
        EXPECT_EQ(page->getMode(), simple);
    }

    // An unloaded picture counts as 0 x 0, so two entries of 160 x 120 prove both that each file
    // was found and that neither was scaled.
    std::vector<wxSize> pictures;
    for (wxWindow* child : page->GetChildren()) {
        if (auto* const picture = dynamic_cast<wxStaticBitmap*>(child)) {
            pictures.push_back(picture->GetBitmap().IsOk() ? picture->GetBitmap().GetSize()
                                                           : wxSize(0, 0));
        }
    }
    EXPECT_EQ(pictures, (std::vector<wxSize>{wxSize(160, 120), wxSize(160, 120)}));
}

// Keeps the order of the child list, which is the order of creation; callers rely on it when they
// take the first picture.
std::vector<wxStaticBitmap*> pictures(wxWindow& page) {
    std::vector<wxStaticBitmap*> found;
    for (wxWindow* child : page.GetChildren()) {
        if (auto* const picture = dynamic_cast<wxStaticBitmap*>(child)) {
            found.push_back(picture);
        }
    }
    return found;
}

// The choice row's sizer items: spacer, menu column, 20-pixel spacer, autoplay column, spacer.
std::vector<wxRect> choiceRowRects(wxWindow& page) {
    std::vector<wxRect> rects;
    wxSizer* const main = page.GetSizer();
    // Any other structure gives an empty list, so the caller's check for five items fails instead
    // of a null sizer being used.
    if (main == nullptr || main->GetItemCount() != 4 || !main->GetItem(2)->IsSizer()) {
        return rects;
    }
    // The rectangles are those of the last layout, so the page has to be laid out before this is
    // called.
    for (wxSizerItem* item : main->GetItem(2)->GetSizer()->GetChildren()) {
        rects.push_back(item->GetRect());
    }
    return rects;
}

TEST_F(WxModuleWidgets, TheBareModeFormShowsEmptyPicturesAndSkipsBothChoices) {
    auto* const form = new CWxAutoStartModePageBase(m_frame, wxID_ANY, wxDefaultPosition,
                                                    wxSize(1171, 546), wxTAB_TRAVERSAL);
    m_frame->Show();
    gt::yieldToEvents();
    std::vector<wxString> skipped;
    // Bound to the frame, above the form: a selection arrives here only if the form lets it pass,
    // and the labels record which button sent it and in what order.
    m_frame->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent& event) {
        skipped.push_back(static_cast<wxRadioButton*>(event.GetEventObject())->GetLabel());
    });

    wxRadioButton* const menu = radioLabelled(*form, "Interactive Menu");
    wxRadioButton* const autoplay = radioLabelled(*form, "Autoplay");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(autoplay, nullptr);
    EXPECT_FALSE(menu->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(autoplay->HasFlag(wxRB_GROUP));
    for (const wxRadioButton* radio : {menu, autoplay}) {
        EXPECT_EQ(radio->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << radio->GetLabel();
        EXPECT_EQ(radio->GetFont().GetPointSize(), wxNORMAL_FONT->GetPointSize());
    }
    // The picture controls exist even without a bitmap; only their contents are invalid.
    const std::vector<wxStaticBitmap*> empty = pictures(*form);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_FALSE(empty[0]->GetBitmap().IsOk());
    EXPECT_FALSE(empty[1]->GetBitmap().IsOk());

    // Without the group flag the two still exclude each other: each follows the previous.
    choose(*autoplay);
    EXPECT_FALSE(menu->GetValue());
    choose(*menu);
    EXPECT_FALSE(autoplay->GetValue());
    // Unhandled, both selections reach the parent.
    EXPECT_EQ(skipped, (std::vector<wxString>{"Autoplay", "Interactive Menu"}));
}

TEST_F(WxModuleWidgets, TheModePageHandlesItsChoicesAndShowsTheSkinPictures) {
    const wxString skinImages =
        wxString::FromUTF8(TW_RESOURCE_DIR "/skins/default/default/images/");
    m_frame->SetSize(wxSize(1200, 600));
    auto* const page = new CWxAutoStartModePage(m_frame, {skinImages});
    m_frame->Show();
    gt::yieldToEvents();
    int reached = 0;
    // The counterpart of the bare form's test: the derived page consumes the event, so this
    // counter on the frame has to stay at 0 while the mode changes.
    m_frame->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { ++reached; });
    wxRadioButton* const menu = radioLabelled(*page, "Interactive Menu");
    wxRadioButton* const autoplay = radioLabelled(*page, "Autoplay");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(autoplay, nullptr);
    choose(*menu);
    EXPECT_FALSE(page->getMode());
    EXPECT_EQ(reached, 0) << "the page handles its choices";

    for (const wxStaticBitmap* picture : pictures(*page)) {
        EXPECT_TRUE(picture->GetBitmap().IsOk());
    }
    // Each description stays within its picture's column.
    for (wxWindow* child : page->GetChildren()) {
        auto* const text = dynamic_cast<wxStaticText*>(child);
        if (text != nullptr && text->GetLabel().StartsWith("Build data discs")) {
            const wxStaticBitmap* const picture = pictures(*page).front();
            // The text may reach at most 15 pixels past the picture on either side. A picture
            // covering x = 100 to 299 allows text from 85 to 314.
            EXPECT_LE(text->GetRect().GetRight(), picture->GetRect().GetRight() + 20 - 5);
            EXPECT_GE(text->GetRect().x, picture->GetRect().x - 20 + 5);
        }
    }
    gt::yieldToEvents();
    gt::saveScreenshot(gt::captureWindow(*m_frame), "autostart-mode-form");
}

TEST_F(WxModuleWidgets, ALargerModePanelKeepsTheColumnsTogetherInTheMiddle) {
    CTempFolder skin;
    savePng(discPicture(wxColour(70, 130, 200), 320, 200), skin.folder() + "autorun_extended");
    savePng(discPicture(wxColour(230, 150, 60), 320, 200), skin.folder() + "autorun_simple");
    auto* const page = new CWxAutoStartModePage(m_frame, {skin.folder()});
    wxStaticText* heading = nullptr;
    for (wxWindow* child : page->GetChildren()) {
        // Only the first static text is kept, since the descriptions below the heading are static
        // texts too.
        if (auto* const text = dynamic_cast<wxStaticText*>(child); text && !heading) {
            heading = text;
        }
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetLabel(),
              "Create data discs with interactive menus or simple autoplay disc!");

    for (const wxSize size : {wxSize(1171, 546), wxSize(1500, 800)}) {
        // The frame is never shown in this test, so the layout is requested explicitly after each
        // new size, before any rectangle is read.
        page->SetSize(size);
        page->Layout();
        const std::vector<wxRect> row = choiceRowRects(*page);
        ASSERT_EQ(row.size(), 5u) << size.x;
        const wxRect& menuColumn = row[1];
        const wxRect& autoplayColumn = row[3];
        EXPECT_EQ(autoplayColumn.x - (menuColumn.x + menuColumn.width), 20) << size.x;
        // As far from the left edge as from the right one, and centred between top and bottom.
        const int left = menuColumn.x;
        const int right = size.x - (autoplayColumn.x + autoplayColumn.width);
        // One pixel of tolerance is for an odd remainder: going from 1171 to 1500 adds 329 pixels,
        // which split into 164 and 165.
        EXPECT_NEAR(left, right, 1) << size.x;
        EXPECT_GT(left, 0) << size.x;
        const wxRect rowRect = page->GetSizer()->GetItem(2)->GetRect();
        // GetBottom() is the heading's last pixel row, not the one after it, so this distance is
        // one larger than the gap. The check below takes off 5 more pixels that are not free
        // space, and its tolerance of 2 covers that one and an uneven split.
        const int above = rowRect.y - heading->GetRect().GetBottom();
        const int below = size.y - (rowRect.y + rowRect.height);
        EXPECT_NEAR(above - 5, below, 2) << size.x;
        EXPECT_EQ(heading->GetPosition(), wxPoint(5, 5)) << size.x;
    }
}

TEST_F(WxModuleWidgets, SkinPicturesAreLookedForByNameJngAndPngInFolderOrder) {
    CTempFolder first;
    CTempFolder second;
    // Each file has its own size, which identifies it after loading. The second folder's
    // "both.png" is written first, so the order of writing cannot be what makes the first folder
    // win.
    savePng(discPicture(*wxRED, 10, 10), second.folder() + "both.png");
    savePng(discPicture(*wxRED, 20, 20), first.folder() + "both.png");
    savePng(discPicture(*wxRED, 30, 30), second.folder() + "later.png");
    // A ".jng" name that does not hold a picture is passed over for the ".png".
    wxFile(first.folder() + "broken.jng", wxFile::write).Write("not a picture");
    savePng(discPicture(*wxRED, 40, 40), first.folder() + "broken.png");

    const std::vector<wxString> folders{first.folder(), second.folder()};
    struct SCase {
        const char* name;
        wxSize size;
    };
    const SCase cases[] = {
        {"both", wxSize(20, 20)},
        {"later", wxSize(30, 30)},
        {"broken", wxSize(40, 40)},
        {"missing", wxSize(0, 0)},
    };
    for (const SCase& c : cases) {
        const wxBitmap bitmap = CWxAutoStartModePage::loadSkinPicture(folders, c.name);
        // The size is asked only of a valid bitmap, as wx raises an assertion for an invalid one;
        // "missing" is therefore compared as 0 x 0.
        EXPECT_EQ(bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0), c.size) << c.name;
    }
}

TEST_F(WxModuleWidgets, EmbeddedToolbarScalesItsBitmapsAndTakesTheSkinColour) {
    struct SCase {
        std::int32_t dpi;
        int side;
    };
    // The sides follow 16 pixels at 96 DPI: 16 * 144 / 96 = 24 and 16 * 120 / 96 = 20.
    for (const SCase c : {SCase{96, 16}, SCase{144, 24}, SCase{120, 20}}) {
        // Has to precede the bar's construction, so that the bar is created and styled under the
        // same DPI.
        gt::pinTestDpi(c.dpi);
        auto* const bar = new CWxEmbeddedToolbar(m_frame, nullptr);
        // Remembered before applyLook(), because the default colour depends on the platform's
        // theme and cannot be written down as a constant.
        const wxColour before = bar->GetBackgroundColour();
        bar->applyLook();
        EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(c.side, c.side)) << c.dpi;
        EXPECT_EQ(bar->GetBackgroundColour(), before) << "no control skin";
        // Masking first allows further style bits but requires each bit of kStyle to be set.
        EXPECT_EQ(bar->GetWindowStyleFlag() & CWxEmbeddedToolbar::kStyle,
                  CWxEmbeddedToolbar::kStyle);
        bar->Destroy();
    }

    gt::pinTestDpi(gt::kTestDpi);
    // 0x00BBGGRR: red 0x12, green 0x34, blue 0x56.
    auto* const skinned =
        new CWxEmbeddedToolbar(m_frame, vanto::newObject<CToolbarSkin>(0x00563412u));
    skinned->applyLook();
    // Three different bytes make a wrong order visible: with red and blue swapped the colour would
    // be 0x56, 0x34, 0x12.
    EXPECT_EQ(skinned->GetBackgroundColour(), wxColour(0x12, 0x34, 0x56));
}

TEST(WxBitmapObject, DrawsUnscaledAtItsSizeAndScaledOtherwise) {
    // Left half red, right half blue, 4 x 2 pixels.
    wxImage source(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            source.SetRGB(x, y, x < 2 ? 255 : 0, 0, x < 2 ? 0 : 255);
        }
    }
    const auto object = vanto::newObject<CwxBitmapObject>(wxBitmap(source));
    EXPECT_EQ(object->size(), wxSize(4, 2));

    struct SCase {
        int width;
        int height;
        bool smooth;
    };
    // Covers the original size, an enlargement without and with smoothing, and a reduction to 2 x
    // 1, where each half is a single pixel.
    for (const SCase c :
         {SCase{4, 2, false}, SCase{8, 4, false}, SCase{40, 20, true}, SCase{2, 1, false}}) {
        // Two extra columns and rows stay green if the drawing keeps to its size. For 4 x 2 the
        // target is 6 x 4, and the pixels at (4, 0) and (0, 2) are checked as the first ones
        // outside.
        wxBitmap target(c.width + 2, c.height + 2, 24);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxGREEN_BRUSH);
            dc.Clear();
            object->draw(dc, c.width, c.height, c.smooth);
        }
        const wxImage pixels = target.ConvertToImage();
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The left and right edge keep their colours; beyond the size the target is untouched.
        EXPECT_EQ(wxColour(pixels.GetRed(0, 0), pixels.GetGreen(0, 0), pixels.GetBlue(0, 0)),
                  *wxRED);
        // The far corner lies well away from the seam between red and blue, so smoothing, which
        // blends around the middle, leaves it pure: at 40 x 20 the seam is at x = 20 and the
        // corner at x = 39.
        const int right = c.width - 1;
        const int bottom = c.height - 1;
        EXPECT_EQ(wxColour(pixels.GetRed(right, bottom), pixels.GetGreen(right, bottom),
                           pixels.GetBlue(right, bottom)),
                  *wxBLUE);
        EXPECT_EQ(wxColour(pixels.GetRed(c.width, 0), pixels.GetGreen(c.width, 0),
                           pixels.GetBlue(c.width, 0)),
                  *wxGREEN);
        EXPECT_EQ(wxColour(pixels.GetRed(0, c.height), pixels.GetGreen(0, c.height),
                           pixels.GetBlue(0, c.height)),
                  *wxGREEN);
    }

    const wxImage scaled = object->scaledImage(wxSize(12, 6), false);
    ASSERT_TRUE(scaled.IsOk());
    EXPECT_EQ(scaled.GetSize(), wxSize(12, 6));
    // Each source pixel becomes 3 x 3: column 4 comes from source column 4 / 3 = 1, which is red,
    // and column 8 from 8 / 3 = 2, the first blue one.
    EXPECT_EQ(scaled.GetRed(4, 3), 255);
    EXPECT_EQ(scaled.GetBlue(8, 3), 255);
}

TEST(WxBitmapObject, WithoutBitmapHasNoSizeAndDrawsNothing) {
    const auto empty = vanto::newObject<CwxBitmapObject>();
    EXPECT_EQ(empty->size(), wxSize(0, 0));
    // Scaling nothing yields an invalid image rather than a blank one of the requested size, so a
    // caller has to test it with IsOk().
    EXPECT_FALSE(empty->scaledImage(wxSize(4, 4), true).IsOk());
    wxBitmap target(4, 4, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        empty->draw(dc, 4, 4, true);
    }
    // Green at 255 together with red at 0 shows the background is intact; green alone would also
    // hold for a white pixel.
    EXPECT_EQ(target.ConvertToImage().GetGreen(2, 2), 255);
    EXPECT_EQ(target.ConvertToImage().GetRed(2, 2), 0);
}

}  // namespace
