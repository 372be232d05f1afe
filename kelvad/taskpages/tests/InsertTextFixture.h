/*
 * Lets the insert-disc texts be built and read without a window, real drives or a running
 * application. A test fills a CTextHost with engine objects and answers, builds a CTestInsertDisc
 * over it, sets drive, medium, state and reason by hand, and then asks for the medium or
 * instruction text. The text code reaches the host through the pointer it shares with the test.
 * Engine objects are reference counted: those handed out as raw pointers carry a reference that
 * the receiver must take over.
 */
#pragma once
// What the tests of the insert-disc texts evaluate against: an application host whose engine
// answers are the component's own disc-type tables, and small engine objects of the tests'
// choosing (a drive that reads or writes chosen disc types, a medium with or without data, a
// disc-image creator with its requirements and the disc it copies, a writer's expected
// medium, a manager that counts drives). An insert-disc object of the tests sets its state,
// reason and medium directly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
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

namespace insert_text_test {

inline std::string s(const vanto::String& text) {
    return text.toStdString();
}

// The reference count of a test's engine object with several faces; each class answers its
// own QueryInterface.
template <class... Faces>
class TTestEngineObject : public Faces... {
public:
    // One override serves all the faces, so an object with several interfaces still has a single
    // count. The count is a plain integer, so an object must stay on one thread.
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const int32_t left = --m_count;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    // Protected, so code holding only this base cannot delete the object past its count; virtual,
    // so that the deletion in Release reaches the derived class.
    virtual ~TTestEngineObject() = default;

private:
    // The creator owns the first reference. A new object therefore goes into a Ref by adopt;
    // taking a further reference instead would keep it alive for good.
    int32_t m_count = 1;
};

// A drive whose recorder face (when it writes) and read answers come from the type sets.
class CTestDrive : public TTestEngineObject<vorx::IRecorder> {
public:
    // The three sets are independent: a type may be writable without being finalizable, and a
    // writable type is not readable unless it is listed in reads as well.
    std::set<std::int32_t> writes;
    std::set<std::int32_t> finalizes;
    std::set<std::int32_t> reads;
    // Decides only whether the recorder id is answered; the C++ type derives from IRecorder either
    // way.
    bool recorder = true;

    // One pointer answers all three ids, which works only while a drive pointer and a recorder
    // pointer to this object are the same address, since the caller casts the void pointer to the
    // interface it asked for.
    bool QueryInterface(int32_t id, void** out) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDrive ||
            (recorder && id == vorx::kIdRecorder)) {
            *out = static_cast<vorx::IRecorder*>(this);
            // The caller receives a reference of its own and has to release it.
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }
    bool GetInfo(uint8_t*, uint32_t) override { return false; }
    bool GetDeviceInfo(uint8_t*, uint32_t) override { return false; }
    bool GetDiscTypeSupport(int32_t, uint8_t*, uint32_t) override { return false; }
    // The whole record is cleared first, so the fields not set here read as zero. An unlisted type
    // still returns true: the answer is known, and it is that the drive cannot read it. The size
    // is not checked against the field's position, so the caller's record must reach that far.
    bool GetReadCapability(int32_t type, uint8_t* record, uint32_t size) override {
        std::fill(record, record + size, 0);
        record[vorx::readcaps::kReads] = reads.contains(type) ? 1 : 0;
        return true;
    }
    int32_t GetStatus(int32_t, int32_t* detail) override {
        *detail = 0;
        // The drive reports itself ready although GetMedium below gives none; a test hands its
        // medium to the insert-disc object through Hold.
        return vorx::kDriveReady;
    }
    vorx::IMedium* GetMedium(int32_t* readError) override {
        *readError = 0;
        // Null together with a read error of 0 means that no medium is there, not that reading it
        // failed.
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
    bool GetWriteCapability(int32_t type, uint8_t* record, uint32_t size) override {
        std::fill(record, record + size, 0);
        // The type is kept in one byte, so only types from 0 to 255 come back unchanged.
        record[vorx::writecaps::kDiscType] = static_cast<uint8_t>(type);
        record[vorx::writecaps::kWrites] = writes.contains(type) ? 1 : 0;
        record[vorx::writecaps::kFinalizes] = finalizes.contains(type) ? 1 : 0;
        return true;
    }
};

// A recorder of the types, that finalizes every type it writes.
inline vorx::Ref<CTestDrive> recorderOf(std::set<std::int32_t> types) {
    auto drive = vorx::Ref<CTestDrive>::adopt(new CTestDrive);
    // The copy has to come before the move below; the other way round the finalize set would be
    // filled from a moved-from set.
    drive->finalizes = types;
    drive->writes = std::move(types);
    return drive;
}
inline vorx::Ref<CTestDrive> readerOf(std::set<std::int32_t> types) {
    auto drive = vorx::Ref<CTestDrive>::adopt(new CTestDrive);
    // Hides the recorder face from QueryInterface. The write and finalize sets stay empty, so a
    // direct question about writing is answered with no as well.
    drive->recorder = false;
    drive->reads = std::move(types);
    return drive;
}

// A medium of one disc type, empty or with data; hasInfo false: no disc information.
class CTestMedium : public TTestEngineObject<vorx::IMedium, vorx::IDiscInfo> {
public:
    // With hasInfo false the medium still reports its type, but a query for the disc information
    // fails, which is how a test gets a medium whose content is unknown.
    CTestMedium(std::int32_t type, bool empty, bool hasInfo = true)
        : m_type(type), m_empty(empty), m_hasInfo(hasInfo) {}

