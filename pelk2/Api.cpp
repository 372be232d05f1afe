// The C functions of pelk2.h: each checks its handles, runs the object's operation and turns
// any exception into the thread's last error, so that nothing is thrown across the C
// interface.

#include <algorithm>
#include <new>
#include <string>

#include "pelk2/Disc.h"
#include "pelk2/Handle.h"
#include "pelk2/ImageProject.h"
#include "pelk2/Instance.h"
#include "pelk2/LastError.h"
#include "pelk2/Project.h"
#include "pelk2/pelk2.h"
#include "vorx/engine/ProjectSource.h"

using namespace pelk2;

namespace {

// R is deduced from the first argument alone, which is also the answer after an exception: 0 makes
// it int and 0.0 double. A null handle or a 64-bit value needs R written out, as nullptr or -1
// would give the wrong type. bad_alloc must be caught before the catch-all to keep its own error
// code.
template <class R, class F>
R guarded(R failed, F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        setError(PELK_ERROR_OUT_OF_MEMORY);
    } catch (...) {
        setError(PELK_ERROR_INTERNAL);
    }
    return failed;
}

// A string argument; false (error 4) for none.
bool textArgument(const char16_t* text, std::u16string& out) {
    // Just the null pointer is refused; an empty text passes and is left to the operation to
    // judge. The text is copied, so the operation does not depend on the caller's buffer.
    if (!text) {
        setError(PELK_ERROR_INVALID_PARAM, u"A text argument is missing.");
        return false;
    }
    out = text;
    return true;
}

// Turns the pointer to the concrete class into one to the common base, which publish takes over
// together with the ownership. The caller of the C function gets nothing but the handle.
template <class T>
PELK_HANDLE publishNew(std::unique_ptr<T> object) {
    return publish(std::unique_ptr<PELK_Object>(std::move(object)));
}

// A project operation answering 1 on success.
template <class F>
int onProject(PELK_HANDLE project, F&& body) {
    // The body is not run when the handle gives no project. held stays in scope until the body has
    // returned, so the body may use the reference freely but must not keep it.
    return guarded(0, [&] {
        const auto held = acquire<CProject>(project);
        return held && body(*held) ? 1 : 0;
    });
}

// Acquires the handle as a general disc first and looks for the virtual one itself, so that a disc
// in a drive gets the specific "not virtual" error. The body answers an error code here, not a
// bool as in onProject: PELK_ERROR_NONE becomes 1 and any other code 0.
template <class F>
int onDataDisc(PELK_HANDLE disc, F&& body) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        if (!held) {
            return 0;
        }
        auto* virtualDisc = dynamic_cast<CVirtualDisc*>(held.get());
        if (!virtualDisc) {
            setError(PELK_ERROR_DISC_NOT_VIRTUAL,
                     u"Only the virtual disc of a project can be changed.");
            return 0;
        }
        return body(virtualDisc->tree()) == PELK_ERROR_NONE ? 1 : 0;
    });
}

// A 0 means that the component is absent or that the handle was refused.
int hasComponent(PELK_HANDLE disc, int component) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        if (!held) {
            return 0;
        }
        const std::vector<int> components = held->components();
        return std::find(components.begin(), components.end(), component) != components.end() ? 1
                                                                                              : 0;
    });
}

// A value of the entry the cursor stands on; -1 when it stands on none.
template <class F>
int64_t entryValue(PELK_HANDLE cursor, F&& value) {
    // The lambda names its return type, because -1 and the entry's value would otherwise have to
    // agree in type. The entry belongs to the cursor, so it is read while held is in scope.
    return guarded<int64_t>(-1, [&]() -> int64_t {
        const auto held = acquire<CDataCursor>(cursor);
        const ListedEntry* entry = held ? held->current() : nullptr;
        return entry ? value(*entry) : -1;
    });
}

// Same pattern as onProject, for streams: 1 when the body answers true, 0 when it answers false,
// when the handle gives no stream or after an exception.
template <class F>
int onStream(PELK_HANDLE stream, F&& body) {
    return guarded(0, [&] {
        const auto held = acquire<CDataStream>(stream);
        return held && body(*held) ? 1 : 0;
    });
}

// Asks for the type through the untyped acquireObject, so that another kind of project is an
// ordinary "no" here. The reference taken must be given back by hand; after release the object may
// be gone, so just the bool leaves this function.
bool isImageProject(PELK_HANDLE project) {
    PELK_Object* object = acquireObject(project);
    if (!object) {
        return false;
    }
    const bool image = dynamic_cast<CImageProject*>(object) != nullptr;
    release(project);
    return image;
}

}  // namespace

