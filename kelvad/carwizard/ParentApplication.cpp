/*
 * Connects the wizard's pages with the program that hosts them. What a page asks for goes out
 * through the listener and the application object: buttons, moves, messages, files, help and the
 * audio preview. In the other direction the host steps the current page, held as the position
 * m_current in m_pages, with the collected values in m_data. A move fits the order
 * canLeaveCurrent, commitCurrent, hideCurrent, enterPage, because the first three act on the page
 * being left and enterPage replaces m_current.
 */
#include "kelvad/carwizard/ParentApplication.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <filesystem>

#include "cwz/App.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxProjectListener.h"
#include "kelvad/audio/CDAudioExtractor.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vanto/data/MemoryManager.h"
#include "vorx/EntryPoints.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

// The skinned dialog's extra buttons: its No (4) and Yes (16) come back in the upper half.
constexpr long kExtraNo = 4;
constexpr long kExtraYes = 16;

int showWxMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
    wxMessageDialog dialog(parent, text, caption, style);
    return dialog.ShowModal();
}

}  // namespace

// Both references are kept, so the application and the listener must outlive this object.
// m_playerFactory stays empty here, which makes playAudioFile fall back to
// createAudioPreviewPlayer.
CCarwizardParentApplication::CCarwizardParentApplication(CKelvadApp& app,
                                                         IWxProjectListener& listener)
    : m_app(app), m_listener(listener), m_messageBox(&showWxMessage) {}

void CCarwizardParentApplication::enableMenu(bool enable) {
    if (auto* const window = dynamic_cast<CMainDlg*>(m_app.GetMainPageHost())) {
        window->EnableMenu(enable);
    }
}

void CCarwizardParentApplication::enableNext(bool enable) {
    m_listener.EnableNext(enable);
}

void CCarwizardParentApplication::enableBack(bool enable) {
    m_listener.EnableBack(enable);
}

// True only says that the request was passed on; whether the page changes is up to the listener.
bool CCarwizardParentApplication::goNext() {
    m_listener.RequestNext();
    return true;
}

bool CCarwizardParentApplication::goBack() {
    m_listener.RequestBack();
    return true;
}

void CCarwizardParentApplication::navigate(bool forward) {
    if (forward) {
        goNext();
    } else {
        goBack();
    }
}

// The result is either a plain wx button id or, for an answer asked for in extraFlags, that flag
// in the upper half. With extraFlags 4, No gives the flag, while Yes gives plain wxID_YES because
// 16 was not set.
std::int64_t CCarwizardParentApplication::showMessage(wxWindow* parent, const wxString& text,
                                                      const wxString& caption, long style,
                                                      long extraFlags) {
    cwz::CApp::instance().log("carwizard shown message:", text);
    if ((extraFlags & (kExtraNo | kExtraYes)) != 0) {
        // The two flags have the same bits as wxOK (4) and wxCANCEL (16), so clearing them takes
        // those buttons out before Yes and No go in. Icon bits stay as they were.
        style = (style & ~(kExtraNo | kExtraYes)) | wxYES_NO;
    }
    wxWindow* const top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    const int answer = m_messageBox(top, text, caption, style);
    if ((extraFlags & kExtraNo) != 0 && answer == wxID_NO) {
        return std::int64_t{kExtraNo} << 32;
    }
    if ((extraFlags & kExtraYes) != 0 && answer == wxID_YES) {
        return std::int64_t{kExtraYes} << 32;
    }
    return answer;
}

std::vector<wxString> CCarwizardParentApplication::showFileDialog(wxWindow* parent,
                                                                  const wxString& title,
                                                                  const wxString& filter,
                                                                  const wxString& defaultPath,
                                                                  long /*style*/) {
    const wxString full = filter.Contains("||") ? filter : filter + "||";
    return m_app.RunModuleFilesDialog(parent, title, full, defaultPath);
}

wxString CCarwizardParentApplication::helpFileOf(const wxString& topic) {
    wxString file = topic;
    file.Replace("-", "_");
    return file + ".htm";
}

void CCarwizardParentApplication::showHelp(const wxString& topic) {
    m_app.ShowHelpPage(helpFileOf(topic));
}