    // The two faces lie at different addresses inside the object, so each is cast to its own
    // interface before it is stored as a void pointer.
    bool QueryInterface(int32_t id, void** out) override {
        if (id == vorx::kIdInterface || id == vorx::kIdMedium) {
            *out = static_cast<vorx::IMedium*>(this);
        } else if (id == vorx::kIdDiscInfo && m_hasInfo) {
            *out = static_cast<vorx::IDiscInfo*>(this);
        } else {
            *out = nullptr;
            // Leaves before AddRef, so a refused query does not change the count.
            return false;
        }
        AddRef();
        return true;
    }
    int32_t GetDiscType() override { return m_type; }
    vorx::IInterface* GetFileSystemView(int32_t, int32_t) override { return nullptr; }
    bool HasChanged() override { return false; }
    int64_t GetCapacity() override { return 0; }
    int64_t GetFreeCapacity() override { return 0; }
    int64_t GetTotalCapacity() override { return 0; }
    // No list at all rather than an empty one; code that reads speeds from this medium has to cope
    // with null.
    vorx::IEnum* GetWriteSpeeds() override { return nullptr; }
    bool IsEmpty() override { return m_empty; }
    bool UsesWholeCapacity() override { return false; }
    bool UsesTypeCapacity() override { return false; }
    bool IsErasable() override { return false; }
    bool IsFinalized() override { return false; }
    bool IsMultisession() override { return false; }
    int32_t GetLayerCount() override { return 1; }
    int64_t GetBlockCount() override { return 0; }
    // Stays 0 even for a medium with data: only IsEmpty tells the two apart here.
    int32_t GetSessionCount() override { return 0; }
    bool GetSession(int32_t, vorx::DiscSessionFacts*) override { return false; }
    bool GetTrack(int32_t, int32_t, vorx::DiscTrackFacts*) override { return false; }

private:
    // Private, so the object can live only on the heap and ends through Release.
    ~CTestMedium() override = default;
    std::int32_t m_type;
    bool m_empty;
    bool m_hasInfo;
};

// These media have disc information; for one without it, construct CTestMedium directly with
// hasInfo false.
inline vorx::Ref<vorx::IMedium> mediumOf(std::int32_t type, bool empty) {
    return vorx::Ref<vorx::IMedium>::adopt(new CTestMedium(type, empty));
}

// Requirements that accept the disc types named in the sets (by the component's type names).
class CTestRequirements
    : public vorx::CInterface_Impl<vorx::IMediumRequirements, vorx::kIdMediumRequirements> {
public:
    // The sets are separate: a type listed here is accepted blank, but with data only if nonEmpty
    // lists it too.
    std::set<std::int32_t> empty;
    std::set<std::int32_t> nonEmpty;
    bool original = false;

    bool AcceptsDiscType(vorx::IString* typeName, bool isEmpty) override {
        const std::set<std::int32_t>& types = isEmpty ? empty : nonEmpty;
        for (const std::int32_t type : types) {
            // The interface passes a name instead of a number, so each listed type is turned into
            // its name and compared as text. A null name matches nothing.
            if (typeName != nullptr &&
                std::string(typeName->GetText()) == vorx::discTypeName(type)) {
                return true;
            }
        }
        return false;
    }
    bool IsOriginalRequired() override { return original; }
    // Fixed at 0; a test that needs a required content sets it on the insert-disc object with
    // Require.
    int32_t GetRequiredContent() override { return 0; }
};

// The disc a copy project reads: its requirements and the source medium once chosen.
class CTestSourceDisc : public vorx::CInterface_Impl<vorx::ISourceDisc, vorx::kIdSourceDisc> {
public:
    // Present from the start but with empty sets, so it refuses every type until a test fills
    // them.
    vorx::Ref<CTestRequirements> requirements =
        vorx::Ref<CTestRequirements>::adopt(new CTestRequirements);
    vorx::Ref<vorx::IMedium> sourceMedium;

