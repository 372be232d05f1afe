/*
 * Builds the page on which the user picks an interactive menu or a plain autoplay disc. The base
 * class lays out the controls with empty pictures and binds the radio buttons; the derived class
 * then loads the skin pictures, wraps the descriptions to them and lays the page out again. The
 * choice lives in m_simpleMode: a click changes it through the overridden handlers, while update
 * carries it back to the buttons. After setMode, update must be called for the buttons to follow.
 */
#include "kelvad/app/WxAutoStartModePage.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "vanto/gui/DpiScaling.h"
#include "wxutil/LanguageManager.h"

namespace kelvat {
namespace {

// The narrowest width a description wraps to, at 96 DPI.
constexpr int kDescriptionMinWrap = 300;

wxString translated(const char* english) {
    return wxString(wxutil::translateEnglishText(english));
}

int scaled(int value) {
    return vanto::gui::scaleToDpi(value);
}

wxBitmap loadPicture(const wxString& path) {
    // A missing or broken file leaves the picture empty; wx's own message box stays shut.
    const wxLogNull quiet;
    // The lower-cased comparison also accepts ".PNG". Other names, including those without an
    // extension, go through wxImage, which detects the format from the file's content.
    if (path.Lower().EndsWith(".png")) {
        return wxBitmap(path, wxBITMAP_TYPE_PNG);
    }
    const wxImage image(path, wxBITMAP_TYPE_ANY);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxRadioButton* boldRadioButton(wxWindow* parent, const wxString& label) {
    auto* const radio =
        new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0);
    radio->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                          wxFONTWEIGHT_BOLD, false, wxEmptyString));
    return radio;
}

// One choice's column: the radio button, its picture and its description one below the other.
wxSizer* choiceColumn(wxWindow* radio, wxWindow* picture, wxWindow* description) {
    auto* const inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(radio, 0, wxALL, scaled(10));
    inner->Add(picture, 0, wxALL, scaled(20));
    inner->Add(description, 0, wxALL, scaled(5));
    // A vertical alignment means nothing in a vertical box (wx refuses the flag there): the
    // inner column fills its column.
    auto* const column = new wxBoxSizer(wxVERTICAL);
    column->Add(inner, 1, wxEXPAND, scaled(5));
    return column;
}

wxStaticText* wrappedText(wxWindow* parent, const wxString& text) {
    auto* const label = new wxStaticText(parent, wxID_ANY, text);
    // A width of -1 means no wrapping. The heading stays that way, while the descriptions get
    // their real width in showPicture, once the picture's size is known.
    label->Wrap(-1);
    return label;
}

// Shows the picture and wraps the description to the picture's column (its width and both
// borders of the picture, less the description's own borders).
void showPicture(wxStaticBitmap& picture, wxStaticText& description, const wxBitmap& bitmap) {
    picture.SetBitmap(bitmap.IsOk() ? bitmap : wxNullBitmap);
    // The picture's width is in real pixels and is not scaled; only the borders are. The 20 and 5
    // must match the borders in choiceColumn, or text and picture no longer line up.
    const int columnWidth = bitmap.IsOk() ? bitmap.GetWidth() + 2 * scaled(20) : 0;
    // At 96 DPI a picture 400 wide gives 400 + 40 - 10 = 430. One 200 wide gives 230, which is
    // raised to 300, as is the -10 that results without a picture.
    description.Wrap(std::max(columnWidth - 2 * scaled(5), scaled(kDescriptionMinWrap)));
}

}  // namespace

