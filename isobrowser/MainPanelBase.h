#pragma once
// The layout of the disc-image browser's panel: the Open and Extract buttons over a line, the
// splitter with the folder tree on the left and the file list beside the preview on the right.
// The handlers of the buttons and of the preview toggle let the event pass on here.

#include <wx/panel.h>

#include "common/components/wx/BitmapButtons.h"
#include "common/components/wx/SplitterWindow.h"

class wxGridSizer;
class wxStaticLine;
class wxStaticText;

namespace isobrowser {

// The toggle that shows or hides the preview: only its bitmaps, no text.
class CShowPreviewToggleButton : public common::components::wx::CBitmapToggleButton {
public:
    CShowPreviewToggleButton(wxWindow* parent, wxWindowID id,
                             const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = 0);
};

class CMainPanelBase : public wxPanel {
public:
    static constexpr int kExtractId = 1000;

    CMainPanelBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style);
    ~CMainPanelBase() override;

protected:
    virtual void onOpen(wxCommandEvent& event) { event.Skip(); }
    virtual void onExtract(wxCommandEvent& event) { event.Skip(); }
    virtual void onTogglePreview(wxCommandEvent& event) { event.Skip(); }

    common::components::wx::CBitmapButton* openButton = nullptr;
    common::components::wx::CBitmapButton* extractButton = nullptr;
    wxGridSizer* statsGrid = nullptr;
    wxStaticText* filesValue = nullptr;
    wxStaticText* directoriesValue = nullptr;
    wxStaticText* fileSizeValue = nullptr;
    wxStaticLine* separator = nullptr;
    common::components::wx::CSplitterWindow* splitter = nullptr;
    wxPanel* treePanel = nullptr;
    wxPanel* rightPanel = nullptr;
    wxPanel* listPanel = nullptr;
    wxPanel* previewSidePanel = nullptr;
    wxPanel* previewContainer = nullptr;
    CShowPreviewToggleButton* previewToggle = nullptr;
};

}  // namespace isobrowser
