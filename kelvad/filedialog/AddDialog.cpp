/*
 * Builds and runs an open dialog made of a folder tree, a file list, a name box and a type choice.
 * The constructor settles the start folder, creates the controls and shows that folder; DoModal
 * then resets the former result and runs the dialog. The OK button, Enter in the name box and the
 * activation of a file meet in OnOk, which turns the names in the box into the paths of m_chosen
 * and calls the listener, which can read them back through GetItemName. In finish mode the dialog
 * stays open for further choices. Folder changes end in OnFolderShown, which stores the folder for
 * this and later dialogs.
 */
#include "kelvad/filedialog/AddDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <chrono>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderLocation.h"
#include "kelvad/filedialog/FileDialogHost.h"
#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileOpenDialogOld.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace stdfs = std::filesystem;
using common::components::wx::CFilesFoldersListCtrl;
using common::components::wx::CFilesFoldersTreeCtrl;
using vanto::P;
using vanto::String;

namespace {

wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, String(key), String(english));
    return text;
}

wxString wx(const std::u16string& text) {
    return wxutil::toWxString(String(text.data(), static_cast<std::int32_t>(text.size())));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

std::u16string u16(const stdfs::path& path) {
    return path.u16string();
}

// Milliseconds of a steady clock, which does not jump when the system time is set. The value is
// only good for differences, as the repeat guard needs them, not as a time of day.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The path without a trailing "/" (the root stays "/").
stdfs::path withoutSeparator(const std::u16string& text) {
    std::u16string path = text;
    // "/a/b//" becomes "/a/b". With a separator left at the end, path::filename() would be empty,
    // and the name box and GetItemName would have no name to show.
    while (path.size() > 1 && path.back() == u'/') {
        path.pop_back();
    }
    return stdfs::path(path);
}

// A "*.ext" pattern list matched against a name, without regard to case of the extension.
bool matchesPatterns(const std::vector<std::u16string>& patterns, const wxString& name) {
    // An empty list lets each name through; the "All files" entry made in CreateControls relies on
    // this.
    if (patterns.empty()) {
        return true;
    }
    for (const std::u16string& pattern : patterns) {
        // "*.*" is taken as "everything" before the wildcard match, which would demand a dot and
        // so hide a name like README. Both sides are lowered as a whole, not just the extension.
        if (pattern == u"*" || pattern == u"*.*" ||
            wxMatchWild(wx(pattern).Lower(), name.Lower())) {
            return true;
        }
    }
    return false;
}

// The patterns of a filter's pattern field ("*.iso;*.img").
std::vector<std::u16string> patternsOf(const std::u16string& field) {
    std::vector<std::u16string> patterns;
    std::size_t start = 0;
    // For "*.iso; *.img" (12 characters) the first pass takes 0 to 5, the second starts at 6 and
    // drops the leading space, and start then becomes 13 and ends the loop. An empty field runs
    // once and adds nothing.
    while (start <= field.size()) {
        std::size_t end = field.find(u';', start);
        if (end == std::u16string::npos) {
            end = field.size();
        }
        std::u16string pattern = field.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == u' ') {
            pattern.erase(0, 1);
        }
        if (!pattern.empty()) {
            patterns.push_back(pattern);
        }
        start = end + 1;
    }
    return patterns;
}

void addLog(const char* text) {
    // The log is optional: without application services or a session report the text is dropped.
    if (IAppServices* const services = getAppServices()) {
        if (CSessionReport* const report = services->GetSessionReport()) {
            report->AddLog(text);
        }
    }
}

}  // namespace

