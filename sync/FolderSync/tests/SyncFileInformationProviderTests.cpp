/*
 * Checks how a destination is judged against a source, and how files, folders and volumes are
 * looked up. The fixture builds a small local tree whose files differ in their modification times,
 * and the tests ask a fresh CSyncFileInformationProvider about it. A source is either a fake file
 * object with a time chosen by the test or a URI that the provider looks up itself. The last two
 * tests replace the comparer and go through the lookups that answer null or raise.
 */
#include <gtest/gtest.h>

#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "sync/FolderSync/tests/FakeFileObject.h"
#include "sync/FolderSync/tests/LocalTree.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace FolderSync {
namespace {

using testing::CFakeFileObject;
using testing::CLocalTree;
using vanto::P;
using vanto::String;

// Microseconds since 1900 of a time in seconds since 1970, as the local file system gives it.
constexpr std::int64_t kEpochOffsetSeconds = 2208988800LL;
// The offset is added while the value is still in seconds. 1000 becomes 2208989800 seconds and
// then 2208989800000000 microseconds, which needs the 64-bit type.
std::int64_t micros(std::int64_t unixSeconds) {
    return (unixSeconds + kEpochOffsetSeconds) * 1000000;
}

class Tree : public ::testing::Test {
protected:
    // The destinations lie around the source's time of 1000: one equal, one later, one earlier.
    // The folder dst/ must keep exactly these four entries, because the listing test counts them.
    void SetUp() override {
        tree.file("dst/same.jpg", 1000);
        tree.file("dst/newer.jpg", 2000);
        tree.file("dst/older.jpg", 500);
        tree.folder("dst/album/");
        tree.file("src/x.jpg", 1000);
    }

    // Carries the URI of the real src/x.jpg but the time given here, so the age of the source can
    // be varied without touching the disk.
    P<CFakeFileObject> sourceAt(std::int64_t unixSeconds) {
        return vanto::newObject<CFakeFileObject>(tree.uri("src/x.jpg"), micros(unixSeconds));
    }