    bool CanUseMedium(vorx::IInterface*) override { return true; }
    vorx::IMediumRequirements* GetRequirements() override {
        // The temporary Ref adds a reference and detach passes it to the caller, so the member
        // keeps its own. Returning the bare pointer would let the caller's release take away the
        // member's reference.
        return vorx::Ref<vorx::IMediumRequirements>(requirements).detach();
    }
    vorx::IInterface* GetSourceMedium() override {
        // Gives null as long as no source medium has been set.
        return vorx::Ref<vorx::IInterface>(sourceMedium).detach();
    }
    // Reports success without storing anything; a test assigns sourceMedium itself.
    bool SetSourceMedium(vorx::IInterface*) override { return true; }
};

// A disc-image creator with its requirements and data size, and (source) the disc it copies.
class CTestCreator : public TTestEngineObject<vorx::IDiscImageCreator> {
public:
    vorx::Ref<CTestRequirements> requirements =
        vorx::Ref<CTestRequirements>::adopt(new CTestRequirements);
    // While this is empty the creator refuses the source-disc id and so does not appear as one
    // that copies a disc.
    vorx::Ref<CTestSourceDisc> source;
    std::int64_t sizeSectors = 0;

    bool QueryInterface(int32_t id, void** out) override {
        if (id == vorx::kIdInterface || id == vorx::kIdDiscImageCreator) {
            *out = static_cast<vorx::IDiscImageCreator*>(this);
            AddRef();
            return true;
        }
        // No AddRef here: the copied Ref already brings the reference that detach hands over. It
        // counts on the source disc, which is an object separate from the creator.
        if (id == vorx::kIdSourceDisc && source) {
            *out = static_cast<vorx::ISourceDisc*>(vorx::Ref<CTestSourceDisc>(source).detach());
            return true;
        }
        *out = nullptr;
        return false;
    }
    bool IsCompatible(vorx::IInterface*) override { return true; }
    bool SetProject(vorx::IInterface*) override { return true; }
    vorx::IInterface* GetProject() override { return nullptr; }
    // Sectors count 2048 bytes each, so 1000 sectors are 2,048,000 bytes.
    int64_t GetEstimatedSize() override { return sizeSectors * 2048; }
    int64_t GetSizeSectors() override { return sizeSectors; }
    int64_t ConvertBlocksToBytes(int64_t blocks) override { return blocks * 2048; }
    bool CanWriteOnto(vorx::IInterface*) override { return true; }
    vorx::IMediumRequirements* GetRequirements() override {
        return vorx::Ref<vorx::IMediumRequirements>(requirements).detach();
    }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }
};

// A writer that expects a medium of one type (or none).
class CTestWriter : public vorx::CInterface_Impl<vorx::IDiscWriter, vorx::kIdDiscWriter> {
public:
    std::int32_t expectedType = -1;
    vorx::IInterface* GetCopySource() override { return nullptr; }
    vorx::IMedium* GetExpectedMedium() override {
        // Each call makes a new blank medium that the caller owns, so two answers can be compared
        // by type but not by address.
        return expectedType < 0 ? nullptr : mediumOf(expectedType, true).detach();
    }
    bool IsExpectedMedium(vorx::IMedium*) override { return true; }
    bool NeedsTrackCaching(vorx::IInterface*) override { return false; }
};

