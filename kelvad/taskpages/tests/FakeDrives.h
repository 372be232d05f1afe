#pragma once
// Fake MMC drives for the task pages' tests: drives of a chosen kind on a bus of their own,
// each known by a device node ("/dev/sr7"), with media the test inserts, removes and changes
// while the drive is watched. The engine lists them as it lists the machine's drives: through
// the drive layer's host adapters, either with an engine manager of the bench's own (engine())
// or with the application's engine once it is loaded after the drives were attached. Fake
// drives exist only in test executables; the shipped program never registers one.

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/ScsiBus.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"
#include "vorx/Drive.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

class CFakeDriveBench {
public:
    // The bench's folder is a fresh one below the temporary folder, named after the test; the
    // settings and state of the program go there too.
    CFakeDriveBench() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-taskpages-" + std::to_string(::getpid()) + "-" +
                    (test ? std::string(test->name()) : std::string("bench")));
        std::filesystem::create_directories(m_folder);
        ::setenv("XDG_STATE_HOME", m_folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        resetLegacyDriveLayer();
        AspiManager::instance().setClock(m_clock);
        m_bus = std::make_unique<platform::scsi::CScsiBus>(
            [] { return std::vector<platform::scsi::OpticalDrive>{}; });
        AspiManager::instance().useBus(m_bus.get());
    }
    ~CFakeDriveBench() {
        if (m_engine) {
            m_engine->Shutdown();
            m_engine.reset();
        }
        resetLegacyDriveLayer();
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        AspiManager::instance().setClock(platform::scsi::systemClock());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CFakeDriveBench(const CFakeDriveBench&) = delete;
    CFakeDriveBench& operator=(const CFakeDriveBench&) = delete;

    // Attaches a drive of the kind at the device node, with the disc in it or empty; call
    // listDrives once every drive is attached. Drives are listed in the order they are added.
    platform::scsi::fake::CFakeMmcDrive& addDrive(
        FakeDriveKind kind, const std::string& node,
        const std::optional<platform::scsi::fake::FakeDisc>& disc = std::nullopt,
        const std::string& product = "FAKE WRITER") {
        auto& drive =
            *m_drives.emplace_back(std::make_unique<platform::scsi::fake::CFakeMmcDrive>(m_clock));
        drive.setIdentity("TARNWELL", product, "1.00");
        applyFakeDriveKind(drive, kind);
        if (disc) {
            drive.insertDisc(*disc);
        }
        m_bus->attach(drive, "TARNWELL", product, node);
        return drive;
    }
    // The host adapters listed again, and the bench's engine manager (when it was made) with
    // them.
    void listDrives() {
        EXPECT_TRUE(AspiManager::instance().initialise(false));
        if (m_engine) {
            m_engine->rescanDrives();
        }
    }
    // The bench's own engine manager, made on first use with the drives attached so far.
    vorx::engine::CEngineManager& engine() {
        if (!m_engine) {
            m_engine = vorx::Ref<vorx::engine::CEngineManager>::adopt(
                vorx::engine::CEngineManager::create());
            m_feedback = vorx::Ref<RecordingFeedback>::adopt(new RecordingFeedback);
            m_engine->SetFeedback(m_feedback.get(), vorx::FeedbackParameters{0, false});
            m_engine->rescanDrives();
        }
        return *m_engine;
    }
    // The engine's drive at the index (none outside the list).
    vorx::Ref<vorx::IDrive> drive(int index) {
        return vorx::Ref<vorx::IDrive>::adopt(engine().GetDrive(index));
    }
    platform::scsi::fake::CFakeMmcDrive& fake(std::size_t index) { return *m_drives.at(index); }
    // Media the test puts in and takes out; the drive tells the change as a real one does.
    void insert(std::size_t index, const platform::scsi::fake::FakeDisc& disc) {
        fake(index).insertDisc(disc);
    }
    void remove(std::size_t index) { fake(index).removeDisc(); }
    // The drive answers "becoming ready" to the next count status questions.
    void makeBusy(std::size_t index, int count) {
        platform::scsi::fake::FakeFault fault;
        fault.opcode = 0x00;
        fault.times = count;
        fault.key = 0x02;
        fault.asc = 0x04;
        fault.ascq = 0x01;
        fake(index).addFault(fault);
    }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    platform::scsi::fake::CVirtualClock m_clock;
    std::unique_ptr<platform::scsi::CScsiBus> m_bus;
    std::deque<std::unique_ptr<platform::scsi::fake::CFakeMmcDrive>> m_drives;
    vorx::Ref<vorx::engine::CEngineManager> m_engine;
    vorx::Ref<RecordingFeedback> m_feedback;
};
