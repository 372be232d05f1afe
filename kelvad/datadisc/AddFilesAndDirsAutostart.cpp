// The autostart page's rule for Next and its activation: the reserve of the autostart files in
// the size, the fit on the inserted medium or the largest disc type, emptiness, and the
// autostart file and folder that the program adds itself and that the compilation must not
// bring along.

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsAutostartDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/CompilationChecks.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/NodeStateManager.h"

using datadisc::localized;

namespace {

constexpr std::uint32_t kWarningBox = 0x30;

// A refusal naming the autostart file or folder.
wxString autostartMessage(CKelvadApp& app, const wxString& text) {
    // The project name is put in after the general expansion, so placeholders inside the name
    // itself are not expanded here.
    wxString message = datadisc::expanded(app, text);
    message.Replace(wxS("%DATACDPROJECT%"), datadisc::dataDiscProjectName(app));
    return message;
}

// Folds only the letters A to Z: "AutoStart.INF" equals "autostart.inf", while accented letters
// must match exactly. The size test comes first because std::equal is given no end for expected
// and would otherwise read past it.
bool equalsIgnoringCase(const std::u16string& name, std::u16string_view expected) {
    return name.size() == expected.size() &&
           std::equal(name.begin(), name.end(), expected.begin(), [](char16_t a, char16_t b) {
               const auto lower = [](char16_t c) {
                   return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
               };
               return lower(a) == lower(b);
           });
}

}  // namespace

CAddFilesAndDirsAutostartDlg::CAddFilesAndDirsAutostartDlg(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args,
    SAddFilesVariant variant)
    : CAddFilesAndDirsDlg(app, std::move(populator), std::move(args), variant) {}

CAddFilesAndDirsAutostartDlg::~CAddFilesAndDirsAutostartDlg() = default;

CAddFilesAndDirsAutostartDlgEx::CAddFilesAndDirsAutostartDlgEx(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args)
    : CAddFilesAndDirsAutostartDlg(app, std::move(populator), std::move(args),
                                   SAddFilesVariant{.iconButtons = true, .fitsOnLineStep = 14}) {}

bool CAddFilesAndDirsAutostartDlg::OnActivatePage(bool forward) {
    // When this has sent the user back, the base activation must not run; true is returned as the
    // finished result.
    if (GoBackWithoutRecorder()) {
        return true;
    }
    return CAddFilesAndDirsDlg::OnActivatePage(forward);
}

// UpdateCapacityBar in the base class calls this too, so the capacity bar and the check for Next
// measure against the same types.
void CAddFilesAndDirsAutostartDlg::GetDiscCapacities(std::vector<std::int32_t>& types, bool) {
    datadisc::measuredDiscTypes(App(), types);
}

// The base class's size display calls this override, so the reserve shows in the bar as well as in
// the check for Next. An estimate of 680,000,000 bytes gives 700,000,000. An empty compilation
// still gives more than 0, so this size cannot tell whether anything was added.
std::int64_t CAddFilesAndDirsAutostartDlg::GetCompilationSize() {
    return CAddFilesAndDirsDlg::GetCompilationSize() +
           static_cast<std::int64_t>(m_autostartReserve);
}

// The checks run from left to right and stop at the first refusal, so the user does not get the
// messages of the later ones on top.
bool CAddFilesAndDirsAutostartDlg::CanGoNext() {
    return FitsOnTarget(GetCompilationSize()) && HoldsSomething() && LacksAutostartItems() &&
           CheckFileAccessRights() && CheckChangedNames();
}

bool CAddFilesAndDirsAutostartDlg::FitsOnTarget(std::int64_t size) {
    return datadisc::fitsOnTargetOrTell(
        App(), size, [this](std::vector<std::int32_t>& types) { GetDiscCapacities(types, true); });
}

// Judges by the root's children and not by the size, which includes the reserve. A missing volume
// or root counts as empty.
bool CAddFilesAndDirsAutostartDlg::HoldsSomething() {
    const vorx::Ref<vorx::IVolume>& volume = GetVolume();
    const auto root = volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                             : vorx::Ref<vorx::IDirectory>();
    bool empty = !root || datadisc::childCount(root.get(), vorx::kEnumAll) == 0;
    if (!empty) {
        // Children alone are not enough: a root of kind 0 still counts as empty unless a project
        // was loaded. The kind also stays 0 when there is no state manager or the root has no data
        // node behind it, and then only the loaded flag lets the page go on.
        std::int32_t kind = 0;
        if (CNodeStateManager* const manager = NodeStates()) {
            const auto layered = vorx::query<IP2VNode>(root.get(), kIdP2VNode);
            const auto data = layered ? vorx::Ref<vorx::IDataNode>::adopt(layered->GetDataNode())
                                      : vorx::Ref<vorx::IDataNode>();
            kind = data ? manager->GetNodeKind(data.get()) : 0;
        }
        empty = kind == 0 && !App().GetProjectState().loaded;
    }
    if (!empty) {
        return true;
    }
    App().ShowMessageNoCaption(localized(u"CAddFilesAndDirsDlg.EmptyVolume",
                                         u"Please add at least one file or folder to the list."),
                               kWarningBox);
    return false;
}

// Looks only at the direct children of the root, so the same names deeper in the tree do not
// matter. The kind must match as well: a file called ".autorun" or a folder called "autostart.inf"
// passes. The first hit ends the search, so one message appears even when both items exist.
bool CAddFilesAndDirsAutostartDlg::LacksAutostartItems() {
    const vorx::Ref<vorx::IVolume>& volume = GetVolume();
    const auto root = volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                             : vorx::Ref<vorx::IDirectory>();
    // Without a root nothing can clash. In CanGoNext, HoldsSomething has already refused that
    // case.
    if (!root) {
        return true;
    }
    for (const auto& child : datadisc::childrenOf(root.get(), vorx::kEnumAll)) {
        const std::u16string name = datadisc::nodeName(child.get());
        // Folders are sorted out first, so one with another name goes straight to the next child
        // without the file test.
        if (datadisc::asDirectory(child.get())) {
            if (equalsIgnoringCase(name, u".autorun")) {
                App().ShowMessageNoCaption(
                    autostartMessage(
                        App(),
                        localized(u"CAddFilesAndDirsAutostartDlg.ContainsAutorunInfoFolder",
                                  u"Your selection already contains a folder for the autostart "
                                  u"functionality. Please remove the .autorun folder \n or burn "
                                  u"the project with the %DATACDPROJECT% functionality.")),
                    kWarningBox);
                return false;
            }
        } else if (vorx::query<vorx::IFile>(child.get(), vorx::kIdFile) &&
                   equalsIgnoringCase(name, u"autostart.inf")) {
            App().ShowMessageNoCaption(
                autostartMessage(
                    App(), localized(u"CAddFilesAndDirsAutostartDlg.ContainsAutorunInfoFile",
                                     u"Your selection already contains a file for the autostart "
                                     u"functionality. Please remove the autostart.inf file \n or "
                                     u"burn the project with the %DATACDPROJECT% functionality.")),
                kWarningBox);
            return false;
        }
    }
    return true;
}
