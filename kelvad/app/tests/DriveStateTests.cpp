// The application's drives on two simulated drives (a Blu-ray writer at /dev/sr7 and a CD
// writer at /dev/sr8): the one enumeration of a run, the drive boxes' preselection, the drive
// named on the command line, and the drive texts of the placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/frame.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "vanto/core/String.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Output of a command.
std::string run(const std::string& command) {
    std::string out;
    // The pipe is closed by pclose on every way out, which also waits for the command to end. If
    // popen fails the pointer is null, the loop does not run and the output is empty.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    // fgets delivers at most 4095 characters at a time, so a longer line arrives in pieces that
    // are joined again here.
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

// The values of the settings files below the folder as the sqlite3 tool lists them: key path,
// value name and the value's bytes in hexadecimal.
std::string settingsValues(const std::filesystem::path& folder) {
    // Starts at the keys whose parent is 0 and walks down, joining the names with backslashes into
    // full paths. The query is passed inside double quotes, where the shell leaves a backslash
    // before a single quote alone.
    const std::string query =
        "WITH RECURSIVE path(id, p) AS (SELECT id, name FROM registry_keys WHERE parent = 0"
        " UNION ALL SELECT k.id, path.p || '\\' || k.name FROM registry_keys k"
        " JOIN path ON k.parent = path.id)"
        " SELECT p, v.name, hex(v.data) FROM path JOIN registry_values v ON v.key = path.id"
        " ORDER BY 1, 2;";
    std::string out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == "registry.sqlite") {
            // Errors of the tool are kept in the result, so a failing check that prints the values
            // also shows why the query failed.
            out += run("sqlite3 -separator '|' '" + entry.path().string() + "' \"" + query +
                       "\" 2>&1");
        }
    }
    return out;
}

// Holds two drives with different abilities, so the tests can tell whether an answer comes from
// the first drive, the second or both. Checks that need the started application go through
// runInGui().
class ShellDrives : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        // The legacy drive layer is global state. It is reset before the drives are attached and
        // again in TearDown, so no test sees the drives of another.
        resetLegacyDriveLayer();
        m_fake.setIdentity("TARNWELL", "BD WRITER", "1.00");
        m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
        m_bus->attach(m_fake, "TARNWELL", "BD WRITER", "/dev/sr7");
        m_cdWriter.setIdentity("TARNWELL", "CD WRITER", "1.00");
        // Restricts this drive to CDs; without it the second writer could not be told from the
        // first by its disc types.
        m_cdWriter.setDriveProfiles({Profile::cdRom, Profile::cdR, Profile::cdRw});
        m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
        m_bus->attach(m_cdWriter, "TARNWELL", "CD WRITER", "/dev/sr8");
        // Both drives must be attached by now, since this is where the legacy layer is started on
        // the simulated bus.
        ASSERT_TRUE(AspiManager::instance().initialise(false));
        settle();
        platform::scsi::ScsiRequest request;
        // Six zero bytes are the SCSI command TEST UNIT READY. A drive may answer the first
        // command after a disc change with a unit attention instead of doing it; the result is
        // ignored because the request is there to take that answer before the application asks.
        request.cdb = {0, 0, 0, 0, 0, 0};
        platform::scsi::ScsiResult result;
        m_cdWriter.execute(request, result);
        m_app = makeShellTestApp(m_folder.string(), CFeatureSet{Feature::kProjects});
        m_app->GetSessionReport().Init();
        ASSERT_TRUE(m_app->LoadEngine());
    }
    void TearDown() override {
        // The application goes first, while the drive layer and the simulated drives it may still
        // refer to exist.
        m_app.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
    }
    // Runs the GUI start with the checks inside the run; the start must succeed.
    void runInGui(const std::function<void()>& checks) {
        // The flag catches a start that returns 0 without reaching the dialog; the checks would
        // otherwise be skipped unnoticed. It and the checks are captured by reference, so the
        // callback is valid only during this call.
        bool ran = false;
        m_app->onRun = [&](wxDialog&) {
            ran = true;
            checks();
        };
        EXPECT_EQ(m_app->RunGui(), 0);
        EXPECT_TRUE(ran);
    }

    platform::scsi::fake::CFakeMmcDrive m_cdWriter{m_clock};
    ShellTestAppPtr m_app;
};

