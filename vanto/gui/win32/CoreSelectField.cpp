/*
 * Shows one select field as a native radio button and keeps its mark in step with the field's
 * owner. A change by the program goes down through setSelected and applyMark; a click comes back
 * through onReflectedCommand, which passes the native state to the owner. m_selected caches the
 * last known mark and decides whether setSelected has to touch the toolkit.
 */
#include "vanto/gui/win32/CoreSelectField.h"

#include <wx/radiobut.h>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/CoreCheckBox.h"

namespace vanto::gui::win32 {

P<CCoreSelectField> CCoreSelectField::create(ISelectField* owner,
                                             IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    auto* const radio =
        new wxRadioButton(parent, allocateControlIdOf(*owner), wxString(), wxPoint(0, 0),
                          wxSize(0, 0), wxRB_GROUP | wxCLIP_SIBLINGS);
    radio->Show(owner->isVisible());
    // GTK keeps one button of a group marked: a hidden partner in the field's own group takes
    // the mark while the field is unmarked.
    auto* const partner =
        new wxRadioButton(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(0, 0), 0);
    partner->Hide();
    const auto peer = newObject<CCoreSelectField>(owner, windowSystem, radio);
    peer->m_partner = partner;
    // Runs after m_partner is set: unmarking works by marking the partner, which the constructor
    // does not have yet.
    peer->applyMark(owner->isSelected());
    return peer;
}

CCoreSelectField::CCoreSelectField(ISelectField* owner, IWin32WindowSystem* windowSystem,
                                   wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true), m_owner(owner) {
    setText(owner->getText());
}

CCoreSelectField::~CCoreSelectField() {
    destroyPartner();
}

// Called from both onDestroy and the destructor. m_partner is cleared before Destroy, so the
// second call finds nothing to do.
void CCoreSelectField::destroyPartner() {
    if (wxRadioButton* const partner = m_partner.get()) {
        m_partner = nullptr;
        partner->Destroy();
    }
}

bool CCoreSelectField::onDestroy() {
    destroyPartner();
    return CCoreWindow::onDestroy();
}

// A radio button loses its mark when another one of its group gains it, so true goes to the
// field's own button and false to the partner.
void CCoreSelectField::applyMark(bool selected) {
    if (selected) {
        if (auto* const radio = wxDynamicCast(m_window, wxRadioButton)) {
            // SetValue sends no event: the program's change is not reported back.
            radio->SetValue(true);
        }
    } else if (m_partner) {
        m_partner->SetValue(true);
    }
    m_selected = selected;
}

void CCoreSelectField::setSelected(bool selected) {
    if (selected != m_selected) {
        applyMark(selected);
    }
}

// Reads the button rather than the cache and refreshes m_selected on the way; without a radio
// button the answer is false.
bool CCoreSelectField::isSelected() {
    auto* const radio = wxDynamicCast(m_window, wxRadioButton);
    m_selected = radio && radio->GetValue();
    return m_selected;
}

CSize CCoreSelectField::contentToWindowSize(CSize size) {
    return markControlSize(m_window, size);
}

SLayoutSize CCoreSelectField::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    const CSize size = contentToWindowSize(measureText(getText(), nullptr));
    return SLayoutSize{size.width, size.height, true, true};
}

bool CCoreSelectField::onReflectedCommand(wxCommandEvent& event) {
    if (event.GetEventType() == wxEVT_RADIOBUTTON) {
        // A click always selects.
        if (!m_selected) {
            setSelected(true);
        }
        const P<ISelectField> owner(m_owner);
        owner->setSelected(isSelected());
    }
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32
