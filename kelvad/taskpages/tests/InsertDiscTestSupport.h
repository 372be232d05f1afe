#pragma once
// What the insert-disc tests put around an evaluation: a host that answers from the engine's
// disc-type tables and from what the test set (creator, writer, filter, feedback code, mount
// table), records the run report and the questions; a disc-image creator and an engine writer
// whose answers the test chooses; a drive that passes everything to an engine drive except what
// the test scripts (a copy-read code, a slow tray, counted status questions); and an evaluation
// whose window operations only record.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/taskpages/InsertDisc.h"
#include "kelvad/taskpages/InsertDiscHost.h"
#include "vorx/DiscTypes.h"
#include "vorx/EntryPoints.h"

// The reference count of a test object with the engine faces given; Face names the face of an
// interface id (none: not answered).
template <class... Faces>
class TTestObject : public Faces... {
public:
    std::int32_t AddRef() override { return ++m_count; }
    std::int32_t Release() override {
        const std::int32_t left = --m_count;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    bool QueryInterface(std::int32_t id, void** out) override {
        *out = Face(id);
        if (*out == nullptr) {
            return false;
        }
        AddRef();
        return true;
    }

protected:
    virtual void* Face(std::int32_t id) = 0;

private:
    std::atomic<std::int32_t> m_count{1};
};

// A disc-image creator with its source-disc and target faces, answering as the test says.
class CTestCreator final
    : public TTestObject<vorx::IDiscImageCreator, vorx::ISourceDisc, vorx::IDiscImageTarget> {
public:
    // Which faces QueryInterface offers besides the creator's own.
    bool hasSourceDisc = true;
    bool hasTarget = true;
    bool canWrite = true;
    bool canUseMedium = true;
    std::int64_t sizeSectors = 1000;
    std::int64_t freeSpace = 1LL << 40;
    bool targetAccepted = true;
    std::atomic<int> canWriteQuestions{0};

    void* Face(std::int32_t id) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDiscImageCreator) {
            return static_cast<vorx::IDiscImageCreator*>(this);
        }
        if (id == vorx::kIdSourceDisc && hasSourceDisc) {
            return static_cast<vorx::ISourceDisc*>(this);
        }
        if (id == vorx::kIdDiscImageTarget && hasTarget) {
            return static_cast<vorx::IDiscImageTarget*>(this);
        }
        return nullptr;
    }

    // IDiscImageCreator
    bool IsCompatible(vorx::IInterface*) override { return true; }
    bool SetProject(vorx::IInterface*) override { return true; }
    vorx::IInterface* GetProject() override { return nullptr; }
    std::int64_t GetEstimatedSize() override { return sizeSectors * 2048; }
    std::int64_t GetSizeSectors() override { return sizeSectors; }
    std::int64_t ConvertBlocksToBytes(std::int64_t blocks) override { return blocks * 2048; }
    bool CanWriteOnto(vorx::IInterface*) override {
        ++canWriteQuestions;
        return canWrite;
    }
    // One answer for the creator's and the source disc's requirements: none.
    vorx::IMediumRequirements* GetRequirements() override { return nullptr; }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }
    // ISourceDisc
    bool CanUseMedium(vorx::IInterface*) override { return canUseMedium; }
    vorx::IInterface* GetSourceMedium() override { return nullptr; }
    bool SetSourceMedium(vorx::IInterface*) override { return true; }
    // IDiscImageTarget
    void SetImageFlagA(std::int32_t) override {}
    void SetImageFlagB(std::int32_t) override {}
    bool SetTarget(vorx::IInterface* medium) override {
        if (!targetAccepted) {
            return false;
        }
        m_target = vorx::Ref<vorx::IInterface>::share(medium);
        return true;
    }
    vorx::IInterface* GetTarget() override {
        return vorx::Ref<vorx::IInterface>(m_target).detach();
    }
    std::int64_t GetFreeSpace(std::int32_t, std::int32_t) override { return freeSpace; }

private:
    vorx::Ref<vorx::IInterface> m_target;
};

