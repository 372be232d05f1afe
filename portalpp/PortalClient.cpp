#include "portalpp/PortalClient.h"

#include "portal/PortalSettings.h"
#include "vanto/core/Array.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/Log.h"
#include "vanto/data/MimeType.h"

namespace portalpp {

namespace {

// A text argument for the length of the call.
struct SText {
    explicit SText(const vanto::String& text)
        : isNull(text.isNull()), units(isNull ? std::u16string() : text.toStdU16String()) {}
    explicit SText(const vanto::IURI& uri) : SText(uri.toString()) {}
    const char16_t* get() const { return isNull ? nullptr : units.c_str(); }
    bool isNull;
    std::u16string units;
};

vanto::P<vanto::IURI> uriOf(const vanto::String& text) {
    return text.isNull() ? nullptr : vanto::newObject<vanto::CURI>(text);
}

std::u16string keyOf(IPortal& portal) {
    const vanto::P<vanto::IURI> uri = portal.getUri();
    return uri ? uri->toString().toLowerCase().toStdU16String() : std::u16string();
}

}  // namespace

CBase::~CBase() {
    if (m_handle != 0) {
        m_library->ReleaseObject(m_handle);
    }
}

// Portals.

vanto::String CPortal::getName() {
    return lib().text(lib().PortalGetName(handle()));
}

vanto::P<vanto::IURI> CPortal::getUri() {
    return uriOf(lib().text(lib().PortalGetURI(handle())));
}

bool CPortal::login(std::int32_t argument) {
    return truth(lib().PortalLogin(handle(), argument));
}

void CPortal::setParam(std::int32_t id, const vanto::String& value) {
    const SText text(value);
    checked(lib().PortalSetParam(handle(), id, text.get()));
}

vanto::String CPortal::getParam(std::int32_t id, const vanto::String& fallback) {
    const SText text(fallback);
    return lib().text(lib().PortalGetParam(handle(), id, text.get()));
}

vanto::P<vanto::IFileSystem> CPortal::createFileSystem() {
    const PortalHandle made = checked(lib().PortalCreateFileSystem(handle()));
    if (made == 0) {
        return nullptr;
    }
    return vanto::newObject<CFileSystem>(library(), made, vanto::P<IPortal>(this),
                                         vanto::globalObject<CPortalManager>());
}

// File systems.

CFileSystem::~CFileSystem() {
    if (m_manager && m_portal) {
        m_manager->unregisterStreamFactory(*m_portal);
        m_manager->unregisterFileSystem(*m_portal);
    }
}

bool CFileSystem::isConnected() {
    return truth(lib().FileSystemIsConnected(handle()));
}

std::int32_t CFileSystem::connect(vanto::gui::IWindow*) {
    const vanto::String feature = m_portal->getParam(10000, vanto::String(vanto::null));
    if (feature.isNull()) {
        const vanto::P<vanto::IURI> uri = m_portal->getUri();
        vanto::getLogManager()->warning(
            vanto::String(u"portal"),
            vanto::String(u"Could not log feature for portal (%PORTALURI%)")
                .replaceAll(vanto::String(u"%PORTALURI%"),
                            uri ? uri->toString() : vanto::String(u"")));
    } else {
        vanto::getLogManager()->info(vanto::String(u"portal"), feature);
    }
    const std::int32_t result = checked(lib().FileSystemConnect(handle(), 0));
    m_manager->registerFileSystem(*m_portal, vanto::P<vanto::IFileSystem>(this));
    m_manager->registerStreamFactory(*m_portal, createStreamFactory(vanto::CURI()));
    return result == 0 ? kConnected : result == 2 ? kLoginNotCompleted : kFailed;
}

bool CFileSystem::isUriSupported(const vanto::IURI& uri) {
    const SText text(uri);
    return truth(lib().FileSystemIsUriSupported(handle(), text.get()));
}

bool CFileSystem::isVolumeId(const vanto::String& id) {
    const SText text(id);
    return truth(lib().FileSystemIsVolumeID(handle(), text.get()));
}

std::int64_t CFileSystem::getAvailableSpaceInFolder(const vanto::IURI& folder) {
    const SText text(folder);
    return checked(lib().FileSystemGetAvailableSpaceInFolder(handle(), text.get()));
}

vanto::P<vanto::IConstEnum> CFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> uris = vanto::CArray::create(10);
    const PortalHandle enumeration = checked(lib().FileSystemCreateRootURIEnum(handle()));
    try {
        while (truth(lib().EnumHasMore(enumeration))) {
            uris->add(uriOf(lib().text(lib().FileSystemRootURIGetNext(enumeration))).get());
        }
    } catch (...) {
        lib().ReleaseObject(enumeration);
        throw;
    }
    lib().ReleaseObject(enumeration);
    return uris->createConstEnum();
}

