/*
 * Lets the user name a disc image by typing, browsing or dropping a file, and checks the name
 * before the flow goes on. The shared base builds the controls, and all ways of choosing end in
 * the one path field, which is the only place the path is held. The burn page fills that field
 * from the application or the settings, opens the image itself on Next and later hands the path to
 * the project. The managed page asks the project's manager instead and fetches it anew for each
 * decision, with a fallback when there is none.
 */
#include "kelvad/status/SelectImagePage.h"

#include <optional>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/status/EngineFormatList.h"
#include "kelvad/util/FileHelpers.h"
#include "vorx/EngineDefaults.h"
#include "wxutil/WxText.h"

namespace {

// The design size of the pages in dialog units.
const wxSize kTemplateSize(392, 212);
// Where the burn page keeps the last path, per project type.
const vanto::String kSection(u"SelectImage");
const vanto::String kPathValue(u"ImagePath");

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// The current module manager; none without one.
kelvat::IWxProjectManager* pageSteps(const CKelvadApp& app) {
    // The pointer is only borrowed. Callers use it within one method and must test it for null.
    return app.GetWxProjectManager().get();
}

}  // namespace

// The two text pointers are kept, not copied, and are read only in OnInitDialog, so the characters
// must live that long. The derived pages pass literals.
CSelectImagePageBase::CSelectImagePageBase(CKelvadApp& app, const char16_t* descriptionKey,
                                           const char16_t* descriptionEnglish)
    : CMainPage(kTemplateSize),
      m_app(app),
      m_descriptionKey(descriptionKey),
      m_descriptionEnglish(descriptionEnglish) {}

bool CSelectImagePageBase::CreatePage(wxWindow* parent) {
    if (!Create(parent)) {
        return false;
    }
    // The picture needs its control, which OnInitDialog makes; without the control the call only
    // drops the cached images.
    LoadSkinImages();
    return true;
}

void CSelectImagePageBase::OnInitDialog() {
    using namespace selectimageids;
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect description = DialogRect(20, 62, 286, 40);
    m_description = new wxStaticText(this, kDescription, wxString(), description.GetPosition(),
                                     description.GetSize(), wxST_NO_AUTORESIZE);
    const wxRect label = DialogRect(20, 110, 286, 10);
    m_label = new wxStaticText(this, kPathLabel,
                               localized(u"CSelectImagePage.EditPathDesc", u"Disc image path:"),
                               label.GetPosition(), label.GetSize(), wxST_NO_AUTORESIZE);
    const wxRect path = DialogRect(20, 122, 286, 14);
    m_path = new wxTextCtrl(this, kPath, wxString(), path.GetPosition(), path.GetSize());
    const wxRect browse = DialogRect(312, 121, 60, 16);
    m_browse = new wxButton(this, kBrowse, localized(u"Global.Browse", u"Browse..."),
                            browse.GetPosition(), browse.GetSize());
    // The picture spans 318 to 366 and the Browse button 312 to 372, so both are centred on 342.
    // The path field ends at 306, which leaves a gap of 6 before the button.
    const wxRect picture = DialogRect(318, 56, 48, 48);
    m_picture = new CImageControl(this, kPicture, picture.GetPosition(), picture.GetSize());
    CMainPage::OnInitDialog();

    // The label was created empty because its text holds a placeholder that must be expanded
    // first. Wrapping comes last, as it works on the final text and the label's width.
    m_description->SetLabel(wxutil::toWxString(App().ExpandString(
        wxutil::fromWxString(localized(m_descriptionKey, m_descriptionEnglish)))));
    m_description->Wrap(m_description->GetSize().x);
    SetPageTitle(localized(u"CSelectImagePage.WindowTitle", u"Select Disc Image"));

    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_label, anchor::kLeft | anchor::kCentreY);
    layout.AddWindow(m_description, anchor::kLeft | anchor::kCentreY);
    layout.AddWindow(m_browse, anchor::kRight | anchor::kCentreY);
    // Only the path field is tied to both sides, so it takes up the change in width while the
    // button and the picture keep to the right edge.
    layout.AddWindow(m_path, anchor::kLeft | anchor::kRight | anchor::kCentreY);
    layout.AddWindow(m_picture, anchor::kRight | anchor::kCentreY);

    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // A window gets drop events only after it has been set to accept files.
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CSelectImagePageBase::OnDropFiles, this);
}

