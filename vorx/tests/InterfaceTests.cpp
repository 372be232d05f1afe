/*
 * Runs the same reference rules over a probe built on each of the two interface base templates,
 * then puts the locked one under four threads. A new object starts with one reference, owned by
 * its maker, and each successful query adds one that has to be released. Destruction is read from
 * a flag outside the object, which can't be asked once it is gone.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "vorx/Interface.h"

namespace {

class IProbe : public vorx::IInterface {
public:
    virtual int value() = 0;
};

// The base is a parameter so that one probe serves both ways of counting.
template <class Base>
class Probe final : public Base {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    int value() override { return 7; }

private:
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};

using PlainProbe = Probe<vorx::CInterface_Impl<IProbe, 77>>;
using LockedProbe = Probe<vorx::CThreadSafeInterface_Impl<IProbe, 77>>;

template <class T>
class ReferenceRules : public ::testing::Test {};
using ProbeKinds = ::testing::Types<PlainProbe, LockedProbe>;
TYPED_TEST_SUITE(ReferenceRules, ProbeKinds);

TYPED_TEST(ReferenceRules, CountsQueriesAndDestroysAtTheLastRelease) {
    bool destroyed = false;
    auto* probe = new TypeParam(&destroyed);
    EXPECT_EQ(probe->refCount(), 1);
    EXPECT_EQ(probe->AddRef(), 2);

    // Id 0 and the interface's own id 77 give the same pointer; the count goes from 2 to 3 and
    // back.
    for (const int32_t id : {0, 77}) {
        void* out = nullptr;
        ASSERT_TRUE(probe->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, static_cast<IProbe*>(probe));
        EXPECT_EQ(probe->refCount(), 3);
        EXPECT_EQ(static_cast<IProbe*>(out)->Release(), 2);
    }
    for (const int32_t id : {1, 12, 76, -5}) {
        // Starts non-null to show that a refused query clears it; the count stays at 2.
        void* out = probe;
        EXPECT_FALSE(probe->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(probe->refCount(), 2);
    }

    EXPECT_EQ(probe->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(probe->Release(), 0);
    EXPECT_TRUE(destroyed);
}

TYPED_TEST(ReferenceRules, RefAdoptsSharesAndQueries) {
    bool destroyed = false;
    {
        auto owner = vorx::Ref<IProbe>::adopt(new TypeParam(&destroyed));
        auto shared = vorx::Ref<IProbe>::share(owner.get());
        // One reference is owner's, one shared's, and this makes the third.
        EXPECT_EQ(owner->AddRef(), 3);
        owner->Release();
        auto asked = vorx::query<IProbe>(owner.get(), 77);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->value(), 7);
        EXPECT_FALSE(vorx::query<IProbe>(owner.get(), 78));
        shared.reset();
        asked.reset();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ReferenceRules, TheLockedCountSurvivesConcurrentUse) {
    bool destroyed = false;
    auto* probe = new LockedProbe(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([probe] {
            // The maker's reference keeps the count at 1 or more, so no Release here destroys the
            // probe. A lost update would leave a final count other than 1.
            for (int i = 0; i < 20000; ++i) {
                probe->AddRef();
                probe->Release();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(probe->refCount(), 1);
    EXPECT_FALSE(destroyed);
    probe->Release();
    EXPECT_TRUE(destroyed);
}

}  // namespace
