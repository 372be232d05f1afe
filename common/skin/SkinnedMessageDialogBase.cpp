/*
 * Lays out the message box form and wires its buttons. The constructor builds every window once,
 * and each click runs through forwardClick to the virtual onButtonClick, so a derived dialog
 * decides what a button means.
 */
#include "common/skin/SkinnedMessageDialogBase.h"

#include <wx/sizer.h>

#include "wxutil/LanguageManager.h"

namespace common::skin {

CSkinnedMessageDialogBase::CSkinnedMessageDialogBase(wxWindow* parent, wxWindowID id,
                                                     const wxString& title, const wxPoint& position,
                                                     const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, wxDialogNameStr) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* upper = new wxBoxSizer(wxVERTICAL);
    m_icon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(75, 75), 0);
    upper->Add(m_icon, 0, wxALL | wxALIGN_CENTER, 5);
    upper->Add(0, 20, 0, wxEXPAND, 5);
    m_message = new wxStaticText(this, wxID_ANY, wxutil::translateEnglishText("MyLabel"));
    m_message->Wrap(-1);
    upper->Add(m_message, 0, wxALL | wxALIGN_CENTER, 5);
    main->Add(upper, 1, wxEXPAND | wxALL, 20);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    // All buttons get wxID_ANY, so a click handler has to tell them apart by the event's object,
    // not by a standard id such as wxID_OK. The order of the calls below is the order in the row.
    const auto button = [this, buttons](const char* label) {
        auto* made = new wxButton(this, wxID_ANY, wxutil::translateEnglishText(label));
        buttons->Add(made, 0, wxALL, 5);
        made->Bind(wxEVT_BUTTON, &CSkinnedMessageDialogBase::forwardClick, this);
        return made;
    };
    m_retry = button("Retry");
    m_continue = button("Continue");
    m_yes = button("Yes");
    m_no = button("No");
    m_ignore = button("Ignore");
    m_rename = button("Rename");
    m_ok = button("Ok");
    m_cancel = button("Cancel");
    m_abort = button("Abort");
    // Together with the stretch space added before the first button, this one keeps the row
    // centred.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(main, true);
    Layout();
    Centre(wxBOTH);
}

// The buttons outlive this body, since wx destroys the children in the base destructors. Unbinding
// first keeps a late click from reaching an object already half destroyed.
CSkinnedMessageDialogBase::~CSkinnedMessageDialogBase() {
    for (wxButton* button :
         {m_retry, m_continue, m_yes, m_no, m_ignore, m_rename, m_ok, m_cancel, m_abort}) {
        button->Unbind(wxEVT_BUTTON, &CSkinnedMessageDialogBase::forwardClick, this);
    }
}

}  // namespace common::skin
