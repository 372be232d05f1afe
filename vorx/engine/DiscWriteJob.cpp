#include "vorx/engine/DiscWriteJob.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vorx/DiscTypes.h"

namespace vorx::engine {
namespace {

// Engine messages of a refused write.
constexpr int32_t kMessageCapacityExceeded = -34;
constexpr int32_t kMessageNoNewSession = -44;
constexpr int32_t kMessageEmptySession = -29;
constexpr int32_t kMessageUnknownTrackType = -10;
constexpr int32_t kMessageNotEnoughSpace = -79;

// The layout of READ DISC INFORMATION and READ TRACK INFORMATION as the record keeps them.
constexpr size_t kTrackEntry = 34;
constexpr size_t kNextWritableAt = 12;
// The state of the last session in READ DISC INFORMATION (byte 2, bits 3-2).
constexpr int kIncompleteSession = 1;
// CD sessions written at once start with the lead-in's two seconds of pregap.
constexpr int32_t kCdFirstPregap = 150;
// Mode 2 tracks: formless sectors are refused; CD-XA tracks are written as mixed-form
// sectors in a CD-ROM XA session.
constexpr int32_t kFormlessMode2 = 9;
constexpr int32_t kXaSectorType = 13;
constexpr uint8_t kXaSessionFormat = 0x20;

uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool isCd(int32_t discType) {
    return discTypeCategory(discType) == 0;
}

}  // namespace

bool isOverwrittenInPlace(int32_t discType) {
    return discType == 4 || discType == 8 || discType == 10 || discType == 16;
}

MediumFacts mediumFactsOf(const MediumInfoRecord& record) {
    MediumFacts facts;
    facts.discType = record.mediumIndex;
    facts.rewritable = record.rewritable;
    facts.freeBlocks = record.freeBlocks;
    const auto& disc = record.discInformation;
    if (disc.size() < 12) {
        return facts;
    }
    const int status = disc[2] & 0x03;
    facts.blank = status == 0;
    facts.appendable = status == 0 || status == 1;
    facts.openSession = !facts.blank && (disc[2] >> 2 & 0x03) == kIncompleteSession;
    const int32_t sessions = disc[4] | disc[9] << 8;
    const int32_t lastTrack = disc[6] | disc[11] << 8;
    // An open disc counts its empty last session and invisible track too.
    facts.sessions = facts.blank ? 0 : (facts.appendable ? sessions - 1 : sessions);
    facts.lastTrack = facts.blank ? 0 : (facts.appendable ? lastTrack - 1 : lastTrack);
    if (record.trackCount > 0 && record.tracks.size() >= kTrackEntry * size_t(record.trackCount)) {
        const uint8_t* next = record.tracks.data() + kTrackEntry * size_t(record.trackCount - 1);
        const auto address = static_cast<int32_t>(bigEndian32(next + kNextWritableAt));
        facts.nextWritable = address > 0 ? address : 0;
    }
    if (record.sessionInformation.size() >= 12 && !facts.blank) {
        facts.lastSessionStart = bigEndian32(record.sessionInformation.data() + 8);
    }
    // The recorded tracks come before the entry of the next writable track.
    for (int32_t i = 0; i + 1 < record.trackCount &&
                        record.tracks.size() >= kTrackEntry * size_t(record.trackCount);
         ++i) {
        const uint8_t* entry = record.tracks.data() + kTrackEntry * size_t(i);
        const int64_t end = int64_t{bigEndian32(entry + 8)} + bigEndian32(entry + 24);
        facts.lastSessionEnd = std::max(facts.lastSessionEnd, end);
    }
    if (isOverwrittenInPlace(facts.discType)) {
        // Written from block 0 every time: the whole medium is there to take the session.
        facts.nextWritable = 0;
        facts.sessions = 0;
        facts.lastTrack = 0;
    }
    return facts;
}

WriteSettings writeSettingsOf(IOptions* options) {
    WriteSettings s;
    if (!options) {
        return s;
    }
    s.simulate = options->GetInt(kOptionSimulate) == 1;
    if (options->HasValue(kOptionWriteMode)) {
        s.writeMode = options->GetInt(kOptionWriteMode);
    }
    s.speedKBs = std::max(options->GetInt(kOptionWriteSpeed), 0);
    s.noUnderrunProtection = options->GetInt(kOptionNoUnderrunProtection) == 1;
    s.alwaysFormat = options->GetInt(kOptionAlwaysFormat) == 1;
    s.verify = options->GetInt(kOptionVerify) == 1;
    return s;
}

bool planDiscWrite(ISessionedDiscImage* image, const MediumFacts& medium,
                   const WriteSettings& settings, DiscWritePlan& plan, PlanRefusal& refusal) {
    plan = DiscWritePlan{};
    const auto refuse = [&refusal](int32_t id, std::string reason) {
        refusal = {id, std::move(reason)};
        return false;
    };
    const int32_t count = image ? image->GetSessionCount() : 0;
    const auto session =
        count > 0 ? Ref<IDiscImageSession>::adopt(image->GetSession(count - 1)) : nullptr;
    const bool inPlace = isOverwrittenInPlace(medium.discType);
    // An empty session of an image that closes the disc finalizes a disc whose last session is
    // open: the session is closed, and nothing is written.
    const bool closesOnly =
        session && !session->IsRecorded() && session->GetTrackCount() == 0 && image->IsClosed();
    if (closesOnly) {
        if (inPlace || !medium.appendable || !medium.openSession) {
            return refuse(kMessageEmptySession,
                          "The disc holds no open session that could be closed.");
        }
        plan.closesOnly = true;
        plan.job.sessionNumber = medium.sessions + 1;
        plan.job.layoutSessions = plan.job.sessionNumber;
        plan.job.closeLayout = true;
        plan.job.startOffset = medium.nextWritable;
        plan.method = WriteMethod::trackAtOnce;
        return true;
    }
    if (!session || session->IsRecorded() || session->GetTrackCount() == 0) {
        return refuse(kMessageEmptySession, "The disc image has no session to write.");
    }
    if (!inPlace && !medium.appendable) {
        return refuse(kMessageNoNewSession, "The disc is closed: no session can be added.");
    }
    const bool cd = isCd(medium.discType);
    plan.appends = !inPlace && !medium.blank;
    const bool atOnce = settings.atOnce() && !(cd && plan.appends);
    plan.method = atOnce ? WriteMethod::atOnce : WriteMethod::trackAtOnce;

    WriteJob& job = plan.job;
    job.sessionNumber = medium.sessions + 1;
    job.layoutSessions =
        settings.finalize() || image->IsClosed() ? job.sessionNumber : job.sessionNumber + 1;
    job.closeLayout = true;
    const bool cdAtOnce = cd && atOnce;
    const int64_t dataStart = plan.appends ? medium.nextWritable : 0;
    // A CD session written at once begins with the first track's pause, before its data.
    job.kind = cdAtOnce ? 1 : 0;
    job.startOffset = cdAtOnce ? dataStart - kCdFirstPregap : dataStart;
    int64_t next = job.startOffset;
    bool audio = false;
    bool mode2 = false;
    for (int32_t i = 0; i < session->GetTrackCount(); ++i) {
        auto track = Ref<IDiscImageTrack>::adopt(session->GetTrack(i));
        if (!track) {
            return refuse(kMessageEmptySession, "A track of the disc image is missing.");
        }
        const DiscTrackInfo info = track->GetInfo();
        WriteTrack t;
        t.number = medium.lastTrack + i + 1;
        t.control = info.control;
        switch (info.kind) {
            case kTrackMode1:
                t.kind = trackKindMode1;
                t.trackMode = 1;
                t.sectorType = 8;
                break;
            case kTrackAudio:
                if (!cd) {
                    return refuse(kMessageUnknownTrackType, "Audio tracks go only onto CDs.");
                }
                t.kind = trackKindAudio;
                t.trackMode = 15;
                t.sectorType = -3;
                audio = true;
                break;
            case kTrackMode2:
                // CD-XA tracks (a video CD's) go onto CDs at once, as raw sectors of their
                // subheaders and data.
                if (!cd || !atOnce || info.dataMode == kFormlessMode2) {
                    return refuse(kMessageUnknownTrackType,
                                  "Track " + std::to_string(t.number) +
                                      " is a mode 2 track, which this writer writes only onto "
                                      "a CD at once, and only in CD-XA sectors.");
                }
                t.kind = trackKindMode2;
                t.dataMode = info.dataMode;
                t.trackMode = 3;
                t.sectorType = kXaSectorType;
                job.sessionFormat = kXaSessionFormat;
                mode2 = true;
                break;
            default:
                return refuse(kMessageUnknownTrackType,
                              "Track " + std::to_string(t.number) + " is of an unknown kind.");
        }
        if (info.blocks <= 0 || info.blocks > INT32_MAX) {
            return refuse(kMessageEmptySession,
                          "Track " + std::to_string(t.number) + " has no blocks to write.");
        }
        t.length = static_cast<int32_t>(info.blocks);
        // Pauses before tracks exist only on CD; the first track of a session written at once
        // carries the lead-in's two seconds.
        t.pregap = cdAtOnce ? (i == 0 ? kCdFirstPregap : info.pregap) : 0;
        next += t.pregap;
        t.start = static_cast<int32_t>(next);
        next += t.length;
        job.tracks.push_back(t);
        plan.tracks.push_back(std::move(track));
    }
    const int64_t needed = next - dataStart;
    if (medium.freeBlocks > 0 && needed > medium.freeBlocks) {
        return refuse(medium.blank || inPlace ? kMessageCapacityExceeded : kMessageNotEnoughSpace,
                      "The session needs " + std::to_string(needed) + " blocks; the disc has " +
                          std::to_string(medium.freeBlocks) + " free.");
    }
    WriteOptions& options = plan.options;
    options.testWrite = settings.simulate;
    options.speedKBs = settings.speedKBs;
    options.disableBurnProof = settings.noUnderrunProtection;
    // CD sessions at once: cooked data sectors, raw sectors once audio or CD-XA tracks are
    // among them.
    options.writeMode = cdAtOnce ? (audio || mode2 ? 0 : 4) : 0;
    return true;
}

CTrackReader::CTrackReader(const std::vector<Ref<IDiscImageTrack>>& tracks)
    : tracks_(tracks), open_(tracks.size()) {}

bool CTrackReader::operator()(size_t track, int64_t first, uint32_t count, uint8_t* out) {
    if (track >= tracks_.size()) {
        return false;
    }
    Open& o = open_[track];
    if (!o.stream || first < o.position) {
        o.stream = Ref<IBlockReadStream>::adopt(tracks_[track]->CreateStream());
        o.position = 0;
    }
    const bool ready = o.stream && (first == o.position ||
                                    o.stream->Skip(static_cast<uint64_t>(first - o.position)));
    if (!ready) {
        failed_ = static_cast<int32_t>(track);
        o.stream.reset();
        return false;
    }
    o.position = first;
    const uint64_t blockSize = o.stream->GetBlockSize();
    const uint64_t wanted = uint64_t{count} * blockSize;
    uint64_t got = 0;
    // A stream may answer fewer blocks than asked per read.
    while (got < wanted) {
        const uint64_t n = o.stream->Read(out + got, (wanted - got) / blockSize);
        if (n == 0) {
            break;
        }
        got += n;
    }
    if (got != wanted) {
        failed_ = static_cast<int32_t>(track);
        o.stream.reset();
        return false;
    }
    o.position += count;
    return true;
}

}  // namespace vorx::engine
