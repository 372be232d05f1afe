#include "kelvad/dialogs/BrowseFolderDialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/dialogs/FolderRules.h"
#include "kelvad/support/TextHelpers.h"

namespace fs = std::filesystem;

namespace {

// The pictures of the tree's items, from the desktop's icon theme.
enum EFolderIcon { kIconFolder, kIconFolderOpen, kIconHome, kIconComputer, kIconDrive };

// The path of a tree item; empty for a virtual item.
class CFolderData : public wxTreeItemData {
public:
    explicit CFolderData(std::u16string path) : m_path(std::move(path)) {}
    const std::u16string& Path() const { return m_path; }
    bool filled = false;

private:
    std::u16string m_path;
};

std::u16string lowerAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

std::u16string joinPath(const std::u16string& folder, const std::u16string& name) {
    return folder == u"/" ? u"/" + name : folder + u"/" + name;
}

// The visible sub-folders, ordered by name without regard to case; unreadable ones are left
// out.
std::vector<std::u16string> subFolders(const std::u16string& folder) {
    std::vector<std::u16string> names;
    std::error_code error;
    fs::directory_iterator entries(fs::path(wstringToUtf8(folder)),
                                   fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::error_code kindError;
        if (name.empty() || name.front() == '.' || !entries->is_directory(kindError)) {
            continue;
        }
        names.push_back(utf8ToWstring(name));
    }
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return lowerAscii(a) < lowerAscii(b);
    });
    return names;
}

}  // namespace

CBrowseFolderDialog::CBrowseFolderDialog(wxWindow* owner, const std::u16string& title,
                                         std::uint32_t flags, CBrowseFolder& browse)
    : wxDialog(owner, wxID_ANY,
               dialogs::toWx(dialogs::localized(u"CBrowseFolder.Caption", u"Browse For Folder")),
               wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_browse(browse) {
    dialogs::prepareMessageDialog(*this, 212, 230);
    CreateControls(title, flags);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) { Fill(event.GetItem()); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnSelectionChanged(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        m_browse.OnInitialized();
    });
    dialogs::centreDialog(*this);
}

void CBrowseFolderDialog::CreateControls(const std::u16string& title, std::uint32_t flags) {
    auto* const column = new wxBoxSizer(wxVERTICAL);
    const int gap = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* const heading = new wxStaticText(this, wxID_ANY, dialogs::toWx(title));
    heading->Wrap(ConvertDialogToPixels(wxSize(198, 0)).x);
    column->Add(heading, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, gap));
    if ((flags & kBrowseStatusText) != 0) {
        m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        column->Add(m_status, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, gap));
    }
    m_tree = new wxTreeCtrl(
        this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(198, 140)),
        wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxBORDER_THEME);
    column->Add(m_tree, wxSizerFlags(1).Expand().Border(wxALL, gap));
    if ((flags & kBrowseEditBox) != 0) {
        auto* const row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(
                     this, wxID_ANY,
                     dialogs::toWx(dialogs::localized(u"CBrowseFolder.Folder", u"Folder:"))),
                 wxSizerFlags().Centre().Border(wxRIGHT, gap));
        m_edit = new wxTextCtrl(this, wxID_ANY);
        row->Add(m_edit, wxSizerFlags(1).Expand());
        column->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));
    }
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok =
        new wxButton(this, wxID_OK, dialogs::toWx(dialogs::localized(u"Global.OkButton", u"&OK")),
                     wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14)));
    m_ok->SetDefault();
    buttons->AddStretchSpacer();
    buttons->Add(m_ok, wxSizerFlags().Border(wxRIGHT, gap / 2));
    buttons->Add(new wxButton(this, wxID_CANCEL,
                              dialogs::toWx(dialogs::localized(u"Global.CancelButton", u"&Cancel")),
                              wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14))));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));
    SetSizerAndFit(column);
    SetMinSize(GetSize());

    const wxSize iconSize = FromDIP(wxSize(16, 16));
    auto* const icons = new wxImageList(iconSize.x, iconSize.y, true, 5);
    for (const wxArtID& id : {wxArtID(wxART_FOLDER), wxArtID(wxART_FOLDER_OPEN),
                              wxArtID("user-home"), wxArtID("computer"), wxArtID(wxART_HARDDISK)}) {
        wxBitmap icon = wxArtProvider::GetBitmap(id, wxART_OTHER, iconSize);
        if (!icon.IsOk()) {
            icon = wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, iconSize);
        }
        if (!icon.IsOk()) {
            icon = wxBitmap(iconSize.x, iconSize.y, 32);
        }
        icons->Add(icon);
    }
    m_tree->AssignImageList(icons);

    const wxTreeItemId root = m_tree->AddRoot(wxString());
    const std::u16string home = dialogs::fromWx(wxGetHomeDir());
    if (!home.empty() && home != u"/") {
        m_homePath = longFormOfFolder(home);
        m_home = AddFolder(root, m_homePath, dialogs::localized(u"CBrowseFolder.Home", u"Home"));
        m_tree->SetItemImage(m_home, kIconHome);
        m_tree->SetItemImage(m_home, kIconHome, wxTreeItemIcon_Expanded);
    }
    m_computer = m_tree->AppendItem(
        root, dialogs::toWx(dialogs::localized(u"CBrowseFolder.Computer", u"Computer")),
        kIconComputer, kIconComputer, new CFolderData(std::u16string()));
    m_fileSystem = AddFolder(m_computer, u"/",
                             dialogs::localized(u"CBrowseFolder.FileSystem", u"File System"));
    m_tree->SetItemImage(m_fileSystem, kIconDrive);
    m_tree->SetItemImage(m_fileSystem, kIconDrive, wxTreeItemIcon_Expanded);
    static_cast<CFolderData*>(m_tree->GetItemData(m_computer))->filled = true;
    m_tree->Expand(m_computer);
    dialogs::skinDialogControls(*this);
}

