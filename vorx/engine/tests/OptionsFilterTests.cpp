/*
 * Tests the filters that tell, for each write option, which values are allowed, which is the
 * default and what a refused value is corrected to. Filters are made from restrictions directly,
 * from the rules of a builder, or by chaining other filters, and one helper turns the three
 * answers into a short string that the tables compare. The last test covers the relay that passes
 * a provider's notices on to its listeners. Builder, chain and relay are reached through exported
 * entry points, as a host would reach them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vorx/EntryPoints.h"
#include "vorx/Writer.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/OptionsFilter.h"

namespace {

using vorx::IOptionsFilter;
using vorx::Ref;
using vorx::engine::OptionRestrictions;

using CreateFn = bool (*)(int32_t, vorx::IInterface**);

// The engine object the named entry point makes, asked as id.
template <class T>
Ref<T> create(const char* entryPoint, int32_t id) {
    // The entry points can be found only after the engine has put them into the name table.
    vorx::engine::install();
    const auto fn =
        reinterpret_cast<CreateFn>(vorx::findExportedName(vorx::exportedNames(), entryPoint));
    vorx::IInterface* out = nullptr;
    // A missing entry point and a refused id both give an empty reference, and a test below relies
    // on that to check an id the builder does not answer.
    if (!fn || !fn(id, &out)) {
        return {};
    }
    // The cast checks nothing, so T has to be the interface that the id stands for.
    return Ref<T>::adopt(static_cast<T*>(out));
}

// A rule filter made the way the program's provider makes it.
Ref<IOptionsFilter> rule(int32_t a, int32_t b, int32_t c, int32_t d) {
    const auto builder =
        create<vorx::IBuildOptionsFilter>("VORX_Project_CreateBuildOptionsFilter", 147);
    // Rules are accepted only between BeginBuild and EndBuild, and the filter is fetched after the
    // build has ended.
    builder->BeginBuild();
    // The arguments are the option, its lowest and highest value, and the default: 5, 2, 3, 2
    // allows 2 to 3 for option 5 and proposes 2.
    EXPECT_TRUE(builder->AddRule(a, b, c, d));
    EXPECT_TRUE(builder->EndBuild());
    return Ref<IOptionsFilter>::adopt(builder->GetFilter());
}

// The chain of a rule around inner: the rule first, the inner filter after it.
Ref<IOptionsFilter> around(Ref<IOptionsFilter> ruleFilter, Ref<IOptionsFilter> inner) {
    const auto chain =
        create<vorx::IOptionsFilterChain>("VORX_Project_CreateOptionsFilterChain", 101);
    EXPECT_TRUE(chain);
    // The order counts for the default: the outer rule's default is preferred to that of the inner
    // filter.
    chain->AppendFilter(ruleFilter.get());
    chain->AppendFilter(inner.get());
    return Ref<IOptionsFilter>(chain);
}

// A writer's filter for a CD writer that writes track at once only, at 4x..24x.
Ref<IOptionsFilter> writerFilter() {
    OptionRestrictions r;
    // Modes 1 and 3 are separate ranges, so 2 between them is refused, as is 0.
    r[vorx::kOptionWriteMode].Allow(1, 1);
    r[vorx::kOptionWriteMode].Allow(3, 3);
    r[vorx::kOptionWriteMode].SetDefault(1);
    r[vorx::kOptionWriteSpeed].Allow(0, 0);
    // Each speed is a range of a single value, so 2000 is refused although it lies between 1411
    // and 2822.
    for (const int32_t speed : {706, 1411, 2822, 4234}) {
        r[vorx::kOptionWriteSpeed].Allow(speed, speed);
    }
    r[vorx::kOptionWriteSpeed].SetDefault(0);
    r[vorx::kOptionVerify].Allow(0, 1);
    r[vorx::kOptionVerify].SetDefault(0);
    return Ref<IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter(std::move(r)));
}

// "allowed, default, corrected" of one option and value; "-" where the filter gives none.
std::string judge(IOptionsFilter* filter, int32_t option, int32_t value) {
    int32_t def = 0;
    int32_t corrected = 0;
    std::string out = filter->IsValueAllowed(option, value) ? "yes" : "no";
    out += filter->GetDefaultValue(option, &def) ? " " + std::to_string(def) : " -";
    // There is no correction for a value that is already allowed, nor when nothing allowed is
    // left, so both cases end in "-".
    out += filter->CorrectValue(option, value, &corrected) ? " " + std::to_string(corrected) : " -";
    return out;
}

TEST(OptionFilters, RulesAndChainsAsTheProgramBuildsThem) {
    const auto writer = writerFilter();
    const auto audio = around(rule(9, 0, 0, 0), writer);
    // The chains nest: the rule for option 4 comes first, then the one for option 2, then the
    // audio chain with its rule for option 9 and the writer's filter.
    const auto backup = around(rule(4, 0, 1, 1), around(rule(2, 1, 1, 1), audio));
    // The rule allows 2 to 3 and the writer 1 and 3, so only 3 remains. It is expected as default
    // and correction, although the rule proposes 2 and the writer 1.
    const auto music = around(rule(5, 2, 3, 2), audio);

    struct Case {
        const char* name;
        IOptionsFilter* filter;
        int32_t option;
        int32_t value;
        const char* expected;  // allowed, default, correction
    };
    // A refused value goes to the default when that is allowed, not to the nearest value: speed
    // 2000 becomes 0, although 1411 is closer.
    const Case cases[] = {
        {"option the writer leaves free", writer.get(), 1, 1, "yes - -"},
        {"write mode of the drive", writer.get(), 5, 1, "yes 1 -"},
        {"disc at once refused, default given", writer.get(), 5, 0, "no 1 1"},
        {"finalizing disc at once to track at once", writer.get(), 5, 2, "no 1 1"},
        {"speed the medium has", writer.get(), 14, 2822, "yes 0 -"},
        {"speed between two goes to the default", writer.get(), 14, 2000, "no 0 0"},
        {"rule 9 forces underrun protection", audio.get(), 9, 1, "no 0 0"},
        {"rule 9 leaves the write mode to the writer", audio.get(), 5, 3, "yes 1 -"},
        {"backup caches first", backup.get(), 2, 0, "no 1 1"},
        {"backup verifies by default", backup.get(), 4, 0, "yes 1 -"},
        {"music disc finalizes", music.get(), 5, 1, "no 3 3"},
        {"music disc track at once finalizing", music.get(), 5, 3, "yes 3 -"},
        {"music disc leaves the speed", music.get(), 14, 1411, "yes 0 -"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judge(c.filter, c.option, c.value), c.expected) << c.name;
    }
}

// Allow adds a range to those allowed and Restrict cuts them down to their overlap with its range.
// Without either, any value passes.
TEST(OptionFilters, RestrictionsCombineAndCorrectToTheNearest) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> allow;     // ranges allowed
        std::vector<std::pair<int32_t, int32_t>> restrict;  // then kept within
        std::optional<int32_t> def;
        int32_t value;
        const char* expected;
    };
    // With 10 to 20 and 40 to 50 allowed, 28 is 8 away from 20 and 12 from 40, so it becomes 20;
    // 33 is 13 and 7 away, so it becomes 40. Where 5 to 10 remains, 3 goes to the default 7, not
    // to the nearer 5. A default of 5 outside 0 to 1 is still reported, but 9 is corrected to 1.
    const Case cases[] = {
        {"unrestricted allows all", {}, {}, std::nullopt, 12345, "yes - -"},
        {"adjacent ranges merge", {{0, 1}, {2, 3}}, {}, std::nullopt, 2, "yes - -"},
        {"nearest below", {{10, 20}, {40, 50}}, {}, std::nullopt, 28, "no - 20"},
        {"nearest above", {{10, 20}, {40, 50}}, {}, std::nullopt, 33, "no - 40"},
        {"tie goes to the lower", {{10, 20}, {40, 50}}, {}, std::nullopt, 30, "no - 20"},
        {"restriction intersects", {{0, 10}}, {{5, 20}}, 7, 3, "no 7 7"},
        {"a default outside the range is not used", {{0, 1}}, {}, 5, 9, "no 5 1"},
        {"nothing left allows nothing", {{0, 1}}, {{5, 6}}, std::nullopt, 0, "no - -"},
    };
    for (const Case& c : cases) {
        OptionRestrictions r;
        for (const auto& [lo, hi] : c.allow) {
            r[1].Allow(lo, hi);
        }
        for (const auto& [lo, hi] : c.restrict) {
            r[1].Restrict(lo, hi);
        }
        if (c.def) {
            r[1].SetDefault(*c.def);
        }
        const auto filter = Ref<IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter(r));
        EXPECT_EQ(judge(filter.get(), 1, c.value), c.expected) << c.name;
    }
}

TEST(OptionFilters, BuilderRefusesBadRulesAndRulesOfOneOptionIntersect) {
    const auto builder =
        create<vorx::IBuildOptionsFilter>("VORX_Project_CreateBuildOptionsFilter", 147);
    ASSERT_TRUE(builder);
    EXPECT_FALSE(builder->AddRule(5, 0, 3, 0)) << "outside a build";
    EXPECT_FALSE(Ref<IOptionsFilter>::adopt(builder->GetFilter())) << "nothing built yet";
    builder->BeginBuild();
    // A refused rule does not end the build; the rules after it are still accepted.
    EXPECT_FALSE(builder->AddRule(5, 3, 2, 2)) << "lowest above highest";
    EXPECT_FALSE(builder->AddRule(5, 0, 1, 2)) << "default outside the range";
    // This rule and the next leave 1 to 2. The default 1 of the first is kept, since the second
    // one's 3 is outside what remains; so 3 is corrected to 1, not to the nearer 2.
    EXPECT_TRUE(builder->AddRule(5, 0, 2, 1));
    EXPECT_TRUE(builder->AddRule(5, 1, 3, 3));
    EXPECT_TRUE(builder->EndBuild());
    // The first call closed the build, so there is none left to end.
    EXPECT_FALSE(builder->EndBuild());
    const auto filter = Ref<IOptionsFilter>::adopt(builder->GetFilter());
    ASSERT_TRUE(filter);
    EXPECT_EQ(judge(filter.get(), 5, 0), "no 1 1");
    EXPECT_EQ(judge(filter.get(), 5, 3), "no 1 1");
    EXPECT_EQ(judge(filter.get(), 5, 2), "yes 1 -");
    EXPECT_EQ(filter->GetDefault(4), 0) << "an option without a rule has no default";
    EXPECT_TRUE(filter->IsAllowed(4, 77));

    EXPECT_FALSE(create<vorx::IInterface>("VORX_Project_CreateBuildOptionsFilter", 153))
        << "an id the builder does not answer";
}

// Counts what a provider tells it.
class ProviderListener final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProviderListener, 155> {
public:
    std::vector<std::string> calls;
    // When set, the listener leaves this relay during its first change notice. The pointer holds
    // no reference, so the relay has to outlive its use.
    vorx::IOptionsFilterRelay* removeFrom = nullptr;
    void OnAttach(vorx::IInterface* p) override { note("attached", p); }
    void OnDetach(vorx::IInterface* p) override { note("detached", p); }
    void OnFilterChanged(vorx::IOptionsFilterProvider* p) override {
        note("changed", p);
        if (removeFrom) {
            removeFrom->RemoveListener(this);  // a listener may leave while it is told
        }
    }

private:
    // Marks a notice without a provider, so the expected lists also show that null was passed
    // through.
    void note(const char* what, vorx::IInterface* p) {
        calls.push_back(std::string(what) + (p ? "" : " (none)"));
    }
};

TEST(OptionFilters, RelayPassesNoticesToItsListeners) {
    const auto relay = create<vorx::IOptionsFilterRelay>(
        "VORX_Project_CreateOptionsFilterProviderAndListener", 156);
    ASSERT_TRUE(relay);
    const auto first = Ref<ProviderListener>::adopt(new ProviderListener);
    const auto second = Ref<ProviderListener>::adopt(new ProviderListener);
    EXPECT_TRUE(relay->AddListener(first.get()));
    // A listener that is already registered is refused, so it is not told twice.
    EXPECT_FALSE(relay->AddListener(first.get()));
    EXPECT_TRUE(relay->AddListener(second.get()));
    second->removeFrom = relay.get();

    // This kind of notice reaches the listeners as OnAttach.
    relay->NotifyListeners(nullptr, vorx::kProviderAttached);
    relay->FireFilterChanged(nullptr);
    relay->FireFilterChanged(nullptr);  // second left during the first notice

    // Registered with another provider, the relay's listener face passes filter changes on.
    const auto face =
        vorx::query<vorx::IOptionsFilterProviderListener>(relay.get(), vorx::kIdBaseListener);
    ASSERT_TRUE(face);
    // The detach is not passed on: no "detached" line is expected in either list. The filter
    // change after it is.
    face->OnDetach(nullptr);
    face->OnFilterChanged(nullptr);

    // The first listener gets the attach notice, two changes fired directly and one through the
    // listener face. The second gets the attach notice and one change, because it left during that
    // one, and its leaving must not cost the first any notice.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"attached (none)", "changed (none)",
                                                      "changed (none)", "changed (none)"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"attached (none)", "changed (none)"}));
    EXPECT_EQ(relay->GetListenerCount(), 1);
    EXPECT_TRUE(relay->RemoveListener(first.get()));
    // The relay has given its reference back, so only the test's own is left.
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_FALSE(vorx::query<vorx::IInterface>(relay.get(), 153));
}

}  // namespace