vanto::P<vanto::IFileObjectCursor> CFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder, const vanto::String&) {
    const SText text(folder);
    const PortalHandle cursor =
        checked(lib().FileSystemCreateFolderContentsCursor(handle(), text.get()));
    return cursor == 0 ? nullptr : vanto::newObject<CFileObjectCursor>(library(), cursor);
}

vanto::P<vanto::IFileObjectCursor> CFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder) {
    return createFolderContentsCursor(folder, vanto::String(vanto::null));
}

bool CFileSystem::isVirtualUri(const vanto::IURI& uri) {
    const SText text(uri);
    return truth(lib().FileSystemIsVirtualURI(handle(), text.get()));
}

vanto::P<vanto::IFileObject> CFileSystem::createFileObject(const vanto::IURI& uri) {
    const SText text(uri);
    const PortalHandle made = checked(lib().FileSystemCreateFileObject(handle(), text.get()));
    return made == 0 ? nullptr : vanto::newObject<CFileObject>(library(), made);
}

vanto::P<vanto::IURI> CFileSystem::getIconUri() {
    return uriOf(lib().text(lib().FileSystemGetIconURI(handle())));
}

vanto::P<vanto::IStreamFactory> CFileSystem::createStreamFactory(const vanto::IURI& uri) {
    const SText text(uri);
    const PortalHandle made = checked(
        lib().FileSystemCreateStreamFactory(handle(), uri.isEmpty() ? nullptr : text.get()));
    return made == 0 ? nullptr : vanto::newObject<CStreamFactory>(library(), made);
}

// File objects and cursors.

#define TW_OBJECT_CALL(Name) (Cursor ? lib().FileObjectCursor##Name : lib().FileObject##Name)

template <bool Cursor>
std::int32_t TFileObject<Cursor>::getType() {
    return this->checked(TW_OBJECT_CALL(GetType)(this->handle()));
}
template <bool Cursor>
bool TFileObject<Cursor>::isFile() {
    return this->truth(TW_OBJECT_CALL(IsFile)(this->handle()));
}
template <bool Cursor>
bool TFileObject<Cursor>::isFolder() {
    return this->truth(TW_OBJECT_CALL(IsFolder)(this->handle()));
}
template <bool Cursor>
bool TFileObject<Cursor>::mightContainFolders() {
    return this->truth(TW_OBJECT_CALL(MightContainFolders)(this->handle()));
}
template <bool Cursor>
bool TFileObject<Cursor>::mightContainNonVirtualItems() {
    return this->truth(TW_OBJECT_CALL(MightContainNonVirtualItems)(this->handle()));
}
template <bool Cursor>
vanto::String TFileObject<Cursor>::getName() {
    return this->lib().text(TW_OBJECT_CALL(GetName)(this->handle()));
}
template <bool Cursor>
std::int64_t TFileObject<Cursor>::getSize() {
    return this->checked(TW_OBJECT_CALL(GetSize)(this->handle()));
}
template <bool Cursor>
std::int64_t TFileObject<Cursor>::getAccessTimeMicros() {
    return this->checked(TW_OBJECT_CALL(GetAccessTimeMicros)(this->handle()));
}
template <bool Cursor>
std::int64_t TFileObject<Cursor>::getModifiedTimeMicros() {
    return this->checked(TW_OBJECT_CALL(GetModifiedTimeMicros)(this->handle()));
}
template <bool Cursor>
std::int64_t TFileObject<Cursor>::getCreatedTimeMicros() {
    return this->checked(TW_OBJECT_CALL(GetCreatedTimeMicros)(this->handle()));
}
template <bool Cursor>
std::uint32_t TFileObject<Cursor>::getAttributes() {
    return this->checked(TW_OBJECT_CALL(GetAttributes)(this->handle()));
}
template <bool Cursor>
vanto::P<vanto::IURI> TFileObject<Cursor>::getUri() {
    return uriOf(this->lib().text(TW_OBJECT_CALL(GetURI)(this->handle())));
}
template <bool Cursor>
vanto::P<vanto::IURI> TFileObject<Cursor>::getIconUri(bool open) {
    return uriOf(this->lib().text(TW_OBJECT_CALL(GetIconURI)(this->handle(), open ? 1 : 0)));
}
template <bool Cursor>
vanto::String TFileObject<Cursor>::getTypeName() {
    return this->lib().text(TW_OBJECT_CALL(GetTypeName)(this->handle()));
}

