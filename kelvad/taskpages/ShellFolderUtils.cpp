/*
 * Wraps raw shell item ID lists, shell folders and shell icons for GUI controls. CItemIdList owns
 * one raw block; copies go through copyOfList and joins through joinedLists, and both size the new
 * block as record bytes plus the terminator. CShellFolder binds to the list given at construction
 * and turns exceptions of the system layer into an error kind and session report entries.
 * CShellIconCache maps icon URIs and system indexes to positions in one image list. GetIconIndex
 * tries the shell's own icon first, then falls back to the default indexes its constructor loaded,
 * so the application services must exist before the cache is first used.
 */
#include "kelvad/taskpages/ShellFolderUtils.h"

#include <wx/dcscreen.h>
#include <wx/image.h>

#include <wx/filefn.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemImageList.h"

namespace shell = vanto::win32;

namespace {

// Null gives null, while an empty list is still copied as its 2-byte terminator, so the two stay
// distinct. A failed allocation also gives null.
std::uint8_t* copyOfList(const std::uint8_t* list) {
    const std::size_t size = CItemIdList::GetSize(list);
    if (size == 0) {
        return nullptr;
    }
    std::uint8_t* const copy = shell::allocateItemIDList(size);
    if (copy != nullptr) {
        std::memcpy(copy, list, size);
    }
    return copy;
}

// A new list of the records of the lists in order, then the terminator.
std::uint8_t* joinedLists(const std::vector<const std::uint8_t*>& lists) {
    // Starts at 2 for the terminator: lists with 20 and 14 record bytes need 36 bytes, with the
    // terminator at offsets 34 and 35.
    std::size_t bytes = 2;
    for (const std::uint8_t* list : lists) {
        bytes += shell::itemIDListRecordBytes(list);
    }
    std::uint8_t* const joined = shell::allocateItemIDList(bytes);
    if (joined == nullptr) {
        return nullptr;
    }
    std::size_t at = 0;
    for (const std::uint8_t* list : lists) {
        const std::size_t records = shell::itemIDListRecordBytes(list);
        // A list without records adds nothing and is kept away from memcpy, which must not be
        // given a null source.
        if (records > 0) {
            std::memcpy(joined + at, list, records);
            at += records;
        }
    }
    joined[at] = 0;
    joined[at + 1] = 0;
    return joined;
}

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key);
    if (at != std::string::npos) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// The code of a failure the system layer raised: its errno when the message ends with
// " result:" and a number, else -1.
std::int64_t codeOf(const vanto::CException& error) {
    const std::string message = error.getMessage().toStdString();
    const std::size_t at = message.rfind(" result:");
    // The marker is 8 characters long, so a message ending in " result:13" passes "13" to stoll. A
    // missing or too large number makes stoll throw, which ends in the -1 below.
    if (at != std::string::npos) {
        try {
            return std::stoll(message.substr(at + 8));
        } catch (const std::exception&) {
        }
    }
    return -1;
}

}  // namespace

// -- CItemIdList --

CItemIdList::CItemIdList(const CItemIdList& other) : m_list(copyOfList(other.m_list)) {}

CItemIdList::~CItemIdList() {
    shell::freeItemIDList(m_list);
}

CItemIdList& CItemIdList::operator=(const CItemIdList& other) {
    if (this != &other) {
        Assign(other.m_list);
    }
    return *this;
}

// The copy is made before the old block is freed, because the given list may be this object's own
// block. If the allocation fails, the old list is freed all the same and the object holds none.
void CItemIdList::Assign(const std::uint8_t* list) {
    std::uint8_t* const copy = copyOfList(list);
    shell::freeItemIDList(m_list);
    m_list = copy;
}

// The given block is later released with freeItemIDList, so it must come from the matching
// allocator and have no other owner. Attaching the pointer already held must not free it, or the
// object would keep a dead block.
void CItemIdList::Attach(std::uint8_t* list) {
    if (list != m_list) {
        shell::freeItemIDList(m_list);
    }
    m_list = list;
}

