/*
 * Shows the capacity gauge and the "fits on" labels in a real window with the shipped bar
 * pictures, then checks texts, visibility and one pixel of the bar. The fixture builds the
 * controls, and showCompilation carries the results of CCapacityDisplay into them as the page
 * would. The host supplies the recorder types and pictures, so a test sets host.recorderTypes
 * before it calls showCompilation.
 */
#include <array>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/tests/CapacityTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/ProgramResources.h"

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

namespace {

// The default skin's bar pictures from the build tree's resources.
class ShippedPicturesHost : public capacitytest::FakeCapacityHost {
public:
    std::unique_ptr<wxBitmap> LoadSkinBitmap(const std::u16string& name) override {
        // The handler list is global to wxWidgets and takes ownership of the handler, so PNG
        // support is added only if it is not there yet.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
        // The pictures are found from the running program's own path, so the test does not depend
        // on the working directory.
        const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string path = vanto::win32::programResourceFolder(program) +
                                 "/skins/default/default/images/" +
                                 dialogs::toWx(name).utf8_string() + ".png";
        wxImage image;
        // A picture that cannot be loaded gives null, which the test then reports through its
        // check of GetBarImage.
        if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
            return nullptr;
        }
        return std::make_unique<wxBitmap>(image);
    }
};

// The lower part of the compilation page: the size group with the gauge, and the "fits on"
// group with its nine labels placed as the display says.
class CapacityBarGui : public ::testing::Test {
protected:
    CapacityBarGui() {
        frame = new wxFrame(nullptr, wxID_ANY, "Capacity", wxPoint(40, 40), wxSize(700, 200));
        panel = new wxPanel(frame);
        sizeGroup = new wxStaticBox(panel, wxID_ANY, "", wxPoint(8, 118), wxSize(560, 64));
        gauge = new CTimeOnCDCtrl(panel, wxID_ANY, wxPoint(16, 140), wxSize(544, 36));
        fitsGroup = new wxStaticBox(panel, wxID_ANY, "", wxPoint(576, 8), wxSize(112, 174));
        // The labels are children of the panel, not of the group box, and have no place of their
        // own until showCompilation moves them.
        for (std::size_t label = 0; label < labels.size(); ++label) {
            labels[label] =
                new wxStaticText(panel, wxID_ANY, "", wxDefaultPosition, wxSize(96, 16));
        }
        // The panel gets its size at once, so a capture covers both groups: the right one ends at
        // x 688 and y 182, inside 696 by 190.
        frame->SetClientSize(wxSize(696, 190));
        panel->SetSize(frame->GetClientSize());
        frame->Show();
    }
    ~CapacityBarGui() override {
        // Destroy only schedules the deletion of a top-level window; handling events here lets it
        // happen before the next test, while display and host still exist.
        frame->Destroy();
        yieldToEvents();
    }

    // What the page does on activation and after every change of the compilation.
    void showCompilation(std::int64_t size) {
        display.LoadSkinImages();
        std::vector<std::int32_t> types;
        display.GetDiscCapacities(types, false);
        const SCapacityBarResult bar = display.UpdateCapacityBar(types, *gauge);
        fitsGroup->SetLabel(dialogs::toWx(bar.groupText));
        // Each label first gets its category's name; the layout further down may replace it with a
        // text of its own.
        for (std::size_t label = 0; label < labels.size(); ++label) {
            labels[label]->SetLabel(
                dialogs::toWx(display.FitsOnDisc().GetCategoryName(kFitsOnLabelRows[label])));
        }
        const SSizeDisplayResult shown = display.UpdateSizeDisplay(size);
        gauge->SetValue(shown.barValue);
        sizeGroup->SetLabel(dialogs::toWx(shown.groupText));
        const auto places = display.LayoutFitsOnLabels(96, true);
        const wxPoint origin = fitsGroup->GetPosition();
        for (std::size_t label = 0; label < labels.size(); ++label) {
            labels[label]->Show(places[label].shown);
            if (places[label].shown) {
                // The places count from the corner of the group box, so its position is added: a
                // place of (8, 20) lands at (584, 28) on the panel.
                labels[label]->Move(origin + wxPoint(places[label].x, places[label].y));
            }
            if (places[label].text) {
                labels[label]->SetLabel(dialogs::toWx(*places[label].text));
            }
        }
    }

    // Declared before display, which is constructed with it and must be destroyed first.
    ShippedPicturesHost host;
    CCapacityDisplay display{host};
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxStaticBox* sizeGroup = nullptr;
    wxStaticBox* fitsGroup = nullptr;
    CTimeOnCDCtrl* gauge = nullptr;
    std::array<wxStaticText*, kFitsOnLabelCount> labels{};
};

}  // namespace

TEST_F(CapacityBarGui, ADataCompilationOverADVD) {
    host.recorderTypes = {1, 2, 5, 6, 7, 8, 9, 11, 14, 16};
    showCompilation(3'200'000'000);
    for (const EBarImage image :
         {EBarImage::Free, EBarImage::Limit, EBarImage::Used, EBarImage::TooMuch}) {
        EXPECT_NE(display.GetBarImage(image), nullptr) << "the shipped bar pictures";
    }
    // The sizes are in decimal gigabytes: 3,200,000,000 bytes show as 3.2GB, and with the 1.5GB
    // left they make up the 4.7GB of a DVD.
    EXPECT_EQ(sizeGroup->GetLabel().utf8_string(),
              "Estimated size on data-disc: 3.2GB: - Free Space on DVD: 1.5GB");
    EXPECT_TRUE(labels[2]->IsShown()) << "DVD±R/RW";
    EXPECT_FALSE(labels[0]->IsShown()) << "not on a CD";

    const wxImage shot = captureWindow(*panel);
    EXPECT_FALSE(saveScreenshot(shot, "timeoncd-dvd").empty());
    // The bar zoomed to the DVD: its strip shows the DVD band in the light fill at 2,500 units.
    const wxImage bar = captureWindow(*gauge);
    // The gauge is 544 pixels wide, less one at each side. Multiplying before dividing keeps the
    // integer result: 542 * 2500 / 5177 is 261, so x is 262, while 2500 / 5177 alone would be 0.
    const int x = 1 + 542 * 2500 / 5177;
    // The channels are compared exactly, so a change to the shipped bar picture's colours needs
    // new numbers here.
    EXPECT_EQ(bar.GetRed(x, 7), 206);
    EXPECT_EQ(bar.GetGreen(x, 7), 220);
    EXPECT_EQ(bar.GetBlue(x, 7), 236);
}