// One session of a copy source: its track kinds.
class CTestSession final : public TTestObject<vorx::IDiscImageSession, vorx::ITrackList> {
public:
    explicit CTestSession(std::vector<std::int32_t> kinds) : m_kinds(std::move(kinds)) {}
    void* Face(std::int32_t id) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDiscImageSession) {
            return static_cast<vorx::IDiscImageSession*>(this);
        }
        return id == vorx::kIdTrackList ? static_cast<vorx::ITrackList*>(this) : nullptr;
    }
    std::int64_t GetStartBlock() override { return 0; }
    bool IsRecorded() override { return true; }
    std::int32_t GetTrackCount() override { return static_cast<std::int32_t>(m_kinds.size()); }
    vorx::IDiscImageTrack* GetTrack(std::int32_t) override { return nullptr; }
    std::int32_t GetTrackKind(std::int32_t index) override {
        return index >= 0 && index < GetTrackCount() ? m_kinds[index] : 0;
    }

private:
    std::vector<std::int32_t> m_kinds;
};

// The engine writer as the evaluation asks it: the medium it expects and the copy source,
// whose sessions hold the track kinds the test gives.
class CTestWriter final : public TTestObject<vorx::IDiscWriter, vorx::ISessionedDiscImage> {
public:
    bool expected = true;
    std::vector<std::vector<std::int32_t>> sessions;

    void* Face(std::int32_t id) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDiscWriter) {
            return static_cast<vorx::IDiscWriter*>(this);
        }
        return id == vorx::kIdSessionedDiscImage ? static_cast<vorx::ISessionedDiscImage*>(this)
                                                 : nullptr;
    }
    // IDiscWriter: the writer is its own copy source.
    vorx::IInterface* GetCopySource() override {
        AddRef();
        return static_cast<vorx::IDiscWriter*>(this);
    }
    vorx::IMedium* GetExpectedMedium() override { return nullptr; }
    bool IsExpectedMedium(vorx::IMedium*) override { return expected; }
    bool NeedsTrackCaching(vorx::IInterface*) override { return false; }
    // ISessionedDiscImage
    std::int32_t GetSessionCount() override { return static_cast<std::int32_t>(sessions.size()); }
    vorx::IDiscImageSession* GetSession(std::int32_t index) override {
        return index >= 0 && index < GetSessionCount() ? new CTestSession(sessions[index])
                                                       : nullptr;
    }
    std::int32_t GetDiscType() override { return -1; }
    bool IsClosed() override { return true; }
};

// The project's disc-type filter as the test sets it.
class CTestDiscTypeFilter final : public IDiscTypeFilter {
public:
    std::vector<std::int32_t> refusedTypes;
    bool requiresEmpty = false;
    // Largest capacity accepted in bytes (-1: any).
    std::int64_t maxCapacity = -1;

    bool RequiresEmptyDisc() const override { return requiresEmpty; }
    bool IsDiscTypeAccepted(std::int32_t discType) const override {
        for (const std::int32_t refused : refusedTypes) {
            if (refused == discType) {
                return false;
            }
        }
        return true;
    }
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                        std::int32_t) const override {
        return IsDiscTypeAccepted(discType) && (maxCapacity < 0 || capacityBytes <= maxCapacity);
    }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }
};

class CTestInsertDiscHost final : public IInsertDiscHost {
public:
    vorx::Ref<CTestCreator> creator;
    vorx::Ref<CTestWriter> writer;
    const IDiscTypeFilter* filter = nullptr;
    std::int32_t previousDiscType = -1;
    std::int32_t projectType = 1;
    std::int32_t startMode = 1;
    std::int32_t feedbackError = 0;
    std::int32_t lastError = 0;
    std::vector<vanto::win32::MountEntry> mounts;
    vorx::Ref<vorx::IManager> manager;

    std::vector<std::string> Report() const {
        std::lock_guard guard(m_lock);
        return m_report;
    }
    int SuspendDepth() const { return m_suspended; }
    std::vector<std::string> Questions() const {
        std::lock_guard guard(m_lock);
        return m_questions;
    }
    int answer = 6;

    vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() override {
        return creator ? vorx::Ref<vorx::IDiscImageCreator>::share(creator.get()) : nullptr;
    }
    vorx::Ref<vorx::IDiscWriter> GetDiscWriter() override {
        return vorx::query<vorx::IDiscWriter>(static_cast<vorx::IDiscWriter*>(writer.get()),
                                              vorx::kIdDiscWriter);
    }
    const IDiscTypeFilter* GetProjectDiscTypeFilter() override { return filter; }
    std::int32_t GetPreviousDiscType() override { return previousDiscType; }
    std::int32_t GetProjectType() override { return projectType; }
    std::int32_t GetStartMode() override { return startMode; }
    vorx::Ref<vorx::IManager> GetEngineManager() override { return manager; }