void CSelectImagePageBase::LoadSkinImages() {
    // The cache is emptied before the test for the control, so old images go even when there is
    // nothing to show yet.
    ReleaseCachedImages();
    if (m_picture == nullptr) {
        return;
    }
    const vanto::String name = App().GetSkinImagesFolder() + vanto::String(u"selectimage");
    vanto::P<vanto::gui::IImage> image = loadSkinImage(name, true);
    // The plain skin image is preferred. Only when there is none is the SVG drawn, at the
    // control's present client size.
    if (!image) {
        const wxSize size = m_picture->GetClientSize();
        image = loadSkinSvgImage(name, size.x, size.y, true);
    }
    m_picture->SetImage(image);
}

std::u16string CSelectImagePageBase::PathText() const {
    return wxutil::fromWxString(m_path->GetValue()).toStdU16String();
}

void CSelectImagePageBase::SetPathText(const std::u16string& path) {
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_path->ChangeValue(wxutil::toWxString(vanto::String::copyOf(path.c_str())));
}

void CSelectImagePageBase::ShowPageButtons(bool backEnabled, const char* helpTopic) {
    CMainDlg* const host = GetHost();
    if (host == nullptr) {
        return;
    }
    host->ResetPageButtonTexts();
    host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
    host->EnableButton(wizard::kBack, backEnabled);
    host->EnableButton(wizard::kExit, true);
    host->EnableButton(wizard::kNext, true);
    if (helpTopic != nullptr) {
        host->SetHelpTopic(helpTopic);
    }
}

void CSelectImagePageBase::SkinPage() {
    // The picture is excluded first, so that the skinning of the whole page already finds it
    // excluded.
    App().ExcludeWindowFromSkin(m_picture);
    App().SkinWxWindow(this);
}

void CSelectImagePageBase::OnBrowse() {
    CEngineFormatList formats(App().GetImageFileFormats());
    kelvat::SFileRequest request;
    request.title =
        wxutil::fromWxString(localized(u"CSelectImagePage.Dialog.WindowText", u"Select Disc Image"))
            .toStdU16String();
    request.locations = kelvat::kLocationLocal;
    request.filterText =
        kelvat::buildFormatFilter(
            formats, true,
            wxutil::fromWxString(localized(u"Global.Ext.AllImageFiles", u"All Disc Images")))
            .toStdU16String();
    request.moduleKey = u"SelectImageBrowse";
    // A chooser that was set takes the place of the dialog; an empty std::function tests as false
    // and the dialog runs.
    const std::u16string chosen =
        m_chooser ? m_chooser(request)
                  : kelvat::runFileOpenDialog(request, kelvat::kUserFolderDocuments);
    // An empty answer means nothing was chosen, and the path already in the field stays.
    if (!chosen.empty()) {
        SetPathText(chosen);
    }
}

void CSelectImagePageBase::TakeDroppedFiles(const wxArrayString& names) {
    for (const wxString& name : names) {
        // Only one file is taken: from "", "a.iso", "b.iso" the field gets "a.iso" and the rest is
        // ignored.
        if (!name.empty()) {
            m_path->ChangeValue(name);
            return;
        }
    }
}

void CSelectImagePageBase::OnDropFiles(wxDropFilesEvent& event) {
    wxArrayString names;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        // The names are copied because the array belongs to the event.
        names.push_back(event.GetFiles()[i]);
    }
    TakeDroppedFiles(names);
    event.Skip();
}

CSelectImagePage::CSelectImagePage(CKelvadApp& app)
    : CSelectImagePageBase(app, u"CSelectImagePage.SelectImageDesc2",
                           u"Select the disc image you would like to burn.\nThe following file "
                           u"formats are supported: %BURNIMAGETYPELIST%.") {}

void CSelectImagePage::OnInitDialog() {
    CSelectImagePageBase::OnInitDialog();
    SkinPage();
}

bool CSelectImagePage::OnActivatePage(bool forward) {
    if (!CSelectImagePageBase::OnActivatePage(forward)) {
        return false;
    }
    const CMainDlg* const host = GetHost();
    // Back is on only when a page comes before this one: index 0 turns it off, index 2 turns it
    // on.
    ShowPageButtons(host != nullptr && host->GetCurrentPageIndex() > 0, "#20640");
    std::u16string path = App().TakePendingFilePath();
    if (path.empty()) {
        const std::string source = App().GetDiscImageSource();
        if (!source.empty()) {
            // The project keeps its source as UTF-8 in the engine's form, so it is converted to
            // UTF-16 and then to the text for the field.
            path = engineUrlText(vanto::String::fromUTF8(source.c_str()).toStdU16String());
        }
    }
    if (path.empty()) {
        path = App()
                   .GetSettings()
                   .GetProjectProfileString(kSection, kPathValue, vanto::String())
                   .toStdU16String();
    }
    // The field is overwritten on each activation, and it ends up empty when all three sources are
    // empty.
    SetPathText(path);
    return true;
}