// Leaving null behind keeps the destructor from freeing the block that the caller now owns.
std::uint8_t* CItemIdList::Detach() {
    return std::exchange(m_list, nullptr);
}

std::size_t CItemIdList::GetSize(const std::uint8_t* list) {
    return list == nullptr ? 0 : shell::itemIDListRecordBytes(list) + 2;
}

// Sizes are compared first so that memcmp stays inside both blocks, and size 0 is answered without
// it because both pointers are null then. A null list (size 0) and an empty one (size 2) are not
// equal.
bool CItemIdList::IsEqual(const CItemIdList& other) const {
    const std::size_t size = GetSize(m_list);
    return size == GetSize(other.m_list) &&
           (size == 0 || std::memcmp(m_list, other.m_list, size) == 0);
}

// The order runs from null (0 bytes) to the empty list (2 bytes) to longer lists. Neither of two
// lists is less exactly when IsEqual holds, which a map key needs; changing one of the two methods
// means changing the other.
bool CItemIdList::IsLess(const CItemIdList& other) const {
    const std::size_t size = GetSize(m_list);
    const std::size_t otherSize = GetSize(other.m_list);
    if (size != otherSize) {
        return size < otherSize;
    }
    return size > 0 && std::memcmp(m_list, other.m_list, size) < 0;
}

std::uint8_t* CItemIdList::Append(const std::uint8_t* a, const std::uint8_t* b) {
    return joinedLists({a, b});
}

std::uint8_t* CItemIdList::Combine(const std::vector<const std::uint8_t*>& lists) {
    return joinedLists(lists);
}

// -- CShellFolder --

CShellFolder::CShellFolder(const CItemIdList& list) : m_list(list) {
    vanto::P<shell::CShellFolder> desktop;
    try {
        desktop = vanto::newObject<shell::CShellFolder>(nullptr);
    } catch (const vanto::CException& error) {
        Report(kNoDesktop, codeOf(error), nullptr);
    }
    const std::uint8_t* const raw = m_list.Get();
    // A size of 2 is the bare terminator, a list without records, which names the desktop just as
    // null does.
    if (raw == nullptr || CItemIdList::GetSize(raw) == 2) {
        m_folder = desktop;
        if (!desktop) {
            m_errorKind = kNoDesktop;
        }
        return;
    }
    if (!desktop) {
        m_errorKind = kNoDesktop;
        Report(kNoDesktop, 0, raw);
        return;
    }
    try {
        const shell::CItemIDList absolute(const_cast<std::uint8_t*>(raw), true);
        m_folder = vanto::newObject<shell::CShellFolder>(&absolute);
    } catch (const vanto::CException& error) {
        // Set before Report runs, since Report takes its description from m_errorKind and not from
        // the kind passed to it.
        m_errorKind = kBindToObject;
        Report(kBindToObject, codeOf(error), raw);
        // GetFolder still gives a usable folder after a failed bind, but the error kind makes the
        // other calls return their neutral values without asking it.
        m_folder = desktop;
    }
}

CShellFolder::~CShellFolder() = default;

