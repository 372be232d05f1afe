#pragma once
// The appearance dialog: the skins as tiles of a scrolling strip under the page bar, with the
// buttons to create, delete, import and export skins and to open the download page. The
// window only shows the model's state and hands it the user's clicks; the model does the
// work through the skin manager. Laid out in dialog units. GUI thread, modal.

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "kelvad/skindlg/SkinSelectionModel.h"

class wxButton;
class wxScrollBar;
class wxStaticBox;
class CPagebar;
class CTransparentStatic;

// The commands of the dialog's buttons.
inline constexpr int kSkinDlgImport = 1182;
inline constexpr int kSkinDlgExport = 1462;
inline constexpr int kSkinDlgDelete = 1460;
inline constexpr int kSkinDlgCreate = 1461;
inline constexpr int kSkinDlgDownload = 1183;

class CSkinSelectionDlg : public wxDialog, private ISkinSelectionView {
public:
    class CPreviewWnd;

    CSkinSelectionDlg(CSkinManager& manager, wxWindow* parent);
    ~CSkinSelectionDlg() override;

    bool Init(const vanto::P<CSkinArray>& skins, bool manageable, bool canCreate, bool canDelete);
    void SetImportFile(const std::u16string& path) { m_model.SetImportFile(path); }
    void OpenDownloadOnShow() { m_model.OpenDownloadOnShow(); }
    vanto::String GetSelectedGuid() const { return m_model.GetSelectedGuid(); }
    CSkinSelectionModel& GetModel() { return m_model; }

    // Imports a package file, as the Import button does after its file dialog.
    void ImportSkinFile(const std::u16string& path) { m_model.ImportSkinFile(path); }
    // Opens the download page: the skin server's page in the web-browser dialog unless
    // another action is set.
    void SetDownloadAction(std::function<void(CSkinSelectionDlg&)> action) {
        m_download = std::move(action);
    }
    void OnDowloadSkins();

    // The own-skin editor (the own-skin dialogs unless another is set) and the file choices
    // (the program's file dialogs unless set).
    using EditorRunner = std::function<vanto::P<CUserSkinInfo>(
        wxWindow* parent, int editor, const vanto::P<vanto::gui::IImage>& background,
        const vanto::String& overlay)>;
    void SetEditorRunner(EditorRunner runner) { m_editor = std::move(runner); }
    using FileChooser = std::function<std::u16string(bool save)>;
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    wxWindow* GetPreview() const;
    wxScrollBar* GetScrollBar() const { return m_scrollBar; }
    wxButton* GetButton(int command) const;

private:
    std::u16string ChooseExportFile() override;
    std::u16string ChooseImportFile() override;
    vanto::P<CUserSkinInfo> RunSkinEditor(int editor,
                                          const vanto::P<vanto::gui::IImage>& background,
                                          const vanto::String& overlayPath) override;
    void RefreshPreview() override;
    void ControlsChanged() override;

    void CreateControls();
    void ApplyTexts();
    void ShowButtons();
    void OnScroll(wxScrollEvent& event);
    void OnActivate(wxActivateEvent& event);

    CSkinSelectionModel m_model;
    CPagebar* m_titleBar = nullptr;
    CTransparentStatic* m_description = nullptr;
    wxWindow* m_frame = nullptr;
    CPreviewWnd* m_preview = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
    wxButton* m_ok = nullptr;
    EditorRunner m_editor;
    FileChooser m_chooser;
    std::function<void(CSkinSelectionDlg&)> m_download;
};

// The skin manager's appearance dialog: a CSkinSelectionDlg over the parent the function
// gives, with the download page when a download action is given.
SkinSelectionDialog makeSkinSelectionDialog(
    std::function<wxWindow*()> parent, std::function<void(CSkinSelectionDlg&)> prepare = nullptr);
