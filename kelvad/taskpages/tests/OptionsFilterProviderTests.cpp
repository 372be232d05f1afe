// The write-option filter provider: the rules per project type around the writer's filter, the
// relayed change notices, and an engine that gives no relay, chain or builder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kelvad/taskpages/OptionsFilterProvider.h"
#include "vorx/engine/OptionsFilter.h"
#include "vorx/engine/OptionsFilterEntryPoints.h"

namespace {

using vorx::Ref;

// Builds a CMerivOptionsFilterProvider over a scripted state and a fake writer's provider, then
// checks which filter it creates and how change notices pass through it. SFixture shares its
// SState with the provider, so a test sets the drive, writer and project type there before calling
// Make. Make also takes three maker functions, for relay, chain and builder; replacing one with a
// failing function plays an engine that cannot supply that object. The recording chain keeps what
// is appended to it, which lets rulesOf walk from the outermost rule to the writer's filter.
struct SState final : IOptionsFilterState {
    bool drive = true;
    bool writer = true;
    std::int32_t type = 0;
    bool backup = false;
    Ref<vorx::IOptionsFilterProvider> provider;
    bool HasCurrentDrive() const override { return drive; }
    bool HasEngineWriter() const override { return writer; }
    Ref<vorx::IOptionsFilterProvider> GetWriterFilterProvider() const override { return provider; }
    std::int32_t GetProjectType() const override { return type; }
    bool IsCreatingBackup() const override { return backup; }
};

// The writer's provider: hands out one known filter and keeps its listener as the engine does.
class CWriterProvider final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProvider, vorx::kIdOptionsFilterProvider> {
public:
    vorx::IOptionsFilter* CreateFilter() override {
        // Counted before the null check, so a request that yields no filter still shows up as one
        // request.
        ++created;
        if (!filter) {
            return nullptr;
        }
        // The caller gets a reference of its own while the member keeps the first; without this
        // the caller's release would take away the fixture's filter.
        filter->AddRef();
        return filter.get();
    }
    bool AddListener(vorx::IOptionsFilterProviderListener* added) override {
        // There is one slot, so a second listener would replace the first. The reference is taken
        // before OnAttach, which keeps the listener alive during that call.
        listener = Ref<vorx::IOptionsFilterProviderListener>::share(added);
        added->OnAttach(this);
        return true;
    }
    void NotifyListeners(vorx::IOptionsFilterProvider*, std::int32_t) override {}
    bool RemoveListener(vorx::IOptionsFilterProviderListener* removed) override {
        // Counts each attempt, also one for a listener that is not held.
        ++removals;
        if (listener.get() != removed) {
            return false;
        }
        listener.reset();
        return true;
    }

    // Built from no rules at all. The rule tests recognise it by its address, and resetting it
    // plays a writer without a filter.
    Ref<vorx::IOptionsFilter> filter =
        Ref<vorx::IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter({}));
    Ref<vorx::IOptionsFilterProviderListener> listener;
    int created = 0;
    int removals = 0;
};

// A chain that shows what went into it.
class CRecordingChain final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterChain, vorx::kIdOptionsFilterChain> {
public:
    bool IsValueAllowed(std::int32_t, std::int32_t) override { return true; }
    bool GetDefaultValue(std::int32_t, std::int32_t*) override { return false; }
    bool CorrectValue(std::int32_t, std::int32_t, std::int32_t*) override { return false; }
    bool AppendFilter(vorx::IOptionsFilter* filter) override {
        // The order of appending is kept, since rulesOf expects the rule first and the inner
        // filter second. A null filter is stored too, but reported as a failure.
        filters.push_back(Ref<vorx::IOptionsFilter>::share(filter));
        return filter != nullptr;
    }
    std::int32_t GetFilterCount() override { return static_cast<std::int32_t>(filters.size()); }
    std::vector<Ref<vorx::IOptionsFilter>> filters;
};

