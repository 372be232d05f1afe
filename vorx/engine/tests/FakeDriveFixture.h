#pragma once
// A fake MMC drive of a chosen kind, holding a blank or written disc, reached through the
// engine's manager: tests ask the manager for its drives as the program does.

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "vorx/Drive.h"
#include "vorx/Feedback.h"
#include "vorx/engine/EngineManager.h"

// What the fake drive announces in GET CONFIGURATION.
enum class FakeDriveKind {
    cdReader,   // CD-ROM only
    cdWriter,   // CD-ROM, CD-R, CD-RW
    dvdWriter,  // CD and every DVD profile
    bdWriter,   // every profile the fake knows (CD, DVD, BD)
    noMmc,      // refuses GET CONFIGURATION: a drive without MMC features
};

// Makes the fake drive announce the profiles of the kind.
inline void applyFakeDriveKind(platform::scsi::fake::CFakeMmcDrive& drive, FakeDriveKind kind) {
    using platform::scsi::fake::Profile;
    switch (kind) {
        case FakeDriveKind::cdReader:
            drive.setDriveProfiles({Profile::cdRom});
            break;
        case FakeDriveKind::cdWriter:
            drive.setDriveProfiles({Profile::cdRom, Profile::cdR, Profile::cdRw});
            break;
        case FakeDriveKind::dvdWriter:
            drive.setDriveProfiles({Profile::cdRom, Profile::cdR, Profile::cdRw, Profile::dvdRom,
                                    Profile::dvdR, Profile::dvdRam, Profile::dvdRwRestricted,
                                    Profile::dvdRwSequential, Profile::dvdRDualLayer,
                                    Profile::dvdPlusRw, Profile::dvdPlusR,
                                    Profile::dvdPlusRDualLayer});
            break;
        case FakeDriveKind::bdWriter:
            drive.setDriveProfiles({});
            break;
        case FakeDriveKind::noMmc:
            drive.setVendorHandler(
                0x46, [](const platform::scsi::ScsiRequest&, platform::scsi::ScsiResult& result) {
                    return platform::scsi::fake::checkCondition(result, 0x05, 0x20, 0x00);
                });
            break;
    }
}

// A host feedback object that records what the engine reports, in order; answers its
// questions with `stopAnswer`. Any thread.
class RecordingFeedback final
    : public vorx::CThreadSafeInterface_Impl<vorx::IFeedback, vorx::kIdFeedback> {
public:
    struct Call {
        std::string what;  // "message", "progress", "buffer", "ask", "speed"
        int32_t kind = 0;  // message id, or the kind of the report
        double value = 0;  // percent, level, speed, error word of a message, answer
        friend bool operator==(const Call&, const Call&) = default;
        friend void PrintTo(const Call& c, std::ostream* os) {
            *os << c.what << "(" << c.kind << ", " << c.value << ")";
        }
    };
    bool OnMessage(int32_t, int32_t errorWord, int32_t, int32_t messageId,
                   vorx::IProperties* values) override {
        add({"message", messageId, static_cast<double>(errorWord)});
        vorx::IInterface* file = nullptr;
        if (values && values->GetInterface("FILENAME", &file)) {
            const auto name = vorx::query<vorx::IString>(file, vorx::kIdString);
            file->Release();
            std::lock_guard guard(m_lock);
            m_files.emplace_back(messageId, name && name->GetText() ? name->GetText() : "");
        }
        return true;
    }
    bool OnProgress(int32_t, int32_t kind, int32_t percent) override {
        add({"progress", kind, static_cast<double>(percent)});
        return true;
    }
    bool OnBufferLevel(int32_t, int32_t kind, int32_t level) override {
        add({"buffer", kind, static_cast<double>(level)});
        return true;
    }
    bool AskDecision(int32_t, int32_t kind) override {
        const bool answer = stopAnswer;
        add({"ask", kind, answer ? 1.0 : 0.0});
        return answer;
    }
    bool OnSpeed(int32_t, int32_t kind, double value) override {
        add({"speed", kind, value});
        return true;
    }
    std::vector<Call> calls() const {
        std::lock_guard guard(m_lock);
        return m_calls;
    }
    std::vector<int32_t> messageIds() const {
        std::vector<int32_t> ids;
        for (const Call& call : calls()) {
            if (call.what == "message") {
                ids.push_back(call.kind);
            }
        }
        return ids;
    }
    // The id and "FILENAME" value of each message that named a file, in order.
    std::vector<std::pair<int32_t, std::string>> messageFiles() const {
        std::lock_guard guard(m_lock);
        return m_files;
    }
    void clear() {
        std::lock_guard guard(m_lock);
        m_calls.clear();
        m_files.clear();
    }
    std::atomic<bool> stopAnswer{false};

private:
    void add(Call call) {
        std::lock_guard guard(m_lock);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::vector<std::pair<int32_t, std::string>> m_files;
};

class FakeDriveFixture : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        resetLegacyDriveLayer();
        m_engine =
            vorx::Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
        m_feedback = vorx::Ref<RecordingFeedback>::adopt(new RecordingFeedback);
        m_engine->SetFeedback(m_feedback.get(), vorx::FeedbackParameters{0, false});
    }
    void TearDown() override {
        m_engine->Shutdown();
        m_engine.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
    }

    // Attaches the fake drive of the kind with the disc (its disc change already told) and
    // answers the drive the engine lists for it (the first and only one).
    vorx::Ref<vorx::IDrive> attachDrive(const platform::scsi::fake::FakeDisc& disc,
                                        FakeDriveKind kind = FakeDriveKind::bdWriter,
                                        const std::string& product = "FAKE WRITER") {
        applyFakeDriveKind(m_fake, kind);
        attach("TARNWELL", product, disc);
        settle();
        m_engine->rescanDrives();
        EXPECT_EQ(m_engine->GetDriveCount(), 1);
        return vorx::Ref<vorx::IDrive>::adopt(m_engine->GetDrive(0));
    }
    // The drive's disc, read now (none without one).
    template <class T>
    vorx::Ref<T> discOf(vorx::IDrive* drive, int32_t id) {
        auto device = vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice);
        auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
        return vorx::query<T>(disc.get(), id);
    }

    vorx::Ref<vorx::engine::CEngineManager> m_engine;
    vorx::Ref<RecordingFeedback> m_feedback;
};
