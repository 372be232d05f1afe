#pragma once
// The first page of the restore flow: the user chooses the backup to restore. It lists every
// backup the program wrote (the records of the backup meta information store) under three
// header rows, by whether its files can be reached now, greys those that cannot, lets the user
// pick one or browse for a backup file elsewhere, and watches the main window's volume events
// so that a backup on a disc or removable medium becomes available (and selected) when the
// medium comes. Next opens the chosen backup through the restore and asks for its password
// while the password is wrong; a backup that cannot be opened keeps the user on the page with
// the restore's reason. The list's order by column is kept in the settings ("SourcePage").
//
// Made once per flow; a child of the main window's page area. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kelvad/backup/restore/RestoreSourceList.h"
#include "kelvad/mainwnd/DriveEventListener.h"
#include "kelvad/mainwnd/MainPage.h"

class CCheckPasswordDlg;
class CKelvadApp;
class CPlaylistListCtrl;
class CResizeToFitButton;
class IRestoreSourceOpener;
class wxListEvent;
class wxStaticText;

// The window ids of the page's controls.
namespace restoresourceids {
inline constexpr int kSelectedLabel = 1218;
inline constexpr int kSelectedText = 1217;
inline constexpr int kBrowse = 1220;
inline constexpr int kDescription = 1219;
inline constexpr int kList = 1036;
inline constexpr int kRemoveFromList = 32817;
}  // namespace restoresourceids

class CRestoreBackupSourcePage : public CMainPage, public IDriveEventListener {
public:
    using CBackupInformation = ::CBackupInformation;
    // Runs the password dialog (tests answer it); its result.
    using PasswordAsker = std::function<int(CCheckPasswordDlg& dialog)>;

    // The opener outlives the page.
    CRestoreBackupSourcePage(CKelvadApp& app, IRestoreSourceOpener& opener);
    ~CRestoreBackupSourcePage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // Forward: opens the chosen backup with its password; false keeps the page.
    bool OnLeavePage(bool forward) override;

    void OnMediaArrived(const std::u16string& root) override { OnDriveEvent(root); }
    void OnMediaRemoved(const std::u16string& root) override { OnDriveEvent(root); }
    void OnDeviceArrived(const std::u16string& root) override { OnDriveEvent(root); }
    void OnDeviceRemoved(const std::u16string& root) override { OnDriveEvent(root); }

    // The list's events as a user makes them (the tests send them too).
    void OnColumnClick(std::int32_t column);
    void OnListClick();
    void OnBrowse();
    // Removes the record of the row from the store ("Remove from List").
    void RemoveRow(std::int32_t row);

    void SetPasswordAsker(PasswordAsker asker) { m_passwordAsker = std::move(asker); }
    CRestoreSourceList& GetSourceList() { return m_list; }
    CPlaylistListCtrl& GetListControl() const { return *m_listCtrl; }
    wxStaticText& GetSelectedText() const { return *m_selectedText; }
    CResizeToFitButton& GetBrowseButton() const { return *m_browse; }
    const std::u16string& GetSelectedPath() const { return m_selectedPath; }
    const std::u16string& GetCustomPath() const { return m_customPath; }
    // The record index of the row, -1 for none.
    std::int32_t RecordOfRow(std::int32_t row) const;
    std::int32_t RowOfRecord(std::int32_t record) const;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void FillList();
    void RebuildRows();
    void UpdateSelection();
    void OnDriveEvent(const std::u16string& root);
    void OnContextMenu(wxListEvent& event);
    bool AskPassword();
    void ShowOpenError();
    void SaveSort();
    void StopListening();

    CKelvadApp& m_app;
    IRestoreSourceOpener& m_opener;
    CRestoreSourceList m_list;
    PasswordAsker m_passwordAsker;
    std::u16string m_selectedPath;
    std::u16string m_customPath;
    bool m_listening = false;

    wxStaticText* m_selectedLabel = nullptr;
    wxStaticText* m_selectedText = nullptr;
    CResizeToFitButton* m_browse = nullptr;
    wxStaticText* m_description = nullptr;
    CPlaylistListCtrl* m_listCtrl = nullptr;
};

struct SPageArgs;

// The page over the application's restore manager (role "CRestoreBackupSourcePage").
std::unique_ptr<IMainPage> makeRestoreBackupSourcePage(CKelvadApp& app, const SPageArgs& args);
