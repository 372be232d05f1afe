#pragma once
// CSimpleExclusionRulesDlg: the backup's built-in exclusions and extension-list rules, one row
// each with its description and icon, and New, Edit, Remove, Default Rules and Close. New and
// Edit open CEditSimpleExclusionRuleDlg; Remove and Default Rules ask first. Every change goes
// to the backup's rule list at once (no undo). The user's own include and exclude rules of the
// selection tree are not listed and never changed here.
//
// The caller owns the dialog and the rules, which outlive it. The dialog owns the file types
// it lends its edit dialogs, so they are read once per rules dialog; destroying it stops a
// running read. GUI thread only.

#include <memory>

#include <wx/dialog.h>

#include "kelvad/backup/FileAssociations.h"
#include "kelvad/backup/exclusions/ExclusionRuleRows.h"

class CBackupRules;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CSimpleExclusionRulesDlg : public wxDialog {
public:
    // The file types of the desktop's MIME database unless a source is given.
    CSimpleExclusionRulesDlg(CBackupRules& rules, wxWindow* parent,
                             std::shared_ptr<const IFileTypeSource> fileTypes = nullptr);
    ~CSimpleExclusionRulesDlg() override;

    wxListCtrl& GetRuleList() const { return *m_list; }
    const CExclusionRuleRows& GetRows() const { return m_rows; }
    CFileAssociations& GetFileTypes() { return m_fileTypes; }
    // The selected row, -1 for none.
    int GetSelectedRow() const;

private:
    void CreateControls();
    void InitTexts();
    void FillList();
    // Inserts the row at the end when it is new, else sets its text and icon.
    void SetRow(int row);
    void UpdateButtons();
    void OnNew();
    void OnEdit();
    void OnRemove();
    void OnDefaultRules();

    CExclusionRuleRows m_rows;
    CFileAssociations m_fileTypes;
    wxStaticText* m_description = nullptr;
    wxListCtrl* m_list = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_default = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_close = nullptr;
};
