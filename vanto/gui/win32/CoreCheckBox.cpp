/*
 * Keeps a wxCheckBox and its portable owner in step and computes the size of mark-and-text
 * controls. The program's changes come in through setChecked; a user's click arrives in
 * onReflectedCommand, which reads the new state from the control and passes it to the owner.
 * m_checked caches the last known state and stops a change from going round in circles.
 */
#include "vanto/gui/win32/CoreCheckBox.h"

#include <wx/checkbox.h>
#include <wx/settings.h>

#include <algorithm>

#include "vanto/gui/win32/CoreButton.h"

namespace vanto::gui::win32 {

namespace {

// Used when the toolkit does not know its small-icon size.
constexpr std::int32_t kDefaultSmallIcon = 16;
// Gap between the mark and the text.
constexpr std::int32_t kMarkGap = 4;

std::int32_t smallIconMetric(wxSystemMetric metric, wxWindow* window) {
    // GetMetric gives -1 for a metric the platform does not know.
    const int value = wxSystemSettings::GetMetric(metric, window);
    return value > 0 ? value : kDefaultSmallIcon;
}

}  // namespace

CSize markControlSize(wxWindow* window, CSize text) {
    // With 16-pixel icons, a text of 60 by 13 gives 60 + 16 + 4 = 80 by max(13, 16) = 16.
    CSize size{text.width + smallIconMetric(wxSYS_SMALLICON_X, window) + kMarkGap,
               std::max(text.height, smallIconMetric(wxSYS_SMALLICON_Y, window))};
    if (auto* const control = wxDynamicCast(window, wxControl)) {
        const wxSize least = control->GetSizeFromTextSize(wxSize(text.width, text.height));
        size.width = std::max(size.width, least.GetWidth());
        size.height = std::max(size.height, least.GetHeight());
        // The toolkit's own room around its current label.
        const wxSize best = control->GetBestSize();
        const wxSize label = control->GetTextExtent(control->GetLabel());
        // Best width less label width is what the control adds around any text. A best width of 95
        // for a label of 70 leaves 25, so a text of 60 needs 85 and overrides the 80 computed
        // above.
        size.width = std::max(size.width, text.width + best.GetWidth() - label.GetWidth());
    }
    return size;
}

P<CCoreCheckBox> CCoreCheckBox::create(ICheckBox* owner, IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    auto* const box = new wxCheckBox(parent, allocateControlIdOf(*owner), wxString(), wxPoint(0, 0),
                                     wxSize(0, 0), wxCHK_2STATE | wxCLIP_SIBLINGS);
    box->Show(owner->isVisible());
    return newObject<CCoreCheckBox>(owner, windowSystem, box);
}

CCoreCheckBox::CCoreCheckBox(ICheckBox* owner, IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true), m_owner(owner) {
    setText(owner->getText());
    // A new wxCheckBox is unchecked and m_checked starts as false, so an unchecked owner needs no
    // call to the control.
    setChecked(owner->isChecked());
}

void CCoreCheckBox::setChecked(bool checked) {
    // Also ends the round trip of a click: isChecked has already stored the new state, so an owner
    // that hands it back to the peer changes nothing here.
    if (checked == m_checked) {
        return;
    }
    if (auto* const box = wxDynamicCast(m_window, wxCheckBox)) {
        // SetValue sends no event: the program's change is not reported back.
        box->SetValue(checked);
    }
    m_checked = checked;
}

bool CCoreCheckBox::isChecked() {
    auto* const box = wxDynamicCast(m_window, wxCheckBox);
    // The control is the authority, and each query refreshes the cache that setChecked compares
    // with. Without a wxCheckBox the answer is false.
    m_checked = box && box->Get3StateValue() == wxCHK_CHECKED;
    return m_checked;
}

CSize CCoreCheckBox::contentToWindowSize(CSize size) {
    return markControlSize(m_window, size);
}

SLayoutSize CCoreCheckBox::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    const CSize size = contentToWindowSize(measureText(getText(), nullptr));
    return SLayoutSize{size.width, size.height, true, true};
}

bool CCoreCheckBox::onReflectedCommand(wxCommandEvent& event) {
    if (event.GetEventType() == wxEVT_CHECKBOX) {
        // The control toggled itself; the owner stores the state and tells its listeners.
        const P<ICheckBox> owner(m_owner);
        owner->setChecked(isChecked());
    }
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32