extern "C" {

// The version must match exactly; a newer or older one is refused before anything is created. A
// refused 99 gives the text "Interface version 99 is not supported."
PELK_HANDLE PELK_Create(int apiVersion) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        if (apiVersion != PELK_API_VERSION) {
            setError(PELK_ERROR_UNSUPPORTED_API_VERSION,
                     u"Interface version " + vorx::engine::utf16Of(std::to_string(apiVersion)) +
                         u" is not supported.");
            return nullptr;
        }
        return publishNew(std::make_unique<CInstance>());
    });
}

// 0 is the one value accepted. The options are checked before the version, so a call with both
// wrong reports the options.
PELK_HANDLE PELK_CreateEx(int apiVersion, int options) {
    if (options != 0) {
        setError(PELK_ERROR_INVALID_PARAM, u"Unknown start-up options.");
        return nullptr;
    }
    return PELK_Create(apiVersion);
}

// Each extra reference needs a PELK_Release of its own.
void PELK_AddRef(PELK_HANDLE handle) {
    addRef(handle);
}

// There is no result to answer, so the 0 on both ways merely satisfies guarded; a failure can be
// seen in the last error alone.
void PELK_Release(PELK_HANDLE handle) {
    guarded(0, [&] {
        release(handle);
        return 0;
    });
}

// Tells why a call failed; that it failed has to be seen from that call's own result.
int PELK_GetLastError(void) {
    return lastError();
}

// The pointer leads into the text kept for the last error, so a caller should copy it before
// making another call that may set an error.
const char16_t* PELK_GetLastErrorTextW(void) {
    return lastErrorText().c_str();
}

int PELK_GetLiveHandleCount(void) {
    return liveCount();
}

int PELK_EnumerateDrives(PELK_HANDLE instance) {
    return guarded(0, [&] {
        const auto held = acquire<CInstance>(instance);
        return held && held->enumerate() ? 1 : 0;
    });
}

// Answers 0 for an instance without drives and for a refused handle alike.
int PELK_GetDriveCount(PELK_HANDLE instance) {
    return guarded(0, [&] {
        const auto held = acquire<CInstance>(instance);
        return held ? held->driveCount() : 0;
    });
}

PELK_HANDLE PELK_OpenDrive(PELK_HANDLE instance, int index) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CInstance>(instance);
        if (!held) {
            return nullptr;
        }
        // No range check is needed here: the instance answers null for an index it has no drive
        // for, and that becomes the parameter error.
        auto drive = held->drive(index);
        if (!drive) {
            setError(PELK_ERROR_INVALID_PARAM, u"There is no drive with that index.");
            return nullptr;
        }
        // The new object gets the host and the drive, not the instance object that the handle
        // stands for.
        return publishNew(std::make_unique<CDrive>(held->host(), std::move(drive)));
    });
}

// The name is handed to keepText because a pointer into a local text would be invalid as soon as
// this function returns. The other text getters that read from an object do the same; the caller
// borrows the pointer and must not free it.
const char16_t* PELK_DriveGetNameW(PELK_HANDLE drive) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDrive>(drive);
        return held ? held->keepText(held->name()) : nullptr;
    });
}

const char16_t* PELK_DriveGetPathW(PELK_HANDLE drive) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDrive>(drive);
        return held ? held->keepText(held->path()) : nullptr;
    });
}

int PELK_DriveOpenTray(PELK_HANDLE drive) {
    return guarded(0, [&] {
        const auto held = acquire<CDrive>(drive);
        if (!held) {
            return 0;
        }
        // The drive answers just yes or no, so the error code and text are set here.
        if (!held->openTray()) {
            setError(PELK_ERROR_DEVICE, u"The drive did not open its tray.");
            return 0;
        }
        return 1;
    });
}

int PELK_DriveCloseTray(PELK_HANDLE drive) {
    return guarded(0, [&] {
        const auto held = acquire<CDrive>(drive);
        if (!held) {
            return 0;
        }
        if (!held->closeTray()) {
            setError(PELK_ERROR_DEVICE, u"The drive did not close its tray.");
            return 0;
        }
        return 1;
    });
}