TEST_F(ShellDrives, TheDrivesAreEnumeratedOnceAtTheStart) {
    runInGui([&] {
        EXPECT_EQ(m_app->waits, std::vector<std::string>{"Please wait...\n\nEnumerating Drives"});
        std::vector<std::int32_t> types;
        m_app->GetWritableDiscTypes(types);
        // Both writers' types once each, sorted by rank; the CD writer adds nothing new (the
        // simulated writer leaves out the layer-jump and dual-layer DVD-R kinds).
        EXPECT_EQ(types, (std::vector<std::int32_t>{1, 2, 5, 7, 10, 6, 8, 9, 4, 14, 16}));
        EXPECT_TRUE(m_app->IsDiscTypeInWritableList(14));
        // Type 0 is CD-ROM, which can be read but not written.
        EXPECT_FALSE(m_app->IsDiscTypeInWritableList(0));
        // Later requests reuse the list: no wait window, nothing more in the report.
        std::int32_t count = -7;
        EXPECT_EQ(m_app->EnumerateDrives(&count, 0), 0);
        EXPECT_EQ(count, -7);
        EXPECT_EQ(m_app->waits.size(), 1u);
        const std::string report = m_app->GetSessionReport().ToString();
        // One enumeration element with two writers in it. The blank in the second search text
        // keeps longer tag names beginning with the same letters from being counted.
        EXPECT_EQ(occurrences(report, "<handlecdwriters"), 1u);
        EXPECT_EQ(occurrences(report, "<cdwriter "), 2u);
        // The default of -1 differs from the expected 0, so the check passes only if the start
        // really stored the value.
        EXPECT_EQ(m_app->GetProfileInt(vanto::String(u"General"),
                                       vanto::String(u"ExtendedDriveSearch"), -1),
                  0);
        // Medium names follow the writers: CD, DVD and Blu-ray.
        EXPECT_EQ(m_app->GetMediumTypeName(-1, false).toStdString(), "CD/DVD/Blu-ray Disc");
    });
}

TEST_F(ShellDrives, TheProjectManagersOfTheirTasksAreToldTheCurrentDrive) {
    // Records every drive it is told, null included, so the order of the calls can be compared.
    struct SManager : IProjectManager {
        std::string GetLocationText() override { return {}; }
        void AddSource(const std::string&) override {}
        void SetDrive(vorx::IDrive* drive) override { drives.push_back(drive); }
        std::vector<vorx::IDrive*> drives;
    };
    recording::registerAll(*m_app);
    recording::CHost host;
    m_app->SetMainPageHost(&host);
    runInGui([&] {
        const auto writer =
            vorx::Ref<vorx::IRecorder>::adopt(m_app->GetEngineManager()->GetRecorder(0));
        // A fresh manager is registered for each type, so its list holds the calls of that type
        // alone. Type 1 is the counter-example: its manager must hear nothing.
        for (const std::int32_t type : {15, 32, 34, 1}) {
            const auto manager = std::make_shared<SManager>();
            m_app->RegisterProjectManager(type, manager);
            ASSERT_TRUE(m_app->StartProject(type, 1, {}, 0, STaskRequest{})) << type;
            m_app->SetCurrentDrive(writer);
            // Taking the drive away is reported as well, as a null pointer, so a manager does not
            // keep a drive that is no longer current.
            m_app->SetCurrentDrive({});
            if (type == 1) {
                EXPECT_TRUE(manager->drives.empty());
            } else {
                // The recorder is cast to its drive interface because that is the pointer type the
                // manager receives and stores.
                EXPECT_EQ(manager->drives, (std::vector<vorx::IDrive*>{
                                               static_cast<vorx::IDrive*>(writer.get()), nullptr}))
                    << type;
            }
            // Ends the project before the next round starts one of another type.
            m_app->CloseProject();
        }
    });
    // The host is a local object and dies with this function, while the application lives until
    // TearDown.
    m_app->SetMainPageHost(nullptr);
}