wxTreeItemId CBrowseFolderDialog::AddFolder(const wxTreeItemId& parent, const std::u16string& path,
                                            const std::u16string& name) {
    const wxTreeItemId item = m_tree->AppendItem(parent, dialogs::toWx(name), kIconFolder,
                                                 kIconFolder, new CFolderData(path));
    m_tree->SetItemImage(item, kIconFolderOpen, wxTreeItemIcon_Expanded);
    m_tree->SetItemHasChildren(item, true);
    return item;
}

void CBrowseFolderDialog::Fill(const wxTreeItemId& item) {
    auto* const data = static_cast<CFolderData*>(m_tree->GetItemData(item));
    if (data == nullptr || data->filled) {
        return;
    }
    data->filled = true;
    const std::vector<std::u16string> names = subFolders(data->Path());
    for (const std::u16string& name : names) {
        AddFolder(item, joinPath(data->Path(), name), name);
    }
    if (names.empty()) {
        m_tree->SetItemHasChildren(item, false);
    }
}

wxTreeItemId CBrowseFolderDialog::ChildNamed(const wxTreeItemId& item, const std::u16string& name) {
    Fill(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie)) {
        if (dialogs::fromWx(m_tree->GetItemText(child)) == name) {
            return child;
        }
    }
    // A folder the listing leaves out (a hidden one) is shown once it is asked for.
    const std::u16string path =
        joinPath(static_cast<CFolderData*>(m_tree->GetItemData(item))->Path(), name);
    std::error_code error;
    if (!fs::is_directory(fs::path(wstringToUtf8(path)), error)) {
        return {};
    }
    m_tree->SetItemHasChildren(item, true);
    return AddFolder(item, path, name);
}

bool CBrowseFolderDialog::SelectPath(const std::u16string& folder) {
    if (folder.empty() || folder.front() != u'/') {
        return false;
    }
    // A folder in the home folder is shown below "Home", any other below "File System".
    wxTreeItemId item = m_fileSystem;
    std::size_t start = 1;
    if (m_home.IsOk() && (folder == m_homePath || folder.rfind(m_homePath + u"/", 0) == 0)) {
        item = m_home;
        start = m_homePath.size() + 1;
    }
    while (start < folder.size()) {
        std::size_t end = folder.find(u'/', start);
        if (end == std::u16string::npos) {
            end = folder.size();
        }
        const std::u16string name = folder.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        const wxTreeItemId child = ChildNamed(item, name);
        if (!child.IsOk()) {
            return false;
        }
        m_tree->Expand(item);
        item = child;
    }
    m_tree->SelectItem(item);
    m_tree->EnsureVisible(item);
    return true;
}

void CBrowseFolderDialog::SelectComputer() {
    m_tree->SelectItem(m_computer);
}

void CBrowseFolderDialog::SetStatusText(const std::u16string& text) {
    if (m_status != nullptr) {
        m_status->SetLabel(dialogs::toWx(text));
    }
}

void CBrowseFolderDialog::EnableOk(bool enable) {
    m_ok->Enable(enable);
}

SBrowseItem CBrowseFolderDialog::ItemOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) {
        return {};
    }
    const auto* const data = static_cast<const CFolderData*>(m_tree->GetItemData(item));
    return {data != nullptr ? data->Path() : std::u16string(),
            dialogs::fromWx(m_tree->GetItemText(item))};
}

SBrowseItem CBrowseFolderDialog::GetSelectedItem() const {
    return ItemOf(m_tree->GetSelection());
}

void CBrowseFolderDialog::OnSelectionChanged() {
    const SBrowseItem item = GetSelectedItem();
    if (m_edit != nullptr) {
        m_edit->ChangeValue(dialogs::toWx(item.path.empty() ? item.displayName : item.path));
    }
    m_browse.OnSelChanged(item);
}

void CBrowseFolderDialog::OnOk() {
    if (!m_ok->IsEnabled()) {
        return;
    }
    SBrowseItem chosen = GetSelectedItem();
    if (m_edit != nullptr) {
        // A folder typed into the edit box, absolute or below the selection, is taken instead.
        const std::u16string typed = dialogs::fromWx(m_edit->GetValue());
        const std::u16string shown = chosen.path.empty() ? chosen.displayName : chosen.path;
        if (!typed.empty() && typed != shown) {
            const std::u16string path =
                typed.front() == u'/' || chosen.path.empty() ? typed : joinPath(chosen.path, typed);
            std::error_code error;
            if (path.front() != u'/' || !fs::is_directory(fs::path(wstringToUtf8(path)), error)) {
                wxBell();
                m_edit->SetFocus();
                m_edit->SelectAll();
                return;
            }
            chosen = {longFormOfFolder(path), typed};
        }
    }
    m_chosen = chosen;
    EndModal(wxID_OK);
}