CAddDialog::CAddDialog(bool /*open*/, IOldFiledialogListener* listener,
                       const std::u16string& defaultExtension, const std::u16string& fileName,
                       std::uint32_t flags, const std::u16string& filter, wxWindow* parent,
                       bool finishMode, const std::u16string& settingsKey)
    : wxDialog(parent, wxID_ANY, lookup(u"Global.OpenText", u"Open"), wxDefaultPosition,
               wxSize(760, 500), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_settingsKey(settingsKey),
      m_finishMode(finishMode),
      m_flags(flags),
      m_defaultExtension(defaultExtension),
      m_listener(listener) {
    // A name given with its folder: the folder to start in and the name to show.
    if (const std::size_t slash = fileName.rfind(u'/'); slash != std::u16string::npos) {
        // "/iso/a.iso" gives the folder "/iso/" and the name "a.iso". The slash stays with the
        // folder, so a file directly in the root still gets "/" and not an empty folder.
        m_startFolder = fileName.substr(0, slash + 1);
        m_startFileName = fileName.substr(slash + 1);
    } else {
        m_startFileName = fileName;
    }
    // Must come before CreateControls, which ends by showing m_startFolder.
    ApplyInitialFolder();
    CreateControls(filter);
}

// The child controls are destroyed later, by the base class, when this object's own members are
// already gone. Unregistering here keeps them from calling a filter or listener that no longer
// exists.
CAddDialog::~CAddDialog() {
    if (m_fileList != nullptr) {
        m_fileList->stopFetching();
        m_fileList->removeFilter(this);
        m_fileList->removeListener(this);
    }
    if (m_folderTree != nullptr) {
        m_folderTree->removeListener(this);
    }
}

void CAddDialog::ApplyInitialFolder() {
    // A folder that came with the file name wins over the remembered one and is not checked here.
    if (!m_startFolder.empty()) {
        return;
    }
    IFileDialogHost* const host = findFileDialogHost();
    std::u16string desktop = desktopFolder();
    if (!desktop.empty() && desktop.back() != u'/') {
        desktop += u'/';
    }
    m_startFolder = host != nullptr ? host->GetInitialDirectory(m_settingsKey, desktop) : desktop;
    std::error_code ignored;
    // A remembered folder may have been deleted or its drive unmounted since, in which case the
    // desktop takes its place. The error_code overload reports a failed check as false and does
    // not throw.
    if (m_startFolder.empty() || !stdfs::is_directory(withoutSeparator(m_startFolder), ignored)) {
        m_startFolder = desktop;
    }
}

void CAddDialog::CreateControls(const std::u16string& filter) {
    IFileDialogHost* const host = findFileDialogHost();
    const P<vanto::gui::IBaseSkinProvider> skin =
        host != nullptr ? host->GetControlSkin() : nullptr;

    auto* const splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                wxSP_LIVE_UPDATE | wxSP_3DSASH);
    splitter->SetMinimumPaneSize(120);
    m_folderTree = new CFilesFoldersTreeCtrl(splitter, wxID_ANY, skin, wxDefaultPosition,
                                             wxDefaultSize, wxTR_HAS_BUTTONS | wxBORDER_NONE);
    m_fileList = new CFilesFoldersListCtrl(splitter, wxID_ANY, skin, wxDefaultPosition,
                                           wxDefaultSize, wxLC_REPORT | wxBORDER_NONE);
    splitter->SplitVertically(m_folderTree, m_fileList, 210);
    m_fileList->setReloadingFlag(true);
    // Tree and list listen to each other, so a folder picked in one can be followed by the other,
    // and the dialog hears both.
    m_folderTree->addListener(m_fileList);
    m_fileList->addListener(m_folderTree);
    m_folderTree->addListener(this);
    m_fileList->addListener(this);
    m_fileList->addFilter(this);
    IFileDialogLocationSource& source = fileDialogLocationSource();
    const P<vanto::IFileSystem> local = source.NewLocalFileSystem();
    const P<vanto::IIconFactory> icons = source.GetIconFactory();
    m_folderTree->addFileSystem(String(u""), local.get(), icons.get(), false);
    m_fileList->setFileSystem(local, icons);

    m_nameCaption = new wxStaticText(this, wxID_ANY, lookup(u"Filedialog.FileName", u"File name:"));
    // wxTE_PROCESS_ENTER is what makes the box send wxEVT_TEXT_ENTER. Without it Enter would press
    // the default button, and OnOk would see kButton, which skips the repeat check.
    m_nameBox = new wxTextCtrl(this, wxID_ANY, wx(m_startFileName), wxDefaultPosition,
                               wxDefaultSize, wxTE_PROCESS_ENTER);
    m_typeCaption =
        new wxStaticText(this, wxID_ANY, lookup(u"Filedialog.FileType", u"Files of type:"));
    m_typeChoice = new wxChoice(this, wxID_ANY);
    // Pairs of description and patterns; the classic wrapper's rules for empty fields.
    const std::u16string wildcard = CFileOpenDialogOld::WildcardOf(filter);
    std::vector<std::u16string> fields;
    // An empty wildcard gives no fields at all, where splitting alone would give one empty field.
    for (std::size_t start = 0; start <= wildcard.size() && !wildcard.empty();) {
        std::size_t end = wildcard.find(u'|', start);
        if (end == std::u16string::npos) {
            end = wildcard.size();
        }
        fields.push_back(wildcard.substr(start, end - start));
        start = end + 1;
    }
    // "Images|*.iso;*.img|All|*" has four fields and makes two entries; a last field without a
    // partner is ignored. Each entry adds one item to both the choice and m_filterPatterns,
    // because accept uses the selected position as index into the patterns.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        m_typeChoice->Append(wx(fields[i]));
        m_filterPatterns.push_back(patternsOf(fields[i + 1]));
    }
    // Without a usable pair the choice still gets one entry, so SetSelection(0) below has
    // something to select.
    if (m_filterPatterns.empty()) {
        m_typeChoice->Append(lookup(u"Filedialog.AllFiles", u"All files"));
        m_filterPatterns.push_back({});
    }
    m_typeChoice->SetSelection(0);

    const wxString okText =
        m_finishMode ? lookup(u"Filedialog.Add", u"Add") : lookup(u"Global.OpenText", u"Open");
    const wxString cancelText = m_finishMode ? lookup(u"Filedialog.Finish", u"Finish")
                                             : lookup(u"Global.CancelButton", u"Cancel");
    m_okButton = new wxButton(this, wxID_OK, okText);
    m_cancelButton = new wxButton(this, wxID_CANCEL, cancelText);
    m_okButton->SetDefault();

    // The grid fills row by row with three columns, so the order of the Add calls places caption,
    // field and button. Only the middle column grows with the dialog.
    auto* const grid = new wxFlexGridSizer(2, 3, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1, 1);
    grid->Add(m_nameCaption, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_nameBox, 1, wxEXPAND);
    grid->Add(m_okButton, 0, wxEXPAND);
    grid->Add(m_typeCaption, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_typeChoice, 1, wxEXPAND);
    grid->Add(m_cancelButton, 0, wxEXPAND);
    auto* const column = new wxBoxSizer(wxVERTICAL);
    column->Add(splitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    column->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizer(column);
    SetMinSize(FromDIP(wxSize(520, 360)));
    Layout();

    // These handlers do not skip the event, so wxDialog's own handling of wxID_OK and wxID_CANCEL
    // does not run. Whether OK closes the dialog is left to OnOk, which finish mode depends on.
    m_okButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(EOkSource::kButton); });
    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
    m_nameBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOk(EOkSource::kNameBox); });
    // The list has to be read again for accept to be asked with the patterns of the new type.
    m_typeChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_fileList->refresh(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // The name box follows the list's selection; a selection that ends shows nothing new.
    const auto followSelection = [this](wxListEvent& event) {
        event.Skip();
        // Moving the selection can send one event for the old row and one for the new. Waiting
        // until the current event is done lets ShowSelection read the settled state.
        CallAfter([this] { ShowSelection(); });
    };
    m_fileList->Bind(wxEVT_LIST_ITEM_SELECTED, followSelection);
    m_fileList->Bind(wxEVT_LIST_ITEM_DESELECTED, followSelection);
    if (host != nullptr) {
        host->SkinWxWindow(this);
    }
    // Comes last, since showing a folder may call back into handlers that use the name box and the
    // list.
    ShowFolder(m_startFolder);
}