PELK_HANDLE PELK_DriveOpenDisc(PELK_HANDLE drive) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CDrive>(drive);
        if (!held) {
            return nullptr;
        }
        // The device interface may be missing; the disc is then null as well and takes the same
        // error path as a failed GetDisc.
        auto device = vorx::query<vorx::IDriveDevice>(held->drive(), vorx::kIdDriveDevice);
        // adopt takes over the reference that GetDisc hands out, so none is added here.
        auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
        if (!disc) {
            // The status is asked only after the disc could not be had, to tell an empty drive
            // from a disc that cannot be read. Both values must fit: "not ready" with another
            // detail counts as a device error.
            int32_t detail = 0;
            const int32_t status = held->drive()->GetStatus(0, &detail);
            if (status == vorx::kDriveNotReady && detail == vorx::kDetailNoMedium) {
                setError(PELK_ERROR_NO_DISC_IN_DRIVE, u"There is no disc in the drive.");
            } else {
                setError(PELK_ERROR_DEVICE, u"The disc in the drive cannot be read.");
            }
            return nullptr;
        }
        // The disc object takes its own share of the drive, since held keeps using the other one
        // and the two handles can be released in either order.
        return publishNew(std::make_unique<CRealDisc>(
            held->host(), vorx::Ref<vorx::IDrive>::share(held->drive()), std::move(disc)));
    });
}

// The count is the upper bound for the index of PELK_DiscGetComponentType: 2 components allow 0
// and 1.
int PELK_DiscGetComponentCount(PELK_HANDLE disc) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held ? static_cast<int>(held->components().size()) : 0;
    });
}

int PELK_DiscGetComponentType(PELK_HANDLE disc, int index) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        if (!held) {
            return 0;
        }
        // The list is fetched once, so that the range check and the access see the same
        // components. With two of them, index 2 and -1 are both refused.
        const std::vector<int> components = held->components();
        if (index < 0 || index >= static_cast<int>(components.size())) {
            setError(PELK_ERROR_INVALID_PARAM, u"There is no component with that index.");
            return 0;
        }
        return components[static_cast<size_t>(index)];
    });
}

int PELK_DiscGetMediumType(PELK_HANDLE disc) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held ? held->mediumType() : 0;
    });
}

// A 0 is no proof of data on the disc: a refused handle gives it too.
int PELK_DiscIsEmpty(PELK_HANDLE disc) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held && held->isEmpty() ? 1 : 0;
    });
}

int64_t PELK_DiscGetCapacityBytes(PELK_HANDLE disc) {
    return guarded<int64_t>(0, [&]() -> int64_t {
        const auto held = acquire<CDisc>(disc);
        return held ? held->capacityBytes() : 0;
    });
}

// The 0.0 makes the result a double; a plain 0 would make guarded answer an int and cut the
// fraction off.
double PELK_DiscGetUsedSpaceFraction(PELK_HANDLE disc) {
    return guarded(0.0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held ? held->usedFraction() : 0.0;
    });
}

int PELK_DiscDataGetMaxTitleLength(PELK_HANDLE disc) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held ? held->maxTitleLength() : 0;
    });
}

const char16_t* PELK_DiscDataGetTitleW(PELK_HANDLE disc) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDisc>(disc);
        return held ? held->keepText(held->title()) : nullptr;
    });
}

// A null folder is treated like an empty one. The entries are listed now and moved into the
// cursor, which walks this list; it also gets the path and the lister, which a sub-cursor needs to
// list a folder below it. A failed listing creates no cursor.
PELK_HANDLE PELK_DiscDataCreateCursorW(PELK_HANDLE disc, const char16_t* folder) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CDisc>(disc);
        std::vector<ListedEntry> entries;
        const std::u16string path = cursorFolderOf(folder ? std::u16string(folder) : u"");
        if (!held || !held->list(path, entries)) {
            return nullptr;
        }
        return publishNew(std::make_unique<CDataCursor>(std::move(entries), path, held->lister()));
    });
}

int PELK_DiscHasDataComponent(PELK_HANDLE disc) {
    return hasComponent(disc, PELK_COMPONENT_DATA);
}

int PELK_DiscHasAudioComponent(PELK_HANDLE disc) {
    return hasComponent(disc, PELK_COMPONENT_AUDIO);
}

int PELK_DiscIsVirtual(PELK_HANDLE disc) {
    return guarded(0, [&] {
        const auto held = acquire<CDisc>(disc);
        return held && held->isVirtual() ? 1 : 0;
    });
}

