/*
 * Checks the small parts of a folder sync one by one, without a scan: the comparison of two files,
 * the path patterns, the profiles, the register of destinations already given out, and the trace
 * output. Most tests walk a table of inputs and expected answers on one object, so in those for
 * patterns and claims the order of the steps counts: a later step relies on the state left by the
 * earlier ones. Files are stood in for by fake objects with set times and sizes, and log output is
 * collected by a capture object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/FolderSync/FilePathRegEx.h"
#include "sync/FolderSync/PlannedDestinations.h"
#include "sync/FolderSync/SyncFileComparer.h"
#include "sync/FolderSync/SyncFileProfile.h"
#include "sync/FolderSync/Trace.h"
#include "sync/FolderSync/tests/FakeFileObject.h"
#include "sync/FolderSync/tests/TraceCapture.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"

namespace FolderSync {
namespace {

using testing::CFakeFileObject;
using testing::TraceCapture;
using vanto::P;
using vanto::String;

P<vanto::IURI> uriOf(const char* text) {
    return vanto::newObject<vanto::CURI>(String(text));
}

// The sign tells which file is newer: 1 for the first, -1 for the second, 0 for equal times. The
// two cases with INT64_MAX and INT64_MIN rule out a plain subtraction, whose result would not fit
// into 64 bits.
TEST(SyncFileComparer, OrdersByModificationTimeAlone) {
    struct Case {
        std::int64_t aTime;
        std::int64_t aSize;
        std::int64_t bTime;
        std::int64_t bSize;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1000, 10, 1000, 99, 0},  // sizes do not count
        {1001, 10, 1000, 10, 1},  // one microsecond is a difference
        {1000, 10, 1001, 10, -1},
        {INT64_MAX, 0, INT64_MIN, 0, 1},  // no overflow at the ends
        {INT64_MIN, 0, INT64_MAX, 0, -1},
    };
    CSyncFileComparer comparer;
    for (const Case& c : cases) {
        const P<CFakeFileObject> a =
            vanto::newObject<CFakeFileObject>(uriOf("file:///a"), c.aTime, c.aSize);
        const P<CFakeFileObject> b =
            vanto::newObject<CFakeFileObject>(uriOf("file:///b"), c.bTime, c.bSize);
        EXPECT_EQ(comparer.compare(a.get(), b.get()), c.expected) << c.aTime << " vs " << c.bTime;
    }
    const P<CFakeFileObject> a = vanto::newObject<CFakeFileObject>(uriOf("file:///a"), 1);
    // A missing file on either side gives 255, a value apart from -1, 0 and 1, so a caller must
    // not read every positive result as "newer".
    EXPECT_EQ(comparer.compare(a.get(), nullptr), 255);
    EXPECT_EQ(comparer.compare(nullptr, a.get()), 255);
}

// An object made with an empty pattern is valid but matches nothing, not everything. The steps on
// jpg build on each other, so they cannot be reordered.
TEST(FilePathRegEx, MatchesOnlyOnceAPatternCompiled) {
    const P<CFilePathRegEx> none = vanto::newObject<CFilePathRegEx>(String(""), 0);
    EXPECT_EQ(none->getRegEx(), "");
    EXPECT_FALSE(none->matches(String("anything")));

    const P<CFilePathRegEx> jpg = vanto::newObject<CFilePathRegEx>(String("\\.jpe?g$"), 0);
    // The pattern may be found anywhere in the text; "$" is what ties it to the end, and so
    // "jpg.txt" does not match.
    EXPECT_TRUE(jpg->matches(String("holiday.jpg")));
    EXPECT_TRUE(jpg->matches(String("\xc3\xa9t\xc3\xa9.jpeg")));
    EXPECT_FALSE(jpg->matches(String("holiday.JPG")));
    EXPECT_FALSE(jpg->matches(String("jpg.txt")));
    // An empty pattern keeps the one before.
    jpg->setRegEx(String(""), 1);
    EXPECT_EQ(jpg->getRegEx(), "\\.jpe?g$");
    // The options of the refused call are dropped together with its empty pattern: 0 stays, not 1.
    EXPECT_EQ(jpg->getRegExOptions(), 0);
    // Option 1 ignores case.
    jpg->setRegEx(String("\\.jpe?g$"), 1);
    EXPECT_TRUE(jpg->matches(String("holiday.JPG")));
    // A pattern that does not compile is kept as text and matches nothing.
    jpg->setRegEx(String("(unclosed"), 0);
    EXPECT_EQ(jpg->getRegEx(), "(unclosed");
    EXPECT_FALSE(jpg->matches(String("(unclosed")));
}

TEST(FilePathRegEx, TheMediaSyncExcludesSkipDotEntriesAndDeepAndroidFolders) {
    const P<CFilePathRegEx> dot = vanto::newObject<CFilePathRegEx>(String(".*/\\..+"), 0);
    const P<CFilePathRegEx> android =
        vanto::newObject<CFilePathRegEx>(String("^/?.+/Android/.*"), 0);
    // "/Android/data/x" stays in because ".+" needs a character of its own before "/Android/":
    // even if it takes the leading slash, just "Android/" is left. "/Phone/DCIM/Android.jpg" lacks
    // the slash after the word. For the dot pattern, the dot in "a.jpg" does not count as it does
    // not follow a slash.
    struct Case {
        const char* path;
        bool dot;
        bool android;
    };
    const Case cases[] = {
        {"/Phone/DCIM/a.jpg", false, false},   {"/Phone/.thumbnails/a.jpg", true, false},
        {"/Phone/DCIM/.nomedia", true, false}, {"/Phone/Android/data/x", false, true},
        {"/Android/data/x", false, false},     {"/Phone/DCIM/Android.jpg", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dot->matches(String(c.path)), c.dot) << c.path;
        EXPECT_EQ(android->matches(String(c.path)), c.android) << c.path;
    }
}

