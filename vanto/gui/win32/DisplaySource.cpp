/*
 * Answers each question about the desktop by asking wx again, with nothing kept between calls, so
 * a changed monitor setup shows up at the next call.
 */
#include "vanto/gui/win32/DisplaySource.h"

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

bool CWxDisplaySource::readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) {
    const unsigned count = wxDisplay::GetCount();
    // Without a display the caller's list stays as it was, since it is cleared only after this
    // check.
    if (count == 0) {
        return false;
    }
    monitors.clear();
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        const wxRect geometry = display.GetGeometry();
        const int depth = display.GetCurrentMode().GetDepth();
        // wx gives a mode depth of 0 when it is unspecified; the general display depth then stands
        // in.
        monitors.push_back(
            vanto::win32::MonitorRecord{geometry.x, geometry.y, geometry.width, geometry.height,
                                        depth > 0 ? depth : wxDisplayDepth(), display.GetPPI().y});
    }
    return true;
}

void CWxDisplaySource::getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                   std::int32_t& height) {
    // The unsigned literal selects the constructor by index; a plain 0 could also convert to a
    // window pointer.
    const wxRect area = wxDisplay(0u).GetClientArea();
    x = area.x;
    y = area.y;
    width = area.width;
    height = area.height;
}

void CWxDisplaySource::showInformation(std::uint64_t ownerWindow, const String& caption,
                                       const String& text) {
    wxMessageBox(toWxString(text), toWxString(caption), wxOK | wxICON_INFORMATION,
                 reinterpret_cast<wxWindow*>(static_cast<std::uintptr_t>(ownerWindow)));
}

}  // namespace vanto::gui::win32
