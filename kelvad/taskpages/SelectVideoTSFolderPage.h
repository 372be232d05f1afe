#pragma once
// The first page of the VIDEO_TS (mode 1) and BDMV (mode 2) folder projects: the disc title,
// the folder that holds the finished video files (typed, browsed or dropped onto the page) and
// the skin's picture of the mode. The folder and the title go to the project manager of the
// mode; the folder also stays in the mode's setting. A VIDEO_TS folder is checked by the page's
// callback, a BDMV folder by the BDMV manager from the page's own Next check. Made once per mode
// by the flows and kept by the application. GUI thread.

#include <functional>
#include <memory>
#include <string>

#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/mainwnd/MainPage.h"

class CImageControl;
class CKelvadApp;
class IVideoFolderManager;
class wxButton;
class wxDropFilesEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The window ids of the page's controls.
namespace videotsids {
inline constexpr int kTitleGroup = 1389;
inline constexpr int kTitleLabel = 1063;
inline constexpr int kTitle = 1062;
inline constexpr int kFolderGroup = 1390;
inline constexpr int kPicture = 1163;
inline constexpr int kDescription = 1160;
inline constexpr int kInfo = 1161;
inline constexpr int kFolder = 1162;
inline constexpr int kFolderLabel = 1101;
inline constexpr int kBrowse = 1103;
}  // namespace videotsids

class CSelectVideoTSFolderPage : public CMainPage {
public:
    static constexpr int kModeVideoTS = 1;
    static constexpr int kModeBdmv = 2;

    // The folder dialog of Browse: it shows the selected folder's path as its status text and
    // lets every file-system folder be chosen (the content is checked on Next).
    class CBrowseVideoTSFolder final : public CBrowseFolder {
    public:
        void OnSelChanged(const SBrowseItem& item) override;
    };
    // Runs the folder dialog over the page; kBrowseChosen with the folder in the dialog's path.
    // Tests answer it in place of the modal dialog.
    using BrowseRunner = std::function<int(CBrowseVideoTSFolder& dialog, wxWindow* owner)>;

    CSelectVideoTSFolderPage(CKelvadApp& app, int mode);

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The folder field becomes the manager's folder.
    void CommitToProject() override;
    // Mode 2: the BDMV manager checks the folder (true without a BDMV manager); mode 1: true.
    bool CanGoNext() override;
    // "selectvideotsfolder" or "selectvideotsfolderbluray" from the skin.
    void LoadSkinImages() override;

    int GetMode() const { return m_mode; }
    // The text of the folder field.
    virtual std::u16string GetFolderPath() const;
    void SetFolderPath(const std::u16string& path);

    // Browse: the dialog's choice becomes the folder field when it is an existing folder, else
    // the page says that the selection is not a valid folder.
    void OnBrowse();
    void SetBrowseRunner(BrowseRunner runner) { m_browse = std::move(runner); }
    // The first name of the list that is not empty goes into the folder field (a drop).
    void TakeDroppedFiles(const wxArrayString& names);
    // The title field lost the focus: a changed title goes to the manager and marks the
    // project modified.
    void OnLabelKillFocus();

    wxTextCtrl* GetTitleBox() const { return m_title; }
    wxTextCtrl* GetFolderBox() const { return m_folder; }
    wxButton* GetBrowseButton() const { return m_browseButton; }
    wxStaticText* GetDescription() const { return m_description; }
    wxStaticText* GetFolderLabel() const { return m_folderLabel; }
    wxStaticBox* GetTitleGroup() const { return m_titleGroup; }
    CImageControl* GetPicture() const { return m_picture; }

protected:
    void OnInitDialog() override;

private:
    // The manager of the mode, none when the application has none (or it is not a folder
    // manager).
    IVideoFolderManager* Manager() const;
    void OnDropFiles(wxDropFilesEvent& event);

    CKelvadApp& m_app;
    const int m_mode;
    BrowseRunner m_browse;
    wxStaticBox* m_titleGroup = nullptr;
    wxStaticText* m_titleLabel = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxStaticBox* m_folderGroup = nullptr;
    CImageControl* m_picture = nullptr;
    wxStaticText* m_description = nullptr;
    wxStaticText* m_info = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxStaticText* m_folderLabel = nullptr;
    wxButton* m_browseButton = nullptr;
};