// Asks the system folder for its children and filters them here by their attributes. A folder that
// has no match gives an empty vector, which callers must tell apart from nullopt, the sign of an
// error. One exception, even from the attributes of a single child, drops the children gathered so
// far and puts the object in its error state.
std::optional<std::vector<vanto::P<shell::CItemIDList>>> CShellFolder::EnumObjects(
    void* /*ownerWindow*/, std::uint32_t flags) {
    if (m_errorKind != kNoError || !m_folder) {
        return std::nullopt;
    }
    try {
        std::vector<vanto::P<shell::CItemIDList>> children;
        for (const auto& child : m_folder->enumObjects()) {
            const std::uint32_t attributes = m_folder->getAttributesOf(
                *child, shell::kShellAttrFolder | shell::kShellAttrHidden);
            const bool folder = (attributes & shell::kShellAttrFolder) != 0;
            // A child must pass each test. With flags 0x20 files are dropped, and so are hidden
            // folders; 0xA0 lets hidden folders through. Flags without 0x20 and 0x40 match
            // nothing.
            if ((folder && (flags & kShcontfFolders) == 0) ||
                (!folder && (flags & kShcontfNonFolders) == 0) ||
                ((attributes & shell::kShellAttrHidden) != 0 &&
                 (flags & kShcontfIncludeHidden) == 0)) {
                continue;
            }
            children.push_back(child);
        }
        return children;
    } catch (const vanto::CException& error) {
        m_errorKind = kEnumObjects;
        Report(kEnumObjects, codeOf(error), nullptr);
        return std::nullopt;
    }
}

// After an error the full mask comes back, so each attribute asked for reads as set; a caller
// testing the folder bit then sees a folder. Check GetErrorKind where that matters. On success,
// bits outside the mask are cut off.
std::uint32_t CShellFolder::GetAttributesOf(const shell::CItemIDList& child, std::uint32_t mask) {
    if (m_errorKind != kNoError || !m_folder) {
        return mask;
    }
    try {
        return m_folder->getAttributesOf(child, mask) & mask;
    } catch (const vanto::CException& error) {
        m_errorKind = kGetAttributes;
        Report(kGetAttributes, codeOf(error), child.get());
        return mask;
    }
}

// An empty result may mean an error, which GetErrorKind tells. A failure here also blocks later
// EnumObjects and GetAttributesOf calls, because they share m_errorKind.
std::u16string CShellFolder::GetDisplayNameOf(const shell::CItemIDList& child,
                                              std::uint32_t flags) {
    if (m_errorKind != kNoError || !m_folder) {
        return {};
    }
    try {
        return m_folder->getDisplayNameOf(child, flags).toStdU16String();
    } catch (const vanto::CException& error) {
        m_errorKind = kGetDisplayName;
        Report(kGetDisplayName, codeOf(error), child.get());
        return {};
    }
}

const char* CShellFolder::DescribeErrorKind(int kind) {
    // Indexed by the EErrorKind value, so the order must follow the enum: 3 gives "get
    // attributes". Kinds outside 0 to 6 give "unknown error".
    static const char* const kTexts[] = {
        "no error",        "bind to object",    "enum objects",      "get attributes",
        "get displayname", "parse displayname", "Desktopfolder NULL"};
    return kind >= 0 && kind < static_cast<int>(std::size(kTexts)) ? kTexts[kind] : "unknown error";
}

// Writes one line for the failure and, if the item resolves to a path, a second one describing it.
// A failed bind with code 2 gives "Error 1 in CShellFolder: bind to object - additional Info: 2".
// Without services or a report nothing is written.
void CShellFolder::Report(int kind, std::int64_t code, const std::uint8_t* item) {
    IAppServices* const services = getAppServices();
    CSessionReport* const report = services != nullptr ? services->GetSessionReport() : nullptr;
    if (report == nullptr) {
        return;
    }
    std::string text =
        "Error %ERRNUMB% in CShellFolder: %ERRORDES% - additional Info: %ADDITIONAL%";
    text = replaced(text, "%ERRNUMB%", std::to_string(kind));
    text = replaced(text, "%ERRORDES%", DescribeErrorKind(m_errorKind));
    text = replaced(text, "%ADDITIONAL%", std::to_string(code));
    report->AddError(text);
    // The details come from further system calls on an item that may have just failed, so their
    // errors are caught here instead of reaching the caller of the folder method.
    try {
        const std::size_t size = CItemIdList::GetSize(item);
        std::string path;
        std::string display;
        std::uint32_t attributes = 0;
        if (item != nullptr) {
            const shell::CItemIDList list(const_cast<std::uint8_t*>(item), true);
            try {
                path = shell::pathFromItemIDList(list, false).toStdString();
            } catch (const vanto::CException&) {
            }
            // Name and attributes are fetched together and reset together: if the second call
            // fails, the name is cleared too, and the line still gives size and path.
            if (!path.empty()) {
                try {
                    display = shell::shellItemDisplayName(list, 0).toStdString();
                    attributes = shell::shellItemAttributes(list);
                } catch (const vanto::CException&) {
                    display.clear();
                    attributes = 0;
                }
            }
        }
        if (!path.empty()) {
            std::string info =
                "FolderInformation: Size (%SIZE%) Path: (%PATH%) Displayname: (%DISPLAY%) "
                "Attributes: (%ATTR%)";
            info = replaced(info, "%SIZE%", std::to_string(size));
            info = replaced(info, "%PATH%", path);
            info = replaced(info, "%DISPLAY%", display);
            info = replaced(info, "%ATTR%", std::to_string(attributes));
            report->AddError(info);
        }
    } catch (const std::exception&) {
        report->AddError("failed while getting additional error information");
    }
}

