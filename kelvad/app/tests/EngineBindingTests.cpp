/*
 * Checks how CEngineBinding turns a table of names and addresses into callable entry points, and
 * what its answers look like once bound. The tests bind either the component's own table or an
 * edited NameTable copy, so a missing name or a substituted function can be tried without touching
 * the real table. Disc answers are compared with direct VORX_ calls or fixed figures, with care
 * for units: some methods count sectors, others bytes of 2048 per sector. Managers and default
 * factories reach process-wide state, so the tests that register defaults clear the area managers
 * before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <algorithm>

#include "kelvad/app/EngineBinding.h"
#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/SoundStream.h"

using vorx::Ref;

namespace {

// The component's name table with changes: names left out, addresses replaced.
class NameTable {
public:
    // Copies the entries into a vector of its own, so later edits stay local to one test. Begin
    // and end come from two calls, which relies on both returning the same range.
    NameTable() : m_names(vorx::exportedNames().begin(), vorx::exportedNames().end()) {}

    // Compares the text of the names, not their pointers. A name that is not in the table changes
    // nothing and raises no error, so a misspelt name would leave the full table in place.
    NameTable& without(std::string_view name) {
        std::erase_if(m_names, [&](const vorx::ExportedName& e) { return name == e.name; });
        return *this;
    }
    // F is deduced as a function type and the cast drops its signature. Nothing checks that the
    // replacement matches the entry it stands in for, so parameters and return type must be kept
    // equal by hand.
    template <class F>
    NameTable& replaced(std::string_view name, F* address) {
        for (vorx::ExportedName& e : m_names) {
            if (name == e.name) {
                e.address = reinterpret_cast<vorx::EntryPoint>(address);
            }
        }
        return *this;
    }
    // The span points into m_names. Used on a temporary NameTable it is valid until the end of the
    // full expression, which covers the Bind call it is passed to, but it must not be stored.
    std::span<const vorx::ExportedName> span() const { return m_names; }

private:
    std::vector<vorx::ExportedName> m_names;
};

// An engine that cannot write DVD-R, and records the capacity hints it is asked for.
bool writeableButDvdMinusR(int32_t type) {
    return type != 5 && VORX_IsDiscTypeWriteable(type);
}
// Global because the replacement is bound as a plain function pointer and has nowhere else to keep
// state. A test that reads it has to clear it first.
std::vector<int64_t> g_capacityHints;
int64_t recordingCapacity(int32_t type, int64_t hintSectors) {
    g_capacityHints.push_back(hintSectors);
    return VORX_GetMaximumDiscCapacity(type, hintSectors);
}
// Reports failure in both ways a caller could look at, the null pointer and the false result, to
// make one step in the middle of the registration fail.
bool noGlobalFactory(int32_t, vorx::IDiscImageCreatorFactory** out) {
    *out = nullptr;
    return false;
}

TEST(EngineBinding, BindsEveryNameOfTheComponent) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    EXPECT_TRUE(binding.MissingNames().empty());
    const EngineEntryPoints& e = binding.Entries();
    // Each member holds what the table holds after the engine filled it.
    const auto tableEntry = [](const char* name) {
        // Looks the name up when called, which is after Bind, so it sees the addresses as they are
        // once the engine has filled the table.
        return vorx::findExportedName(vorx::exportedNames(), name);
    };
    EXPECT_EQ(reinterpret_cast<vorx::EntryPoint>(e.CreateManager),
              tableEntry("VORX_CreateManager"));
    EXPECT_EQ(reinterpret_cast<vorx::EntryPoint>(e.Project_GetGlobalMultiURLSerializer),
              tableEntry("VORX_Project_GetGlobalMultiURLSerializer"));
    EXPECT_EQ(reinterpret_cast<vorx::EntryPoint>(e.GetXMLFromMessageID),
              tableEntry("VORX_GetXMLFromMessageID"));
    // Every member is filled.
    const auto* member = reinterpret_cast<const vorx::EntryPoint*>(&e);
    // Walks the struct as an array of pointers. This holds only while EngineEntryPoints consists
    // of function pointers of one size without other data between them; a failure prints the
    // position of the empty member.
    for (size_t i = 0; i < sizeof e / sizeof(vorx::EntryPoint); ++i) {
        EXPECT_NE(member[i], nullptr) << i;
    }
}

TEST(EngineBinding, TheBoundManagerIsTheEnginesOne) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    // The engine filled the table before the names were bound: the manager entry points are
    // the engine's own, not the component's defaults.
    EXPECT_NE(reinterpret_cast<vorx::EntryPoint>(binding.Entries().GetMan),
              reinterpret_cast<vorx::EntryPoint>(&VORX_GetMan));
    Ref<vorx::IManager> made;
    ASSERT_TRUE(binding.CreateManager(nullptr, made));
    // The engine's manager lists drives (none on this bus) and forwards to the host.
    EXPECT_TRUE(vorx::query<vorx::IReportSink>(
        vorx::query<vorx::IMessageSink>(made.get(), vorx::kIdMessageSink).get(),
        vorx::kIdReportSink));
    // A bound call and a direct call of the entry point reach the same manager.
    const auto bound = Ref<vorx::IManager>::adopt(binding.Entries().GetMan());
    const auto direct = Ref<vorx::IManager>::adopt(VORX_GetMan());
    EXPECT_EQ(bound, made);
    EXPECT_EQ(direct, made);
    made->Shutdown();
}

TEST(EngineBinding, EitherWayToCreateTheManagerIsEnough) {
    bool folderGone = false;
    // A minimal object that is recognised by its address alone. Its destructor writes through the
    // pointer, so the flag has to outlive the object.
    struct Folders final : vorx::CInterface_Impl<vorx::IInterface, 20501> {
        explicit Folders(bool* gone) : gone(gone) {}
        ~Folders() override { *gone = true; }
        bool* gone;
    };
    const auto folders = Ref<vorx::IInterface>::adopt(new Folders(&folderGone));

    // Only the extended form: the manager gets the folder service.
    CEngineBinding extended;
    ASSERT_TRUE(extended.Bind(NameTable().without("VORX_CreateManager").span()));
    EXPECT_EQ(extended.Entries().CreateManager, nullptr);
    Ref<vorx::IManager> manager;
    ASSERT_TRUE(extended.CreateManager(folders.get(), manager));
    // Equality here means the same object, so the manager hands back the folder service it was
    // given and not a replacement.
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(manager->GetFolderManager()), folders);

    // Only the plain form: the manager is made without one.
    CEngineBinding plain;
    ASSERT_TRUE(plain.Bind(NameTable().without("VORX_CreateManagerEx").span()));
    // The same folder service is passed again, yet the manager made through the plain form has
    // none: the argument is dropped without turning the call into a failure.
    ASSERT_TRUE(plain.CreateManager(folders.get(), manager));
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(manager->GetFolderManager()));

    // Neither: the binding fails and names both.
    CEngineBinding neither;
    EXPECT_FALSE(neither.Bind(
        NameTable().without("VORX_CreateManager").without("VORX_CreateManagerEx").span()));
    // The vectors are compared in order, so the missing names must be reported in this sequence,
    // the plain form first.
    EXPECT_EQ(neither.MissingNames(),
              (std::vector<std::string>{"VORX_CreateManager", "VORX_CreateManagerEx"}));
    EXPECT_FALSE(neither.CreateManager(nullptr, manager));
    // The reference still held the manager of the plain form before the failed call, so this shows
    // that a failure clears the output instead of leaving the old manager in it.
    EXPECT_FALSE(manager);
}

TEST(EngineBinding, AnOlderComponentWithoutANameFailsWithTheOldVersionMessage) {
    // One name is taken out per round. Unlike the two ways to create a manager, these have no
    // substitute, so a single gap fails the whole binding.
    for (const char* name : {"VORX_GetXMLFromMessageID", "VORX_GetMan",
                             "VORX_Project_GetGlobalMultiURLSerializer", "VORX_CreateBuffer"}) {
        CEngineBinding binding;
        EXPECT_FALSE(binding.Bind(NameTable().without(name).span())) << name;
        EXPECT_FALSE(binding.IsBound());
        EXPECT_EQ(binding.MissingNames(), std::vector<std::string>{name});
        // Nothing answers from a failed binding.
        EXPECT_EQ(binding.DefaultCapacity(1), 0u);
        // A bound component answers 0 for type 1 with size 0, so -1 can only come from the failed
        // binding.
        EXPECT_EQ(binding.GetDiscSizeClass(1, 0), -1);
    }
    EXPECT_EQ(CEngineBinding::OldVersionMessage().toStdString(),
              "Could not load vorx.dll - maybe old version?");
}

TEST(EngineBinding, DefaultCapacitiesAndWriteableTypesAreTheComponentsAnswers) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    std::vector<int32_t> writeable;
    binding.GetWriteableDiscTypes(writeable);
    for (int32_t type = 0; type < vorx::kDiscTypeCount; ++type) {
        SCOPED_TRACE(vorx::discTypeName(type));
        const bool canWrite = VORX_IsDiscTypeWriteable(type);
        EXPECT_EQ(binding.DefaultCapacity(type),
                  canWrite ? static_cast<uint64_t>(VORX_GetMaximumDiscCapacity(type, -1)) : 0u);
        // The default capacity is in sectors and this one in bytes. A type that cannot be written
        // gives 0 in both.
        EXPECT_EQ(binding.GetMaximumDiscCapacity(type, -1),
                  static_cast<int64_t>(binding.DefaultCapacity(type)) * 2048);
        // Being writeable is not enough to be listed: the category must also lie between 0 and 2.
        // The count of exactly 1 rules out duplicates as well.
        const int32_t category = VORX_GetDiscTypeCategory(type);
        EXPECT_EQ(std::count(writeable.begin(), writeable.end(), type),
                  canWrite && category >= 0 && category <= 2 ? 1 : 0);
    }
    // Display order: CDs, DVD-R, both DVD-RWs in ascending order, DVD+R, DVD+RW, DVD+R DL,
    // DVD-RAM, then the types without a rank in ascending order.
    EXPECT_EQ(writeable, (std::vector<int32_t>{1, 2, 5, 7, 10, 6, 8, 9, 4, 11, 14, 16}));
}

TEST(EngineBinding, ATypeTheEngineCannotWriteHasNoCapacityAndIsNotListed) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind(
        NameTable().replaced("VORX_IsDiscTypeWriteable", &writeableButDvdMinusR).span()));
    EXPECT_EQ(binding.DefaultCapacity(5), 0u);
    // A hint of 4.7 billion bytes does not bring the capacity back, since the type counts as not
    // writeable whatever the hint.
    EXPECT_EQ(binding.GetMaximumDiscCapacity(5, 4'700'000'000), 0);
    // Starts with a stray value to show that the call replaces the contents of the vector and does
    // not append to them.
    std::vector<int32_t> writeable{99};
    binding.GetWriteableDiscTypes(writeable);
    EXPECT_EQ(std::count(writeable.begin(), writeable.end(), 5), 0);
    EXPECT_EQ(std::count(writeable.begin(), writeable.end(), 99), 0);
    EXPECT_EQ(writeable.front(), 1);
}

TEST(EngineBinding, CapacityHintsGoToTheEngineInSectors) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind(
        NameTable().replaced("VORX_GetMaximumDiscCapacity", &recordingCapacity).span()));
    // Cleared after Bind, so that calls made while binding do not count among the hints checked
    // below.
    g_capacityHints.clear();
    EXPECT_EQ(binding.GetMaximumDiscCapacity(14, -1), 62'500'864LL * 2048);
    // A hint of zero or less means no hint, and the answer is the default of 62,500,864 sectors,
    // or 128,001,769,472 bytes.
    EXPECT_EQ(binding.GetMaximumDiscCapacity(14, 0), 62'500'864LL * 2048);
    EXPECT_TRUE(g_capacityHints.empty());  // the default table answers without a hint
    EXPECT_EQ(binding.GetMaximumDiscCapacity(14, 4096), 12'219'392LL * 2048);
    // 2047 bytes is a positive hint, so the engine is asked, but the division by 2048 rounds it
    // down to 0 sectors. The 4096 above becomes 2.
    EXPECT_EQ(binding.GetMaximumDiscCapacity(14, 2047), 12'219'392LL * 2048);
    // This method already takes sectors, so 21,000,000 reaches the engine unchanged, while the -5
    // below never gets there.
    EXPECT_EQ(binding.GetMaximumDiscCapacitySectors(14, 21'000'000), 12'219'392);
    EXPECT_EQ(binding.GetMaximumDiscCapacitySectors(14, -5), 62'500'864);
    EXPECT_EQ(g_capacityHints, (std::vector<int64_t>{2, 0, 21'000'000}));
}

TEST(EngineBinding, SizeClassesMoveUpOnlyAboveACapacity) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    constexpr int64_t kSector = 2048;
    struct Case {
        int32_t type;
        int64_t size;
        int32_t sizeClass;
    };
    // Sizes are in bytes and a capacity still belongs to its class. For example 2,298,496 sectors
    // are 4,707,319,808 bytes: exactly that gives class 1, one byte more gives 3. Types 1 and 2
    // stay in class 0 even at 900 MB, type 9 gets class 1 for a single byte because the size
    // decides, and types 18 and 42 have no class, hence -1.
    const Case cases[] = {
        {1, 0, 0},
        {2, 900'000'000, 0},
        {5, 2'298'496 * kSector, 1},
        {8, 2'298'496 * kSector + 1, 3},
        {9, 1, 1},
        {14, 12'219'392 * kSector, 4},
        {16, 12'219'392 * kSector + 1, 5},
        {14, 24'438'784 * kSector, 5},
        {14, 24'438'784 * kSector + 1, 6},
        {15, 48'878'592 * kSector, 6},
        {14, 48'878'592 * kSector + 1, 7},
        {18, 1, -1},
        {42, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(binding.GetDiscSizeClass(c.type, c.size), c.sizeClass) << c.type << " " << c.size;
    }
}

TEST(EngineBinding, DefaultsRegisteredWithANewManager) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    Ref<vorx::IManager> manager;
    ASSERT_TRUE(binding.CreateManager(nullptr, manager));
    ASSERT_TRUE(binding.RegisterEngineDefaults(manager.get(), u"/opt/tarnwell/bin/"));

    ASSERT_TRUE(binding.FolderEnumeratorFactory());
    EXPECT_EQ(binding.FolderEnumeratorFactory()->GetFilesystemEnumeratorCount(), 1);
    const auto iso =
        Ref<vorx::IFilesystemEnumerator>::adopt(static_cast<vorx::IFilesystemEnumerator*>(
            binding.FolderEnumeratorFactory()->GetFilesystemEnumerator(0)));
    // The temporary reference keeps the string object alive until the comparison is done; the text
    // pointer must not be kept beyond this statement.
    EXPECT_STREQ(Ref<vorx::IString>::adopt(iso->GetName())->GetText(), "filesystem.iso9660");

    std::vector<std::string> kinds;
    const auto& global = binding.GlobalDiscImageCreatorFactory();
    ASSERT_TRUE(global);
    for (int32_t i = 0; i < global->GetFactoryCount(); ++i) {
        const auto factory = Ref<vorx::IDiscImageCreatorFactory>::adopt(global->GetFactory(i));
        kinds.emplace_back(Ref<vorx::IString>::adopt(factory->GetName())->GetText());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"discimage.iso", "discimage.audiocd",
                                               "discimage.videocd"}));
    EXPECT_TRUE(binding.MultiFactory());
    EXPECT_TRUE(binding.DiscImageWriter());
    EXPECT_EQ(vorx::projectAreaManager(), manager);
    EXPECT_EQ(vorx::audioAreaManager(), manager);
    EXPECT_EQ(vorx::videoAreaManager(), manager);
    ASSERT_TRUE(binding.PluginRegistry());
    EXPECT_STREQ(Ref<vorx::IString>::adopt(binding.PluginRegistry()->GetPluginFolder())->GetText(),
                 "/opt/tarnwell/bin/");
    // The audio area's manager holds the program's CD-audio filter under both names.
    {
        const auto registry =
            vorx::query<vorx::IPluginRegistry>(manager.get(), vorx::kIdPluginRegistry);
        ASSERT_TRUE(registry);
        std::vector<std::string> filters;
        for (int32_t i = 0; i < registry->GetFilterPluginCount(); ++i) {
            const auto plugin = Ref<vorx::IInterface>::adopt(registry->GetFilterPlugin(i));
            // Plugins that do not answer as a filter are skipped, so the list below holds only
            // filters, in registry order.
            if (const auto filter = vorx::query<vorx::IFilter>(plugin.get(), vorx::kIdFilter)) {
                filters.emplace_back(filter->GetName());
            }
        }
        EXPECT_EQ(filters, (std::vector<std::string>{"CONVERT2CDA", "STRICTCONVERT2CDA"}));
    }

    // A second manager of the process registers again without failing.
    Ref<vorx::IManager> second;
    ASSERT_TRUE(binding.CreateManager(nullptr, second));
    EXPECT_TRUE(binding.RegisterEngineDefaults(second.get(), u"/opt/tarnwell/bin/"));
    // Still the three kinds from the first registration: registering again does not add them a
    // second time.
    EXPECT_EQ(binding.GlobalDiscImageCreatorFactory()->GetFactoryCount(), 3);

    binding.ReleaseEngineDefaults();
    EXPECT_FALSE(binding.FolderEnumeratorFactory());
    // The area managers are shared by the whole process. They are reset before the shutdown, so
    // that no area goes on pointing at a manager that has been shut down.
    for (auto* area : {&VORX_Project_SetManager, &VORX_Audio_SetManager, &VORX_Video_SetManager}) {
        area(nullptr);
    }
    manager->Shutdown();
    second->Shutdown();
}

TEST(EngineBinding, RegistrationStopsAtTheFirstFailure) {
    CEngineBinding unbound;
    // Made directly, because an unbound binding cannot create a manager. The refusal below
    // therefore comes from the missing binding and not from a missing manager.
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    EXPECT_FALSE(unbound.RegisterEngineDefaults(manager.get(), u"/x/"));

    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind(
        NameTable()
            .replaced("VORX_Project_GetGlobalDiscImageCreatorFactory", &noGlobalFactory)
            .span()));
    EXPECT_FALSE(binding.RegisterEngineDefaults(manager.get(), u"/x/"));
    EXPECT_FALSE(binding.GlobalDiscImageCreatorFactory());
    EXPECT_FALSE(binding.MultiFactory());  // later steps did not run
    EXPECT_FALSE(binding.RegisterEngineDefaults(nullptr, u"/x/"));
    // Clears the process-wide project manager, so that nothing of this test's manager is left for
    // the tests that follow.
    VORX_Project_SetManager(nullptr);
}

}  // namespace
