#pragma once
// The rip flow's page on which the user chooses the output format, the output folder and how
// the ripped folders and files are named. It shows the album's cover on a disc picture with
// the album artist and title, the codec's picture, a summary of the encoder settings and the
// folder preview, and opens the rip options dialog for the encoder settings.
//
// Every activation reloads the rip settings from storage and refreshes every control. The
// naming flags and the custom naming string are stored at once; the format is applied in
// memory when chosen and saved with the output folder when the page is left forward, after
// the folder was checked (made when only its last level is missing). Leaving backward stores
// nothing. Made once by the flow and kept by the application; GUI thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/mainwnd/MainPage.h"

class CBrowseFolder;
class CImageControl;
class CKelvadApp;
class CRipAudioContext;
class CRipFolderTreeControl;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class CRipOptionsPage : public CMainPage {
public:
    // Runs the folder dialog (set up with title, start path and flags) over the owner; the
    // result of CBrowseFolder::Browse.
    using FolderChooser = std::function<int(CBrowseFolder& dialog, wxWindow* owner)>;
    // Shows the placeholder menu (one item per placeholder, command ids from 500) and answers
    // the chosen command id, 0 when dismissed.
    using PlaceholderMenu = std::function<int(const std::vector<wxString>& labels)>;

    CRipOptionsPage(CKelvadApp& app, CRipAudioContext& context);
    ~CRipOptionsPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;

    void OnBrowse();
    void OnChangeOptions();
    void OnFormatChanged();
    void OnNamingOption(int id);
    void OnCustomize();
    void OnAddPlaceholder();
    void OnCustomNamingChanged();
    // Sets the disc picture from the settings' cover.
    void RefreshPictures();
    // Places the controls for the page's size.
    void LayoutControls();

    void SetFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }
    void SetPlaceholderMenu(PlaceholderMenu menu) { m_placeholderMenu = std::move(menu); }

    CRipAudioContext& GetContext() const { return m_context; }
    wxChoice& GetFormatList() const { return *m_format; }
    wxStaticText& GetSummary() const { return *m_summary; }
    wxStaticText& GetAlbumText() const { return *m_albumText; }
    wxTextCtrl& GetPathField() const { return *m_path; }
    wxTextCtrl& GetNamingField() const { return *m_namingString; }
    wxButton& GetBrowseButton() const { return *m_browse; }
    wxButton& GetChangeOptionsButton() const { return *m_changeOptions; }
    wxButton& GetAddPlaceholderButton() const { return *m_addPlaceholder; }
    wxCheckBox& GetCustomizeBox() const { return *m_customize; }
    // By control id: 1372, 1371 (folder), 1370, 1396, 1395 (file).
    wxCheckBox& GetNamingBox(int id) const;
    wxStaticBox& GetFileGroup() const { return *m_fileParamsGroup; }
    wxStaticBox& GetFolderGroup() const { return *m_pathParamsGroup; }
    CRipFolderTreeControl& GetPreview() const { return *m_preview; }
    CImageControl& GetCodecPicture() const { return *m_codecPicture; }
    CImageControl& GetCoverPicture() const { return *m_cover; }
    // The skin image name of the codec picture shown last.
    const std::u16string& GetCodecPictureName() const { return m_codecPictureName; }

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void UpdateControls();
    void UpdateSummary();
    void UpdateCodecIcon();
    void EnableNamingControls();
    void ApplyNamingString(bool writeBack);
    std::u16string ChoosePlaceholder();
    bool IsCustomNamingAvailable() const;
    std::int32_t SelectedFormat() const;

    CKelvadApp& m_app;
    CRipAudioContext& m_context;
    FolderChooser m_folderChooser;
    PlaceholderMenu m_placeholderMenu;
    std::u16string m_codecPictureName;
    bool m_updating = false;

    wxStaticBox* m_albumGroup = nullptr;
    CImageControl* m_cover = nullptr;
    wxStaticText* m_albumText = nullptr;
    wxStaticBox* m_outputGroup = nullptr;
    wxChoice* m_format = nullptr;
    wxStaticText* m_summary = nullptr;
    CImageControl* m_codecPicture = nullptr;
    wxButton* m_changeOptions = nullptr;
    wxStaticBox* m_folderGroup = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    CRipFolderTreeControl* m_preview = nullptr;
    wxStaticBox* m_pathParamsGroup = nullptr;
    wxCheckBox* m_folderAlbum = nullptr;
    wxCheckBox* m_folderArtist = nullptr;
    wxStaticBox* m_fileParamsGroup = nullptr;
    wxCheckBox* m_trackNumber = nullptr;
    wxCheckBox* m_fileArtist = nullptr;
    wxCheckBox* m_fileAlbum = nullptr;
    wxCheckBox* m_customize = nullptr;
    wxTextCtrl* m_namingString = nullptr;
    wxButton* m_addPlaceholder = nullptr;
};
