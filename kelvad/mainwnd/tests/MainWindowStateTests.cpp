// The main window as a window: closed through the Exit logic, and its placement kept in the
// settings from one run to the next.
#include <gtest/gtest.h>

#include <functional>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using flowtest::CFlowWindow;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

bool closeBox(CMainDlg& window) {
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, window.GetId());
    close.SetEventObject(&window);
    close.SetCanVeto(true);
    window.GetEventHandler()->ProcessEvent(close);
    return close.GetVeto();
}

int general(CKelvadApp& app, const char16_t* entry) {
    return app.GetProfileInt(vanto::String(u"General"), vanto::String(entry), -7);
}

TEST(MainWindowClose, TheCloseBoxEndsTheProgramOnlyWhenThePageLetsIt) {
    CFlowWindow flow;
    flow.addPage("start");
    flow.page(0).exitOk = false;
    bool vetoed = false;
    const int result = flowtest::runModally(flow, [&] {
        vetoed = closeBox(*flow.window);
        yieldToEvents();
        EXPECT_TRUE(flow.window->IsShown()) << "the page refused";
        flow.page(0).exitOk = true;
        EXPECT_FALSE(closeBox(*flow.window));
    });
    EXPECT_TRUE(vetoed);
    EXPECT_EQ(result, mainwnd::kResultExit);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), -1);
}

TEST(MainWindowPlacement, TheNextWindowOpensWhereTheLastOneWas) {
    wxRect kept;
    {
        CFlowWindow flow;
        flow.addPage("start");
        const int result = flowtest::runModally(flow, [&] {
            const SMainWindowSizes& sizes = flow.window->GetWindowSizes();
            // The first start: the default size, centred on the display.
            EXPECT_EQ(flow.window->GetSize(), wxSize(sizes.defaultWidth, sizes.defaultHeight));
            const wxRect placed(150, 120, sizes.minWidth + 40, sizes.minHeight + 30);
            flow.window->SetSize(placed);
            // The display applies the move and the new size apart: both before it is kept.
            waitFor([&] { return flow.window->GetRect() == placed; });
            kept = flow.window->GetRect();
            EXPECT_EQ(kept, placed);
            flow.window->Iconize(true);
            yieldToEvents();
            closeBox(*flow.window);
        });
        EXPECT_EQ(result, mainwnd::kResultExit);
        // Closed while minimised: it comes back normal, where it was.
        EXPECT_EQ(general(*flow.app, u"MainWindowShowCmd"), kShowNormal);
        EXPECT_EQ(general(*flow.app, u"MainWindowPosX"), kept.x);
        EXPECT_EQ(general(*flow.app, u"MainWindowPosY"), kept.y);
        EXPECT_EQ(general(*flow.app, u"MainWindowPosWidth"), kept.width);
        EXPECT_EQ(general(*flow.app, u"MainWindowPosHeight"), kept.height);
        // The window of the next run reads them back.
        flow.window->RestoreWindowPlacement();
        EXPECT_EQ(flow.window->GetRect(), kept);
    }
}

}  // namespace
