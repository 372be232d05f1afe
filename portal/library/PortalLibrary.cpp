/*
 * Turns C calls on numeric handles into calls on the portal, file system, cursor, stream and
 * thumbnail objects behind them. A typical entry point runs its body inside guarded, finds the
 * target through object, converts text arguments to library strings, and stores a resulting object
 * in the shared handle table or copies a resulting text to the heap. Exceptions stop at guarded,
 * which leaves the error in a record of the calling thread and returns the fallback. The entries
 * that read this record or free a text stay outside guarded, so they do not clear it.
 */
#include "portal/library/PortalLibrary.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "portal/PortalException.h"
#include "portal/PortalManager.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/URI.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/RemoteFileSystem.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/Thumbnail.h"

namespace {

using vanto::P;
using vanto::String;

// The objects behind the handles; a handle is never given twice.
class CHandles {
public:
    // Adding the same object twice gives two handles, each with its own reference, so both must be
    // released. A null object takes no entry and gives 0, which lets callers pass on a result
    // without testing it first.
    PortalHandle add(const P<vanto::IBase>& object) {
        if (!object) {
            return 0;
        }
        const std::lock_guard guard(m_lock);
        // The number goes up before use, so the first handle is 1 and 0 stays free to mean none.
        const PortalHandle handle = ++m_last;
        m_objects[handle] = object;
        return handle;
    }
    // The result is a counted reference taken under the lock, so it stays valid for its holder
    // even if the handle is released right afterwards. An unknown handle gives null.
    P<vanto::IBase> get(PortalHandle handle) const {
        const std::lock_guard guard(m_lock);
        const auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second;
    }
    bool release(PortalHandle handle) {
        // Declared outside the locked block so that the last reference can end after the lock is
        // given up. A destructor that came back to this table under the lock would block, because
        // std::mutex is not recursive.
        P<vanto::IBase> object;
        {
            const std::lock_guard guard(m_lock);
            const auto found = m_objects.find(handle);
            if (found == m_objects.end()) {
                return false;
            }
            object = found->second;
            m_objects.erase(found);
        }
        return true;
    }
    std::int32_t count() const {
        const std::lock_guard guard(m_lock);
        return static_cast<std::int32_t>(m_objects.size());
    }

private:
    // Mutable because the const methods get and count must lock it too.
    mutable std::mutex m_lock;
    PortalHandle m_last = 0;
    std::map<PortalHandle, P<vanto::IBase>> m_objects;
};

// One table serves all threads. It is built at the first call, which the language makes
// thread-safe, so it does not depend on the order in which static objects are set up.
CHandles& handles() {
    static CHandles table;
    return table;
}

struct SLastError {
    std::int32_t code = 0;
    std::u16string message;
    std::u16string type;
};
// Each thread has its own record, so an error must be asked for on the thread whose call failed.
thread_local SLastError lastError;

void fail(std::int32_t code, const String& message, const String& type) {
    // Code 0 stands for success, so an error that carries 0 is stored as 1 to stay visible.
    lastError.code = code == 0 ? 1 : code;
    // A null text becomes an empty one, since the record holds plain strings that cannot be null.
    lastError.message = message.isNull() ? u"" : message.toStdU16String();
    lastError.type = type.isNull() ? u"" : type.toStdU16String();
}

// Runs the call with the last error cleared; an error becomes the last error and the result
// the fallback.
template <class R, class F>
R guarded(R fallback, F&& call) {
    // Clearing comes first, so a call that succeeds leaves code 0 and no text from an earlier
    // failure. It also means that the next guarded call wipes an error nobody has read yet.
    lastError = SLastError{};
    try {
        return call();
    } catch (const portal::CPortalException& error) {
        // Handlers are tried in order, and this one stands first because it keeps the error's own
        // code. The two below have no code to pass on and report 1.
        fail(error.getCode(), error.getMessage(), error.getTitle());
    } catch (const vanto::CException& error) {
        fail(1, error.getMessage(), error.getTitle());
    } catch (const std::exception& error) {
        fail(1, String::fromUTF8Bytes(error.what()), String(u"std::exception"));
    }
    // Reached after a caught error only, since a successful call has already returned.
    return fallback;
}

// The object of the handle as T; a portal error (code 3) for an unknown handle or another kind.
template <class T>
T& object(PortalHandle handle) {
    // Both failures, a handle that is not in the table and an object that is not a T, end in a
    // null typed pointer and so share one error.
    const P<vanto::IBase> found = handles().get(handle);
    T* const typed = vanto::interfaceCast<T>(found);
    if (typed == nullptr) {
        throw portal::CPortalException(3, String(u"Invalid handle"), String(u"portal.exception"));
    }
    // The local reference ends here, and the table's entry keeps the object alive for the caller.
    // A handle must therefore not be released while another call is still using it.
    return *typed;
}

// The caller owns the copy and gives it back through PORTAL_ReleaseString, whose delete[] matches
// the new[] here.
char16_t* copyText(const std::u16string& text) {
    auto* const copy = new char16_t[text.size() + 1];
    // The extra unit is the closing zero that c_str supplies: a text of 2 units is copied as 3
    // units, or 6 bytes.
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return copy;
}

// A text result of the library: null for the null text.
char16_t* textOf(const String& text) {
    return text.isNull() ? nullptr : copyText(text.toStdU16String());
}

// A missing URI and a URI with a null text both come out as null.
char16_t* uriText(const P<vanto::IURI>& uri) {
    return uri ? textOf(uri->toString()) : nullptr;
}

// Keeps a null pointer apart from an empty text: null becomes the null string, and u"" becomes a
// string of length 0.
String argument(const char16_t* text) {
    return text == nullptr ? String(vanto::null) : String::copyOf(text);
}

// Unlike argument, this treats a null pointer as an empty text, so the URI is built from a real
// string in both cases.
vanto::CURI uriOf(const char16_t* text) {
    return vanto::CURI(text == nullptr ? String(u"") : String::copyOf(text));
}

PortalBool truth(bool value) {
    return value ? 1 : 0;
}

// A root URI enumeration: the URIs and the position.
class CUriEnum : public vanto::CObject {
public:
    // The enumeration may be null. It is then simply an empty one, as hasMore tests the pointer
    // before using it.
    explicit CUriEnum(const P<vanto::IConstEnum>& uris) : m_uris(uris) {}
    bool hasMore() const { return m_uris && m_uris->hasMore(); }
    P<vanto::IURI> next() {
        if (!hasMore()) {
            return nullptr;
        }
        // The item is held in a local so that the raw URI pointer taken from it stays valid until
        // the clone is made.
        const P<const vanto::IBase> item = m_uris->nextConst();
        const auto* uri = vanto::interfaceCast<const vanto::IURI>(item.get());
        // The item is const, so the caller gets a clone of its own. An item that is not a URI
        // gives null although more may follow, so hasMore is the test for the end.
        return uri ? uri->clone() : nullptr;
    }

private:
    P<vanto::IConstEnum> m_uris;
};

}  // namespace