#undef TW_OBJECT_CALL

template class TFileObject<false>;
template class TFileObject<true>;

vanto::P<vanto::IThumbnail> CFileObject::getThumbnail(std::int32_t size) {
    const PortalHandle made = checked(lib().FileObjectGetThumbnail(handle(), size, size));
    return made == 0 ? nullptr : vanto::newObject<CThumbnail>(library(), made);
}

bool CFileObjectCursor::next() {
    return truth(lib().FileObjectCursorNext(handle()));
}

vanto::P<vanto::IFileObjectCursor> CFileObjectCursor::createSubFolderCursor() {
    const PortalHandle made = checked(lib().FileObjectCursorCreateSubFolderCursor(handle()));
    return made == 0 ? nullptr : vanto::newObject<CFileObjectCursor>(library(), made);
}

// Thumbnails and streams.

vanto::P<vanto::IURI> CThumbnail::getUri() const {
    return handle() == 0 ? nullptr : uriOf(lib().text(lib().ThumbnailGetURI(handle())));
}

vanto::CSize CThumbnail::getSize() const {
    if (handle() == 0) {
        return {};
    }
    const std::int32_t width = checked(lib().ThumbnailGetWidth(handle()));
    const std::int32_t height = checked(lib().ThumbnailGetHeight(handle()));
    return {width, height};
}

vanto::CMimeType CThumbnail::getMimeType() const {
    const vanto::String text =
        handle() == 0 ? vanto::String(u"") : lib().text(lib().ThumbnailGetMimeType(handle()));
    return text.isNull() || text.isEmpty() ? vanto::CMimeType() : vanto::CMimeType(text);
}

std::int64_t CInStream::getPosition() {
    return checked(lib().InStreamGetPosition(handle()));
}
std::int64_t CInStream::getSize() {
    return checked(lib().InStreamGetLength(handle()));
}
bool CInStream::isClosed() {
    return truth(lib().InStreamIsClosed(handle()));
}
void CInStream::close() {
    checked(lib().InStreamClose(handle()));
}
vanto::P<vanto::IURI> CInStream::getURI() {
    return uriOf(lib().text(lib().InStreamGetURI(handle())));
}
void CInStream::readFully(void* buffer, std::int32_t count) {
    checked(lib().InStreamRead(handle(), buffer, count));
}
std::int32_t CInStream::read(void* buffer, std::int32_t count) {
    return checked(lib().InStreamReadLax(handle(), buffer, count));
}
std::int32_t CInStream::readImmediate(void* buffer, std::int32_t count) {
    return checked(lib().InStreamReadAvailable(handle(), buffer, count));
}
void CInStream::skipFully(std::int32_t count) {
    checked(lib().InStreamSkip(handle(), count));
}
std::int32_t CInStream::skip(std::int32_t count) {
    return checked(lib().InStreamSkipLax(handle(), count));
}
std::int32_t CInStream::skipImmediate(std::int32_t count) {
    return checked(lib().InStreamSkipAvailable(handle(), count));
}
bool CInStream::isEndOfStream() {
    return truth(lib().InStreamIsEndOfStream(handle()));
}

