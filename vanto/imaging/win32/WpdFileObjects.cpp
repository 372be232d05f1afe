/*
 * Presents a portable device's content as volume, file and folder objects. A cursor reads the
 * child ids of a folder and builds a CWpdFileObject for each in its constructor, and next then
 * walks that queue without asking the device. Paths in the URIs are made of object ids, not names:
 * each object appends its id to its parent's path, and a cursor over a subfolder starts from the
 * folder's path. CError from reading facts or listing children is turned into CWpdImagingError.
 */
#include "vanto/imaging/win32/WpdFileObjects.h"

#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/data/FileTypes.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {

namespace {

// Stock icons of the icon factory.
constexpr std::int32_t kStockFileIcon = 1;
constexpr std::int32_t kStockFolderClosed = 3;
constexpr std::int32_t kStockFolderOpen = 4;

// The system's file type of an extension; null when it has none.
P<IFileType> fileTypeOf(const String& extension) {
    if (extension.isEmpty()) {
        return nullptr;
    }
    try {
        return getFileTypesManager()->getFileType(extension);
    } catch (const CError&) {
        // An extension the manager raises CError for is treated as having no type, so callers need
        // only test for null.
        return nullptr;
    }
}

// The name before its last ".".
String withoutExtension(const String& name) {
    const std::u16string units = name.toStdU16String();
    // "archive.tar.gz" gives "archive.tar", ".cfg" gives an empty text and "README" comes back
    // unchanged.
    const auto dot = units.rfind(u'.');
    return dot == std::u16string::npos ? name : String::copyOf(units.substr(0, dot).c_str());
}

}  // namespace

P<IConstEnum> CWpdFileSystemVolume::getRootUris() {
    const P<IArray> roots = CArray::create(1);
    roots->add(m_device->getUri().get());
    return roots->createConstEnum();
}

String CWpdFileSystemVolume::getPhysicalSerialNumber(const IURI& uri) {
    const String title("CWpdFileSystemVolume::getPhysicalSerialNumber");
    if (!uri.isScheme(String("wpd"))) {
        throw CWpdImagingError(String("Not supported URI scheme."), title);
    }
    if (uri.isRelative()) {
        throw CWpdImagingError(String("Invalid URI."), title);
    }
    // The fragment of a "wpd" URI carries the device id, as makeWpdUri puts it there. The path is
    // not looked at, so a URI of any object on the device will do.
    const String deviceId = uri.getFragment();
    if (deviceId.isNull() || deviceId.isEmpty()) {
        throw CWpdImagingError(String("Unknown WPD device."), title);
    }
    if (!deviceId->equalsIgnoreCase(*m_device->getId(), 0, -1)) {
        throw CWpdImagingError(String("Wrong WPD device."), title);
    }
    return m_device->getSerialNumber();
}

CWpdFileObject::CWpdFileObject(CImaging& manager, const P<IDeviceConnection>& device,
                               const String& deviceId, const String& objectId,
                               const String& parentPath)
    : m_manager(&manager), m_device(device), m_objectId(objectId), m_deviceId(deviceId) {
    ObjectFacts facts;
    try {
        facts = device->getFacts(objectId.toStdString());
    } catch (const CError&) {
        throw CWpdImagingError(String("Could not get values of file object"),
                               String("CWpdImagingError"));
    }
    // Functional objects, such as a device's storages, hold children and so count as folders.
    m_folder = facts.contentType == WpdContentType::Folder ||
               facts.contentType == WpdContentType::FunctionalObject;
    String baseName("");
    String extension("");
    if (facts.name) {
        baseName = String::fromUTF8Bytes(*facts.name);
        m_fileName = baseName;
        extension = extensionOf(baseName);
    }
    // The original file name steps in when the name is empty, has no extension or has one without
    // a system file type. "IMG_0001" with original "IMG_0001.JPG" becomes "IMG_0001.JPG";
    // "photo.v2" with original "DSC1.JPG" becomes "photo.JPG" if ".v2" has no type. An original
    // without an extension only fills in an empty name.
    if ((baseName.isEmpty() || extension.isEmpty() || !fileTypeOf(extension)) &&
        facts.originalFileName) {
        const String original = String::fromUTF8Bytes(*facts.originalFileName);
        if (baseName.isEmpty()) {
            baseName = original;
            m_fileName = original;
        }
        const String originalExtension = extensionOf(original);
        if (!originalExtension.isEmpty()) {
            baseName = withoutExtension(baseName);
            extension = originalExtension;
            m_fileName = baseName;
            m_fileName += extension;
        }
    }
    // Last resort for files: a name such as "IMG_0002" gets the extension of the object's format,
    // if there is one. Folders keep names without an extension.
    if (extension.isEmpty() && !m_folder) {
        const String formatExtension = extensionForFormat(facts.format);
        if (!formatExtension.isEmpty()) {
            baseName = withoutExtension(baseName);
            m_fileName = baseName;
            m_fileName += formatExtension;
        }
    }
    // Checked on the finished name, since the steps above may have replaced it or added to it.
    if (!isSafePathSegment(m_fileName)) {
        m_fileName = objectId;
    }
    m_size = facts.size ? static_cast<std::int64_t>(*facts.size) : -1;
    m_authored = facts.authored.value_or(0);
    m_created = facts.created.value_or(0);
    m_modified = facts.modified.value_or(0);

    // With parent path "/", a folder with id "o10" gets "/o10/", and a file "oA3" in it gets
    // "/o10/oA3". The closing slash marks folders.
    std::string path = parentPath.toStdString();
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += objectId.toStdString();
    if (m_folder) {
        path += '/';
    }
    m_uri = makeWpdUri(String::fromUTF8Bytes(path), deviceId);
}

