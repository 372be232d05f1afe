#pragma once
// The page on which the user chooses where a disc image is saved and in which
// of the engine's image formats, and for DVD-Video projects the disc size the
// image must fit. The dump flow offers the formats that can hold the source
// disc, the flows that write a project into an image file the project's
// formats; the page calls its format provider on every activation and Browse,
// and holds the formats only until it is left. Path, format and restriction are
// kept per project type in the section "DumpImage" and handed to the
// application (the image target) when the page is left in either direction.
// Made once by the flow and kept by the application; a child of the main
// window's page area. GUI thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/status/DumpImageOptionsRules.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"

class CKelvadApp;
class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace kelvat {
struct SFileRequest;
}

// The window ids of the page's controls.
namespace dumpoptionids {
inline constexpr int kDescription = 1110;
inline constexpr int kPathLabel = 1101;
inline constexpr int kPath = 1102;
inline constexpr int kBrowse = 1103;
inline constexpr int kFormatLabel = 1109;
inline constexpr int kFormats = 1108;
inline constexpr int kRestrictLabel = 1401;
inline constexpr int kRestriction = 1112;
inline constexpr int kNote = 1022;
}  // namespace dumpoptionids

class CDumpImageOptionsPage : public CMainPage {
public:
    // A new enumeration of the engine's image formats (vorx::IFileFormat) with
    // the caller's reference; none stands for an empty list.
    using FormatProvider = std::function<vorx::Ref<vorx::IEnum>()>;
    // Asks for the image file to save; the path, empty when nothing was chosen.
    using FileChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

    CDumpImageOptionsPage(CKelvadApp& app, FormatProvider provider);
    ~CDumpImageOptionsPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // Going forward the path is checked first (a file name, a folder that exists
    // or can be made, an existing file only when the user agrees to overwrite
    // it); false keeps the page.
    bool OnLeavePage(bool forward) override;

    void OnBrowse();
    void OnPathChanged();
    void OnFormatChanged();

    // Replaces the save dialog of Browse (tests answer it with a path).
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The size the image is restricted to when the page was last left (-1: none).
    std::int64_t GetRestrictedImageSize() const { return m_restrictedSize; }
    bool IsRestrictionEnabled() const { return m_restrictionEnabled; }
    const dumpimage::GroupCapacities& GetGroupCapacities() const { return m_capacities; }

    wxTextCtrl* GetPathBox() const { return m_path; }
    wxChoice* GetFormatList() const { return m_formats; }
    wxChoice* GetRestrictionList() const { return m_restriction; }
    wxStaticText* GetRestrictionLabel() const { return m_restrictLabel; }
    wxStaticText* GetNote() const { return m_note; }
    wxButton* GetBrowseButton() const { return m_browse; }

protected:
    void OnInitDialog() override;
    CKelvadApp& App() const { return m_app; }

private:
    void CreateControls();
    void ComputeGroupCapacities();
    void FillRestrictionCombo();
    void FillFormats(const vanto::String& storedFormat);
    void SelectStoredRestriction(const vanto::String& stored);
    bool CheckPath(const std::u16string& path);
    void StoreChoices(const std::u16string& path);
    void ReleaseFormats();
    vorx::IFileFormat* SelectedFormat() const;
    void Log(const std::u16string& line);

    CKelvadApp& m_app;
    FormatProvider m_provider;
    FileChooser m_chooser;
    bool m_restrictionEnabled = false;
    dumpimage::GroupCapacities m_capacities;
    std::int64_t m_restrictedSize = -1;
    // The format of each item of the format list, and the disc group of each item
    // of the restriction list (-1: no restriction).
    std::vector<vorx::Ref<vorx::IFileFormat>> m_formatItems;
    std::vector<int> m_restrictionGroups;

    wxStaticText* m_description = nullptr;
    wxStaticText* m_pathLabel = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    wxStaticText* m_formatLabel = nullptr;
    wxChoice* m_formats = nullptr;
    wxStaticText* m_restrictLabel = nullptr;
    wxChoice* m_restriction = nullptr;
    wxStaticText* m_note = nullptr;
};
