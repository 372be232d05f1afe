/*
 * Builds the appearance dialog and connects its controls to CSkinSelectionModel, which holds the
 * skin list, the selection and the permissions. Button presses and scroll events go to the model,
 * and the model calls back through the view methods for files, the editor, repainting and control
 * states. Init must succeed before the dialog is shown, as it fills the model that decides which
 * buttons appear. An import or download requested at the start waits for the first activation.
 * makeSkinSelectionDialog wraps the whole sequence in one function that yields the chosen skin.
 */
#include "kelvad/skindlg/SkinSelectionDlg.h"

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/skindlg/SkinDownload.h"
#include "kelvad/skindlg/SkinEditDlg.h"
#include "kelvad/skindlg/SkinPreviewStrip.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DpiScale.h"

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    return vanto::gui::win32::toWxString(
        vanto::lookupText(vanto::String(key), vanto::String(english)));
}

// The filter is a label and a pattern separated by a bar and closed by two. The pattern stays
// outside the looked-up text, so a translation cannot change it.
std::u16string packageFilter() {
    return vanto::lookupText(vanto::String(u"Global.FileType.TarnwellsuiteSkinFiles"),
                             vanto::String(u"Tarnwellsuite Skin Files"))
               .toStdU16String() +
           u" (*.twskin)|*.twskin||";
}

// Positions and sizes are in dialog units, which grow with the dialog's font; CreateControls
// converts them to pixels.
struct SDialogControl {
    int id;
    int x, y, width, height;
};

// The dialog's controls in dialog units.
constexpr int kDialogWidth = 383;
constexpr int kDialogHeight = 219;
constexpr SDialogControl kTitleBar{1362, 0, 0, 383, 31};
constexpr SDialogControl kDescription{1363, 5, 36, 372, 17};
constexpr SDialogControl kFrame{1379, 5, 57, 295, 122};
// Sits directly under the preview frame with the same left edge and width: the frame starts at 57
// and is 122 high, which gives 179.
constexpr SDialogControl kScrollBar{1174, 5, 179, 295, 11};
constexpr SDialogControl kButtons[] = {
    {kSkinDlgCreate, 306, 56, 75, 14},    {kSkinDlgDelete, 306, 73, 75, 14},
    {kSkinDlgImport, 306, 101, 75, 14},   {kSkinDlgExport, 306, 117, 75, 14},
    {kSkinDlgDownload, 306, 165, 75, 14}, {wxID_OK, 330, 200, 50, 14}};

}  // namespace

// The model receives the dialog as its view before the controls exist. RefreshPreview and
// ControlsChanged use those controls unchecked, so the model may call them only after
// CreateControls has run.
CSkinSelectionDlg::CSkinSelectionDlg(CSkinManager& manager, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxCLIP_CHILDREN),
      m_model(manager, *this, wxutil::dpiScale(200), wxutil::dpiScale(143), wxutil::dpiScale(10)) {
    // Must come before CreateControls: dialog units are converted with the current font, and a
    // later change would leave the layout at the wrong scale.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    if (const std::optional<std::uint32_t> background = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*background)));
    }
    CreateControls();
    // Holds the manager by reference, so the manager has to outlive the dialog.
    m_editor = [&manager](wxWindow* owner, int editor,
                          const vanto::P<vanto::gui::IImage>& background,
                          const vanto::String& overlay) {
        std::u16string folder = manager.GetHost().GetFolder(0, 6);
        // The working file's name is appended to the folder without a separator, so "/tmp/skins"
        // must become "/tmp/skins/". An empty folder stays empty and does not turn into the root.
        if (!folder.empty() && folder.back() != u'/') {
            folder += u'/';
        }
        return runOwnSkinEditor(owner, editor, background, overlay, manager.GetUserSkinTemplate(),
                                folder);
    };
    m_download = [](CSkinSelectionDlg& dialog) {
        runSkinDownload(dialog, makeSkinPageBrowser(&dialog));
    };
    Bind(wxEVT_SCROLL_LINEUP, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_LINEDOWN, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEUP, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEDOWN, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_TOP, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_BOTTOM, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_SCROLL_CHANGED, &CSkinSelectionDlg::OnScroll, this);
    Bind(wxEVT_ACTIVATE, &CSkinSelectionDlg::OnActivate, this);
    // The first showing counts as the first activation where no window manager activates.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) {
            // Where the system activates the window as well, OnActivate runs more than once; what
            // is started then depends on the answer of the model's Activate.
            wxActivateEvent activate(wxEVT_ACTIVATE, true);
            OnActivate(activate);
        }
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The dialog has no Cancel button, and wxDialog would then map Escape to the OK button,
        // accepting the selection. Handled here without Skip, the key cancels instead.
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
            EndModal(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Create(); }, kSkinDlgCreate);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Delete(); }, kSkinDlgDelete);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Import(); }, kSkinDlgImport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Export(); }, kSkinDlgExport);
    // OK needs no handler of its own: wxDialog ends the modal loop with wxID_OK.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDowloadSkins(); }, kSkinDlgDownload);
}