void CAddDialog::ShowFolder(const std::u16string& folder) {
    std::u16string path = folder;
    // Guards back() below, which is undefined on an empty string.
    if (path.empty()) {
        return;
    }
    if (path.back() != u'/') {
        path += u'/';
    }
    const P<vanto::IURI> uri =
        vanto::uriOfNativePath(String(path.data(), static_cast<std::int32_t>(path.size())));
    m_folderTree->expandUri(uri.get());
    // If the tree cannot select the folder, the list is told directly, so the folder still appears
    // on the right.
    if (!m_folderTree->selectUri(uri.get())) {
        m_fileList->onFolderSelected(uri);
    }
    OnFolderShown(path);
}

int CAddDialog::DoModal() {
    // Clears what an earlier run left, so a dialog shown again does not return old paths. -1
    // stands for "no override".
    m_resultOverride = -1;
    m_chosen.clear();
    m_nameMap.clear();
    m_nameMapFilled = false;
    m_fileList->SetFocus();
    const int shown = ShowModal();
    const int result = shown == wxID_OK ? kOk : kCancel;
    // CloseWithOk ends the modal loop with wxID_CANCEL but sets the override to kOk, so DoModal
    // returns kOk. A plain Cancel or Finish finds -1 here and returns kCancel, even if items were
    // added before.
    if (result == kCancel && m_resultOverride != -1) {
        return m_resultOverride;
    }
    return result;
}