TEST_F(ShellDrives, TheDriveBoxOffersTheDriveStoredForTheType) {
    runInGui([&] {
        CKelvadApp::SDriveChoice choice = m_app->GetDriveChoice(false);
        ASSERT_EQ(choice.texts.size(), 2u);
        // rfind with position 0 tests whether the text begins with the given part; the rest of the
        // entry is left open. The brackets hold host and target, which the stored choice refers
        // to.
        EXPECT_EQ(choice.texts[0].rfind("/dev/sr7 [0:0] TARNWELLBD WRITER", 0), 0u)
            << choice.texts[0];
        EXPECT_EQ(choice.texts[1].rfind("/dev/sr8 [1:0] TARNWELLCD WRITER", 0), 0u)
            << choice.texts[1];
        EXPECT_EQ(choice.selected, 0);
        // Host 1, target 0 stored for writing: the second writer is preselected.
        m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                    vanto::String(u"Host"), 1);
        m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                    vanto::String(u"Tid"), 0);
        EXPECT_EQ(m_app->GetDriveChoice(false).selected, 1);
        // Reading keeps its own choice.
        EXPECT_EQ(m_app->GetDriveChoice(true).selected, 0);
        // A stored drive that is gone leaves the first entry.
        m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                    vanto::String(u"Host"), 5);
        // Host 5 with target 0 fits neither [0:0] nor [1:0], so the choice falls back to index 0
        // rather than to no selection.
        EXPECT_EQ(m_app->GetDriveChoice(false).selected, 0);
    });
}

TEST_F(ShellDrives, APagesDriveBoxHoldsTheDrivesItOffers) {
    runInGui([&] {
        wxFrame* const frame = new wxFrame(nullptr, wxID_ANY, "Drives");
        wxChoice* const box = new wxChoice(frame, wxID_ANY);
        m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                    vanto::String(u"Host"), 1);
        m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                    vanto::String(u"Tid"), 0);
        const CKelvadApp::SDriveChoice writers = m_app->GetDriveChoice(false);
        // Purpose 1 fills the box for writing and 5 for reading. The same box is filled twice, and
        // the count of 2 in the second round shows that filling replaces the old entries.
        for (const std::int32_t purpose : {1, 5}) {
            SCOPED_TRACE(purpose);
            m_app->FillDriveList(*box, purpose);
            ASSERT_EQ(box->GetCount(), 2u);
            EXPECT_EQ(box->GetString(1).ToStdString().rfind("/dev/sr8 [1:0]", 0), 0u);
            // Writing preselects the stored writer; reading has none stored.
            EXPECT_EQ(box->GetSelection(), purpose == 1 ? 1 : 0);
            // The drive is fetched from the box's entry, not from the choice taken above, and then
            // compared with isSameDrive rather than by pointer.
            const vorx::Ref<vorx::IDrive> second = CKelvadApp::GetDriveOfEntry(*box, 1);
            ASSERT_TRUE(second);
            EXPECT_TRUE(isSameDrive(second.get(), writers.drives[1].get()));
            // Index 2 is one past the last entry and gives an empty reference.
            EXPECT_FALSE(CKelvadApp::GetDriveOfEntry(*box, 2));
        }
        CKelvadApp::ClearDriveCombo(*box);
        EXPECT_EQ(box->GetCount(), 0u);
        EXPECT_TRUE(m_app->shown.empty());
        // Destroying the frame also destroys the box, its child window.
        frame->Destroy();
    });
}