void CWpdFileObject::setCreatedTimeMicros(std::int64_t) {
    // Raises, where the setters of CWpdRootFileObject silently do nothing.
    throw CError(String("CWpdFileObject::setCreatedTimeMicros not available"));
}

void CWpdFileObject::setAttributes(std::uint32_t) {
    throw CError(String("CWpdFileObject::setAttributes not available"));
}

P<IURI> CWpdFileObject::getUri() {
    // The flag is read at each call, so switching it changes the URI form of objects that already
    // exist.
    if (!m_manager->getUseNameUris()) {
        return m_uri;
    }
    // Asked of the device only when wanted: a listing would otherwise walk the path once
    // for every object.
    if (!m_nameUri) {
        // A name URI once found is kept for the life of the object. A null result is not: the id
        // form is returned and the next call asks again.
        m_nameUri = m_manager->toNameUri(*m_uri, true);
    }
    return m_nameUri ? m_nameUri : m_uri;
}

P<IURI> CWpdFileObject::getIconUri(bool open) {
    const P<IIconFactory>& icons = globalObject<IIconFactory>();
    if (m_folder) {
        return icons->getStockIconUri(open ? kStockFolderOpen : kStockFolderClosed);
    }
    // Falls through to the stock icon both when the extension has no type and when its type has no
    // icon.
    if (const P<IFileType> type = fileTypeOf(extensionOf(m_fileName))) {
        if (P<IURI> icon = type->getIconUri()) {
            return icon;
        }
    }
    return icons->getStockIconUri(kStockFileIcon);
}

String CWpdFileObject::getTypeName() {
    // Folders are not looked up, so one named "album.zip" is not described as an archive.
    const P<IFileType> type = m_folder ? nullptr : fileTypeOf(extensionOf(m_fileName));
    return type ? type->getDescription() : String(null);
}

P<IURI> CWpdRootFileObject::getUri() {
    return makeWpdUri(String(""), m_device->getId());
}

CWpdFileObjectCursor::CWpdFileObjectCursor(CImaging& manager, const P<IDeviceConnection>& device,
                                           const String& deviceId, const String& folderId,
                                           const String& folderPath)
    : m_manager(&manager), m_device(device), m_deviceId(deviceId) {
    std::vector<std::string> children;
    try {
        children = device->getChildren(folderId.toStdString());
    } catch (const CError&) {
        // "DEVICE" only selects the message here; the root is listed by the same call as other
        // folders.
        throw CWpdImagingError(
            String(folderId == "DEVICE" ? "could not create device root content enum"
                                        : "could not create device content enum"),
            String("CWpdImagingError"));
    }
    // The facts are read here too: a folder of 200 children costs one getChildren and 200 getFacts
    // calls before the constructor returns.
    for (const std::string& child : children) {
        m_objects.push_back(newObject<CWpdFileObject>(manager, device, deviceId,
                                                      String::fromUTF8Bytes(child), folderPath));
    }
}

bool CWpdFileObjectCursor::next() {
    // Cleared first, so that after the last object the getters raise instead of repeating it. The
    // cursor starts before the first object, and next must be called once to reach it.
    m_current = nullptr;
    if (m_objects.empty()) {
        return false;
    }
    m_current = m_objects.front();
    m_objects.pop_front();
    return true;
}

P<IFileObjectCursor> CWpdFileObjectCursor::createSubFolderCursor() {
    if (!m_current || !m_current->isFolder()) {
        return nullptr;
    }
    // Takes the id URI, not getUri, which may give the name form and would put names into the
    // children's paths. The new cursor lists the folder at once.
    return newObject<CWpdFileObjectCursor>(*m_manager, m_device, m_deviceId,
                                           m_current->getObjectId(),
                                           m_current->getObjectIdUri()->getPath());
}

CWpdFileObject& CWpdFileObjectCursor::current() const {
    // True before the first next and after next has returned false.
    if (!m_current) {
        throw CInvalidObjectStateError(String("no current device object"));
    }
    return *m_current;
}

}  // namespace vanto::imaging::win32
