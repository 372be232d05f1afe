/*
 * Scans a fake device folder into a temporary local tree while something goes wrong: names that
 * collide or climb, a file that cannot be read, a device that vanishes midway. A test fills the
 * fake device, calls scan(), which builds a new scanner over the current device and listener, and
 * then compares the plan with the recorded failures. The plan tells what is kept; the listener
 * tells which entry failed, with its result as a decimal number. Both are needed, since a scan can
 * return Ok although one entry failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/FolderSync/FolderSyncScanner.h"
#include "sync/FolderSync/tests/FakeSource.h"
#include "sync/FolderSync/tests/LocalTree.h"
#include "sync/FolderSync/tests/ScanPlan.h"
#include "sync/FolderSync/tests/TraceCapture.h"

namespace FolderSync {
namespace {

using testing::CFakeSourceProvider;
using testing::CLocalTree;
using testing::planOf;
using testing::TraceCapture;
using vanto::P;
using vanto::String;
using Lines = std::vector<std::string>;

// Records the end of every examined file or folder.
class EndListener : public vanto::CObject, public IFolderSyncScannerProgressListener {
public:
    bool onStartScan(String /*uriText*/) override { return true; }
    // Ok ends are dropped, so an expected list names just the failed entries in the order they
    // ended: a file stands before the folder that holds it. Returning true lets the scan go on, so
    // an early end in these tests comes from the scanner itself.
    bool onEndScan(String uriText, std::int32_t result) override {
        if (result != ScanResult::Ok) {
            failures.push_back(uriText.toStdString() + " " + std::to_string(result));
        }
        return true;
    }
    Lines failures;
};

// A phone's folder "Phone" scanned into the local folder "dst/" of a temporary tree.
class DeviceScan : public ::testing::Test {
protected:
    // dst/ exists beforehand, so the expected plans hold no "mkdir dst/". A test that replaces the
    // device must add "/Phone/" again.
    void SetUp() override {
        tree.folder("dst/");
        device->add("/Phone/");
    }

    // Each call makes a new scanner, so a second scan in one test inherits no plan from the first.
    // The pattern ".*" takes every name. Passing the destination as a reference gives the profile
    // its own clone of the temporary URI.
    std::int32_t scan(bool stopOnError) {
        scanner = vanto::newObject<CFolderSyncScanner>(
            vanto::newObject<vanto::CURI>(String("dev:///Phone/")).get(), device.get());
        scanner->addProfile(
            vanto::newObject<CSyncFileProfile>(String(".*"), *tree.uri("dst/"), 0).get());
        return scanner->scan(stopOnError, listener.get());
    }

    // Reads the scanner left by the last scan(), so scan() must come first. Local paths come out
    // relative to the tree, device URIs stay whole.
    Lines plan() const { return planOf(scanner->getSyncOperations().get(), tree.text("")); }

    CLocalTree tree;
    P<CFakeSourceProvider> device = vanto::newObject<CFakeSourceProvider>();
    P<EndListener> listener = vanto::newObject<EndListener>();
    P<CFolderSyncScanner> scanner;
};

// On the way to a local name, the "%" of "%3F" becomes "_", and so does a whole "%25". Thus
// a%3Fb.jpg and a_3Fb.jpg both lead to dst/a_3Fb.jpg, and whichever is listed first gets it, which
// is why the pair is tried in both orders.
TEST_F(DeviceScan, TwoNamesMeetingAtOneDestinationKeepTheFirstAndReportTheSecond) {
    struct Case {
        const char* first;
        const char* second;
        const char* destination;
    };
    const Case cases[] = {
        {"a%3Fb.jpg", "a_3Fb.jpg", "dst/a_3Fb.jpg"},
        {"a_3Fb.jpg", "a%3Fb.jpg", "dst/a_3Fb.jpg"},
        {"x%25.jpg", "x_.jpg", "dst/x_.jpg"},
    };
    for (const Case& c : cases) {
        for (const bool stopOnError : {false, true}) {
            device = vanto::newObject<CFakeSourceProvider>();
            listener = vanto::newObject<EndListener>();
            device->add("/Phone/");
            device->add(std::string("/Phone/") + c.first);
            device->add(std::string("/Phone/") + c.second);
            // stopOnError changes the result but not the plan: the first copy is already planned
            // when the second name is refused.
            EXPECT_EQ(scan(stopOnError), stopOnError ? ScanResult::Failed : ScanResult::Ok)
                << c.second;
            EXPECT_EQ(plan(),
                      (Lines{std::string("copy dev:///Phone/") + c.first + " > " + c.destination}))
                << c.second;
            // An assertion that ends the test, because front() on an empty vector is undefined.
            ASSERT_FALSE(listener->failures.empty()) << c.second;
            EXPECT_EQ(listener->failures.front(), std::string("dev:///Phone/") + c.second + " 5");
        }
    }
}

