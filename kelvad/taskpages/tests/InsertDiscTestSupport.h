#pragma once
// What the insert-disc tests put around an evaluation and its texts: a host that answers from
// the component's disc-type tables and from what the test set (creator, writer, filter,
// feedback code, capacities, mount table), records the run report and the questions; small
// engine objects of the test's choosing (a drive that reads or writes chosen disc types, a
// medium with or without data, a disc-image creator with its requirements, target and the disc
// it copies, a writer with its expected medium and copy source, a manager that counts drives);
// a drive that passes everything to an engine drive except what the test scripts (a copy-read
// code, a slow tray, counted status questions); and an evaluation whose window operations
// record and whose state the test may set directly.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/taskpages/InsertDisc.h"
#include "kelvad/taskpages/InsertDiscHost.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/DiscTypes.h"
#include "vorx/Drive.h"
#include "vorx/ManagerImpl.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/Writer.h"

inline std::string toStd(const vanto::String& text) {
    return text.toStdString();
}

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
    virtual ~TTestObject() = default;
    virtual void* Face(std::int32_t id) = 0;

private:
    std::atomic<std::int32_t> m_count{1};
};

// A drive whose recorder face (when it writes) and read answers come from the type sets.
class CTestDrive final : public TTestObject<vorx::IRecorder> {
public:
    std::set<std::int32_t> writes;
    std::set<std::int32_t> finalizes;
    std::set<std::int32_t> reads;
    bool recorder = true;

    void* Face(std::int32_t id) override {
        return id == vorx::kIdInterface || id == vorx::kIdDrive ||
                       (recorder && id == vorx::kIdRecorder)
                   ? static_cast<vorx::IRecorder*>(this)
                   : nullptr;
    }
    bool GetInfo(std::uint8_t*, std::uint32_t) override { return false; }
    bool GetDeviceInfo(std::uint8_t*, std::uint32_t) override { return false; }
    bool GetDiscTypeSupport(std::int32_t, std::uint8_t*, std::uint32_t) override { return false; }
    bool GetReadCapability(std::int32_t type, std::uint8_t* record, std::uint32_t size) override {
        std::fill(record, record + size, 0);
        record[vorx::readcaps::kReads] = reads.contains(type) ? 1 : 0;
        return true;
    }
    std::int32_t GetStatus(std::int32_t, std::int32_t* detail) override {
        *detail = 0;
        return vorx::kDriveReady;
    }
    vorx::IMedium* GetMedium(std::int32_t* readError) override {
        *readError = 0;
        return nullptr;
    }
    bool IsDiscRewritable() override { return false; }
    bool NeedsDiscRequest() override { return false; }
    bool HasTrayState() override { return false; }
    bool GetTrayInfo(bool*) override { return false; }
    bool Eject() override { return true; }
    bool Load() override { return true; }
    bool OpenTray() override { return true; }
    bool LockMedium(bool) override { return true; }
    bool Unlock() override { return true; }
    bool GetWriteCapability(std::int32_t type, std::uint8_t* record, std::uint32_t size) override {
        std::fill(record, record + size, 0);
        record[vorx::writecaps::kDiscType] = static_cast<std::uint8_t>(type);
        record[vorx::writecaps::kWrites] = writes.contains(type) ? 1 : 0;
        record[vorx::writecaps::kFinalizes] = finalizes.contains(type) ? 1 : 0;
        return true;
    }
};

// A recorder of the types, that finalizes every type it writes.
inline vorx::Ref<CTestDrive> recorderOf(std::set<std::int32_t> types) {
    auto drive = vorx::Ref<CTestDrive>::adopt(new CTestDrive);
    drive->finalizes = types;
    drive->writes = std::move(types);
    return drive;
}
inline vorx::Ref<CTestDrive> readerOf(std::set<std::int32_t> types) {
    auto drive = vorx::Ref<CTestDrive>::adopt(new CTestDrive);
    drive->recorder = false;
    drive->reads = std::move(types);
    return drive;
}

// A medium of one disc type, empty or with data; hasInfo false: no disc information.
class CTestMedium final : public TTestObject<vorx::IMedium, vorx::IDiscInfo> {
public:
    CTestMedium(std::int32_t type, bool empty, bool hasInfo = true)
        : m_type(type), m_empty(empty), m_hasInfo(hasInfo) {}