// -- CShellIconCache --

namespace {

// Holds null until Instance fills it. Keeping a pointer in the static, rather than the cache
// itself, is what lets ResetInstance drop the cache and a later call build a new one.
std::unique_ptr<CShellIconCache>& cacheInstance() {
    static std::unique_ptr<CShellIconCache> instance;
    return instance;
}

// The skin picture of a default icon: the current skin's, else the default skin's.
vanto::String defaultIconPath(const char16_t* name) {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return vanto::String();
    }
    // The order is the priority: the current skin's picture wins if the file exists there.
    for (const std::u16string& folder :
         {services->GetSkinFolder(), services->GetDefaultSkinImagesFolder()}) {
        // Without this check an unset folder would leave the bare file name, which would be looked
        // up in the working directory.
        if (folder.empty()) {
            continue;
        }
        // Joined without a separator, so the folder strings must already end in one.
        const std::u16string path = folder + name;
        if (wxFileExists(wxString::FromUTF8(vanto::String::copyOf(path.c_str()).toStdString()))) {
            return vanto::String::copyOf(path.c_str());
        }
    }
    return vanto::String();
}

}  // namespace

// Builds the cache on first use. Default icons that cannot be found at that moment stay at -1
// until ResetInstance is called.
CShellIconCache& CShellIconCache::Instance() {
    std::unique_ptr<CShellIconCache>& instance = cacheInstance();
    if (!instance) {
        instance.reset(new CShellIconCache());
    }
    return *instance;
}

// References from Instance and GetImageList are invalid after this, and indexes handed out earlier
// do not carry over to the next instance.
void CShellIconCache::ResetInstance() {
    cacheInstance().reset();
}

CShellIconCache::CShellIconCache() {
    const int dpi = wxScreenDC().GetPPI().y;
    // Scales 16 pixels by the screen's DPI: 144 gives 24, 72 would give 12 and is raised to 16,
    // and an unknown DPI counts as 96. Size and image list must be set before the defaults load,
    // because Append uses both.
    m_size = std::max(16, 16 * (dpi > 0 ? dpi : 96) / 96);
    m_imageList = std::make_unique<wxImageList>(m_size, m_size, true, 0);
    m_closedFolder = GetDefaultIcon(kClosedFolder);
    m_openFolder = GetDefaultIcon(kOpenFolder);
    m_file = GetDefaultIcon(kFile);
}

