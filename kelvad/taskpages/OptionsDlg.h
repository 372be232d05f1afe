#pragma once
// The write-options dialog behind the insert-and-options page's "Change Options..." button.
// It edits a clone of the application's engine write options (speed, simulate, verify,
// finalize, write mode, cache, format) together with the job-wide settings (copies, shut down
// and play a sound after burning, folder splitting of a disc-spanning project) and applies all
// of it only on OK: Cancel or closing the window leaves the application's options and settings
// as they were. Which values the inserted medium allows comes from the application's
// options-filter provider; an option the filter does not offer with both values has no row.
//
// Made on the page's stack for one question: construct, DoModal, GetFilter, destroy. The
// dialog holds one reference to each engine object it uses; every one is let go when DoModal
// returns, the filter when the dialog is destroyed. A current drive must exist. GUI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "vanto/core/String.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class CKelvadApp;
class CDiscWriterOptionCheckbox;
class COptionCheckboxBase;
class CFilterProviderListenerFace;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

namespace vorx {
class IDrive;
class IProject;
}  // namespace vorx

// The folder splitting of a disc-spanning project as its manager keeps it: bit 0 of the state
// is splitting on, bit 1 means it is fixed and can no longer change. The dialog offers the
// folder-splitting checkbox only when one is set for a disc-spanning project.
class IFolderSplitting {
public:
    static constexpr std::int32_t kSplittingOn = 0x1;
    static constexpr std::int32_t kSplittingFixed = 0x2;

    virtual ~IFolderSplitting() = default;
    virtual std::int32_t GetFolderSplittingState() const = 0;
    virtual void SetFolderSplitting(bool on) = 0;
};

class COptionsDlg : public wxDialog {
public:
    // Window ids of the rows made at run time: engine checkboxes from kIdFirstOption on in the
    // order they are shown, the plain ones at kIdFirstPlain + kind.
    static constexpr int kIdFirstOption = 1200;
    static constexpr int kIdFirstPlain = 1215;
    static constexpr int kIdLastCheckbox = 1220;
    static constexpr int kIdBrowseSound = 1221;
    static constexpr int kIdDefaultTone = 1222;
    static constexpr int kIdWriteSpeed = 1013;
    static constexpr int kIdWriteSpeedLabel = 1014;
    static constexpr int kIdCopies = 1040;
    // Kinds of the plain checkboxes.
    static constexpr int kPlainShutDown = 0;
    static constexpr int kPlainPlaySound = 1;
    static constexpr int kPlainFolderSplitting = 2;
    // The highest number of copies.
    static constexpr int kMaxCopies = 999;

    // What the sound file's Browse button asks the user: the file chosen, empty when cancelled.
    using SoundFileChooser =
        std::function<vanto::String(wxWindow& parent, const vanto::String& current)>;

    // Reads the copies, the shut-down flag and the play-sound flag with its sound file from
    // the application's global options. writeSpeeds is the drive's list of write speeds
    // (write-speed descriptors) for the inserted medium, or none.
    COptionsDlg(CKelvadApp& app, wxWindow* parent, vorx::Ref<vorx::IEnum> writeSpeeds);
    ~COptionsDlg() override;
    COptionsDlg(const COptionsDlg&) = delete;
    COptionsDlg& operator=(const COptionsDlg&) = delete;

    // Runs the dialog; on OK the clone's options go into the application's write options and
    // the job-wide settings to the global options (the after-burning ones only when their rows
    // were shown). Answers wxID_OK or wxID_CANCEL.
    int DoModal();
    // The options filter the dialog used, with a new reference, or none.
    vorx::Ref<vorx::IOptionsFilter> GetFilter() const;

    // The folder splitting of the running disc-spanning project (none: no such row).
    void SetFolderSplitting(IFolderSplitting* splitting) { m_folderSplitting = splitting; }
    // Replaces the module-keyed open dialog of Browse (tests answer it with a path).
    void SetSoundFileChooser(SoundFileChooser chooser) { m_chooseSound = std::move(chooser); }

