/*
 * Puts the portal library's handles behind the framework's file system, file object, cursor,
 * thumbnail and stream interfaces. CBase pairs a shared reference to the bound library with one
 * handle, and the classes built on it add calls on that handle. Control starts at CPortalManager,
 * which makes a portal from a URI; the portal makes a file system, and the file system gives out
 * cursors, file objects and stream factories. Connecting also enters the file system and a factory
 * in the manager's maps, where they stay referenced until they are unregistered or replaced.
 */
#pragma once
// The portal library's objects as framework objects: each adapter owns one library handle and
// hands it back when it goes; every call is followed by the library's error check.

#include <cstdint>
#include <map>
#include <string>

#include "portalpp/DLLHandler.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/RemoteFileSystem.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/Thumbnail.h"

namespace portalpp {

class CBase : public vanto::CObject {
public:
    // Only stores the two values: the handle is not tested and no library call is made, so whoever
    // constructs an adapter must already know that the handle is one to own.
    CBase(const vanto::P<CDLLHandler>& library, PortalHandle handle)
        : m_library(library), m_handle(handle) {}
    ~CBase() override;
    // Two adapters with the same handle would both hand it back, so copying is ruled out.
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;

protected:
    // The reference lasts as long as this adapter. When making another adapter, pass library()
    // instead, which lets the new object hold its own share.
    CDLLHandler& lib() const { return *m_library; }
    const vanto::P<CDLLHandler>& library() const { return m_library; }
    PortalHandle handle() const { return m_handle; }
    // The result after the error check.
    template <class R>
    R checked(R result) const {
        // The library call has already run as the argument, so the check sees the error of that
        // call. If it throws, the result does not reach the caller.
        m_library->check();
        return result;
    }
    // Exactly 1 counts as true; 0 and any other value, such as 2, count as false.
    bool truth(PortalBool result) const { return checked(result) == 1; }

private:
    // Each adapter keeps the library binding alive this way. Members are released after the
    // destructor body, so the handle can still be handed back there.
    vanto::P<CDLLHandler> m_library;
    PortalHandle m_handle;
};

class IPortal : public virtual vanto::IBase {
public:
    virtual vanto::String getName() = 0;
    virtual vanto::P<vanto::IURI> getUri() = 0;
    virtual bool login(std::int32_t argument) = 0;
    virtual void setParam(std::int32_t id, const vanto::String& value) = 0;
    virtual vanto::String getParam(std::int32_t id, const vanto::String& fallback) = 0;
    virtual vanto::P<vanto::IFileSystem> createFileSystem() = 0;
};

// Adds the way back from a file system to its portal. Code holding a plain IFileSystem reaches it
// with interfaceCast.
class IPortalFileSystem : public virtual vanto::IRemoteFileSystem {
public:
    virtual vanto::P<IPortal> getPortal() = 0;
};

// Has no fields of its own: the name, URI and parameters are reached through the handle, and a
// value given to setParam() is not cached here.
class CPortal : public CBase, public IPortal {
public:
    using CBase::CBase;
    vanto::String getName() override;
    vanto::P<vanto::IURI> getUri() override;
    bool login(std::int32_t argument) override;
    void setParam(std::int32_t id, const vanto::String& value) override;
    vanto::String getParam(std::int32_t id, const vanto::String& fallback) override;
    vanto::P<vanto::IFileSystem> createFileSystem() override;
};

// Declared ahead because CFileSystem refers to the manager, whose full class comes further down.
class CPortalManager;

class CFileSystem : public CBase, public IPortalFileSystem {
public:
    // Holding both references matters at the end of life: the destructor body runs before the
    // members go, so it can still reach the manager and name the portal while it unregisters.
    CFileSystem(const vanto::P<CDLLHandler>& library, PortalHandle handle,
                const vanto::P<IPortal>& portal, const vanto::P<CPortalManager>& manager)
        : CBase(library, handle), m_portal(portal), m_manager(manager) {}
    // Unregisters its stream factory and itself first.
    ~CFileSystem() override;

