// The authoring flow: which page follows which and when Next and Back may be pressed.
#include "kelvad/modulehost/AuthoringManagerVariants.h"

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/status/ManagedDumpImageOptionsPage.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

using authed::data::CProject;

// Main-window indexes of the list positions (one past the flow's start page).
constexpr int kStart = 1, kDisplay = 2, kMovies = 3, kEditor = 4, kInsertOptions = 5, kDump = 6,
              kEncoding = 7, kWrite = 8, kMedium = 9, kCopyData = 10, kMenu = 11;

}  // namespace

// The imageFix flag picks between two page orders. With it set, the application's own image state
// decides the target, and an image project goes from the menu or editor page straight to the image
// options, bypassing the medium and insert pages. Without it, the user reaches the image options
// through a choice on the insert page.
CAuthoringManagerVariant::CAuthoringManagerVariant(CKelvadApp& app, bool imageFix)
    : CAuthoringManagerBase(app), m_imageFix(imageFix) {}

bool CAuthoringManagerVariant::Image() const {
    return m_app.IsWritingToImage();
}

// Reads the choice on the insert page itself, whereas Image() asks the application. Without an
// insert page the answer is false, so the flow doesn't turn to the image options.
bool CAuthoringManagerVariant::ImageChosen() const {
    const CManagedInsertAndOptionsPage* const page = GetInsertAndOptionsPage();
    return page != nullptr && page->IsWritingToImage();
}

// Switches on list positions (from 0) but assigns flow indexes (from 1), hence the subtraction at
// the end. Example: on the menu page (position 10) of a disc project without a menu, next becomes
// kMedium = 9, and MainIndex(8) gives 9 while the base index is 1. Returns -1 when none of the
// manager's pages is shown and for the write page, which has no successor. Calling it changes
// state: it commits the page and updates the application's folder flag.
int CAuthoringManagerVariant::GetNextPageIndex(bool) {
    const int current = GetCurrentPageIndex();
    if (current < 0) {
        return -1;
    }
    // Must come before NotDisc(), HasMenu() and EncodingNeeded(), which would otherwise answer
    // from the project as it was before the user's latest input.
    commitCurrentPage();
    const bool notDisc = NotDisc();
    m_app.SetWritingToFolder(notDisc);
    const bool image = Image();
    // The page after the disc is written or encoded, by the target.
    const int written =
        m_imageFix ? (image || !notDisc ? kWrite : kCopyData) : (notDisc ? kCopyData : kWrite);
    int next = -1;
    switch (current) {
        case kStartPage:
            next = kDisplay;
            break;
        case kDisplaySettingsPage:
            next = kMovies;
            break;
        case kMoviesPage:
            next = kMenu;
            break;
        case kEditorPage:
            next = m_imageFix && image ? kDump : kMedium;
            break;
        case kInsertAndOptionsPage:
            // Only the variant without imageFix branches here; the other has settled on image or
            // disc before this page and goes on to encoding or writing.
            if (!m_imageFix && ImageChosen()) {
                next = kDump;
            } else {
                next = EncodingNeeded() ? kEncoding : written;
            }
            break;
        case kDumpImageOptionsPage:
            // Without imageFix the image options lead to the write page even when the project's
            // medium is not a disc, a case in which written would name the copy-data page.
            next = EncodingNeeded() ? kEncoding : (m_imageFix ? written : kWrite);
            break;
        case kEncodingPage:
            next = written;
            break;
        case kMediumPage:
            // A disc target still needs the insert page; a folder target skips it and goes to
            // encoding, or to copying when nothing has to be encoded.
            if (!notDisc) {
                next = kInsertOptions;
            } else if (EncodingNeeded()) {
                next = kEncoding;
            } else {
                next = m_imageFix && image ? kWrite : kCopyData;
            }
            break;
        case kCopyDataPage:
            next = kWrite;
            break;
        case kMenuPage:
            next = HasMenu() ? kEditor : (m_imageFix && image ? kDump : kMedium);
            break;
        default:
            return -1;
    }
    // The flow's indexes are one past the start page; the main window may place it elsewhere.
    return MainIndex(next - 1);
}

