#pragma once
// A fake MMC drive on a bus of its own, reached through the host adapter list, with a virtual
// clock for every pause of the drive layer and the trace lines collected.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiManager.h"
#include "legacy/writer/DriverTrace.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"

// The bytes as upper-case hex pairs separated by blanks, as the golden traces write them.
inline std::string hex(const uint8_t* p, size_t n) {
    std::string out;
    char part[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", p[i]);
        out += part;
    }
    return out;
}

class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-drive-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        ::setenv("XDG_STATE_HOME", m_folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        AspiManager::instance().setClock(m_clock);
        m_bus = std::make_unique<platform::scsi::CScsiBus>(
            [] { return std::vector<platform::scsi::OpticalDrive>{}; });
        AspiManager::instance().useBus(m_bus.get());
        m_former = setTraceHandler([this](const std::string& line) { m_trace.push_back(line); });
    }
    void TearDown() override {
        setTraceHandler(std::move(m_former));
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        AspiManager::instance().setClock(platform::scsi::systemClock());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Attaches the fake drive with the identity and disc, lists the adapters; answers the
    // drive's adapter (target 0).
    int16_t attach(const std::string& vendor, const std::string& product,
                   const platform::scsi::fake::FakeDisc& disc) {
        m_fake.setIdentity(vendor, product, "1.00");
        m_fake.insertDisc(disc);
        const int host = m_bus->attach(m_fake, vendor, product);
        EXPECT_TRUE(AspiManager::instance().initialise(false));
        return static_cast<int16_t>(host);
    }
    // Takes the unit attention of a freshly inserted disc.
    void settle() {
        platform::scsi::ScsiRequest request;
        request.cdb = {0, 0, 0, 0, 0, 0};
        platform::scsi::ScsiResult result;
        m_fake.execute(request, result);
        m_fake.clearTrace();
    }
    // Opens a drive object of the class on a freshly attached drive, without the model table's
    // override and the user's speed setting, with the disc's unit attention already taken.
    template <class Device>
    std::unique_ptr<Device> openDrive(const std::string& vendor, const std::string& product,
                                      const platform::scsi::fake::FakeDisc& disc) {
        const int16_t host = attach(vendor, product, disc);
        auto device = std::make_unique<Device>(m_manager);
        device->setModelOverride([](const std::string&) { return std::nullopt; });
        device->setSpeedSetting([](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(device->Open(host, 0));
        settle();
        return device;
    }
    // The command blocks the drive received with the opcode, in order.
    std::vector<std::vector<uint8_t>> commandsWith(uint8_t opcode) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& entry : m_fake.trace()) {
            if (entry.cdb[0] == opcode) {
                out.push_back(entry.cdb);
            }
        }
        return out;
    }
    bool traced(const std::string& text) const {
        for (const auto& line : m_trace) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path m_folder;
    platform::scsi::fake::CVirtualClock m_clock;
    std::unique_ptr<platform::scsi::CScsiBus> m_bus;
    platform::scsi::fake::CFakeMmcDrive m_fake{m_clock};
    ScsiManager m_manager;
    std::vector<std::string> m_trace;
    TraceHandler m_former;
};
