/*
 * Describes file types by joining what the MIME database knows of an extension with the desktop's
 * default applications and the system icon list. Enumeration builds a full list once, extension
 * types first and groups after them, and replays it on later runs. Single lookups do not use that
 * list: getFileType() caches by extension, and getFileTypeOf() either passes on to it or caches by
 * path in the same map. Cached types are handed out as shared objects, so a change to one shows up
 * for everyone who holds it.
 */
#include "vanto/win32/FileTypes.h"

#include <typeinfo>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopApplications.h"
#include "vanto/win32/IconFactory.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/MimeDatabase.h"
#include "vanto/win32/SystemImageList.h"

namespace vanto {

void TGlobalObjectCreator<IFileTypesManager>::create(P<IFileTypesManager>& out) {
    out = newObject<win32::CFileTypesManager>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

struct Group {
    std::int32_t perceivedType;
    const char* key;
    const char* description;
};

// In the order the groups follow the extension types.
constexpr Group kGroups[] = {
    {kPerceivedImage, "vanto.CFileTypesManager.ImageFiles", "Image Files"},
    {kPerceivedAudio, "vanto.CFileTypesManager.AudioFiles", "Audio Files"},
    {kPerceivedVideo, "vanto.CFileTypesManager.VideoFiles", "Video Files"},
    {kPerceivedText, "vanto.CFileTypesManager.TextFiles", "Text Files"},
    {kPerceivedCompressed, "vanto.CFileTypesManager.CompressedFiles", "Compressed Files"},
    {kPerceivedSystem, "vanto.CFileTypesManager.SystemFiles", "System Files"},
};

constexpr std::int32_t kExecutableStockIcon = 2;

String lowerText(const String& text) {
    return text.isNull() ? String() : text.toLowerCase();
}

}  // namespace

CFileType::CFileType() {
    // The array has to exist from the start, because addExtension() and getExtensions() use it
    // without a null test.
    newArray(m_extensions, 10);
}

void CFileType::setIconUri(const IURI* uri) {
    // Keeps its own clone, so the caller's URI need not outlive the call; null clears the icon.
    m_iconUri = uri ? uri->clone() : P<IURI>();
}

void CFileType::setDescription(const String& description) {
    m_description = description;
}

void CFileType::setPerceivedType(std::int32_t perceivedType) {
    m_perceivedType = perceivedType;
}

void CFileType::addExtension(const String& extension) {
    m_extensions->add(extension.get());
}

void CFileType::setApplicationName(const String& name) {
    m_applicationName = name;
}

void CFileType::setApplication(const IURI* uri) {
    m_application = uri ? uri->clone() : P<IURI>();
}

void CFileType::setGroup(bool group) {
    m_group = group;
}

std::int32_t CFileType::getSystemIconIndex() const {
    return m_systemIconIndex;
}

void CFileType::setSystemIconIndex(std::int32_t index) {
    m_systemIconIndex = index;
}

// The system index wins over the explicit URI. Whoever wants the URI shown must leave the index at
// -1 or set it back, as getFileType() does for ".exe".
P<IURI> CFileType::getIconUri() const {
    if (m_systemIconIndex >= 0) {
        return makeSystemIconUri(m_systemIconIndex);
    }
    return m_iconUri;
}

String CFileType::getDescription() const {
    return m_description;
}

// The reference points into this object and is valid only while the type lives.
const IArray& CFileType::getExtensions() const {
    return *m_extensions;
}

String CFileType::getApplicationName() const {
    return m_applicationName;
}

P<IURI> CFileType::getApplication() const {
    return m_application;
}

bool CFileType::isGroup() const {
    return m_group;
}

std::int32_t CFileType::getPerceivedType() const {
    return m_perceivedType;
}

CFileType* queryFileType(const IBase* object) {
    return interfaceCast<CFileType>(object);
}

CFileTypesManager::CFileTypesManager()
    : CFileTypesManager(CMimeDatabase::shared(), CDesktopApplications::shared()) {}

CFileTypesManager::CFileTypesManager(const CMimeDatabase& database,
                                     const CDesktopApplications& applications)
    : m_database(database), m_applications(applications) {}

// Gives the null text when no row of the table has the perceived type.
String CFileTypesManager::groupDescription(std::int32_t perceivedType) {
    for (const Group& group : kGroups) {
        if (group.perceivedType == perceivedType) {
            return lookupText(String(group.key), String(group.description));
        }
    }
    return String(null);
}

// Builds the part of a type that follows from its MIME type alone; applications are added by
// getFileType(). The extension is added unconditionally, even when it is empty.
P<CFileType> CFileTypesManager::newTypeOfMime(const std::string& mimeType,
                                              const String& extension) {
    auto type = newObject<CFileType>();
    type->addExtension(extension);
    type->setDescription(String::fromUTF8Bytes(m_database.getComment(mimeType)));
    type->setSystemIconIndex(CSystemImageList::get().indexOf(
        String::fromUTF8Bytes(m_database.getIconName(mimeType, &hasThemeIcon))));
    type->setPerceivedType(perceivedTypeOf(m_database, mimeType));
    return type;
}

bool CFileTypesManager::loadAll(IFileTypeVisitor* visitor, void* userValue) {
    // Starts from nothing, since an earlier run that a visitor stopped has left part of the list
    // behind.
    m_types.clear();
    m_perceivedIndex.clear();
    for (const std::string& extension : m_database.getExtensions()) {
        const std::string mimeType = m_database.typeOfExtension(extension);
        const P<CFileType> type = newTypeOfMime(mimeType, String::fromUTF8Bytes(extension));
        if (type->getPerceivedType() != kPerceivedUnknown) {
            // Taken before the push below, so the size is the index this type is about to get:
            // with four types in the list, it records 4. The groups use these positions to find
            // their members.
            m_perceivedIndex[type->getPerceivedType()].push_back(m_types.size());
        }
        m_types.push_back(P<IFileType>(type));
        if (visitor && !visitor->visitFileType(*type, userValue)) {
            // Leaves m_loaded false, so the next enumeration builds the list again from the
            // beginning.
            return false;
        }
    }
    for (const Group& group : kGroups) {
        auto type = newObject<CFileType>();
        type->setDescription(groupDescription(group.perceivedType));
        type->setPerceivedType(group.perceivedType);
        type->setGroup(true);
        // A perceived type without members gets an empty list from the map here, the loop does
        // nothing, and the group is dropped by the test for extensions below.
        for (const std::size_t position : m_perceivedIndex[group.perceivedType]) {
            // The list holds plain IFileType pointers, while the system icon index is known only
            // to CFileType.
            CFileType* member = queryFileType(m_types[position].get());
            if (!member) {
                throw CCastError(m_types[position].get(), typeid(CFileType));
            }
            if (type->getSystemIconIndex() < 1) {
                type->setSystemIconIndex(member->getSystemIconIndex());
            }
            const IArray& extensions = member->getExtensions();
            for (std::int32_t i = 0; i < extensions.getCount(); ++i) {
                // The group collects the extensions of all its members, so two members with one
                // extension each give it two.
                type->m_extensions->add(extensions.get(i));
            }
        }
        if (!type->getExtensions().isEmpty()) {
            m_types.push_back(P<IFileType>(type));
            if (visitor) {
                visitor->visitFileType(*type, userValue);
            }
        }
    }
    m_loaded = true;
    return true;
}

bool CFileTypesManager::enumerateFileTypes(IFileTypeVisitor* visitor, void* userValue) {
    // Once the list is complete, the database is no longer asked; the stored types are visited in
    // the order they were built.
    if (!m_loaded) {
        return loadAll(visitor, userValue);
    }
    for (const P<IFileType>& type : m_types) {
        if (visitor && !visitor->visitFileType(*type, userValue)) {
            return false;
        }
    }
    return true;
}

P<IFileType> CFileTypesManager::getFileType(const String& extension) {
    // Lower case makes ".TXT" and ".txt" share one cache entry and one database lookup.
    const String key = lowerText(extension);
    const std::u16string cacheKey = key.toStdU16String();
    if (const auto cached = m_cache.find(cacheKey); cached != m_cache.end()) {
        return cached->second;
    }
    const std::string mimeType = m_database.typeOfExtension(key.toStdString());
    if (mimeType.empty()) {
        // An unknown extension gives a null pointer and is not cached, so the database is asked
        // again next time.
        return {};
    }
    P<CFileType> type = newTypeOfMime(mimeType, key);
    // A type without a description counts as unknown as well.
    if (type->getDescription().isEmpty()) {
        return {};
    }
    DesktopApplication application;
    if (m_applications.findDefault(mimeType, application)) {
        type->setApplicationName(String::fromUTF8Bytes(application.name));
        // An application may have a name but no executable; the type then gets the name only.
        if (!application.executable.empty()) {
            type->setApplication(
                uriOfNativePath(String::fromUTF8Bytes(application.executable)).get());
        }
    }
    if (key == String(".exe")) {
        // Programs of the other system show the stock program icon, never one of their own.
        type->setSystemIconIndex(-1);
        CIconFactory factory;
        type->setIconUri(factory.getStockIconUri(kExecutableStockIcon).get());
    }
    m_cache[cacheKey] = P<IFileType>(type);
    return type;
}

P<IFileType> CFileTypesManager::getFileTypeOf(const IURI& uri) {
    const String extension = uri.hasExtension() ? lowerText(uri.getExtension()) : String();
    const bool folder = uri.isFolder();
    // Ordinary files end here: "photo.JPG" is answered as ".jpg", with its default application and
    // the cache by extension. Folders, ".exe" and ".lnk" go on to be described and cached by path.
    if (!folder && extension != String(".exe") && extension != String(".lnk")) {
        return getFileType(extension);
    }
    const String path = nativePathOfURI(uri, false);
    const String key = lowerText(path);
    const std::u16string cacheKey = key.toStdU16String();
    // A URI without a native path has no key, so its type is built anew on each call and not
    // stored below.
    if (!key.isEmpty()) {
        if (const auto cached = m_cache.find(cacheKey); cached != m_cache.end()) {
            return cached->second;
        }
    }
    P<CFileType> type;
    if (folder) {
        type = newObject<CFileType>();
        type->setDescription(
            lookupText(String("vanto.CFileTypesManager.Folder"), String("Folder")));
        type->setSystemIconIndex(CSystemImageList::get().indexOf(String("folder")));
    } else {
        // Only ".exe" and ".lnk" files reach this branch; no default application is looked up for
        // them.
        const std::string mimeType = m_database.typeOfExtension(extension.toStdString());
        if (mimeType.empty()) {
            return {};
        }
        type = newTypeOfMime(mimeType, String());
        // Removes the blank extension that newTypeOfMime() added; the real one follows below.
        type->m_extensions->clear();
    }
    // This applies to folders too, so a folder whose URI has an extension lists it.
    if (!extension.isEmpty()) {
        type->addExtension(extension);
    }
    if (!key.isEmpty()) {
        m_cache[cacheKey] = P<IFileType>(type);
    }
    return type;
}

}  // namespace vanto::win32