// A manager that lists a number of drives and of recorders (without drive objects).
class CCountingManager : public vorx::CManager_Impl {
public:
    // The two counts are taken as given; nothing checks that there are no more recorders than
    // drives.
    CCountingManager(std::int32_t drives, std::int32_t recorders)
        : vorx::CManager_Impl(nullptr), m_drives(drives), m_recorders(recorders) {}
    int32_t GetDriveCount() override { return m_drives; }
    int32_t GetRecorderCount() override { return m_recorders; }

private:
    std::int32_t m_drives;
    std::int32_t m_recorders;
};

// A filter that accepts the disc types of its set.
class CTestFilter : public IDiscTypeFilter {
public:
    explicit CTestFilter(std::set<std::int32_t> types) : m_types(std::move(types)) {}
    bool RequiresEmptyDisc() const override { return false; }
    bool IsDiscTypeAccepted(std::int32_t type) const override { return m_types.contains(type); }
    // Size and the third argument are ignored, so the verdict is the same as for the type alone.
    bool IsDiscAccepted(std::int32_t type, std::int64_t, std::int32_t) const override {
        return m_types.contains(type);
    }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

private:
    std::set<std::int32_t> m_types;
};

// The application as the texts see it: the component's disc-type answers, English texts,
// "%CONTENTTYPE%" as "Data", and a message box that records and answers.
class CTextHost : public IInsertDiscHost {
public:
    vorx::Ref<vorx::IDiscImageCreator> creator;
    vorx::Ref<vorx::IDiscWriter> writer;
    // A plain pointer that the host does not own: the filter must outlive every text built through
    // the host. The neighbouring Ref members hold their objects and are null until set.
    IDiscTypeFilter* filter = nullptr;
    vorx::Ref<vorx::IManager> manager;
    std::int32_t previousDiscType = -1;
    std::int32_t projectType = 1;
    std::int32_t startMode = 1;
    // Types the engine calls rewriteable (the component's table unless replaced).
    std::function<bool(std::int32_t)> rewriteable = vorx::isDiscTypeRewriteable;
    // Capacities in bytes by (type, hint in bytes) that replace the component's answer.
    std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> capacities;
    int answer = 6;
    // Grows in step with styles: entry i of both belongs to the same message.
    std::vector<std::string> questions;
    std::vector<std::uint32_t> styles;

    vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() override { return creator; }
    vorx::Ref<vorx::IDiscWriter> GetDiscWriter() override { return writer; }
    IDiscTypeFilter* GetProjectDiscTypeFilter() override { return filter; }
    std::int32_t GetPreviousDiscType() override { return previousDiscType; }
    std::int32_t GetProjectType() override { return projectType; }
    std::int32_t GetStartMode() override { return startMode; }
    vorx::Ref<vorx::IManager> GetEngineManager() override { return manager; }
    void SuspendFeedback() override {}
    void ResumeFeedback() override {}
    void ResetFeedbackErrors() override {}
    std::int32_t GetFeedbackErrorCode() override { return 0; }
    void MarkFeedbackErrorShownAndFatal() override {}
    void BeginReportProcess(const char*) override {}
    void EndReportProcess(const char*) override {}
    void AddReportLog(const std::string&) override {}
    void AddReportError(const std::string&) override {}
    // Goes through the replaceable function, which must not be empty: calling an empty
    // std::function throws.
    bool IsDiscTypeRewriteable(std::int32_t type) override { return rewriteable(type); }
    bool IsDiscTypeEraseable(std::int32_t type) override { return vorx::isDiscTypeEraseable(type); }
    std::int32_t GetDiscTypeCategory(std::int32_t type) override {
        return vorx::discTypeCategory(type);
    }
    std::int32_t GetPrimaryDiscType(std::int32_t type) override {
        return vorx::primaryDiscType(type);
    }
    vorx::Ref<vorx::IString> GetStringFromDiscType(std::int32_t type) override {
        // Uses the same naming function as CTestRequirements, so a name obtained here matches the
        // requirement sets.
        return vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(vorx::discTypeName(type), -1));
    }
    std::int32_t GetEngineLastError() override { return 0; }
    std::vector<vanto::win32::MountEntry> GetMountTable() override { return {}; }
    void ClearDiscCacheByDrive(vorx::IDrive*) override {}
    std::int64_t GetMaximumDiscCapacity(std::int32_t type, std::int64_t hintBytes) override {
        // A replacement counts only for exactly this pair of type and hint; the same type with
        // another hint gets the component's answer.
        const auto found = capacities.find({type, hintBytes});
        if (found != capacities.end()) {
            return found->second;
        }
        // The component works in sectors, so the hint is divided and the result multiplied. A hint
        // of 5000 bytes is rounded down to 2 sectors, and any negative hint is passed on as -1.
        return vorx::maximumDiscCapacity(type, hintBytes < 0 ? -1 : hintBytes / 2048) * 2048;
    }
    std::int64_t GetMaximumDiscCapacitySectors(std::int32_t type, std::int64_t hint) override {
        // Does not look at capacities, so a replaced byte capacity leaves this answer as it was.
        return vorx::maximumDiscCapacity(type, hint);
    }
    vanto::String Localize(const char* key, const char* defaultText) override {
        return vanto::lookupText(vanto::String(key), vanto::String(defaultText));
    }
    vanto::String ExpandString(const vanto::String& text, std::int32_t hint) override {
        // Only these two placeholders are filled in; any other stays visible in the text. A
        // negative hint means that no type is known and gives the general name.
        return text.replaceAll("%CONTENTTYPE%", "Data")
            .replaceAll(vanto::String("%MEDIUMTYPE%"),
                        hint < 0 ? vanto::String("CD/DVD") : getDiscTypeName(hint));
    }
    vanto::String GetCategoryName(std::int32_t category, bool plural) override {
        // A negative category has one fixed name, and plural makes no difference to it.
        return category < 0 ? vanto::String("CD/DVD/Blu-ray Disc")
                            : getMediumCategoryName(category, plural);
    }
    int ShowMessageNoCaption(const vanto::String& text, std::uint32_t style) override {
        // Recorded before answering, so a test can check both that a question was asked and its
        // wording.
        questions.push_back(text.toStdString());
        styles.push_back(style);
        return answer;
    }
};

