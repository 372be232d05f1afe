/*
 * Turns the facts an engine disc already holds, the tracks of its first session and the CD-Text
 * packs, into disc, track and read speed objects. create makes sure there is at least one track,
 * then the constructor builds the whole track list once, so later track queries only look things
 * up. Sound is not read until a track makes a stream. The speed control takes the drive's lock
 * while it uses the drive's context. Tracks and speed controls hold their own reference to the
 * disc, so they may outlive the object that made them.
 */
#include "vorx/engine/AudioDisc.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "legacy/writer/MmcDriveCommands.h"
#include "legacy/writer/MmcSpeeds.h"
#include "vorx/Objects.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/Drive.h"

namespace vorx::engine {
namespace {

// One frame is 1/75 second of CD sound: 588 stereo samples of 4 bytes, 588 * 4 = 2352.
constexpr uint32_t kFrameBytes = 2352;

// The -1 ends the text at its first 0 byte. The getters detach the result, which passes its one
// reference to their caller.
Ref<IString> textOf(const std::string& text) {
    return Ref<IString>::adopt(makeNarrowText(text.c_str(), -1));
}

// A number without an entry gives an empty text, so titles and performers are text objects even
// without CD-Text.
std::string textAt(const std::map<int32_t, std::string>& texts, int32_t number) {
    const auto it = texts.find(number);
    return it == texts.end() ? std::string() : it->second;
}

class CAudioDiscTrack final : public CThreadSafeInterface_Impl<IAudioDiscTrack, kIdAudioDiscTrack> {
public:
    // Filled by position in the disc's constructor, so the order of the fields matters. Start,
    // length and pregap count frames.
    struct Facts {
        int32_t number;
        int64_t start;
        int64_t length;
        int64_t pregap;
        bool audio;
        std::string title;
        std::string performer;
    };
    CAudioDiscTrack(Ref<IDisc> disc, Ref<IManager> manager, Facts facts)
        : m_disc(std::move(disc)), m_manager(std::move(manager)), m_facts(std::move(facts)) {}