    void* Face(std::int32_t id) override {
        if (id == vorx::kIdInterface || id == vorx::kIdMedium) {
            return static_cast<vorx::IMedium*>(this);
        }
        return id == vorx::kIdDiscInfo && m_hasInfo ? static_cast<vorx::IDiscInfo*>(this) : nullptr;
    }
    std::int32_t GetDiscType() override { return m_type; }
    vorx::IInterface* GetFileSystemView(std::int32_t, std::int32_t) override { return nullptr; }
    bool HasChanged() override { return false; }
    std::int64_t GetCapacity() override { return 0; }
    std::int64_t GetFreeCapacity() override { return 0; }
    std::int64_t GetTotalCapacity() override { return 0; }
    vorx::IEnum* GetWriteSpeeds() override { return nullptr; }
    bool IsEmpty() override { return m_empty; }
    bool UsesWholeCapacity() override { return false; }
    bool UsesTypeCapacity() override { return false; }
    bool IsErasable() override { return false; }
    bool IsFinalized() override { return false; }
    bool IsMultisession() override { return false; }
    std::int32_t GetLayerCount() override { return 1; }
    std::int64_t GetBlockCount() override { return 0; }
    std::int32_t GetSessionCount() override { return 0; }
    bool GetSession(std::int32_t, vorx::DiscSessionFacts*) override { return false; }
    bool GetTrack(std::int32_t, std::int32_t, vorx::DiscTrackFacts*) override { return false; }

private:
    std::int32_t m_type;
    bool m_empty;
    bool m_hasInfo;
};

inline vorx::Ref<vorx::IMedium> mediumOf(std::int32_t type, bool empty) {
    return vorx::Ref<vorx::IMedium>::adopt(new CTestMedium(type, empty));
}

// Requirements that accept the disc types named in the sets (by the component's type names).
class CTestRequirements
    : public vorx::CInterface_Impl<vorx::IMediumRequirements, vorx::kIdMediumRequirements> {
public:
    std::set<std::int32_t> empty;
    std::set<std::int32_t> nonEmpty;
    bool original = false;

    bool AcceptsDiscType(vorx::IString* typeName, bool isEmpty) override {
        const std::set<std::int32_t>& types = isEmpty ? empty : nonEmpty;
        return typeName != nullptr &&
               std::any_of(types.begin(), types.end(), [typeName](std::int32_t type) {
                   return std::string(typeName->GetText()) == vorx::discTypeName(type);
               });
    }
    bool IsOriginalRequired() override { return original; }
    std::int32_t GetRequiredContent() override { return 0; }
};

// The disc a copy or a continued project reads: its requirements, whether it can use the
// medium and the source medium once chosen.
class CTestSourceDisc : public vorx::CInterface_Impl<vorx::ISourceDisc, vorx::kIdSourceDisc> {
public:
    vorx::Ref<CTestRequirements> requirements =
        vorx::Ref<CTestRequirements>::adopt(new CTestRequirements);
    vorx::Ref<vorx::IMedium> sourceMedium;
    bool canUseMedium = true;

    bool CanUseMedium(vorx::IInterface*) override { return canUseMedium; }
    vorx::IMediumRequirements* GetRequirements() override {
        return vorx::Ref<vorx::IMediumRequirements>(requirements).detach();
    }
    vorx::IInterface* GetSourceMedium() override {
        return vorx::Ref<vorx::IInterface>(sourceMedium).detach();
    }
    bool SetSourceMedium(vorx::IInterface*) override { return true; }
};

// A disc-image creator with its requirements, data size and target face, and (source) the
// disc it copies, answering as the test says.
class CTestCreator final : public TTestObject<vorx::IDiscImageCreator, vorx::IDiscImageTarget> {
public:
    vorx::Ref<CTestRequirements> requirements =
        vorx::Ref<CTestRequirements>::adopt(new CTestRequirements);
    // The source-disc face (none: not answered).
    vorx::Ref<CTestSourceDisc> source;
    bool hasTarget = true;
    bool canWrite = true;
    std::int64_t sizeSectors = 1000;
    std::int64_t freeSpace = 1LL << 40;
    bool targetAccepted = true;
    std::atomic<int> canWriteQuestions{0};

    // The source-disc face, made when there is none yet.
    CTestSourceDisc& WithSourceDisc() {
        if (!source) {
            source = vorx::Ref<CTestSourceDisc>::adopt(new CTestSourceDisc);
        }
        return *source;
    }