    void SuspendFeedback() override { ++m_suspended; }
    void ResumeFeedback() override { --m_suspended; }
    void ResetFeedbackErrors() override {}
    std::int32_t GetFeedbackErrorCode() override { return feedbackError; }
    void MarkFeedbackErrorShownAndFatal() override { add("marked shown and fatal"); }

    void BeginReportProcess(const char* process) override { add(std::string("begin ") + process); }
    void EndReportProcess(const char* process) override { add(std::string("end ") + process); }
    void AddReportLog(const std::string& line) override { add("log " + line); }
    void AddReportError(const std::string& line) override { add("error " + line); }

    bool IsDiscTypeRewriteable(std::int32_t discType) override {
        return vorx::isDiscTypeRewriteable(discType);
    }
    bool IsDiscTypeEraseable(std::int32_t discType) override {
        return vorx::isDiscTypeEraseable(discType);
    }
    std::int32_t GetDiscTypeCategory(std::int32_t discType) override {
        return vorx::discTypeCategory(discType);
    }
    std::int32_t GetPrimaryDiscType(std::int32_t discType) override {
        return vorx::primaryDiscType(discType);
    }
    vorx::Ref<vorx::IString> GetStringFromDiscType(std::int32_t discType) override {
        return vorx::Ref<vorx::IString>::adopt(VORX_GetStringFromDiscType(discType));
    }
    std::int32_t GetEngineLastError() override { return lastError; }
    void ClearDiscCacheByDrive(vorx::IDrive*) override { add("cache cleared"); }
    std::vector<vanto::win32::MountEntry> GetMountTable() override { return mounts; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) override {
        return vorx::maximumDiscCapacity(discType, hintBytes > 0 ? hintBytes / 2048 : -1) * 2048;
    }
    std::int64_t GetMaximumDiscCapacitySectors(std::int32_t discType,
                                               std::int64_t hintSectors) override {
        return vorx::maximumDiscCapacity(discType, hintSectors);
    }

    vanto::String Localize(const char*, const char* defaultText) override {
        return vanto::String::fromUTF8Bytes(defaultText);
    }
    vanto::String ExpandString(const vanto::String& text, std::int32_t) override { return text; }
    vanto::String GetCategoryName(std::int32_t category, bool) override {
        static const char* const names[] = {"CD", "DVD", "Blu-ray Disc", "HD-DVD"};
        return vanto::String::fromUTF8Bytes(category >= 0 && category < 4 ? names[category]
                                                                          : "CD/DVD/Blu-ray Disc");
    }
    int ShowMessageNoCaption(const vanto::String& text, std::uint32_t) override {
        std::lock_guard guard(m_lock);
        m_questions.push_back(text.toStdString());
        return answer;
    }

private:
    void add(std::string line) {
        std::lock_guard guard(m_lock);
        m_report.push_back(std::move(line));
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_report;
    std::vector<std::string> m_questions;
    std::atomic<int> m_suspended{0};
};

// An engine drive with parts of its answers scripted by the test.
class CScriptedDrive final : public TTestObject<vorx::IDrive> {
public:
    explicit CScriptedDrive(vorx::Ref<vorx::IDrive> inner) : m_inner(std::move(inner)) {}

    // A positive copy-read code makes GetMedium answer no medium with that code.
    std::atomic<std::int32_t> readError{0};
    // GetMedium answers no medium without a code (the reason is then the feedback's).
    std::atomic<bool> withholdMedium{false};
    // How long each status question and each tray movement takes.
    std::chrono::milliseconds statusDelay{0};
    std::chrono::milliseconds trayDelay{0};
    std::atomic<int> statusQuestions{0};
    std::atomic<int> statusInProgress{0};
    std::atomic<int> trayMoves{0};
    std::atomic<int> trayMovesDone{0};

