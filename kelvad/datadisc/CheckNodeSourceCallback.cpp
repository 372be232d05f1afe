/*
 * Runs the engine's source check over the loaded project and stands between the engine and the
 * user while it works. The checker calls back on the GUI thread: OnStart opens the wait window,
 * OnFolder stores the current folder, and OnNodeState and AskRemove deal with single files.
 * IsCancelled doubles as the heartbeat, since it also refreshes the text and lets pending events
 * run. The stored answer of the question dialog is shared state: AskRemove sets it through the
 * dialog, and IsCancelled reads it to stop the run.
 */
#include "kelvad/datadisc/CheckNodeSourceCallback.h"

#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/TickCount.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace {

// What the first refresh of a run compares with: long enough ago to show at once.
constexpr std::uint32_t kShowAtOnceMs = 1000;

// Borrows the string without releasing it; a null string or null characters give an empty text.
std::u16string textOf(vorx::IString* text) {
    const char16_t* const wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide, static_cast<std::size_t>(text->GetLength()))
                : std::u16string();
}

// Each folder's name from the root down, each followed by "/".
std::u16string folderPath(vorx::IDataNode* folder) {
    std::u16string path;
    vorx::Ref<vorx::IDataNode> node = vorx::Ref<vorx::IDataNode>::share(folder);
    while (node) {
        // Walks upwards and puts each name in front: "b" inside "a" gives "b/" first, then "a/b/".
        // GetName and GetParent hand over a reference, which adopt releases again.
        path = textOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get()) + u"/" + path;
        node = vorx::Ref<vorx::IDataNode>::adopt(node->GetParent());
    }
    return path;
}

}  // namespace

CCheckNodeSourceCallback::CCheckNodeSourceCallback(CKelvadApp& app, wxWindow* context, Clock clock)
    : m_app(app), m_clock(clock ? std::move(clock) : Clock(&tickCountMs)), m_context(context) {
    wxutil::lookupWxText(m_message, u"CCheckNodeSourceCallback.PleaseWaitMessage",
                         u"Please wait...\nchecking files in:\n");
    // Unsigned arithmetic keeps the difference at 1000, above the 500 ms limit, even when the
    // clock stands below 1000.
    m_lastUpdate = m_clock() - kShowAtOnceMs;
    // In-thread and cancellable; the main window stays disabled while the wait lives.
    m_wait = std::make_unique<CPleaseWait>(m_message, 0,
                                           CPleaseWait::kCancellable | CPleaseWait::kInThread, -1,
                                           true, app.GetTopWindow());
    m_removeDialog = std::make_unique<CConfirmRemoveDlg>(app, context);
}

CCheckNodeSourceCallback::~CCheckNodeSourceCallback() {
    m_currentFolder.reset();
    m_removeDialog.reset();
    // The wait enables the main window again as it goes.
    m_wait.reset();
}

std::int32_t CCheckNodeSourceCallback::KindForNode(std::int32_t nodeType, std::int32_t flags) {
    // The type is tested before the flags, so a file of an earlier session gets 0 even when it is
    // flagged as kept empty.
    if (nodeType == vorx::kDataImportedFile) {
        return kKindImported;
    }
    return (flags & vorx::kSourceKeptEmpty) != 0 ? kKindKeptEmpty : kKindFailed;
}

void CCheckNodeSourceCallback::OnStart() {
    m_wait->ShowDialog();
    // IsCancelled reads this answer, so a Cancel left from an earlier run would end the new one at
    // its first query.
    m_removeDialog->SetAnswer(CConfirmDialogBase::kAnswerNotAsked);
    m_lastUpdate = m_clock() - kShowAtOnceMs;
}

