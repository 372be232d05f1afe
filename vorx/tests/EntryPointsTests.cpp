/*
 * Exercises the exported functions against fixed expected values: the disc type tables, the table
 * of exported names, and the functions that make or hand out counted objects. Where a function
 * returns a raw pointer with a reference, the test adopts it into a Ref, which releases that
 * reference at the end of its scope. Probe stands in for a host's or plugin's object wherever a
 * test must see the moment the last reference goes. Several tests change state that outlives them,
 * such as the audio and project managers and the named-object registry, and set these back to null
 * before they end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"

using vorx::Ref;

namespace {

// A counted object that notes its destruction.
class Probe final : public vorx::CInterface_Impl<vorx::IInterface, 20500> {
public:
    // The destructor writes through this pointer, so the flag has to outlive the probe; the tests
    // declare it before they make the object.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}

private:
    // Private, so a test can't delete a probe or put one on the stack: it ends through its last
    // Release.
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};

// Covers the type values 0 to 20, and -1 as a value outside the table. A value without a format
// still gets answers: the name UNKNOWN, category -1, all flags false and a capacity of 0.
TEST(DiscTypes, TableOfTheTwentyTypes) {
    struct Row {
        int32_t type;
        const char* name;
        // 0 is CD, 1 DVD, 2 BD and 3 HDDVD; -1 means the type belongs to no medium.
        int32_t category;
        bool writeable;
        // Looked up apart from writeable, because neither follows from the other: type 1 is only
        // writeable and type 15 only rewriteable.
        bool rewriteable;
        bool eraseable;
        // The type that a variant counts as: 10 leads to 7, 12 to 11 and 15 to 14. The others, the
        // unknown values included, lead to themselves.
        int32_t primary;
        int64_t largest;  // sectors, no hint
    };
    const Row rows[] = {
        {0, "CD-ROM", 0, false, false, false, 0, 360000},
        {1, "CD-R", 0, true, false, false, 1, 360000},
        {2, "CD-RW", 0, true, true, true, 2, 360000},
        {3, "DVD-ROM", 1, false, false, false, 3, 4171712},
        {4, "DVD-RAM", 1, true, true, true, 4, 2236704},
        {5, "DVD-R", 1, true, false, false, 5, 2298496},
        {6, "DVD+R", 1, true, false, false, 6, 2295104},
        {7, "DVD-RW", 1, true, true, true, 7, 2298496},
        {8, "DVD+RW", 1, true, true, true, 8, 2295104},
        {9, "DVD+R DL", 1, true, false, false, 9, 4173824},
        {10, "DVD-RW (RO)", 1, true, true, true, 7, 2298496},
        {11, "DVD-R DL", 1, true, false, false, 11, 4171712},
        {12, "DVD-R DL (LJ)", 1, false, false, false, 11, 4171712},
        {13, "BD-ROM", 2, false, false, false, 13, 62500864},
        {14, "BD-R", 2, true, false, false, 14, 62500864},
        {15, "BD-R (RR)", 2, false, true, false, 14, 62500864},
        {16, "BD-RE", 2, true, true, true, 16, 48878592},
        {17, "HDDVD-ROM", 3, false, false, false, 17, 14648437},
        {18, "HDDVD-R", 3, true, false, false, 18, 14648437},
        {19, "HDDVD-RW", 3, true, true, true, 19, 7324218},
        {20, "UNKNOWN", -1, false, false, false, 20, 0},
        {-1, "UNKNOWN", -1, false, false, false, -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_STREQ(vorx::discTypeName(r.type), r.name);
        EXPECT_EQ(VORX_GetDiscTypeCategory(r.type), r.category);
        EXPECT_EQ(VORX_IsDiscTypeWriteable(r.type), r.writeable);
        EXPECT_EQ(VORX_IsDiscTypeRewriteable(r.type), r.rewriteable);
        EXPECT_EQ(VORX_IsDiscTypeEraseable(r.type), r.eraseable);
        EXPECT_EQ(VORX_GetPrimaryDiscType(r.type), r.primary);
        EXPECT_EQ(VORX_GetMaximumDiscCapacity(r.type, -1), r.largest);
        const Ref<vorx::IString> name =
            Ref<vorx::IString>::adopt(VORX_GetStringFromDiscType(r.type));
        ASSERT_TRUE(name);
        EXPECT_STREQ(name->GetText(), r.name);
        // Both unknown rows share one name, which could not lead back to 20 and to -1 alike, so
        // the way from name to type is checked only for rows with a category.
        if (r.category >= 0) {
            EXPECT_EQ(VORX_GetIntFromDiscType(name.get()), r.type);
        }
    }
}

// The answer is the largest format of the type that is no bigger than the hint, or the smallest
// format if none fits. For type 14, a hint of 42,000,000 lies between 24,438,784 and 48,878,592
// and so gives the former. A hint of 0 is a real hint, unlike the -1 of the table test, which
// gives the largest format.
TEST(DiscTypes, CapacityOfTheLargestFormatWithinTheHint) {
    struct Case {
        int32_t type;
        int64_t hint;
        int64_t sectors;
    };
    const Case cases[] = {
        // Blu-ray hints of 43.008, 86.016 and 122.88 GB pick one, two and three layers.
        {14, 21'000'000, 12'219'392},
        {14, 42'000'000, 24'438'784},
        {14, 60'000'000, 48'878'592},
        {14, 70'000'000, 62'500'864},
        {14, 62'500'864, 62'500'864},  // exactly a format's size fits it
        {14, 62'500'863, 48'878'592},
        {16, 70'000'000, 48'878'592},  // rewriteable discs end at three layers
        {14, 0, 12'219'392},           // below every format: the smallest
        {1, 340'000, 333'000},
        {1, 1, 333'000},
        {5, 10, 2'298'496},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VORX_GetMaximumDiscCapacity(c.type, c.hint), c.sectors)
            << c.type << " hint " << c.hint;
    }
}

// The speed is divided by the base speed of the type's medium: 7040 / 176 = 40 for type 1, 22160 /
// 1385 = 16 for type 5 and 17984 / 4496 = 4 for type 14. Type 18 uses 1385 too, and the unknown
// type 99 falls back to 176.
TEST(DiscTypes, SpeedsInMultiplesOfTheMediumsBaseSpeed) {
    EXPECT_DOUBLE_EQ(VORX_KBSSpeedToXSpeed(7040.0, 1), 40.0);
    EXPECT_DOUBLE_EQ(VORX_KBSSpeedToXSpeed(22160.0, 5), 16.0);
    EXPECT_DOUBLE_EQ(VORX_KBSSpeedToXSpeed(17984.0, 14), 4.0);
    EXPECT_DOUBLE_EQ(VORX_KBSSpeedToXSpeed(2770.0, 18), 2.0);
    EXPECT_DOUBLE_EQ(VORX_KBSSpeedToXSpeed(176.0, 99), 1.0);

    // The Ref keeps the text alive until the lookup has returned, then releases it.
    const auto category = [](const char* name) {
        const Ref<vorx::IString> text = Ref<vorx::IString>::adopt(vorx::makeNarrowText(name, -1));
        return VORX_GetIntFromDiscTypeCategory(text.get());
    };
    EXPECT_EQ(category("CD"), 0);
    EXPECT_EQ(category("BD"), 2);
    EXPECT_EQ(category("HDDVD"), 3);
    // The lookup is case-sensitive, and a null text gives the same -1 as an unknown name.
    EXPECT_EQ(category("cd"), -1);
    EXPECT_EQ(VORX_GetIntFromDiscTypeCategory(nullptr), -1);
}

TEST(NameTable, SixtyOneNamesEachOnceAndFound) {
    const auto table = vorx::exportedNames();
    EXPECT_EQ(table.size(), 61u);
    std::set<std::string> names;
    for (const vorx::ExportedName& e : table) {
        // insert answers false in second for a name already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        // With a start position of 0, rfind can match only at the beginning, so this tests the
        // prefix without searching the rest of the name.
        EXPECT_EQ(std::string(e.name).rfind("VORX_", 0), 0u) << e.name;
        EXPECT_NE(e.address, nullptr) << e.name;
        EXPECT_EQ(vorx::findExportedName(table, e.name), e.address);
    }
    // The table keeps addresses of functions with different signatures as one pointer type, so the
    // function's address is cast to that type before comparing.
    EXPECT_EQ(vorx::findExportedName(table, "VORX_CreateManager"),
              reinterpret_cast<vorx::EntryPoint>(&VORX_CreateManager));
    // Names must match letter for letter. A name that isn't in the table gives null, even with the
    // right prefix.
    EXPECT_EQ(vorx::findExportedName(table, "VORX_createmanager"), nullptr);
    EXPECT_EQ(vorx::findExportedName(table, "VORX_Audio_CreateCDAudioStream"), nullptr);
}

TEST(NameTable, EntriesNotCarriedOutFailWithTheirError) {
    // Cleared first, so that the error read below can only come from the call under test.
    VORX_SetLastError(0);
    // A non-null start value that is not dereferenced: finding null afterwards proves that the
    // failing call wrote to out.
    vorx::IInterface* out = reinterpret_cast<vorx::IInterface*>(0x1);
    EXPECT_FALSE(VORX_Project_CreateDataProject(53, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(VORX_GetLastError(), vorx::kErrorNotAvailable);
    EXPECT_STRNE(vorx::entryPointErrorText(vorx::kErrorNotAvailable), "");

    // Without this second reset the error left by the previous call would satisfy the check below.
    VORX_SetLastError(0);
    EXPECT_EQ(VORX_GetXMLFromMessageID(12, nullptr), nullptr);
    EXPECT_EQ(VORX_GetLastError(), vorx::kErrorNotAvailable);

    // The last error belongs to the thread.
    int32_t other = 1;
    // other starts at 1, so the 0 proves that the new thread read a value of its own and not the
    // error still set on this one. The join has to come before the read of other.
    std::thread([&] { other = VORX_GetLastError(); }).join();
    EXPECT_EQ(other, 0);
}

TEST(EntryPoints, ManagerWithAndWithoutTheHostsFolderService) {
    bool folderGone = false;
    vorx::IInterface* folders = new Probe(&folderGone);
    vorx::IManager* made = nullptr;
    // The manager takes its own reference to the folder service, so the test still owns the one
    // from new and has to release it.
    ASSERT_TRUE(VORX_CreateManagerEx(1, &made, folders));
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(made);
    folders->Release();
    // Only the manager's reference is left now, and it keeps the pointer valid for the comparison
    // below.
    EXPECT_FALSE(folderGone);
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(manager->GetFolderManager()).get(), folders);

    made = nullptr;
    ASSERT_TRUE(VORX_CreateManager(1, &made));
    Ref<vorx::IManager> plain = Ref<vorx::IManager>::adopt(made);
    // A manager made without a folder service answers null here, which adopt turns into an empty
    // Ref.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(plain->GetFolderManager()));

    made = reinterpret_cast<vorx::IManager*>(0x1);
    // The first argument decides whether a manager is made: 1 is accepted and 7 refused, with the
    // output set to null.
    EXPECT_FALSE(VORX_CreateManager(7, &made));
    EXPECT_EQ(made, nullptr);

    // Shutdown lets go of the folder service although the test still holds the manager, so the
    // host's object ends before the manager does.
    manager->Shutdown();
    EXPECT_TRUE(manager->IsShutDown());
    EXPECT_TRUE(folderGone);
}

TEST(EntryPoints, ManagerSettingsFeedbackAndShutDown) {
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    EXPECT_FALSE(manager->GetExtendedDriveSearch());
    manager->SetExtendedDriveSearch(true);
    EXPECT_TRUE(manager->GetExtendedDriveSearch());

    const Ref<vorx::IString> folder =
        Ref<vorx::IString>::adopt(manager->CreateStringA("file:///home/u/.cache/tarnwell", -1));
    manager->SetWorkingFolder(folder.get());
    // The temporary Ref lives until the comparison is done, which keeps the pointer from GetText
    // valid that long.
    EXPECT_STREQ(Ref<vorx::IString>::adopt(manager->GetWorkingFolder())->GetText(),
                 "file:///home/u/.cache/tarnwell");

    bool feedbackGone = false;
    vorx::IInterface* feedback = new Probe(&feedbackGone);
    manager->SetFeedback(feedback, vorx::FeedbackParameters{0, false});
    feedback->Release();
    vorx::FeedbackParameters parameters;
    // GetFeedback hands out a new reference and fills in the parameters stored with the feedback.
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(manager->GetFeedback(&parameters)).get(), feedback);
    EXPECT_FALSE(parameters.filterDebugLevel2);

    // The engine's own objects of the manager: 94 and 45, shared.
    const auto enumerators = vorx::query<vorx::IFolderEnumeratorFactory>(
        manager.get(), vorx::kIdFolderEnumeratorFactory);
    ASSERT_TRUE(enumerators);
    EXPECT_EQ(vorx::query<vorx::IFolderEnumeratorFactory>(manager.get(),
                                                          vorx::kIdFolderEnumeratorFactory),
              enumerators);
    const auto iso = Ref<vorx::IFilesystemEnumerator>::adopt(
        VORX_CreateIsoFilesystemEnumerator(manager.get(), 12));
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->GetSourceKinds(), 12);
    // Null is refused and not counted, so the count below stays at 1.
    EXPECT_TRUE(enumerators->RegisterFilesystemEnumerator(iso.get()));
    EXPECT_FALSE(enumerators->RegisterFilesystemEnumerator(nullptr));
    EXPECT_EQ(enumerators->GetFilesystemEnumeratorCount(), 1);

    manager->Shutdown();
    EXPECT_TRUE(feedbackGone);
    // The factory object is still alive through its own Ref, but Shutdown has emptied its list.
    EXPECT_EQ(enumerators->GetFilesystemEnumeratorCount(), 0);
    // After the shut-down nothing new is kept, but an empty feedback is taken.
    bool lateGone = false;
    vorx::IInterface* late = new Probe(&lateGone);
    manager->SetFeedback(late, {});
    // This is the last reference only if SetFeedback took none, so the flag shows that the late
    // feedback was not kept.
    late->Release();
    EXPECT_TRUE(lateGone);
    manager->SetFeedback(nullptr, {});
    // The parameters may be left out by passing null.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(manager->GetFeedback(nullptr)));
}

TEST(EntryPoints, AudioAreaTakesPluginsForItsManager) {
    bool filterGone = false;
    // Without an audio manager the filter is refused and its reference released.
    VORX_Audio_SetManager(nullptr);
    // The call takes over the reference from new whether it succeeds or fails, so the caller has
    // nothing to release in either case.
    EXPECT_FALSE(VORX_Audio_RegisterFilterPlugin(new Probe(&filterGone)));
    EXPECT_TRUE(filterGone);

    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    VORX_Audio_SetManager(manager.get());
    EXPECT_EQ(vorx::audioAreaManager(), manager);
    // The flag is used again for a second probe and still holds true from the first.
    filterGone = false;
    EXPECT_TRUE(VORX_Audio_RegisterFilterPlugin(new Probe(&filterGone)));
    EXPECT_FALSE(filterGone);
    const Ref<vorx::IString> folder =
        Ref<vorx::IString>::adopt(manager->CreateStringA("/opt/tarnwell/bin/", -1));
    EXPECT_TRUE(VORX_Audio_LoadDefaultPlugins(folder.get()));
    // A null folder is refused, and the folder given before stays in place, as GetPluginFolder
    // shows below.
    EXPECT_FALSE(VORX_Audio_LoadDefaultPlugins(nullptr));

    const auto plugins = vorx::query<vorx::IPluginRegistry>(manager.get(), vorx::kIdPluginRegistry);
    ASSERT_TRUE(plugins);
    EXPECT_EQ(plugins->GetFilterPluginCount(), 1);
    EXPECT_STREQ(Ref<vorx::IString>::adopt(plugins->GetPluginFolder())->GetText(),
                 "/opt/tarnwell/bin/");
    // The audio area is emptied before the manager shuts down, so that no later test finds this
    // manager in it.
    VORX_Audio_SetManager(nullptr);
    manager->Shutdown();
    EXPECT_TRUE(filterGone);
    EXPECT_EQ(plugins->GetFilterPluginCount(), 0);
}

TEST(EntryPoints, GlobalFactoriesSerializerAndOptions) {
    vorx::IDiscImageCreatorFactory* out = nullptr;
    // Each of these getters and makers accepts its own id: 100 here, 110 for the serializer and 86
    // for the options. The ids 99 and 87 are refused.
    EXPECT_FALSE(VORX_Project_GetGlobalDiscImageCreatorFactory(99, &out));
    ASSERT_TRUE(VORX_Project_GetGlobalDiscImageCreatorFactory(100, &out));
    const auto global = Ref<vorx::IDiscImageCreatorFactory>::adopt(out);
    const auto iso =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(VORX_CreateMSISODiscImageCreatorFactory());
    // The global factory outlives the test, so the count is taken relative to what it already
    // holds.
    const int32_t before = global->GetFactoryCount();
    // This may be false if a factory of the kind was registered earlier in the process, for
    // example when the test is repeated; the count check below allows for both.
    const bool added = global->RegisterFactory(iso.get());
    // A second factory of a kind the global one holds is not added twice.
    EXPECT_FALSE(global->RegisterFactory(
        Ref<vorx::IDiscImageCreatorFactory>::adopt(VORX_CreateMSISODiscImageCreatorFactory())
            .get()));
    EXPECT_EQ(global->GetFactoryCount(), before + (added ? 1 : 0));
    // The global factory refuses to become an entry of itself.
    EXPECT_FALSE(global->RegisterFactory(global.get()));

    vorx::IMultiUrlSerializer* serializer = nullptr;
    ASSERT_TRUE(VORX_Project_GetGlobalMultiURLSerializer(110, &serializer));
    const auto held = Ref<vorx::IMultiUrlSerializer>::adopt(serializer);
    const auto name =
        Ref<vorx::IString>::adopt(vorx::makeNarrowText("FileFormat.DiscImage.CueBin", -1));
    const auto format = Ref<vorx::IFileFormat>::adopt(held->FindFileFormat(name.get()));
    ASSERT_TRUE(format);
    EXPECT_STREQ(Ref<vorx::IString>::adopt(format->GetExtension())->GetText(), "cue");
    const auto unknown =
        Ref<vorx::IString>::adopt(vorx::makeNarrowText("fileformat.discimage.nrg", -1));
    EXPECT_FALSE(Ref<vorx::IFileFormat>::adopt(held->FindFileFormat(unknown.get())));

    vorx::IOptions* options = nullptr;
    EXPECT_FALSE(VORX_Project_CreateOptions(87, &options));
    ASSERT_TRUE(VORX_Project_CreateOptions(86, &options));
    const auto writeOptions = Ref<vorx::IOptions>::adopt(options);
    EXPECT_FALSE(writeOptions->HasOption(9));
    // HasOption tells whether an option was set, not whether it is non-zero, so a stored 0 counts.
    writeOptions->SetOption(9, 0);
    EXPECT_TRUE(writeOptions->HasOption(9));
    writeOptions->SetOption(14, 7040);
    EXPECT_EQ(writeOptions->GetOption(14), 7040);

    const auto multi = Ref<vorx::IMultiFactory>::adopt(VORX_Project_GetMultiFactory());
    void* made = nullptr;
    ASSERT_TRUE(multi->Create(vorx::kIdOptions, &made));
    // The temporary Ref releases the new object at once, since only its creation matters here. The
    // void pointer has to be cast to the interface that belongs to the requested id.
    Ref<vorx::IOptions>::adopt(static_cast<vorx::IOptions*>(made));
    // made still holds the old pointer from the call above, so the null below proves that a failed
    // Create clears it.
    EXPECT_FALSE(multi->Create(53, &made));
    EXPECT_EQ(made, nullptr);
}

TEST(EntryPoints, TheMultiFactoryMakesTheObjectKindsRegisteredUnderTheirNames) {
    const auto multi = Ref<vorx::IMultiFactory>::adopt(VORX_Project_GetMultiFactory());
    const auto key = Ref<vorx::IString>::adopt(vorx::makeNarrowText("test.named.text", -1));
    // An unregistered name and a null name both give null.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(multi->CreateNamed(key.get())));
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(multi->CreateNamed(nullptr)));
    // The maker's new reference passes through CreateNamed to the caller, who has to release it.
    vorx::registerNamedObject("test.named.text", [] {
        return static_cast<vorx::IInterface*>(vorx::makeNarrowText("made by name", -1));
    });
    // Held until the end of the test, so the second object can't reuse this address and the
    // comparison of the two pointers is meaningful.
    const auto made = Ref<vorx::IInterface>::adopt(multi->CreateNamed(key.get()));
    const auto text = vorx::query<vorx::IString>(made.get(), vorx::kIdString);
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->GetText(), "made by name");
    // Every call makes a new object.
    EXPECT_NE(Ref<vorx::IInterface>::adopt(multi->CreateNamed(key.get())).get(), made.get());
    // A null maker takes the name out again. The registry outlives the test, and a repeated run
    // expects the name to be absent at its start.
    vorx::registerNamedObject("test.named.text", nullptr);
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(multi->CreateNamed(key.get())));
}

TEST(EntryPoints, SearchWorksForItsManagerAndThePopulatorComesWithTheEngine) {
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto search =
        Ref<vorx::ISearchDirectory>::adopt(VORX_CreateSearchDirectory(manager.get()));
    ASSERT_TRUE(search);
    // GetManager returns the base interface, so the manager is cast to it and both sides compare
    // as the same pointer type.
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(search->GetManager()).get(),
              static_cast<vorx::IInterface*>(manager.get()));
    EXPECT_FALSE(VORX_CreateSearchDirectory(nullptr));
    // Without the engine library's start the populator is not there.
    EXPECT_FALSE(VORX_CreatePopulateDirectory(manager.get()));
    EXPECT_EQ(VORX_GetLastError(), vorx::kErrorNotAvailable);

    VORX_Project_SetManager(manager.get());
    // VORX_GetMan hands out a new reference, which the temporary Ref releases after the
    // comparison.
    EXPECT_EQ(Ref<vorx::IManager>::adopt(VORX_GetMan()), manager);
    VORX_Project_SetManager(nullptr);
    EXPECT_FALSE(Ref<vorx::IManager>::adopt(VORX_GetMan()));
}

}  // namespace
