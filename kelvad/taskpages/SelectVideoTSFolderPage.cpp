/*
 * Runs the page on which the user names the folder of finished DVD or Blu-ray video files and the
 * title of the disc. The mode chooses the texts, setting, help topic and picture through textsOf,
 * and the project manager through Manager. OnActivatePage starts a fresh project and fills the
 * fields; typing, browsing and dropping then change only the folder field. The folder reaches the
 * manager on the way forward, in CanGoNext for Blu-ray and in CommitToProject for both modes,
 * while the title goes there when its field loses the focus. The controls exist only from
 * OnInitDialog on, hence the null tests in several methods.
 */
#include "kelvad/taskpages/SelectVideoTSFolderPage.h"

#include <memory>

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/VideoFolderManager.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

namespace {

// The design size of the page in dialog units.
const wxSize kTemplateSize(419, 235);
// The dialog's flags: file-system folders only, with a status line (and file-system ancestors).
constexpr std::uint32_t kBrowseFlags = kBrowseReturnOnlyFsDirs | kBrowseStatusText | 0x08;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// The mode's texts and where it keeps the last folder.
struct SModeTexts {
    // The two tables below are filled by position, so a new member needs its value at the same
    // place in both of them.
    const char16_t* pathKey;
    const char16_t* pathEnglish;
    const char16_t* descriptionKey;
    const char16_t* descriptionEnglish;
    const char16_t* titleKey;
    const char16_t* titleEnglish;
    const char16_t* groupKey;
    const char16_t* groupEnglish;
    // Section and value name the project profile entry that OnLeavePage writes and OnActivatePage
    // reads. The two modes use different entries, so each remembers its own folder.
    const char16_t* section;
    const char16_t* value;
    const char* helpTopic;
    // Appended as it stands to the skin images folder, without an extension.
    const char16_t* picture;
};

const SModeTexts kVideoTSTexts{
    u"CSelectVideoTSFolderPage.EditPathDesc",
    u"Path of folder containing DVD-Video files:",
    u"CSelectVideoTSFolderPage.SelectImageDesc",
    u"Please select the folder that contains the DVD-Video files. The folder must contain VOB, "
    u"IFO and BUP files which are usually created by DVD authoring software. The folder is often "
    u"called VIDEO_TS.",
    u"CSelectVideoTSFolderPage.WindowTitle",
    u"Burn DVD-Video files",
    u"CSelectVideoTSFolderPage.GroupTitle",
    u"Title of the burned Video-DVD",
    u"SelectVideoTSFolder",
    u"VideoTSPath",
    "#70500",
    u"selectvideotsfolder",
};

const SModeTexts kBdmvTexts{
    u"CSelectVideoTSFolderPage.EditPathDescBluRay",
    u"Path of folder containing Blu-ray-Video folders and files:",
    u"CSelectVideoTSFolderPage.SelectImageDescBluRay",
    u"Please select the folder that contains the Blu-ray Video files. The folder must contain the "
    u"files and folders which are usually created by Blu-ray authoring software.",
    u"CSelectVideoTSFolderPage.WindowTitleBluRay",
    u"Burn Blu-ray Video files",
    u"CSelectVideoTSFolderPage.GroupTitleBluRay",
    u"Title of the burned Video Blu-ray",
    u"SelectBDMVFolder",
    u"BdmvPath",
    "#71500",
    u"selectvideotsfolderbluray",
};

const SModeTexts& textsOf(int mode) {
    return mode == CSelectVideoTSFolderPage::kModeBdmv ? kBdmvTexts : kVideoTSTexts;
}

std::u16string toU16(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

}  // namespace

void CSelectVideoTSFolderPage::CBrowseVideoTSFolder::OnSelChanged(const SBrowseItem& item) {
    // Any folder may be chosen; its content is checked on Next.
    SetStatusText(item.path);
    EnableOk(true);
}

// Any mode other than 2 becomes 1: a 0 or a 7 gives a VIDEO_TS page. The rest of the class
// therefore needs to test for kModeBdmv only.
CSelectVideoTSFolderPage::CSelectVideoTSFolderPage(CKelvadApp& app, int mode)
    : CMainPage(kTemplateSize), m_app(app), m_mode(mode == kModeBdmv ? kModeBdmv : kModeVideoTS) {}

bool CSelectVideoTSFolderPage::CreatePage(wxWindow* parent) {
    if (!Create(parent)) {
        return false;
    }
    LoadSkinImages();
    return true;
}

// The pointer returned owns nothing, as the local shared_ptr ends with the call. The application
// has to keep the manager alive while it is used, so callers ask again each time and do not store
// it. A missing manager and one of another kind both give null.
IVideoFolderManager* CSelectVideoTSFolderPage::Manager() const {
    const std::shared_ptr<IProjectManager> manager =
        m_mode == kModeBdmv ? m_app.GetBdmvManager() : m_app.GetVideoTSManager();
    return dynamic_cast<IVideoFolderManager*>(manager.get());
}

void CSelectVideoTSFolderPage::OnInitDialog() {
    using namespace videotsids;
    const SModeTexts& texts = textsOf(m_mode);
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    // Positions are in the dialog units of the 419 by 235 design. The group boxes start at 12 and
    // are 395 wide, so they end at 407 and leave the same 12 units free on the right.
    const auto place = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    wxRect r = place(12, 8, 395, 46);
    m_titleGroup = new wxStaticBox(this, kTitleGroup, localized(texts.groupKey, texts.groupEnglish),
                                   r.GetPosition(), r.GetSize());
    r = place(24, 29, 44, 10);
    // Without automatic resizing the label keeps this rectangle when its text is set later; the
    // description relies on that for its wrap width.
    m_titleLabel = new wxStaticText(this, kTitleLabel, wxString(), r.GetPosition(), r.GetSize(),
                                    wxST_NO_AUTORESIZE);
    r = place(72, 27, 230, 14);
    m_title = new wxTextCtrl(this, kTitle, wxString(), r.GetPosition(), r.GetSize());
    r = place(12, 62, 395, 120);
    m_folderGroup = new wxStaticBox(this, kFolderGroup,
                                    localized(u"CSelectVideoTSFolderPage.GroupFolder", u"Folder:"),
                                    r.GetPosition(), r.GetSize());
    r = place(24, 78, 300, 40);
    m_description = new wxStaticText(this, kDescription, wxString(), r.GetPosition(), r.GetSize(),
                                     wxST_NO_AUTORESIZE);
    r = place(24, 120, 300, 10);
    m_info =
        new wxStaticText(this, kInfo, wxString(), r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
    r = place(24, 136, 300, 10);
    m_folderLabel =
        new wxStaticText(this, kFolderLabel, localized(texts.pathKey, texts.pathEnglish),
                         r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
    r = place(24, 148, 300, 14);
    m_folder = new wxTextCtrl(this, kFolder, wxString(), r.GetPosition(), r.GetSize());
    // Browse is centred on the folder field: 147 plus half of 16 and 148 plus half of 14 both give
    // 155. The field ends at 324, which leaves a gap of 8 units.
    r = place(332, 147, 64, 16);
    m_browseButton = new wxButton(this, kBrowse, localized(u"Global.Browse", u"Browse..."),
                                  r.GetPosition(), r.GetSize());
    r = place(340, 76, 48, 48);
    m_picture = new CImageControl(this, kPicture, r.GetPosition(), r.GetSize());
    CMainPage::OnInitDialog();

    m_description->SetLabel(localized(texts.descriptionKey, texts.descriptionEnglish));
    // Wrap breaks the text that is in the label at that moment, so it has to follow SetLabel and
    // be repeated if the text is ever replaced.
    m_description->Wrap(m_description->GetSize().x);
    SetPageTitle(localized(texts.titleKey, texts.titleEnglish));
    m_titleLabel->SetLabel(wxutil::toWxString(m_app.ExpandString(
        wxutil::fromWxString(localized(u"CAddFilesAndDirsDlg.Label", u"Title:")))));

    CAnchorLayout& layout = GetLayout();
    const std::int32_t wide = anchor::kLeft | anchor::kRight | anchor::kCentreY;
    const std::int32_t left = anchor::kLeft | anchor::kCentreY;
    const std::int32_t right = anchor::kRight | anchor::kCentreY;
    layout.AddWindow(m_titleGroup, wide);
    layout.AddWindow(m_titleLabel, left);
    layout.AddWindow(m_title, left);
    layout.AddWindow(m_folderGroup, wide);
    layout.AddWindow(m_folderLabel, left);
    layout.AddWindow(m_description, left);
    layout.AddWindow(m_info, left);
    layout.AddWindow(m_browseButton, right);
    layout.AddWindow(m_folder, wide);
    layout.AddWindow(m_picture, right);

    if (IVideoFolderManager* const manager = Manager()) {
        // ChangeValue sends no text event and leaves the field unmodified, so a title that came
        // from the manager is not taken for an edit in OnLabelKillFocus.
        m_title->ChangeValue(toWx(manager->GetTitle()));
    }
    m_browseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_title->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnLabelKillFocus();
        // The text control needs the focus event for its own handling, so it must be passed on.
        event.Skip();
    });
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CSelectVideoTSFolderPage::OnDropFiles, this);
}