CWxAutoStartModePageBase::CWxAutoStartModePageBase(wxWindow* parent, wxWindowID id,
                                                   const wxPoint& position, const wxSize& size,
                                                   long style)
    : wxPanel(parent, id, position, size, style) {
    auto* const main = new wxBoxSizer(wxVERTICAL);

    m_heading = wrappedText(this, translated("Create data discs with interactive menus or simple "
                                             "autoplay disc!"));
    main->Add(m_heading, 0, wxALL, scaled(5));
    // This stretching spacer and its twin after the choices share the spare height equally, which
    // keeps the choices centred between them.
    main->Add(0, 0, 1, wxEXPAND, scaled(5));

    m_interactiveMenu = boldRadioButton(this, translated("Interactive Menu"));
    m_interactivePicture = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_interactiveDescription = wrappedText(
        this, translated("Build data discs with interactive, multi-page menus that start "
                         "automatically when the disc is inserted - for example for "
                         "collections of programs on a portable disc."));
    m_autoplay = boldRadioButton(this, translated("Autoplay"));
    m_autoplayPicture = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_autoplayDescription =
        wrappedText(this, translated("Create auto-starting discs without menu. Just choose a "
                                     "file and a Icon to start/show when disc is inserted."));

    auto* const choices = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacers at both ends centre the pair horizontally; the one between the
    // columns is a fixed gap.
    choices->Add(0, 0, 1, wxEXPAND, scaled(5));
    choices->Add(choiceColumn(m_interactiveMenu, m_interactivePicture, m_interactiveDescription), 0,
                 wxEXPAND, scaled(5));
    choices->Add(scaled(20), 0, 0, wxEXPAND, scaled(5));
    choices->Add(choiceColumn(m_autoplay, m_autoplayPicture, m_autoplayDescription), 0, wxEXPAND,
                 scaled(5));
    choices->Add(0, 0, 1, wxEXPAND, scaled(5));
    main->Add(choices, 0, wxEXPAND, scaled(5));
    main->Add(0, 0, 1, wxEXPAND, scaled(5));

    SetSizer(main, true);
    Layout();

    // The handlers are virtual, so although they are bound here through the base class, a click
    // reaches the derived page's overrides once that page is constructed.
    m_interactiveMenu->Bind(wxEVT_RADIOBUTTON, &CWxAutoStartModePageBase::onInteractiveMenuSelected,
                            this);
    m_autoplay->Bind(wxEVT_RADIOBUTTON, &CWxAutoStartModePageBase::onAutoplaySelected, this);
}

// The radio buttons are child windows, destroyed only by the window base class after this body, so
// both pointers are still valid here.
CWxAutoStartModePageBase::~CWxAutoStartModePageBase() {
    m_interactiveMenu->Unbind(wxEVT_RADIOBUTTON,
                              &CWxAutoStartModePageBase::onInteractiveMenuSelected, this);
    m_autoplay->Unbind(wxEVT_RADIOBUTTON, &CWxAutoStartModePageBase::onAutoplaySelected, this);
}

void CWxAutoStartModePageBase::onInteractiveMenuSelected(wxCommandEvent& event) {
    event.Skip();
}

void CWxAutoStartModePageBase::onAutoplaySelected(wxCommandEvent& event) {
    event.Skip();
}

wxBitmap CWxAutoStartModePage::loadSkinPicture(const std::vector<wxString>& folders,
                                               const wxString& name) {
    // Folder order outranks extension order: with "a/" and "b/", "a/autorun_simple.png" is tried
    // before "b/autorun_simple". Folder and name are joined without a separator, so each folder
    // must bring its own trailing one.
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
            // A file that exists but does not decode does not end the search; the next extension
            // or folder still gets its turn.
            if (bitmap.IsOk()) {
                return bitmap;
            }
        }
    }
    return wxBitmap();
}

CWxAutoStartModePage::CWxAutoStartModePage(wxWindow* parent,
                                           const std::vector<wxString>& skinFolders)
    : CWxAutoStartModePageBase(parent, wxID_ANY, wxDefaultPosition, wxSize(kPageWidth, kPageHeight),
                               wxTAB_TRAVERSAL),
      m_owner(parent) {
    // This must run after the base constructor, which creates the picture and description controls
    // changed here.
    showPicture(*m_interactivePicture, *m_interactiveDescription,
                loadSkinPicture(skinFolders, "autorun_extended"));
    showPicture(*m_autoplayPicture, *m_autoplayDescription,
                loadSkinPicture(skinFolders, "autorun_simple"));
    // The new pictures and wrapped texts change the controls' sizes, so the layout made by the
    // base constructor no longer fits.
    Layout();
    // Shows the initial mode, autoplay, since the form itself sets neither button.
    update();
}

// SetValue sends no radio button event, so the handlers do not run and m_simpleMode stays as it
// is.
void CWxAutoStartModePage::update() {
    wxRadioButton* const chosen = m_simpleMode ? m_autoplay : m_interactiveMenu;
    wxRadioButton* const other = m_simpleMode ? m_interactiveMenu : m_autoplay;
    chosen->SetValue(true);
    // The two buttons form one group on this toolkit; clearing the other keeps them exclusive
    // wherever they do not.
    other->SetValue(false);
}

// The event is not skipped, unlike in the base version, so its handling ends here. The toolkit has
// already moved the check mark, so only the flag needs to follow.
void CWxAutoStartModePage::onInteractiveMenuSelected(wxCommandEvent&) {
    m_simpleMode = false;
}

void CWxAutoStartModePage::onAutoplaySelected(wxCommandEvent&) {
    m_simpleMode = true;
}

}  // namespace kelvat