extern "C" {

std::int32_t PORTAL_Init() {
    return guarded<std::int32_t>(0, [] { return 1; });
}

std::int32_t PORTAL_GetPortalCount() {
    return guarded<std::int32_t>(0, [] { return portal::getPortalManager()->getProviderCount(); });
}

PortalHandle PORTAL_CreatePortal(std::int32_t) {
    return guarded<PortalHandle>(0, [] { return PortalHandle{0}; });
}

PortalHandle PORTAL_CreatePortalByURI(const char16_t* uri) {
    return guarded<PortalHandle>(0, [&] {
        // The URI reaches the manager even when the caller passed null, in which case it is built
        // from an empty text.
        const P<portal::IPortal> made = portal::getPortalManager()->createPortalByUri(uriOf(uri));
        // Only portals with a file system are offered.
        return made && made->createFileSystem() ? handles().add(made) : PortalHandle{0};
    });
}

// There is no file system test here, unlike in the lookup by URI, so a later
// PORTAL_PortalCreateFileSystem on this handle may give 0. An unknown name gives 0 if the manager
// answers null.
PortalHandle PORTAL_CreatePortalByName(const char16_t* name) {
    return guarded<PortalHandle>(0, [&] {
        return handles().add(portal::getPortalManager()->createPortalByName(argument(name)));
    });
}

std::int32_t PORTAL_SetLanguagePath(const char16_t*) {
    return guarded<std::int32_t>(0, [] { return 1; });
}

std::int32_t PORTAL_SetLanguage(const char16_t*) {
    return guarded<std::int32_t>(0, [] { return 1; });
}

char16_t* PORTAL_PortalGetName(PortalHandle h) {
    // Null can mean a null name or a failed call; the last error code tells them apart.
    return guarded<char16_t*>(nullptr,
                              [&] { return textOf(object<portal::IPortal>(h).getName()); });
}

char16_t* PORTAL_PortalGetURI(PortalHandle h) {
    return guarded<char16_t*>(nullptr,
                              [&] { return uriText(object<portal::IPortal>(h).getUri()); });
}

std::int32_t PORTAL_PortalSetParam(PortalHandle h, std::int32_t id, const char16_t* value) {
    return guarded<std::int32_t>(0, [&] {
        // A null value is passed on as the null string and not as an empty one.
        object<portal::IPortal>(h).setParam(id, argument(value));
        return 1;
    });
}

char16_t* PORTAL_PortalGetParam(PortalHandle h, std::int32_t id, const char16_t* fallback) {
    return guarded<char16_t*>(nullptr, [&] {
        // A null fallback stays null on its way to the portal, so a caller can tell a missing
        // parameter from an empty one if the portal returns the fallback unchanged.
        return textOf(object<portal::IPortal>(h).getParam(id, argument(fallback)));
    });
}

PortalBool PORTAL_PortalLogin(PortalHandle h, std::int32_t) {
    // The login gets no parent window, and the second argument of the entry is not used. A refused
    // login gives 0 with code 0, a login that threw gives 0 with its error code.
    return guarded<PortalBool>(0, [&] { return truth(object<portal::IPortal>(h).login(nullptr)); });
}

PortalHandle PORTAL_PortalCreateFileSystem(PortalHandle h) {
    // The file system gets a handle of its own next to the portal's, and the two are released
    // separately.
    return guarded<PortalHandle>(
        0, [&] { return handles().add(object<portal::IPortal>(h).createFileSystem()); });
}

PortalBool PORTAL_FileSystemIsConnected(PortalHandle h) {
    return guarded<PortalBool>(0, [&] {
        // Called for its check alone: it throws for an unknown handle or another kind of object.
        // Without it such a handle would give a null remote pointer below and be reported as
        // connected.
        object<vanto::IFileSystem>(h);
        // A file system without a login is always connected.
        auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(handles().get(h));
        return truth(remote == nullptr || remote->isConnected());
    });
}

std::int32_t PORTAL_FileSystemConnect(PortalHandle h, std::int32_t) {
    // The fallback is 1 and not 0 because 0 is the regular answer for a file system that needs no
    // connection.
    return guarded<std::int32_t>(1, [&] {
        auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(handles().get(h));
        if (remote == nullptr) {
            // A null cast can mean a plain file system or a wrong handle. This line throws for the
            // wrong handle, so only a real file system reaches the 0 below.
            object<vanto::IFileSystem>(h);
            return 0;
        }
        // The result code of the file system is passed through unchanged.
        return remote->connect(nullptr);
    });
}

PortalBool PORTAL_FileSystemIsUriSupported(PortalHandle h, const char16_t* uri) {
    return guarded<PortalBool>(
        0, [&] { return truth(object<vanto::IFileSystem>(h).isUriSupported(uriOf(uri))); });
}

PortalBool PORTAL_FileSystemIsVolumeID(PortalHandle h, const char16_t* id) {
    return guarded<PortalBool>(
        0, [&] { return truth(object<vanto::IFileSystem>(h).isVolumeId(argument(id))); });
}

std::int64_t PORTAL_FileSystemGetAvailableSpaceInFolder(PortalHandle h, const char16_t* uri) {
    // An error gives -1, because 0 is a possible amount of free space.
    return guarded<std::int64_t>(
        -1, [&] { return object<vanto::IFileSystem>(h).getAvailableSpaceInFolder(uriOf(uri)); });
}

PortalHandle PORTAL_FileSystemCreateRootURIEnum(PortalHandle h) {
    return guarded<PortalHandle>(0, [&] {
        // The root URIs are wrapped even when the file system returns null for them. The caller
        // then holds a valid handle whose enumeration is empty.
        return handles().add(
            vanto::newObject<CUriEnum>(object<vanto::IFileSystem>(h).getRootUris()));
    });
}

char16_t* PORTAL_FileSystemRootURIGetNext(PortalHandle enumeration) {
    // The end of the enumeration gives null with code 0, and a wrong handle gives null with code
    // 3.
    return guarded<char16_t*>(nullptr,
                              [&] { return uriText(object<CUriEnum>(enumeration).next()); });
}

PortalBool PORTAL_FileSystemIsVirtualURI(PortalHandle h, const char16_t* uri) {
    return guarded<PortalBool>(
        0, [&] { return truth(object<vanto::IFileSystem>(h).isVirtualUri(uriOf(uri))); });
}

PortalHandle PORTAL_FileSystemCreateFolderContentsCursor(PortalHandle h, const char16_t* uri) {
    return guarded<PortalHandle>(0, [&] {
        // A folder that cannot be listed gives 0 with code 0 when the file system answers null,
        // and 0 with an error code when it throws.
        return handles().add(object<vanto::IFileSystem>(h).createFolderContentsCursor(uriOf(uri)));
    });
}

PortalHandle PORTAL_FileSystemCreateVirtualFolderContentsCursor(PortalHandle, const char16_t*) {
    return guarded<PortalHandle>(0, [] { return PortalHandle{0}; });
}

PortalHandle PORTAL_FileSystemCreateFileObject(PortalHandle h, const char16_t* uri) {
    return guarded<PortalHandle>(0, [&] {
        return handles().add(object<vanto::IFileSystem>(h).createFileObject(uriOf(uri)));
    });
}

char16_t* PORTAL_FileSystemGetIconURI(PortalHandle h) {
    return guarded<char16_t*>(nullptr,
                              [&] { return uriText(object<vanto::IFileSystem>(h).getIconUri()); });
}

PortalHandle PORTAL_FileSystemCreateStreamFactory(PortalHandle h, const char16_t* uri) {
    return guarded<PortalHandle>(0, [&] {
        // The URI goes to the file system when it picks the factory, and the caller names a URI
        // again when it opens a stream.
        return handles().add(object<vanto::IFileSystem>(h).createStreamFactory(uriOf(uri)));
    });
}

PortalHandle PORTAL_StreamFactoryTryCreateInStream(PortalHandle h, const char16_t* uri,
                                                   std::int32_t argument) {
    return guarded<PortalHandle>(0, [&] {
        // The extra argument goes to the factory as it is. A null stream becomes handle 0 without
        // an error.
        return handles().add(
            object<vanto::IStreamFactory>(h).tryCreateInStream(uriOf(uri), argument));
    });
}

PortalHandle PORTAL_StreamFactoryCreateInStream(PortalHandle h, const char16_t* uri,
                                                std::int32_t argument) {
    return guarded<PortalHandle>(0, [&] {
        return handles().add(object<vanto::IStreamFactory>(h).createInStream(uriOf(uri), argument));
    });
}

std::int32_t PORTAL_InStreamRead(PortalHandle h, void* buffer, std::int32_t count) {
    return guarded<std::int32_t>(0, [&] {
        // readFully reports a shortfall by throwing, if at all, so the result is either the full
        // count or 0. A call for 4096 bytes returns 4096 or 0 and no number between.
        object<vanto::IInStream>(h).readFully(buffer, count);
        return count;
    });
}

std::int32_t PORTAL_InStreamReadLax(PortalHandle h, void* buffer, std::int32_t count) {
    // The count comes from the stream itself and may be lower than the one asked for, so callers
    // must go by the result.
    return guarded<std::int32_t>(0,
                                 [&] { return object<vanto::IInStream>(h).read(buffer, count); });
}

std::int32_t PORTAL_InStreamReadAvailable(PortalHandle h, void* buffer, std::int32_t count) {
    return guarded<std::int32_t>(
        0, [&] { return object<vanto::IInStream>(h).readImmediate(buffer, count); });
}

std::int32_t PORTAL_InStreamSkip(PortalHandle h, std::int32_t count) {
    return guarded<std::int32_t>(0, [&] {
        // Follows the same pattern as the full read: count on success, 0 after an error.
        object<vanto::IInStream>(h).skipFully(count);
        return count;
    });
}

std::int32_t PORTAL_InStreamSkipLax(PortalHandle h, std::int32_t count) {
    return guarded<std::int32_t>(0, [&] { return object<vanto::IInStream>(h).skip(count); });
}

std::int32_t PORTAL_InStreamSkipAvailable(PortalHandle h, std::int32_t count) {
    return guarded<std::int32_t>(0,
                                 [&] { return object<vanto::IInStream>(h).skipImmediate(count); });
}

PortalBool PORTAL_InStreamIsEndOfStream(PortalHandle h) {
    // An error counts as the end of the stream, so a loop that reads until the end also stops on a
    // bad handle.
    return guarded<PortalBool>(1,
                               [&] { return truth(object<vanto::IInStream>(h).isEndOfStream()); });
}

std::int64_t PORTAL_InStreamGetPosition(PortalHandle h) {
    // Position 0 is also the fallback, so the last error code decides whether it is real.
    return guarded<std::int64_t>(0, [&] { return object<vanto::IInStream>(h).getPosition(); });
}

std::int64_t PORTAL_InStreamGetLength(PortalHandle h) {
    return guarded<std::int64_t>(0, [&] { return object<vanto::IInStream>(h).getSize(); });
}

PortalBool PORTAL_InStreamIsClosed(PortalHandle h) {
    // An error counts as closed, so a caller does not go on using a stream it cannot reach.
    return guarded<PortalBool>(1, [&] { return truth(object<vanto::IInStream>(h).isClosed()); });
}

std::int32_t PORTAL_InStreamClose(PortalHandle h) {
    return guarded<std::int32_t>(0, [&] {
        // Closing does not touch the handle table. The handle still counts as live and has to be
        // released afterwards.
        object<vanto::IInStream>(h).close();
        return 1;
    });
}

char16_t* PORTAL_InStreamGetURI(PortalHandle h) {
    return guarded<char16_t*>(nullptr,
                              [&] { return uriText(object<vanto::IInStream>(h).getURI()); });
}

PortalHandle PORTAL_FileObjectGetThumbnail(PortalHandle h, std::int32_t width,
                                           std::int32_t height) {
    return guarded<PortalHandle>(0, [&] {
        auto* const preview = vanto::interfaceCast<vanto::IFilePreviewObject>(handles().get(h));
        if (preview == nullptr) {
            // A file object without previews gives 0 with no error. Any other handle throws here,
            // so the two cases stay distinct for the caller.
            object<vanto::IFileObject>(h);
            return PortalHandle{0};
        }
        // One edge length is passed on, the longer of the two: a request for 200 by 150 asks for
        // 200.
        return handles().add(preview->getThumbnail(std::max(width, height)));
    });
}

}  // extern "C"

