#pragma once
// The choice of the sound played when a write has finished: the chosen file (shortened to fit
// its field), "Browse..." for an audio file (or any file) through the module-keyed open
// dialog "OptionDlgShutDownSound", and "Default Tone" for the program's own tone. OK and
// Cancel end it; GetPath answers the file chosen. Made on the caller's stack for one modal
// run; GUI thread only.

#include <functional>
#include <string>

#include <wx/dialog.h>

class CKelvadApp;
class wxButton;
class wxStaticText;
class wxTextCtrl;
namespace kelvat {
struct SFileRequest;
}

class CPlaySoundAfterBurnDlg : public wxDialog {
public:
    static constexpr int kIdLabel = 1484;
    static constexpr int kIdPath = 1483;
    static constexpr int kIdBrowse = 1182;
    static constexpr int kIdDefaultTone = 1183;

    // Asks for one file; empty when nothing was chosen. The program's open dialog unless set.
    using FileChooser = std::function<std::u16string(const kelvat::SFileRequest&, int folder)>;

    CPlaySoundAfterBurnDlg(CKelvadApp& app, wxWindow* parent, std::u16string path);

    const std::u16string& GetPath() const { return m_path; }
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The path in the field, shortened with "..." to the field's width.
    void ShowPath();
    void OnBrowse();
    void OnDefaultTone();

    wxTextCtrl& GetPathField() { return *m_pathField; }
    wxButton& GetBrowseButton() { return *m_browse; }
    wxButton& GetDefaultToneButton() { return *m_defaultTone; }
    wxButton& GetOkButton() { return *m_ok; }
    wxButton& GetCancelButton() { return *m_cancel; }

private:
    void OnInitDialog();

    CKelvadApp& m_app;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_pathField = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_defaultTone = nullptr;
    std::u16string m_path;
    FileChooser m_chooser;
};

// The open request of "Browse...": "Select Audio File", the audio types and all files, the
// path as its start and the remembered place "OptionDlgShutDownSound".
kelvat::SFileRequest soundFileRequest(const std::u16string& path);
