/*
 * Plays the disc engine behind a table of C functions, with answers scripted in a CFakePelk. A
 * handle is a reference-counted Object cast to the engine's handle type; drive, disc and cursor
 * handles hold a drive index and look their data up in the active fake at each call. Failures go
 * through fail, which sets the last error of the calling thread. The fake must be constructed
 * before the first entry point is called and must outlive the handles, because creating and
 * releasing them reaches it through active().
 */
#include "common/discaccess/tests/FakePelk.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace common::anvil::wx::testing {

namespace {

// Set by the constructor and cleared by the destructor without a lock, so a fake has to be created
// and destroyed while no other thread is inside an entry point.
CFakePelk* g_active = nullptr;
// One value per thread: a failure on a worker thread cannot be read from the test's thread.
thread_local int t_lastError = PELK_ERROR_NONE;

enum class Kind { Instance, Drive, Disc, VirtualDisc, Cursor, DataProject, EraseProject };

// A single type serves every kind of handle. It stores the drive as an index and not as a pointer,
// so the handle itself stays usable when the drives vector reallocates.
struct Object {
    explicit Object(Kind k) : kind(k) {}
    Kind kind;
    // Starts with the reference that belongs to whoever asked for the handle.
    std::atomic<int> refs{1};
    // Drive, disc and cursor: the drive of the fake.
    int drive = -1;
    // Cursor: the entry that is current.
    int position = -1;
    // Projects.
    PELK_ProgressCallback callback = nullptr;
    // Handed back unchanged as the first argument of the callback.
    void* user = nullptr;
    // Copied from the disc when it becomes the destination, so the list stays put while the
    // project lives, whatever happens to the script.
    std::vector<double> speeds;
};

PELK_HANDLE handleOf(Object* object) {
    return reinterpret_cast<PELK_HANDLE>(object);
}

Object* objectOf(PELK_HANDLE handle) {
    return reinterpret_cast<Object*>(handle);
}

// Counts the new object as live; fakeRelease takes it off again. A drive of -1 means the object
// has no drive, as for instances, projects and virtual discs.
PELK_HANDLE make(Kind kind, int drive = -1) {
    auto* object = new Object(kind);
    object->drive = drive;
    CFakePelk::active().handleCreated();
    return handleOf(object);
}

// Returns 0 so that functions with an int result can return the failure directly. Those that
// return handles call it and then return null.
int fail(int code) {
    t_lastError = code;
    return 0;
}

// Gives null for a null handle, for an object without a drive and for an index beyond the current
// drives. The pointer leads into the vector, so it must not be kept across a change to drives.
CFakePelk::Drive* driveOf(PELK_HANDLE handle) {
    Object* object = objectOf(handle);
    auto& drives = CFakePelk::active().drives;
    if (object == nullptr || object->drive < 0 || object->drive >= int(drives.size())) {
        return nullptr;
    }
    return &drives[size_t(object->drive)];
}

// Works for drive, disc and cursor handles alike. hasDisc is read at each call, so clearing it
// makes disc handles that are already open answer as if there were no disc.
CFakePelk::Disc* discOf(PELK_HANDLE handle) {
    CFakePelk::Drive* drive = driveOf(handle);
    return drive != nullptr && drive->hasDisc ? &drive->disc : nullptr;
}

void record(const std::string& call) {
    CFakePelk::active().record(call);
}

PELK_HANDLE fakeCreate(int version) {
    // Recorded before the refusal, so a test sees the attempt as well.
    record("create(" + std::to_string(version) + ")");
    if (CFakePelk::active().refuseInstance) {
        fail(PELK_ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return make(Kind::Instance);
}

void fakeAddRef(PELK_HANDLE handle) {
    if (handle != nullptr) {
        ++objectOf(handle)->refs;
    }
}

// The decrement and the test are one atomic step, so of two threads releasing at once exactly one
// deletes. liveHandles counts objects and not references: two references to one object count once.
void fakeRelease(PELK_HANDLE handle) {
    if (handle != nullptr && --objectOf(handle)->refs == 0) {
        delete objectOf(handle);
        CFakePelk::active().handleReleased();
    }
}

// A success does not reset the value, so it means something only right after a failed call.
int fakeGetLastError() {
    return t_lastError;
}

// The scripted drives can be counted and opened whether or not this was called or refused.
int fakeEnumerateDrives(PELK_HANDLE instance) {
    record("enumerate");
    return instance != nullptr && !CFakePelk::active().refuseEnumeration ? 1
                                                                         : fail(PELK_ERROR_DEVICE);
}

int fakeGetDriveCount(PELK_HANDLE) {
    return int(CFakePelk::active().drives.size());
}

// Opening the same index twice gives two independent handles.
PELK_HANDLE fakeOpenDrive(PELK_HANDLE, int index) {
    record("openDrive(" + std::to_string(index) + ")");
    if (index < 0 || index >= int(CFakePelk::active().drives.size())) {
        fail(PELK_ERROR_NOT_FOUND);
        return nullptr;
    }
    return make(Kind::Drive, index);
}

// The text belongs to the script: callers must not free it, and it lasts only until the name or
// the drives change.
const char16_t* fakeDriveGetName(PELK_HANDLE drive) {
    return driveOf(drive) != nullptr ? driveOf(drive)->name.c_str() : nullptr;
}

const char16_t* fakeDriveGetPath(PELK_HANDLE drive) {
    return driveOf(drive) != nullptr ? driveOf(drive)->path.c_str() : nullptr;
}

// Leaves a trace in the call list and nothing more; hasDisc does not change, so a test that wants
// the disc gone must clear it itself.
int fakeDriveOpenTray(PELK_HANDLE drive) {
    record("openTray");
    return driveOf(drive) != nullptr ? 1 : fail(PELK_ERROR_INVALID_PARAM);
}

int fakeDriveCloseTray(PELK_HANDLE drive) {
    record("closeTray");
    return driveOf(drive) != nullptr ? 1 : fail(PELK_ERROR_INVALID_PARAM);
}

PELK_HANDLE fakeDriveOpenDisc(PELK_HANDLE drive) {
    record("openDisc");
    if (discOf(drive) == nullptr) {
        fail(PELK_ERROR_NO_DISC_IN_DRIVE);
        return nullptr;
    }
    // The disc handle takes over the drive's index and holds no reference to the drive handle,
    // which may be released first.
    return make(Kind::Disc, objectOf(drive)->drive);
}

int fakeDiscGetComponentCount(PELK_HANDLE disc) {
    return discOf(disc) != nullptr ? int(discOf(disc)->components.size()) : 0;
}

// 0 stands for a missing disc as well as for an index out of range; neither sets the last error.
int fakeDiscGetComponentType(PELK_HANDLE disc, int index) {
    const CFakePelk::Disc* d = discOf(disc);
    return d != nullptr && index >= 0 && index < int(d->components.size())
               ? d->components[size_t(index)]
               : 0;
}

int fakeDiscGetMediumType(PELK_HANDLE disc) {
    return discOf(disc) != nullptr ? discOf(disc)->mediumType : 0;
}

// A missing disc gives 0, the same answer as a disc with content.
int fakeDiscIsEmpty(PELK_HANDLE disc) {
    return discOf(disc) != nullptr && discOf(disc)->empty ? 1 : 0;
}

int64_t fakeDiscGetCapacityBytes(PELK_HANDLE disc) {
    return discOf(disc) != nullptr ? discOf(disc)->capacity : 0;
}

double fakeDiscGetUsedSpaceFraction(PELK_HANDLE disc) {
    return discOf(disc) != nullptr ? discOf(disc)->usedFraction : 0.0;
}

int fakeDiscDataGetMaxTitleLength(PELK_HANDLE) {
    return 32;
}

const char16_t* fakeDiscDataGetTitle(PELK_HANDLE disc) {
    return discOf(disc) != nullptr ? discOf(disc)->title.c_str() : nullptr;
}

// The folder is recorded but does not steer the cursor: whatever is asked for, it walks topLevel
// of the disc.
PELK_HANDLE fakeDiscDataCreateCursor(PELK_HANDLE disc, const char16_t* folder) {
    record(folder == nullptr ? "cursor(top)" : "cursor(" + narrow(folder) + ")");
    return discOf(disc) != nullptr ? make(Kind::Cursor, objectOf(disc)->drive) : nullptr;
}

// Null before the first step and after the last entry. The cursor must not be null, because its
// position is read without a check.
const CFakePelk::Entry* currentEntry(PELK_HANDLE cursor) {
    const CFakePelk::Disc* d = discOf(cursor);
    const int position = objectOf(cursor)->position;
    return d != nullptr && position >= 0 && position < int(d->topLevel.size())
               ? &d->topLevel[size_t(position)]
               : nullptr;
}

// The position starts at -1, so the first call moves to entry 0. With two entries the calls return
// 1, 1 and then 0.
int fakeDataCursorNext(PELK_HANDLE cursor) {
    ++objectOf(cursor)->position;
    return currentEntry(cursor) != nullptr ? 1 : 0;
}

const char16_t* fakeDataCursorGetName(PELK_HANDLE cursor) {
    return currentEntry(cursor) != nullptr ? currentEntry(cursor)->name.c_str() : nullptr;
}

int fakeDataCursorIsFolder(PELK_HANDLE cursor) {
    return currentEntry(cursor) != nullptr && currentEntry(cursor)->folder ? 1 : 0;
}

int64_t fakeDataCursorGetSize(PELK_HANDLE cursor) {
    return currentEntry(cursor) != nullptr ? currentEntry(cursor)->size : 0;
}

PELK_HANDLE fakeCreateDataProject(PELK_HANDLE instance) {
    record("createDataProject");
    return instance != nullptr ? make(Kind::DataProject) : nullptr;
}

PELK_HANDLE fakeCreateEraseProject(PELK_HANDLE instance) {
    record("createEraseProject");
    return instance != nullptr ? make(Kind::EraseProject) : nullptr;
}

// This setter, like those for finalizing, mode, speed, tray and UDF version, succeeds for any
// value and keeps nothing but the record, so tests check the arguments through calls().
int fakeProjectSetType(PELK_HANDLE, int type) {
    record("type(" + std::to_string(type) + ")");
    return 1;
}

int fakeProjectSetFinalizePolicy(PELK_HANDLE, int policy) {
    record("finalize(" + std::to_string(policy) + ")");
    return 1;
}

int fakeProjectSetWriteMode(PELK_HANDLE, int mode) {
    record("mode(" + std::to_string(mode) + ")");
    return 1;
}

// A refused destination is still recorded, and leaves the speeds of an earlier one in place.
int fakeProjectSetDestDisc(PELK_HANDLE project, PELK_HANDLE disc) {
    record("dest");
    if (project == nullptr || discOf(disc) == nullptr || CFakePelk::active().refuseDestDisc) {
        return fail(PELK_ERROR_DISC_NOT_WRITABLE);
    }
    objectOf(project)->speeds = discOf(disc)->speeds;
    return 1;
}

int fakeProjectSetWriteSpeed(PELK_HANDLE, double speed, int unit) {
    // The speed is cut to a whole number: 2.4 is recorded as 2.
    record("speed(" + std::to_string(int(speed)) + "," + std::to_string(unit) + ")");
    return 1;
}

int fakeProjectSetWriteOpenTray(PELK_HANDLE, int openTray) {
    record("openTrayAfter(" + std::to_string(openTray) + ")");
    return 1;
}

// No length goes with the pointer; the default script ends its list with 0.0. Null until a
// destination with speeds is set.
const double* fakeProjectGetWriteSpeedList(PELK_HANDLE project, int) {
    return project != nullptr && !objectOf(project)->speeds.empty()
               ? objectOf(project)->speeds.data()
               : nullptr;
}

int fakeProjectSetUdfVersion(PELK_HANDLE, int version) {
    record("udf(" + std::to_string(version) + ")");
    return 1;
}

int fakeDataProjectPrepareVideoTs(PELK_HANDLE, const char16_t* folder) {
    record("videoTs(" + narrow(folder) + ")");
    return CFakePelk::active().refuseVideoTs ? fail(PELK_ERROR_UNSUPPORTED_FORMAT) : 1;
}

// The new object has no drive, so disc queries on it find no disc. Items added to it are recorded
// and not stored.
PELK_HANDLE fakeProjectGetVirtualDisc(PELK_HANDLE project) {
    record("virtualDisc");
    return project != nullptr ? make(Kind::VirtualDisc) : nullptr;
}

int fakeDiscDataCreateFolder(PELK_HANDLE, const char16_t* path) {
    record("folder(" + narrow(path) + ")");
    // The script decides by the path on the disc, after the call was recorded, so refused items
    // are in the list too.
    return CFakePelk::active().acceptItem(path) ? 1 : fail(PELK_ERROR_NOT_FOUND);
}

int fakeDiscDataAddFile(PELK_HANDLE, const char16_t* source, const char16_t* path) {
    record("file(" + narrow(source) + "," + narrow(path) + ")");
    return CFakePelk::active().acceptItem(path) ? 1 : fail(PELK_ERROR_NOT_FOUND);
}

// The title goes into the call list and does not change the title that fakeDiscDataGetTitle
// reports.
int fakeDiscDataSetTitle(PELK_HANDLE, const char16_t* title) {
    record("title(" + narrow(title) + ")");
    return 1;
}

int fakeProjectSetProgressCallback(PELK_HANDLE project, PELK_ProgressCallback callback,
                                   void* user) {
    objectOf(project)->callback = callback;
    objectOf(project)->user = user;
    return 1;
}

// Runs on the caller's thread: waits for the gate, replays the scripted reports in order, then
// gives the scripted result. If progress has entries, a callback must have been set before.
int fakeProjectWrite(PELK_HANDLE project) {
    CFakePelk& fake = CFakePelk::active();
    // A closed gate holds the write here, which lets a test look at the state while it is running.
    fake.waitForGate();
    const Object* object = objectOf(project);
    for (const CFakePelk::Progress& report : fake.progress) {
        // A callback that returns 0 cancels: later reports are not sent and writeResult is not
        // consulted.
        if (object->callback(object->user, 0, report.phase, report.value) == 0) {
            return fail(PELK_ERROR_ABORTED);
        }
    }
    return fake.writeResult == 1 ? 1 : fail(PELK_ERROR_DEVICE);
}

// Filled by position, so the order must match the members of PelkEntryPoints. Swapping two
// functions of the same signature, such as opening and closing the tray, would compile without a
// complaint.
const PelkEntryPoints kFakeEntryPoints{
    &fakeCreate,
    &fakeAddRef,
    &fakeRelease,
    &fakeGetLastError,
    &fakeEnumerateDrives,
    &fakeGetDriveCount,
    &fakeOpenDrive,
    &fakeDriveGetName,
    &fakeDriveGetPath,
    &fakeDriveOpenTray,
    &fakeDriveCloseTray,
    &fakeDriveOpenDisc,
    &fakeDiscGetComponentCount,
    &fakeDiscGetComponentType,
    &fakeDiscGetMediumType,
    &fakeDiscIsEmpty,
    &fakeDiscGetCapacityBytes,
    &fakeDiscGetUsedSpaceFraction,
    &fakeDiscDataGetMaxTitleLength,
    &fakeDiscDataGetTitle,
    &fakeDiscDataCreateCursor,
    &fakeDataCursorNext,
    &fakeDataCursorGetName,
    &fakeDataCursorIsFolder,
    &fakeDataCursorGetSize,
    &fakeCreateDataProject,
    &fakeCreateEraseProject,
    &fakeProjectSetType,
    &fakeProjectSetFinalizePolicy,
    &fakeProjectSetWriteMode,
    &fakeProjectSetDestDisc,
    &fakeProjectSetWriteSpeed,
    &fakeProjectSetWriteOpenTray,
    &fakeProjectGetWriteSpeedList,
    &fakeProjectSetUdfVersion,
    &fakeDataProjectPrepareVideoTs,
    &fakeProjectGetVirtualDisc,
    &fakeDiscDataCreateFolder,
    &fakeDiscDataAddFile,
    &fakeDiscDataSetTitle,
    &fakeProjectSetProgressCallback,
    &fakeProjectWrite,
};

}  // namespace

// Keeps ASCII and puts a question mark for every other UTF-16 unit, so a character made of a
// surrogate pair becomes two of them.
std::string narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        out += unit < 0x80 ? char(unit) : '?';
    }
    return out;
}