void CAddDialog::CloseWithOk() {
    m_resultOverride = kOk;
    if (IsModal()) {
        // The listener may call this while OnOk is still running, so closing waits until that
        // handler has returned. By then the dialog may have ended by itself, hence the second
        // IsModal test: EndModal is only valid on a modal dialog.
        CallAfter([this] {
            if (IsModal()) {
                EndModal(wxID_CANCEL);
            }
        });
    }
}

void CAddDialog::OnCancel() {
    if (IsModal()) {
        EndModal(wxID_CANCEL);
    } else {
        // A dialog that is not modal is only hidden; destroying it stays with its owner.
        Hide();
    }
}

std::u16string CAddDialog::GetItemName(int index, std::uint32_t flags) const {
    // An index outside the last choice gives an empty name. Inside it, "/iso/a.iso" comes back
    // whole with kItemNameFullPath and as "a.iso" without.
    if (index < 0 || index >= GetItemCount()) {
        return {};
    }
    const stdfs::path& path = m_chosen[static_cast<std::size_t>(index)];
    return (flags & kItemNameFullPath) != 0 ? u16(path) : u16(path.filename());
}

std::u16string CAddDialog::GetCurrentFolderPath() const {
    const P<vanto::IURI> folder = m_fileList != nullptr ? m_fileList->getCurrentFolder() : nullptr;
    std::u16string path = folder ? localPathOf(*folder) : std::u16string();
    // When the list has no folder yet, or one without a local path, the last folder shown is used.
    // A result that is not empty ends in "/".
    if (path.empty()) {
        path = m_startFolder;
    }
    if (!path.empty() && path.back() != u'/') {
        path += u'/';
    }
    return path;
}

std::vector<stdfs::path> CAddDialog::SelectedPaths() const {
    std::vector<stdfs::path> paths;
    // Starting from -1 includes the first row, and GetNextItem returns -1 after the last selected
    // one, which ends the loop.
    for (long row = m_fileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_fileList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        const CFilesFoldersListCtrl::CItemData* const data = m_fileList->itemDataAt(row);
        if (data != nullptr && data->getUri()) {
            const std::u16string path = localPathOf(*data->getUri());
            if (!path.empty()) {
                paths.push_back(withoutSeparator(path));
            }
        }
    }
    return paths;
}