    vanto::P<IPortal> getPortal() override { return m_portal; }
    bool isConnected() override;
    // Logs the portal's feature text, connects, then registers this file system and a stream
    // factory for the portal: 0, 2 (login not completed) or 1.
    std::int32_t connect(vanto::gui::IWindow* parent) override;
    bool isUriSupported(const vanto::IURI& uri) override;
    bool isVolumeId(const vanto::String& id) override;
    // Volumes are not offered: the lookups answer null, which callers must test for, and listeners
    // are dropped without being stored.
    vanto::P<vanto::IFileSystemVolume> getVolume(const vanto::IURI&) override { return nullptr; }
    vanto::P<vanto::IFileSystemVolume> getVolumeById(const vanto::String&) override {
        return nullptr;
    }
    vanto::P<vanto::IConstEnum> getVolumeIds(const vanto::String&) override { return nullptr; }
    void addVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void removeVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const vanto::IURI& folder) override;
    vanto::P<vanto::IConstEnum> getRootUris() override;
    vanto::P<vanto::IConstEnum> getPathUris(const vanto::IURI&) override { return nullptr; }
    // The filter is not passed on: the library lists the whole folder.
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override;
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder) override;
    bool isVirtualUri(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileInformation> getFileInformation(const vanto::IURI&) override {
        return nullptr;
    }
    // Deleting and creating folders are refused with false, without a library call or an
    // exception, so a caller learns of the refusal only from the return value.
    bool deleteFile(const vanto::IURI&, bool) override { return false; }
    bool deleteFolder(const vanto::IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const vanto::IURI&, bool) override { return false; }
    bool createFolder(const vanto::IURI&, bool) override { return false; }

private:
    vanto::P<IPortal> m_portal;
    vanto::P<CPortalManager> m_manager;
};

// The file-object answers of a library object: a file object (Cursor false) or a cursor's
// current item (Cursor true).
template <bool Cursor>
class TFileObject : public CBase, public virtual vanto::IFileObject {
public:
    using CBase::CBase;
    // The getters ask through the handle and nothing is cached in this class. For a cursor, the
    // same getter therefore answers for another item after next().
    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool mightContainFolders() override;
    bool mightContainNonVirtualItems() override;
    vanto::String getName() override;
    std::int64_t getSize() override;
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    // Accepted and ignored, as is setAttributes(): no error tells the caller that the value was
    // not kept.
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override;
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override;
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;
};

// Joins the file object with the preview interface, so a caller can cast the IFileObject it was
// given and ask for a thumbnail.
class CFileObject : public TFileObject<false>, public vanto::IFilePreviewObject {
public:
    using TFileObject<false>::TFileObject;
    // The result need not be square: in the tests, a size of 100 yields a picture of 100 by 67.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t size) override;
};

// Stands before the first item when made. Call next() first and read the getters only after it
// returned true, as in a while (cursor->next()) loop.
class CFileObjectCursor : public TFileObject<true>, public vanto::IFileObjectCursor {
public:
    using TFileObject<true>::TFileObject;
    bool next() override;
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override;
};

// Offers the picture's URI, size and MIME type, not its bytes.
class CThumbnail : public CBase, public vanto::IThumbnail {
public:
    using CBase::CBase;
    vanto::P<vanto::IURI> getUri() const override;
    vanto::CSize getSize() const override;
    vanto::CMimeType getMimeType() const override;
};

// Positions and sizes are 64-bit, but one read or skip takes a 32-bit count, so going further than
// 2147483647 bytes takes several calls.
class CInStream : public CBase, public vanto::IInStream {
public:
    using CBase::CBase;
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    vanto::P<vanto::IURI> getURI() override;
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;
};

