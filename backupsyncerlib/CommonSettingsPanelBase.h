#pragma once
// The layout of the wizard's common-settings page: the source tree on the left, the file-type
// choice on the right.

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "backupsyncerlib/WizardControls.h"
#include "common/components/wx/SplitterWindow.h"

namespace backupsyncerlib {

// The common-settings page's windows: a vertical split with treePanel (the tree goes into its
// sizer) on the left and, centred on the right, the two file-type radio buttons (ids 1000
// all types, selected at first; 1001 the selected types) over categoriesPanel with its
// headline and the four category buttons (ids 1002-1005: images, music, videos, documents),
// which start disabled. Both radio buttons' selection goes to onFileTypeModeSelected, which by
// default lets the event go on. Owned by its parent window; GUI thread only.
class CCommonSettingsPanelBase : public wxPanel {
public:
    static constexpr int kAllTypesId = 1000;
    static constexpr int kSelectedTypesId = 1001;
    static constexpr int kImagesId = 1002;
    static constexpr int kMusicId = 1003;
    static constexpr int kVideosId = 1004;
    static constexpr int kDocumentsId = 1005;

    explicit CCommonSettingsPanelBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxPoint& position = wxDefaultPosition,
                                      const wxSize& size = wxDefaultSize,
                                      long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                                      const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CCommonSettingsPanelBase() override;

    common::components::wx::CSplitterWindow* getSplitter() const { return m_splitter; }
    CSelectCategoryRadioButton* getAllTypesRadio() const { return m_allTypesRadio; }
    CSelectCategoryRadioButton* getSelectedTypesRadio() const { return m_selectedTypesRadio; }
    wxPanel* getCategoriesPanel() const { return m_categoriesPanel; }
    wxStaticText* getHeadline() const { return m_headline; }
    CSelectCategoryToggleButton* getImagesButton() const { return m_imagesButton; }
    CSelectCategoryToggleButton* getMusicButton() const { return m_musicButton; }
    CSelectCategoryToggleButton* getVideosButton() const { return m_videosButton; }
    CSelectCategoryToggleButton* getDocumentsButton() const { return m_documentsButton; }

protected:
    virtual void onFileTypeModeSelected(wxCommandEvent& event) { event.Skip(); }

    common::components::wx::CSplitterWindow* m_splitter = nullptr;
    wxPanel* m_treePanel = nullptr;
    wxBoxSizer* m_treeSizer = nullptr;
    wxPanel* m_rightPanel = nullptr;
    wxPanel* m_optionsPanel = nullptr;
    wxBoxSizer* m_optionsSizer = nullptr;
    CSelectCategoryRadioButton* m_allTypesRadio = nullptr;
    CSelectCategoryRadioButton* m_selectedTypesRadio = nullptr;
    wxPanel* m_categoriesPanel = nullptr;
    wxBoxSizer* m_categoriesSizer = nullptr;
    wxStaticText* m_headline = nullptr;
    CSelectCategoryToggleButton* m_imagesButton = nullptr;
    CSelectCategoryToggleButton* m_musicButton = nullptr;
    CSelectCategoryToggleButton* m_videosButton = nullptr;
    CSelectCategoryToggleButton* m_documentsButton = nullptr;

private:
    void forwardSelection(wxCommandEvent& event) { onFileTypeModeSelected(event); }
};

}  // namespace backupsyncerlib
