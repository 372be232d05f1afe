// What the browser window's tests do as the user would: click a link of the shown page, press
// one of the window's buttons.
#pragma once

#include <gtest/gtest.h>

#include <wx/window.h>

#include <string>

#include "kelvad/browser/Browser.h"
#include "kelvad/minihtml/HTMLElements.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace browser_test {

// Clicks the first run of the link with this target.
inline void clickLink(CBrowser& browser, const std::string& href) {
    tw::minihtml::CHTMLControl& control = *browser.GetHTMLControl();
    for (const auto& element : control.GetFlowLayout().GetElements()) {
        const auto* run = dynamic_cast<const tw::minihtml::CHTMLText*>(element.get());
        if (run != nullptr && !run->IsBlank() && run->GetLink() && run->GetLink()->href == href) {
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetPosition(wxPoint(run->GetX() + 2, run->GetY() + 2));
            up.SetEventObject(control.GetWindow());
            control.GetWindow()->GetEventHandler()->ProcessEvent(up);
            vanto::gui::win32::testing::yieldToEvents();
            return;
        }
    }
    ADD_FAILURE() << "no link " << href;
}

inline void pressButton(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    vanto::gui::win32::testing::yieldToEvents();
}

}  // namespace browser_test