    // The other faces (recorder, device) are the engine drive's own.
    bool QueryInterface(std::int32_t id, void** out) override {
        return TTestObject::QueryInterface(id, out) || m_inner->QueryInterface(id, out);
    }
    void* Face(std::int32_t id) override {
        return id == vorx::kIdInterface || id == vorx::kIdDrive ? static_cast<vorx::IDrive*>(this)
                                                                : nullptr;
    }

    bool GetInfo(std::uint8_t* record, std::uint32_t size) override {
        return m_inner->GetInfo(record, size);
    }
    bool GetDeviceInfo(std::uint8_t* record, std::uint32_t size) override {
        return m_inner->GetDeviceInfo(record, size);
    }
    bool GetDiscTypeSupport(std::int32_t type, std::uint8_t* record, std::uint32_t size) override {
        return m_inner->GetDiscTypeSupport(type, record, size);
    }
    bool GetReadCapability(std::int32_t type, std::uint8_t* record, std::uint32_t size) override {
        return m_inner->GetReadCapability(type, record, size);
    }
    std::int32_t GetStatus(std::int32_t timeoutMs, std::int32_t* detail) override {
        ++statusInProgress;
        ++statusQuestions;
        std::this_thread::sleep_for(statusDelay);
        const std::int32_t kind = m_inner->GetStatus(timeoutMs, detail);
        --statusInProgress;
        return kind;
    }
    vorx::IMedium* GetMedium(std::int32_t* code) override {
        if (readError > 0 || withholdMedium) {
            *code = readError;
            return nullptr;
        }
        return m_inner->GetMedium(code);
    }
    bool IsDiscRewritable() override { return m_inner->IsDiscRewritable(); }
    bool NeedsDiscRequest() override { return m_inner->NeedsDiscRequest(); }
    bool HasTrayState() override { return m_inner->HasTrayState(); }
    bool GetTrayInfo(bool* open) override { return m_inner->GetTrayInfo(open); }
    bool Eject() override { return moveTray(true); }
    bool Load() override { return moveTray(false); }
    bool OpenTray() override { return m_inner->OpenTray(); }
    bool LockMedium(bool lock) override { return m_inner->LockMedium(lock); }
    bool Unlock() override { return m_inner->Unlock(); }

private:
    bool moveTray(bool open) {
        ++trayMoves;
        std::this_thread::sleep_for(trayDelay);
        const bool done = open ? m_inner->Eject() : m_inner->Load();
        ++trayMovesDone;
        return done;
    }
    vorx::Ref<vorx::IDrive> m_inner;
};

// An evaluation whose window operations record; SelectDrive watches the drive the test chose.
class CTestInsertDisc final : public CInsertDisc {
public:
    // stopWhenDestroyed: the destructor calls Stop as the insert windows do (false leaves the
    // threads to the base's destructor).
    CTestInsertDisc(std::shared_ptr<IInsertDiscHost> host, std::int32_t mode,
                    bool stopWhenDestroyed = true)
        : CInsertDisc(std::move(host), mode, false), m_stopWhenDestroyed(stopWhenDestroyed) {}
    ~CTestInsertDisc() override {
        if (m_stopWhenDestroyed) {
            Stop();
        }
    }

    // The drive SelectDrive watches (state 1, no medium) as the insert windows do.
    void UseDrive(vorx::Ref<vorx::IDrive> drive) {
        std::lock_guard guard(m_lock);
        m_chosen = std::move(drive);
        m_drive = m_chosen;
        m_medium.reset();
        m_discType = -1;
        m_state = kStateBusy;
    }
    void SetNotify(wxEvtHandler* handler) {
        std::lock_guard guard(m_lock);
        m_notify = handler;
    }
    void SetPreviousDiscType(std::int32_t type) {
        std::lock_guard guard(m_lock);
        m_previousDiscType = type;
    }

    void SetInstructionText(const vanto::String& text) override { instruction = text; }
    void ShowAnimation(bool) override {}
    void StartAnimation() override { ++animationStarts; }
    void StopAnimation() override { ++animationStops; }
    void SelectDrive() override {
        std::lock_guard guard(m_lock);
        m_drive = m_chosen;
        m_state = kStateBusy;
        m_medium.reset();
        m_discType = -1;
    }

    vanto::String instruction;
    std::atomic<int> animationStarts{0};
    std::atomic<int> animationStops{0};

private:
    vorx::Ref<vorx::IDrive> m_chosen;
    const bool m_stopWhenDestroyed;
};
