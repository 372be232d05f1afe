#include "vanto/filesystem/wmd/win32/WMDFileObjects.h"

#include <algorithm>

#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/data/FileTypes.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"

namespace vanto::filesystem::wmd::win32 {

namespace {

// Stock icons of the icon factory.
constexpr std::int32_t kStockFileIcon = 1;
constexpr std::int32_t kStockFolderClosed = 3;
constexpr std::int32_t kStockFolderOpen = 4;

P<IFileType> fileTypeOf(const String& extension) {
    if (extension.isEmpty()) {
        return nullptr;
    }
    try {
        return getFileTypesManager()->getFileType(extension);
    } catch (const CError&) {
        return nullptr;
    }
}

[[noreturn]] void invalidParameter(const char* source) {
    throw CWMDError(String("Missing or invalid parameter"), String(source));
}

std::int64_t timeOf(const std::optional<std::int64_t>& micros) {
    return micros ? microsOfDateRecord(dateRecordOfMicros(*micros)) : 0;
}

}  // namespace

CWMDFileSystemVolume::CWMDFileSystemVolume(const P<IWMDevice>& device) : m_device(device) {}

String CWMDFileSystemVolume::getId() {
    return String("wmdfs:") + m_device->getId();
}

P<IConstEnum> CWMDFileSystemVolume::getRootUris() {
    const P<IArray> roots = CArray::create(1);
    roots->add(deviceRootUri(m_device->getId()).get());
    return roots->createConstEnum();
}

String CWMDFileSystemVolume::getPhysicalSerialNumber(const IURI& uri) {
    const char* source = "CWMDFileSystemVolume::getPhysicalSerialNumber";
    if (!uri.isScheme(String("wmd"))) {
        throw CWMDError(String("Invalid URI scheme."), String(source));
    }
    if (uri.isRelative()) {
        throw CWMDError(String("Invalid URI."), String(source));
    }
    const String id = deviceIdOfUri(uri);
    if (id.isEmpty()) {
        throw CWMDError(String("Unknown WMDM device."), String(source));
    }
    if (!(id == m_device->getId())) {
        throw CWMDError(String("Wrong WMDM device."), String(source));
    }
    return m_device->getSerialNumber();
}

CWMDFileObject::CWMDFileObject(IWMDFileSystem* fileSystem, const String& deviceId,
                               const String& folderPath, const String& name,
                               const imaging::win32::ObjectFacts& facts)
    : m_fileSystem(fileSystem), m_deviceId(deviceId), m_name(name) {
    if (deviceId.isEmpty() || name.isEmpty()) {
        invalidParameter("CWMDFileObject::InvalidParameter");
    }
    std::string path = folderPath.toStdString();
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.starts_with('/')) {
        path.insert(0, "/");
    }
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name.toStdString();
    using imaging::win32::WpdContentType;
    m_isFile = facts.contentType != WpdContentType::Folder &&
               facts.contentType != WpdContentType::FunctionalObject;
    m_deviceAttributes = (m_isFile ? kAttrFile : kAttrFolder) | (facts.hidden ? kAttrHidden : 0) |
                         (facts.readOnly ? kAttrReadOnly : 0);
    if (!m_isFile) {
        path += '/';
    }
    m_path = String::fromUTF8Bytes(path);
    if (facts.size && m_isFile) {
        m_size = static_cast<std::int64_t>(*facts.size);
    }
    m_createdTime = timeOf(facts.created);
    m_modifiedTime = timeOf(facts.modified);
    m_accessTime = std::max(m_createdTime, m_modifiedTime);
    if (m_isFile) {
        const std::string text = name.toStdString();
        const std::size_t dot = text.rfind('.');
        m_extension =
            String::fromUTF8Bytes(dot == std::string::npos ? "." + text : text.substr(dot));
    }
}

void CWMDFileObject::setCreatedTimeMicros(std::int64_t) {
    throw CError(String("CWMDFileObject::setCreatedTimeMicros not available"));
}

