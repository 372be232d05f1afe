#include "kelvad/mainwnd/PageParking.h"

#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

class CPageParking : public wxFrame {
public:
    CPageParking() : wxFrame(nullptr, wxID_ANY, wxString()) {
        // Not among the windows wx destroys at its clean-up: the pages here belong to their
        // owner, who deletes them (and with the last one this window) itself.
        wxTopLevelWindows.DeleteObject(this);
    }

    void RemoveChild(wxWindowBase* child) override {
        wxFrame::RemoveChild(child);
        if (GetChildren().empty() && !IsBeingDeleted()) {
            // Back in the list, so that the frame's own destruction finds itself there.
            wxTopLevelWindows.Append(this);
            Destroy();
        }
    }
};

wxWeakRef<CPageParking>& parking() {
    static wxWeakRef<CPageParking> window;
    return window;
}

}  // namespace

void parkPageWindow(wxWindow& page) {
    if (!parking()) {
        parking() = new CPageParking;
    }
    page.Hide();
    page.Reparent(parking().get());
}