    CLocalTree tree;
    // GoogleTest builds a new fixture object for each test, so a comparer set in one test does not
    // reach the next.
    P<CSyncFileInformationProvider> provider = vanto::newObject<CSyncFileInformationProvider>();
};

TEST_F(Tree, CompareTellsWhatTheDestinationNeeds) {
    struct Case {
        const char* destination;  // relative to the tree; null for an empty URI
        bool withSource;
        std::int32_t expected;
    };
    // Without a source the answer only tells whether the destination is there, and a missing one
    // is Undetermined. With a source a missing file counts as outdated and a missing folder as
    // missing. For files that exist the times decide against the source's 1000: 1000 is Unchanged,
    // 500 is FileOutdated, and 2000 is FilePresent, since the destination is the later one.
    const Case cases[] = {
        {nullptr, true, CompareResult::Undetermined},
        {nullptr, false, CompareResult::Undetermined},
        {"dst/missing.jpg", false, CompareResult::Undetermined},
        {"dst/album/", false, CompareResult::FolderPresent},
        {"dst/same.jpg", false, CompareResult::FilePresent},
        {"dst/missing.jpg", true, CompareResult::FileOutdated},
        {"dst/missing/", true, CompareResult::FolderMissing},
        {"dst/same.jpg", true, CompareResult::Unchanged},
        {"dst/newer.jpg", true, CompareResult::FilePresent},
        {"dst/older.jpg", true, CompareResult::FileOutdated},
        // A folder URI never counts as a file, nor a file URI as a folder.
        {"dst/same.jpg/", false, CompareResult::Undetermined},
        {"dst/album", false, CompareResult::Undetermined},
    };
    const P<CFakeFileObject> source = sourceAt(1000);
    for (const Case& c : cases) {
        // An empty URI object, not a null pointer, stands for the missing destination here.
        const P<vanto::IURI> destination =
            c.destination ? tree.uri(c.destination) : vanto::newObject<vanto::CURI>();
        EXPECT_EQ(provider->compare(destination.get(), c.withSource ? source.get() : nullptr),
                  c.expected)
            << (c.destination ? c.destination : "empty") << (c.withSource ? " with" : " without")
            << " source";
    }
}

TEST_F(Tree, CompareOfUrisLooksTheSourceUp) {
    // The real src/x.jpg has the time 1000 from SetUp, so these answers match the table rows that
    // use the fake source.
    EXPECT_EQ(provider->compare(tree.uri("dst/same.jpg"), tree.uri("src/x.jpg")),
              CompareResult::Unchanged);
    EXPECT_EQ(provider->compare(tree.uri("dst/older.jpg"), tree.uri("src/x.jpg")),
              CompareResult::FileOutdated);
    // The same question through the overload that takes references.
    EXPECT_EQ(provider->compare(*tree.uri("dst/newer.jpg"), *tree.uri("src/x.jpg")),
              CompareResult::FilePresent);
    // A source that is not there compares as no source.
    EXPECT_EQ(provider->compare(tree.uri("dst/same.jpg"), tree.uri("src/gone.jpg")),
              CompareResult::FilePresent);
    // A null source URI is not the same as one that names a missing file: the latter still gives
    // FilePresent, this one Undetermined.
    EXPECT_EQ(provider->compare(tree.uri("dst/same.jpg"), P<vanto::IURI>()),
              CompareResult::Undetermined);
    EXPECT_EQ(provider->compare(vanto::CURI(), *tree.uri("src/x.jpg")),
              CompareResult::Undetermined);
}

// Answers a fixed value.
class FixedComparer : public vanto::CObject, public ISyncFileComparer {
public:
    explicit FixedComparer(std::int32_t answer) : m_answer(answer) {}
    // Ignores both files, so the result under test depends on the number alone.
    std::int32_t compare(vanto::IFileObject* /*a*/, vanto::IFileObject* /*b*/) override {
        return m_answer;
    }

private:
    std::int32_t m_answer;
};

TEST_F(Tree, AComparerWithoutAnOrderLeavesTheResultUndetermined) {
    const P<ISyncFileComparer> standard = provider->getComparer();
    ASSERT_TRUE(standard);
    // Null is refused and the comparer in place stays, so there is one to ask at any time after
    // this call.
    EXPECT_FALSE(provider->setComparer(nullptr));
    EXPECT_EQ(provider->getComparer().get(), standard.get());
    // The files have equal times, which the standard comparer would report as Unchanged; the
    // Undetermined result thus comes from the comparer's number.
    for (const std::int32_t answer : {255, 2, -2}) {
        // The test's own reference ends with this statement, so the provider has to hold one
        // itself for the compare that follows.
        ASSERT_TRUE(provider->setComparer(vanto::newObject<FixedComparer>(answer).get()));
        EXPECT_EQ(provider->compare(tree.uri("dst/same.jpg").get(), sourceAt(1000).get()),
                  CompareResult::Undetermined)
            << answer;
    }
}

TEST_F(Tree, LookupsAnswerNullOrRaiseAsAsked) {
    EXPECT_TRUE(provider->exists(tree.uri("dst/same.jpg").get()));
    EXPECT_TRUE(provider->exists(tree.uri("dst/album/").get()));
    // The trailing slash is part of the question: album exists as a folder, but not under a file
    // URI.
    EXPECT_FALSE(provider->exists(tree.uri("dst/album").get()));
    EXPECT_FALSE(provider->exists(nullptr));
    EXPECT_TRUE(provider->destinationExists(tree.uri("dst/same.jpg").get()));

    EXPECT_TRUE(provider->createFileObject(tree.uri("dst/same.jpg").get(), true));
    // The last argument chooses how a missing file is reported: false gives null, true raises
    // CError.
    EXPECT_FALSE(provider->createFileObject(tree.uri("dst/gone.jpg").get(), false));
    EXPECT_THROW(provider->createFileObject(tree.uri("dst/gone.jpg").get(), true), vanto::CError);
    // An empty URI gives null even when raising is asked for, unlike a URI that names a missing
    // file.
    EXPECT_FALSE(provider->createFileObject(vanto::newObject<vanto::CURI>().get(), true));
    EXPECT_THROW(
        provider->createDestinationFileObject(nullptr, tree.uri("dst/gone.jpg").get(), true),
        vanto::CError);

    const P<vanto::IFileObjectCursor> entries =
        provider->createFolderContentsCursor(tree.uri("dst/").get());
    ASSERT_TRUE(entries);
    int count = 0;
    // The cursor starts in front of the first entry, so next() comes before each one. Three files
    // and the album folder make four.
    while (entries->next()) {
        ++count;
    }
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(provider->createFolderContentsCursor(nullptr));

    const String volume = provider->getVolumeId(tree.uri("dst/").get());
    ASSERT_FALSE(volume.isEmpty());
    EXPECT_TRUE(provider->isVolumeId(volume));
    EXPECT_FALSE(provider->isVolumeId(String("")));
    EXPECT_FALSE(provider->isVolumeId(String(vanto::null)));
    // No URI gives a null string, not merely an empty one.
    EXPECT_TRUE(provider->getVolumeId(nullptr).isNull());
}

}  // namespace
}  // namespace FolderSync