std::uint32_t CWMDFileObject::getAttributes() {
    return ((m_deviceAttributes & kAttrHidden) ? kAttributeHidden : 0) |
           ((m_deviceAttributes & kAttrReadOnly) ? kAttributeReadOnly : 0);
}

void CWMDFileObject::setAttributes(std::uint32_t attributes) {
    const P<IWMDevice> device = m_fileSystem ? m_fileSystem->getDevice(m_deviceId) : nullptr;
    if (!device) {
        return;
    }
    std::uint32_t word = m_deviceAttributes & ~(kAttrHidden | kAttrReadOnly);
    word |= (attributes & kAttributeHidden) ? kAttrHidden : 0;
    word |= (attributes & kAttributeReadOnly) ? kAttrReadOnly : 0;
    if (device->setAttributes(m_path, word)) {
        m_deviceAttributes = word;
    }
}

P<IURI> CWMDFileObject::getUri() {
    return buildWmdUri(m_deviceId, m_path, String(null));
}

P<IURI> CWMDFileObject::getIconUri(bool open) {
    const P<IIconFactory>& icons = globalObject<IIconFactory>();
    if (!m_isFile) {
        return icons->getStockIconUri(open ? kStockFolderOpen : kStockFolderClosed);
    }
    if (const P<IFileType> type = fileTypeOf(m_extension)) {
        if (P<IURI> icon = type->getIconUri()) {
            return icon;
        }
    }
    return icons->getStockIconUri(kStockFileIcon);
}

String CWMDFileObject::getTypeName() {
    const P<IFileType> type = m_isFile ? fileTypeOf(m_extension) : nullptr;
    return type ? type->getDescription() : String(null);
}

CWMDRootFileObject::CWMDRootFileObject(IWMDevice* device) {
    if (!device) {
        invalidParameter("CWMDRootFileObject::InvalidParameter");
    }
    m_uri = device->getUri(String(""));
    m_iconUri = device->getIconUri();
    m_name = device->getName();
    m_size = device->getFreeSpace(String("/"));
}

void CWMDRootFileObject::setCreatedTimeMicros(std::int64_t) {
    throw CError(String("CWMDFileObject::setCreatedTimeMicros not available"));
}

void CWMDRootFileObject::setAttributes(std::uint32_t) {
    throw CError(String("CWMDFileObject::setAttributes not available"));
}

CWMDFileObjectCursor::CWMDFileObjectCursor(IWMDFileSystem* fileSystem, const String& deviceId,
                                           const String& folderPath,
                                           std::vector<P<CWMDFileObject>> children)
    : m_fileSystem(fileSystem), m_deviceId(deviceId), m_folderPath(folderPath) {
    if (deviceId.isEmpty()) {
        invalidParameter("CWMDFileObjectCursor::InvalidParameter");
    }
    std::string path = folderPath.toStdString();
    if (!path.starts_with('/')) {
        path.insert(0, "/");
    }
    if (!path.ends_with('/')) {
        path += '/';
    }
    m_folderPath = String::fromUTF8Bytes(path);
    m_pending.assign(children.begin(), children.end());
}

bool CWMDFileObjectCursor::next() {
    if (m_pending.empty()) {
        m_current = nullptr;
        return false;
    }
    m_current = m_pending.front();
    m_pending.pop_front();
    return true;
}

P<IFileObjectCursor> CWMDFileObjectCursor::createSubFolderCursor() {
    if (!m_current || !m_current->isFolder() || !m_fileSystem) {
        return nullptr;
    }
    const P<IURI> uri =
        buildWmdUri(m_deviceId, m_folderPath + m_current->getName() + String("/"), String(null));
    return uri ? m_fileSystem->createFolderContentsCursor(*uri, String("")) : nullptr;
}

CWMDFileObject& CWMDFileObjectCursor::current() {
    if (!m_current) {
        throw CError(String("No current object."));
    }
    return *m_current;
}

}  // namespace vanto::filesystem::wmd::win32