void CCheckNodeSourceCallback::OnFolder(vorx::IDataDirectory* folder) {
    // An IsCancelled call before the first folder may already have refreshed the text with an
    // empty path and restarted the interval. Moving the time back again lets the first folder show
    // at once.
    if (!m_currentFolder) {
        m_lastUpdate = m_clock() - kShowAtOnceMs;
    }
    // Holds a reference of its own, because later IsCancelled calls still build the path from this
    // folder.
    m_currentFolder = vorx::Ref<vorx::IDataDirectory>::share(folder);
    UpdateText();
}

void CCheckNodeSourceCallback::OnNodeState(vorx::IDataNode* node, std::int32_t flags) {
    if (!node) {
        return;
    }
    if (const vorx::Ref<CNodeStateManager> manager = applicationNodeStateManager(m_app)) {
        manager->MarkNode(node, KindForNode(node->GetType(), flags));
    }
}

bool CCheckNodeSourceCallback::AskRemove(vorx::IDataNode* node, const vorx::SNodeSourceInfo& info) {
    if (!node || node->GetType() == vorx::kDataImportedFile) {
        return false;
    }
    // Once an answer applies to all files, the dialog stays closed and its stored answer decides
    // below.
    if (!m_removeDialog->GetApplyToAll()) {
        SConfirmItem item;
        item.name = textOf(info.name);
        item.modified = info.modified;
        item.size = info.size;
        item.source = textOf(info.sourceText);
        // The wait window is hidden while the question is open and comes back before the answer is
        // used.
        m_wait->SetVisible(false);
        m_removeDialog->Ask(item);
        m_wait->SetVisible(true);
    }
    return m_removeDialog->GetAnswer() == CConfirmDialogBase::kAnswerYes;
}

bool CCheckNodeSourceCallback::IsCancelled() {
    // A cancel click handled by the event pump in UpdateText below is reported by the next call,
    // not by this one.
    if (m_removeDialog->GetAnswer() == CConfirmDialogBase::kAnswerCancel || m_wait->IsCancelled()) {
        return true;
    }
    UpdateText();
    return false;
}

void CCheckNodeSourceCallback::UpdateText() {
    const std::uint32_t now = m_clock();
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x00000200 it
    // is 0x300, or 768 ms, and the text refreshes. Exactly 500 ms does not.
    if (now - m_lastUpdate <= kRefreshIntervalMs) {
        return;
    }
    const std::u16string path = m_currentFolder ? folderPath(m_currentFolder.get()) : u"";
    m_shownText = m_message + wxutil::toWxString(vanto::String(path.c_str()));
    m_wait->SetText(m_shownText);
    // The check occupies the GUI thread, so without this the window could neither repaint nor
    // notice a click on Cancel.
    m_wait->PumpMessages();
    m_lastUpdate = now;
}

bool CheckProjectSources(CKelvadApp& app, wxWindow* owner) {
    const auto data =
        vorx::query<vorx::IDataProject>(app.GetEngineProject().get(), vorx::kIdDataProject);
    const auto create = app.GetEngine().Entries().Project_CreateNodeSourceChecker;
    vorx::IInterface* made = nullptr;
    if (!data || !create || !create(vorx::kIdNodeSourceChecker, &made) || !made) {
        return true;
    }
    const auto checker =
        vorx::Ref<vorx::INodeSourceChecker>::adopt(static_cast<vorx::INodeSourceChecker*>(made));
    // The new object starts with one reference, which adopt takes over without adding another. The
    // wait window closes when the last reference goes.
    const auto callback =
        vorx::Ref<CCheckNodeSourceCallback>::adopt(new CCheckNodeSourceCallback(app, owner));
    const bool done = checker->Check(data.get(), callback.get(), 0);
    // Tested whatever the value of done, because a cancelled run may already have met failed
    // files.
    if (checker->GetFailedCount() > 0) {
        // Removed files and files kept without data change the project.
        app.SetModified(true);
    }
    return done;
}

void InstallNodeSourceCheck(CKelvadApp& app) {
    app.SetLoadedProjectCheck(
        [](CKelvadApp& running) { CheckProjectSources(running, running.GetTopWindow()); });
}