CSkinSelectionDlg::~CSkinSelectionDlg() = default;

void CSkinSelectionDlg::CreateControls() {
    SetClientSize(ConvertDialogToPixels(wxSize(kDialogWidth, kDialogHeight)));
    const auto place = [this](const SDialogControl& control) {
        return std::pair{ConvertDialogToPixels(wxPoint(control.x, control.y)),
                         ConvertDialogToPixels(wxSize(control.width, control.height))};
    };
    auto [barAt, barSize] = place(kTitleBar);
    m_titleBar = new CPagebar(this, kTitleBar.id, barAt, barSize);
    auto [textAt, textSize] = place(kDescription);
    m_description = new CTransparentStatic(this, kDescription.id, wxString(), textAt, textSize);
    auto [frameAt, frameSize] = place(kFrame);
    m_preview = new CPreviewWnd(this, m_model, frameAt, frameSize);
    m_frame = m_preview;
    // The model gets the width in pixels, the unit the tile positions and the preview's clicks
    // use.
    m_model.SetFrameWidth(frameSize.x);
    auto [scrollAt, scrollSize] = place(kScrollBar);
    m_scrollBar = new wxScrollBar(this, kScrollBar.id, scrollAt, scrollSize, wxSB_HORIZONTAL);
    for (const SDialogControl& button : kButtons) {
        auto [at, size] = place(button);
        auto* const made = new wxButton(this, button.id, wxString(), at, size);
        if (button.id == wxID_OK) {
            m_ok = made;
            made->SetDefault();
        }
    }
    // Comes last, because ApplyTexts looks the buttons up by their ids and needs them created.
    ApplyTexts();
}

void CSkinSelectionDlg::ApplyTexts() {
    SetTitle(text(u"CSkinDlg.Title", u"Appearance"));
    m_ok->SetLabel(text(u"Global.OkButton", u"&OK"));
    GetButton(kSkinDlgImport)->SetLabel(text(u"Global.ImportButton", u"&Import"));
    GetButton(kSkinDlgExport)->SetLabel(text(u"Global.ExportButton", u"&Export"));
    GetButton(kSkinDlgDelete)->SetLabel(text(u"Global.DeleteButton", u"&Delete"));
    GetButton(kSkinDlgCreate)->SetLabel(text(u"Global.CreateButton", u"&Create"));
    GetButton(kSkinDlgDownload)->SetLabel(text(u"techtwskin.download", u"Download"));
    m_description->SetTransparency(false, 1);
    if (const std::optional<SSkinFontDescription> font = skinlookup::controlSkinFont(1)) {
        m_description->SetFont(*font);
    }
    m_description->SetText(
        text(u"CSkinDlg.Descripiton", u"Please choose the way you want the program to look."));
}

bool CSkinSelectionDlg::Init(const vanto::P<CSkinArray>& skins, bool manageable, bool canCreate,
                             bool canDelete) {
    // The model is filled first, since the button visibility and the selected guid below are read
    // from it. On false the dialog must not be shown.
    if (!m_model.Init(skins, manageable, canCreate, canDelete)) {
        return false;
    }
    ShowButtons();
    CentreOnScreen();
    m_model.ScrollToSkin(m_model.GetSelectedGuid());
    m_model.UpdateControls();
    return true;
}

// Decides which commands are offered at all; ControlsChanged later greys out delete and export
// according to the selected skin.
void CSkinSelectionDlg::ShowButtons() {
    GetButton(kSkinDlgImport)->Show(m_model.IsImportShown());
    GetButton(kSkinDlgExport)->Show(m_model.IsExportShown());
    GetButton(kSkinDlgCreate)->Show(m_model.IsCreateShown());
    GetButton(kSkinDlgDelete)->Show(m_model.IsDeleteShown());
    GetButton(kSkinDlgDownload)->Show(m_model.IsDownloadShown());
}

wxWindow* CSkinSelectionDlg::GetPreview() const {
    return m_preview;
}

wxButton* CSkinSelectionDlg::GetButton(int command) const {
    // Yields null for an id that is unknown or not a button. The callers here use the result
    // unchecked, so they must pass ids from kButtons.
    return dynamic_cast<wxButton*>(FindWindow(command));
}

void CSkinSelectionDlg::OnDowloadSkins() {
    if (m_download) {
        m_download(*this);
    }
}

std::u16string CSkinSelectionDlg::ChooseExportFile() {
    // A chooser that has been set replaces the file dialogs for both directions: true asks for an
    // export target, false for a package to import. An empty path cancels the command.
    if (m_chooser) {
        return m_chooser(true);
    }
    kelvat::SFileRequest request;
    request.title = vanto::lookupText(vanto::String(u"CSkinSelectionDlg.Export.LocationText"),
                                      vanto::String(u"Choose Export Location"))
                        .toStdU16String();
    request.locations = 0x01;
    request.defaultExtension = u"*.twskin";
    request.filterText = packageFilter();
    request.moduleKey = u"CSkinSelectionDlgExport";
    return kelvat::runFileSaveDialog(request);
}

