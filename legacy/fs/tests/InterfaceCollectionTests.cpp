/*
 * Checks enumerators over lists of reference-counted objects and the sorting of write speeds,
 * mostly by reading reference counts. The holder references each element, and a clone of it keeps
 * that holder alive; the range enumerator references an owner object instead. Next returns a new
 * reference that the test adopts, so each count below is exact only after those have been dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "legacy/fs/InterfaceCollections.h"
#include "legacy/fs/WriteSpeedDescriptor.h"

using vorx::Ref;

namespace {

using Speed = vorx::IWriteSpeedDescriptor;

// Release returns the count that remains, so adding and releasing one reference reads the count
// without changing it.
int32_t refs(Speed* s) {
    s->AddRef();
    return s->Release();
}

// The fixture owns one reference to each speed, so a count of 1 means that nobody else holds it.
class Collections : public ::testing::Test {
protected:
    void SetUp() override {
        for (const double kbs : {1000.0, 2000.0, 3000.0}) {
            speeds.push_back(new CWriteSpeedDescriptor(1, kbs));
        }
    }
    void TearDown() override {
        for (Speed* s : speeds) {
            s->Release();
        }
    }
    std::vector<Speed*> speeds;
};

TEST_F(Collections, HolderWalksItsElementsAndReferencesThem) {
    auto e = Ref<vorx::IEnum>::adopt(new CEnumInterfaceCollHolder<Speed>(speeds, nullptr));
    // One reference belongs to the fixture and one to the holder.
    EXPECT_EQ(refs(speeds[0]), 2);
    EXPECT_EQ(e->GetCount(), 3);
    for (const double kbs : {1000.0, 2000.0, 3000.0}) {
        ASSERT_TRUE(e->HasMore());
        auto s = Ref<Speed>::adopt(static_cast<Speed*>(e->Next(vorx::kIdWriteSpeedDescriptor)));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetSpeedKBs(), kbs);
    }
    EXPECT_FALSE(e->HasMore());
    EXPECT_EQ(e->Next(vorx::kIdWriteSpeedDescriptor), nullptr);
    e->Reset();
    EXPECT_TRUE(e->HasMore());
    // An id the element does not answer gives none but still moves on.
    EXPECT_EQ(e->Next(vorx::kIdFile), nullptr);
    auto second = Ref<Speed>::adopt(static_cast<Speed*>(e->Next(vorx::kIdInterface)));
    // The refused id used up the first element, so the next call gives the second.
    EXPECT_EQ(second.get(), speeds[1]);
    EXPECT_TRUE(vorx::query<vorx::IEnum>(e.get(), vorx::kIdEnum));
    EXPECT_FALSE(vorx::query<vorx::IEnum>(e.get(), vorx::kIdWriteSpeedDescriptor));
    second.reset();
    e.reset();
    EXPECT_EQ(refs(speeds[0]), 1);
}

TEST_F(Collections, EmptyHolder) {
    const std::vector<Speed*> none;
    auto e = Ref<vorx::IEnum>::adopt(new CEnumInterfaceCollHolder<Speed>(none, nullptr));
    EXPECT_EQ(e->GetCount(), 0);
    EXPECT_FALSE(e->HasMore());
    EXPECT_EQ(e->Next(vorx::kIdInterface), nullptr);
}

TEST_F(Collections, ACloneOutlivesItsHolderAndContinuesWhereItWas) {
    auto holder = Ref<vorx::IEnum>::adopt(new CEnumInterfaceCollHolder<Speed>(speeds, nullptr));
    // The temporaries release their elements immediately; the two calls only move the position to
    // the third element.
    Ref<Speed>::adopt(static_cast<Speed*>(holder->Next(vorx::kIdInterface)));
    Ref<Speed>::adopt(static_cast<Speed*>(holder->Next(vorx::kIdInterface)));
    auto clone = Ref<vorx::IEnum>::adopt(holder->Clone());
    holder.reset();
    EXPECT_EQ(refs(speeds[2]), 2);  // still held by the holder, which the clone keeps
    // The count covers the whole list, not what is left after the position.
    EXPECT_EQ(clone->GetCount(), 3);
    auto third = Ref<Speed>::adopt(static_cast<Speed*>(clone->Next(vorx::kIdInterface)));
    EXPECT_EQ(third.get(), speeds[2]);
    EXPECT_FALSE(clone->HasMore());
    // Reset goes back to the start of the list, not to where the clone was made.
    clone->Reset();
    auto first = Ref<Speed>::adopt(static_cast<Speed*>(clone->Next(vorx::kIdInterface)));
    EXPECT_EQ(first.get(), speeds[0]);
    third.reset();
    first.reset();
    clone.reset();
    EXPECT_EQ(refs(speeds[2]), 1);
}

TEST_F(Collections, ARangeEnumeratorReferencesItsOwnerAndItsClonesDoToo) {
    auto owner = Ref<Speed>::adopt(new CWriteSpeedDescriptor(0, 176));
    // The range leaves out the first speed, so the count is 2 and the walk starts at speeds[1].
    auto e = Ref<vorx::IEnum>::adopt(
        new CEnumInterfaceColl<Speed>(speeds.cbegin() + 1, speeds.cend(), owner.get()));
    EXPECT_EQ(refs(owner.get()), 2);
    EXPECT_EQ(e->GetCount(), 2);
    auto clone = Ref<vorx::IEnum>::adopt(e->Clone());
    // The owner is now held by the test, the enumerator and its clone.
    EXPECT_EQ(refs(owner.get()), 3);
    e.reset();
    auto s = Ref<Speed>::adopt(static_cast<Speed*>(clone->Next(vorx::kIdInterface)));
    EXPECT_EQ(s.get(), speeds[1]);
    clone.reset();
    EXPECT_EQ(refs(owner.get()), 1);
}

TEST(WriteSpeeds, SpeedInMultiplesOfTheMediumsUnit) {
    struct Case {
        int32_t discType;
        double kbs;
        double x;
    };
    // The unit depends on the disc type: 17984 / 4 = 4496 for type 14, 22160 / 16 = 1385 for type
    // 5, and 176 for type 1.
    for (const Case c : {Case{14, 17984, 4.0}, Case{1, 7056, 7056.0 / 176}, Case{5, 22160, 16.0},
                         Case{18, 2770, 2.0}, Case{16, 8992, 2.0}}) {
        auto s = Ref<Speed>::adopt(new CWriteSpeedDescriptor(c.discType, c.kbs));
        EXPECT_EQ(s->GetDiscType(), c.discType);
        EXPECT_DOUBLE_EQ(s->GetSpeedKBs(), c.kbs);
        EXPECT_DOUBLE_EQ(s->GetSpeedX(), c.x) << c.discType;
        EXPECT_TRUE(vorx::query<Speed>(s.get(), vorx::kIdWriteSpeedDescriptor));
        EXPECT_FALSE(vorx::query<Speed>(s.get(), vorx::kIdEnum));
    }
    auto cd = Ref<Speed>::adopt(new CWriteSpeedDescriptor(1, 7056));
    EXPECT_NEAR(cd->GetSpeedX(), 40.09, 0.005);
}

TEST(WriteSpeeds, ListsAreFastestFirstWithoutEqualSpeeds) {
    std::vector<Speed*> list;
    for (const double kbs : {2770.0, 11080.0, 2770.0, 5540.0, 11080.0}) {
        list.push_back(new CWriteSpeedDescriptor(5, kbs));
    }
    // This is the second of the two 2770 entries. The extra reference keeps it alive so that its
    // count can be read after sorting.
    Speed* duplicate = list[2];
    duplicate->AddRef();
    SortWriteSpeedDescriptors(list);
    std::vector<double> order;
    for (Speed* s : list) {
        order.push_back(s->GetSpeedKBs());
    }
    EXPECT_EQ(order, (std::vector<double>{11080.0, 5540.0, 2770.0}));
    // A result of 0 proves two things: the list released the entry it dropped, and of equal speeds
    // the earlier one stays.
    EXPECT_EQ(duplicate->Release(), 0);  // the list let go of the dropped one
    for (Speed* s : list) {
        s->Release();
    }
}

}  // namespace