    int32_t GetNumber() override { return m_facts.number; }
    int64_t GetStart() override { return m_facts.start; }
    int64_t GetLength() override { return m_facts.length; }
    int64_t GetPregap() override { return m_facts.pregap; }
    // 4500 frames make a minute. A length of 20000 gives 20000 / 4500 = 4 minutes, 266 % 60 = 26
    // seconds and 50 frames.
    void GetLengthMsf(int32_t* minutes, int32_t* seconds, int32_t* frames) override {
        *minutes = static_cast<int32_t>(m_facts.length / 4500);
        *seconds = static_cast<int32_t>(m_facts.length / 75 % 60);
        *frames = static_cast<int32_t>(m_facts.length % 75);
    }
    bool IsListedForRipping() override { return m_facts.audio; }
    IReadStream* CreateReadingStream() override {
        return makeDiscReadStream(m_disc.get(), m_facts.start, m_facts.length, m_facts.audio,
                                  m_manager.get());
    }
    // A data block counts only its 2048 user bytes: 150 frames are 352800 bytes of audio but
    // 307200 of data.
    uint64_t GetByteSize() override {
        return static_cast<uint64_t>(m_facts.length) * (m_facts.audio ? kFrameBytes : 2048);
    }
    IString* GetTitle() override { return textOf(m_facts.title).detach(); }
    IString* GetPerformer() override { return textOf(m_facts.performer).detach(); }

private:
    ~CAudioDiscTrack() override = default;
    Ref<IDisc> m_disc;
    Ref<IManager> m_manager;
    const Facts m_facts;
};

class CReadSpeed final : public CThreadSafeInterface_Impl<IReadSpeed, kIdReadSpeed> {
public:
    explicit CReadSpeed(int32_t factor) : m_factor(factor) {}
    int32_t GetFactor() override { return m_factor; }

private:
    ~CReadSpeed() override = default;
    const int32_t m_factor;
};

// The read speed of the disc's drive through the drive layer: SET CD SPEED, else SET
// STREAMING; the offered factors from the drive's fastest read performance.
class CReadSpeedControl final
    : public CThreadSafeInterface_Impl<IReadSpeedControl, kIdReadSpeedControl> {
public:
    CReadSpeedControl(Ref<IDisc> disc, CEngineDisc* object)
        : m_disc(std::move(disc)), m_object(object) {}

    int32_t GetSpeed() override { return m_speed; }
    // The disc type is the index into the context's media, so a negative one must be refused
    // before the lookup. A failure leaves the value GetSpeed answers as it was.
    bool SetSpeed(int32_t factor) override {
        CEngineDrive* drive = m_object->drive();
        const int32_t type = m_object->GetDiscType();
        if (!drive || type < 0 || factor < 0) {
            return false;
        }
        auto guard = drive->lock();
        DeviceContext* context = drive->context();
        if (!context || !setReadSpeed(context->media[static_cast<size_t>(type)],
                                      static_cast<uint32_t>(factor))) {
            return false;
        }
        m_speed = factor;
        return true;
    }
    IEnum* GetSpeeds() override {
        std::vector<Ref<IInterface>> speeds;
        CEngineDrive* drive = m_object->drive();
        if (drive) {
            auto guard = drive->lock();
            if (DeviceContext* context = drive->context()) {
                const uint32_t kbps = getMaximumPerformance(*context, false);
                const double fastest = kbpsToFactor(kbps, 0);
                const std::vector<std::vector<uint32_t>>& lists = cdReadSpeedLists();
                // The offered factors are one whole predefined list, the one chosen as closest to
                // the fastest speed. Without a drive, context or list the enumerator is made from
                // no entries.
                if (const std::optional<size_t> list = closestSpeedList(lists, fastest)) {
                    for (const uint32_t factor : lists[*list]) {
                        speeds.push_back(
                            Ref<IInterface>::adopt(new CReadSpeed(static_cast<int32_t>(factor))));
                    }
                }
            }
        }
        return makeInterfaceEnum(std::move(speeds));
    }
    IString* GetDriveId() override {
        uint8_t record[driveinfo::kSize] = {};
        const auto drive = Ref<IDrive>::adopt(m_disc->GetDrive());
        if (drive) {
            drive->GetDeviceInfo(record, sizeof record);
        }
        // The name may fill its field without a terminating 0, so its length is capped at 24.
        // Without a drive the zeroed record gives an empty text.
        const char* name = reinterpret_cast<const char*>(record + driveinfo::kDriveName);
        return textOf(std::string(name, strnlen(name, 24))).detach();
    }

private:
    ~CReadSpeedControl() override = default;
    Ref<IDisc> m_disc;
    // Not counted; m_disc refers to the same object and keeps it alive.
    CEngineDisc* m_object;
    // Holds the last factor set successfully through this object, not a value asked from the
    // drive. Atomic because GetSpeed reads it without the lock.
    std::atomic<int32_t> m_speed{0};
};

}  // namespace

// Relies on the checks in create: front is used here on the sessions and on the first session's
// tracks.
CAudioDisc_Impl::CAudioDisc_Impl(Ref<IDisc> disc, CEngineDisc* object, Ref<IManager> manager)
    : m_disc(std::move(disc)), m_object(object), m_manager(std::move(manager)) {
    const DiscFacts& facts = object->facts();
    m_texts = parseCdText(object->record().cdText);
    const std::vector<DiscTrackFacts>& tracks = facts.tracks.front();
    m_hidden = facts.hiddenTrack;
    if (m_hidden) {
        m_tracks.push_back(Ref<IAudioDiscTrack>::adopt(new CAudioDiscTrack(
            m_disc, m_manager, {0, 0, tracks.front().start, 150, true, {}, {}})));
    }
    int64_t end = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const DiscTrackFacts& t = tracks[i];
        const auto number = static_cast<int32_t>(i + 1);
        // With a hidden track and a first start of 3000, track 0 takes frames 0 to 2999 and track
        // 1 gets pregap 0, so those frames are not counted twice. Without one, a start of 0 gives
        // 150. A later track at 20150 after an end of 20000 also gets 150.
        const int64_t pregap = i == 0 ? (m_hidden ? 0 : 150 + t.start) : t.start - end;
        m_tracks.push_back(Ref<IAudioDiscTrack>::adopt(new CAudioDiscTrack(
            m_disc, m_manager,
            {number, t.start, t.length, pregap, t.audio, textAt(m_texts.titles, number),
             textAt(m_texts.performers, number)})));
        end = t.start + t.length;
    }
}

// A null disc or one of another class fails the cast and gives null.
CAudioDisc_Impl* CAudioDisc_Impl::create(IDisc* disc, IManager* manager) {
    auto* object = dynamic_cast<CEngineDisc*>(disc);
    if (!object || object->facts().tracks.empty() || object->facts().tracks.front().empty()) {
        return nullptr;
    }
    return new CAudioDisc_Impl(Ref<IDisc>::share(disc), object, Ref<IManager>::share(manager));
}

// Number and index differ: index 0 is track 0 when there is a hidden track, otherwise track 1.
// Detaching a copied Ref gives the caller a reference while the list keeps its own.
IAudioDiscTrack* CAudioDisc_Impl::GetTrack(int32_t number) {
    for (const Ref<IAudioDiscTrack>& track : m_tracks) {
        if (track->GetNumber() == number) {
            return Ref<IAudioDiscTrack>(track).detach();
        }
    }
    return nullptr;
}

IAudioDiscTrack* CAudioDisc_Impl::GetTrackAt(int32_t index) {
    if (index < 0 || index >= GetTrackCount()) {
        return nullptr;
    }
    return Ref<IAudioDiscTrack>(m_tracks[static_cast<size_t>(index)]).detach();
}

// Each call makes a new control, whose GetSpeed answers 0 until SetSpeed succeeds on that same
// control.
IReadSpeedControl* CAudioDisc_Impl::GetReadSpeedControl() {
    return m_object->drive() ? new CReadSpeedControl(m_disc, m_object) : nullptr;
}

IString* CAudioDisc_Impl::GetTitle() {
    return textOf(textAt(m_texts.titles, 0)).detach();
}

IString* CAudioDisc_Impl::GetPerformer() {
    return textOf(textAt(m_texts.performers, 0)).detach();
}

}  // namespace vorx::engine