    bool QueryInterface(std::int32_t id, void** out) override {
        if (id != vorx::kIdSourceDisc) {
            return TTestObject::QueryInterface(id, out);
        }
        *out = source ? static_cast<vorx::ISourceDisc*>(vorx::Ref<CTestSourceDisc>(source).detach())
                      : nullptr;
        return *out != nullptr;
    }
    void* Face(std::int32_t id) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDiscImageCreator) {
            return static_cast<vorx::IDiscImageCreator*>(this);
        }
        return id == vorx::kIdDiscImageTarget && hasTarget
                   ? static_cast<vorx::IDiscImageTarget*>(this)
                   : nullptr;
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
    vorx::IMediumRequirements* GetRequirements() override {
        return vorx::Ref<vorx::IMediumRequirements>(requirements).detach();
    }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }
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

// The engine writer as the evaluation and the texts ask it: whether the medium is the one it
// expects, the type of the medium it expects (-1: none), and the copy source, whose sessions
// hold the track kinds the test gives.
class CTestWriter final : public TTestObject<vorx::IDiscWriter, vorx::ISessionedDiscImage> {
public:
    bool expected = true;
    std::int32_t expectedType = -1;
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
    vorx::IMedium* GetExpectedMedium() override {
        return expectedType < 0 ? nullptr : mediumOf(expectedType, true).detach();
    }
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

// A manager that lists a number of drives and of recorders (without drive objects).
class CCountingManager : public vorx::CManager_Impl {
public:
    CCountingManager(std::int32_t drives, std::int32_t recorders)
        : vorx::CManager_Impl(nullptr), m_drives(drives), m_recorders(recorders) {}
    std::int32_t GetDriveCount() override { return m_drives; }
    std::int32_t GetRecorderCount() override { return m_recorders; }

private:
    std::int32_t m_drives;
    std::int32_t m_recorders;
};

// The project's disc-type filter as the test sets it: the types it accepts (all unless
// given), those it refuses, whether it asks for an empty disc, the largest capacity it takes.
class CTestDiscTypeFilter final : public IDiscTypeFilter {
public:
    CTestDiscTypeFilter() = default;
    explicit CTestDiscTypeFilter(std::set<std::int32_t> accepted)
        : acceptedTypes(std::move(accepted)) {}

    std::optional<std::set<std::int32_t>> acceptedTypes;
    std::vector<std::int32_t> refusedTypes;
    bool requiresEmpty = false;
    // Largest capacity accepted in bytes (-1: any).
    std::int64_t maxCapacity = -1;

    bool RequiresEmptyDisc() const override { return requiresEmpty; }
    bool IsDiscTypeAccepted(std::int32_t discType) const override {
        return (!acceptedTypes || acceptedTypes->contains(discType)) &&
               std::find(refusedTypes.begin(), refusedTypes.end(), discType) == refusedTypes.end();
    }
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                        std::int32_t) const override {
        return IsDiscTypeAccepted(discType) && (maxCapacity < 0 || capacityBytes <= maxCapacity);
    }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }
};

// The application as the evaluation and its texts see it: the component's disc-type answers,
// the texts of the current language (English without one), "%CONTENTTYPE%" as "Data", a run
// report and a message box that record and answer.
class CTestInsertDiscHost final : public IInsertDiscHost {
public:
    vorx::Ref<CTestCreator> creator;
    vorx::Ref<CTestWriter> writer;
    const IDiscTypeFilter* filter = nullptr;
    vorx::Ref<vorx::IManager> manager;
    std::int32_t previousDiscType = -1;
    std::int32_t projectType = 1;
    std::int32_t startMode = 1;
    std::int32_t feedbackError = 0;
    std::int32_t lastError = 0;
    std::vector<vanto::win32::MountEntry> mounts;
    // Types the engine calls rewriteable (the component's table unless replaced).
    std::function<bool(std::int32_t)> rewriteable = vorx::isDiscTypeRewriteable;
    // Capacities in bytes by (type, hint in bytes) that replace the component's answer.
    std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> capacities;
    int answer = 6;

    std::vector<std::string> Report() const {
        std::lock_guard guard(m_lock);
        return m_report;
    }
    int SuspendDepth() const { return m_suspended; }
    std::vector<std::string> Questions() const {
        std::lock_guard guard(m_lock);
        return m_questions;
    }
    std::vector<std::uint32_t> Styles() const {
        std::lock_guard guard(m_lock);
        return m_styles;
    }

    vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() override {
        return creator ? vorx::Ref<vorx::IDiscImageCreator>::share(creator.get()) : nullptr;
    }
    vorx::Ref<vorx::IDiscWriter> GetWriter() override {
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

    bool IsDiscTypeRewriteable(std::int32_t discType) override { return rewriteable(discType); }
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
        return vorx::Ref<vorx::IString>::adopt(
            vorx::makeNarrowText(vorx::discTypeName(discType), -1));
    }
    std::int32_t GetEngineLastError() override { return lastError; }
    void ClearDiscCacheByDrive(vorx::IDrive*) override { add("cache cleared"); }
    std::vector<vanto::win32::MountEntry> GetMountTable() override { return mounts; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) override {
        const auto found = capacities.find({discType, hintBytes});
        if (found != capacities.end()) {
            return found->second;
        }
        return vorx::maximumDiscCapacity(discType, hintBytes < 0 ? -1 : hintBytes / 2048) * 2048;
    }
    std::int64_t GetMaximumDiscCapacitySectors(std::int32_t discType,
                                               std::int64_t hintSectors) override {
        return vorx::maximumDiscCapacity(discType, hintSectors);
    }

    vanto::String Localize(const char* key, const char* defaultText) override {
        return vanto::lookupText(vanto::String(key), vanto::String(defaultText));
    }
    vanto::String ExpandString(const vanto::String& text, std::int32_t hint) override {
        return text.replaceAll("%CONTENTTYPE%", "Data")
            .replaceAll(vanto::String("%MEDIUMTYPE%"),
                        hint < 0 ? vanto::String("CD/DVD") : getDiscTypeName(hint));
    }
    vanto::String GetCategoryName(std::int32_t category, bool plural) override {
        return category < 0 ? vanto::String("CD/DVD/Blu-ray Disc")
                            : getMediumCategoryName(category, plural);
    }
    int ShowMessageNoCaption(const vanto::String& text, std::uint32_t style) override {
        std::lock_guard guard(m_lock);
        m_questions.push_back(text.toStdString());
        m_styles.push_back(style);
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
    std::vector<std::uint32_t> m_styles;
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
    // The time-out of the last status question.
    std::atomic<std::int32_t> lastStatusTimeoutMs{0};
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
        lastStatusTimeoutMs = timeoutMs;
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

// An evaluation without a window: the instruction text is kept, the animation calls are
// counted, SelectDrive watches the drive the test chose; state, reason, medium and kinds may be
// set directly.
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
    // Watches the drive and leaves state and medium as they are.
    void Watch(const vorx::Ref<vorx::IDrive>& drive) {
        std::lock_guard guard(m_lock);
        m_chosen = drive;
        m_drive = drive;
    }
    void Hold(const vorx::Ref<vorx::IMedium>& medium) {
        std::lock_guard guard(m_lock);
        m_medium = medium;
        m_discType = medium ? medium->GetDiscType() : -1;
    }
    void Judge(std::int32_t state, std::int32_t reason) {
        std::lock_guard guard(m_lock);
        SetState(state);
        m_reason = reason;
    }
    // State 7 with its sub-state: the free-space check's result is effective.
    void JudgePending(std::int32_t subState) { SetFullState(kStateSizeCheckPending, subState); }
    void Require(std::int64_t size, std::int32_t content) {
        SetRequiredSize(size, 0, 0);
        SetRequiredContent(content);
    }
    void SetKinds(std::int32_t warning, std::int32_t info) {
        std::lock_guard guard(m_lock);
        m_warningKind = warning;
        m_infoKind = info;
    }
    void SetCategoryFlags(std::array<std::uint8_t, 4> flags) {
        std::lock_guard guard(m_lock);
        m_categoryFlags = flags;
    }
    std::array<std::uint8_t, 4> GetCategoryFlags() {
        std::lock_guard guard(m_lock);
        return m_categoryFlags;
    }
    void SetNotify(wxEvtHandler* handler) {
        std::lock_guard guard(m_lock);
        m_notify = handler;
    }
    void SetPreviousDiscType(std::int32_t type) {
        std::lock_guard guard(m_lock);
        m_previousDiscType = type;
    }

    std::string MediumText() {
        vanto::String text;
        GetMediumText(text);
        return text.toStdString();
    }
    std::string BuiltText() {
        BuildInsertText();
        return instruction.toStdString();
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

    vanto::String instruction = vanto::String("(none)");
    std::atomic<int> animationStarts{0};
    std::atomic<int> animationStops{0};

private:
    vorx::Ref<vorx::IDrive> m_chosen;
    const bool m_stopWhenDestroyed;
};
