/*
 * Builds the page's window tree once, from the outside in: splitter, its two panes, the options
 * panel, then the categories panel. Windows belong to their wx parents and sizers to the windows
 * they are set on, so the members are plain pointers and nothing is deleted here. The left pane
 * stays empty until something is added to its sizer. Clicks on the radio buttons reach a virtual
 * handler through a private forwarder, bound at the end of the constructor and unbound in the
 * destructor.
 */
#include "backupsyncerlib/CommonSettingsPanelBase.h"

namespace backupsyncerlib {

CCommonSettingsPanelBase::CCommonSettingsPanelBase(wxWindow* parent, wxWindowID id,
                                                   const wxPoint& position, const wxSize& size,
                                                   long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name) {
    auto* const mainSizer = new wxBoxSizer(wxVERTICAL);
    m_splitter = new common::components::wx::CSplitterWindow(this, wxID_ANY, wxDefaultPosition,
                                                             wxDefaultSize, wxSP_3D, "splitter");
    // A minimum above zero keeps the user from dragging the sash to an edge, which would close a
    // pane.
    m_splitter->SetMinimumPaneSize(150);

    m_treePanel =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_treeSizer = new wxBoxSizer(wxVERTICAL);
    m_treePanel->SetSizer(m_treeSizer);

    m_rightPanel =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const rightSizer = new wxBoxSizer(wxVERTICAL);
    // This stretching spacer and its twin below the options share the spare height equally, which
    // keeps the options vertically centred.
    rightSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_optionsPanel =
        new wxPanel(m_rightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_optionsSizer = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts the group and the next radio button joins it by being created after it
    // without the style, so the creation order matters.
    m_allTypesRadio =
        new CSelectCategoryRadioButton(m_optionsPanel, kAllTypesId, "Backup all file types",
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_allTypesRadio->SetValue(true);
    m_optionsSizer->Add(m_allTypesRadio, 0, wxEXPAND | wxALL, 0);
    m_selectedTypesRadio = new CSelectCategoryRadioButton(m_optionsPanel, kSelectedTypesId,
                                                          "Backup the selected types only");
    m_optionsSizer->Add(m_selectedTypesRadio, 0, wxEXPAND | wxALL, 0);

    m_categoriesPanel =
        new wxPanel(m_optionsPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The panel, the headline and the buttons are each disabled on their own. Enabling the panel
    // alone therefore leaves its children greyed; whoever switches the categories on has to enable
    // them too.
    m_categoriesPanel->Enable(false);
    m_categoriesSizer = new wxBoxSizer(wxVERTICAL);
    m_headline =
        new wxStaticText(m_categoriesPanel, wxID_ANY, "Select categories", wxDefaultPosition,
                         wxDefaultSize, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    m_headline->Wrap(-1);
    m_headline->SetFont(wxNORMAL_FONT->Bold());
    m_headline->Enable(false);
    // Stretched over the panel, the text centred in it.
    m_categoriesSizer->Add(m_headline, 0, wxEXPAND | wxALL, 5);
    // Each call also appends the button to the sizer, so the order of the calls is the order on
    // the screen.
    const auto category = [this](int id, const char* label) {
        auto* const button = new CSelectCategoryToggleButton(m_categoriesPanel, id, label);
        button->Enable(false);
        m_categoriesSizer->Add(button, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
        return button;
    };
    m_imagesButton = category(kImagesId, "Images");
    m_musicButton = category(kMusicId, "Music");
    m_videosButton = category(kVideosId, "Videos");
    m_documentsButton = category(kDocumentsId, "Documents");
    m_categoriesPanel->SetSizer(m_categoriesSizer);
    m_optionsSizer->Add(m_categoriesPanel, 1, wxEXPAND | wxTOP, 25);
    m_optionsPanel->SetSizer(m_optionsSizer);
    rightSizer->Add(m_optionsPanel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    rightSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_rightPanel->SetSizer(rightSizer);

    m_splitter->SplitVertically(m_treePanel, m_rightPanel);
    mainSizer->Add(m_splitter, 1, wxEXPAND, 0);
    SetSizer(mainSizer);
    Layout();
    m_allTypesRadio->Bind(wxEVT_RADIOBUTTON, &CCommonSettingsPanelBase::forwardSelection, this);
    m_selectedTypesRadio->Bind(wxEVT_RADIOBUTTON, &CCommonSettingsPanelBase::forwardSelection,
                               this);
}

CCommonSettingsPanelBase::~CCommonSettingsPanelBase() {
    // Unbind finds the handler only with the same event, method and object as in Bind. The radio
    // buttons still exist here, as wx destroys the children later, in the base class destructor.
    m_allTypesRadio->Unbind(wxEVT_RADIOBUTTON, &CCommonSettingsPanelBase::forwardSelection, this);
    m_selectedTypesRadio->Unbind(wxEVT_RADIOBUTTON, &CCommonSettingsPanelBase::forwardSelection,
                                 this);
}

}  // namespace backupsyncerlib
