// The checks before the page is left for the write step: a compilation of nothing but one
// disc image is offered for burning as an image, the sources of every file must still be
// readable when the user asked for that check, and the names the disc's file systems change
// are listed.
#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/dialogs/DontShowAgainDlg.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vorx/NameChanges.h"

using datadisc::localized;

namespace {

const vanto::String kGeneral(u"General");
// CheckFileAccessRights() reads this value with a default of 0 and writes 0 back to it, so the
// check stays off until something sets it to another value.
const vanto::String kCheckAccess(u"CheckFileAccessRights");
// The application command that starts an image-burning project with the pending path.
constexpr int kCmdBurnPendingImage = 32848;
// The image files recognised, compared exactly.
constexpr const char16_t* kImageExtensions[] = {u".zubdisc", u".iso", u".cue", u".img"};

}  // namespace

// Returns true when Next may go on and false when the user chose to burn the image instead, which
// makes CanGoNext() keep the page. Each test that rules the offer out therefore answers true, and
// the question is put when the root holds no folder and exactly one file, whose source is a local
// image file.
bool CAddFilesAndDirsDlg::OfferToBurnImage() {
    const auto root = m_pVolume ? vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory())
                                : vorx::Ref<vorx::IDirectory>();
    if (!root || datadisc::childCount(root.get(), vorx::kEnumDirectories) != 0) {
        return true;
    }
    const auto files = datadisc::childrenOf(root.get(), vorx::kEnumFiles);
    if (files.size() != 1) {
        return true;
    }
    const std::u16string source = datadisc::nodeSourcePath(files.front().get(), m_embedBase);
    // rfind() with position 0 is a starts-with test: it can match at the beginning of the text and
    // nowhere else, so a path with "embobj:" further inside still passes.
    if (source.empty() || !datadisc::isLocalFilePath(source) || source.rfind(u"embobj:", 0) == 0) {
        return true;
    }
    const std::u16string path = datadisc::plainPath(source);
    const std::u16string extension = datadisc::fileExtension(path);
    if (std::find(std::begin(kImageExtensions), std::end(kImageExtensions), extension) ==
        std::end(kImageExtensions)) {
        return true;
    }
    if (!datadisc::askBurnImage(App())) {
        return true;
    }
    App().SetModified(false);
    App().SetPendingFilePath(path);
    // The new project starts once Next has returned: this page's project is still running.
    CKelvadApp& app = App();
    // The lambda captures the application and not the page, so what runs later does not touch any
    // page member.
    CallAfter([&app] { app.OnTaskCommand(kCmdBurnPendingImage); });
    return false;
}

// Answers whether Next may go on. The check runs when both the user's setting and the page's flag
// ask for it; with either one off the compilation passes unread.
bool CAddFilesAndDirsDlg::CheckFileAccessRights() {
    if (App().GetProfileInt(kGeneral, kCheckAccess, 0) == 0 ||
        !(m_flags & addfiles::kCheckAccess)) {
        return true;
    }
    const auto root = m_pVolume ? vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory())
                                : vorx::Ref<vorx::IDirectory>();
    std::vector<std::u16string> missing;
    // Copied out of the block below, because the wait window is gone by the time the answer is
    // needed.
    bool cancelled = false;
    {
        // The inner block ends the wait window before one of the questions below comes up.
        CPleaseWait wait(localized(u"CAddFilesAndDirsDlg.CheckingFileAccessRights",
                                   u"Checking file access rights..."),
                         0, CPleaseWait::kCancellable | CPleaseWait::kInThread, -1, true,
                         GetHost());
        wait.ResetCancel();
        CollectInaccessibleFiles(root.get(), missing, wait);
        cancelled = wait.IsCancelled();
    }
    // A cancelled run drops the partial list and lets Next go on whatever the user answers; the
    // answer decides just whether the check also runs next time.
    if (cancelled) {
        if (App().ShowMessageNoCaption(
                localized(u"CAddFilesAndDirsDlg.ConfirmDisableFileAccessCheck",
                          u"You have aborted the file access checking process.\nDo you want to "
                          u"disable the file access checking for future projects?"),
                0x24) == CKelvadApp::kIdYes) {
            App().WriteProfileInt(kGeneral, kCheckAccess, 0);
        }
        return true;
    }
    if (missing.empty()) {
        return true;
    }
    // Unreadable files do not block Next by themselves: Yes continues with them, any other answer
    // keeps the page.
    return App().ShowMessageNoCaption(datadisc::missingFilesQuestion(missing), 0x34) ==
           CKelvadApp::kIdYes;
}

// Walks the folder depth first and appends the source path of each file that cannot be opened.
// Messages are pumped before each child, so the user can cancel in the middle of a large tree.
void CAddFilesAndDirsDlg::CollectInaccessibleFiles(vorx::IDirectory* folder,
                                                   std::vector<std::u16string>& list,
                                                   CPleaseWait& wait) {
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
        wait.PumpMessages();
        if (wait.IsCancelled()) {
            return;
        }
        if (const auto sub = datadisc::asDirectory(child.get())) {
            CollectInaccessibleFiles(sub.get(), list, wait);
            // A cancel noticed inside the subfolder ends this level too, without pumping messages
            // again, so the recursion unwinds at once.
            if (wait.IsCancelled()) {
                return;
            }
            continue;
        }
        const auto file = vorx::query<vorx::IFile>(child.get(), vorx::kIdFile);
        bool readable = false;
        try {
            // A file counts as readable when the engine hands out a stream for it. The adopted
            // reference is a temporary, so the stream is released again within this statement and
            // no file stays open during the walk. A child that is no IFile ends up as unreadable.
            readable = file && vorx::Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
        } catch (...) {
            // An exception while opening counts like a missing stream, so one bad file does not
            // end the walk.
            readable = false;
        }
        if (!readable) {
            list.push_back(datadisc::compactForDisplay(
                datadisc::plainPath(datadisc::nodeSourcePath(child.get(), m_embedBase))));
        }
    }
}

bool CAddFilesAndDirsDlg::CheckChangedNames() {
    // Cleared first, so that a second press of Next does not show the changes found by an earlier
    // one.
    m_changedNames.clear();
    const auto changes =
        vorx::query<vorx::INameChanges>(App().GetEngineProject().get(), vorx::kIdNameChanges);
    if (!changes) {
        return true;
    }
    // The inserted disc's type decides the file systems; without one they are an image's.
    const std::int32_t discType = App().GetCurrentDrive() ? App().GetCurrentMediumType() : -1;
    const std::int32_t count = changes->FindNameChanges(discType);
    for (std::int32_t i = 0; i < count; ++i) {
        vorx::IString* path = nullptr;
        vorx::IString* tree = nullptr;
        vorx::IString* shown = nullptr;
        if (!changes->GetNameChange(i, &path, &tree, &shown)) {
            // An entry the engine cannot deliver is left out, and the remaining ones are still
            // listed.
            continue;
        }
        const auto wide = [](vorx::IString* given) {
            // Takes over the reference that GetNameChange() returned, so each of the three strings
            // is released after its text has been copied. A null string or null text becomes an
            // empty one.
            const auto text = vorx::Ref<vorx::IString>::adopt(given);
            const char16_t* chars = text ? text->GetWideText() : nullptr;
            return chars ? std::u16string(chars) : std::u16string();
        };
        m_changedNames.push_back({wide(path), wide(tree), wide(shown)});
    }
    if (m_changedNames.empty()) {
        return true;
    }
    return App().ShowMessageNoCaption(datadisc::changedNamesQuestion(m_changedNames), 0x34) ==
           CKelvadApp::kIdYes;
}
