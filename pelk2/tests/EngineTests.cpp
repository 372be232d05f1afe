/*
 * Exercises the C interface directly, checking reference counting, the last error and the codes of
 * refused calls. The first two tests work without a fixture: they create their own instances and
 * compare the live handle count or the codes seen on nested threads. The third stands on PelkTest,
 * which supplies the fake drives, an enumerated instance and a scratch folder, and runs a table of
 * calls that must answer 0 and leave a given code. The rows share one data project, virtual disc
 * and cursor, so a row that changed them would be felt by the rows after it.
 */
#include <functional>
#include <string>
#include <thread>

#include "pelk2/tests/PelkTestSupport.h"

// The C interface itself: reference counts and live handles, the per-thread last error, and
// the error code each refused call answers.

namespace {

using namespace pelktest;

TEST(PelkHandles, CountedReferencesAndStaleHandles) {
    // Later counts are compared with this value and not with 0, so a handle alive elsewhere in the
    // process does not disturb the test.
    const int before = PELK_GetLiveHandleCount();
    PELK_HANDLE instance = PELK_Create(PELK_API_VERSION);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(PELK_GetLiveHandleCount(), before + 1);
    // PELK_Create gives the caller one reference and this adds a second. The two releases then go
    // 2 to 1 to 0, and the live count, which counts objects and not references, falls with the
    // second one alone.
    PELK_AddRef(instance);
    PELK_Release(instance);
    EXPECT_EQ(PELK_GetLiveHandleCount(), before + 1) << "one reference is left";
    // The instance must still answer after the first release. Its count is 0 because this instance
    // has enumerated nothing.
    EXPECT_EQ(PELK_GetDriveCount(instance), 0);
    PELK_Release(instance);
    EXPECT_EQ(PELK_GetLiveHandleCount(), before);
    // A released handle is refused, not used.
    EXPECT_EQ(PELK_EnumerateDrives(instance), 0);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_SUCH_OBJECT);
    PELK_Release(instance);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_SUCH_OBJECT);
}

// Two threads, one nested in the other, each provoke a different error. Were the code shared, the
// outer thread would read the one its inner thread left behind.
TEST(PelkErrors, TheLastErrorBelongsToEachThread) {
    int first = -1;
    int second = -1;
    std::thread a([&] {
        EXPECT_EQ(PELK_Create(7), nullptr);
        std::thread b([&] {
            EXPECT_EQ(PELK_DriveOpenTray(nullptr), 0);
            second = PELK_GetLastError();
        });
        // b has to finish before a reads its code: a fails first, b fails second, a reads last.
        // Read earlier, a's code would prove nothing.
        b.join();
        first = PELK_GetLastError();
    });
    a.join();
    // first and second are written on the threads and read here after the joins, so they need no
    // lock.
    EXPECT_EQ(first, PELK_ERROR_UNSUPPORTED_API_VERSION);
    EXPECT_EQ(second, PELK_ERROR_NO_SUCH_OBJECT);

    // A call that succeeds leaves the thread's last error alone.
    EXPECT_EQ(PELK_Create(99), nullptr);
    const Handle instance(PELK_Create(PELK_API_VERSION));
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_UNSUPPORTED_API_VERSION);
}

// One row of the table. Calls that answer a handle are turned into 1 or 0, so a single signature
// fits both kinds, and a code of 0 marks a row to be skipped.
struct RefusedCall {
    const char* what;
    std::function<int()> call;  // answers the call's result as success (non-zero) or 0
    int code;
};