// An insert-disc object without a window: the instruction text is kept, the rest is set by
// the test.
class CTestInsertDisc : public CInsertDisc {
public:
    CTestInsertDisc(std::shared_ptr<CTextHost> host, std::int32_t mode)
        : CInsertDisc(host, mode, false), host(std::move(host)) {}

    void SetInstructionText(const vanto::String& text) override {
        // Replaces the previous text; only the latest instruction can be checked.
        instruction = text.toStdString();
    }
    void ShowAnimation(bool) override {}
    void StartAnimation() override {}
    void StopAnimation() override {}
    void SelectDrive() override {}

    // Only stores the drive; no evaluation is started by it.
    void Watch(const vorx::Ref<vorx::IDrive>& drive) { m_drive = drive; }
    void Hold(const vorx::Ref<vorx::IMedium>& medium) {
        m_medium = medium;
        // Keeps the type in step with the medium; without a medium it is -1.
        m_discType = medium ? medium->GetDiscType() : -1;
    }
    void Judge(std::int32_t state, std::int32_t reason) {
        SetState(state);
        // Assigned after the state, so the given reason stands whatever SetState does.
        m_reason = reason;
    }
    // State 7 with its sub-state: the free-space check's result is effective.
    void JudgePending(std::int32_t subState) { SetFullState(kStateSizeCheckPending, subState); }
    void Require(std::int64_t size, std::int32_t content) {
        SetRequiredSize(size, 0, 0);
        SetRequiredContent(content);
    }
    void SetKinds(std::int32_t warning, std::int32_t info) {
        m_warningKind = warning;
        m_infoKind = info;
    }
    void SetCategoryFlags(std::array<std::uint8_t, 4> flags) { m_categoryFlags = flags; }
    void SetPreviousDiscType(std::int32_t type) { m_previousDiscType = type; }
    std::array<std::uint8_t, 4> GetCategoryFlags() const { return m_categoryFlags; }

    std::string MediumText() {
        vanto::String text;
        // Built from the values of the moment, so the medium and verdict have to be set before the
        // call.
        GetMediumText(text);
        return text.toStdString();
    }
    std::string BuiltText() {
        // The text arrives through SetInstructionText above. If the call sets none, the earlier
        // instruction is returned again.
        BuildInsertText();
        return instruction;
    }

    // The same host that the base class was given, kept with its full type so that a test can
    // change answers and read the recorded questions.
    std::shared_ptr<CTextHost> host;
    // A marker that tells an instruction never set from one set to an empty text.
    std::string instruction = "(none)";
};

}  // namespace insert_text_test
