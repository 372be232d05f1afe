/*
 * Lets a C caller walk online storage step by step: a URI or name gives a portal, the portal a
 * file system, and that gives cursors, file objects, root URI enumerations and stream factories,
 * which lead on to thumbnails and streams. Objects have handles of their own, and releasing one
 * handle leaves those obtained through it in place. A result of 0 or null can mean that there was
 * nothing to return or that the call failed. The last error code tells which, if read on the same
 * thread before another call clears it.
 */
#pragma once
// The portal library: the online portals of the process that have a file system, offered
// through C entry points over 32-bit handles (0 is none), UTF-16 texts that the caller hands
// back with PORTAL_ReleaseString, and a last error per thread (code 0 after a call that
// succeeded). Its users bind the entry points by name from PORTAL_GetEntryPoints.

#include <cstddef>
#include <cstdint>

extern "C" {

// Handles of all kinds share this one type, so the compiler cannot catch a stream handle passed as
// a portal. The mix-up shows at run time as error code 3.
typedef std::uint32_t PortalHandle;
// The library returns 1 or 0 in this type. It is a full 32-bit integer, so a binding must not
// declare it as a one-byte bool.
typedef std::int32_t PortalBool;

struct SPortalEntryPoint {
    const char* name;
    // The true signature is that of the declaration with the same name below. The pointer has to
    // be cast to it before the call.
    void (*address)();
};

// The table of the 81 entry points, in their binding order.
const SPortalEntryPoint* PORTAL_GetEntryPoints(std::size_t* count);

std::int32_t PORTAL_Init();
// This is the number of providers the portal manager knows, whether or not their portals have a
// file system.
std::int32_t PORTAL_GetPortalCount();
PortalHandle PORTAL_CreatePortal(std::int32_t index);
// The portal of the first provider that serves the URI and has a file system; 0 for none.
PortalHandle PORTAL_CreatePortalByURI(const char16_t* uri);
// The portal is returned even if it has no file system, which the lookup by URI would turn down.
PortalHandle PORTAL_CreatePortalByName(const char16_t* name);
std::int32_t PORTAL_SetLanguagePath(const char16_t* path);
std::int32_t PORTAL_SetLanguage(const char16_t* language);
char16_t* PORTAL_PortalGetName(PortalHandle portal);
char16_t* PORTAL_PortalGetURI(PortalHandle portal);
// Returns 1 when the portal took the value and 0 after an error.
std::int32_t PORTAL_PortalSetParam(PortalHandle portal, std::int32_t id, const char16_t* value);
char16_t* PORTAL_PortalGetParam(PortalHandle portal, std::int32_t id, const char16_t* fallback);
// The second parameter has no effect on the login.
PortalBool PORTAL_PortalLogin(PortalHandle portal, std::int32_t argument);
PortalHandle PORTAL_PortalCreateFileSystem(PortalHandle portal);
PortalBool PORTAL_FileSystemIsConnected(PortalHandle fileSystem);
// Returns 0 for a file system without a connection step, otherwise the file system's own result
// code. An error gives 1, so check the last error code as well.
std::int32_t PORTAL_FileSystemConnect(PortalHandle fileSystem, std::int32_t argument);
PortalBool PORTAL_FileSystemIsUriSupported(PortalHandle fileSystem, const char16_t* uri);
PortalBool PORTAL_FileSystemIsVolumeID(PortalHandle fileSystem, const char16_t* id);
// Returns -1 after an error.
std::int64_t PORTAL_FileSystemGetAvailableSpaceInFolder(PortalHandle fileSystem,
                                                        const char16_t* uri);
PortalHandle PORTAL_FileSystemCreateRootURIEnum(PortalHandle fileSystem);
// Takes the handle from PORTAL_FileSystemCreateRootURIEnum, not the file system's. Ask
// PORTAL_EnumHasMore before each call, since null alone does not prove the end.
char16_t* PORTAL_FileSystemRootURIGetNext(PortalHandle enumeration);
PortalBool PORTAL_FileSystemIsVirtualURI(PortalHandle fileSystem, const char16_t* uri);
PortalHandle PORTAL_FileSystemCreateFolderContentsCursor(PortalHandle fileSystem,
                                                         const char16_t* uri);
PortalHandle PORTAL_FileSystemCreateVirtualFolderContentsCursor(PortalHandle fileSystem,
                                                                const char16_t* uri);
PortalHandle PORTAL_FileSystemCreateFileObject(PortalHandle fileSystem, const char16_t* uri);
char16_t* PORTAL_FileSystemGetIconURI(PortalHandle fileSystem);
PortalHandle PORTAL_FileSystemCreateStreamFactory(PortalHandle fileSystem, const char16_t* uri);
// Gives 0 when the factory returns no stream. The last error code is set only if it threw.
PortalHandle PORTAL_StreamFactoryTryCreateInStream(PortalHandle factory, const char16_t* uri,
                                                   std::int32_t argument);
PortalHandle PORTAL_StreamFactoryCreateInStream(PortalHandle factory, const char16_t* uri,
                                                std::int32_t argument);
// The buffer must have room for count bytes in all three read calls. This one gives count or 0,
// while the next two return the number that the stream reports.
std::int32_t PORTAL_InStreamRead(PortalHandle stream, void* buffer, std::int32_t count);
std::int32_t PORTAL_InStreamReadLax(PortalHandle stream, void* buffer, std::int32_t count);
std::int32_t PORTAL_InStreamReadAvailable(PortalHandle stream, void* buffer, std::int32_t count);
// Gives count or 0, while the two skips below return the stream's own number.
std::int32_t PORTAL_InStreamSkip(PortalHandle stream, std::int32_t count);
std::int32_t PORTAL_InStreamSkipLax(PortalHandle stream, std::int32_t count);
std::int32_t PORTAL_InStreamSkipAvailable(PortalHandle stream, std::int32_t count);
PortalBool PORTAL_InStreamIsEndOfStream(PortalHandle stream);
std::int64_t PORTAL_InStreamGetPosition(PortalHandle stream);
std::int64_t PORTAL_InStreamGetLength(PortalHandle stream);
PortalBool PORTAL_InStreamIsClosed(PortalHandle stream);
// Ends the stream but not its handle, which still needs PORTAL_ReleaseObject.
std::int32_t PORTAL_InStreamClose(PortalHandle stream);
char16_t* PORTAL_InStreamGetURI(PortalHandle stream);
// Width and height are not separate limits: the larger one alone is the wanted size.
PortalHandle PORTAL_FileObjectGetThumbnail(PortalHandle object, std::int32_t width,
                                           std::int32_t height);
std::int32_t PORTAL_FileObjectGetType(PortalHandle object);
PortalBool PORTAL_FileObjectIsFile(PortalHandle object);
PortalBool PORTAL_FileObjectIsFolder(PortalHandle object);
PortalBool PORTAL_FileObjectMightContainFolders(PortalHandle object);
PortalBool PORTAL_FileObjectMightContainNonVirtualItems(PortalHandle object);
char16_t* PORTAL_FileObjectGetName(PortalHandle object);
std::int64_t PORTAL_FileObjectGetSize(PortalHandle object);
std::int64_t PORTAL_FileObjectGetAccessTimeMicros(PortalHandle object);
std::int64_t PORTAL_FileObjectGetModifiedTimeMicros(PortalHandle object);
std::int64_t PORTAL_FileObjectGetCreatedTimeMicros(PortalHandle object);
std::uint32_t PORTAL_FileObjectGetAttributes(PortalHandle object);
char16_t* PORTAL_FileObjectGetURI(PortalHandle object);
char16_t* PORTAL_FileObjectGetIconURI(PortalHandle object, std::int32_t open);
char16_t* PORTAL_FileObjectGetTypeName(PortalHandle object);
// Call this before reading the first item and again for each further one; 0 ends the loop.
PortalBool PORTAL_FileObjectCursorNext(PortalHandle cursor);
// Opens the folder the cursor currently stands on, and leaves the cursor itself where it is.
PortalHandle PORTAL_FileObjectCursorCreateSubFolderCursor(PortalHandle cursor);
std::int32_t PORTAL_FileObjectCursorGetType(PortalHandle cursor);
PortalBool PORTAL_FileObjectCursorIsFile(PortalHandle cursor);
PortalBool PORTAL_FileObjectCursorIsFolder(PortalHandle cursor);
PortalBool PORTAL_FileObjectCursorMightContainFolders(PortalHandle cursor);
PortalBool PORTAL_FileObjectCursorMightContainNonVirtualItems(PortalHandle cursor);
char16_t* PORTAL_FileObjectCursorGetName(PortalHandle cursor);
std::int64_t PORTAL_FileObjectCursorGetSize(PortalHandle cursor);
std::int64_t PORTAL_FileObjectCursorGetAccessTimeMicros(PortalHandle cursor);
std::int64_t PORTAL_FileObjectCursorGetModifiedTimeMicros(PortalHandle cursor);
std::int64_t PORTAL_FileObjectCursorGetCreatedTimeMicros(PortalHandle cursor);
std::uint32_t PORTAL_FileObjectCursorGetAttributes(PortalHandle cursor);
char16_t* PORTAL_FileObjectCursorGetURI(PortalHandle cursor);
char16_t* PORTAL_FileObjectCursorGetIconURI(PortalHandle cursor, std::int32_t open);
char16_t* PORTAL_FileObjectCursorGetTypeName(PortalHandle cursor);
PortalBool PORTAL_EnumHasMore(PortalHandle enumeration);
char16_t* PORTAL_ThumbnailGetURI(PortalHandle thumbnail);
std::int32_t PORTAL_ThumbnailGetWidth(PortalHandle thumbnail);
std::int32_t PORTAL_ThumbnailGetHeight(PortalHandle thumbnail);
char16_t* PORTAL_ThumbnailGetMimeType(PortalHandle thumbnail);
// Returns 1 if the handle was live and 0 if it was not.
std::int32_t PORTAL_ReleaseObject(PortalHandle object);
// Leaves the last error as it is, so a message can be released before the error type is read.
std::int32_t PORTAL_ReleaseString(char16_t* text);
std::int32_t PORTAL_GetLastErrorCode();
// These two texts are new copies that must be released like any other, and they are empty when
// there is no error.
char16_t* PORTAL_GetLastErrorMessage();
char16_t* PORTAL_GetLastErrorType();

// For the tests: the number of live handles.
std::int32_t PORTAL_LiveHandleCount();
}