// Input streams of the library; every other stream kind is never made.
class CStreamFactory : public CBase, public vanto::IStreamFactory {
public:
    using CBase::CBase;
    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t argument) override;
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t argument) override;
// One use defines both the tryCreate and the create override of a kind. Both return null, so even
// the create form must have its result tested.
#define TW_NO_STREAM(Kind, Name, ...)                                                 \
    vanto::P<vanto::Kind> tryCreate##Name(const vanto::IURI&, __VA_ARGS__) override { \
        return nullptr;                                                               \
    }                                                                                 \
    vanto::P<vanto::Kind> create##Name(const vanto::IURI&, __VA_ARGS__) override {    \
        return nullptr;                                                               \
    }
    // The trailing types have to repeat the interface's parameter list, one integer for input
    // kinds and two integers and a bool for the rest; override turns a mismatch into a compile
    // error.
    TW_NO_STREAM(IResetableInStream, ResetableInStream, std::int32_t)
    TW_NO_STREAM(ISeekableInStream, SeekableInStream, std::int32_t)
    TW_NO_STREAM(IOutStream, OutStream, std::int32_t, std::int32_t, bool)
    TW_NO_STREAM(IResetableOutStream, ResetableOutStream, std::int32_t, std::int32_t, bool)
    TW_NO_STREAM(ISeekableOutStream, SeekableOutStream, std::int32_t, std::int32_t, bool)
    TW_NO_STREAM(IIOStream, IOStream, std::int32_t, std::int32_t, bool)
    TW_NO_STREAM(IResetableIOStream, ResetableIOStream, std::int32_t, std::int32_t, bool)
    TW_NO_STREAM(ISeekableIOStream, SeekableIOStream, std::int32_t, std::int32_t, bool)
#undef TW_NO_STREAM
};

// The process's client of the library (globalObject<CPortalManager>): portals by URI and the
// registration of connected file systems and their stream factories with the framework's
// managers, one of each per portal URI (lowered).
class CPortalManager : public CBase {
public:
    // CBase has no default constructor, so this one has to obtain the library and a handle itself.
    CPortalManager();
    ~CPortalManager() override;

    // Parameter 102 of each portal made: "http://" + the "PortalSuccessHost" setting +
    // "/success.php".
    vanto::P<IPortal> createPortalByUri(const vanto::IURI& uri);
    // Counts what the library offers, not the IPortal objects made: the tests get 1 with one
    // provider registered and no portal created yet.
    std::int32_t getPortalCount();
    // A second file system of the same portal takes over the entry, so the count stays at 1.
    void registerFileSystem(IPortal& portal, const vanto::P<vanto::IFileSystem>& fileSystem);
    void registerStreamFactory(IPortal& portal, const vanto::P<vanto::IStreamFactory>& factory);
    // Only the portal is passed, so the entry is chosen by its URI and not by a particular file
    // system.
    void unregisterFileSystem(IPortal& portal);
    void unregisterStreamFactory(IPortal& portal);
    std::int32_t registeredFileSystems() const {
        return static_cast<std::int32_t>(m_fileSystems.size());
    }
    std::int32_t registeredStreamFactories() const {
        return static_cast<std::int32_t>(m_streamFactories.size());
    }

private:
    // Keys are lowered, so URIs that differ only in case share an entry. The values are counted
    // references: a registered file system outlives its other owners until its entry goes.
    std::map<std::u16string, vanto::P<vanto::IFileSystem>> m_fileSystems;
    std::map<std::u16string, vanto::P<vanto::IStreamFactory>> m_streamFactories;
};

// Write this setting before making a portal, because parameter 102 is put together from it at
// creation.
inline constexpr const char16_t* kSettingSuccessHost = u"PortalSuccessHost";

}  // namespace portalpp

// Must be visible before the first globalObject<CPortalManager>() in a source file, and stands
// outside portalpp because it specialises a template of vanto.
template <>
struct vanto::TGlobalObjectCreator<portalpp::CPortalManager> {
    static void create(vanto::P<portalpp::CPortalManager>& out);
};