namespace {

// The file-object entries of file objects and of cursors (their current item) alike.
#define TW_FILE_OBJECT_ENTRIES(Prefix, Kind)                                                       \
    std::int32_t PORTAL_##Prefix##GetType(PortalHandle h) {                                        \
        return guarded<std::int32_t>(0, [&] { return object<Kind>(h).getType(); });                \
    }                                                                                              \
    PortalBool PORTAL_##Prefix##IsFile(PortalHandle h) {                                           \
        return guarded<PortalBool>(0, [&] { return truth(object<Kind>(h).isFile()); });            \
    }                                                                                              \
    PortalBool PORTAL_##Prefix##IsFolder(PortalHandle h) {                                         \
        return guarded<PortalBool>(0, [&] { return truth(object<Kind>(h).isFolder()); });          \
    }                                                                                              \
    PortalBool PORTAL_##Prefix##MightContainFolders(PortalHandle h) {                              \
        return guarded<PortalBool>(0,                                                              \
                                   [&] { return truth(object<Kind>(h).mightContainFolders()); });  \
    }                                                                                              \
    PortalBool PORTAL_##Prefix##MightContainNonVirtualItems(PortalHandle h) {                      \
        return guarded<PortalBool>(                                                                \
            0, [&] { return truth(object<Kind>(h).mightContainNonVirtualItems()); });              \
    }                                                                                              \
    char16_t* PORTAL_##Prefix##GetName(PortalHandle h) {                                           \
        return guarded<char16_t*>(nullptr, [&] { return textOf(object<Kind>(h).getName()); });     \
    }                                                                                              \
    std::int64_t PORTAL_##Prefix##GetSize(PortalHandle h) {                                        \
        return guarded<std::int64_t>(0, [&] { return object<Kind>(h).getSize(); });                \
    }                                                                                              \
    std::int64_t PORTAL_##Prefix##GetAccessTimeMicros(PortalHandle h) {                            \
        return guarded<std::int64_t>(0, [&] { return object<Kind>(h).getAccessTimeMicros(); });    \
    }                                                                                              \
    std::int64_t PORTAL_##Prefix##GetModifiedTimeMicros(PortalHandle h) {                          \
        return guarded<std::int64_t>(0, [&] { return object<Kind>(h).getModifiedTimeMicros(); });  \
    }                                                                                              \
    std::int64_t PORTAL_##Prefix##GetCreatedTimeMicros(PortalHandle h) {                           \
        return guarded<std::int64_t>(0, [&] { return object<Kind>(h).getCreatedTimeMicros(); });   \
    }                                                                                              \
    std::uint32_t PORTAL_##Prefix##GetAttributes(PortalHandle h) {                                 \
        return guarded<std::uint32_t>(0, [&] { return object<Kind>(h).getAttributes(); });         \
    }                                                                                              \
    char16_t* PORTAL_##Prefix##GetURI(PortalHandle h) {                                            \
        return guarded<char16_t*>(nullptr, [&] { return uriText(object<Kind>(h).getUri()); });     \
    }                                                                                              \
    char16_t* PORTAL_##Prefix##GetIconURI(PortalHandle h, std::int32_t open) {                     \
        return guarded<char16_t*>(nullptr,                                                         \
                                  [&] { return uriText(object<Kind>(h).getIconUri(open == 1)); }); \
    }                                                                                              \
    char16_t* PORTAL_##Prefix##GetTypeName(PortalHandle h) {                                       \
        return guarded<char16_t*>(nullptr, [&] { return textOf(object<Kind>(h).getTypeName()); }); \
    }

}  // namespace