// A successful QueryInterface gives the caller its own reference, so Release only drops the one
// from new. If the id is unknown, that Release destroys the chain.
bool recordingChain(std::int32_t id, vorx::IInterface** out) {
    auto* const chain = new CRecordingChain;
    const bool found = chain->QueryInterface(id, reinterpret_cast<void**>(out));
    chain->Release();
    return found;
}

// Has the signature shared by the three makers, so it can stand in for the relay, the chain or the
// builder.
bool refuse(std::int32_t, vorx::IInterface** out) {
    *out = nullptr;
    return false;
}

// A builder that ends its builds without a filter.
class CEmptyBuilder final
    : public vorx::CInterface_Impl<vorx::IBuildOptionsFilter, vorx::kIdBuildOptionsFilter> {
public:
    void BeginBuild() override {}
    bool AddRule(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return true; }
    // Reports success although GetFilter then returns null, so the provider has to check the
    // filter itself and not just the result of the build.
    bool EndBuild() override { return true; }
    vorx::IOptionsFilter* GetFilter() override { return nullptr; }
};

bool emptyBuilder(std::int32_t id, vorx::IInterface** out) {
    auto* const builder = new CEmptyBuilder;
    const bool found = builder->QueryInterface(id, reinterpret_cast<void**>(out));
    builder->Release();
    return found;
}

// An option control: counts the change notices it is told.
class COptionControl final : public vorx::CInterface_Impl<vorx::IOptionsFilterProviderListener,
                                                          vorx::kIdOptionsFilterProviderListener> {
public:
    void OnAttach(vorx::IInterface*) override {}
    void OnDetach(vorx::IInterface*) override {}
    void OnFilterChanged(vorx::IOptionsFilterProvider*) override { ++changes; }
    int changes = 0;
};

// Relay and builder are the engine's own, so the rules are real filters that can be asked for
// their defaults; only the chain is replaced, to keep the nesting visible.
const SOptionsFilterMakers kEngine{vorx::engine::CreateOptionsFilterProviderAndListener,
                                   recordingChain, vorx::engine::CreateBuildOptionsFilter};

struct SFixture {
    std::shared_ptr<SState> state = std::make_shared<SState>();
    Ref<CWriterProvider> writer = Ref<CWriterProvider>::adopt(new CWriterProvider);

    Ref<CMerivOptionsFilterProvider> Make(SOptionsFilterMakers makers = kEngine) {
        // Set before Create, which registers with the writer's provider straight away: the relay
        // test finds a listener there as soon as Make returns.
        state->provider = writer;
        return CMerivOptionsFilterProvider::Create(state, makers);
    }
};

// The rules of a filter from the outside in, "w" for the writer's filter at the core and "?"
// for anything else.
std::vector<std::string> rulesOf(vorx::IOptionsFilter* filter, vorx::IOptionsFilter* writer) {
    std::vector<std::string> rules;
    // Each pass peels off one chain; the cast gives null at the first filter that is not a
    // recording chain, which should be the core.
    while (auto* const chain = dynamic_cast<CRecordingChain*>(filter)) {
        if (chain->filters.size() != 2) {
            rules.emplace_back("?");
            return rules;
        }
        vorx::IOptionsFilter* const rule = chain->filters[0].get();
        std::string name = "?";
        // A rule is named after the option it has a default for: a default of 1 for option 4
        // becomes "4:1". If a rule had defaults for several of these options, the last one in this
        // order would name it.
        for (const std::int32_t option : {9, 2, 4, 5}) {
            std::int32_t value = -1;
            if (rule->GetDefaultValue(option, &value)) {
                name = std::to_string(option) + ":" + std::to_string(value);
            }
        }
        rules.push_back(name);
        filter = chain->filters[1].get();
    }
    // Compares addresses, so an equal but separate filter would show as "?".
    rules.emplace_back(filter == writer ? "w" : "?");
    return rules;
}

