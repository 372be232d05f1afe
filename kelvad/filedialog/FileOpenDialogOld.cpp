#include "kelvad/filedialog/FileOpenDialogOld.h"

#include <wx/filedlg.h>

#include <filesystem>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace kelvat {

using vanto::String;

namespace {

wxString wx(const std::u16string& text) {
    return wxutil::toWxString(String(text.data(), static_cast<std::int32_t>(text.size())));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

}  // namespace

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

CFileOpenDialogOld::CFileOpenDialogOld(wxWindow* owner, const std::u16string& title,
                                       const std::u16string& defaultExtension,
                                       const std::u16string& filterText,
                                       const std::u16string& initialPath, bool foldersSelectable,
                                       bool severalItems)
    : m_defaultExtension(defaultExtension),
      m_severalItems(severalItems),
      m_foldersSelectable(foldersSelectable) {
    String caption(title.data(), static_cast<std::int32_t>(title.size()));
    if (title.empty()) {
        vanto::localizeString(caption, String(u"Global.OpenText"), String(u"Open"));
    }
    // The initial path names a folder to start in, or a file in its folder.
    wxString folder;
    wxString name;
    if (!initialPath.empty()) {
        const std::filesystem::path path(wx(initialPath).utf8_string());
        std::error_code ignored;
        if (initialPath.back() == u'/' || std::filesystem::is_directory(path, ignored)) {
            folder = wx(initialPath);
        } else {
            folder = wxString::FromUTF8(path.parent_path().string());
            name = wxString::FromUTF8(path.filename().string());
        }
    }
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (severalItems) {
        style |= wxFD_MULTIPLE;
    }
    const std::u16string wildcard = WildcardOf(filterText);
    m_dialog = std::make_unique<wxFileDialog>(
        owner, wxutil::toWxString(caption), folder, name,
        wildcard.empty() ? wxString::FromAscii(wxFileSelectorDefaultWildcardStr) : wx(wildcard),
        style);
}

CFileOpenDialogOld::~CFileOpenDialogOld() = default;

int CFileOpenDialogOld::ShowModal() {
    m_paths.clear();
    if (m_dialog->ShowModal() != wxID_OK) {
        m_paths.clear();
        return kDialogCancel;
    }
    if (m_severalItems) {
        wxArrayString paths;
        m_dialog->GetPaths(paths);
        for (const wxString& path : paths) {
            m_paths.push_back(fromWx(path));
        }
    } else if (const wxString path = m_dialog->GetPath(); !path.empty()) {
        m_paths.push_back(fromWx(path));
    }
    return kDialogOk;
}

bool CFileOpenDialogOld::Show(bool /*show*/) {
    return ShowModal() == kDialogOk;
}

vanto::P<vanto::IArray> CFileOpenDialogOld::GetSelection() {
    const vanto::P<vanto::IArray> uris = vanto::CArray::create(10);
    for (const std::u16string& path : m_paths) {
        uris->add(
            vanto::uriOfNativePath(String(path.data(), static_cast<std::int32_t>(path.size())))
                .get());
    }
    return uris;
}

}  // namespace kelvat