// Recomputes the predecessor from the project's present state; no history of visited pages is
// kept. It can therefore differ from the page the user came from: without imageFix, Back on the
// encoding page leads to the medium page, past the insert page.
int CAuthoringManagerVariant::GetPreviousPageIndex() {
    const int current = GetCurrentPageIndex();
    if (current < 0) {
        return -1;
    }
    commitCurrentPage();
    const bool hasMenu = HasMenu();
    int previous = -1;
    switch (current) {
        case kStartPage:
            return -1;
        case kDisplaySettingsPage:
            previous = kStart;
            break;
        case kMoviesPage:
            previous = kDisplay;
            break;
        case kEditorPage:
            previous = kMenu;
            break;
        case kMediumPage:
            previous = hasMenu ? kEditor : kMenu;
            break;
        case kInsertAndOptionsPage:
            previous = kMedium;
            break;
        case kDumpImageOptionsPage:
            // Mirrors the forward path: with imageFix the image options follow the editor, or the
            // menu page when the project has no menu.
            previous = m_imageFix ? (hasMenu ? kEditor : kMenu) : kMedium;
            break;
        case kEncodingPage:
        case kWriteStatusPage:
        case kCopyDataPage:
            if (!m_imageFix) {
                previous = kMedium;
            } else {
                previous = Image() ? kDump : (NotDisc() ? kMedium : kInsertOptions);
            }
            break;
        case kMenuPage:
            previous = kMovies;
            break;
        default:
            return -1;
    }
    return MainIndex(previous - 1);
}

// The current panel must validate for leaving backwards and the panel before it must accept being
// entered. The target chosen here has to stay in step with GetPreviousPageIndex. A null panel
// passes.
bool CAuthoringManagerVariant::CanGoBack() {
    commitCurrentPage();
    const int current = GetCurrentPageIndex();
    authed::data::CProject& project = m_project;
    const auto back = [&](int index) {
        authed::CWizardPage* const panel = GetPanel(index);
        return panel == nullptr || panel->validate(project, true, false, false);
    };
    const auto enter = [&](int index) {
        authed::CWizardPage* const panel = GetPanel(index);
        return panel == nullptr || panel->canEnter(project, true, false);
    };
    switch (current) {
        case kStartPage:
            return back(kStartPage);
        case kDisplaySettingsPage:
            return back(kDisplaySettingsPage) && enter(kStartPage);
        case kMoviesPage:
            return back(kMoviesPage) && enter(kDisplaySettingsPage);
        case kEditorPage:
            return back(kEditorPage) && enter(kMenuPage);
        case kMediumPage: {
            auto* const medium = static_cast<authed::CMediumPage*>(GetPanel(kMediumPage));
            if (medium && !medium->checkMedium(project, true, false, false, false)) {
                return false;
            }
            return enter(HasMenu() ? kEditorPage : kMenuPage);
        }
        case kEncodingPage:
        case kCopyDataPage:
            if (!back(current)) {
                return false;
            }
            // In these cases Back leads to the image options or the insert page, which are the
            // program's own pages and have no panel to ask.
            if (m_imageFix && (Image() || !NotDisc())) {
                return true;
            }
            return enter(kMediumPage);
        case kMenuPage:
            return back(kMenuPage) && enter(kMoviesPage);
        default:
            return true;
    }
}

// One writable type of the project's format is enough: the first match hands the decision to the
// medium panel, and the remaining types are not tried. If none matches, the user gets an error
// message and the answer is false.
bool CAuthoringManagerVariant::CanWriteDisc() {
    const bool bluRay = m_project.isBluRay();
    std::vector<std::int32_t> types;
    if (bluRay) {
        types = {14, 15, 16};
    } else {
        for (std::int32_t type = 4; type <= 12; ++type) {
            types.push_back(type);
        }
    }
    for (const std::int32_t type : types) {
        if (m_app.IsDiscTypeInWritableList(type)) {
            auto* const medium = static_cast<authed::CMediumPage*>(GetPanel(kMediumPage));
            return medium == nullptr || medium->checkMedium(m_project, false, true, false, false);
        }
    }
    const char16_t* const key = m_imageFix ? u"CAuthoringManagerImageFix.NoWriterFound"
                                           : u"CAuthoringManagerImageSelection.NoWriterFound";
    const vanto::String text =
        vanto::String(wxutil::fromWxString(wxutil::lookupWxText(
                          key,
                          u"No compatible %MEDIUMTYPE% recorder found in your system.\n"
                          u"Please choose the 'Save to a folder' option.")))
            .replaceAll(vanto::String(u"%MEDIUMTYPE%"),
                        getDiscGroupShortName(bluRay ? 4 : 1, false));
    m_app.ShowMessageNoCaption(wxutil::toWxString(m_app.ExpandString(text)),
                               CKelvadApp::kMbIconError);
    return false;
}