// The image list holds pictures of one size, so another size is stretched to the square without
// keeping its proportions. An invalid bitmap gives -1.
std::int32_t CShellIconCache::Append(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) {
        return -1;
    }
    if (bitmap.GetWidth() == m_size && bitmap.GetHeight() == m_size) {
        return m_imageList->Add(bitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(m_size, m_size, wxIMAGE_QUALITY_HIGH);
    return m_imageList->Add(wxBitmap(image));
}

std::int32_t CShellIconCache::AddIcon(const vanto::String& iconUri) {
    const std::u16string key = iconUri.toStdU16String();
    if (const auto found = m_byIcon.find(key); found != m_byIcon.end()) {
        return found->second;
    }
    std::int32_t index = -1;
    try {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromString(uri, iconUri);
        const vanto::P<vanto::IIcon> icon =
            vanto::globalObject<vanto::IIconFactory>()->tryLoadIcon(*uri, m_size, m_size);
        if (icon) {
            index = Append(vanto::gui::win32::smallBitmapOf(*icon, m_size, m_size));
        }
    } catch (const vanto::CException&) {
        index = -1;
    }
    // Only successes are remembered, so a URI that failed is tried again on the next call.
    if (index != -1) {
        m_byIcon[key] = index;
    }
    return index;
}

// The map in front of AddIcon saves the name lookup and the building of the URI on repeated calls.
// An index without a name is refused before a URI is made from it.
std::int32_t CShellIconCache::AddSystemIcon(std::int32_t systemIndex) {
    if (const auto found = m_bySystemIndex.find(systemIndex); found != m_bySystemIndex.end()) {
        return found->second;
    }
    if (shell::CSystemImageList::get().nameAt(systemIndex).isNull()) {
        return -1;
    }
    const std::int32_t index = AddIcon(shell::makeSystemIconUri(systemIndex)->toString());
    if (index != -1) {
        m_bySystemIndex[systemIndex] = index;
    }
    return index;
}

std::int32_t CShellIconCache::GetDefaultIcon(int kind) {
    static const char16_t* const kNames[] = {u"dirclosed.png", u"diropened.png", u"genericf.png"};
    // Another kind gives 0, which is also a valid image index, so callers cannot detect the
    // mistake from the result. Kinds start at 1, hence the kind - 1 below.
    if (kind < kClosedFolder || kind > kFile) {
        return 0;
    }
    auto found = m_defaultIcons.find(kind);
    if (found == m_defaultIcons.end()) {
        const vanto::String path = defaultIconPath(kNames[kind - 1]);
        const vanto::String uri = path.toStdU16String().empty()
                                      ? vanto::String()
                                      : shell::makeIconFileUri(path, -1)->toString();
        // The URI is stored even when empty, so the disk is searched once per kind. A changed skin
        // therefore shows up only after ResetInstance.
        found = m_defaultIcons.emplace(kind, uri).first;
    }
    return found->second.toStdU16String().empty() ? -1 : AddIcon(found->second);
}

// Works in steps: the shell's icon for the child, then the default of its kind. A raised error, a
// missing URI and an icon that does not load all lead to the default, and none of them is
// reported.
std::int32_t CShellIconCache::GetIconIndex(const shell::CShellFolder& folder,
                                           const shell::CItemIDList& child, std::uint32_t flags,
                                           bool isFolder) {
    const bool open = (flags & kGilOpenIcon) != 0;
    vanto::P<vanto::IURI> icon;
    try {
        icon = folder.getIconUri(child, open);
    } catch (const vanto::CException&) {
        icon = nullptr;
    }
    if (icon) {
        const vanto::String text = icon->toString();
        std::int32_t index = -1;
        // The prefix is 11 characters long, so "winsysicon:3" passes "3" to atoi and asks for
        // system index 3. Other URIs are loaded by their text.
        if (text.toStdString().rfind("winsysicon:", 0) == 0) {
            index = AddSystemIcon(std::atoi(text.toStdString().c_str() + 11));
        } else {
            index = AddIcon(text);
        }
        if (index != -1) {
            return index;
        }
    }
    // The open flag has no effect on the fallback for files. The fallback is itself -1 when the
    // skin has no such picture.
    if (!isFolder) {
        return m_file;
    }
    return open ? m_openFolder : m_closedFolder;
}