void CCarwizardParentApplication::setOpticalTarget(bool optical) {
    m_app.SetWritingToFolder(!optical);
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes: C3 BC gives "%C3%BC".
// Slashes stay, so an absolute path has three of them after "file:".
std::string CCarwizardParentApplication::audioFileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned matters twice: isalnum is undefined for most negative values, and a signed byte
    // above 0x7F would index kHex below zero.
    for (const unsigned char c : path) {
        const bool plain =
            std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

void CCarwizardParentApplication::playAudioFile(const wxString& fileName) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(fileName.utf8_string(), error);
    if (!m_app.CheckAudioDevice(false)) {
        return;
    }
    // The error of absolute() is tested first, because exists() overwrites the same error code.
    if (error || !std::filesystem::exists(path, error)) {
        return;
    }
    // The engine decodes the file to CD audio; nothing plays without the engine or a stream.
    const vorx::Ref<vorx::IManager>& manager = m_app.GetEngineManager();
    if (!manager) {
        return;
    }
    const auto uri = vorx::Ref<vorx::IString>::adopt(
        manager->CreateStringA(audioFileUri(path.string()).c_str(), -1));
    const auto stream =
        uri ? vorx::Ref<vorx::IReadStream>::adopt(VORX_Audio_CreateCDAudioStream(uri.get(), 0))
            : vorx::Ref<vorx::IReadStream>();
    if (!stream) {
        return;
    }
    wxWindow* const top = m_app.GetTopWindow();
    // Disabled only once there is a stream to play, so the early returns above leave the window
    // usable.
    if (top != nullptr) {
        top->Disable();
    }
    // The catch-all keeps an exception from skipping the Enable below, which would leave the
    // window dead to input. The stream is declared outside the block, so it outlives the local
    // extractor reference.
    try {
        const auto source =
            vanto::newObject<CCDAudioExtractor>(stream.get(), m_app.GetMemoryManager());
        const std::unique_ptr<IAudioPreviewPlayer> player =
            m_playerFactory ? m_playerFactory() : createAudioPreviewPlayer(m_app);
        player->playModal(top, source, wxString::FromUTF8(path.filename().string()));
    } catch (...) {
        // A preview that fails ends quietly; the wizard goes on.
    }
    if (top != nullptr) {
        top->Enable();
    }
}

// -- Steps of the host manager ------------------------------------------------------------

std::int32_t CCarwizardParentApplication::positionOf(std::int32_t id) const {
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        if (m_pages[index].id == id) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

bool CCarwizardParentApplication::canLeaveCurrent(bool forward, bool quiet) {
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr || !m_data) {
        return true;
    }
    if (!info->page->canLeave(*m_data, !forward, quiet)) {
        return false;
    }
    if (forward) {
        return true;
    }
    const std::int32_t previous = previousIndex();
    // previousIndex answers with m_current when the flow names an id that no page has. That case
    // is left out, so at position 3 a previous of 3 allows the move without asking blocksBack.
    return !(previous >= 0 && previous != m_current &&
             m_pages[static_cast<std::size_t>(previous)].page->blocksBack(quiet));
}

void CCarwizardParentApplication::commitCurrent(bool forward, bool flag) {
    if (const CWizardPageInfo* const info = currentPage(); info != nullptr && m_data) {
        info->page->commit(*m_data, forward, flag);
    }
}

void CCarwizardParentApplication::hideCurrent() {
    if (const CWizardPageInfo* const info = currentPage()) {
        // onHide runs before the window is hidden. m_current stays, so the page remains current
        // until enterPage.
        info->page->onHide();
        if (info->window != nullptr) {
            info->window->Hide();
        }
    }
}

void CCarwizardParentApplication::enterPage(std::int32_t id, bool forward) {
    m_current = positionOf(id);
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr) {
        return;
    }
    // A backward entry onto a page that blocks going back throws the collected data away. The
    // reset comes before load, so the page reads the fresh state.
    if (!forward && info->page->blocksBack(true)) {
        m_data->reset();
    }
    info->page->load(*m_data);
    if (wxWindow* const window = info->window) {
        // Moves what load has set into the controls, so it has to follow load and come before
        // Show.
        window->TransferDataToWindow();
        const wxColour skin = cwz::CApp::instance().getSkinColour(2);
        window->SetBackgroundColour(skin.IsOk() ? skin : wxColour(240, 240, 240));
        info->page->onBeforeShow();
        window->Show();
        window->Layout();
        window->InvalidateBestSize();
    } else {
        info->page->onBeforeShow();
    }
    info->page->onShown();
}

// Leaves the page only as far as its data goes: it is asked quietly as for a forward move, then
// committed, but neither hidden nor replaced. A refusal leaves the data uncommitted.
bool CCarwizardParentApplication::leaveForSaving() {
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr || !m_data) {
        return true;
    }
    if (!info->page->canLeave(*m_data, false, true)) {
        return false;
    }
    info->page->commit(*m_data, true, false);
    return true;
}

bool CCarwizardParentApplication::handleCommand(std::uint32_t value, std::int32_t code) {
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr || !m_data) {
        return false;
    }
    (void)code;
    return info->page->handleCommand(static_cast<std::int32_t>(value),
                                     static_cast<std::int32_t>(value >> 16), *m_data);
}

wxString CCarwizardParentApplication::currentTitle() const {
    const CWizardPageInfo* const info = currentPage();
    return info != nullptr ? info->title : wxString();
}

wxString CCarwizardParentApplication::currentHelpTopic() const {
    const CWizardPageInfo* const info = currentPage();
    return info != nullptr ? info->page->getPageId() : wxString();
}

std::int32_t CCarwizardParentApplication::nextIndex() {
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr || !m_data) {
        return -1;
    }
    // The flow speaks in page ids, the caller in positions, so the id is translated. Falling back
    // to m_current makes a step to an unknown id stay on the same page.
    const std::int32_t position = positionOf(m_data->getNextPage(info->id));
    return position < 0 ? m_current : position;
}

std::int32_t CCarwizardParentApplication::previousIndex() {
    const CWizardPageInfo* const info = currentPage();
    if (info == nullptr || !m_data) {
        return -1;
    }
    const std::int32_t position = positionOf(m_data->getPreviousPage(info->id));
    return position < 0 ? m_current : position;
}

void CCarwizardParentApplication::resetData() {
    if (m_data) {
        m_data->reset();
    }
}

}  // namespace kelvat