// Counterpart of CanGoBack for the forward direction, to be kept in step with GetNextPageIndex. It
// is more than a query: on the medium page with a disc target it can open a message box through
// CanWriteDisc.
bool CAuthoringManagerVariant::CanGoNext() {
    commitCurrentPage();
    const int current = GetCurrentPageIndex();
    authed::data::CProject& project = m_project;
    const auto forward = [&](int index) {
        authed::CWizardPage* const panel = GetPanel(index);
        return panel == nullptr || panel->validate(project, false, true, false);
    };
    const auto enter = [&](int index) {
        authed::CWizardPage* const panel = GetPanel(index);
        return panel == nullptr || panel->canEnter(project, false, true);
    };
    const bool image = m_imageFix && Image();
    switch (current) {
        case kStartPage:
            return forward(kStartPage);
        case kDisplaySettingsPage:
            return forward(kDisplaySettingsPage) && enter(kMoviesPage);
        case kMoviesPage:
            return forward(kMoviesPage) && enter(kMenuPage);
        case kMenuPage:
            if (!forward(kMenuPage)) {
                return false;
            }
            if (HasMenu()) {
                return enter(kEditorPage);
            }
            return image || enter(kMediumPage);
        case kEditorPage:
            return forward(kEditorPage) && (image || enter(kMediumPage));
        case kEncodingPage:
            // The copy-data panel is asked only for a folder target; image and disc targets go on
            // to the write page.
            return forward(kEncodingPage) && (image || !NotDisc() || enter(kCopyDataPage));
        case kMediumPage: {
            if (!NotDisc()) {
                return CanWriteDisc();
            }
            auto* const medium = static_cast<authed::CMediumPage*>(GetPanel(kMediumPage));
            if (medium && !medium->checkMedium(project, false, true, false, false)) {
                return false;
            }
            return enter(m_imageFix || EncodingNeeded() ? kEncodingPage : kCopyDataPage);
        }
        case kCopyDataPage:
            return forward(kCopyDataPage);
        default:
            return true;
    }
}

// The base call comes first because the test below reads the current page. On the encoding page
// the imageFix variant then refreshes the target size; for a folder target, or a disc target
// without a current drive, the size stays as it was.
bool CAuthoringManagerVariant::SetCurrentPage(IMainPage* page, bool forward) {
    const bool result = CAuthoringManagerBase::SetCurrentPage(page, forward);
    if (!m_imageFix || GetCurrentPageIndex() != kEncodingPage) {
        return result;
    }
    if (Image()) {
        if (const CManagedDumpImageOptionsPage* const dump = GetDumpImageOptionsPage()) {
            m_project.setTargetSize(dump->GetRestrictedFileSize());
        }
    } else if (!NotDisc() && m_app.GetCurrentDrive()) {
        m_project.setTargetSize(m_app.GetMediumCapacity());
    }
    // Reloaded after the size is set, so that the panel works with the new target size.
    if (authed::CWizardPage* const encoding = GetPanel(kEncodingPage)) {
        encoding->activate();
        encoding->loadFromProject(m_project);
    }
    return result;
}

void CAuthoringManagerVariant::readSettings() {
    CAuthoringManagerBase::readSettings();
    const int media = ProfileInt(u"MediumPage", u"MediaType", CProject::kMediaDisc);
    // An image project in the imageFix variant ignores the remembered medium, so an earlier folder
    // choice cannot turn NotDisc() true and divert the flow.
    m_project.setMedia(m_imageFix && Image() ? CProject::kMediaDisc : media);
}

// Stores the medium under the same rule as readSettings, so an image project of the imageFix
// variant leaves the disc value behind as the remembered choice.
void CAuthoringManagerVariant::writeSettings() {
    CAuthoringManagerBase::writeSettings();
    WriteProfileInt(u"MediumPage", u"MediaType",
                    m_imageFix && Image() ? CProject::kMediaDisc : m_project.getMedia());
}

}  // namespace kelvat