extern "C" {

// Each line expands to the same 14 entry points, for example PORTAL_FileObjectGetName and
// PORTAL_FileObjectCursorGetName. The expansion has to stand inside this extern "C" block so that
// the names match the header. In the icon entry only the value 1 means open; 2 is read as closed,
// like 0.
TW_FILE_OBJECT_ENTRIES(FileObject, vanto::IFileObject)
TW_FILE_OBJECT_ENTRIES(FileObjectCursor, vanto::IFileObjectCursor)

PortalBool PORTAL_FileObjectCursorNext(PortalHandle h) {
    // Both the end of the folder and an error give 0, so a loop over a folder should look at the
    // last error code once it ends.
    return guarded<PortalBool>(0,
                               [&] { return truth(object<vanto::IFileObjectCursor>(h).next()); });
}

PortalHandle PORTAL_FileObjectCursorCreateSubFolderCursor(PortalHandle h) {
    return guarded<PortalHandle>(0, [&] {
        // A null cursor, such as one for an item that is not a folder, becomes 0.
        return handles().add(object<vanto::IFileObjectCursor>(h).createSubFolderCursor());
    });
}

PortalBool PORTAL_EnumHasMore(PortalHandle enumeration) {
    // This takes handles of root URI enumerations only; a cursor handle is another kind of object
    // and gives code 3.
    return guarded<PortalBool>(0, [&] { return truth(object<CUriEnum>(enumeration).hasMore()); });
}

char16_t* PORTAL_ThumbnailGetURI(PortalHandle h) {
    return guarded<char16_t*>(nullptr,
                              [&] { return uriText(object<vanto::IThumbnail>(h).getUri()); });
}

std::int32_t PORTAL_ThumbnailGetWidth(PortalHandle h) {
    // Width and height are each taken from a fresh getSize call, and an error makes either of them
    // 0.
    return guarded<std::int32_t>(0, [&] { return object<vanto::IThumbnail>(h).getSize().width; });
}

std::int32_t PORTAL_ThumbnailGetHeight(PortalHandle h) {
    return guarded<std::int32_t>(0, [&] { return object<vanto::IThumbnail>(h).getSize().height; });
}

char16_t* PORTAL_ThumbnailGetMimeType(PortalHandle h) {
    // The MIME type is turned into text here, and a null text stays null.
    return guarded<char16_t*>(
        nullptr, [&] { return textOf(object<vanto::IThumbnail>(h).getMimeType().toString()); });
}

std::int32_t PORTAL_ReleaseObject(PortalHandle h) {
    // A handle that is unknown or already released gives 0 without setting an error. The call
    // still clears the last error, so read that first when cleaning up after a failure.
    return guarded<std::int32_t>(0, [&] { return handles().release(h) ? 1 : 0; });
}

std::int32_t PORTAL_ReleaseString(char16_t* text) {
    // The text must come from this library. Null is allowed, because delete[] does nothing with
    // it.
    delete[] text;
    return 1;
}

std::int32_t PORTAL_GetLastErrorCode() {
    // Not run through guarded, which would clear the very code that is asked for.
    return lastError.code;
}

char16_t* PORTAL_GetLastErrorMessage() {
    // Each call makes a new copy for the caller to release. With no error it is an empty text and
    // not null.
    return copyText(lastError.message);
}

char16_t* PORTAL_GetLastErrorType() {
    // The type is the title of the caught exception, or std::exception for errors of the standard
    // library.
    return copyText(lastError.type);
}

std::int32_t PORTAL_LiveHandleCount() {
    // This counts handles and not objects, so an object stored under two handles counts twice.
    return handles().count();
}

}  // extern "C"