// Fails with -1, because 0 is a possible number of tracks.
int PELK_DiscGetTrackCount(PELK_HANDLE disc) {
    return guarded(-1, [&] {
        const auto held = acquire<CDisc>(disc);
        return held ? held->trackCount() : -1;
    });
}

// The arguments are checked before the handle: forFiles must be 1 and reserved 0. Failure has a
// value of its own, as 0 bytes is a proper answer for a full disc.
int64_t PELK_DiscDataGetFreeBytesForFiles(PELK_HANDLE disc, int forFiles, int reserved) {
    return guarded<int64_t>(PELK_FREE_BYTES_FAILED, [&]() -> int64_t {
        if (forFiles != 1 || reserved != 0) {
            setError(PELK_ERROR_INVALID_PARAM, u"Unknown arguments.");
            return PELK_FREE_BYTES_FAILED;
        }
        const auto held = acquire<CDisc>(disc);
        return held ? held->freeBytesForFiles() : PELK_FREE_BYTES_FAILED;
    });
}

PELK_HANDLE PELK_DataCursorCreateSubCursor(PELK_HANDLE cursor) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CDataCursor>(cursor);
        // A null sub-cursor becomes a null handle; nothing is published for it.
        auto sub = held ? held->subCursor() : nullptr;
        return sub ? publishNew(std::move(sub)) : nullptr;
    });
}

const char16_t* PELK_DataCursorGetDiscPathW(PELK_HANDLE cursor) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDataCursor>(cursor);
        return held ? held->keepText(held->discPath()) : nullptr;
    });
}

// This and the next two functions hand on the value as it was listed, without converting it; -1
// means that there is no entry.
int64_t PELK_DataCursorGetLastAccessedTime(PELK_HANDLE cursor) {
    return entryValue(cursor, [](const ListedEntry& e) { return e.accessed; });
}

int64_t PELK_DataCursorGetLastModifiedTime(PELK_HANDLE cursor) {
    return entryValue(cursor, [](const ListedEntry& e) { return e.modified; });
}

int64_t PELK_DataCursorGetCreatedTime(PELK_HANDLE cursor) {
    return entryValue(cursor, [](const ListedEntry& e) { return e.created; });
}

const char16_t* PELK_DataCursorGetFileSourceURIW(PELK_HANDLE cursor) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDataCursor>(cursor);
        const ListedEntry* entry = held ? held->current() : nullptr;
        // An entry without a source answers null just like a cursor on no entry, so null alone
        // does not tell the two apart.
        if (!entry || entry->source.empty()) {
            return nullptr;
        }
        return held->keepText(entry->source);
    });
}

PELK_HANDLE PELK_CreateDiscImageProject2(PELK_HANDLE instance) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CInstance>(instance);
        return held ? publishNew(std::make_unique<CImageProject>(held->images())) : nullptr;
    });
}

// The steps run from left to right and stop at the first failure: the handle must be an image
// project, the path must be there, then the project judges the file. No other kind of project is
// accepted.
int PELK_ProjectSetSourceDiscImageFileW(PELK_HANDLE project, const char16_t* path) {
    return guarded(0, [&] {
        const auto held = acquire<CImageProject>(project);
        std::u16string text;
        return held && textArgument(path, text) && held->setSourceFile(text) ? 1 : 0;
    });
}

// Builds the stream object and no more; preparing and opening it are separate calls. The text is
// moved into the stream, so the caller's string is not needed afterwards.
PELK_HANDLE PELK_CreateDataStreamFromURIW(PELK_HANDLE instance, const char16_t* uri, int options) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CInstance>(instance);
        std::u16string text;
        if (!held || !textArgument(uri, text)) {
            return nullptr;
        }
        if (options != 0) {
            setError(PELK_ERROR_INVALID_PARAM, u"Unknown stream options.");
            return nullptr;
        }
        return publishNew(std::make_unique<CDataStream>(held->images(), std::move(text)));
    });
}

int PELK_DataStreamPrepare(PELK_HANDLE stream) {
    return onStream(stream, [](CDataStream& s) { return s.prepare(); });
}

int PELK_DataStreamOpen(PELK_HANDLE stream) {
    return onStream(stream, [](CDataStream& s) { return s.open(); });
}

