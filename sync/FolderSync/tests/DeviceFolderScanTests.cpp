/*
 * Scans a fake phone into a local folder and compares the planned operations, as sorted text
 * lines, with the expected ones. SetUp prepares the device set and the dst folder, scan() builds
 * and runs a scanner, and plan() turns that scanner's operations into short lines, so a test calls
 * scan() before plan(). The tests look at the plan alone and run none of its operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/FolderSync/FolderSyncScanner.h"
#include "sync/FolderSync/tests/LocalTree.h"
#include "sync/FolderSync/tests/ScanPlan.h"
#include "vanto/imaging/win32/tests/DeviceSetFixture.h"

namespace FolderSync {
namespace {

using testing::CLocalTree;
using testing::planOf;
using vanto::P;
using vanto::String;
using Lines = std::vector<std::string>;

// The fake phone of the device set, listed by names, scanned into a local folder.
class PhoneScan : public vanto::imaging::win32::testing::DeviceSetTest {
protected:
    void SetUp() override {
        DeviceSetTest::SetUp();
        imaging->setUseNameUris(true);
        tree.folder("dst/");
    }

    // The scanner stays in the fixture because plan() reads its operations afterwards; a further
    // call replaces it and with it the earlier plan.
    std::int32_t scan() {
        scanner = vanto::newObject<CFolderSyncScanner>(onPhone("/Internal storage/").get());
        scanner->addProfile(
            vanto::newObject<CSyncFileProfile>(String(".*"), *tree.uri("dst/"), 0).get());
        return scanner->scan(false, nullptr);
    }

    // The plan with the phone's URI prefix and fragment cut off.
    Lines plan() const {
        Lines lines = planOf(scanner->getSyncOperations().get(), tree.text(""));
        const std::string fragment = "#" + onPhone("/")->getEscapedFragment().toStdString();
        for (std::string& line : lines) {
            // The search starts over after each erase, so the fragment is cut wherever it stands
            // in the line, and the loop ends because each pass shortens the line.
            for (std::size_t at; (at = line.find(fragment)) != std::string::npos;) {
                line.erase(at, fragment.size());
            }
            const std::string phone = "wpd:///Internal%20storage/";
            if (const std::size_t at = line.find(phone); at != std::string::npos) {
                line.replace(at, phone.size(), "phone/");
            }
        }
        // Sorting comes after the cutting, so the expected lists depend neither on the listing
        // order nor on the device's prefix.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    CLocalTree tree;
    P<CFolderSyncScanner> scanner;
};

TEST_F(PhoneScan, PlansThePhonesFilesBelowTheLocalFolder) {
    ASSERT_EQ(scan(), ScanResult::Ok);
    EXPECT_EQ(plan(), (Lines{
                          "copy phone/DCIM/Camera/IMG_0001.JPG > dst/DCIM/Camera/IMG_0001.JPG",
                          "copy phone/f5 > dst/f5",
                          "copy phone/f6 > dst/f6",
                          "copy phone/f7 > dst/f7",
                          "copy phone/f8 > dst/f8",
                          "copy phone/notes > dst/notes",
                          "copy phone/notes2 > dst/notes2",
                          "copy phone/stream.bin > dst/stream.bin",
                          "mkdir dst/DCIM/Camera/",
                      }));
}

TEST_F(PhoneScan, NamesALocalFolderCannotHoldMeetOnceAndTheSecondIsReported) {
    // The name of f1 unescapes to a?b.jpg, and its "?" becomes _3F in the local name, which is
    // just what f2 is already called. f3 becomes c_3Ad.jpg and meets no other, so three files give
    // two copies.
    objects("phone", {{"s1", "DEVICE", "storage", "Internal%20storage", "-", "-", "-", "5000"},
                      {"f1", "s1", "file", "a%3Fb.jpg", "-", "Jfif", "3", "-"},
                      {"f2", "s1", "file", "a_3Fb.jpg", "-", "Jfif", "3", "-"},
                      {"f3", "s1", "file", "c%3Ad.jpg", "-", "Jfif", "3", "-"}});
    data("phone", "f1", "one");
    data("phone", "f2", "two");
    data("phone", "f3", "tri");
    ASSERT_EQ(scan(), ScanResult::Ok);
    const Lines planned = plan();
    // An assertion, because the checks below index both lines.
    ASSERT_EQ(planned.size(), 2U);
    // One of the two names that meet at a_3Fb.jpg has it, in the phone's listing order.
    EXPECT_TRUE(planned[0] == "copy phone/a%3Fb.jpg > dst/a_3Fb.jpg" ||
                planned[0] == "copy phone/a_3Fb.jpg > dst/a_3Fb.jpg")
        << planned[0];
    // The source's URI text escapes "?" as %3F but keeps ":" plain, so only the local name changes
    // here.
    EXPECT_EQ(planned[1], "copy phone/c:d.jpg > dst/c_3Ad.jpg");
}

}  // namespace
}  // namespace FolderSync