TEST_F(ShellDrives, TheCommandLinesDriveIsStoredOncePerType) {
    // Places the disc of the second writer at a mount point, so that a path can stand for the
    // drive that holds it.
    vanto::win32::MountEntry disc;
    disc.mountPoint = "/media/user/HOLIDAYS 2017";
    disc.source = "/dev/sr8";
    disc.fsType = "iso9660";
    m_app->mounts = {disc};
    const struct {
        const char* selected;
        std::int32_t host;
    } cases[] = {
        {"/dev/sr8", 1},
        {"/DEV/SR7", 0},                    // drive names compare without case
        {"/media/user/HOLIDAYS 2017/", 1},  // the mount point of the disc in the drive
        {"/dev/sr9", -1},                   // no such recorder: nothing stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // The fixture is rebuilt by hand for each case, because the drive of the command line is
        // applied once per type and a used application would ignore the next one. The mounts are
        // set again since they belong to the old application.
        TearDown();
        SetUp();
        m_app->mounts = {disc};
        // The arguments must be parsed before the GUI starts; ApplySelectedDrive then uses what
        // was found.
        m_app->SetArguments({"-autoplay", "-selectdrive", c.selected, "-copy"});
        m_app->ParseCommandLine();
        runInGui([&] {
            m_app->ApplySelectedDrive();
            // One drive on the command line is stored for writing and for reading alike. The
            // default of -1 stands for nothing stored.
            for (const char16_t* section : {u"WriteOptions", u"ReadOptions"}) {
                EXPECT_EQ(m_app->GetSettings().GetProjectProfileInt(vanto::String(section),
                                                                    vanto::String(u"Host"), -1),
                          c.host);
            }
            // Leaves the lambda only; the loop goes on with the next case.
            if (c.host < 0) {
                return;
            }
            EXPECT_EQ(m_app->GetDriveChoice(false).selected, c.host);
            // The user picks the other drive; the same type starting again keeps it.
            m_app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                                        vanto::String(u"Host"), 1 - c.host);
            m_app->ApplySelectedDrive();
            EXPECT_EQ(m_app->GetDriveChoice(false).selected, 1 - c.host);
        });
    }
}

TEST_F(ShellDrives, DriveTextsAndMediumNamesComeFromTheCurrentDrives) {
    runInGui([&] {
        // No drive: empty drive texts; the caller's hint names the medium.
        EXPECT_EQ(m_app->ExpandString(vanto::String("[%DRIVE%]")).toStdString(), "[]");
        EXPECT_EQ(m_app->ExpandString(vanto::String("%MEDIUMTYPE%"), 14).toStdString(),
                  "Blu-ray Disc");
        CKelvadApp::SDriveChoice choice = m_app->GetDriveChoice(false);
        ASSERT_EQ(choice.drives.size(), 2u);
        m_app->SetCurrentDrive(choice.drives[0]);
        // The recorder is a second interface of the same drive, obtained by a query; drive and
        // recorder are set separately.
        m_app->SetCurrentRecorder(
            vorx::query<vorx::IRecorder>(choice.drives[0].get(), vorx::kIdRecorder));
        m_app->SetSourceDrive(choice.drives[1]);
        m_app->SetSourceDevice(choice.drives[1]);
        // The blank DVD+R in the writer and the CD-R in the source name the media.
        EXPECT_EQ(m_app->ExpandString(vanto::String("%MEDIUMTYPE% from %SOURCE_MEDIUMTYPE%"), 14)
                      .toStdString(),
                  "DVD from CD");
        // The two texts are formatted differently: the current drive has a blank before the
        // bracket, the source drive has none.
        EXPECT_EQ(m_app->GetCurrentDriveText().toStdString(), "/dev/sr7 (TARNWELLBD WRITER)");
        EXPECT_EQ(m_app->GetSourceDriveText().toStdString(), "/dev/sr8(TARNWELLCD WRITER)");
        EXPECT_EQ(m_app->GetContentTypeName(3, -1).toStdString(), "DVD copy");
        EXPECT_EQ(m_app->GetContentTypeName(10, -1).toStdString(), "DVD");
        // Choosing the same drives again adds no second description to the report.
        const std::size_t before = occurrences(m_app->GetSessionReport().ToString(), "<drive ");
        // One description for each of the two drives chosen above; setting them again must leave
        // this number unchanged.
        EXPECT_EQ(before, 2u);
        m_app->SetCurrentDrive(choice.drives[0]);
        m_app->SetSourceDrive(choice.drives[1]);
        EXPECT_EQ(occurrences(m_app->GetSessionReport().ToString(), "<drive "), before);
        EXPECT_EQ(m_app->GetPreviousSessionsSize(), 0);
        // A task's end drops the drives.
        m_app->ResetDriveState();
        EXPECT_FALSE(m_app->GetCurrentDrive());
        EXPECT_FALSE(m_app->GetSourceDrive());
        EXPECT_EQ(m_app->GetCurrentDriveText().toStdString(), "");
    });
}

