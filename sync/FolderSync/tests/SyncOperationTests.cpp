/*
 * These tests pin down what a sync operation holds and how a cursor steps over a list of
 * operations. The first two build operations directly and check which URIs, sizes and times they
 * report, then move their URIs from one root to another. The last fills a cursor, walks it past
 * its end and starts again, checking that calls on the cursor reach the operation it stands on.
 * The cursor starts before its first operation, so moveNext has to succeed before the forwarded
 * calls work.
 */
#include <gtest/gtest.h>

#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/SyncOperationCursor.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace FolderSync {
namespace {

using vanto::P;
using vanto::String;

P<vanto::IURI> uri(const char* text) {
    return vanto::newObject<vanto::CURI>(String(text));
}

TEST(SyncOperation, SharesItsUrisAndStartsWithoutSizeOrTimes) {
    const P<vanto::IURI> source = uri("file:///src/a.jpg");
    const P<CSyncOperation> operation =
        vanto::newObject<CSyncOperation>(source.get(), nullptr, SyncOperationType::Copy);
    // The pointers are compared, not the texts: the getter must hand back the very URI object that
    // was passed in.
    EXPECT_EQ(operation->getSource().get(), source.get());
    EXPECT_EQ(operation->getSourceText(), "file:///src/a.jpg");
    EXPECT_TRUE(operation->getDestination().isNull());
    EXPECT_EQ(operation->getDestinationText(), "");
    EXPECT_EQ(operation->getType(), SyncOperationType::Copy);
    // A size nobody has set is -1, which keeps it apart from an empty file's 0, while an unset
    // modified time is 0.
    EXPECT_EQ(operation->getSize(), -1);
    EXPECT_EQ(operation->getModifiedTimeMicros(), 0);
    // The order is created, access, modified; three different values make a swapped pair show up.
    operation->setTimes(1, 2, 3);
    EXPECT_EQ(operation->getCreatedTimeMicros(), 1);
    EXPECT_EQ(operation->getAccessTimeMicros(), 2);
    EXPECT_EQ(operation->getModifiedTimeMicros(), 3);
}

TEST(SyncOperation, RebasesBelowAnotherRoot) {
    struct Case {
        const char* uri;
        const char* newRoot;
        const char* oldRoot;  // null: none
        const char* expected;
    };
    const Case cases[] = {
        {"file:///src/a/b.jpg", "file:///dst/", "file:///src/", "file:///dst/a/b.jpg"},
        // Without an old root a file keeps its name and a folder becomes the new root.
        {"file:///src/a/b.jpg", "file:///dst/", nullptr, "file:///dst/b.jpg"},
        {"file:///src/a/", "file:///dst/", nullptr, "file:///dst/"},
        {"file:///src/a/b.jpg", "file:///dst/", "rel/", "file:///dst/b.jpg"},
        // Outside the old root, or onto a relative root: the URI stays.
        {"file:///other/b.jpg", "file:///dst/", "file:///src/", "file:///other/b.jpg"},
        {"file:///src/b.jpg", "dst/", "file:///src/", "file:///src/b.jpg"},
    };
    for (const Case& c : cases) {
        // The URIs passed here are temporaries that end with this statement, so the operation has
        // to keep its own references for the rebasing below.
        const P<CSyncOperation> operation = vanto::newObject<CSyncOperation>(
            uri(c.uri).get(), uri(c.uri).get(), SyncOperationType::Copy);
        const P<vanto::IURI> oldRoot = c.oldRoot ? uri(c.oldRoot) : nullptr;
        operation->rebaseSource(uri(c.newRoot).get(), oldRoot.get());
        operation->rebaseDestination(uri(c.newRoot).get(), oldRoot.get());
        EXPECT_EQ(operation->getSourceText(), c.expected) << c.uri << " onto " << c.newRoot;
        EXPECT_EQ(operation->getDestinationText(), c.expected) << c.uri << " onto " << c.newRoot;
    }
    // With no source there is nothing to rebase, and the call must leave it null instead of
    // failing.
    const P<CSyncOperation> empty =
        vanto::newObject<CSyncOperation>(nullptr, nullptr, SyncOperationType::CreateFolder);
    empty->rebaseSource(uri("file:///dst/").get(), nullptr);
    EXPECT_TRUE(empty->getSource().isNull());
}

TEST(SyncOperationCursor, WalksItsOperationsInOrderAndForwardsToTheCurrentOne) {
    const P<CSyncOperationCursor> cursor = vanto::newObject<CSyncOperationCursor>();
    EXPECT_TRUE(cursor->getCurrent().isNull());
    EXPECT_EQ(cursor->getPosition(), -1);
    // On an empty cursor moveNext and reset are both allowed and change nothing.
    EXPECT_FALSE(cursor->moveNext());
    cursor->reset();

    const P<vanto::IURI> folder = uri("file:///dst/a/");
    const P<vanto::IURI> file = uri("file:///src/a/x.jpg");
    cursor->add(
        vanto::newObject<CSyncOperation>(folder.get(), nullptr, SyncOperationType::CreateFolder)
            .get());
    // A null operation is dropped without taking a place, hence the count of 2 after three calls.
    cursor->add(nullptr);
    cursor->add(vanto::newObject<CSyncOperation>(file.get(), uri("file:///dst/a/x.jpg").get(),
                                                 SyncOperationType::Copy)
                    .get());
    EXPECT_EQ(cursor->getCount(), 2);
    // Standing on no operation, the operation calls are refused.
    EXPECT_THROW(cursor->getType(), vanto::CInvalidObjectStateError);

    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getPosition(), 0);
    EXPECT_EQ(cursor->getType(), SyncOperationType::CreateFolder);
    EXPECT_EQ(cursor->getSource().get(), folder.get());
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getType(), SyncOperationType::Copy);
    EXPECT_EQ(cursor->getDestinationText(), "file:///dst/a/x.jpg");
    cursor->setSize(42);
    EXPECT_EQ(cursor->getAt(1)->getSize(), 42);
    // The second call checks that a cursor already past its end stays there.
    EXPECT_FALSE(cursor->moveNext());
    EXPECT_FALSE(cursor->moveNext());
    EXPECT_TRUE(cursor->getCurrent().isNull());

    cursor->reset();
    EXPECT_EQ(cursor->getPosition(), -1);
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getCurrent().get(), cursor->getAt(0).get());
}

}  // namespace
}  // namespace FolderSync