void CSelectVideoTSFolderPage::LoadSkinImages() {
    ReleaseCachedImages();
    // Without the picture control there is nothing to load for; the cached images have been
    // released by then all the same.
    if (m_picture == nullptr) {
        return;
    }
    const vanto::String name = m_app.GetSkinImagesFolder() + vanto::String(textsOf(m_mode).picture);
    vanto::P<vanto::gui::IImage> image = loadSkinImage(name, true);
    // The SVG is tried only when no ordinary image was found, and is drawn at the control's
    // current client size. If that fails too, the control is given an empty image.
    if (!image) {
        const wxSize size = m_picture->GetClientSize();
        image = loadSkinSvgImage(name, size.x, size.y, true);
    }
    m_picture->SetImage(image);
}

bool CSelectVideoTSFolderPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    const SModeTexts& texts = textsOf(m_mode);
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // On the first page, index 0, there is nothing to go back to; from index 1 on Back is
        // enabled.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        host->SetHelpTopic(texts.helpTopic);
    }
    std::u16string folder;
    if (IVideoFolderManager* const manager = Manager()) {
        // Every visit starts from a fresh, empty project.
        manager->PrepareStep(1);
        // The manager holds the title (a new project starts with the default one again).
        m_title->ChangeValue(toWx(manager->GetTitle()));
        // The manager's folder comes first. The setting is used only when that is empty, which
        // brings back the folder of the last visit even though the project is new.
        if (!manager->GetFolder().empty()) {
            folder = engineUrlText(manager->GetFolder());
        }
    }
    if (folder.empty()) {
        folder = m_app.GetSettings()
                     .GetProjectProfileString(vanto::String(texts.section),
                                              vanto::String(texts.value), vanto::String())
                     .toStdU16String();
    }
    SetFolderPath(folder);
    // The picture has to be excluded before the next call, which skins the whole page.
    m_app.ExcludeWindowFromSkin(m_picture);
    m_app.SkinWxWindow(this);
    return true;
}