    // -- The dialog's parts while it runs --
    wxChoice* GetWriteSpeedList() const { return m_writeSpeeds; }
    wxSpinCtrl* GetCopiesControl() const { return m_copies; }
    // The engine checkboxes shown, in their order.
    const std::vector<std::unique_ptr<CDiscWriterOptionCheckbox>>& GetOptionCheckboxes() const {
        return m_optionCheckboxes;
    }
    // The plain checkbox of the kind, none when it is not shown.
    COptionCheckboxBase* GetPlainCheckbox(int kind) const;
    wxTextCtrl* GetSoundField() const { return m_soundField; }
    wxButton* GetBrowseButton() const { return m_browse; }
    wxButton* GetDefaultToneButton() const { return m_defaultTone; }
    // The clone the dialog edits (none outside a run).
    const vorx::Ref<vorx::IOptions>& GetEditedOptions() const { return m_clone; }
    const vanto::String& GetChosenSoundFile() const { return m_chosenSoundFile; }
    std::int32_t GetCopyCount() const { return m_copyCount; }

    // -- Commands (what the controls' events call) --
    void OnCheckboxCommand(int id);
    void OnBrowseSound();
    void OnDefaultTone();
    void OnWriteSpeedChanged();
    // Takes the dialog's state and closes it with OK, unless the sound file is missing.
    void OnOK();

private:
    void OnInitDialog();
    void OnFilterChanged(vorx::IOptionsFilterProvider* provider);
    void FillWriteSpeeds();
    wxCheckBox* CreateCheckboxWindow(int id, bool twoLines);
    void AddCheckboxRow(wxCheckBox& box);
    void AddOptionCheckbox(std::unique_ptr<CDiscWriterOptionCheckbox> checkbox, bool twoLines);
    void AddPlainCheckbox(std::unique_ptr<COptionCheckboxBase> checkbox, int kind, bool twoLines);
    void AddSeparatorRow();
    void AddCopiesRow();
    void AddDiscSpanningCheckbox();
    void AddAfterBurningRows();
    bool HasSoundRow() const;
    void ShowSoundFile();
    void EnableSoundButtons(bool on);
    void Apply();
    // Lets go of what a run holds; ReleaseAll also of the speed list.
    void ReleaseRun();
    void ReleaseAll();
    int CharHeight() const;

    CKelvadApp& m_app;
    std::vector<std::unique_ptr<CDiscWriterOptionCheckbox>> m_optionCheckboxes;
    std::map<int, std::unique_ptr<COptionCheckboxBase>> m_plainCheckboxes;
    // Layout of the rows: the gap between rows and the margins (DPI-scaled pixels), the top of
    // the next row and of the row made last.
    int m_gap = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_rowY = 0;
    int m_previousRowY = 0;
    vorx::Ref<vorx::IEnum> m_speedList;
    std::int32_t m_copyCount = 1;
    bool m_shutDown = false;
    bool m_playSound = false;
    bool m_folderSplittingOn = false;
    vanto::String m_acceptedSoundFile;
    vanto::String m_chosenSoundFile;
    bool m_hasCopiesRow = false;
    // Whether OK found the shut-down and the play-sound rows, whose settings it then applies.
    bool m_hadShutDownRow = false;
    bool m_hadSoundRow = false;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxChoice* m_writeSpeeds = nullptr;
    wxStaticText* m_writeSpeedLabel = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_defaultTone = nullptr;
    wxSpinCtrl* m_copies = nullptr;
    wxTextCtrl* m_soundField = nullptr;
    std::int32_t m_discType = -1;
    vorx::Ref<vorx::IDrive> m_drive;
    vorx::Ref<vorx::IOptions> m_clone;
    vorx::Ref<vorx::IOptions> m_writeOptions;
    vorx::Ref<vorx::IOptionsFilterProvider> m_provider;
    vorx::Ref<vorx::IOptionsFilter> m_filter;
    vorx::Ref<vorx::IProject> m_project;
    vorx::Ref<CFilterProviderListenerFace> m_providerListener;
    IFolderSplitting* m_folderSplitting = nullptr;
    SoundFileChooser m_chooseSound;
};
