/*
 * Swaps between the drawn breadcrumb strip and a text field for typing a location. The panel
 * listens to the strip: a press on its empty part reaches onEditRequested, which shows the field
 * with the current path. Enter with a valid location tells the listeners and then, like Escape or
 * loss of focus, ends in endEditing, which brings the strip back. Listeners are registered both
 * here and with the strip, since folder choices come straight from the strip and typed locations
 * from the panel.
 */
#include "common/components/wx/QuickFileSystemNavigatorPanel.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/components/wx/FolderLocation.h"
#include "common/components/wx/QuickFileSystemNavigatorWindow.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Pathes.h"
#include "wxutil/WxText.h"

namespace common::components::wx {

CQuickFileSystemNavigatorPanel::CQuickFileSystemNavigatorPanel(
    wxWindow* parent, wxWindowID id, const vanto::P<vanto::gui::IBaseSkinProvider>& skinProvider)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_skinProvider(skinProvider) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    m_window = new CQuickFileSystemNavigatorWindow(this, wxID_ANY, m_skinProvider);
    m_window->addListener(this);
    sizer->Add(m_window, 1, wxEXPAND);
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_PROCESS_ENTER);
    // Both children share the sizer; a hidden one takes no room, so the shown one fills the panel.
    m_text->Hide();
    m_text->Bind(wxEVT_KILL_FOCUS, &CQuickFileSystemNavigatorPanel::onTextFocusLost, this);
    m_text->Bind(wxEVT_TEXT_ENTER, &CQuickFileSystemNavigatorPanel::onTextEnter, this);
    m_text->Bind(wxEVT_KEY_DOWN, &CQuickFileSystemNavigatorPanel::onTextKeyDown, this);
    sizer->Add(m_text, 1, wxEXPAND);
}

CQuickFileSystemNavigatorPanel::~CQuickFileSystemNavigatorPanel() {
    // The text field is a child that the base class destroys later, when this part of the panel is
    // gone, so its events must not reach these handlers any more.
    m_text->Unbind(wxEVT_KILL_FOCUS, &CQuickFileSystemNavigatorPanel::onTextFocusLost, this);
    m_text->Unbind(wxEVT_TEXT_ENTER, &CQuickFileSystemNavigatorPanel::onTextEnter, this);
    m_text->Unbind(wxEVT_KEY_DOWN, &CQuickFileSystemNavigatorPanel::onTextKeyDown, this);
    m_listeners.clear();
}

void CQuickFileSystemNavigatorPanel::addListener(IQuickFileSystemNavigatorPanelListener* listener) {
    m_window->addListener(listener);
    m_listeners.push_back(listener);
}

void CQuickFileSystemNavigatorPanel::removeListener(
    IQuickFileSystemNavigatorPanelListener* listener) {
    m_window->removeListener(listener);
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

bool CQuickFileSystemNavigatorPanel::isEditing() const {
    return m_text->IsShown();
}

void CQuickFileSystemNavigatorPanel::setFileSystem(vanto::P<vanto::IFileSystem>,
                                                   vanto::P<vanto::IIconFactory>) {
    // An empty array clears the strip until onSelectionPathChanged brings the next path.
    vanto::P<vanto::IArray> empty;
    vanto::newArray(empty);
    m_window->setItems(*empty);
}

void CQuickFileSystemNavigatorPanel::onFolderSelected(vanto::P<vanto::IURI>) {}

void CQuickFileSystemNavigatorPanel::onSelectionStatesChanged(vanto::P<vanto::IArray>) {}

void CQuickFileSystemNavigatorPanel::onSelectionPathChanged(vanto::P<vanto::IArray> path) {
    if (path) {
        m_window->setItems(*path);
    }
}

bool CQuickFileSystemNavigatorPanel::canShowTreeContextMenu(std::int32_t, std::int32_t,
                                                            vanto::IURI*) {
    return true;
}

// Stays empty because the listeners already hear this from the strip; passing it on would tell
// them twice.
void CQuickFileSystemNavigatorPanel::onNavigate(const vanto::P<vanto::IFileSystem>&,
                                                const vanto::P<vanto::IIconFactory>&,
                                                const vanto::P<vanto::IURI>&) {}

void CQuickFileSystemNavigatorPanel::onEditRequested() {
    const vanto::P<IQuickFileSystemNavigatorItem> last = m_window->getLastItem();
    const vanto::P<vanto::IURI> uri = last ? last->getUri() : nullptr;
    // Without a last item, a URI or a path text there is nothing to edit, and the strip stays.
    if (!uri) {
        return;
    }
    const vanto::String path = vanto::globalObject<vanto::IPathes>()->uriToPath(*uri, false);
    if (path.isNull() || path.isEmpty()) {
        return;
    }
    m_window->Hide();
    // Shown before SetFocus, as a hidden field cannot take the focus.
    m_text->Show();
    m_text->SetValue(wxutil::toWxString(path));
    m_text->SelectAll();
    m_text->SetFocus();
    Layout();
}

void CQuickFileSystemNavigatorPanel::endEditing() {
    // Several events end here, and hiding the field can itself cost it the focus and lead here
    // again.
    if (!m_text->IsShown()) {
        return;
    }
    m_text->Hide();
    m_window->Show();
}

void CQuickFileSystemNavigatorPanel::onTextEnter(wxCommandEvent&) {
    const vanto::P<vanto::IURI> uri = parseLocation(wxutil::fromWxString(m_text->GetValue()));
    if (!uri) {
        // Text that does not parse keeps the field open, selected for retyping.
        m_text->SelectAll();
        return;
    }
    // Copied so that a listener may add or remove listeners during the call.
    const std::vector<IQuickFileSystemNavigatorPanelListener*> listeners = m_listeners;
    for (IQuickFileSystemNavigatorPanelListener* listener : listeners) {
        listener->onNavigate(nullptr, nullptr, uri);
    }
    endEditing();
}

void CQuickFileSystemNavigatorPanel::onTextKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        endEditing();
        return;
    }
    // Without Skip the field would not get the key and typing would stop.
    event.Skip();
}

void CQuickFileSystemNavigatorPanel::onTextFocusLost(wxFocusEvent& event) {
    endEditing();
    // The native field needs this event for its own focus handling.
    event.Skip();
}

}  // namespace common::components::wx