bool CSelectImagePage::OnLeavePage(bool forward) {
    const std::u16string path = PathText();
    // The path is stored before any check, so a path that is refused below, or left by going back,
    // is still offered later as the last one used.
    App().GetSettings().WriteProjectProfileString(kSection, kPathValue,
                                                  vanto::String::copyOf(path.c_str()));
    // Going back needs no readable image, so the checks below apply to Next only.
    if (!forward) {
        return true;
    }
    // This text serves both an image that does not open and an exception; only a missing file
    // replaces it.
    wxString failure =
        localized(u"CSelectImagePage.CouldNotReadImage", u"Could not read disc image.");
    bool ok = false;
    try {
        if (fileExists(path)) {
            ok = App().OpenDiscImage(path);
        } else {
            failure = localized(u"CSelectImagePage.ImageFileDoesNotExist",
                                u"The selected file does not exist.");
        }
    } catch (...) {
        // An exception from the check or from the opening is turned into a refusal, so it ends
        // here and the user sees the message.
        ok = false;
    }
    if (!ok) {
        App().ShowMessageNoCaption(failure, CKelvadApp::kMbIconError);
        // The refusal keeps the user on the page with the path still in the field for correction.
        return false;
    }
    return true;
}

void CSelectImagePage::CommitToProject() {
    // This reads the field itself, so the page's controls must still exist when the project is
    // committed.
    App().SetDiscImageSource(vanto::String::copyOf(PathText().c_str()).toUTF8().toStdString());
}

CManagedSelectImagePage::CManagedSelectImagePage(CKelvadApp& app)
    : CSelectImagePageBase(app, u"CSelectImagePage.SelectImageBrowse",
                           u"Select the disc image you would like to browse.\nThe following file "
                           u"formats are supported: %BURNIMAGETYPELIST%.") {}

bool CManagedSelectImagePage::OnActivatePage(bool forward) {
    if (!CSelectImagePageBase::OnActivatePage(forward)) {
        return false;
    }
    ShowPageButtons(true, nullptr);
    if (kelvat::IWxProjectManager* const manager = pageSteps(App())) {
        // The manager gets the page only after the base class has accepted the activation and the
        // buttons are set, so what it changes on them is not overwritten here.
        manager->SetCurrentPage(this, forward);
    }
    // The page's own help topic, also when its manager named one while it took the page.
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#180100");
    }
    SkinPage();
    return true;
}

bool CManagedSelectImagePage::OnLeavePage(bool forward) {
    kelvat::IWxProjectManager* const manager = pageSteps(App());
    bool allowed = true;
    if (forward) {
        // With a manager its answer alone counts and the file is not checked here; without one
        // Next depends on the file.
        allowed = manager ? manager->CanGoNext() : ImageFileExists();
    } else if (manager) {
        allowed = manager->CanGoBack();
    }
    if (allowed && manager != nullptr) {
        // The manager is told that the page goes only once leaving is allowed, and it can still
        // refuse: CanGoNext true but SetCurrentPage false gives false.
        allowed = manager->SetCurrentPage(nullptr, forward);
    }
    return allowed;
}

int CManagedSelectImagePage::GetDefaultNextPage(bool peek) {
    kelvat::IWxProjectManager* const manager = pageSteps(App());
    // The manager chooses the page and receives the peek flag unchanged; without a manager the
    // answer is -1.
    return manager != nullptr ? manager->GetNextPageIndex(peek) : -1;
}

int CManagedSelectImagePage::GetDefaultPreviousPage() {
    kelvat::IWxProjectManager* const manager = pageSteps(App());
    return manager != nullptr ? manager->GetPreviousPageIndex() : -1;
}

bool CManagedSelectImagePage::ImageFileExists() const {
    const std::u16string path = PathText();
    // The test for an empty path comes first, so the file check is never asked about an empty
    // name.
    return !path.empty() && fileExists(path);
}
