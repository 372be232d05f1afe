// Services for pages that ask the engine or the user: the backup file to restore, the image
// file of a disc-image task, the writer's caching of a copy's tracks, engine objects by name,
// and the troubleshooting window.
#include <wx/dialog.h>
#include <wx/window.h>

#include <exception>

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/DiscImage.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

// Writes path only when the user has chosen a file; on false the caller's value is untouched.
bool CKelvadApp::BrowseForBackupFile(const std::u16string& startPath, const std::u16string& title,
                                     std::u16string& path) {
    const auto localized = [](const char16_t* key, const char16_t* english) {
        return vanto::lookupText(vanto::String(key), vanto::String(english));
    };
    kelvat::SFileRequest request;
    // The filter is a list of label and pattern pairs parted by "|" and closed by "||".
    request.filterText =
        (ExpandString(localized(u"Global.Ext.BackupFiles", u"Quilmont Backup Files"))
             .toStdU16String() +
         u" (*.zubbak)|*.zubbak|" +
         localized(u"Global.Ext.AllFiles", u"All Files").toStdU16String() + u"|*.*||");
    const std::size_t slash = startPath.find_last_of(u'/');
    // The dialog gets the folder with its slash: "/a/b.zubbak" becomes "/a/". A start path without
    // a slash is passed on whole.
    request.initialPath =
        slash == std::u16string::npos ? startPath : startPath.substr(0, slash + 1);
    request.title =
        title.empty()
            ? localized(u"BrowseForBackupFile.WindowText", u"Select Backup File").toStdU16String()
            : title;
    request.defaultExtension = u".zubbak";
    request.moduleKey = u"OnFileOpen";
    const std::u16string chosen = RunOpenProjectDialog(request);
    if (chosen.empty()) {
        return false;
    }
    path = chosen;
    return true;
}

// Makes the file at path the source of the project's disc image and then has the image built. It
// needs an engine project, a writer and a non-empty path. Exceptions from the engine calls end
// here as false, so callers have a single failure result to handle.
bool CKelvadApp::OpenDiscImage(const std::u16string& path) {
    try {
        if (!m_project.engineProject || !m_engineWriter || path.empty()) {
            return false;
        }
        const auto part =
            vorx::Ref<vorx::IInterface>::adopt(m_project.engineProject->GetComponent("DiscImage"));
        const auto image =
            vorx::query<vorx::IDiscImageComponent>(part.get(), vorx::kIdDiscImageComponent);
        const auto locator = MakeEngineString(path);
        // The source must be set before the build below, so a missing component, a missing locator
        // or a refused file leaves before anything is built.
        if (!image || !locator || !image->SetSourceFile(locator.get())) {
            return false;
        }
        // The writer builds the image it would write from the file.
        return BuildDiscImage();
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

bool CKelvadApp::NeedsCaching() const {
    const auto writer =
        m_engineWriter ? vorx::query<vorx::IDiscWriter>(m_engineWriter.get(), vorx::kIdDiscWriter)
                       : vorx::Ref<vorx::IDiscWriter>();
    // False also when there is no writer or it does not offer the disc-writer interface.
    return writer && writer->NeedsTrackCaching(m_project.engineProject.get());
}

// Works in two steps: the factory makes the object by its name, then the object is asked for the
// interface with the given id. A failure in either step, or an engine without factory or manager,
// gives an empty reference, so callers must test the result.
vorx::Ref<vorx::IInterface> CKelvadApp::CreateEngineObject(const std::string& key,
                                                           std::int32_t id) const {
    const vorx::Ref<vorx::IMultiFactory>& factory = m_engine.MultiFactory();
    if (!factory || !m_engineManager) {
        return {};
    }
    const auto text = vorx::Ref<vorx::IString>::adopt(
        m_engineManager->CreateStringA(key.c_str(), static_cast<std::int32_t>(key.size())));
    if (!text) {
        return {};
    }
    const auto made = vorx::Ref<vorx::IInterface>::adopt(factory->CreateNamed(text.get()));
    return made ? vorx::query<vorx::IInterface>(made.get(), id) : vorx::Ref<vorx::IInterface>();
}

// Makes the window only if none is held, so repeated calls keep the present one. It may end
// without a window, when no factory is installed or the factory returns null; that is why
// ShowProblemGuideTopic and ShowProblemGuide test the member again after calling it.
void CKelvadApp::ShowProblemGuideWindow() {
    if (m_problemGuideWindow) {
        return;
    }
    const CProblemGuide& guide = m_problemGuide.Get();
    if (!m_problemGuideWindowFactory) {
        return;
    }
    const wxString title = wxutil::toWxString(vanto::lookupText(
        vanto::String(u"CKelvadApp.ProblemGuide"), vanto::String(u"Troubleshooting")));
    m_problemGuideWindow = m_problemGuideWindowFactory(guide, m_mainWindow, title);
    wxWindow* const window = m_problemGuideWindow ? m_problemGuideWindow->GetWindow() : nullptr;
    // A window made without a main window is still kept; it is just not moved.
    if (!window || !m_mainWindow) {
        return;
    }
    // Centred over the main window's client area.
    const wxPoint origin = m_mainWindow->ClientToScreen(wxPoint(0, 0));
    const wxSize area = m_mainWindow->GetClientSize();
    const wxSize size = window->GetSize();
    // With the client area starting at x = 100 and 800 wide, a window 600 wide goes to 100 + 200 /
    // 2 = 200. A window wider than the area gets a negative offset and sticks out equally on both
    // sides.
    window->Move(origin.x + (area.x - size.x) / 2, origin.y + (area.y - size.y) / 2);
}

bool CKelvadApp::ReleaseProblemGuideWindow() {
    // Destroys the window; the next ShowProblemGuideWindow makes a new one.
    m_problemGuideWindow.reset();
    return true;
}
