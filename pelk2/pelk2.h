// pelk2: the disc-access engine's C interface, used by the wx editor modules through the
// wrapper in common/discaccess.
//
// Every handle an operation returns is opaque and reference counted: release it with
// PELK_Release; PELK_AddRef adds a reference. Strings are UTF-16 (char16_t, zero-terminated);
// a returned string belongs to the engine and stays valid only until the next call on the same
// handle, so the caller copies it at once. A failing call records its code in a per-thread last
// error (PELK_GetLastError); a successful call leaves it alone.
#ifndef PELK2_PELK2_H
#define PELK2_PELK2_H

#include <cstdint>

extern "C" {

/// Any engine object: instance, drive, disc, data cursor or project.
typedef struct PELK_Object* PELK_HANDLE;

/// The interface version PELK_Create accepts.
#define PELK_API_VERSION 11

/// Error codes of PELK_GetLastError.
enum PELK_Error {
    PELK_ERROR_NONE = 0,
    PELK_ERROR_INTERNAL = 1,
    PELK_ERROR_UNSUPPORTED_API_VERSION = 2,
    PELK_ERROR_OUT_OF_MEMORY = 3,
    PELK_ERROR_INVALID_PARAM = 4,
    PELK_ERROR_NO_SUCH_OBJECT = 5,
    PELK_ERROR_NOT_FOUND = 6,
    PELK_ERROR_NOT_SUPPORTED = 7,
    PELK_ERROR_ABORTED = 8,
    PELK_ERROR_ALREADY_EXISTS = 9,
    PELK_ERROR_NOT_A_FILE = 10,
    PELK_ERROR_NOT_A_FOLDER = 11,
    PELK_ERROR_UNSUPPORTED_FORMAT = 12,
    PELK_ERROR_NOT_PREPARED = 13,
    PELK_ERROR_INCOMPATIBLE_FILE_FORMAT = 14,
    PELK_ERROR_DEVICE = 15,
    PELK_ERROR_CAN_NOT_WRITE = 16,
    PELK_ERROR_BUFFER_UNDERRUN = 17,
    PELK_ERROR_NO_DISC_IN_DRIVE = 18,
    PELK_ERROR_DISC_NOT_VIRTUAL = 19,
    PELK_ERROR_DISC_NOT_WRITABLE = 20,
    PELK_ERROR_DISC_NOT_ERASABLE = 21,
    PELK_ERROR_DISC_LOST = 22,
    PELK_ERROR_DISC_CONTENTS_IN_USE = 23,
    PELK_ERROR_DISC_EMPTY = 24,
    PELK_ERROR_DISC_NOT_EMPTY = 25,
    PELK_ERROR_NO_DATA_COMPONENT = 26,
    PELK_ERROR_NO_AUDIO_COMPONENT = 27,
    PELK_ERROR_NO_VIDEO_COMPONENT = 28,
    PELK_ERROR_UNSUPPORTED_DISC_TYPE = 29,
    PELK_ERROR_NO_DEST_DISC = 30,
    PELK_ERROR_NO_RESOURCE_DISC = 31,
    PELK_ERROR_NOT_ENOUGH_SPACE_ON_DEST_DISC = 32,
    PELK_ERROR_PROJECT_NOT_WRITTEN = 33,
    PELK_ERROR_READ_INPUT = 34,
    PELK_ERROR_STREAM_ALREADY_OPEN = 35,
    PELK_ERROR_STREAM_NOT_OPEN = 36,
    PELK_ERROR_INCOMPATIBLE_FILE_SYSTEM = 37,
    PELK_ERROR_BROKEN_FILE_SYSTEM = 38,
    PELK_ERROR_DEST_DISC_LOST = 39,
    PELK_ERROR_SOURCE_DISC_LOST = 40,
};

/// Medium types of PELK_DiscGetMediumType; 0 for any other medium.
enum PELK_MediumType {
    PELK_MEDIUM_UNKNOWN = 0,
    PELK_MEDIUM_CD_ROM = 1,
    PELK_MEDIUM_CD_R = 2,
    PELK_MEDIUM_CD_RW = 3,
    PELK_MEDIUM_DVD_ROM = 4,
    PELK_MEDIUM_DVD_RW = 5,
    PELK_MEDIUM_DVD_R = 6,
    PELK_MEDIUM_DVD_PLUS_RW = 7,
    PELK_MEDIUM_DVD_PLUS_R = 8,
    PELK_MEDIUM_DVD_RAM = 9,
    PELK_MEDIUM_DVD_PLUS_R_DL = 10,
    PELK_MEDIUM_DVD_R_DL = 11,
    PELK_MEDIUM_BD_ROM = 12,
    PELK_MEDIUM_BD_R = 13,
    PELK_MEDIUM_BD_RE = 14,
};

/// Component types of PELK_DiscGetComponentType.
enum PELK_ComponentType {
    PELK_COMPONENT_DATA = 1,
    PELK_COMPONENT_AUDIO = 2,
    PELK_COMPONENT_VIDEO = 4,
};

/// Write phases reported to the progress callback, each with progress 0 to 1.
enum PELK_Phase {
    PELK_PHASE_PREPARING = 1,
    PELK_PHASE_WRITING = 2,
    PELK_PHASE_CLOSING = 3,
    PELK_PHASE_ERASING = 4,
};

/// Called while PELK_ProjectWrite runs, on the writing thread. `reserved` is always 0. A return
/// of 0 asks the engine to cancel; the write then ends with PELK_ERROR_ABORTED.
typedef int (*PELK_ProgressCallback)(void* userValue, int reserved, int phase, double progress);

/// What PELK_DiscDataGetFreeBytesForFiles answers when it fails.
#define PELK_FREE_BYTES_FAILED (-9223372036854775807LL)

// Reference counting and errors.
PELK_HANDLE PELK_Create(int apiVersion);
/// PELK_Create with start-up options; no option is defined yet, so options must be 0.
PELK_HANDLE PELK_CreateEx(int apiVersion, int options);
void PELK_AddRef(PELK_HANDLE handle);
void PELK_Release(PELK_HANDLE handle);
int PELK_GetLastError(void);
/// What the calling thread's last failure concerned (the file, folder or path refused), in
/// words; empty when the failure names nothing. Valid until the thread's next failure.
const char16_t* PELK_GetLastErrorTextW(void);

// Drives.
int PELK_EnumerateDrives(PELK_HANDLE instance);
int PELK_GetDriveCount(PELK_HANDLE instance);
PELK_HANDLE PELK_OpenDrive(PELK_HANDLE instance, int index);
const char16_t* PELK_DriveGetNameW(PELK_HANDLE drive);
const char16_t* PELK_DriveGetPathW(PELK_HANDLE drive);
int PELK_DriveOpenTray(PELK_HANDLE drive);
int PELK_DriveCloseTray(PELK_HANDLE drive);
PELK_HANDLE PELK_DriveOpenDisc(PELK_HANDLE drive);

// Discs.
int PELK_DiscGetComponentCount(PELK_HANDLE disc);
int PELK_DiscGetComponentType(PELK_HANDLE disc, int index);
int PELK_DiscGetMediumType(PELK_HANDLE disc);
int PELK_DiscIsEmpty(PELK_HANDLE disc);
int64_t PELK_DiscGetCapacityBytes(PELK_HANDLE disc);
double PELK_DiscGetUsedSpaceFraction(PELK_HANDLE disc);
int PELK_DiscDataGetMaxTitleLength(PELK_HANDLE disc);
const char16_t* PELK_DiscDataGetTitleW(PELK_HANDLE disc);
/// 1 when the disc has that component, else 0.
int PELK_DiscHasDataComponent(PELK_HANDLE disc);
int PELK_DiscHasAudioComponent(PELK_HANDLE disc);
/// 1 for an image file's or a project's disc, 0 for a medium in a drive.
int PELK_DiscIsVirtual(PELK_HANDLE disc);
/// Tracks of all sessions; -1 on failure.
int PELK_DiscGetTrackCount(PELK_HANDLE disc);
/// Bytes that files may still take (forFiles 1, reserved 0); PELK_FREE_BYTES_FAILED on failure.
int64_t PELK_DiscDataGetFreeBytesForFiles(PELK_HANDLE disc, int forFiles, int reserved);

// Listing the folders of a data disc. A folder path has no leading "/" and ends in "/" (the
// root is "" or "/"). A new cursor stands on its folder, before the folder's first entry.
PELK_HANDLE PELK_DiscDataCreateCursorW(PELK_HANDLE disc, const char16_t* folder);
int PELK_DataCursorNext(PELK_HANDLE cursor);
/// A cursor over the contents of the folder the cursor stands on; null when it is no folder.
PELK_HANDLE PELK_DataCursorCreateSubCursor(PELK_HANDLE cursor);
const char16_t* PELK_DataCursorGetNameW(PELK_HANDLE cursor);
/// The disc path of what the cursor stands on (a folder's ends in "/"; the root's is "").
const char16_t* PELK_DataCursorGetDiscPathW(PELK_HANDLE cursor);
int PELK_DataCursorIsFolder(PELK_HANDLE cursor);
int64_t PELK_DataCursorGetSize(PELK_HANDLE cursor);
/// Times in 10-ns ticks since 1 January 1900 UTC; 0 when unknown, -1 on failure.
int64_t PELK_DataCursorGetLastAccessedTime(PELK_HANDLE cursor);
int64_t PELK_DataCursorGetLastModifiedTime(PELK_HANDLE cursor);
int64_t PELK_DataCursorGetCreatedTime(PELK_HANDLE cursor);
/// The URI from which PELK_CreateDataStreamFromURIW streams the entry's content; null for a
/// folder or an entry whose content the engine cannot stream.
const char16_t* PELK_DataCursorGetFileSourceURIW(PELK_HANDLE cursor);

// Disc-image projects: an ISO, CUE/BIN or ".zubdisc" image file offered as a virtual disc.
PELK_HANDLE PELK_CreateDiscImageProject2(PELK_HANDLE instance);
/// 1 when the engine reads the image file at the local path.
int PELK_ProjectSetSourceDiscImageFileW(PELK_HANDLE project, const char16_t* path);

// Data streams of files in images. Prepare finds the file, Open starts at its first byte.
PELK_HANDLE PELK_CreateDataStreamFromURIW(PELK_HANDLE instance, const char16_t* uri, int options);
int PELK_DataStreamPrepare(PELK_HANDLE stream);
int PELK_DataStreamOpen(PELK_HANDLE stream);
/// 1 with *read the bytes read (0 at the end); 0 when the bytes cannot be read.
int PELK_DataStreamRead(PELK_HANDLE stream, void* buffer, uint32_t count, uint32_t* read);
/// 1 when the absolute position lies inside the file (its end included).
int PELK_DataStreamSeek(PELK_HANDLE stream, int64_t position);
int64_t PELK_DataStreamGetPosition(PELK_HANDLE stream);
int64_t PELK_DataStreamGetLength(PELK_HANDLE stream);
int PELK_DataStreamIsEndOfStream(PELK_HANDLE stream);
int PELK_DataStreamClose(PELK_HANDLE stream);

// Projects.
PELK_HANDLE PELK_CreateDataProject(PELK_HANDLE instance);
PELK_HANDLE PELK_CreateEraseProject(PELK_HANDLE instance);
int PELK_ProjectSetType(PELK_HANDLE project, int type);
int PELK_ProjectSetFinalizePolicy(PELK_HANDLE project, int policy);
int PELK_ProjectSetWriteMode(PELK_HANDLE project, int mode);
int PELK_ProjectSetDestDisc(PELK_HANDLE project, PELK_HANDLE disc);
int PELK_ProjectSetWriteSpeed(PELK_HANDLE project, double speed, int unit);
int PELK_ProjectSetWriteOpenTray(PELK_HANDLE project, int openTray);
const double* PELK_ProjectGetWriteSpeedList(PELK_HANDLE project, int unit);
int PELK_ProjectSetUDFVersion(PELK_HANDLE project, int version);
int PELK_DataProjectPrepareVideoTS(PELK_HANDLE project, const char16_t* folderPath);

// The virtual disc of a data or disc-image project.
PELK_HANDLE PELK_ProjectGetVirtualDisc(PELK_HANDLE project);
int PELK_DiscDataCreateFolderW(PELK_HANDLE disc, const char16_t* path);
int PELK_DiscDataAddFileW(PELK_HANDLE disc, const char16_t* sourcePath, const char16_t* pathOnDisc);
int PELK_DiscDataSetTitleW(PELK_HANDLE disc, const char16_t* title);

// Writing and erasing.
int PELK_ProjectSetProgressCallback(PELK_HANDLE project, PELK_ProgressCallback callback,
                                    void* userValue);
int PELK_ProjectWrite(PELK_HANDLE project);

/// Live handles of every kind in this process (tests check that all were released).
int PELK_GetLiveHandleCount(void);
}

#endif
