/*
 * Builds the fixed window layout of the disc-image browser and routes its three buttons to virtual
 * handlers. From top to bottom come a button row with a grid of figures, a separator and a
 * splitter, whose right side holds the list panel and the preview side. The tree, list and preview
 * panels start with empty sizers, which the derived panel fills. The destructor disconnects the
 * buttons again.
 */
#include "isobrowser/MainPanelBase.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace isobrowser {

// The lowest style bit is set in addition to whatever style the caller passes.
CShowPreviewToggleButton::CShowPreviewToggleButton(wxWindow* parent, wxWindowID id,
                                                   const wxPoint& pos, const wxSize& size,
                                                   long style)
    : CBitmapToggleButton(parent, id, wxString(), pos, size, style | 1) {}

CMainPanelBase::CMainPanelBase(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style) {
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    openButton = new common::components::wx::CBitmapButton(this, wxID_ANY, "Open");
    openButton->SetMinSize(wxSize(200, -1));
    buttons->Add(openButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    extractButton = new common::components::wx::CBitmapButton(this, kExtractId, "Extract");
    extractButton->SetMinSize(wxSize(200, -1));
    buttons->Add(extractButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddStretchSpacer();
    statsGrid = new wxGridSizer(2);
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    // Each label is paired with the address of a member pointer, so the loop both creates the
    // value text and stores it in its field.
    for (auto [label, value] :
         {std::pair{"Files:", &filesValue}, std::pair{"Directories:", &directoriesValue},
          std::pair{"File size:", &fileSizeValue}}) {
        statsGrid->Add(new wxStaticText(this, wxID_ANY, label));
        *value = new wxStaticText(this, wxID_ANY, "0");
        (*value)->SetFont(bold);
        statsGrid->Add(*value);
    }
    buttons->Add(statsGrid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(buttons, 0, wxEXPAND);
    separator = new wxStaticLine(this);
    main->Add(separator, 0, wxEXPAND | wxTOP, 5);

    splitter = new common::components::wx::CSplitterWindow(this, wxID_ANY, wxDefaultPosition,
                                                           wxDefaultSize, wxSP_3D);
    // Both panes have to be children of the splitter, since SplitVertically further down takes
    // them as its two windows.
    treePanel = new wxPanel(splitter);
    treePanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    rightPanel = new wxPanel(splitter);
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    listPanel = new wxPanel(rightPanel);
    listPanel->SetMinSize(wxSize(250, -1));
    listPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    right->Add(listPanel, 3, wxEXPAND | wxLEFT | wxRIGHT, 5);
    previewSidePanel = new wxPanel(rightPanel);
    previewSidePanel->SetMinSize(wxSize(250, -1));
    auto* side = new wxBoxSizer(wxVERTICAL);
    previewContainer = new wxPanel(previewSidePanel);
    previewContainer->SetSizer(new wxBoxSizer(wxVERTICAL));
    side->Add(previewContainer, 1, wxEXPAND);
    previewToggle = new CShowPreviewToggleButton(previewSidePanel, wxID_ANY);
    side->Add(previewToggle, 0, wxALIGN_RIGHT);
    previewSidePanel->SetSizer(side);
    // With proportion 0 the side keeps its minimum width and the list, at 3, takes the spare room.
    // The derived panel changes this proportion when it shows the preview.
    right->Add(previewSidePanel, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 5);
    rightPanel->SetSizer(right);
    splitter->SplitVertically(treePanel, rightPanel);
    main->Add(splitter, 1, wxEXPAND);
    SetSizer(main);

    // The handlers are virtual, so these bindings to the base class reach the derived class's
    // overrides.
    openButton->Bind(wxEVT_BUTTON, &CMainPanelBase::onOpen, this);
    extractButton->Bind(wxEVT_BUTTON, &CMainPanelBase::onExtract, this);
    previewToggle->Bind(wxEVT_TOGGLEBUTTON, &CMainPanelBase::onTogglePreview, this);
}

CMainPanelBase::~CMainPanelBase() {
    // The buttons still exist here, because child windows are destroyed later, by the wxWidgets
    // base classes.
    openButton->Unbind(wxEVT_BUTTON, &CMainPanelBase::onOpen, this);
    extractButton->Unbind(wxEVT_BUTTON, &CMainPanelBase::onExtract, this);
    previewToggle->Unbind(wxEVT_TOGGLEBUTTON, &CMainPanelBase::onTogglePreview, this);
}

}  // namespace isobrowser
