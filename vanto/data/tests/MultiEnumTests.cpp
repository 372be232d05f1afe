#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Exception.h"
#include "vanto/data/EmptyEnum.h"
#include "vanto/data/MultiEnum.h"

namespace vanto {
namespace {

class CItem : public CObject {
public:
    explicit CItem(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

P<IArray> arrayOf(const std::vector<P<CItem>>& items) {
    P<IArray> array = CArray::create(10);
    for (const P<CItem>& item : items) {
        array->add(item.get());
    }
    return array;
}

std::string nameOf(const IBase* object) {
    const auto* item = dynamic_cast<const CItem*>(object);
    return item ? item->name() : "?";
}

// An enumeration of an array that does not tell its count.
class CUncountedEnum : public CObject, public IEnum {
public:
    explicit CUncountedEnum(P<IEnum> inner) : m_inner(std::move(inner)) {}
    bool hasMore() const override { return m_inner->hasMore(); }
    std::int32_t getCount() const override { return -1; }
    PC<IBase> nextConst() override { return m_inner->nextConst(); }
    P<IBase> next() override { return m_inner->next(); }
    void reset() override { m_inner->reset(); }

private:
    P<IEnum> m_inner;
};

// Both concatenations behind one set of calls.
struct Concatenation {
    std::function<void(const P<IArray>&)> add;
    std::function<void(const P<IArray>&)> addUncounted;
    std::function<bool()> hasMore;
    std::function<std::int32_t()> getCount;
    std::function<std::string()> next;
    std::function<void()> reset;
    const IBase* object;
};

Concatenation multi(const P<CMultiEnum>& e) {
    return {[e](const P<IArray>& a) { e->addSubEnum(a->createEnum()); },
            [e](const P<IArray>& a) { e->addSubEnum(newObject<CUncountedEnum>(a->createEnum())); },
            [e] { return e->hasMore(); },
            [e] { return e->getCount(); },
            [e] { return nameOf(e->next().get()); },
            [e] { e->reset(); },
            static_cast<const IBase*>(e.get())};
}

Concatenation constMulti(const P<CConstMultiEnum>& e) {
    return {[e](const P<IArray>& a) { e->addSubEnum(a->createConstEnum()); },
            [e](const P<IArray>& a) { e->addSubEnum(newObject<CUncountedEnum>(a->createEnum())); },
            [e] { return e->hasMore(); },
            [e] { return e->getCount(); },
            [e] { return nameOf(e->nextConst().get()); },
            [e] { e->reset(); },
            static_cast<const IBase*>(e.get())};
}

std::vector<std::string> readAll(const Concatenation& c) {
    std::vector<std::string> names;
    while (c.hasMore()) {
        names.push_back(c.next());
    }
    return names;
}

class MultiEnum : public testing::TestWithParam<bool> {
protected:
    // A new concatenation of the kind under test, kept alive by the test.
    Concatenation make() {
        if (GetParam()) {
            m_keep = CConstMultiEnum::create();
            return constMulti(P<CConstMultiEnum>(strictCast<CConstMultiEnum>(m_keep.get())));
        }
        m_keep = CMultiEnum::create();
        return multi(P<CMultiEnum>(strictCast<CMultiEnum>(m_keep.get())));
    }

    const P<CItem> a = newObject<CItem>("a");
    const P<CItem> b = newObject<CItem>("b");
    const P<CItem> c = newObject<CItem>("c");

private:
    P<IBase> m_keep;
};

TEST_P(MultiEnum, SkipsEmptyPartsAndEndsWithTheEndOfEnumError) {
    const Concatenation e = make();
    e.add(arrayOf({}));
    e.add(arrayOf({a, b}));
    e.add(arrayOf({}));
    e.add(arrayOf({c}));
    e.add(arrayOf({}));
    EXPECT_EQ(e.getCount(), 3);
    EXPECT_EQ(readAll(e), (std::vector<std::string>{"a", "b", "c"}));
    try {
        e.next();
        ADD_FAILURE() << "no end-of-enumeration error";
    } catch (const CEndOfEnumError& error) {
        EXPECT_EQ(error.getObject().get(), e.object);
    }
    EXPECT_FALSE(e.hasMore());
    EXPECT_THROW(e.next(), CEndOfEnumError);
}

TEST_P(MultiEnum, WithoutPartsIsEmpty) {
    const Concatenation e = make();
    EXPECT_FALSE(e.hasMore());
    EXPECT_EQ(e.getCount(), 0);
    EXPECT_THROW(e.next(), CEndOfEnumError);
}

// Resetting starts every part anew, so the elements come again, also after the end.
TEST_P(MultiEnum, ResetStartsThePartsAgain) {
    const Concatenation e = make();
    e.add(arrayOf({a}));
    e.add(arrayOf({b, c}));
    EXPECT_EQ(readAll(e), (std::vector<std::string>{"a", "b", "c"}));
    e.reset();
    EXPECT_TRUE(e.hasMore());
    EXPECT_EQ(readAll(e), (std::vector<std::string>{"a", "b", "c"}));
    e.reset();
    EXPECT_EQ(e.next(), "a");
    EXPECT_EQ(e.next(), "b");
    e.reset();
    EXPECT_EQ(readAll(e), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_P(MultiEnum, CountIsUnknownForGoodOnceAPartDoesNotKnowIt) {
    const Concatenation e = make();
    e.add(arrayOf({a}));
    e.addUncounted(arrayOf({b}));
    e.add(arrayOf({c}));
    EXPECT_EQ(e.getCount(), -1);
    EXPECT_EQ(readAll(e), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_P(MultiEnum, AddingAfterTheFirstCallIsRefused) {
    const struct {
        const char* call;
        std::function<void(const Concatenation&)> run;
    } calls[] = {
        {"hasMore", [](const Concatenation& e) { e.hasMore(); }},
        {"getCount", [](const Concatenation& e) { e.getCount(); }},
        {"next", [](const Concatenation& e) { e.next(); }},
        {"reset", [](const Concatenation& e) { e.reset(); }},
    };
    const std::string expectedReason =
        GetParam() ? "No more sub enums can be added to a multi enum after one of its IConstEnum "
                     "methods has been called."
                   : "No more sub enums can be added to a multi enum after one of its IEnum "
                     "methods has been called.";
    for (const auto& call : calls) {
        SCOPED_TRACE(call.call);
        const Concatenation e = make();
        e.add(arrayOf({a}));
        call.run(e);
        try {
            e.add(arrayOf({b}));
            ADD_FAILURE() << "no error";
        } catch (const CInvalidObjectStateError& error) {
            EXPECT_EQ(error.getReason().toStdString(), expectedReason);
            EXPECT_EQ(error.getObject().get(), e.object);
        }
        e.reset();
        EXPECT_EQ(e.getCount(), 1);
        EXPECT_EQ(readAll(e), std::vector<std::string>{"a"});
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, MultiEnum, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Const" : "Mutable";
                         });

TEST(EmptyEnum, HasNothingToGive) {
    const P<CEmptyEnum> e = newObject<CEmptyEnum>();
    EXPECT_FALSE(e->hasMore());
    EXPECT_EQ(e->getCount(), 0);
    e->reset();
    try {
        e->next();
        ADD_FAILURE() << "no error";
    } catch (const CEndOfEnumError& error) {
        EXPECT_EQ(error.getObject().get(), static_cast<const IBase*>(e.get()));
    }
    EXPECT_THROW(e->nextConst(), CEndOfEnumError);
}

}  // namespace
}  // namespace vanto