vanto::P<vanto::IInStream> CStreamFactory::tryCreateInStream(const vanto::IURI& uri,
                                                             std::int32_t argument) {
    const SText text(uri);
    const PortalHandle made =
        checked(lib().StreamFactoryTryCreateInStream(handle(), text.get(), argument));
    return made == 0 ? nullptr : vanto::newObject<CInStream>(library(), made);
}

vanto::P<vanto::IInStream> CStreamFactory::createInStream(const vanto::IURI& uri,
                                                          std::int32_t argument) {
    const SText text(uri);
    const PortalHandle made =
        checked(lib().StreamFactoryCreateInStream(handle(), text.get(), argument));
    return made == 0 ? nullptr : vanto::newObject<CInStream>(library(), made);
}

// The manager.

CPortalManager::CPortalManager() : CBase(vanto::globalObject<CDLLHandler>(), 0) {}

CPortalManager::~CPortalManager() {
    for (const auto& entry : m_streamFactories) {
        vanto::getStreamManager()->removeStreamFactory(entry.second);
    }
    for (const auto& entry : m_fileSystems) {
        vanto::getFileSystemManager()->removeFileSystem(entry.second.get());
    }
    m_streamFactories.clear();
    m_fileSystems.clear();
}

vanto::P<IPortal> CPortalManager::createPortalByUri(const vanto::IURI& uri) {
    const SText text(uri);
    const PortalHandle made = checked(lib().CreatePortalByURI(text.get()));
    if (made == 0) {
        return nullptr;
    }
    const auto created = vanto::newObject<CPortal>(library(), made);
    created->setParam(102, vanto::String(u"http://") +
                               portal::readPortalSetting(kSettingSuccessHost) + u"/success.php");
    return created;
}

std::int32_t CPortalManager::getPortalCount() {
    return checked(lib().GetPortalCount());
}

void CPortalManager::registerFileSystem(IPortal& portal,
                                        const vanto::P<vanto::IFileSystem>& fileSystem) {
    unregisterFileSystem(portal);
    vanto::getFileSystemManager()->addFileSystem(fileSystem.get());
    m_fileSystems[keyOf(portal)] = fileSystem;
}

void CPortalManager::registerStreamFactory(IPortal& portal,
                                           const vanto::P<vanto::IStreamFactory>& factory) {
    unregisterStreamFactory(portal);
    if (!factory) {
        return;
    }
    vanto::getStreamManager()->addStreamFactory(factory);
    m_streamFactories[keyOf(portal)] = factory;
}

void CPortalManager::unregisterFileSystem(IPortal& portal) {
    const auto found = m_fileSystems.find(keyOf(portal));
    if (found != m_fileSystems.end()) {
        const vanto::P<vanto::IFileSystem> fileSystem = found->second;
        m_fileSystems.erase(found);
        vanto::getFileSystemManager()->removeFileSystem(fileSystem.get());
    }
}

void CPortalManager::unregisterStreamFactory(IPortal& portal) {
    const auto found = m_streamFactories.find(keyOf(portal));
    if (found != m_streamFactories.end()) {
        const vanto::P<vanto::IStreamFactory> factory = found->second;
        m_streamFactories.erase(found);
        vanto::getStreamManager()->removeStreamFactory(factory);
    }
}

}  // namespace portalpp

void vanto::TGlobalObjectCreator<portalpp::CPortalManager>::create(
    vanto::P<portalpp::CPortalManager>& out) {
    out = vanto::newObject<portalpp::CPortalManager>();
}
