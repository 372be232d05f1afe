/*
 * Runs real copies through runSyncOperation between a local folder and a fake phone, and checks
 * what a stopped upload leaves behind. The phone's content is read back by a second copy off the
 * device, so a check of it relies on downloads working too. The numeric results are SyncRunResult
 * values: 0 is done and 2 is aborted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sync/FolderSync/SyncOperationRun.h"
#include "vanto/core/URI.h"
#include "vanto/imaging/win32/tests/DeviceSetFixture.h"

namespace FolderSync {
namespace {

using vanto::P;
using vanto::String;

// Answers false once the copy has moved its first bytes.
class CStopAfterFirstBytes : public vanto::CObject, public ISyncOperationProgressListener {
public:
    // For the 40-byte file, (0, 1) and (0, 40) are answered with true, and the first call with
    // done above 0 with false. A one-byte file would never be stopped, since its total is 1 as
    // well.
    bool onProgress(std::int64_t done, std::int64_t total) override {
        calls.push_back(std::to_string(done) + "/" + std::to_string(total));
        return total == 1 || done == 0;
    }
    std::vector<std::string> calls;
};

// Copies onto and off the fake phone of the device set, with its own safe upload.
class PhoneRun : public vanto::imaging::win32::testing::DeviceSetTest {
protected:
    void SetUp() override {
        DeviceSetTest::SetUp();
        imaging->setUseNameUris(true);
        local = root + "/local";
        std::filesystem::create_directories(local);
    }

    P<vanto::IURI> localUri(const std::string& name) const {
        P<vanto::IURI> uri;
        return vanto::newURIFromString(uri, String::fromUTF8Bytes("file://" + local + "/" + name));
    }
    // A file that cannot be opened reads as empty text, the same as an empty file.
    std::string localContent(const std::string& name) const {
        std::ifstream in(local + "/" + name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The phone's file, fetched through a copy off the device.
    std::string phoneContent(const std::string& name) {
        // The last fetched file goes first, so a failed copy cannot pass off older content as the
        // phone's.
        std::filesystem::remove(local + "/fetched");
        EXPECT_EQ(
            runSyncOperation(SyncOperationType::Copy, onPhone("/Internal storage/" + name).get(),
                             localUri("fetched").get(), nullptr),
            0);
        return localContent("fetched");
    }

    std::string local;
};

TEST_F(PhoneRun, AStopDuringAnUploadKeepsThePhonesEarlierFile) {
    // The unnamed stream is closed at the end of this statement, so all 40 bytes are on disk
    // before the copy starts.
    std::ofstream(local + "/notes", std::ios::binary) << std::string(40, 'x');
    const P<CStopAfterFirstBytes> stopper = vanto::newObject<CStopAfterFirstBytes>();
    EXPECT_EQ(runSyncOperation(SyncOperationType::Copy, localUri("notes").get(),
                               onPhone("/Internal storage/notes").get(), stopper.get()),
              2)
        << ::testing::PrintToString(stopper->calls);
    EXPECT_EQ(phoneContent("notes"), "hello");

    // Without a stop the new content replaces it.
    EXPECT_EQ(runSyncOperation(SyncOperationType::Copy, localUri("notes").get(),
                               onPhone("/Internal storage/notes").get(), nullptr),
              0);
    EXPECT_EQ(phoneContent("notes"), std::string(40, 'x'));
    // The neighbour whose name begins the same way must be untouched by the replacement.
    EXPECT_EQ(phoneContent("notes2"), "fLaC!!");
}

}  // namespace
}  // namespace FolderSync
