#pragma once
// The application over a DVD writer and a CD writer of the simulated drive layer, for the
// tests of writing: its GUI run, data projects of small files, ISO images made by xorriso and
// a written source CD.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "vanto/core/String.h"
#include "vorx/DiscImage.h"
#include "vorx/EngineDefaults.h"
#include "vorx/engine/ProjectSource.h"

namespace shellwriting {

namespace stdfs = std::filesystem;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

inline std::string run(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A DVD writer at /dev/sr7 with a blank DVD+R and a CD writer at /dev/sr8; the test puts the
// discs it needs into them before the GUI start.
class ShellWriting : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        resetLegacyDriveLayer();
        m_folder = stdfs::temp_directory_path() / ("shell-writing-" + std::to_string(::getpid()));
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder);
        m_fake.setIdentity("TARNWELL", "DVD WRITER", "1.00");
        m_cdWriter.setIdentity("TARNWELL", "CD WRITER", "1.00");
        m_cdWriter.setDriveProfiles({Profile::cdRom, Profile::cdR, Profile::cdRw});
    }
    // Attaches both drives (the DVD writer under dvdPath) and makes the application.
    void attach(const std::string& dvdPath = "/dev/sr7") {
        m_bus->attach(m_fake, "TARNWELL", "DVD WRITER", dvdPath);
        m_bus->attach(m_cdWriter, "TARNWELL", "CD WRITER", "/dev/sr8");
        ASSERT_TRUE(AspiManager::instance().initialise(false));
        settle();
        // The first command after an insert sees the unit attention.
        for (auto* drive : {&m_fake, &m_cdWriter}) {
            platform::scsi::ScsiRequest request;
            request.cdb = {0, 0, 0, 0, 0, 0};
            platform::scsi::ScsiResult result;
            drive->execute(request, result);
        }
        m_app = makeShellTestApp(m_folder.string(), CFeatureSet{Feature::kProjects});
        recording::registerAll(*m_app);
        m_app->SetMainPageHost(&m_host);
        m_app->GetSessionReport().Init();
        ASSERT_TRUE(m_app->LoadEngine());
    }
    void TearDown() override {
        m_app.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
        stdfs::remove_all(m_folder);
    }
    void runInGui(const std::function<void()>& checks) {
        bool ran = false;
        m_app->onRun = [&](wxDialog&) {
            ran = true;
            checks();
        };
        EXPECT_EQ(m_app->RunGui(), 0);
        EXPECT_TRUE(ran);
    }
    vorx::Ref<vorx::IRecorder> recorder(std::int32_t index) {
        return vorx::Ref<vorx::IRecorder>::adopt(m_app->GetEngineManager()->GetRecorder(index));
    }
    // A data project of the type with the files (name -> text) in its root.
    void startDataProject(std::int32_t type, std::int32_t param,
                          const std::vector<std::pair<std::string, std::string>>& files) {
        ASSERT_TRUE(m_app->StartProject(type, param, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        const auto data = m_app->DataComponent();
        ASSERT_TRUE(data);
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            const stdfs::path path = m_folder / "src" / name;
            stdfs::create_directories(path.parent_path());
            std::ofstream(path) << bytes;
            const std::u16string locator = vorx::engine::fileLocatorOf(path.string());
            const auto source = m_app->MakeEngineString(locator);
            const auto n = m_app->MakeEngineString(std::u16string(name.begin(), name.end()));
            ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
                root->AddFile(n.get(), n.get(), source.get(), bytes.size())));
        }
    }

    // A disc's first session: an ISO file system of one file that the drive reads from its
    // device file.
    std::string makeSessionImage() {
        stdfs::create_directories(m_folder / "old");
        std::ofstream(m_folder / "old" / "kept.txt") << "from the first session";
        const std::string image = (m_folder / "sr9").string();
        EXPECT_EQ(std::system(("xorriso -outdev stdio:'" + image + "' -joliet on -map '" +
                               (m_folder / "old").string() + "' / -commit >/dev/null 2>&1")
                                  .c_str()),
                  0);
        return image;
    }

    // A written CD of one small file in the CD writer and a blank DVD+R in the DVD writer.
    void attachWithSourceCd() {
        const std::string image = makeIsoImage("source");
        FakeDisc disc = FakeDisc::recorded(
            Profile::cdR, static_cast<std::uint32_t>(stdfs::file_size(image) / 2048));
        disc.status = DiscStatus::complete;
        m_cdWriter.insertDisc(disc, std::make_unique<platform::scsi::fake::CFileStore>(image));
        m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
        attach();
    }

    // An ISO image of one small file, made by xorriso in the test folder.
    std::string makeIsoImage(const std::string& name) {
        const stdfs::path content = m_folder / (name + "-files");
        stdfs::create_directories(content);
        std::ofstream(content / "file.txt") << "on the " << name << " disc";
        const std::string image = (m_folder / (name + ".iso")).string();
        EXPECT_EQ(std::system(("xorriso -outdev stdio:'" + image + "' -joliet on -map '" +
                               content.string() + "' / -commit >/dev/null 2>&1")
                                  .c_str()),
                  0);
        return image;
    }

    stdfs::path m_folder;
    platform::scsi::fake::CFakeMmcDrive m_cdWriter{m_clock};
    recording::CHost m_host;
    ShellTestAppPtr m_app;
};

}  // namespace shellwriting
