/*
 * Builds the language dialog's controls and nests them in sizers, then routes the three button
 * clicks to virtual handlers that a derived class can override. Several texts and both pictures
 * are only starting values, which CLanguageDialog replaces once this constructor has run.
 */
#include "common/dialog/wx/LanguageDialogBase.h"

#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

CLanguageDialogBase::CLanguageDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr) {
    using wxutil::translateEnglishText;
    m_headerBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_flagBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_promptText = new wxStaticText(
        this, wxID_ANY, translateEnglishText("Please select the language you would like to use."));
    m_promptText->Wrap(-1);
    m_listPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_languageList = new wxListCtrl(m_listPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxLC_REPORT | wxLC_SINGLE_SEL);
    m_additionalLanguageButton = new wxButton(this, wxID_ANY, translateEnglishText("MyButton"));
    m_okButton = new wxButton(this, wxID_ANY, translateEnglishText("&Ok"));
    m_cancelButton = new wxButton(this, wxID_ANY, translateEnglishText("&Cancel"));

    // Of the rows only the list panel has proportion 1, so it takes up the height the others
    // leave.
    auto* const main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_headerBitmap, 0, 0, 5);
    main->Add(0, 4, 0, wxEXPAND, 5);
    auto* const promptRow = new wxBoxSizer(wxHORIZONTAL);
    promptRow->Add(m_flagBitmap, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
    promptRow->Add(m_promptText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    promptRow->AddStretchSpacer(1);
    main->Add(promptRow, 0, wxEXPAND, 5);
    auto* const panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(m_languageList, 1, wxEXPAND | wxALL, 5);
    m_listPanel->SetSizer(panelSizer);
    m_listPanel->Layout();
    panelSizer->Fit(m_listPanel);
    main->Add(m_listPanel, 1, wxEXPAND | wxALL, 0);
    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(m_additionalLanguageButton, 0, wxALL, 5);
    // The stretching gap keeps the first button at the left edge and pushes OK and Cancel to the
    // right.
    buttonRow->AddStretchSpacer(1);
    buttonRow->Add(m_okButton, 0, wxALL, 5);
    buttonRow->Add(m_cancelButton, 0, wxALL, 5);
    main->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    // The bound functions are plain forwarders that make the virtual call when the click arrives,
    // so an override is reached although the binding is made in the base constructor.
    m_additionalLanguageButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::forwardAdditionalLanguage,
                                     this);
    m_okButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::forwardOk, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::forwardCancel, this);
}

// The buttons still exist here, since wx destroys child windows in the base destructors that run
// later. Each Unbind must name the same event, function and object as its Bind, or it finds
// nothing to remove.
CLanguageDialogBase::~CLanguageDialogBase() {
    m_additionalLanguageButton->Unbind(wxEVT_BUTTON,
                                       &CLanguageDialogBase::forwardAdditionalLanguage, this);
    m_okButton->Unbind(wxEVT_BUTTON, &CLanguageDialogBase::forwardOk, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &CLanguageDialogBase::forwardCancel, this);
}

}  // namespace common::dialog::wx
