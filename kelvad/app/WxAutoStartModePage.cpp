#include "kelvad/app/WxAutoStartModePage.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/DpiScaling.h"
#include "wxutil/WxText.h"

namespace kelvat {
namespace {

// The descriptions wrap at this width and keep at least the minimum, both at 96 DPI.
constexpr int kDescriptionWrap = 200;
constexpr int kDescriptionMinWidth = 250;

wxString text(const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(vanto::lookupText(vanto::String(key), vanto::String(english)));
}

wxBitmap loadPicture(const wxString& path) {
    // A missing or broken file leaves the picture empty; wx's own message box stays shut.
    const wxLogNull quiet;
    if (path.Lower().EndsWith(".png")) {
        return wxBitmap(path, wxBITMAP_TYPE_PNG);
    }
    const wxImage image(path, wxBITMAP_TYPE_ANY);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// One choice: the picture beside the bold radio button and its description below it.
wxSizer* choiceRow(wxWindow* page, wxStaticBitmap*& picture, const wxBitmap& bitmap,
                   wxRadioButton* radio, const wxString& description) {
    picture = new wxStaticBitmap(page, wxID_ANY, bitmap);
    wxFont bold = radio->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    radio->SetFont(bold);
    auto* const label = new wxStaticText(page, wxID_ANY, description);
    label->Wrap(vanto::gui::scaleToDpi(kDescriptionWrap));
    label->SetMinSize(wxSize(vanto::gui::scaleToDpi(kDescriptionMinWidth), -1));

    auto* const texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(radio, 0, wxBOTTOM, vanto::gui::scaleToDpi(6));
    texts->Add(label, 0, wxLEFT, vanto::gui::scaleToDpi(20));
    auto* const row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(picture, 0, wxALIGN_TOP | wxRIGHT, vanto::gui::scaleToDpi(12));
    row->Add(texts, 0, wxALIGN_TOP | wxTOP, vanto::gui::scaleToDpi(8));
    return row;
}

}  // namespace

wxBitmap CWxAutoStartModePageBase::loadSkinPicture(const std::vector<wxString>& folders,
                                                   const wxString& name) {
    for (const wxString& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        for (const char* extension : {"", ".jng", ".png"}) {
            const wxString path = folder + name + extension;
            if (!wxFileName::FileExists(path)) {
                continue;
            }
            wxBitmap bitmap = loadPicture(path);
            if (bitmap.IsOk()) {
                return bitmap;
            }
        }
    }
    return wxBitmap();
}

CWxAutoStartModePageBase::CWxAutoStartModePageBase(wxWindow* parent,
                                                   const std::vector<wxString>& skinFolders)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kPageWidth, kPageHeight),
              wxTAB_TRAVERSAL) {
    auto* const heading = new wxStaticText(
        this, wxID_ANY,
        text(u"CWxAutoStartModePage.Heading",
             u"Create data discs with interactive menus or simple autoplay disc!"));
    wxFont headingFont = heading->GetFont();
    headingFont.SetWeight(wxFONTWEIGHT_BOLD);
    headingFont.SetPointSize(headingFont.GetPointSize() + 2);
    heading->SetFont(headingFont);

    m_interactiveMenu = new wxRadioButton(
        this, wxID_ANY, text(u"CWxAutoStartModePage.InteractiveMenu", u"Interactive Menu"),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_autoplay =
        new wxRadioButton(this, wxID_ANY, text(u"CWxAutoStartModePage.Autoplay", u"Autoplay"));

    auto* const choices = new wxBoxSizer(wxHORIZONTAL);
    choices->Add(choiceRow(this, m_interactivePicture,
                           loadSkinPicture(skinFolders, "autorun_extended"), m_interactiveMenu,
                           text(u"CWxAutoStartModePage.InteractiveMenuText",
                                u"Build data discs with interactive, multi-page menus that start "
                                u"automatically when the disc is inserted - for example for "
                                u"collections of programs on a portable disc.")),
                 0, wxRIGHT, vanto::gui::scaleToDpi(48));
    choices->Add(choiceRow(
        this, m_autoplayPicture, loadSkinPicture(skinFolders, "autorun_simple"), m_autoplay,
        text(u"CWxAutoStartModePage.AutoplayText",
             u"Create auto-starting discs without menu. Just choose a file and a "
             u"Icon to start/show when disc is inserted.")));

    auto* const page = new wxBoxSizer(wxVERTICAL);
    page->Add(heading, 0, wxALL, vanto::gui::scaleToDpi(24));
    page->Add(choices, 0, wxLEFT | wxRIGHT, vanto::gui::scaleToDpi(48));
    SetSizer(page);

    m_interactiveMenu->Bind(wxEVT_RADIOBUTTON,
                            [this](wxCommandEvent& event) { onInteractiveMenu(event); });
    m_autoplay->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) { onAutoplay(event); });
    Layout();
}

CWxAutoStartModePage::CWxAutoStartModePage(wxWindow* parent,
                                           const std::vector<wxString>& skinFolders)
    : CWxAutoStartModePageBase(parent, skinFolders), m_owner(parent) {
    update();
}

void CWxAutoStartModePage::update() {
    (m_simpleMode ? m_autoplay : m_interactiveMenu)->SetValue(true);
}

void CWxAutoStartModePage::onInteractiveMenu(wxCommandEvent&) {
    m_simpleMode = false;
}

void CWxAutoStartModePage::onAutoplay(wxCommandEvent&) {
    m_simpleMode = true;
}

}  // namespace kelvat
