#pragma once
// The feedback of the directory populator while files and folders go into a data project
// (dropped or added on the compilation page, or filled from a list by the application): the
// cancellable wait window with the folder being filled, the replace question, the file-type
// filter and the marks of the folders that receive files.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "vorx/Populate.h"

class CConfirmReplaceDlg;
class CKelvadApp;
class CPleaseWait;
class wxWindow;

// What the owner of a feedback hears of a confirmed replacement: replaced gives way to
// replacing (none when the owner itself dropped the node). Implemented by the compilation page.
class INotifyOverwrite {
public:
    virtual void OnNodeReplaced(vorx::INode* replaced, vorx::INode* replacing) = 0;

protected:
    ~INotifyOverwrite() = default;
};

// The populator's feedback for one populating run. While it lives the application's main
// window is disabled and the wait window (in-thread, cancellable, shown at once) names the
// folder being filled; its text changes at most every 500 ms, and between those changes the
// feedback still runs the GUI thread's pending events at least every 50 ms of work, so that
// the windows stay painted and Cancel is heard. A name clash goes to the confirm-replace
// dialog unless an earlier answer was given for all. The feedback keeps the replace answer
// and the apply-to-all flag across runs; its owner sets them per item.
//
// Reference counted (one reference for the creator); the populator takes its own. Made,
// called and released on the GUI thread, which is the thread the populator walks on. The
// owner window and the replace sink are not owned and must outlive the feedback. Raises
// nothing of its own.
class CPopulateDirectoryFeedback_Impl final
    : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                   vorx::kIdPopulateDirectoryFeedback> {
public:
    // The wait text changes at most once per this interval.
    static constexpr std::uint32_t kRefreshIntervalMs = 500;
    // Pending events run at least this often while the populator works.
    static constexpr std::uint32_t kDispatchIntervalMs = 50;
    // A path longer than kMaxPathLength is shown as its first and last kPathEndLength
    // characters around "...".
    static constexpr std::size_t kMaxPathLength = 40;
    static constexpr std::size_t kPathEndLength = 18;
    // The private message sent to the owner after each refresh of the wait text.
    static constexpr std::uint32_t kMsgSizeChanged = 1231;
    // Answers of the replace question.
    static constexpr int kAnswerNotAsked = 1;
    static constexpr int kAnswerYes = 6;
    static constexpr int kAnswerNo = 7;
    static constexpr int kAnswerCancel = 2;

    // Milliseconds of a steady clock (wrapping); injectable so that tests run in virtual time.
    using Clock = std::function<std::uint32_t()>;
    // Runs the GUI thread's pending events; injectable for tests.
    using Dispatch = std::function<void()>;

    // owner: the page or main window that made the feedback, parent of the replace question
    // and receiver of message 1231 (none allowed). sink: told of confirmed replacements (none
    // allowed). unmarkedMark and markedOneMark: the marks a folder that receives files (and
    // its parents) gets when it has none or mark 1 (the callers pass 2 and 3).
    CPopulateDirectoryFeedback_Impl(CKelvadApp& app, wxWindow* owner, INotifyOverwrite* sink,
                                    std::int32_t unmarkedMark, std::int32_t markedOneMark,
                                    Clock clock = {}, Dispatch dispatch = {});

    // -- vorx::IPopulateDirectoryFeedback --
    // The start of a run: the wait window's cancel is forgotten and the first folder shows at
    // once.
    void OnPopulateStart() override;
    // The end of a run: nothing to do.
    void OnPopulateEnd() override {}
    // The walk enters directory: it becomes the current folder, is marked with its parents
    // and the wait text is refreshed (throttled). The answer is always true.
    bool OnFolder(vorx::IDirectory* directory) override;
    // Asks (or reuses the answer given for all) whether existing gives way to candidate;
    // a yes is told to the replace sink.
    bool ConfirmReplace(vorx::INode* existing, vorx::INode* candidate) override;
    // True once the wait window was cancelled or the replace question was answered Cancel;
    // otherwise refreshes (throttled) and answers false.
    bool IsCancelled() override;
    // True for a name whose extension is not in the file-type filter (never without one).
    bool IsFilteredOut(vorx::IString* name) override;

    // -- The owners' operations --
    // The same as IsCancelled, under the name the owners use after their loops.
    bool QueryCancel() { return IsCancelled(); }
    // The cancel test without a refresh.
    bool HasCancel() const;
    // The throttled refresh of the wait text; UpdateNow is the same call for the owners'
    // steps between populate calls.
    void Update();
    void UpdateNow() { Update(); }
    void SetWaitVisible(bool show);
    // Sets apply-to-all to (not ask); 1 when asking was on before, else 0.
    int SetAskBeforeReplace(bool ask);
    // Sets the stored answer to yes (6) or no (7); 1 when the previous answer was yes.
    int SetReplaceAnswer(bool yes);
    // Replaces the fixed first lines of the wait text.
    void SetWaitText(const wxString& text);
    // The list of extensions (with their dot) from a filter text "A|B|...||description": the
    // entries before the first "||", split at each "|". A text without "||" leaves no filter.
    void SetFileTypeFilter(vorx::IString* text);
    void SetFileTypeFilter(const std::u16string& text);

    // -- State, for the owners and tests --
    const std::vector<std::u16string>& GetFileTypeFilter() const { return m_filter; }
    CPleaseWait& GetWait() { return *m_wait; }
    CConfirmReplaceDlg& GetReplaceDialog() { return *m_replace; }
    // The wait window's last text (prefix and path).
    const wxString& GetShownText() const { return m_shownText; }
    // How often the wait text was set and message 1231 sent.
    int GetRefreshCount() const { return m_refreshCount; }

    // The path of a folder as the wait window shows it: each name from the root down followed
    // by "/", shortened to 18 + "..." + 18 characters beyond 40 (counted in UTF-16 units).
    static std::u16string ShortenPath(const std::u16string& path);
    static std::u16string FolderPathText(vorx::INode* folder);
    // Whether the name's extension (from its last dot, dot included) matches an entry of the
    // filter without regard to case; true for every name when the filter is empty.
    static bool PassesFilter(const std::u16string& name, const std::vector<std::u16string>& filter);
    static std::vector<std::u16string> ParseFileTypeFilter(const std::u16string& text);

private:
    ~CPopulateDirectoryFeedback_Impl() override;
    // Runs the pending events when kDispatchIntervalMs passed since they last ran.
    void DispatchIfDue();

    CKelvadApp& m_app;
    std::int32_t m_unmarkedMark;
    std::int32_t m_markedOneMark;
    wxString m_prefix;
    Clock m_clock;
    Dispatch m_dispatch;
    std::uint32_t m_lastRefresh = 0;
    std::uint32_t m_lastDispatch = 0;
    vorx::Ref<vorx::IDirectory> m_currentFolder;
    std::unique_ptr<CPleaseWait> m_wait;
    std::unique_ptr<CConfirmReplaceDlg> m_replace;
    wxWindow* m_owner;
    INotifyOverwrite* m_sink;
    std::vector<std::u16string> m_filter;
    wxString m_shownText;
    int m_refreshCount = 0;
};