// The folder is remembered in both directions, so going back does not lose what was typed, but
// only a step forward hands it to the project. Leaving is never refused here; for Blu-ray the
// refusal comes from CanGoNext.
bool CSelectVideoTSFolderPage::OnLeavePage(bool forward) {
    const SModeTexts& texts = textsOf(m_mode);
    m_app.GetSettings().WriteProjectProfileString(vanto::String(texts.section),
                                                  vanto::String(texts.value),
                                                  vanto::String::copyOf(GetFolderPath().c_str()));
    if (forward) {
        CommitToProject();
    }
    return true;
}

void CSelectVideoTSFolderPage::CommitToProject() {
    // Without the field GetFolderPath returns an empty text, which would overwrite the folder the
    // manager already has.
    if (IVideoFolderManager* const manager = Manager(); manager != nullptr && m_folder) {
        manager->SetFolder(GetFolderPath());
    }
}

bool CSelectVideoTSFolderPage::CanGoNext() {
    if (m_mode != kModeBdmv) {
        return true;
    }
    auto* const bdmv = dynamic_cast<IBdmvManager*>(Manager());
    if (bdmv == nullptr) {
        return true;
    }
    // CheckFolder takes no path and so depends on the folder set just before. The manager keeps
    // this folder even when the check fails and the user stays on the page.
    bdmv->SetFolder(GetFolderPath());
    bool first = false;
    bool second = false;
    // The two flags are needed only for the call; the page uses just the result.
    return bdmv->CheckFolder(&first, &second);
}

std::u16string CSelectVideoTSFolderPage::GetFolderPath() const {
    return m_folder != nullptr ? toU16(m_folder->GetValue()) : std::u16string();
}

void CSelectVideoTSFolderPage::SetFolderPath(const std::u16string& path) {
    if (m_folder != nullptr) {
        m_folder->ChangeValue(toWx(path));
    }
}

void CSelectVideoTSFolderPage::OnBrowse() {
    CBrowseVideoTSFolder dialog;
    dialog.SetFlags(kBrowseFlags);
    // The dialog starts at whatever the field holds now, typed text included.
    dialog.SetPath(GetFolderPath());
    const int result = m_browse ? m_browse(dialog, this) : dialog.Browse(this);
    // Anything but a choice, such as a cancel, leaves the field as it was.
    if (result != kBrowseChosen) {
        return;
    }
    // The dialog enables OK for every selection, so whether the path is an existing folder is
    // tested only here. After the message the field keeps its old text.
    if (directoryExists(dialog.GetPath())) {
        SetFolderPath(dialog.GetPath());
        return;
    }
    m_app.ShowMessageNoCaption(localized(u"CSelectVideoTSFolderPage.InvalidFolder",
                                         u"The selection is not a valid folder."),
                               CKelvadApp::kMbOk);
}

// Of the names "", "D:\A" and "D:\B" the field gets "D:\A"; with no usable name it stays
// unchanged. The name is not tested for being a folder. The controls must exist, which holds for
// drops because the handler is bound in OnInitDialog.
void CSelectVideoTSFolderPage::TakeDroppedFiles(const wxArrayString& names) {
    for (const wxString& name : names) {
        if (!name.empty()) {
            m_folder->ChangeValue(name);
            return;
        }
    }
}

void CSelectVideoTSFolderPage::OnDropFiles(wxDropFilesEvent& event) {
    wxArrayString names;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        // The array belongs to the event, so the names are copied into a list of our own.
        names.push_back(event.GetFiles()[i]);
    }
    TakeDroppedFiles(names);
    event.Skip();
}

void CSelectVideoTSFolderPage::OnLabelKillFocus() {
    // IsModified is true only after the user has typed, so merely tabbing through the title does
    // not mark the project as changed.
    if (m_title == nullptr || !m_title->IsModified()) {
        return;
    }
    if (IVideoFolderManager* const manager = Manager()) {
        manager->SetTitle(toU16(m_title->GetValue()));
    }
    // Clears the modified state, so losing the focus again without typing sends nothing to the
    // manager a second time.
    m_title->DiscardEdits();
    m_app.SetModified(true);
}
