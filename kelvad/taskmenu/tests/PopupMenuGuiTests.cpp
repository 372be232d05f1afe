// The popup menu at a point of its owner: its items with their pictures, and 0 when the user
// cancels.
#include "kelvad/taskmenu/PopupMenu.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::yieldToEvents;

TEST(PopupMenuTest, KeepsItsPicturesAndAnswersNothingWhenCancelled) {
    CInputLock input;
    auto* const owner = new wxFrame(nullptr, wxID_ANY, "Folders", {100, 100}, {400, 300});
    owner->Show();
    yieldToEvents();
    const vanto::P<CPopupMenu> menu = vanto::newObject<CPopupMenu>();
    wxBitmap folder(16, 16);
    menu->AddItem("Documents", 1000, &folder);
    menu->AddItem("Music", 1001, nullptr);
    ASSERT_EQ(menu->GetMenu().GetMenuItemCount(), 2u);
    EXPECT_TRUE(menu->GetMenu().FindItem(1000)->GetBitmap().IsOk());

    // Escape, pressed again until the menu is open and tracking, closes it: nothing is chosen.
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
    keys.Start(400);
    EXPECT_EQ(menu->ShowMenu(*owner, {20, 20}), 0);
    keys.Stop();
    owner->Destroy();
    yieldToEvents();
}

}  // namespace