TEST_F(ShellDrives, WriteOptionsPersistPerTypeInTheSettingsFile) {
    m_app->SetArguments({"-autoplay", "-selectdrive", "/dev/sr8", "-copy"});
    m_app->ParseCommandLine();
    runInGui([&] {
        ASSERT_TRUE(m_app->GetWriteOptions());
        m_app->SetVerify(true);
        EXPECT_EQ(m_app->GetWriteOptions()->GetInt(CKelvadApp::kWriteOptionVerify), 1);
        m_app->SetOnTheFly(true);
        m_app->ApplySelectedDrive();
        // The files are read while the application is still running, so the values must have been
        // written when they were set, not at its end.
        const std::string values = settingsValues(m_folder);
        const std::string section =
            "HKEY_CURRENT_USER\\Software\\Quilmont\\Quilmont Tarnwell Suite 2017\\Unknown "
            "Project\\";
        // Numbers are stored as four bytes with the lowest first: 1 appears as 01000000 and 0 as
        // 00000000. Host 1 with Tid 0 is the second writer, named on the command line.
        for (const char* row : {"WriteOptions|Host|01000000", "WriteOptions|Tid|00000000",
                                "ReadOptions|Host|01000000", "WriteOptions|Verify|01000000",
                                "WriteOptions|OnTheFly|01000000"}) {
            // The line end belongs to the search text, so a longer value that merely begins with
            // these digits does not match.
            EXPECT_NE(values.find(section + row + "\n"), std::string::npos) << row << "\n"
                                                                            << values;
        }
        m_app->SetVerify(false);
        EXPECT_EQ(m_app->GetWriteOptions()->GetInt(CKelvadApp::kWriteOptionVerify), 0);
        // Switching the option off stores a 0 in the file.
        EXPECT_NE(settingsValues(m_folder).find(section + "WriteOptions|Verify|00000000\n"),
                  std::string::npos);
    });
}

TEST_F(ShellDrives, NoFittingDriveNamesTheMissingKind) {
    // Kinds 1 and 9 ask for a recorder and 5 for a reader. The medium names in the text fit the
    // two simulated writers, which together cover CD, DVD and Blu-ray.
    const struct {
        std::int32_t kind;
        const char* message;
    } cases[] = {
        {1, "No compatible CD/DVD/Blu-ray Disc recorder found."},
        {5, "No compatible CD/DVD/Blu-ray Disc reader found."},
        {9, "No compatible CD/DVD/Blu-ray Disc recorder found."},
    };
    runInGui([&] {
        for (const auto& c : cases) {
            // Shown messages pile up in this list, so it is emptied first; the comparison then
            // demands exactly one message for each kind.
            m_app->shown.clear();
            m_app->ReportNoRecorderFound(c.kind);
            EXPECT_EQ(m_app->shown, std::vector<std::string>{c.message}) << c.kind;
        }
    });
}

}  // namespace
