#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/win32/ItemIDList.h"

namespace vanto::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record of the given payload: its size field, then the bytes.
Bytes record(const Bytes& payload) {
    const std::size_t size = payload.size() + 2;
    Bytes bytes{static_cast<std::uint8_t>(size & 0xFF), static_cast<std::uint8_t>(size >> 8)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A list of the records with its terminator.
Bytes listOf(const std::vector<Bytes>& records) {
    Bytes bytes;
    for (const Bytes& r : records) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

P<CItemIDList> make(const std::vector<Bytes>& records) {
    Bytes bytes = listOf(records);
    return CItemIDList::create(bytes.data(), true);
}

Bytes bytesOf(const CItemIDList& list) {
    return list.isNull() ? Bytes{} : Bytes(list.get(), list.get() + list.getSize());
}

const Bytes kA = record({0x1F, 0x50});
const Bytes kB = record({0x31, 0x00, 0x61, 0x62, 0x63});
const Bytes kC = record(Bytes(300, 0x7E));  // a size above one byte

TEST(ItemIDList, NullEmptyAndWalkingTheRecords) {
    const CItemIDList none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none.isDesktop());
    EXPECT_EQ(none.getSize(), 0u);
    EXPECT_EQ(none.getFirstItem(), nullptr);

    const P<CItemIDList> desktop = make({});
    EXPECT_TRUE(desktop->isDesktop());
    EXPECT_EQ(desktop->getSize(), 2u);
    EXPECT_EQ(desktop->getFirstItem(), nullptr);

    const P<CItemIDList> three = make({kA, kB, kC});
    EXPECT_EQ(three->getSize(), kA.size() + kB.size() + kC.size() + 2);
    EXPECT_EQ(three->getItemCount(), 3);
    const std::uint8_t* item = three->getFirstItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Bytes(item, item + itemIDSize(item)), kA);
    item = CItemIDList::nextItem(item);
    EXPECT_EQ(Bytes(item, item + itemIDSize(item)), kB);
    item = CItemIDList::nextItem(item);
    EXPECT_EQ(Bytes(item, item + itemIDSize(item)), kC);
    EXPECT_EQ(CItemIDList::nextItem(item), nullptr);
}

TEST(ItemIDList, CopiesAndAdoptedBlocks) {
    Bytes source = listOf({kA, kB});
    const P<CItemIDList> copy = CItemIDList::create(source.data(), true);
    source[2] = 0xEE;  // the copy does not see changes of the source
    EXPECT_EQ(bytesOf(*copy), listOf({kA, kB}));

    const Bytes wanted = listOf({kB});
    std::uint8_t* const block = allocateItemIDList(wanted.size());
    std::copy(wanted.begin(), wanted.end(), block);
    const P<CItemIDList> adopted = CItemIDList::create(block, false);
    EXPECT_EQ(adopted->get(), block);
    EXPECT_EQ(bytesOf(*adopted), wanted);

    const P<CItemIDList> other = newObject<CItemIDList>(*adopted);
    EXPECT_NE(other->get(), adopted->get());
    EXPECT_TRUE(*other == *adopted);
    other->assign(*copy);
    EXPECT_EQ(bytesOf(*other), listOf({kA, kB}));
    other->set(nullptr);
    EXPECT_TRUE(other->isNull());
}

TEST(ItemIDList, AppendsRecordsAndLists) {
    CItemIDList list;
    list.append(kA.data());  // a null list grows into a list of one record
    EXPECT_EQ(bytesOf(list), listOf({kA}));
    list.append(kC.data());
    EXPECT_EQ(bytesOf(list), listOf({kA, kC}));
    list.appendList(*make({kB, kB}));
    EXPECT_EQ(bytesOf(list), listOf({kA, kC, kB, kB}));
    list.appendList(*make({}));
    EXPECT_EQ(bytesOf(list), listOf({kA, kC, kB, kB}));
    list.appendList(list);
    EXPECT_EQ(list.getItemCount(), 8);
}

TEST(ItemIDList, RemovesTheLastRecordUntilTheDesktop) {
    const P<CItemIDList> list = make({kA});
    EXPECT_TRUE(list->removeLast());
    EXPECT_TRUE(list->isDesktop());
    EXPECT_FALSE(list->removeLast());
    EXPECT_FALSE(CItemIDList().removeLast());

    const P<CItemIDList> longer = make({kA, kC, kB});
    EXPECT_TRUE(longer->removeLast());
    EXPECT_EQ(bytesOf(*longer), listOf({kA, kC}));
}

TEST(ItemIDList, SplitsIntoParentAndLastRecord) {
    const auto [parent, child] = make({kA, kB})->split();
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(bytesOf(*parent), listOf({kA}));
    EXPECT_EQ(bytesOf(*child), listOf({kB}));

    const auto [noParent, desktop] = make({})->split();
    EXPECT_EQ(noParent, nullptr);
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->isDesktop());

    const auto [nullParent, nullChild] = CItemIDList().split();
    EXPECT_EQ(nullParent, nullptr);
    EXPECT_TRUE(nullChild->isNull());

    const auto [root, only] = make({kC})->split();
    EXPECT_TRUE(root->isDesktop());
    EXPECT_EQ(bytesOf(*only), listOf({kC}));
}

}  // namespace
}  // namespace vanto::win32
