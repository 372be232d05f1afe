/*
 * Runs a CAddDialog and keeps what it accepts as plain paths, which GetSelection turns into URIs.
 * The dialog reports accepted items to the bridge, which overwrites the kept paths and then passes
 * them to the add listener, if there is one, whose answer decides whether the run ends. The kept
 * paths are therefore the last batch, not a sum over the run. A cancelled run empties them, so
 * GetSelection has items to return after an OK or from inside the listener.
 */
#include "kelvad/filedialog/FileOpenDialogOld.h"

#include <filesystem>

#include "kelvad/filedialog/AddDialog.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace kelvat {

using vanto::String;

// Splits the text at "|" into its non-empty fields and joins them again two by two: "ISO
// Files|*.iso|All Files|*.*||" gives "ISO Files|*.iso|All Files|*.*", without the closing bars. An
// empty text gives an empty wildcard.
std::u16string CFileOpenDialogOld::WildcardOf(const std::u16string& filterText) {
    std::vector<std::u16string> fields;
    std::size_t start = 0;
    while (start <= filterText.size()) {
        std::size_t end = filterText.find(u'|', start);
        if (end == std::u16string::npos) {
            end = filterText.size();
        }
        if (end > start) {
            fields.push_back(filterText.substr(start, end - start));
        }
        start = end + 1;
    }
    std::u16string wildcard;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (!wildcard.empty()) {
            wildcard += u'|';
        }
        wildcard += fields[i] + u"|" + fields[i + 1];
    }
    return wildcard;
}

// Hands the add dialog's items to the add listener; closes the dialog when it answers so.
class CFileOpenDialogOld::CItemsBridge : public IOldFiledialogListener {
public:
    CItemsBridge(CFileOpenDialogOld& owner, vanto::P<IFileDialogExListener> listener)
        : m_owner(owner), m_listener(std::move(listener)) {}

    void OnItemsChosen(int /*reserved*/, CAddDialog* dialog) override {
        // The paths are replaced before the listener is called, because GetSelection below reads
        // them.
        m_owner.m_paths.clear();
        for (int i = 0; i < dialog->GetItemCount(); ++i) {
            m_owner.m_paths.push_back(dialog->GetItemName(i, kItemNameFullPath));
        }
        if (!m_listener) {
            return;
        }
        // Starts as true, so a listener that leaves it alone ends the dialog. The answer in
        // resetChecks has no effect here.
        bool close = true;
        bool resetChecks = false;
        m_listener->OnItemsAdded(m_owner.GetSelection(), &close, &resetChecks);
        if (close) {
            dialog->CloseWithOk();
        }
    }

private:
    CFileOpenDialogOld& m_owner;
    vanto::P<IFileDialogExListener> m_listener;
};

CFileOpenDialogOld::CFileOpenDialogOld(wxWindow* owner, const std::u16string& title,
                                       const std::u16string& defaultExtension,
                                       const std::u16string& filterText,
                                       const std::u16string& initialPath, bool foldersSelectable,
                                       bool severalItems,
                                       const vanto::P<IFileDialogExListener>& addListener,
                                       const std::u16string& settingsKey)
    : m_defaultExtension(defaultExtension),
      m_severalItems(severalItems),
      m_foldersSelectable(foldersSelectable) {
    String caption(title.data(), static_cast<std::int32_t>(title.size()));
    if (title.empty()) {
        vanto::localizeString(caption, String(u"Global.OpenText"), String(u"Open"));
    }
    // The initial path names a folder to start in, or a file in its folder.
    std::u16string start;
    if (!initialPath.empty()) {
        const std::filesystem::path path(initialPath);
        std::error_code ignored;
        start = initialPath;
        // The final slash marks a folder: "/data/in" becomes "/data/in/" when it is a folder on
        // disk, and a file path stays as it is. With the error_code a failed lookup counts as "no
        // folder" instead of throwing.
        if (initialPath.back() != u'/' && std::filesystem::is_directory(path, ignored)) {
            start += u'/';
        }
    }
    std::uint32_t flags = kOfnPathMustExist | kOfnFileMustExist;
    if (severalItems) {
        flags |= kOfnAllowMultiSelect;
    }
    // The dialog is given a raw pointer to the bridge, so the bridge is made first. Being the
    // earlier member, it is also destroyed after the dialog.
    m_bridge = std::make_unique<CItemsBridge>(*this, addListener);
    m_dialog = std::make_unique<CAddDialog>(true, m_bridge.get(), defaultExtension, start, flags,
                                            filterText, owner, addListener != nullptr,
                                            settingsKey.empty() ? u"AddDialog" : settingsKey);
    m_dialog->SetTitle(wxutil::toWxString(caption));
    m_dialog->SetDetailsViewOnFolderChange(true);
    m_dialog->SetFoldersAllowed(foldersSelectable);
}

// Defined here because the header merely declares CAddDialog and CItemsBridge, and unique_ptr
// needs the complete types to delete them.
CFileOpenDialogOld::~CFileOpenDialogOld() = default;

int CFileOpenDialogOld::ShowModal() {
    m_paths.clear();
    if (m_dialog->DoModal() != CAddDialog::kOk) {
        // Batches that the listener already received are not taken back; just the kept paths go.
        m_paths.clear();
        return kDialogCancel;
    }
    // When one item was asked for, the first accepted path is the one kept.
    if (!m_severalItems && m_paths.size() > 1) {
        m_paths.resize(1);
    }
    return kDialogOk;
}

bool CFileOpenDialogOld::Show(bool show) {
    if (m_dialog->IsModal()) {
        m_dialog->Show(show);
        return true;
    }
    return ShowModal() == kDialogOk;
}

bool CFileOpenDialogOld::Enable(bool enable) {
    if (m_dialog->IsModal()) {
        m_dialog->Enable(enable);
    }
    return true;
}

void CFileOpenDialogOld::SetFocus() {
    if (m_dialog->IsModal()) {
        m_dialog->SetFocus();
    }
}

vanto::P<vanto::IArray> CFileOpenDialogOld::GetSelection() {
    const vanto::P<vanto::IArray> uris = vanto::CArray::create(10);
    for (const std::u16string& path : m_paths) {
        std::u16string text = path;
        std::error_code ignored;
        // The disk is asked at the time of the call: a folder "/data/in" is returned with a final
        // slash, but a path that is gone by then stays without one.
        if (!text.empty() && text.back() != u'/' &&
            std::filesystem::is_directory(std::filesystem::path(text), ignored)) {
            text += u'/';
        }
        uris->add(
            vanto::uriOfNativePath(String(text.data(), static_cast<std::int32_t>(text.size())))
                .get());
    }
    return uris;
}

}  // namespace kelvat
