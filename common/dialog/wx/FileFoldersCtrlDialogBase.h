#pragma once

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/modalframe/wx/ModalFrame.h"

namespace common::components::wx {
class CSplitterWindow;
}

namespace common::dialog::wx {

// The window layout of the file and folder dialog: the breadcrumb slot and the two bitmap
// buttons (parent folder, new folder) on top; a splitter with the category bar and the tree
// slot on the left and the list slot on the right, beside the preview slot; the "File name:"
// and "Files of type:" rows with OK and Cancel below. The trees, lists and the breadcrumb go
// into the slots' sizers; the derived dialog brings them and all behaviour through the twelve
// handlers, which the layout connects to its controls and disconnects again before it goes.
//
// A modal frame owned by wx (ended by Destroy); the controls are its children. GUI thread only.
class CFileFoldersCtrlDialogBase : public common::modalframe::wx::CModalFrame {
public:
    CFileFoldersCtrlDialogBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxString& title = wxEmptyString,
                               const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxSize(770, 514),
                               long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~CFileFoldersCtrlDialogBase() override;

    CFileFoldersCtrlDialogBase(const CFileFoldersCtrlDialogBase&) = delete;
    CFileFoldersCtrlDialogBase& operator=(const CFileFoldersCtrlDialogBase&) = delete;

protected:
    virtual void onParentFolderClicked(wxCommandEvent& event) = 0;
    virtual void onParentFolderUpdate(wxUpdateUIEvent& event) = 0;
    virtual void onNewFolderClicked(wxCommandEvent& event) = 0;
    virtual void onNewFolderUpdate(wxUpdateUIEvent& event) = 0;
    virtual void onFileNameEnter(wxCommandEvent& event) = 0;
    virtual void onFileNameUpdate(wxUpdateUIEvent& event) = 0;
    virtual void onOk(wxCommandEvent& event) = 0;
    virtual void onOkUpdate(wxUpdateUIEvent& event) = 0;
    virtual void onFilterSelected(wxCommandEvent& event) = 0;
    virtual void onFilterUpdate(wxUpdateUIEvent& event) = 0;
    virtual void onCancel(wxCommandEvent& event) = 0;
    virtual void onCancelUpdate(wxUpdateUIEvent& event) = 0;

    wxPanel* m_breadcrumbPanel;
    wxBitmapButton* m_parentFolderButton;
    wxBitmapButton* m_newFolderButton;
    common::components::wx::CSplitterWindow* m_splitter;
    wxPanel* m_leftPane;
    wxPanel* m_categoryBar;
    wxPanel* m_treePanel;
    wxPanel* m_rightPane;
    wxPanel* m_previewPanel;
    wxStaticText* m_fileNameLabel;
    wxTextCtrl* m_fileNameField;
    wxButton* m_okButton;
    wxStaticText* m_filterLabel;
    wxComboBox* m_filterChoice;
    wxButton* m_cancelButton;

private:
    void connectHandlers(bool connect);
};

}  // namespace common::dialog::wx