// A second fake throws before it touches g_active. As no destructor runs for an object whose
// constructor threw, the first one stays registered.
CFakePelk::CFakePelk() {
    if (g_active != nullptr) {
        throw std::logic_error("one fake engine at a time");
    }
    g_active = this;
    t_lastError = PELK_ERROR_NONE;
}

// Does not look at handles that are still alive. Releasing the last reference to one afterwards
// ends in the exception from active().
CFakePelk::~CFakePelk() {
    g_active = nullptr;
}

const PelkEntryPoints& CFakePelk::entryPoints() const {
    return kFakeEntryPoints;
}

// Throws instead of returning null, so an entry point called without a fake fails with a clear
// message.
CFakePelk& CFakePelk::active() {
    if (g_active == nullptr) {
        throw std::logic_error("no fake engine");
    }
    return *g_active;
}

void CFakePelk::openGate() {
    m_gateOpen = true;
}

// Polls the atomic flag every 2 ms. There is no time limit, so a test that closes the gate must
// open it before it joins the writing thread.
void CFakePelk::waitForGate() {
    while (!m_gateOpen) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Returns a copy made under the lock, so the caller can read it while another thread goes on
// recording.
std::vector<std::string> CFakePelk::calls() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void CFakePelk::clearCalls() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// Entry points may run on a worker thread while the test reads the list, hence the lock.
void CFakePelk::record(const std::string& call) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
}

// Takes effect for the calling thread alone, so it must be called on the thread that will ask for
// the error.
void CFakePelk::setLastError(int code) {
    t_lastError = code;
}

}  // namespace common::anvil::wx::testing