// The two constructors differ in ownership: a reference is cloned, so the profile has a URI object
// of its own, while a pointer is shared and handed back as the same object.
TEST(SyncFileProfile, ClonesOrSharesItsDestinationAndIgnoresTheSource) {
    const P<vanto::IURI> folder = uriOf("file:///dst/pictures/");
    const P<CSyncFileProfile> cloned =
        vanto::newObject<CSyncFileProfile>(String("\\.jpg$"), *folder, 0);
    const P<CSyncFileProfile> shared =
        vanto::newObject<CSyncFileProfile>(String("\\.jpg$"), folder.get(), 0);
    EXPECT_NE(cloned->getDestination(nullptr).get(), folder.get());
    EXPECT_EQ(cloned->getDestination(nullptr)->toString(), "file:///dst/pictures/");
    EXPECT_EQ(shared->getDestination(uriOf("file:///src/x.jpg").get()).get(), folder.get());
    // Another interface of the same object, not a copy, so the destination set through it is seen
    // through shared below.
    const P<ISyncFileProfileDefinition> definition(shared.get());
    EXPECT_TRUE(definition->matches(String("x.jpg")));
    const P<vanto::IURI> other = uriOf("file:///dst/other/");
    definition->setDestination(other.get());
    EXPECT_EQ(shared->getDestination(nullptr).get(), other.get());
}

TEST(PlannedDestinations, TheFirstClaimOfATextKeepsItWhicheverFolderCameBetween) {
    CPlannedDestinations planned;
    const struct {
        const char* text;
        bool claimed;
    } claims[] = {
        {"file:///dst/a/x.jpg", true},
        {"file:///dst/a/y.jpg", true},
        {"file:///dst/a/x.jpg", false},
        // The same name in another folder is another destination.
        {"file:///dst/b/x.jpg", true},
        // Back in a folder given out before.
        {"file:///dst/a/y.jpg", false},
        {"file:///dst/a/z.jpg", true},
        {"file:///dst/a/", true},
        {"file:///dst/a", true},
        {"file:///dst/a", false},
        {"wpd://phone/dst/a/x.jpg#s1", true},
        {"wpd://phone/dst/a/x.jpg#s2", true},
        {"wpd://phone/dst/a/x.jpg#s1", false},
        {"x.jpg", true},
        {"x.jpg", false},
        {"", true},
        {"", false},
    };
    for (const auto& claim : claims) {
        EXPECT_EQ(planned.claim(String(claim.text)), claim.claimed) << claim.text;
    }
    // After clearing, texts refused above are granted again.
    planned.clear();
    EXPECT_TRUE(planned.claim(String("file:///dst/a/x.jpg")));
    EXPECT_TRUE(planned.claim(String("x.jpg")));

    // Claims kept while the table grows several times over.
    const auto text = [](int i) {
        return String::fromUTF8Bytes("file:///dst/f" + std::to_string(i % 97) + "/n" +
                                     std::to_string(i));
    };
    int refused = 0;
    for (int i = 0; i < 5000; ++i) {
        refused += planned.claim(text(i)) ? 0 : 1;
    }
    for (int i = 0; i < 5000; ++i) {
        refused += planned.claim(text(i)) ? 0 : 1;
    }
    // The first round is to be granted in full and the second refused in full, which makes 0 +
    // 5000.
    EXPECT_EQ(refused, 5000);
    // Claimed before the 5000 others, and still known after them.
    EXPECT_FALSE(planned.claim(String("file:///dst/a/x.jpg")));
    EXPECT_TRUE(planned.claim(text(5000)));
}

// The empty and the null text write nothing, so six calls give four lines. The first argument of
// traceException() adds "(HANDLED)", and a null exception is reported as unknown and not
// dereferenced.
TEST(Trace, WritesInfoLinesAndErrorsToTheLogAndTheDebuggingChannel) {
    const P<TraceCapture> capture = vanto::newObject<TraceCapture>();
    trace(String(""));
    trace(String(vanto::null));
    trace(String("CFolderSyncScanner::scan"));
    const vanto::CError error(String("disk gone"));
    traceException(true, &error);
    const std::runtime_error plain("bad");
    traceException(false, &plain);
    traceException(true, nullptr);
    capture->stop();

    // A captured log line begins with its level number and a space; a line of the debugging
    // channel has no level but ends in a line feed.
    const std::string info = std::to_string(vanto::kLogInfo) + " ";
    const std::string fault = std::to_string(vanto::kLogError) + " ";
    EXPECT_EQ(capture->logLines, (std::vector<std::string>{
                                     info + "CFolderSyncScanner::scan",
                                     fault + "std::exception (HANDLED): disk gone",
                                     fault + "std::exception: bad",
                                     fault + "unknown std::exception (HANDLED)",
                                 }));
    EXPECT_EQ(capture->debugLines, (std::vector<std::string>{
                                       "CFolderSyncScanner::scan\n",
                                       "std::exception (HANDLED): disk gone\n",
                                       "std::exception: bad\n",
                                       "unknown std::exception (HANDLED)\n",
                                   }));
}

}  // namespace
}  // namespace FolderSync
