// The main window on a page of a flow in the program's own default skin: the title bar with
// the wizard steps over the page, the painted wizard buttons below.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/PixelFormat.h"

namespace {

using flowtest::CFlowWindow;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// An options page as a flow shows one: a heading, a list of files and two choices, over a
// background that fades from white to the suite's light blue at the bottom.
class COptionsPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }

protected:
    void OnInitDialog() override {
        auto* const heading = new wxStaticText(this, wxID_ANY, "Choose the files for the disc",
                                               DialogRect(14, 10, 300, 14).GetPosition());
        heading->SetFont(heading->GetFont().Scaled(1.4f).Bold());
        heading->SetForegroundColour(wxColour(0x1D, 0x55, 0xAC));
        auto* const files =
            new wxListCtrl(this, wxID_ANY, DialogRect(14, 30, 300, 150).GetPosition(),
                           DialogRect(14, 30, 300, 150).GetSize(), wxLC_REPORT);
        files->AppendColumn("Name", wxLIST_FORMAT_LEFT, 320);
        files->AppendColumn("Size", wxLIST_FORMAT_RIGHT, 110);
        const char* const names[][2] = {
            {"Holiday 2026", "1.2 GB"}, {"Family photos", "845 MB"}, {"Letters.odt", "64 KB"}};
        for (const auto& row : names) {
            const long item = files->InsertItem(files->GetItemCount(), row[0]);
            files->SetItem(item, 1, row[1]);
        }
        auto* const verify = new wxCheckBox(this, wxID_ANY, "Verify the written data",
                                            DialogRect(324, 30, 130, 12).GetPosition());
        verify->SetValue(true);
        auto* const system =
            new wxChoice(this, wxID_ANY, DialogRect(324, 48, 120, 14).GetPosition(),
                         DialogRect(324, 48, 120, 14).GetSize());
        system->Append("ISO 9660 + Joliet");
        system->SetSelection(0);
        CMainPage::OnInitDialog();
        GetLayout().AddWindow(heading, anchor::kLeft | anchor::kTop);
        GetLayout().AddWindow(files, 0x0F);
        GetLayout().AddWindow(verify, anchor::kRight | anchor::kTop);
        GetLayout().AddWindow(system, anchor::kRight | anchor::kTop);
        Images().background = fade();
    }

private:
    static vanto::P<vanto::gui::IImage> fade() {
        wxImage image(8, 64);
        for (int y = 0; y < 64; ++y) {
            const int t = y * 40 / 63;
            image.SetRGB(wxRect(0, y, 8, 1), 255 - t, 255 - t / 2, 255);
        }
        return fromWxImage(image, vanto::gui::CRGBAPixelFormat::bgra32());
    }
};

TEST(FlowScreenshot, TheMainWindowOnAPageOfAFlow) {
    CFlowWindow flow;
    controlstest::CShippedSkin shipped;
    // The add-files page is the options page above.
    flowtest::registerFlowPages(*flow.app, flow.log, {},
                                [](const std::string& className) -> std::unique_ptr<CMainPage> {
                                    if (className == "CAddFilesPage") {
                                        return std::make_unique<COptionsPage>();
                                    }
                                    return nullptr;
                                });
    flow.show();
    // A data disc, started as its task command starts it: the add-files page comes first.
    ASSERT_TRUE(flow.app->StartProject(1, 1, {}, 0, STaskRequest{}));
    auto* const options = dynamic_cast<COptionsPage*>(flow.window->GetCurrentMainPage());
    ASSERT_NE(options, nullptr);
    TiXmlDocument skin;
    ASSERT_TRUE(loadCurrentSkinDocument(skin));
    for (const int button : {wizard::kHelp, wizard::kBack, wizard::kNext, wizard::kExit}) {
        auto* const painted =
            dynamic_cast<CPaintedButtonCtrl*>(flow.window->GetWizardButton(button));
        ASSERT_NE(painted, nullptr);
        painted->ApplySkin(true, &skin,
                           button == wizard::kNext ? "highlightedpaintedbuttons" : "paintedbuttons",
                           true);
    }
    flow.window->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
    flow.window->EnableButton(wizard::kBack, true);
    flow.window->EnableButton(wizard::kNext, true);
    flow.window->UpdateButtons();
    flow.window->Raise();
    ASSERT_TRUE(waitFor([&] { return options->IsShown() && options->GetComposedBackground(); }));
    yieldToEvents();
    EXPECT_TRUE(flow.window->GetTitlebar()->IsShown());
    const wxImage shot = captureWindow(*flow.window);
    saveScreenshot(shot, "flow-page");
    // The page fills the area between title bar and buttons.
    const wxRect page = options->GetRect();
    EXPECT_GT(page.y, flow.window->GetTitlebar()->GetRect().GetBottom());
    EXPECT_GT(flow.window->GetWizardButton(wizard::kNext)->GetRect().y, page.GetBottom());
}

}  // namespace