void CAddDialog::ShowSelection() {
    if (!m_foldersAllowed || m_fileList == nullptr) {
        return;
    }
    std::vector<std::u16string> names;
    for (const stdfs::path& path : SelectedPaths()) {
        std::error_code ignored;
        if (!stdfs::exists(path, ignored)) {
            continue;
        }
        names.push_back(u16(path.filename()));
    }
    if (names.empty()) {
        return;
    }
    // ChangeValue sets the text without sending a text event, which SetValue would do.
    m_nameBox->ChangeValue(wx(joinSelectionNames(names)));
}

void CAddDialog::OnOk(EOkSource source) {
    if (!m_foldersAllowed) {
        // The plain open dialog: a typed or selected folder is opened, files are returned.
        const std::vector<stdfs::path> paths = ResolveNames(fromWx(m_nameBox->GetValue()));
        // Only a single folder is opened in the list. Several paths, even with folders among them,
        // go to the listener as the choice.
        if (paths.size() == 1) {
            std::error_code ignored;
            if (stdfs::is_directory(paths.front(), ignored)) {
                m_nameBox->ChangeValue(wxString());
                ShowFolder(u16(paths.front()));
                return;
            }
        }
        if (paths.empty() && (m_flags & kOfnFileMustExist) != 0) {
            return;
        }
        m_chosen = paths;
    } else if (!CollectSelection(source)) {
        return;
    }
    // The guard must get the text before the box is emptied on the next line, or it would compare
    // later input with an empty text. m_chosen is already filled, since the listener reads it
    // during its call.
    m_repeatGuard.Accepted(fromWx(m_nameBox->GetValue()), nowMs());
    m_nameBox->ChangeValue(wxString());
    if (m_listener != nullptr) {
        m_listener->OnItemsChosen(0, this);
    }
    if (!m_finishMode && IsModal()) {
        m_resultOverride = kOk;
        EndModal(wxID_OK);
    }
}

bool CAddDialog::CollectSelection(EOkSource source) {
    m_chosen.clear();
    const std::u16string folder = GetCurrentFolderPath();
    std::error_code ignored;
    if ((m_flags & kOfnPathMustExist) != 0 &&
        !stdfs::is_directory(withoutSeparator(folder), ignored)) {
        return false;
    }
    const std::u16string text = fromWx(m_nameBox->GetValue());
    // A click on the button counts as a deliberate new request and clears the guard. Enter and
    // activation are checked: activating the same row twice in quick succession puts the same text
    // in the box again, and the second one can be turned away.
    if (source == EOkSource::kButton) {
        m_repeatGuard.Forget();
    } else if (m_repeatGuard.IsRepeat(text, nowMs())) {
        addLog("CAddDialog - rejected because it was already sent");
        return false;
    }
    if ((m_flags & kOfnFileMustExist) != 0) {
        m_chosen = ResolveNames(text);
    }
    return true;
}

std::vector<stdfs::path> CAddDialog::ResolveNames(const std::u16string& text) {
    std::vector<stdfs::path> paths;
    const stdfs::path folder = withoutSeparator(GetCurrentFolderPath());
    for (const std::u16string& name : splitTypedNames(text)) {
        // "~" stands for the home folder, as in the desktop's own dialogs.
        const String expanded = common::components::wx::expandHomeFolder(
            String(name.data(), static_cast<std::int32_t>(name.size())));
        const stdfs::path typed(expanded.toStdU16String());
        // A relative name is taken from the folder the list shows, not from the process's current
        // folder.
        const stdfs::path candidate = typed.is_absolute() ? typed : folder / typed;
        std::error_code ignored;
        if (stdfs::exists(candidate, ignored)) {
            // Normalising works on the text alone: in /iso the name "../b/" gives "/iso/../b/",
            // then "/b/", and finally "/b" without its separator.
            paths.push_back(withoutSeparator(u16(candidate.lexically_normal())));
            continue;
        }
        // Only names not found on disc get here, so a real file wins over a row that merely
        // displays that name. A name that is not in the map either is left out, and the result can
        // be shorter than what was typed.
        FillNameMap();
        if (const auto found = m_nameMap.find(name); found != m_nameMap.end()) {
            paths.push_back(found->second);
        }
    }
    return paths;
}

