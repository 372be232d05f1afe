#pragma once
// CEditSimpleExclusionRuleDlg: the extensions of one extension-list rule. The list shows the
// desktop's file types and their categories (image, audio, video, text, compressed and system
// files); Add puts the chosen entry's extensions into the edit, where the user may also type
// extensions separated by ";". OK takes the edit's extensions, each once, or keeps the dialog
// open with a message when a piece holds a character no extension may hold or when no
// extension is left (a rule without extensions would exclude every file).
//
// The caller owns the dialog (on its stack), sets the extensions before ShowModal and reads
// them after wxID_OK. The file types are lent by the caller and outlive the dialog: when they
// are not loaded yet the dialog starts loading them on their worker, whose rows arrive as
// window message 1231 and fill the list while the dialog is open; closing the dialog stops the
// loading. GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>

class CFileAssociations;
class CFileTypeListCtrl;
class CWindowMessageEvent;
class wxButton;
class wxListCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// A file-type row is ready; lParam is its index.
inline constexpr std::uint32_t kMsgFileTypeRowReady = 1231;

class CEditSimpleExclusionRuleDlg : public wxDialog {
public:
    CEditSimpleExclusionRuleDlg(CFileAssociations& fileTypes, wxWindow* parent);
    ~CEditSimpleExclusionRuleDlg() override;

    // Each extension begins with a dot.
    void SetExtensions(std::vector<std::u16string> extensions);
    const std::vector<std::u16string>& GetExtensions() const { return m_extensions; }

    // Shows the extensions and the file types, runs the dialog, stops a running loading.
    int ShowModal() override;

    wxListCtrl& GetFileTypeList() const;
    wxTextCtrl& GetExtensionsEdit() const { return *m_edit; }
    wxButton& GetAddButton() const { return *m_add; }
    // The display text of a file-type row.
    wxString GetRowText(long row) const;
    int GetRowIcon(long row) const;

private:
    struct SRow {
        wxString text;
        int icon = -1;
    };
    friend class CFileTypeListCtrl;

    void CreateControls();
    void InitTexts();
    void ShowFileTypes();
    void AddFileTypeRow(int index);
    void OnRowReady(CWindowMessageEvent& event);
    void OnAdd();
    void OnOk();
    void StopFileTypes();

    CFileAssociations& m_fileTypes;
    std::vector<std::u16string> m_extensions;
    // The file-type rows, by index; filled on the GUI thread alone.
    std::vector<SRow> m_rows;
    bool m_listening = false;
    wxStaticBox* m_frame = nullptr;
    wxStaticText* m_fileTypeLabel = nullptr;
    CFileTypeListCtrl* m_list = nullptr;
    wxButton* m_add = nullptr;
    wxStaticText* m_extensionsLabel = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};