TEST_F(PelkTest, EveryRefusedCallAnswersItsCode) {
    const Handle dvdR = disc(pelk2::testsupport::kBlankDvdR);
    const Handle cdR = disc(pelk2::testsupport::kBlankCdR);
    const Handle rewritable = disc(pelk2::testsupport::kDvdPlusRwWithData);
    const Handle empty = drive(pelk2::testsupport::kEmptyDrive);
    const Handle project(PELK_CreateDataProject(m_instance.get()));
    const Handle erase(PELK_CreateEraseProject(m_instance.get()));
    const Handle virtualDisc(PELK_ProjectGetVirtualDisc(project.get()));
    // A null folder path is accepted here. PELK_DataCursorNext is deliberately not called on this
    // cursor: the row about a cursor before its first entry needs it in that state.
    const Handle cursor(PELK_DiscDataCreateCursorW(rewritable.get(), nullptr));
    // Stops on a null handle, which would otherwise answer PELK_ERROR_NO_SUCH_OBJECT and hide the
    // code a row is about.
    ASSERT_TRUE(dvdR && cdR && rewritable && empty && project && erase && virtualDisc && cursor);

    const stdfs::path file = m_folder / "file.txt";
    writeText(file, "data");
    const stdfs::path locked = m_folder / "locked.txt";
    writeText(locked, "secret");
    stdfs::permissions(locked, stdfs::perms::none);
    // Root passes the permission check even with no permission bits set, so the file is probed
    // instead of being assumed unreadable.
    const bool rootReadsAll = ::access(locked.c_str(), R_OK) == 0;
    const stdfs::path noIfo = m_folder / "empty_video";
    stdfs::create_directories(noIfo);
    // Two rows collide with this name, one creating a folder and one adding a file. The folder row
    // writes it as "/taken", so the path with and without the leading slash must mean the same
    // folder.
    ASSERT_EQ(PELK_DiscDataCreateFolderW(virtualDisc.get(), u"taken"), 1);

    const auto add = [&](const stdfs::path& source, const char16_t* path) {
        return PELK_DiscDataAddFileW(virtualDisc.get(), u16(source.string()).c_str(), path);
    };
    // The lambdas hold references to the handles and paths above, which outlive the table. The row
    // that writes without a destination relies on the project having none, and the row offering a
    // virtual disc keeps it so by being refused. The title refused is itself 17 characters long.
    const std::vector<RefusedCall> calls = {
        {"another interface version", [] { return PELK_Create(12) ? 1 : 0; },
         PELK_ERROR_UNSUPPORTED_API_VERSION},
        {"no handle", [] { return PELK_EnumerateDrives(nullptr); }, PELK_ERROR_NO_SUCH_OBJECT},
        {"a handle of another kind", [&] { return PELK_EnumerateDrives(project.get()); },
         PELK_ERROR_INVALID_PARAM},
        {"a drive index past the list", [&] { return PELK_OpenDrive(m_instance.get(), 9) ? 1 : 0; },
         PELK_ERROR_INVALID_PARAM},
        {"a drive without a disc", [&] { return PELK_DriveOpenDisc(empty.get()) ? 1 : 0; },
         PELK_ERROR_NO_DISC_IN_DRIVE},
        {"a component past the list", [&] { return PELK_DiscGetComponentType(dvdR.get(), 0); },
         PELK_ERROR_INVALID_PARAM},
        {"a folder on a real disc", [&] { return PELK_DiscDataCreateFolderW(dvdR.get(), u"x"); },
         PELK_ERROR_DISC_NOT_VIRTUAL},
        {"a folder in a missing folder",
         [&] { return PELK_DiscDataCreateFolderW(virtualDisc.get(), u"missing/x"); },
         PELK_ERROR_NOT_FOUND},
        {"a folder that exists",
         [&] { return PELK_DiscDataCreateFolderW(virtualDisc.get(), u"/taken"); },
         PELK_ERROR_ALREADY_EXISTS},
        {"a path with ..", [&] { return PELK_DiscDataCreateFolderW(virtualDisc.get(), u"a/../b"); },
         PELK_ERROR_INVALID_PARAM},
        {"a missing source file", [&] { return add(m_folder / "gone.txt", u"/gone.txt"); },
         PELK_ERROR_NOT_FOUND},
        {"a folder as source file", [&] { return add(m_folder, u"/folder"); },
         PELK_ERROR_NOT_A_FILE},
        {"an unreadable source file",
         [&] { return rootReadsAll ? 0 : add(locked, u"/locked.txt"); },
         rootReadsAll ? 0 : PELK_ERROR_READ_INPUT},
        {"a file whose name is taken", [&] { return add(file, u"/taken"); },
         PELK_ERROR_ALREADY_EXISTS},
        {"a title too long",
         [&] { return PELK_DiscDataSetTitleW(virtualDisc.get(), u"seventeen letters"); },
         PELK_ERROR_INVALID_PARAM},
        {"an unknown project type", [&] { return PELK_ProjectSetType(project.get(), 5); },
         PELK_ERROR_NOT_SUPPORTED},
        {"an unknown UDF version", [&] { return PELK_ProjectSetUDFVersion(project.get(), 7); },
         PELK_ERROR_INVALID_PARAM},
        {"a speed in another unit",
         [&] { return PELK_ProjectSetWriteSpeed(project.get(), 4.0, 2); },
         PELK_ERROR_INVALID_PARAM},
        {"a write mode other than 0 and 1",
         [&] { return PELK_ProjectSetWriteMode(project.get(), 2); }, PELK_ERROR_INVALID_PARAM},
        {"a VIDEO_TS that is a file",
         [&] { return PELK_DataProjectPrepareVideoTS(project.get(), u16(file.string()).c_str()); },
         PELK_ERROR_NOT_A_FOLDER},
        {"a VIDEO_TS without VIDEO_TS.IFO",
         [&] { return PELK_DataProjectPrepareVideoTS(project.get(), u16(noIfo.string()).c_str()); },
         PELK_ERROR_INCOMPATIBLE_FILE_FORMAT},
        {"a VIDEO_TS for an erase project",
         [&] { return PELK_DataProjectPrepareVideoTS(erase.get(), u16(noIfo.string()).c_str()); },
         PELK_ERROR_NOT_SUPPORTED},
        {"a write without a destination", [&] { return PELK_ProjectWrite(project.get()); },
         PELK_ERROR_NO_DEST_DISC},
        {"a CD-R to erase", [&] { return PELK_ProjectSetDestDisc(erase.get(), cdR.get()); },
         PELK_ERROR_DISC_NOT_ERASABLE},
        {"a virtual disc as destination",
         [&] { return PELK_ProjectSetDestDisc(project.get(), virtualDisc.get()); },
         PELK_ERROR_INVALID_PARAM},
        {"a cursor before its first entry",
         [&] { return PELK_DataCursorGetNameW(cursor.get()) ? 1 : 0; }, PELK_ERROR_NOT_PREPARED},
        {"a folder missing on the disc",
         [&] { return PELK_DiscDataCreateCursorW(rewritable.get(), u"Z") ? 1 : 0; },
         PELK_ERROR_NOT_FOUND},
    };
    for (const RefusedCall& c : calls) {
        SCOPED_TRACE(c.what);
        if (c.code == 0) {
            continue;  // root reads any file: the case cannot be made here
        }
        // The result is checked before the code. Since a success leaves the old code standing, and
        // neighbouring rows can share a code, the code alone could be the one of the row before.
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(PELK_GetLastError(), c.code);
    }
    // The refused file is named in the text of the last error.
    EXPECT_EQ(add(m_folder / "gone.txt", u"/gone.txt"), 0);
    EXPECT_NE(narrow(PELK_GetLastErrorTextW()).find("gone.txt"), std::string::npos);
    stdfs::permissions(locked, stdfs::perms::owner_all);
}

}  // namespace