std::u16string CSkinSelectionDlg::ChooseImportFile() {
    if (m_chooser) {
        return m_chooser(false);
    }
    kelvat::SFileRequest request;
    request.title = vanto::lookupText(vanto::String(u"CSkinSelectionDlg.ImportDialog.WindowText"),
                                      vanto::String(u"Select a skin file"))
                        .toStdU16String();
    request.locations = 0x0F;
    request.defaultExtension = u"*.twskin";
    request.filterText = packageFilter();
    request.moduleKey = u"CSkinSelectionDlgImport";
    return kelvat::runFileOpenDialog(request, 27);
}

vanto::P<CUserSkinInfo> CSkinSelectionDlg::RunSkinEditor(
    int editor, const vanto::P<vanto::gui::IImage>& background, const vanto::String& overlayPath) {
    // Without an editor the result is null, which the model's Create treats as cancelled.
    return m_editor ? m_editor(this, editor, background, overlayPath) : nullptr;
}

void CSkinSelectionDlg::RefreshPreview() {
    m_preview->Refresh(true);
}

void CSkinSelectionDlg::ControlsChanged() {
    GetButton(kSkinDlgDelete)->Enable(m_model.IsDeleteEnabled());
    GetButton(kSkinDlgExport)->Enable(m_model.IsExportEnabled());
    // The title bar shows the skin in use, not the selected one, and keeps its earlier images when
    // there is no active skin.
    if (const vanto::P<CSkinInfo> current = m_model.GetSkins()->GetActiveSkin()) {
        m_titleBar->SetImages(current->GetPageBarBackground(),
                              current->GetPageBarOverlayPath().toStdU16String(), nullptr);
    }
    const SSkinScrollInfo info = m_model.GetScrollInfo();
    // The page size serves as thumb size too, so the highest position is the range less one page:
    // a range of 1000 with a page of 300 scrolls to 700. A negative position is raised to 0.
    m_scrollBar->SetScrollbar(std::max(info.pos, 0), info.page, info.max, info.page, true);
    m_scrollBar->Enable(m_model.IsScrollEnabled());
}

void CSkinSelectionDlg::OnScroll(wxScrollEvent& event) {
    const wxEventType type = event.GetEventType();
    // Event types without a branch below, such as wxEVT_SCROLL_CHANGED, keep this value.
    ESkinScroll request = ESkinScroll::End;
    if (type == wxEVT_SCROLL_LINEUP) {
        request = ESkinScroll::LineLeft;
    } else if (type == wxEVT_SCROLL_LINEDOWN) {
        request = ESkinScroll::LineRight;
    } else if (type == wxEVT_SCROLL_PAGEUP) {
        request = ESkinScroll::PageLeft;
    } else if (type == wxEVT_SCROLL_PAGEDOWN) {
        // Dragging and letting go are treated alike, so the strip follows the thumb and also takes
        // its final position.
        request = ESkinScroll::PageRight;
    } else if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE) {
        request = ESkinScroll::Thumb;
    } else if (type == wxEVT_SCROLL_TOP) {
        request = ESkinScroll::Left;
    } else if (type == wxEVT_SCROLL_BOTTOM) {
        request = ESkinScroll::Right;
    }
    m_model.Scroll(request, event.GetPosition());
}

void CSkinSelectionDlg::OnActivate(wxActivateEvent& event) {
    event.Skip();
    const SSkinDialogStart start = m_model.Activate();
    // Posted, so that the dialog has finished showing before the work starts.
    if (start.import) {
        // Queued before the download, so the import runs first when both are requested. The file
        // name is read when the call runs, not when it is posted.
        CallAfter([this] { m_model.ImportSkinFile(m_model.GetImportFile()); });
    }
    if (start.download) {
        CallAfter([this] { OnDowloadSkins(); });
    }
}

SkinSelectionDialog makeSkinSelectionDialog(std::function<wxWindow*()> parent,
                                            std::function<void(CSkinSelectionDlg&)> prepare) {
    // Each call builds a new dialog and asks for the parent at that moment, so the returned
    // function can be kept and used again.
    return [parent = std::move(parent), prepare = std::move(prepare)](
               CSkinManager& manager, const SSkinSelectionRequest& request, vanto::String& chosen) {
        CSkinSelectionDlg dialog(manager, parent ? parent() : nullptr);
        if (prepare) {
            prepare(dialog);
        }
        // Both requests are set before ShowModal, because showing the dialog triggers the
        // activation that acts on them.
        if (request.openDownload) {
            dialog.OpenDownloadOnShow();
        }
        if (!request.importPackage.isEmpty()) {
            dialog.SetImportFile(request.importPackage.toStdU16String());
        }
        if (!dialog.Init(manager.GetSkins(), request.manageable, request.canCreate,
                         request.canDelete)) {
            return false;
        }
        if (dialog.ShowModal() != wxID_OK) {
            return false;
        }
        // Written only after OK; when Init fails or the dialog is cancelled, the caller's value
        // stays unchanged.
        chosen = dialog.GetSelectedGuid();
        return true;
    };
}