// A null buffer is allowed for a count of 0, but the place for the number read is required.
int PELK_DataStreamRead(PELK_HANDLE stream, void* buffer, uint32_t count, uint32_t* read) {
    return onStream(stream, [&](CDataStream& s) {
        uint32_t got = 0;
        if ((!buffer && count > 0) || !read) {
            setError(PELK_ERROR_INVALID_PARAM, u"A buffer argument is missing.");
            return false;
        }
        // The count is written back even when the read fails, so the caller sees how much was
        // reported before the failure. A refused handle or argument leaves *read untouched.
        const bool ok = s.read(buffer, count, got);
        *read = got;
        return ok;
    });
}

int PELK_DataStreamSeek(PELK_HANDLE stream, int64_t position) {
    return onStream(stream, [&](CDataStream& s) { return s.seek(position); });
}

// 0 is the position at the start, so failure has to be -1.
int64_t PELK_DataStreamGetPosition(PELK_HANDLE stream) {
    return guarded<int64_t>(-1, [&]() -> int64_t {
        const auto held = acquire<CDataStream>(stream);
        return held ? held->position() : -1;
    });
}

int64_t PELK_DataStreamGetLength(PELK_HANDLE stream) {
    return guarded<int64_t>(-1, [&]() -> int64_t {
        const auto held = acquire<CDataStream>(stream);
        return held ? held->length() : -1;
    });
}

// 0 stands for "not at the end" and for a refused handle, so a loop that waits for 1 must also
// watch the result of its reads.
int PELK_DataStreamIsEndOfStream(PELK_HANDLE stream) {
    return onStream(stream, [](CDataStream& s) { return s.atEnd(); });
}

int PELK_DataStreamClose(PELK_HANDLE stream) {
    // close gives no result, so a valid handle answers 1.
    return onStream(stream, [](CDataStream& s) {
        s.close();
        return true;
    });
}

// Answers 0 at the end of the list and also for a refused handle; a loop over the entries ends in
// both cases.
int PELK_DataCursorNext(PELK_HANDLE cursor) {
    return guarded(0, [&] {
        const auto held = acquire<CDataCursor>(cursor);
        return held && held->next() ? 1 : 0;
    });
}

const char16_t* PELK_DataCursorGetNameW(PELK_HANDLE cursor) {
    return guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
        const auto held = acquire<CDataCursor>(cursor);
        const ListedEntry* entry = held ? held->current() : nullptr;
        return entry ? held->keepText(entry->name) : nullptr;
    });
}

// A 0 can mean a file, no current entry or a refused handle.
int PELK_DataCursorIsFolder(PELK_HANDLE cursor) {
    return guarded(0, [&] {
        const auto held = acquire<CDataCursor>(cursor);
        const ListedEntry* entry = held ? held->current() : nullptr;
        return entry && entry->folder ? 1 : 0;
    });
}

// An empty file has size 0, hence -1 when there is no entry.
int64_t PELK_DataCursorGetSize(PELK_HANDLE cursor) {
    return guarded<int64_t>(-1, [&]() -> int64_t {
        const auto held = acquire<CDataCursor>(cursor);
        const ListedEntry* entry = held ? held->current() : nullptr;
        return entry ? entry->size : -1;
    });
}

// Data and erase projects are one class with a different kind, so the project functions below take
// either handle and leave it to the object to accept or refuse a setting.
PELK_HANDLE PELK_CreateDataProject(PELK_HANDLE instance) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CInstance>(instance);
        return held ? publishNew(std::make_unique<CProject>(held->host(), CProject::Kind::data))
                    : nullptr;
    });
}

PELK_HANDLE PELK_CreateEraseProject(PELK_HANDLE instance) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        const auto held = acquire<CInstance>(instance);
        return held ? publishNew(std::make_unique<CProject>(held->host(), CProject::Kind::erase))
                    : nullptr;
    });
}

// This and the two setters below pass the number on unchecked; the project decides which values it
// takes, and its bool becomes the 1 or 0.
int PELK_ProjectSetType(PELK_HANDLE project, int type) {
    return onProject(project, [&](CProject& p) { return p.setType(type); });
}

int PELK_ProjectSetFinalizePolicy(PELK_HANDLE project, int policy) {
    return onProject(project, [&](CProject& p) { return p.setFinalizePolicy(policy); });
}

int PELK_ProjectSetWriteMode(PELK_HANDLE project, int mode) {
    return onProject(project, [&](CProject& p) { return p.setWriteMode(mode); });
}

