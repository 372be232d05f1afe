/*
 * Gives the painted button a second group of four looks, kept in the same image lists as the
 * normal ones, so the checked look of a state sits kCheckedStates places after it. GetState adds
 * that offset while m_checked is set, and the font and text colour are chosen by the same
 * threshold. Skinning and copying let the base class fill the normal entries first and only then
 * append the checked ones, so that order has to stay. A click changes the check through SetCheck
 * and then reports it with an event.
 */
#include "kelvad/controls/PaintedToggleButtonCtrl.h"

#include <tinyxml.h>
#include <wx/tglbtn.h>

#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/skin/SkinXml.h"

namespace {

// Listed in state order, because the index is also the normal state whose picture stands in when
// the element is missing.
const char* const kCheckedBackgroundNames[4] = {"checkedbackgroundnormal", "checkedbackgroundhover",
                                                "checkedbackgroundpressed",
                                                "checkedbackgrounddisabled"};

}  // namespace

void CPaintedToggleButtonCtrl::SetCheck(bool checked) {
    if (m_checked != checked) {
        m_checked = checked;
        Refresh(false);
    }
}

vanto::P<vanto::gui::IFont> CPaintedToggleButtonCtrl::GetFont(std::int32_t state) const {
    return state >= kCheckedStates ? m_checkedFont : m_font;
}

std::uint32_t CPaintedToggleButtonCtrl::GetTextColor(std::int32_t state) const {
    return state >= kCheckedStates ? m_checkedTextColour : m_textColour;
}

void CPaintedToggleButtonCtrl::ApplySkin(bool enable, const TiXmlElement* element,
                                         const char* section, bool showText) {
    CPaintedButtonCtrl::ApplySkin(enable, element, section, showText);
    const TiXmlElement* const found =
        element != nullptr && section != nullptr ? element->FirstChildElement(section) : nullptr;
    if (!m_painted || found == nullptr) {
        return;
    }
    // Exactly four entries means that only the normal group is there. A list of another length is
    // left alone, which also keeps the checked group from being appended twice.
    if (m_backgrounds.size() == 4) {
        for (std::int32_t state = 0; state < 4; ++state) {
            const PImage checked = CImageObject::Read(*found, kCheckedBackgroundNames[state],
                                                      "file", m_defaultIconPosition);
            m_backgrounds.push_back(checked ? checked : m_backgrounds[state]);
        }
    }
    if (found->FirstChildElement("checkedfont") != nullptr) {
        m_checkedFont =
            createSkinFont(*found, "checkedfont", vanto::String("Arial"), 16, m_checkedTextColour,
                           false, false, false, colourText(m_textColour).c_str());
    } else {
        // The checked states keep the normal font; their colour stays as it was.
        m_checkedFont = m_font;
    }
    // Without state icons the four checked states all repeat the first icon. A list that already
    // holds eight entries is not extended again.
    if (!stateIconsEnabled() && m_icons.size() == 4) {
        m_icons.insert(m_icons.end(), 4, m_icons.front());
    }
    Refresh(false);
}

// The cast gives null for a plain button as well as for a null pointer, and CopyToggleSkinFrom
// returns at once on null.
void CPaintedToggleButtonCtrl::CopySkinFrom(const CPaintedButtonCtrl* other, bool copyIcons) {
    CopyToggleSkinFrom(dynamic_cast<const CPaintedToggleButtonCtrl*>(other), copyIcons);
}

void CPaintedToggleButtonCtrl::CopyToggleSkinFrom(const CPaintedToggleButtonCtrl* other,
                                                  bool copyIcons) {
    if (other == nullptr) {
        return;
    }
    // The qualified call skips the virtual override, which would lead straight back to this
    // method.
    CPaintedButtonCtrl::CopySkinFrom(other, false);
    if (!m_painted) {
        return;
    }
    // Each checked background has two fallbacks: for state 2 the other button's entry 6 is tried,
    // then this button's entry 2, then its entry 0. Something is pushed even if all are null, so
    // later entries keep their positions.
    for (std::int32_t state = 0; state < 4; ++state) {
        PImage checked = ObjectAt(other->m_backgrounds, state + kCheckedStates);
        if (!checked) {
            checked = ObjectAt(m_backgrounds, state);
        }
        if (!checked) {
            checked = ObjectAt(m_backgrounds, 0);
        }
        m_backgrounds.push_back(checked);
    }
    m_checkedFont = other->m_checkedFont;
    m_checkedTextColour = other->m_checkedTextColour;
    if (copyIcons && m_icons.size() == 4) {
        for (std::int32_t state = 0; state < 4; ++state) {
            const PImage icon = ObjectAt(other->m_icons, state + kCheckedStates);
            m_icons.push_back(icon ? icon : m_icons[state]);
        }
    }
    Refresh(false);
}

void CPaintedToggleButtonCtrl::ReadIcons(const TiXmlElement& section, const char* icons) {
    CPaintedButtonCtrl::ReadIcons(section, icons);
    // With fewer than four normal icons the fallback m_icons[state] below would read past the end.
    if (m_icons.size() < 4) {
        return;
    }
    const TiXmlElement* const found = section.FirstChildElement(icons);
    const char* const names[4] = {"checkedstatenormal", "checkedstatehover", "checkedstatepressed",
                                  "checkedstatedisabled"};
    for (std::int32_t state = 0; state < 4; ++state) {
        const PImage icon = found != nullptr ? CImageObject::Read(section, icons, names[state],
                                                                  m_defaultIconPosition)
                                             : PImage();
        m_icons.push_back(icon ? icon : m_icons[state]);
    }
}

// Hover, state 1, becomes state 5 while the button is checked.
std::int32_t CPaintedToggleButtonCtrl::GetState() const {
    return CPaintedButtonCtrl::GetState() + (m_checked ? kCheckedStates : 0);
}

void CPaintedToggleButtonCtrl::OnClick() {
    if (!IsEnabled()) {
        return;
    }
    // The check changes before the event is sent, so a handler sees the new value both in GetInt
    // and in GetCheck. It may call SetCheck itself without starting another event.
    SetCheck(!m_checked);
    wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, GetId());
    toggled.SetEventObject(this);
    toggled.SetInt(m_checked ? 1 : 0);
    ProcessWindowEvent(toggled);
}
