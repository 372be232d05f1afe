/*
 * Runs the settings dialog's model against a fake host that holds features, profile values,
 * messages and recorded calls in memory, so no window or real profile is needed. Each case seeds
 * the host first, then builds the model, calls Init where the case needs it, edits Controls() and
 * calls Ok() or Reset(). The outcome is read back from the host: writes lists the profile keys in
 * the order they were written, messages holds what the user would see, calls names the actions
 * applied at once. The Ok() cases use real folders on disk, because the path checks look at the
 * file system.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "kelvad/settingsdlg/GeneralSettingsModel.h"
#include "kelvad/settingsdlg/tests/FakeSettingsHost.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/String.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

namespace fs = std::filesystem;
using settings_test::FakeSettingsHost;

// Turns the model's UTF-16 text into bytes, so that expectations can be plain literals and a
// failed comparison prints readable text. The conversion reads up to the first null character, so
// text after an embedded null would not be compared.
std::string narrow(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// Counterpart of narrow for paths: the bytes of the path are taken as UTF-8 and handed to the
// model as UTF-16.
std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Fixes where the unit changes: 900 is still shown in bytes, while 950 already becomes 950 / 1024
// = 0.928 KB, so the step comes before 1024 is reached. 8053063680 is 7.5 times 1024 cubed and
// stops at GB. The fourth row needs one more step than there are unit names, which leaves the
// number and its two blanks with nothing behind them. A negative size means unknown and gives an
// empty text.
TEST(GeneralSettingsTexts, FreeSpaceShowsThreeDecimalsTwoBlanksAndTheUnit) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {8053063680, "7.500  GB"},
        {900, "900.000  bytes"},
        {950, "0.928  KB"},
        {950LL * 1024 * 1024 * 1024 * 1024, "0.928  "},
        {-1, ""},
    };
    for (const auto& c : cases) {
        FakeSettingsHost host;
        // The free space comes from a callback handed to the constructor, so each row can pretend
        // any disk size; the folder argument is ignored here.
        const CGeneralSettingsModel model(host, [&c](const std::u16string&) { return c.bytes; });
        EXPECT_EQ(narrow(model.FormatFreeSpace(u"/any/")), c.text) << c.bytes;
    }
}

// An unknown size only empties the number's place, while the brackets and the word "free" remain.
// The callback tells the two folders apart by their exact text, so the label must pass the folder
// on unchanged.
TEST(GeneralSettingsTexts, TheTemporaryFolderLabelShowsTheFreeSpaceWhenKnown) {
    FakeSettingsHost host;
    CGeneralSettingsModel model(host, [](const std::u16string& folder) -> std::int64_t {
        return folder == u"/known/" ? 8053063680 : -1;
    });
    EXPECT_EQ(narrow(model.TempFolderLabel(u"/known/")),
              "Folder for temporary files - (7.500  GB free):");
    EXPECT_EQ(narrow(model.TempFolderLabel(u"/unknown/")), "Folder for temporary files - ( free):");
}

// Each row gives the feature bits, whether the software renderer exists, and the flags expected
// from Init. Some offers need a combination: 54 alone gives nothing, but 54 with 57 turns on the
// fifth flag. A new host per row keeps calls and features from leaking into the next one.
TEST(GeneralSettingsInit, TheBuildDecidesWhichControlsAreOffered) {
    const struct {
        std::set<std::uint32_t> features;
        bool softwareRenderer;
        SGeneralSettingsOffers offers;
        bool graphicsChecked;
    } cases[] = {
        {{}, false, {}, false},
        {{61, 65, 69, 62}, false, {true, true, true, true, false, false, false}, false},
        {{54, 57}, false, {false, false, false, false, true, false, false}, false},
        {{54}, false, {}, false},
        // The software renderer is missing: bit 85 switches to the encoders, else no box.
        {{23, 85}, false, {false, false, false, false, false, true, true}, false},
        {{23}, false, {}, false},
        // Only with the renderer present is the adapter checked for the DVD menus' drawing.
        {{23}, true, {false, false, false, false, false, true, false}, true},
        // Bit 85 alone picks the encoder mode, but no bit offers the box.
        {{85}, false, {false, false, false, false, false, false, true}, false},
    };
    for (const auto& c : cases) {
        FakeSettingsHost host;
        host.features = c.features;
        host.softwareRenderer = c.softwareRenderer;
        // The empty callback means that free space is unavailable; Init has to work without it.
        CGeneralSettingsModel model(host, {});
        model.Init();
        const SGeneralSettingsOffers& o = model.Offers();
        // The feature set is printed with each failure, as the loop would otherwise not tell which
        // row failed.
        const std::string label = ::testing::PrintToString(c.features);
        EXPECT_EQ(o.autosave, c.offers.autosave) << label;
        EXPECT_EQ(o.projectFolder, c.offers.projectFolder) << label;
        EXPECT_EQ(o.notifyAfterShutdown, c.offers.notifyAfterShutdown) << label;
        EXPECT_EQ(o.oldDvdModule, c.offers.oldDvdModule) << label;
        EXPECT_EQ(o.skinNotification, c.offers.skinNotification) << label;
        EXPECT_EQ(o.hardwareAcceleration, c.offers.hardwareAcceleration) << label;
        EXPECT_EQ(o.encoderAcceleration, c.offers.encoderAcceleration) << label;
        // The adapter check is the one host call possible here, so counting the calls is enough to
        // see whether it ran.
        EXPECT_EQ(host.calls.size(), c.graphicsChecked ? 1u : 0u) << label;
    }
}

// Init has to convert several stored values instead of copying them. Two trailing separators
// shrink to one and a missing one is added, 45 minutes are cut to 30, and the 7 in
// ExtendedDriveSearch counts as on because it isn't zero. DisableHardwareEncoders is the opposite
// of its box, so a stored 1 shows an unticked box. OpenFileDialogVersion 1 means the old dialog.
TEST(GeneralSettingsInit, ControlsShowTheStoredValues) {
    FakeSettingsHost host;
    // Bits 23 and 85 without the software renderer put the acceleration box in encoder mode, which
    // is why its text speaks of video encoding and its value comes from DisableHardwareEncoders.
    host.features = {61, 65, 23, 85};
    host.strings[FakeSettingsHost::key(u"General", u"CachingFolderPath")] = u"/data/cache//";
    host.strings[FakeSettingsHost::key(u"General", u"InitialProjectDirectory")] = u"/data/prj";
    host.ints[FakeSettingsHost::key(u"General", u"AutoSaveIntervall")] = 45;
    host.ints[FakeSettingsHost::key(u"General", u"AutoSaveEnabled")] = 1;
    host.ints[FakeSettingsHost::key(u"General", u"DisableHardwareEncoders")] = 1;
    host.ints[FakeSettingsHost::key(u"General", u"ExtendedDriveSearch")] = 7;
    host.ints[FakeSettingsHost::key(u"General", u"OpenFileDialogVersion")] = 1;
    host.ints[FakeSettingsHost::key(u"WriteOptions", u"EjectCD")] = 0;
    CGeneralSettingsModel model(host, {});
    model.Init();
    const SGeneralSettingsControls& c = model.Controls();
    EXPECT_EQ(narrow(c.tempFolder), "/data/cache/");
    EXPECT_EQ(narrow(c.projectFolder), "/data/prj/");
    EXPECT_EQ(c.autosaveMinutes, 30);
    EXPECT_TRUE(c.autosave);
    EXPECT_TRUE(model.AutosaveControlsEnabled());
    EXPECT_FALSE(c.hardwareAcceleration);
    EXPECT_TRUE(c.extendedDriveSearch);
    EXPECT_TRUE(c.oldFileDialog);
    EXPECT_FALSE(c.ejectAfterWrite);
    EXPECT_TRUE(c.oldDvdModule) << "without bit 62 the old DVD module is in use";
    EXPECT_EQ(narrow(model.AccelerationText()), "Enable Hardware Acceleration for video encoding");
    EXPECT_EQ(narrow(model.CachingGroupTitle()), "Caching and autosave");
    EXPECT_TRUE(host.writes.empty()) << "initialising reads only";
}

// The accepted range is 1 to 30: "0" is raised to 1 and "45" lowered to 30. Text without a number,
// or no text, keeps the minutes already in the controls, here 12. A leading blank is accepted, and
// a number too large for 32 bits must still end at 30 and not wrap round.
TEST(GeneralSettingsInit, MinutesLeftInTheEditAreClampedToTheSpinRange) {
    FakeSettingsHost host;
    CGeneralSettingsModel model(host, {});
    model.Controls().autosaveMinutes = 12;
    const struct {
        const char16_t* text;
        int minutes;
    } cases[] = {{u"45", 30},  {u"0", 1}, {u"7", 7},           {u" 9", 9},
                 {u"abc", 12}, {u"", 12}, {u"99999999999", 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.MinutesAfterEdit(c.text), c.minutes) << narrow(c.text);
    }
}

// Folders for the OK checks: a usable one, a file, a missing path.
class GeneralSettingsOk : public ::testing::Test {
protected:
    // The model was built together with the fixture, when the host had no features yet. The bits
    // must therefore be set before Init, which works out the offers from them; a test that changes
    // the bits later has to call Init again.
    void SetUp() override {
        root = folder.path();
        settings_test::makeSettingsFolders(root);
        host.features = {61, 65};
        model.Init();
    }
    // Writes straight into the controls, as if the user had typed both paths. Nothing is checked
    // or stored until Ok() runs.
    void setFolders(const fs::path& temp, const fs::path& projects) {
        model.Controls().tempFolder = wide(temp.string());
        model.Controls().projectFolder = wide(projects.string());
    }
    // Reduces the recorded messages to their texts, so that one comparison checks the wording, the
    // number and the order. The style is left out and has to be checked separately.
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.messages) {
            texts.push_back(narrow(m.text));
        }
        return texts;
    }

    // The order of these members matters: the model works on the host for its whole life, so the
    // host must be built before it and destroyed after it.
    vanto::testing::TemporaryFolder folder;
    fs::path root;
    FakeSettingsHost host;
    CGeneralSettingsModel model{host, {}};
};

// Covers three ways for the check to fail, each with its own message: no such path, a path that is
// a file, and a folder that can't be written to. The project folder is valid throughout, so the
// message can only come from the temporary one.
TEST_F(GeneralSettingsOk, ABadTemporaryFolderKeepsTheDialogOpenAndSavesNothing) {
    const struct {
        fs::path temp;
        const char* message;
    } cases[] = {
        {root / "missing",
         "Please check the path for temporary files. The path is not a valid "
         "folder."},
        {root / "file.txt", "The path you specified for temporary files is not a folder."},
        // Nobody may create a file here, not even the super-user.
        {"/proc", "The path you specified for temporary files is read-only."},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        setFolders(c.temp, root / "projects");
        // Flipping the box leaves a changed option waiting in the first and third rounds. That
        // writes stays empty then shows that the folder check comes before any option is saved.
        model.Controls().ejectAfterWrite = !model.Controls().ejectAfterWrite;
        EXPECT_FALSE(model.Ok()) << c.temp;
        EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message}) << c.temp;
        EXPECT_EQ(host.messages.front().style, kMessageIconError);
        // The writes are not cleared between rounds, so this also covers the rounds before.
        EXPECT_TRUE(host.writes.empty()) << c.temp;
    }
}

// Repeats the read-only case with an ordinary folder whose write bit is missing, where the refusal
// depends on the user's rights and not on a special file system.
TEST_F(GeneralSettingsOk, AReadOnlyTemporaryFolderIsRefused) {
    const fs::path readOnly = root / "read-only";
    fs::create_directories(readOnly);
    // Replaces all permission bits, leaving the owner able to list and enter the folder but not to
    // create anything in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Tries a real write, since the permission bits don't bind the super-user. If the file can be
    // created, the folder is not read-only for this user and the expectation below could not hold.
    if (std::ofstream(readOnly / "probe")) {
        fs::permissions(readOnly, fs::perms::owner_all);
        GTEST_SKIP() << "this user may write into a read-only folder (the super-user); the "
                        "read-only case is covered by /proc above";
    }
    setFolders(readOnly, root / "projects");
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"The path you specified for temporary files is read-only."});
    EXPECT_TRUE(host.writes.empty());
    // Gives the write bit back, because an ordinary user can't delete entries from a folder
    // without it. The checks above are EXPECT and not ASSERT, so this line is reached even when
    // one of them fails.
    fs::permissions(readOnly, fs::perms::owner_all);
}

// Ok() works in steps: it checks and stores the temporary folder, then checks the project folder,
// then saves the options. A failure in the second step therefore leaves one write behind, and the
// changed eject and autosave boxes are not stored.
TEST_F(GeneralSettingsOk, AProjectFolderThatIsAFileKeepsTheTemporaryFolderOnly) {
    setFolders(root / "temp", root / "file.txt");
    model.Controls().ejectAfterWrite = false;
    model.Controls().autosave = true;
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{
                                  "The path you specified for project files is not a folder."});
    EXPECT_EQ(host.writes, std::vector<std::u16string>{u"general/cachingfolderpath"});
    // The path was entered without a separator at the end, and the stored form has exactly one.
    EXPECT_EQ(narrow(host.GetStoredTempFolder()), (root / "temp").string() + "/");

    const struct {
        fs::path projects;
        const char* message;
    } cases[] = {
        {root / "missing",
         "Please check the default path for project files. The path is not a "
         "valid folder."},
        {"/proc", "The path you specified for project files is read-only."},
    };
    // The same checks as for the temporary folder, but with the wording for project files. The
    // valid temporary folder gets each round past the first step.
    for (const auto& c : cases) {
        host.messages.clear();
        setFolders(root / "temp", c.projects);
        EXPECT_FALSE(model.Ok());
        EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message});
    }
}

// Follows a complete save. The defaults passed to GetProfileInt differ from the expected values,
// so a setting that was not written can't pass by accident: EjectCD, for example, is read with
// default 1 and must be 0.
TEST_F(GeneralSettingsOk, ValidFoldersSaveEveryOption) {
    setFolders(root / "temp", root / "projects");
    SGeneralSettingsControls& c = model.Controls();
    c.ejectAfterWrite = false;
    c.trayCloseOnVerify = true;
    c.oldFileDialog = true;
    c.checkFileAccessRights = true;
    c.autosave = false;
    // Goes through the same clamping as the edit field, so 45 is held as 30 and that is the number
    // stored below.
    c.autosaveMinutes = model.MinutesAfterEdit(u"45");
    EXPECT_TRUE(model.Ok());
    EXPECT_TRUE(host.messages.empty()) << "no restart is needed";
    // Unlike the temporary folder, the project folder is stored without a separator at the end.
    EXPECT_EQ(narrow(host.GetInitialProjectFolder()), (root / "projects").string());
    EXPECT_EQ(host.GetProfileInt(u"WriteOptions", u"EjectCD", 1), 0);
    EXPECT_EQ(host.GetProfileInt(u"General", u"TrayCloseOnVerify", 0), 1);
    EXPECT_EQ(host.GetProfileInt(u"General", u"OpenFileDialogVersion", 2), 1);
    EXPECT_EQ(host.GetProfileInt(u"General", u"CheckFileAccessRights", 0), 1);
    // The interval changed with autosave off: the interval is saved, autosave stays off.
    EXPECT_EQ(host.GetProfileInt(u"General", u"AutoSaveIntervall", 0), 30);
    EXPECT_EQ(host.GetProfileInt(u"General", u"AutoSaveEnabled", -1), 0);
    // Unchanged switches are not written; the hidden acceleration box leaves both settings.
    for (const std::u16string& written : host.writes) {
        // Comparing against the written keys is stricter than reading the values back, as writing
        // the same value again would go unnoticed there.
        EXPECT_NE(written, u"general/extendeddrivesearch");
        EXPECT_NE(written, u"graphics/hardwareacceleration");
        EXPECT_NE(written, u"general/disablehardwareencoders");
    }
    // None of the changed options has to be applied to the running program, so the host receives
    // no calls.
    EXPECT_TRUE(host.calls.empty());
}

// Three Ok() calls in a row on one model show that saved values become the new basis for
// comparison. The first sees the drive search changed, the second only the DVD module, the third
// nothing, which gives one, one and no message.
TEST_F(GeneralSettingsOk, ChangedDriveSearchOrDvdModuleAdviseARestart) {
    // Without bit 62 the old module is in use and its box starts ticked, so ticking it would be no
    // change. The second Init takes up the added bit.
    host.features = {61, 65, 62};
    model.Init();
    setFolders(root / "temp", root / "projects");
    model.Controls().extendedDriveSearch = true;
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(host.GetProfileInt(u"General", u"ExtendedDriveSearch", 0), 1);
    // The new value is stored and also handed to the host at once, in addition to the advice to
    // restart.
    EXPECT_EQ(host.calls, std::vector<std::string>{"SetExtendedDriveSearch(1)"});
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"The application will use the new "
                                                       "settings the next time the application "
                                                       "is started"});
    EXPECT_EQ(host.messages.front().style, kMessageIconInformation);
    host.messages.clear();
    model.Controls().oldDvdModule = true;
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(host.GetProfileInt(u"General", u"UseOldDVDModule", 0), 1);
    EXPECT_EQ(host.messages.size(), 1u);
    host.messages.clear();
    EXPECT_TRUE(model.Ok());
    EXPECT_TRUE(host.messages.empty());
}

// One box has two meanings, chosen by Init. In encoder mode a ticked box stores 0 in
// DisableHardwareEncoders, since the setting is the opposite of the box, and has the encoder
// setting applied. In the other mode the box's value goes to ApplyHardwareAcceleration.
TEST_F(GeneralSettingsOk, TheAccelerationBoxDrivesTheEncodersOrTheMenuDrawing) {
    host.features = {23, 85};
    model.Init();
    setFolders(root / "temp", root / "projects");
    model.Controls().hardwareAcceleration = true;
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(host.GetProfileInt(u"General", u"DisableHardwareEncoders", -1), 0);
    EXPECT_EQ(host.calls, std::vector<std::string>{"ApplyHardwareEncoderSetting(force)"});

    FakeSettingsHost withRenderer;
    withRenderer.features = {23};
    withRenderer.softwareRenderer = true;
    CGeneralSettingsModel menus(withRenderer, {});
    menus.Init();
    // Only the temporary folder is set: with bit 23 alone the project folder is not offered, and
    // Ok() succeeds without a valid one being entered.
    menus.Controls().tempFolder = wide((root / "temp").string());
    menus.Controls().hardwareAcceleration = false;
    EXPECT_TRUE(menus.Ok());
    // The first call comes from Init and the second from Ok(), so the list also fixes their order.
    EXPECT_EQ(withRenderer.calls, (std::vector<std::string>{"CheckGraphicsAdapter(quiet)",
                                                            "ApplyHardwareAcceleration(0)"}));
}

// A remembered answer is written only if it is set: 1012 holds 1 and is cleared, 106 already holds
// 0 and is left alone. The two audio keys and the resolution are written although the host holds
// no value for them. Bit 63 adds one more key at the end; the comparison depends on the order.
TEST(GeneralSettingsReset, OnlyRememberedAnswersThatAreSetAreWritten) {
    for (const bool burnIso : {false, true}) {
        FakeSettingsHost host;
        if (burnIso) {
            host.features.insert(63);
        }
        host.ints[FakeSettingsHost::key(u"General", u"NeverAskDelete_1012")] = 1;
        host.ints[FakeSettingsHost::key(u"General", u"NeverAskDelete_106")] = 0;
        host.ints[FakeSettingsHost::key(u"Filter", u"ExtendedFilters")] = 1;
        CGeneralSettingsModel model(host, {});
        model.Reset();
        std::vector<std::u16string> expected = {
            u"general/neveraskdelete_1012", u"general/noaudiodevicestart", u"general/noaudiodevice",
            u"general/resolution", u"filter/extendedfilters"};
        if (burnIso) {
            expected.push_back(u"general/handleburniso");
        }
        EXPECT_EQ(host.writes, expected) << burnIso;
        EXPECT_EQ(host.GetProfileInt(u"General", u"NeverAskDelete_1012", -1), 0);
        EXPECT_EQ(host.GetProfileInt(u"Filter", u"ExtendedFilters", -1), 0);
        // ASSERT stops the test here if there is no message, because the next lines access the
        // first element.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(narrow(host.messages[0].text), "all confirm-dialogs will be shown again now.");
        EXPECT_EQ(host.messages[0].style, kMessageIconInformation);
    }
}

// The default buttons change only the controls, and their paths end in one separator as well.
// WithOneSeparator needs no model: it reduces "/a/b///" and extends "/a/b" to the same result.
TEST(GeneralSettingsFolders, DefaultButtonsAndSeparators) {
    FakeSettingsHost host;
    CGeneralSettingsModel model(host, {});
    model.UseDefaultTempFolder();
    model.UseDefaultProjectFolder();
    EXPECT_EQ(narrow(model.Controls().tempFolder), "/tmp/");
    EXPECT_EQ(narrow(model.Controls().projectFolder), "/home/u/Desktop/");
    EXPECT_EQ(narrow(CGeneralSettingsModel::WithOneSeparator(u"/a/b///")), "/a/b/");
    EXPECT_EQ(narrow(CGeneralSettingsModel::WithOneSeparator(u"/a/b")), "/a/b/");
}

}  // namespace
