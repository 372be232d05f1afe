/*
 * Builds the window in one pass: the constructor creates each control, nests the sizers from the
 * top row down to the buttons, and binds events as its last step. The handlers are pure virtual,
 * so this class supplies only structure and wiring, and a bound event runs the derived dialog's
 * override. connectHandlers holds the one list of bindings; the constructor runs it to connect and
 * the destructor runs it again to disconnect. Controls belong to their parent windows and sizers
 * to the window they are set on, which is why nothing is deleted by hand.
 */
#include "common/dialog/wx/FileFoldersCtrlDialogBase.h"

#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "common/components/wx/SplitterWindow.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

using common::components::wx::CSplitterWindow;

CFileFoldersCtrlDialogBase::CFileFoldersCtrlDialogBase(wxWindow* parent, wxWindowID id,
                                                       const wxString& title, const wxPoint& pos,
                                                       const wxSize& size, long style)
    : CModalFrame(parent, id, title, pos, size, style, wxDialogNameStr) {
    using wxutil::translateEnglishText;
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    // A frame's default background on Windows is darker than a dialog's, so the button-face colour
    // gives this frame the look of a dialog.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    auto* const main = new wxBoxSizer(wxVERTICAL);

    auto* const topRow = new wxBoxSizer(wxHORIZONTAL);
    m_breadcrumbPanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const breadcrumbSizer = new wxBoxSizer(wxVERTICAL);
    m_breadcrumbPanel->SetSizer(breadcrumbSizer);
    m_breadcrumbPanel->Layout();
    breadcrumbSizer->Fit(m_breadcrumbPanel);
    // Proportion 1 gives the breadcrumb all the width that the two buttons, added with proportion
    // 0, leave over.
    topRow->Add(m_breadcrumbPanel, 1, wxEXPAND | wxALL, 5);
    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_parentFolderButton = new wxBitmapButton(this, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                              wxDefaultSize, wxBU_AUTODRAW);
    buttonRow->Add(m_parentFolderButton, 0, wxTOP | wxBOTTOM | wxLEFT, 5);
    m_newFolderButton = new wxBitmapButton(this, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                           wxDefaultSize, wxBU_AUTODRAW);
    buttonRow->Add(m_newFolderButton, 0, wxTOP | wxBOTTOM | wxRIGHT, 5);
    topRow->Add(buttonRow, 0, wxEXPAND, 5);
    main->Add(topRow, 0, wxEXPAND, 5);

    auto* const middleRow = new wxBoxSizer(wxHORIZONTAL);
    m_splitter = new CSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D,
                                     wxASCII_STR("splitter"));
    m_splitter->SetMinimumPaneSize(100);
    // Both panes need the splitter as parent, not the frame, because SplitVertically works on the
    // splitter's own children.
    m_leftPane =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_leftPane->SetMinSize(wxSize(100, -1));
    auto* const leftSizer = new wxBoxSizer(wxVERTICAL);
    m_categoryBar = new wxPanel(m_leftPane, wxID_ANY);
    m_categoryBar->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    // The bar has proportion 0 and takes only the height its buttons need; the tree panel below
    // has proportion 1 and gets the rest.
    leftSizer->Add(m_categoryBar, 0, wxEXPAND, 5);
    m_treePanel = new wxPanel(m_leftPane, wxID_ANY);
    m_treePanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    leftSizer->Add(m_treePanel, 1, wxEXPAND, 5);
    m_leftPane->SetSizer(leftSizer);
    m_rightPane =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_rightPane->SetMinSize(wxSize(100, -1));
    m_rightPane->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_splitter->SplitVertically(m_leftPane, m_rightPane);
    middleRow->Add(m_splitter, 1, wxEXPAND, 5);
    // The preview stands beside the splitter, not inside it. With proportion 0 it keeps its own
    // width while the splitter absorbs any resizing.
    m_previewPanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, -1), wxTAB_TRAVERSAL);
    m_previewPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    middleRow->Add(m_previewPanel, 0, wxEXPAND | wxLEFT, 5);
    main->Add(middleRow, 1, wxEXPAND | wxALL, 5);

    auto* const bottomRow = new wxBoxSizer(wxHORIZONTAL);
    // The grid fills row by row, so the order of the Add calls is the placement: label, field and
    // OK in row 0, then label, choice and Cancel in row 1. An item inserted in between shifts all
    // that follow.
    auto* const grid = new wxFlexGridSizer(2, 3, 0, 0);
    // Column 1 holds the field and the choice, so these two widen with the window while labels and
    // buttons keep their width.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_fileNameLabel = new wxStaticText(this, wxID_ANY, translateEnglishText("File name:"));
    m_fileNameLabel->Wrap(-1);
    grid->Add(m_fileNameLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Without wxTE_PROCESS_ENTER the field sends no wxEVT_TEXT_ENTER, and onFileNameEnter would
    // not run.
    m_fileNameField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxTE_PROCESS_ENTER);
    grid->Add(m_fileNameField, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND | wxALL, 5);
    m_okButton = new wxButton(this, wxID_ANY, translateEnglishText("&Ok"));
    grid->Add(m_okButton, 0, wxEXPAND | wxALL, 5);
    m_filterLabel = new wxStaticText(this, wxID_ANY, translateEnglishText("Files of type:"));
    m_filterLabel->Wrap(-1);
    grid->Add(m_filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Read-only, so the user can only pick an entry; getCurrentFilter relies on the picked index
    // to find the filter.
    m_filterChoice = new wxComboBox(this, wxID_ANY, translateEnglishText("Combo!"),
                                    wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_filterChoice, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND | wxALL, 5);
    m_cancelButton = new wxButton(this, wxID_ANY, translateEnglishText("&Cancel"));
    grid->Add(m_cancelButton, 0, wxEXPAND | wxALL, 5);
    bottomRow->Add(grid, 1, wxEXPAND, 5);
    bottomRow->Add(new wxBoxSizer(wxVERTICAL), 0, wxEXPAND, 5);
    main->Add(bottomRow, 0, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    // This comes last because connectHandlers dereferences all six controls.
    connectHandlers(true);
}

// The derived part is already destroyed here and the handlers are pure virtual again, so no event
// may reach them any more. The controls still exist at this point, as the window's base classes
// destroy the children after this body.
CFileFoldersCtrlDialogBase::~CFileFoldersCtrlDialogBase() {
    connectHandlers(false);
}

void CFileFoldersCtrlDialogBase::connectHandlers(bool connect) {
    using Self = CFileFoldersCtrlDialogBase;
    // Unbind finds a binding only by the same event type, handler and object as Bind was given, so
    // both directions share this one call shape.
    const auto link = [connect, this](wxWindow* control, const auto& type, auto handler) {
        if (connect) {
            // Binding on the control itself, not on the frame, keeps out button events that bubble
            // up from other children.
            control->Bind(type, handler, this);
        } else {
            control->Unbind(type, handler, this);
        }
    };
    link(m_parentFolderButton, wxEVT_BUTTON, &Self::onParentFolderClicked);
    // Update events come again and again from wx's idle processing, not from a user action, so
    // their handlers have to stay cheap.
    link(m_parentFolderButton, wxEVT_UPDATE_UI, &Self::onParentFolderUpdate);
    link(m_newFolderButton, wxEVT_BUTTON, &Self::onNewFolderClicked);
    link(m_newFolderButton, wxEVT_UPDATE_UI, &Self::onNewFolderUpdate);
    link(m_fileNameField, wxEVT_TEXT_ENTER, &Self::onFileNameEnter);
    link(m_fileNameField, wxEVT_UPDATE_UI, &Self::onFileNameUpdate);
    link(m_okButton, wxEVT_BUTTON, &Self::onOk);
    link(m_okButton, wxEVT_UPDATE_UI, &Self::onOkUpdate);
    link(m_filterChoice, wxEVT_COMBOBOX, &Self::onFilterSelected);
    link(m_filterChoice, wxEVT_UPDATE_UI, &Self::onFilterUpdate);
    link(m_cancelButton, wxEVT_BUTTON, &Self::onCancel);
    link(m_cancelButton, wxEVT_UPDATE_UI, &Self::onCancelUpdate);
}

}  // namespace common::dialog::wx