TEST(OptionsFilterProvider, ChainsTheRulesOfTheProjectTypeAroundTheWritersFilter) {
    struct SCase {
        std::int32_t type;
        bool backup;
        std::vector<std::string> rules;
    };
    // Rules are listed outermost first, and 9:0 always sits directly around the writer's filter.
    // Type 15 with a backup gives 4:1, 2:1, 9:0, w; without the backup flag 4:1 drops out. The
    // flag alone adds nothing for types 0 and 3.
    const SCase cases[] = {
        {0, false, {"9:0", "w"}},
        {0, true, {"9:0", "w"}},
        {27, false, {"5:2", "9:0", "w"}},
        {15, true, {"4:1", "2:1", "9:0", "w"}},
        {15, false, {"2:1", "9:0", "w"}},
        {34, false, {"2:1", "9:0", "w"}},
        {2, true, {"5:2", "4:1", "9:0", "w"}},
        {26, true, {"4:1", "9:0", "w"}},
        {3, true, {"9:0", "w"}},
    };
    for (const SCase& c : cases) {
        SFixture fixture;
        fixture.state->type = c.type;
        fixture.state->backup = c.backup;
        const auto provider = fixture.Make();
        const auto filter = Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
        ASSERT_TRUE(filter) << c.type;
        EXPECT_EQ(rulesOf(filter.get(), fixture.writer->filter.get()), c.rules)
            << "type " << c.type << " backup " << c.backup;
    }
}

TEST(OptionsFilterProvider, TheRulesRestrictTheirOptions) {
    SFixture fixture;
    fixture.state->type = 15;
    fixture.state->backup = true;
    // With the engine's chain instead of the recording one, a question to the outer filter is
    // answered by all nested rules together.
    const SOptionsFilterMakers realChain{vorx::engine::CreateOptionsFilterProviderAndListener,
                                         vorx::engine::CreateOptionsFilterChain,
                                         vorx::engine::CreateBuildOptionsFilter};
    const auto provider = fixture.Make(realChain);
    const auto filter = Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->IsAllowed(vorx::kOptionNoUnderrunProtection, 0));
    EXPECT_FALSE(filter->IsAllowed(vorx::kOptionNoUnderrunProtection, 1));
    EXPECT_FALSE(filter->IsAllowed(vorx::kOptionCacheFirst, 0));
    // The verify rule only sets a default: 1 is preferred, yet 0 stays allowed. The two options
    // checked before it each have a value that is refused.
    EXPECT_EQ(filter->GetDefault(vorx::kOptionVerify), 1);
    EXPECT_TRUE(filter->IsAllowed(vorx::kOptionVerify, 0));
    EXPECT_TRUE(filter->IsAllowed(vorx::kOptionWriteMode, 0));
}

TEST(OptionsFilterProvider, GivesNoFilterWithoutDriveWriterOrEngineObjects) {
    struct SCase {
        const char* what;
        bool drive;
        bool writer;
        bool writerFilter;
        SOptionsFilterMakers makers;
        // How often the writer's provider is asked for a filter. Without a drive or a writer it is
        // not asked at all; in the other cases it is asked once, and the failure lies in its
        // answer or in the chain or builder.
        int writerAsked;
    };
    const SCase cases[] = {
        {"no current drive", false, true, true, kEngine, 0},
        {"no engine writer", true, false, true, kEngine, 0},
        {"the writer gives no filter", true, true, false, kEngine, 1},
        {"no chain", true, true, true, {kEngine.relay, refuse, kEngine.builder}, 1},
        {"no builder", true, true, true, {kEngine.relay, kEngine.chain, refuse}, 1},
        {"a builder without filter",
         true,
         true,
         true,
         {kEngine.relay, kEngine.chain, emptyBuilder},
         1},
    };
    for (const SCase& c : cases) {
        SFixture fixture;
        fixture.state->drive = c.drive;
        fixture.state->writer = c.writer;
        if (!c.writerFilter) {
            fixture.writer->filter.reset();
        }
        const auto provider = fixture.Make(c.makers);
        EXPECT_EQ(provider->CreateFilter(), nullptr) << c.what;
        EXPECT_EQ(fixture.writer->created, c.writerAsked) << c.what;
    }
}

