/*
 * Turns the callbacks of a directory walk into a wait window, a replace question and a yes or no
 * for the walker. OnFolder remembers the folder, and Update writes its path into the window when
 * the refresh interval is over. DispatchIfDue runs pending events between refreshes, without which
 * a click on Cancel would go unheard during a long walk. Cancel can come from the wait window or
 * from the replace question, and HasCancel joins the two.
 */
#include "kelvad/taskpages/PopulateFeedback.h"

#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/TickCount.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "vorx/FileSystem.h"
#include "wxutil/WxText.h"

namespace {

// What the first refresh of a run compares with: long enough ago to show at once.
constexpr std::uint32_t kShowAtOnceMs = 1000;

std::u16string textOf(vorx::IString* text) {
    const char16_t* const wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide, static_cast<std::size_t>(text->GetLength()))
                : std::u16string();
}

// Compares without regard to case (the framework's case mapping).
bool equalNoCase(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           vanto::String(a.c_str()).toLowerCase() == vanto::String(b.c_str()).toLowerCase();
}

}  // namespace

CPopulateDirectoryFeedback_Impl::CPopulateDirectoryFeedback_Impl(CKelvadApp& app, wxWindow* owner,
                                                                 INotifyOverwrite* sink,
                                                                 std::int32_t unmarkedMark,
                                                                 std::int32_t markedOneMark,
                                                                 Clock clock, Dispatch dispatch)
    : m_app(app),
      m_unmarkedMark(unmarkedMark),
      m_markedOneMark(markedOneMark),
      m_clock(clock ? std::move(clock) : Clock(&tickCountMs)),
      m_dispatch(std::move(dispatch)),
      m_owner(owner),
      m_sink(sink) {
    wxutil::lookupWxText(m_prefix, u"PopulateDirectoryFeedback.PleaseWaitMessage",
                         u"Please wait...\nadding files and folders to:\n");
    // Unsigned arithmetic makes this work near zero too: at clock 300 the stored value wraps, yet
    // 300 less that value is again 1000, more than the 500 a refresh needs.
    m_lastRefresh = m_clock() - kShowAtOnceMs;
    m_lastDispatch = m_clock();
    // In-thread, cancellable and shown at once; the main window stays disabled while the wait
    // lives.
    m_wait = std::make_unique<CPleaseWait>(m_prefix, 0,
                                           CPleaseWait::kCancellable | CPleaseWait::kInThread, -1,
                                           true, app.GetTopWindow());
    m_replace = std::make_unique<CConfirmReplaceDlg>(app, owner);
    // The default pumps through m_wait, so the wait must exist before the first dispatch.
    if (!m_dispatch) {
        m_dispatch = [this] { m_wait->PumpMessages(); };
    }
}

CPopulateDirectoryFeedback_Impl::~CPopulateDirectoryFeedback_Impl() {
    m_currentFolder.reset();
    m_filter.clear();
    // The wait enables the main window again as it goes.
    m_replace.reset();
    m_wait.reset();
}

void CPopulateDirectoryFeedback_Impl::OnPopulateStart() {
    // Only the wait window's cancel is cleared. A Cancel stored in the replace dialog keeps
    // HasCancel true until another answer is given or set.
    m_wait->ResetCancel();
    m_lastRefresh = m_clock() - kShowAtOnceMs;
}

bool CPopulateDirectoryFeedback_Impl::OnFolder(vorx::IDirectory* directory) {
    // Covers the first folder this feedback ever sees. The folder is kept between runs, so later
    // runs rely on OnPopulateStart for the same effect.
    if (!m_currentFolder) {
        m_lastRefresh = m_clock() - kShowAtOnceMs;
    }
    m_currentFolder = vorx::Ref<vorx::IDirectory>::share(directory);
    if (directory) {
        m_app.SetNodeState(directory, m_unmarkedMark, m_markedOneMark);
    }
    Update();
    DispatchIfDue();
    return true;
}

bool CPopulateDirectoryFeedback_Impl::ConfirmReplace(vorx::INode* existing,
                                                     vorx::INode* candidate) {
    if (!m_replace->GetApplyToAll()) {
        // The wait is hidden while the question is up. The dispatch clock restarts afterwards, so
        // time spent answering doesn't count as time without events.
        m_wait->SetVisible(false);
        m_replace->AskForNode(existing, candidate);
        m_wait->SetVisible(true);
        m_lastDispatch = m_clock();
    }
    // No and Cancel both answer false here; the walker learns of a Cancel through IsCancelled.
    // With apply-to-all set, the stored answer is used without asking.
    const bool yes = m_replace->GetAnswer() == kAnswerYes;
    if (yes && m_sink) {
        m_sink->OnNodeReplaced(existing, candidate);
    }
    return yes;
}

bool CPopulateDirectoryFeedback_Impl::HasCancel() const {
    return m_replace->GetAnswer() == kAnswerCancel || m_wait->IsCancelled();
}

bool CPopulateDirectoryFeedback_Impl::IsCancelled() {
    if (HasCancel()) {
        return true;
    }
    Update();
    DispatchIfDue();
    // Asked a second time because the events just run may have included the click on Cancel.
    return HasCancel();
}

bool CPopulateDirectoryFeedback_Impl::IsFilteredOut(vorx::IString* name) {
    // Asked for every file of a walk, also where no progress is reported: the place where
    // the GUI thread's events keep running.
    DispatchIfDue();
    // Without a type filter every file passes: its name is not even copied.
    return !m_filter.empty() && !PassesFilter(textOf(name), m_filter);
}