void CAddDialog::FillNameMap() {
    // The map belongs to the folder it was made in: names typed in another folder are looked
    // up among that folder's rows.
    const std::u16string folder = GetCurrentFolderPath();
    if (m_nameMapFilled && m_nameMapFolder == folder) {
        return;
    }
    m_nameMap.clear();
    m_nameMapFilled = true;
    m_nameMapFolder = folder;
    for (long row = 0; row < m_fileList->GetItemCount(); ++row) {
        const CFilesFoldersListCtrl::CItemData* const data = m_fileList->itemDataAt(row);
        if (data == nullptr || !data->getUri()) {
            continue;
        }
        const stdfs::path path = withoutSeparator(localPathOf(*data->getUri()));
        const std::u16string shown = data->getName().toStdU16String();
        // Only rows whose displayed name differs from the file name are needed, as the others are
        // already found on disc. When two rows display the same name, emplace keeps the first.
        if (!shown.empty() && shown != u16(path.filename())) {
            m_nameMap.emplace(shown, path);
        }
    }
}

void CAddDialog::OnFolderShown(const std::u16string& folder) {
    // Folders without a local path arrive here as an empty text. The last local folder then stays
    // remembered as the fallback of GetCurrentFolderPath.
    if (folder.empty()) {
        return;
    }
    m_startFolder = folder;
    if (IFileDialogHost* const host = findFileDialogHost()) {
        // Stored under the settings key, where ApplyInitialFolder of the next dialog with the same
        // key looks for it.
        host->SetInitialDirectory(m_settingsKey, folder);
    }
    if (m_detailsView && m_fileList != nullptr && !m_fileList->HasFlag(wxLC_REPORT)) {
        m_fileList->SetSingleStyle(wxLC_REPORT);
    }
}

bool CAddDialog::accept(vanto::IFileObject& item) {
    // Folders pass whatever the type choice says, otherwise a filter such as "*.iso" would hide
    // the way into subfolders.
    if (item.isFolder()) {
        return true;
    }
    // The list may ask before the type choice exists. The index is then 0 with no patterns stored
    // yet, and the range check below lets the item through.
    const int selected = m_typeChoice != nullptr ? m_typeChoice->GetSelection() : 0;
    if (selected < 0 || static_cast<std::size_t>(selected) >= m_filterPatterns.size()) {
        return true;
    }
    return matchesPatterns(m_filterPatterns[static_cast<std::size_t>(selected)],
                           wxutil::toWxString(item.getName()));
}

void CAddDialog::onFolderOpened(P<vanto::IURI> folder) {
    if (folder) {
        // The names in the box belong to the folder just left; kept, they would be looked up in
        // the new one.
        m_nameBox->ChangeValue(wxString());
        OnFolderShown(localPathOf(*folder));
    }
}

// Nothing to do here, because the name box follows the selection through the list events bound in
// CreateControls.
void CAddDialog::onItemSelected(std::int32_t /*state*/, P<vanto::IURI> /*item*/) {}

void CAddDialog::onFileActivated(P<vanto::IURI> /*file*/) {
    // OnOk reads the names from the box, so the selection has to be written there first.
    ShowSelection();
    OnOk(EOkSource::kActivation);
}

void CAddDialog::onFolderSelected(P<vanto::IURI> folder) {
    // Unlike onFolderOpened, this leaves the name box as it is and only records the folder.
    if (folder && !folder->isEmpty()) {
        OnFolderShown(localPathOf(*folder));
    }
}

}  // namespace kelvat
