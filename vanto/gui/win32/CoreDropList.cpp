#include "vanto/gui/win32/CoreDropList.h"

#include <wx/combobox.h>
#include <wx/settings.h>

#include <algorithm>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/ListenerCopy.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

// Room beside the text for the drop-down arrow and the frame, besides the toolkit's own.
constexpr std::int32_t kTextGap = 8;
constexpr std::int32_t kVerticalGap = 3;

// Runs a change of the control with the flag set, so that its events are not reported.
class CChangeScope {
public:
    explicit CChangeScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CChangeScope() { m_flag = m_before; }
    CChangeScope(const CChangeScope&) = delete;
    CChangeScope& operator=(const CChangeScope&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

std::int32_t metric(wxSystemMetric which, wxWindow* window, std::int32_t fallback) {
    const int value = wxSystemSettings::GetMetric(which, window);
    return value > 0 ? value : fallback;
}

}  // namespace

P<CCoreDropList> CCoreDropList::create(IDropList* owner, IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    const wxWindowID id = allocateControlIdOf(*owner);
    wxChoice* list = nullptr;
    if (owner->getStyle() == kDropListSelectOnly) {
        list = new wxChoice(parent, id, wxPoint(0, 0), wxSize(0, 0), 0, nullptr, wxCLIP_SIBLINGS);
    } else {
        list =
            new wxComboBox(parent, id, wxString(), wxPoint(0, 0), wxSize(0, 0), 0, nullptr,
                           (owner->getStyle() == kDropListEditable ? wxCB_DROPDOWN : wxCB_SIMPLE) |
                               wxCLIP_SIBLINGS);
    }
    list->Show(owner->isVisible());
    return newObject<CCoreDropList>(owner, windowSystem, list);
}

CCoreDropList::CCoreDropList(IDropList* owner, IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true), m_owner(owner) {
    if (wxChoice* const list = control()) {
        const CChangeScope changing(m_changing);
        const std::int32_t count = owner->getEntryCount();
        for (std::int32_t index = 0; index < count; ++index) {
            list->Insert(toWxString(owner->getEntry(index)->getText()),
                         static_cast<unsigned>(index));
        }
    }
    setSelectedIndex(owner->getSelectedIndex());
    copyListenerEntries(m_listeners, owner->getTextChangeListeners().get());
}

wxChoice* CCoreDropList::control() const {
    // The toolkit's combo box is a wxChoice in C++ only: its class information names another
    // base, so wxDynamicCast would not find it.
    return dynamic_cast<wxChoice*>(m_window);
}

bool CCoreDropList::isEditable() const {
    return wxDynamicCast(m_window, wxComboBox) != nullptr;
}

void CCoreDropList::itemInserted(std::int32_t index, IDropListItem* item) {
    wxChoice* const list = control();
    if (!list || !item) {
        return;
    }
    const CChangeScope changing(m_changing);
    const auto at = static_cast<unsigned>(std::clamp<std::int32_t>(index, 0, getNativeCount()));
    list->Insert(toWxString(item->getText()), at);
}

void CCoreDropList::itemRemoved(IDropListItem*, std::int32_t index) {
    wxChoice* const list = control();
    if (!list || index < 0 || index >= getNativeCount()) {
        return;
    }
    const CChangeScope changing(m_changing);
    list->Delete(static_cast<unsigned>(index));
}

void CCoreDropList::itemsCleared() {
    if (wxChoice* const list = control()) {
        const CChangeScope changing(m_changing);
        list->Clear();
    }
}

std::int32_t CCoreDropList::indexOf(IDropListItem* item) {
    return P<IDropList>(m_owner)->indexOf(item);
}

void CCoreDropList::setSelectedIndex(std::int32_t index) {
    wxChoice* const list = control();
    if (!list) {
        return;
    }
    {
        const CChangeScope changing(m_changing);
        // An index the control does not have selects nothing, as the native list answers.
        const bool valid = index >= 0 && index < getNativeCount();
        list->SetSelection(valid ? index : wxNOT_FOUND);
        showSelectedText();
    }
    reportSelection();
}

void CCoreDropList::showSelectedText() {
    // The field of an editable list shows the selected entry, as it does after a choice.
    auto* const combo = wxDynamicCast(m_window, wxComboBox);
    const std::int32_t selected = getNativeSelection();
    if (combo && selected != wxNOT_FOUND) {
        combo->ChangeValue(combo->GetString(static_cast<unsigned>(selected)));
    }
}

void CCoreDropList::reportSelection() {
    const P<IDropList> owner(m_owner);
    owner->setSelectedIndex(getNativeSelection());
}

std::int32_t CCoreDropList::itemChanged(IDropListItem* item) {
    wxChoice* const list = control();
    const std::int32_t index = indexOf(item);
    if (!list || index < 0 || index >= getNativeCount()) {
        return -1;
    }
    const CChangeScope changing(m_changing);
    const std::int32_t selected = getNativeSelection();
    // The new entry goes in before the old one, takes the selection, and the old one goes.
    list->Insert(toWxString(item->getText()), static_cast<unsigned>(index));
    if (selected == index) {
        list->SetSelection(index);
    }
    list->Delete(static_cast<unsigned>(index + 1));
    if (selected == index) {
        showSelectedText();
    }
    return getNativeCount();
}

void CCoreDropList::addTextChangeListenerFrail(IDropListTextChangeListener* listener) {
    m_listeners.add(listener, false);
}

void CCoreDropList::addTextChangeListener(IDropListTextChangeListener* listener) {
    m_listeners.add(listener, true);
}

void CCoreDropList::removeTextChangeListener(IDropListTextChangeListener* listener) {
    m_listeners.remove(listener);
}

void CCoreDropList::setText(const String& text) {
    if (auto* const combo = wxDynamicCast(m_window, wxComboBox)) {
        const CChangeScope changing(m_changing);
        combo->ChangeValue(toWxString(text));
    }
}

String CCoreDropList::getText() {
    if (auto* const combo = wxDynamicCast(m_window, wxComboBox)) {
        return fromWxString(combo->GetValue());
    }
    wxChoice* const list = control();
    return list ? fromWxString(list->GetStringSelection()) : String();
}

std::int32_t CCoreDropList::getNativeCount() const {
    wxChoice* const list = control();
    return list ? static_cast<std::int32_t>(list->GetCount()) : 0;
}

String CCoreDropList::getNativeText(std::int32_t index) const {
    wxChoice* const list = control();
    if (!list || index < 0 || index >= getNativeCount()) {
        return String();
    }
    return fromWxString(list->GetString(static_cast<unsigned>(index)));
}

std::int32_t CCoreDropList::getNativeSelection() const {
    wxChoice* const list = control();
    return list ? list->GetSelection() : -1;
}

CSize CCoreDropList::contentToWindowSize(CSize size) {
    // Room for the arrow beside the text and the frame around both.
    CSize framed{size.width + metric(wxSYS_VSCROLL_X, m_window, 16) +
                     2 * metric(wxSYS_EDGE_X, m_window, 2) + kTextGap,
                 std::max(size.height, metric(wxSYS_HSCROLL_Y, m_window, 16)) +
                     2 * metric(wxSYS_EDGE_Y, m_window, 2) + kVerticalGap};
    // Never less than the toolkit's control needs for a text of that size.
    if (auto* const list = wxDynamicCast(m_window, wxControl)) {
        const wxSize least = list->GetSizeFromTextSize(wxSize(size.width, size.height));
        framed.width = std::max(framed.width, least.GetWidth());
        framed.height = std::max(framed.height, least.GetHeight());
        // The toolkit's own size for the entries it holds.
        const wxSize best = list->GetBestSize();
        framed.width = std::max(framed.width, best.GetWidth());
        framed.height = std::max(framed.height, best.GetHeight());
    }
    return framed;
}

SLayoutSize CCoreDropList::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    CSize text{0, measureText(String(), nullptr).height};
    const std::int32_t count = getNativeCount();
    for (std::int32_t index = 0; index < count; ++index) {
        text.width = std::max(text.width, measureText(getNativeText(index), nullptr).width);
    }
    const CSize size = contentToWindowSize(text);
    return SLayoutSize{size.width, size.height, true, true};
}

void CCoreDropList::notifyTextChange() {
    const P<IDropList> owner(m_owner);
    m_listeners.notify(
        [&owner](IDropListTextChangeListener& listener) { listener.textChanged(*owner); });
}

bool CCoreDropList::onReflectedCommand(wxCommandEvent& event) {
    const wxEventType type = event.GetEventType();
    if (!m_changing) {
        if (type == wxEVT_CHOICE ||
            (type == wxEVT_COMBOBOX && getNativeSelection() != wxNOT_FOUND)) {
            // The user chose an entry (typing also tells the combo box, with none chosen).
            reportSelection();
        } else if (type == wxEVT_TEXT && isEditable() && getNativeSelection() == wxNOT_FOUND) {
            // Typing leaves no entry selected; a text that a choice from the list put there
            // keeps its entry selected and is reported as the choice.
            notifyTextChange();
        }
    }
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32