void CPopulateDirectoryFeedback_Impl::DispatchIfDue() {
    const std::uint32_t now = m_clock();
    if (now - m_lastDispatch >= kDispatchIntervalMs) {
        // Set before the call, so that a handler which comes back here during the dispatch finds
        // the interval just begun and doesn't dispatch again.
        m_lastDispatch = now;
        m_dispatch();
    }
}

void CPopulateDirectoryFeedback_Impl::Update() {
    const std::uint32_t now = m_clock();
    // The refresh needs more than the interval: at exactly 500 ms nothing happens, at 501 the text
    // changes.
    if (now - m_lastRefresh <= kRefreshIntervalMs) {
        return;
    }
    const std::u16string path = ShortenPath(FolderPathText(m_currentFolder.get()));
    m_shownText = m_prefix + wxutil::toWxString(vanto::String(path.c_str()));
    m_wait->SetText(m_shownText);
    m_wait->PumpMessages();
    // SetText was followed by a pump, which counts as a dispatch. The DispatchIfDue after Update
    // in OnFolder and IsCancelled thus stays idle unless another 50 ms have gone by.
    m_lastDispatch = now;
    ++m_refreshCount;
    if (m_owner && m_currentFolder) {
        CWindowMessageEvent message(kMsgSizeChanged, 0, 0);
        message.SetEventObject(m_owner);
        // The owner handles the message within this call, before the walk goes on.
        m_owner->ProcessWindowEvent(message);
    }
    m_lastRefresh = now;
}

void CPopulateDirectoryFeedback_Impl::SetWaitVisible(bool show) {
    m_wait->SetVisible(show);
}

int CPopulateDirectoryFeedback_Impl::SetAskBeforeReplace(bool ask) {
    const bool asked = !m_replace->GetApplyToAll();
    m_replace->SetApplyToAll(!ask);
    return asked ? 1 : 0;
}

int CPopulateDirectoryFeedback_Impl::SetReplaceAnswer(bool yes) {
    const bool wasYes = m_replace->GetAnswer() == kAnswerYes;
    m_replace->SetAnswer(yes ? kAnswerYes : kAnswerNo);
    return wasYes ? 1 : 0;
}

void CPopulateDirectoryFeedback_Impl::SetWaitText(const wxString& text) {
    // The window is not touched; the new text appears with the next refresh that is due.
    m_prefix = text;
}

void CPopulateDirectoryFeedback_Impl::SetFileTypeFilter(vorx::IString* text) {
    SetFileTypeFilter(textOf(text));
}

void CPopulateDirectoryFeedback_Impl::SetFileTypeFilter(const std::u16string& text) {
    m_filter = ParseFileTypeFilter(text);
}

std::vector<std::u16string> CPopulateDirectoryFeedback_Impl::ParseFileTypeFilter(
    const std::u16string& text) {
    std::vector<std::u16string> entries;
    // For ".mp3|.wav||Audio" the end is 9. The first bar at 4 gives ".mp3", the next at 9 gives
    // ".wav" and stops the loop. A bar is always found, since one stands at the end position. A
    // text that begins with "||" gives one empty entry, not an empty list.
    const std::size_t end = text.find(u"||");
    if (end == std::u16string::npos) {
        return entries;
    }
    std::size_t start = 0;
    while (start <= end) {
        const std::size_t bar = text.find(u'|', start);
        entries.push_back(text.substr(start, bar - start));
        start = bar + 1;
        if (bar == end) {
            break;
        }
    }
    return entries;
}

bool CPopulateDirectoryFeedback_Impl::PassesFilter(const std::u16string& name,
                                                   const std::vector<std::u16string>& filter) {
    if (filter.empty()) {
        return true;
    }
    // "a.tar.gz" is judged by ".gz" alone. A name without a dot has an empty extension and passes
    // only if the filter holds an empty entry.
    const std::size_t dot = name.rfind(u'.');
    const std::u16string extension =
        dot == std::u16string::npos ? std::u16string() : name.substr(dot);
    for (const std::u16string& entry : filter) {
        if (equalNoCase(entry, extension)) {
            return true;
        }
    }
    return false;
}

std::u16string CPopulateDirectoryFeedback_Impl::FolderPathText(vorx::INode* folder) {
    std::u16string text;
    vorx::Ref<vorx::INode> node = vorx::Ref<vorx::INode>::share(folder);
    // Climbs from the folder to the root, putting each name in front. For "Live" in "Music" under
    // a root without a name, the text grows from "Live/" to "Music/Live/" to "/Music/Live/". A
    // node that is its own parent also counts as the root, or the loop would not end.
    while (node) {
        const auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
        text = textOf(name.get()) + u"/" + text;
        const auto parent = vorx::Ref<vorx::INode>::adopt(node->GetParent());
        if (!parent || parent.get() == node.get()) {
            break;
        }
        node = parent;
    }
    return text;
}

std::u16string CPopulateDirectoryFeedback_Impl::ShortenPath(const std::u16string& path) {
    if (path.size() <= kMaxPathLength) {
        return path;
    }
    // A path of 41 units loses its middle 5 and comes out as 18 + 3 + 18 = 39; one of 40 stays
    // whole.
    return path.substr(0, kPathEndLength) + u"..." + path.substr(path.size() - kPathEndLength);
}
