#pragma once
// The program's side of the engine's check of a data project's sources: a cancellable wait
// window naming the folder being checked, the marks of files whose sources failed (through the
// project's node-state manager) and the question whether such a file leaves the project.

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/string.h>

#include "vorx/SourceCheck.h"

class CConfirmRemoveDlg;
class CKelvadApp;
class CPleaseWait;
class wxWindow;

// The callback of one check. While it lives the application's main window is disabled; the
// wait window shows the folder being checked, its text changing at most every 500 ms (the
// first folder at once), and pending events run at each change. A file whose source failed
// is asked about through the confirm-remove dialog unless an earlier answer was given for all
// files; a file of an earlier session (node type 2) is never asked about and never marked.
//
// Reference counted (one reference for the creator); the checker takes its own. Made, called
// and released on the GUI thread, which runs the check. The context is the window the check
// runs for (not owned; none allowed): it parents the question. Raises nothing of its own.
class CCheckNodeSourceCallback final
    : public vorx::CInterface_Impl<vorx::INodeSourceCheckerCallback,
                                   vorx::kIdNodeSourceCheckerCallback> {
public:
    static constexpr std::uint32_t kRefreshIntervalMs = 500;
    // The node-state kinds a checked file gets: a kept file with no data, a failed file still
    // holding its data, a file of an earlier session.
    static constexpr std::int32_t kKindKeptEmpty = 3;
    static constexpr std::int32_t kKindFailed = 2;
    static constexpr std::int32_t kKindImported = 0;

    using Clock = std::function<std::uint32_t()>;

    CCheckNodeSourceCallback(CKelvadApp& app, wxWindow* context, Clock clock = {});

    // -- vorx::INodeSourceCheckerCallback --
    // Shows the wait window, forgets the answer of an earlier run; the first folder shows at
    // once.
    void OnStart() override;
    void OnFolder(vorx::IDataDirectory* folder) override;
    // The node's kind in the node-state manager: 0 for a file of an earlier session, else 3
    // when flags has vorx::kSourceKeptEmpty, otherwise 2.
    void OnNodeState(vorx::IDataNode* node, std::int32_t flags) override;
    // False for a file of an earlier session; otherwise the question (or the answer given for
    // all), true for yes.
    bool AskRemove(vorx::IDataNode* node, const vorx::SNodeSourceInfo& info) override;
    // True once the wait window was cancelled or the question answered Cancel; otherwise
    // refreshes (throttled) and answers false.
    bool IsCancelled() override;
    void OnFinish() override {}

    // The throttled refresh of the wait text.
    void UpdateText();

    CPleaseWait& GetWait() { return *m_wait; }
    CConfirmRemoveDlg& GetRemoveDialog() { return *m_removeDialog; }
    const wxString& GetShownText() const { return m_shownText; }

    // The kind OnNodeState gives a node of the type with the flags.
    static std::int32_t KindForNode(std::int32_t nodeType, std::int32_t flags);

private:
    ~CCheckNodeSourceCallback() override;

    CKelvadApp& m_app;
    wxString m_message;
    Clock m_clock;
    std::uint32_t m_lastUpdate = 0;
    vorx::Ref<vorx::IDataDirectory> m_currentFolder;
    std::unique_ptr<CPleaseWait> m_wait;
    std::unique_ptr<CConfirmRemoveDlg> m_removeDialog;
    wxWindow* m_context;
    wxString m_shownText;
};

// Runs the engine's source check over the current project with a callback made for owner;
// true when it ran to its end. Nothing happens (true) without a data project or a checker.
bool CheckProjectSources(CKelvadApp& app, wxWindow* owner);

// Installs the check of loaded projects: a project opened from a file has its sources checked
// when its pages start.
void InstallNodeSourceCheck(CKelvadApp& app);
