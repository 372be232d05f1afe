/*
 * Builds the progress window from two panels: a grid of captions and values above, the button
 * below. The value texts are placeholders that the derived class replaces. A click runs through
 * forwardCancel to the virtual onCancel.
 */
#include "common/dialog/wx/FileCollectorDialogBase.h"

#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

CFileCollectorDialogBase::CFileCollectorDialogBase(wxWindow* parent, wxWindowID id,
                                                   const wxString& title, const wxPoint& pos,
                                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr) {
    using wxutil::translateEnglishText;
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* const main = new wxBoxSizer(wxVERTICAL);

    m_infoPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const infoColumn = new wxBoxSizer(wxVERTICAL);
    // This spacer and its twin after the grid share the spare height, which keeps the grid
    // vertically centred.
    infoColumn->AddStretchSpacer(1);
    // The grid fills row by row, so the order of the Add calls matters: caption, value, caption,
    // value.
    auto* const grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_folderLabel =
        new wxStaticText(m_infoPanel, wxID_ANY, translateEnglishText("Current folder:"));
    // A negative width means no wrapping, so each text stays on one line.
    m_folderLabel->Wrap(-1);
    grid->Add(m_folderLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_folderText = new wxStaticText(m_infoPanel, wxID_ANY, translateEnglishText("$-$MyLabel"));
    m_folderText->Wrap(-1);
    grid->Add(m_folderText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_countLabel =
        new wxStaticText(m_infoPanel, wxID_ANY, translateEnglishText("Number of files found:"));
    m_countLabel->Wrap(-1);
    grid->Add(m_countLabel, 0, wxALL, 5);
    m_countText = new wxStaticText(m_infoPanel, wxID_ANY, translateEnglishText("$-$MyLabel"));
    m_countText->Wrap(-1);
    grid->Add(m_countText, 0, wxALL, 5);
    infoColumn->Add(grid, 0, wxEXPAND, 5);
    infoColumn->AddStretchSpacer(1);
    m_infoPanel->SetSizer(infoColumn);
    m_infoPanel->Layout();
    infoColumn->Fit(m_infoPanel);
    // Proportion 1 gives this panel the extra height; the button panel, with 0, keeps its own.
    main->Add(m_infoPanel, 1, wxEXPAND | wxALL, 5);

    m_buttonPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const buttonColumn = new wxBoxSizer(wxVERTICAL);
    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // Equal spacers on both sides of the button keep it centred at any width.
    buttonRow->AddStretchSpacer(1);
    m_cancelButton = new wxButton(m_buttonPanel, wxID_ANY, translateEnglishText("Cancel"));
    buttonRow->Add(m_cancelButton, 0, wxALL, 5);
    buttonRow->AddStretchSpacer(1);
    buttonColumn->Add(buttonRow, 0, wxEXPAND, 5);
    m_buttonPanel->SetSizer(buttonColumn);
    m_buttonPanel->Layout();
    buttonColumn->Fit(m_buttonPanel);
    main->Add(m_buttonPanel, 0, wxEXPAND | wxALL, 0);

    SetSizer(main);
    Layout();
    // The button has an automatic id rather than wxID_CANCEL, so the standard cancel handling of
    // wxDialog does not react to it and the click takes effect through this binding.
    m_cancelButton->Bind(wxEVT_BUTTON, &CFileCollectorDialogBase::forwardCancel, this);
}

CFileCollectorDialogBase::~CFileCollectorDialogBase() {
    // The arguments must match those of Bind. The button is still alive, as child windows are
    // deleted in the wx base destructors that run afterwards.
    m_cancelButton->Unbind(wxEVT_BUTTON, &CFileCollectorDialogBase::forwardCancel, this);
}

}  // namespace common::dialog::wx
