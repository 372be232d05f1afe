#pragma once
// The "Next File" prompt: a modal dialog that waits for one file to turn up, in its folder on a
// hard disk, on a disc or removable medium that comes while it waits (at the same place below
// the medium's mount point), or chosen with the file dialog of Browse. It looks again every
// 300 ms and at every volume event of the main window, shows the state in its animation and
// status line, and ends by itself with OK once the file is there and accepted. OK without an
// accepted file tells the reason in a message box; Cancel ends the prompt without a file.
//
// The look and what it accepts belong to the search given (CFileSearch: one file matching a
// name; CPartSearch: the wanted part of a backup). One object serves several Prompt calls in a
// row. Made on the GUI thread without a parent; everything runs on that thread, the looks too.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "kelvad/backup/restore/PartPromptTexts.h"
#include "kelvad/backup/restore/PartSearch.h"
#include "kelvad/mainwnd/DriveEventListener.h"
#include "kelvad/taskpages/InsertDialogParts.h"
#include "vanto/core/Ptr.h"

class CAnimationFrames;
class CKelvadApp;
class CMainDlg;

class CPromptForFileOrDisc : public wxDialog, public IDriveEventListener {
public:
    CPromptForFileOrDisc(CKelvadApp& app, std::unique_ptr<CFileSearch> search,
                         wxWindow* parent = nullptr);
    ~CPromptForFileOrDisc() override;
    CPromptForFileOrDisc(const CPromptForFileOrDisc&) = delete;
    CPromptForFileOrDisc& operator=(const CPromptForFileOrDisc&) = delete;

    // True once a file was accepted: at once without a window when tryFirst is set and the
    // file is there, or when the dialog ended with OK. The main window's volume events reach
    // the prompt while it is shown.
    bool Prompt(bool tryFirst);

    std::u16string GetFoundPath() const { return m_search->GetFoundPath(); }
    std::u16string GetFoundFileName() const { return m_search->GetFoundName(); }

    // Texts, set before the dialog shows.
    void SetWindowTitle(const std::u16string& text) { m_windowTitle = text; }
    void SetHeading(const std::u16string& text) { m_heading = text; }
    void SetMessage(const std::u16string& text) { m_message = text; }
    void SetBrowseTitle(const std::u16string& text) { m_browseTitle = text; }
    void SetFolder(const std::u16string& folder) { m_search->SetFolder(folder); }
    void SetFileName(const std::u16string& name) { m_search->SetFileName(name); }

    // One look: the state and reason follow its result and the window shows them.
    void Evaluate();
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetReason() const { return m_reason; }
    // The state's line as the status text shows it.
    std::u16string GetStateText() const;
    // The reason's text; empty when it has none.
    virtual std::u16string GetReasonText() const;

    // Volume events: an arrival looks at the new volume as well; any event looks again.
    void OnMediaArrived(const std::u16string& root) override;
    void OnMediaRemoved(const std::u16string& root) override;
    void OnDeviceArrived(const std::u16string& root) override;
    void OnDeviceRemoved(const std::u16string& root) override;

    // The buttons (the tests click them).
    void OnBrowse();
    void OnOk();

    const SInsertDialogControls& GetControls() const { return m_controls; }
    CFileSearch& GetSearch() { return *m_search; }
    bool IsWatching() const { return m_timer.IsRunning(); }

protected:
    CKelvadApp& m_app;
    PromptTextExpander Expander() const;

private:
    void InitWindow();
    void OnStateChanged();
    void SelectAnimationFrames();
    CMainDlg* MainWindow() const;

    std::unique_ptr<CFileSearch> m_search;
    SInsertDialogControls m_controls;
    wxTimer m_timer;
    std::u16string m_windowTitle;
    std::u16string m_heading;
    std::u16string m_message;
    std::u16string m_browseTitle;
    std::int32_t m_state = promptstate::kBusy;
    std::int32_t m_reason = 0;
    // The state whose frames the animation plays (-1 none yet).
    std::int32_t m_animated = -1;
    std::map<std::string, vanto::P<CAnimationFrames>> m_frames;
    // The modal loop runs: the window can be ended.
    bool m_loopRunning = false;
};