TEST(OptionsFilterProvider, AnswersItsTwoFaces) {
    SFixture fixture;
    const auto provider = fixture.Make();
    struct SCase {
        std::int32_t id;
        bool found;
        bool listenerFace;
    };
    // Ids 0 and 154 lead to the provider itself, 54 and 155 to the listener object registered with
    // the writer, and 153 to nothing.
    for (const SCase c : {SCase{0, true, false}, SCase{154, true, false}, SCase{54, true, true},
                          SCase{155, true, true}, SCase{153, false, false}}) {
        // Starts as a non-null marker, so the null expected after a failed query proves that the
        // query cleared it.
        void* out = reinterpret_cast<void*>(1);
        ASSERT_EQ(provider->QueryInterface(c.id, &out), c.found) << c.id;
        if (!c.found) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        auto* const face = static_cast<vorx::IInterface*>(out);
        EXPECT_EQ(out == static_cast<void*>(fixture.writer->listener.get()), c.listenerFace)
            << c.id;
        EXPECT_EQ(out == static_cast<void*>(provider.get()), !c.listenerFace) << c.id;
        // Gives back the reference the successful query added; otherwise the provider would
        // outlive the test.
        face->Release();
    }
}

TEST(OptionsFilterProvider, RelaysTheWritersChangesToItsListeners) {
    SFixture fixture;
    auto provider = fixture.Make();
    ASSERT_TRUE(fixture.writer->listener);
    const auto control = Ref<COptionControl>::adopt(new COptionControl);
    ASSERT_TRUE(provider->AddListener(control.get()));
    // Plays the writer announcing a change: the notice enters at the registered listener and
    // reaches the control through the relay. The same call after RemoveListener must leave the
    // count at 1.
    fixture.writer->listener->OnFilterChanged(fixture.writer.get());
    EXPECT_EQ(control->changes, 1);
    EXPECT_TRUE(provider->RemoveListener(control.get()));
    fixture.writer->listener->OnFilterChanged(fixture.writer.get());
    EXPECT_EQ(control->changes, 1);

    // The writer's provider goes: no more filters, and the provider lives on.
    fixture.writer->listener->OnDetach(fixture.writer.get());
    EXPECT_FALSE(provider->IsAttachedToWriter());
    EXPECT_EQ(provider->CreateFilter(), nullptr);
    // The state still reports a writer and still holds its provider, so the zero shows that being
    // detached is enough to stop a request.
    EXPECT_EQ(fixture.writer->created, 0);
}

TEST(OptionsFilterProvider, LeavesTheWriterWhenItGoes) {
    SFixture fixture;
    // Drops the only reference the test holds. The writer's reference to the listener must not
    // keep the provider alive, or the removal expected below would not happen.
    fixture.Make().reset();
    EXPECT_EQ(fixture.writer->removals, 1);
    EXPECT_FALSE(fixture.writer->listener);
}

TEST(OptionsFilterProvider, WorksWithoutRelay) {
    SFixture fixture;
    // Only the relay maker fails; chain and builder still work.
    const auto provider = fixture.Make({refuse, kEngine.chain, kEngine.builder});
    const auto control = Ref<COptionControl>::adopt(new COptionControl);
    EXPECT_FALSE(provider->AddListener(control.get()));
    // Neither a direct notice nor one from the writer has a relay to pass through, so both must
    // return quietly and leave the control's count at 0.
    provider->NotifyListeners(provider.get(), vorx::kFilterChanged);
    fixture.writer->listener->OnFilterChanged(fixture.writer.get());
    EXPECT_FALSE(provider->RemoveListener(control.get()));
    EXPECT_EQ(control->changes, 0);
    // Creating filters does not depend on the relay, which only carries notices.
    const auto filter = Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
    EXPECT_TRUE(filter);
}

}  // namespace