// "%2F" acts as a separator and the ".." before it is resolved, while "%5C" turns into plain text.
// From dst/DCIM/, "..%2Fup.jpg" gives dst/DCIM/../up.jpg, that is dst/up.jpg, still below dst/.
// Three steps up lead out of dst/, so that name ends with 5 and is not planned, yet ok.jpg after
// it still is.
TEST_F(DeviceScan, NamesThatClimbStayInsideTheDestinationOrAreReported) {
    device->add("/Phone/DCIM/");
    device->add("/Phone/DCIM/..%5C..%5Cevil.jpg");
    device->add("/Phone/DCIM/..%2F..%2F..%2Fevil.jpg");
    device->add("/Phone/DCIM/..%2Fup.jpg");
    device->add("/Phone/DCIM/ok.jpg");
    const TraceCapture* capture = nullptr;
    // Has to exist before the scan, or the warning looked for below would not be collected.
    const P<TraceCapture> traces = vanto::newObject<TraceCapture>();
    capture = traces.get();
    EXPECT_EQ(scan(false), ScanResult::Ok);
    traces->stop();
    EXPECT_EQ(plan(), (Lines{"mkdir dst/DCIM/",
                             "copy dev:///Phone/DCIM/..%5C..%5Cevil.jpg > "
                             "dst/DCIM/.._5C.._5Cevil.jpg",
                             "copy dev:///Phone/DCIM/..%2Fup.jpg > dst/up.jpg",
                             "copy dev:///Phone/DCIM/ok.jpg > dst/DCIM/ok.jpg"}));
    EXPECT_EQ(listener->failures, (Lines{"dev:///Phone/DCIM/..%2F..%2F..%2Fevil.jpg 5"}));
    EXPECT_TRUE(std::any_of(
        capture->logLines.begin(), capture->logLines.end(), [](const std::string& line) {
            return line.find("WARNING: empty scanned dest.") != std::string::npos;
        }));
}

TEST_F(DeviceScan, AnUnreadableFileIsSkippedUnlessTheScanStopsOnErrors) {
    // With a copy at the destination the times of the source are read.
    tree.file("dst/bad.jpg", 5);
    device->add("/Phone/bad.jpg", CFakeSourceProvider::kNow, true);
    device->add("/Phone/good.jpg");
    {
        const P<TraceCapture> traces = vanto::newObject<TraceCapture>();
        EXPECT_EQ(scan(false), ScanResult::Ok);
        traces->stop();
        EXPECT_EQ(plan(), (Lines{"copy dev:///Phone/good.jpg > dst/good.jpg"}));
        EXPECT_NE(std::find(traces->logLines.begin(), traces->logLines.end(),
                            std::to_string(vanto::kLogInfo) +
                                " CFolderSyncScanner::scanFileUri -> Ignore Error (5): "
                                "dev:///Phone/bad.jpg"),
                  traces->logLines.end());
    }
    // The old listener was in use during the first scan; a new one keeps the exact list below to
    // the second.
    listener = vanto::newObject<EndListener>();
    // bad.jpg comes before good.jpg, so a scan that stops there plans nothing at all, and the root
    // folder ends with the same 5 as the file.
    EXPECT_EQ(scan(true), ScanResult::Failed);
    EXPECT_EQ(plan(), Lines{});
    EXPECT_EQ(listener->failures, (Lines{"dev:///Phone/bad.jpg 5", "dev:///Phone/ 5"}));
}

