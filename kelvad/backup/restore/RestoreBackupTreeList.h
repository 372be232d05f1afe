#pragma once
// The second page of the restore flow: on entry the restore manager reads the backup's index,
// asking for part files where it needs them; then the backup's folders show as a tree on the
// left and the selected folder's content as a list on the right, each item with its tick.
// Ticks change the manager's item tree itself, so the selection is in place when the restore
// runs; the lines below the views sum it up. Next is refused while no file is ticked. Leaving
// forward prepares the restore; coming back from the options page keeps index and ticks.
//
// Made once by the flow and kept by the application; a child of the main window's page area.
// GUI thread. Raises nothing; messages go through the application's message box.

#include <cstdint>
#include <functional>
#include <memory>

#include "kelvad/backup/restore/ArchiveItemList.h"
#include "kelvad/backup/restore/ArchiveItemTree.h"
#include "kelvad/controls/SplitterBar.h"
#include "kelvad/mainwnd/MainPage.h"

class CArchiveItem;
class CKelvadApp;
class CRestoreBackupManager;
class CWindowMessageEvent;
class wxImageList;
class wxStaticBox;
class wxStaticText;
struct SPageArgs;

// The window ids of the page's controls.
namespace restoretreeids {
inline constexpr int kFrame = 1260;
inline constexpr int kStatsFrame = 1309;
inline constexpr int kStats = 1308;
inline constexpr int kSelectionState = 1310;
inline constexpr int kStateFrame = 1312;
inline constexpr int kList = 1036;
inline constexpr int kTree = 1037;
inline constexpr int kSplitter = 1038;
}  // namespace restoretreeids

class CRestoreBackupTreeList : public CMainPage {
public:
    // The window messages the views and the splitter send the page.
    static constexpr std::uint32_t kTreeMessage = 1251;
    static constexpr std::uint32_t kListMessage = 1252;
    static constexpr std::uint32_t kSplitterMessage = 1253;

    // Gets the part the manager needs next to it (asking the user where needed); false when
    // the user cancelled.
    using PartPrompt = std::function<bool(CKelvadApp& app, CRestoreBackupManager& manager)>;

    explicit CRestoreBackupTreeList(CKelvadApp& app);
    ~CRestoreBackupTreeList() override;

    bool CreatePage(wxWindow* parent) override;
    // Reads the index unless the restore was prepared already, then fills the views; false
    // (after the reason was shown, or the user cancelled a part prompt) keeps the user on the
    // page before.
    bool OnActivatePage(bool forward) override;
    // Forward: the manager prepares the restore.
    bool OnLeavePage(bool forward) override;
    // True when a file is ticked; otherwise the message and false.
    bool CanGoNext() override;

    // Reads the whole index, asking for parts; false after its message, or when a part prompt
    // was cancelled (no message).
    bool ReadIndexWithPrompts();
    // Ticks an item fully unless it is ticked fully already (then none of it), then the summary.
    void ToggleCheck(CArchiveItem& item);
    // The views' pictures, both summary lines and the Next button.
    void UpdateSummary();

    // Replaces the part prompt (tests answer it themselves).
    void SetPartPrompt(PartPrompt prompt) { m_prompt = std::move(prompt); }

    CArchiveItemTree& GetTree() { return m_tree; }
    CArchiveItemList& GetList() { return m_list; }
    CSplitterBar& GetSplitter() { return m_splitter; }
    wxImageList* GetCheckImages() const { return m_images.get(); }
    wxStaticText& GetStatsLine() const { return *m_stats; }
    wxStaticText& GetSelectionLine() const { return *m_selectionState; }
    int GetSplitterX() const { return m_splitterX; }

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void CreateViews();
    void LayoutViews();
    void FillViews();
    void ShowSelectedFolder();
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnTreeMessage(const CWindowMessageEvent& event);
    void OnListMessage(const CWindowMessageEvent& event);
    // The engine feedback's last error text shown without caption; its errors cleared.
    void ShowLastError(bool withLineBreak);
    CRestoreBackupManager* Manager() const;

    CKelvadApp& m_app;
    PartPrompt m_prompt;
    std::unique_ptr<wxImageList> m_images;
    CArchiveItemTree m_tree;
    CArchiveItemList m_list;
    CSplitterBar m_splitter;
    int m_splitterX = 0;

    wxStaticBox* m_frame = nullptr;
    wxStaticBox* m_statsFrame = nullptr;
    wxStaticBox* m_stateFrame = nullptr;
    wxStaticText* m_stats = nullptr;
    wxStaticText* m_selectionState = nullptr;
};

// The page as the restore flow's page factory makes it.
std::unique_ptr<IMainPage> MakeRestoreBackupTreeList(CKelvadApp& app, const SPageArgs& args);
