#pragma once
// The file-system page of the expert data disc: which file systems the disc carries (ISO 9660
// level, Joliet, UDF revision) and, when the disc is to be bootable, the El Torito boot image
// and its type. The choices are kept per project type in the section "FilesystemOptions" and
// read again on every activation; leaving the page, also backwards, stores them and hands them
// to the engine project's "Data" and "ElTorito" components. Made once by the flow and kept by
// the application; a child of the main window's page area. GUI thread.

#include <functional>
#include <string>

#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/taskpages/FilesystemOptionEntry.h"
#include "vanto/core/String.h"

class CKelvadApp;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace kelvat {
struct SFileRequest;
}
namespace vorx {
class IDataComponent;
}

// The window ids of the page's controls.
namespace fsoptionids {
inline constexpr int kFileSystemsGroup = 1270;
inline constexpr int kIsoLabel = 1376;
inline constexpr int kIsoCombo = 1277;
inline constexpr int kIsoDescription = 1279;
inline constexpr int kJolietLabel = 1377;
inline constexpr int kJolietCombo = 1282;
inline constexpr int kJolietDescription = 1280;
inline constexpr int kUdfLabel = 1378;
inline constexpr int kUdfCombo = 1278;
inline constexpr int kUdfDescription = 1281;
inline constexpr int kSeparator = 1375;
inline constexpr int kFileSizeNote = 1374;
inline constexpr int kBootGroup = 1274;
inline constexpr int kBootable = 1275;
inline constexpr int kBootPathLabel = 1283;
inline constexpr int kBootPath = 1276;
inline constexpr int kBrowse = 1103;
inline constexpr int kBootTypeLabel = 1300;
inline constexpr int kBootTypeCombo = 1301;
inline constexpr int kBootTypeDescription = 1284;
}  // namespace fsoptionids

class CFilesystemOptionsPage : public CMainPage {
public:
    // Asks for the boot image file; the path, empty when nothing was chosen.
    using FileChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

    explicit CFilesystemOptionsPage(CKelvadApp& app);

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // Refuses Next while the bootable box is ticked and the path names no file.
    bool CanGoNext() override;
    // Stores the choices and hands them to the engine project, in both directions.
    bool OnLeavePage(bool forward) override;

    // Replaces the module-keyed open dialog of Browse (tests answer it with a path).
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    wxChoice* GetIsoCombo() const { return m_iso; }
    wxChoice* GetJolietCombo() const { return m_joliet; }
    wxChoice* GetUdfCombo() const { return m_udf; }
    wxChoice* GetBootTypeCombo() const { return m_bootType; }
    wxStaticText* GetIsoDescription() const { return m_isoDescription; }
    wxStaticText* GetJolietDescription() const { return m_jolietDescription; }
    wxStaticText* GetUdfDescription() const { return m_udfDescription; }
    wxStaticText* GetBootTypeDescription() const { return m_bootTypeDescription; }
    wxStaticText* GetFileSizeNote() const { return m_fileSizeNote; }
    wxCheckBox* GetBootableBox() const { return m_bootable; }
    wxTextCtrl* GetBootPathBox() const { return m_bootPath; }
    wxButton* GetBrowseButton() const { return m_browse; }

protected:
    void OnInitDialog() override;

private:
    CKelvadApp& App() const { return m_app; }
    void CreateControls();
    void AnchorControls();
    void BindHandlers();

    // Fills the combo from the entries and selects the one the stored value names.
    void FillOptionCombo(wxChoice& combo, const FilesystemOptionList& entries,
                         const vanto::String& valueName);
    // Stores the selected entry's value (empty when nothing is selected) under the name.
    void SaveOptionCombo(const wxChoice& combo, const FilesystemOptionList& entries,
                         const vanto::String& valueName);
    // Hands the selected entry's value to the data component when it names a file system.
    void AddSelectedFilesystem(vorx::IDataComponent& data, const wxChoice& combo,
                               const FilesystemOptionList& entries);
    void FillIsoVersions();
    void FillJolietOptions();
    void FillUdfVersions();
    void FillBootImageTypes();

    // The selection of one of the three file-system lists changed (user or fill).
    void OnFilesystemChanged(fsoptions::EFsList list);
    void OnBootTypeChanged();
    void UpdateBootControls();
    void UpdateFileSizeNote();
    void OnBrowse();
    void ConfigureEngineProject();

    wxChoice* ComboOf(fsoptions::EFsList list) const;
    wxStaticText* DescriptionOf(fsoptions::EFsList list) const;
    const FilesystemOptionList& EntriesOf(fsoptions::EFsList list) const;
    static void ShowDescription(wxStaticText& label, const wxChoice& combo,
                                const FilesystemOptionList& entries);

    CKelvadApp& m_app;
    const fsoptions::SExplanations m_parts;
    FilesystemOptionList m_isoEntries;
    FilesystemOptionList m_jolietEntries;
    FilesystemOptionList m_udfEntries;
    FilesystemOptionList m_bootTypeEntries;
    fsoptions::CFilesystemChoices m_choices;
    FileChooser m_chooser;

    wxStaticBox* m_fileSystemsGroup = nullptr;
    wxStaticText* m_isoLabel = nullptr;
    wxChoice* m_iso = nullptr;
    wxStaticText* m_isoDescription = nullptr;
    wxStaticText* m_jolietLabel = nullptr;
    wxChoice* m_joliet = nullptr;
    wxStaticText* m_jolietDescription = nullptr;
    wxStaticText* m_udfLabel = nullptr;
    wxChoice* m_udf = nullptr;
    wxStaticText* m_udfDescription = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxStaticText* m_fileSizeNote = nullptr;
    wxStaticBox* m_bootGroup = nullptr;
    wxCheckBox* m_bootable = nullptr;
    wxStaticText* m_bootPathLabel = nullptr;
    wxTextCtrl* m_bootPath = nullptr;
    wxButton* m_browse = nullptr;
    wxStaticText* m_bootTypeLabel = nullptr;
    wxChoice* m_bootType = nullptr;
    wxStaticText* m_bootTypeDescription = nullptr;
};