// a.jpg is read and planned; the device is gone when the times of b.jpg are needed. A missing
// volume ends the scan even when errors are to be passed over: sub/ is not entered, the root ends
// with the same 8, and the copy of a.jpg stays planned.
TEST_F(DeviceScan, APulledDeviceEndsTheScan) {
    device->add("/Phone/a.jpg");
    device->add("/Phone/b.jpg");
    device->add("/Phone/sub/");
    device->add("/Phone/sub/c.jpg");
    // Older copies at the destination: the times of the sources are read.
    tree.file("dst/a.jpg", 5);
    tree.file("dst/b.jpg", 5);
    device->pullAfterReading("/Phone/a.jpg");
    EXPECT_EQ(scan(false), ScanResult::VolumeMissing);
    EXPECT_EQ(plan(), (Lines{"copy dev:///Phone/a.jpg > dst/a.jpg"}));
    EXPECT_EQ(listener->failures, (Lines{"dev:///Phone/b.jpg 8", "dev:///Phone/ 8"}));
}

TEST_F(DeviceScan, APhonePulledWhileAFolderIsListedEndsTheScanInsteadOfLookingEmpty) {
    const struct {
        bool volumeLags;
        bool atListing;
        std::int32_t result;
        Lines failures;
        // A scan that stops on errors reports the file's own failure.
        Lines failuresWhenStopping;
    } cases[] = {
        {false,
         true,
         ScanResult::VolumeMissing,
         {"dev:///Phone/sub/ 8", "dev:///Phone/ 8"},
         {"dev:///Phone/sub/ 8", "dev:///Phone/ 8"}},
        // The volume is still counted a moment after the phone went: its objects are not.
        {true,
         true,
         ScanResult::SourceMissing,
         {"dev:///Phone/sub/ 4", "dev:///Phone/ 4"},
         {"dev:///Phone/sub/ 4", "dev:///Phone/ 4"}},
        {true,
         false,
         ScanResult::SourceMissing,
         {"dev:///Phone/z.jpg 4", "dev:///Phone/ 4"},
         {"dev:///Phone/z.jpg 5", "dev:///Phone/ 4"}},
    };
    for (const auto& c : cases) {
        for (const bool stopOnError : {false, true}) {
            SCOPED_TRACE(std::string(c.volumeLags ? "lagging volume, " : "") +
                         (c.atListing ? "pulled while listing, " : "pulled after a.jpg, ") +
                         (stopOnError ? "stop on errors" : "go on after errors"));
            device = vanto::newObject<CFakeSourceProvider>();
            device->add("/Phone/");
            device->add("/Phone/a.jpg");
            device->add("/Phone/sub/");
            device->add("/Phone/sub/c.jpg");
            device->add("/Phone/sub/deeper/");
            device->add("/Phone/sub/deeper/d.jpg");
            device->add("/Phone/z.jpg");
            if (c.volumeLags) {
                device->countVolumeAfterPull();
            }
            if (c.atListing) {
                device->pullWhileListing("/Phone/sub/");
            } else {
                // Older copies at the destination: the times of the sources are read.
                tree.file("dst/a.jpg", 5);
                // This copy forces a comparison of z.jpg after the pull, which is why z.jpg is the
                // entry that fails.
                tree.file("dst/z.jpg", 5);
                device->pullAfterReading("/Phone/a.jpg");
            }
            // The listener serves all passes, unlike the device, which is made anew in each.
            listener->failures.clear();
            EXPECT_EQ(scan(stopOnError), c.result);
            EXPECT_EQ(plan(), c.atListing ? (Lines{"copy dev:///Phone/a.jpg > dst/a.jpg",
                                                   "copy dev:///Phone/z.jpg > dst/z.jpg"})
                                          : (Lines{"copy dev:///Phone/a.jpg > dst/a.jpg"}));
            EXPECT_EQ(listener->failures, stopOnError ? c.failuresWhenStopping : c.failures);
        }
    }
}

}  // namespace
}  // namespace FolderSync