// Asks for a real disc, so the virtual disc of a project is not taken as a destination. The disc
// is held for the length of this call while the project is held around it.
int PELK_ProjectSetDestDisc(PELK_HANDLE project, PELK_HANDLE disc) {
    return onProject(project, [&](CProject& p) {
        const auto held = acquire<CRealDisc>(disc);
        return held && p.setDestDisc(*held);
    });
}

int PELK_ProjectSetWriteSpeed(PELK_HANDLE project, double speed, int unit) {
    return onProject(project, [&](CProject& p) { return p.setWriteSpeed(speed, unit); });
}

// Any value other than 0 counts as yes. The setter gives no result, so a valid project answers 1.
int PELK_ProjectSetWriteOpenTray(PELK_HANDLE project, int openTray) {
    return onProject(project, [&](CProject& p) {
        p.setOpenTray(openTray != 0);
        return true;
    });
}

// Handed out without a copy: the numbers belong to the project, so the caller must not free them
// and should keep its project handle while reading them.
const double* PELK_ProjectGetWriteSpeedList(PELK_HANDLE project, int unit) {
    return guarded<const double*>(nullptr, [&]() -> const double* {
        const auto held = acquire<CProject>(project);
        return held ? held->writeSpeeds(unit) : nullptr;
    });
}

int PELK_ProjectSetUDFVersion(PELK_HANDLE project, int version) {
    return onProject(project, [&](CProject& p) { return p.setUdfVersion(version); });
}

int PELK_DataProjectPrepareVideoTS(PELK_HANDLE project, const char16_t* folderPath) {
    return onProject(project, [&](CProject& p) {
        std::u16string folder;
        return textArgument(folderPath, folder) && p.prepareVideoTs(folder);
    });
}

// Image projects are a class of their own, so the type decides which acquire is used. A handle
// that stands for nothing counts as "no image" and is dealt with by the second acquire.
PELK_HANDLE PELK_ProjectGetVirtualDisc(PELK_HANDLE project) {
    return guarded<PELK_HANDLE>(nullptr, [&]() -> PELK_HANDLE {
        if (isImageProject(project)) {
            // The type check has given its reference back, so the handle may have been released
            // since; the result is tested again for that reason.
            const auto image = acquire<CImageProject>(project);
            auto disc = image ? image->virtualDisc() : nullptr;
            return disc ? publishNew(std::move(disc)) : nullptr;
        }
        const auto held = acquire<CProject>(project);
        auto disc = held ? held->virtualDisc() : nullptr;
        return disc ? publishNew(std::move(disc)) : nullptr;
    });
}

// textArgument has already set the error with its text; the code answered for a missing path just
// makes onDataDisc answer 0. The two functions below work the same way.
int PELK_DiscDataCreateFolderW(PELK_HANDLE disc, const char16_t* path) {
    return onDataDisc(disc, [&](CDataTree& tree) {
        std::u16string text;
        return textArgument(path, text) ? tree.createFolder(text) : PELK_ERROR_INVALID_PARAM;
    });
}

int PELK_DiscDataAddFileW(PELK_HANDLE disc, const char16_t* sourcePath,
                          const char16_t* pathOnDisc) {
    return onDataDisc(disc, [&](CDataTree& tree) {
        std::u16string source;
        std::u16string path;
        // The source is checked first, and a missing one stops before the path on the disc is
        // looked at.
        return textArgument(sourcePath, source) && textArgument(pathOnDisc, path)
                   ? tree.addFile(source, path)
                   : PELK_ERROR_INVALID_PARAM;
    });
}

int PELK_DiscDataSetTitleW(PELK_HANDLE disc, const char16_t* title) {
    return onDataDisc(disc, [&](CDataTree& tree) {
        std::u16string text;
        // An empty title is not a missing one: it reaches setTitle, which decides about it.
        return textArgument(title, text) ? tree.setTitle(text) : PELK_ERROR_INVALID_PARAM;
    });
}

// Both values go to the project as given, and a null callback is not refused here. The library
// cannot know what userValue points to, so keeping that valid is the caller's part.
int PELK_ProjectSetProgressCallback(PELK_HANDLE project, PELK_ProgressCallback callback,
                                    void* userValue) {
    return onProject(project, [&](CProject& p) {
        p.setProgressCallback(callback, userValue);
        return true;
    });
}

// The call returns when write does, and the project is held all that time, so another PELK_Release
// of the handle cannot take the object away from a running write.
int PELK_ProjectWrite(PELK_HANDLE project) {
    return onProject(project, [&](CProject& p) { return p.write(); });
}

}  // extern "C"
