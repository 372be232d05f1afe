// The encrypted disc's compilation page: its activation, which takes the user's compilation
// back from the syncer, and its rule for Next.
#include "kelvad/backup/crypted/CryptedAddFilesAndDirsDlg.h"

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectAndDiscImageSyncer.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/crypted/ReservedRootNames.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/CompilationChecks.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::uint32_t kWarningBox = 0x30;

wxString lookup(const std::u16string& key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key.c_str()), vanto::String(english));
    return text;
}

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String(text.c_str()));
}

}  // namespace

CCryptedAddFilesAndDirsDlg::CCryptedAddFilesAndDirsDlg(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args,
    SAddFilesVariant variant)
    : CAddFilesAndDirsDlg(app, std::move(populator), std::move(args), variant),
      m_syncer(std::make_shared<CProjectAndDiscImageSyncer>(app)) {}

CCryptedAddFilesAndDirsDlg::~CCryptedAddFilesAndDirsDlg() = default;

CCryptedAddFilesAndDirsDlgEx::CCryptedAddFilesAndDirsDlgEx(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args)
    : CCryptedAddFilesAndDirsDlg(app, std::move(populator), std::move(args),
                                 SAddFilesVariant{.iconButtons = true, .fitsOnLineStep = 14}) {}

std::shared_ptr<IProjectAndDiscImageSyncer> CCryptedAddFilesAndDirsDlg::CreateSyncer() {
    return m_syncer;
}

bool CCryptedAddFilesAndDirsDlg::IsKeepingCompilation() const {
    return m_syncer->IsHolding();
}

std::u16string CCryptedAddFilesAndDirsDlg::KeyOf(const char16_t* name) const {
    return std::u16string(GetVariant().iconButtons ? u"CCryptedAddFilesAndDirsDlgEx."
                                                   : u"CCryptedAddFilesAndDirsDlg.") +
           name;
}

bool CCryptedAddFilesAndDirsDlg::OnActivatePage(bool forward) {
    // The user's compilation comes back before anything else looks at the project, also when
    // an image file is written: the encrypted disc's own project must never stay the
    // application's once the user is back at the compilation.
    if (m_syncer->IsHolding()) {
        if (const std::shared_ptr<IProjectManager> manager = App().GetEncryptedDiscManager()) {
            m_syncer->GiveBack(*manager);
        }
    }
    if (GoBackWithoutRecorder()) {
        return true;
    }
    return CAddFilesAndDirsDlg::OnActivatePage(forward);
}

void CCryptedAddFilesAndDirsDlg::GetDiscCapacities(std::vector<std::int32_t>& types, bool) {
    datadisc::measuredDiscTypes(App(), types);
}

std::int64_t CCryptedAddFilesAndDirsDlg::GetCompilationSize() {
    return CAddFilesAndDirsDlg::GetCompilationSize() + kSizeReserve;
}

bool CCryptedAddFilesAndDirsDlg::CanGoNext() {
    return FitsOnTarget(GetCompilationSize()) && HoldsAFile() && LacksReservedNames() &&
           CAddFilesAndDirsDlg::CanGoNext();
}

bool CCryptedAddFilesAndDirsDlg::FitsOnTarget(std::int64_t size) {
    return datadisc::fitsOnTargetOrTell(
        App(), size, [this](std::vector<std::int32_t>& types) { GetDiscCapacities(types, true); });
}

bool CCryptedAddFilesAndDirsDlg::HoldsAFile() {
    const vorx::Ref<vorx::IVolume>& volume = GetVolume();
    const auto root = volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                             : vorx::Ref<vorx::IDirectory>();
    bool holds = root && datadisc::containsFile(root.get());
    if (holds) {
        if (CNodeStateManager* const manager = NodeStates()) {
            const auto layered = vorx::query<IP2VNode>(root.get(), kIdP2VNode);
            const auto data = layered ? vorx::Ref<vorx::IDataNode>::adopt(layered->GetDataNode())
                                      : vorx::Ref<vorx::IDataNode>();
            holds = data && manager->GetNodeKind(data.get()) != 0;
        }
    }
    if (holds || App().GetProjectState().loaded) {
        return true;
    }
    App().ShowMessageNoCaption(datadisc::localized(u"CAddFilesAndDirsDlg.EmptyVolume.NoFiles",
                                                   u"Please add at least one file to the list."),
                               kWarningBox);
    return false;
}

std::vector<std::u16string> CCryptedAddFilesAndDirsDlg::ReservedNames() {
    if (const CCryptedDiscManager* const manager = cryptedDiscManagerOf(App())) {
        return manager->GetReservedRootNames();
    }
    return {};
}

bool CCryptedAddFilesAndDirsDlg::LacksReservedNames() {
    const vorx::Ref<vorx::IVolume>& volume = GetVolume();
    const auto root = volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                             : vorx::Ref<vorx::IDirectory>();
    if (!root) {
        return true;
    }
    std::vector<crypted::SRootEntry> children;
    for (const auto& child : datadisc::childrenOf(root.get(), vorx::kEnumAll)) {
        children.push_back({datadisc::nodeName(child.get()), datadisc::isDirectory(child.get())});
    }
    const std::optional<crypted::SReservedEntry> found =
        crypted::findReservedEntry(children, ReservedNames());
    if (!found) {
        return true;
    }
    wxString message;
    if (found->autostartFile) {
        message = lookup(KeyOf(u"ContainsAutorunInfoFile"),
                         u"Your selection already contains a file for the autostart "
                         u"functionality. Please remove the autostart.inf file \n or burn the "
                         u"project with the %DATACDPROJECT% functionality.");
    } else if (found->folder) {
        message = lookup(KeyOf(u"ContainsAutorunInfoFolder"),
                         u"Your selection already contains a folder for the mobile backup "
                         u"functionality. Please remove the %DESTINATION% folder\n or burn the "
                         u"project with the %DATACDPROJECT% functionality.");
    } else {
        message = lookup(KeyOf(u"ContainsReservedFile"),
                         u"Your selection already contains a file named %FILENAME% at its top "
                         u"level, a name the encrypted disc needs for itself. Please remove or "
                         u"rename the %FILENAME% file\n or burn the project with the "
                         u"%DATACDPROJECT% functionality.");
    }
    // The disc's own names go in before the application's placeholders are expanded, which
    // would take %FILENAME% for a name of its own.
    message.Replace(wxS("%DESTINATION%"), toWx(found->reservedName));
    message.Replace(wxS("%FILENAME%"), toWx(found->reservedName));
    message = datadisc::expanded(App(), message);
    message.Replace(wxS("%DATACDPROJECT%"), datadisc::dataDiscProjectName(App()));
    App().ShowMessageNoCaption(message, kWarningBox);
    return false;
}
