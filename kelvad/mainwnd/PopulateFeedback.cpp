/*
 * Shows a cancellable wait window while a disc is read on the GUI thread. The window exists
 * between the start and end calls; outside them folder reports are ignored and nothing counts as
 * cancelled. Because the reading blocks the normal event loop, the calls in between pump messages
 * themselves.
 */
#include "kelvad/mainwnd/PopulateFeedback.h"

#include "kelvad/engine/feedback/PleaseWait.h"
#include "vorx/FileSystem.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int32_t kDelayMs = 500;

}  // namespace

CFolderPopulateFeedback::CFolderPopulateFeedback(wxWindow* mainWindow) : m_mainWindow(mainWindow) {
    wxutil::lookupWxText(m_text, u"CInitModifiedCopyCallback.ReadingSource",
                         u"Reading the files and folders of the source disc...");
}

CFolderPopulateFeedback::~CFolderPopulateFeedback() = default;

void CFolderPopulateFeedback::OnPopulateStart() {
    // A repeated start keeps the window already open.
    if (!m_wait) {
        m_wait = std::make_unique<CPleaseWait>(m_text, kDelayMs,
                                               CPleaseWait::kInThread | CPleaseWait::kCancellable,
                                               -1, false, m_mainWindow);
    }
}

void CFolderPopulateFeedback::OnPopulateEnd() {
    m_wait.reset();
}

bool CFolderPopulateFeedback::OnFolder(vorx::IDirectory* directory) {
    if (!m_wait) {
        return true;
    }
    const auto name = directory ? vorx::Ref<vorx::IString>::adopt(directory->GetName())
                                : vorx::Ref<vorx::IString>();
    // Starts again from the base text each time, so folder names do not pile up; a folder without
    // a name shows the base text alone.
    wxString text = m_text;
    if (name && name->GetWideText()) {
        text += "\n" + wxutil::toWxString(vanto::String(name->GetWideText(), name->GetLength()));
    }
    m_wait->SetText(text);
    m_wait->PumpMessages();
    return true;
}

bool CFolderPopulateFeedback::IsCancelled() {
    if (!m_wait) {
        return false;
    }
    // Pumping first lets a waiting press of Cancel be seen in this very answer.
    m_wait->PumpMessages();
    return m_wait->IsCancelled();
}
