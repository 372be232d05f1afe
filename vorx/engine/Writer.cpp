/*
 * Writes a disc image to the disc in a drive, or simulates that, and erases, checks and compares
 * discs. A job takes work_ first, so jobs run one after another, then a snapshot of drive, image
 * and settings under state_, then the drive's lock for as long as it talks to the drive. state_ is
 * otherwise held only briefly, so the setters need not wait for a running job. A real write stores
 * its plan and sets written_; FinishDisc and Verify work from that plan and refuse without it. A
 * new image or a successful erase clears written_ again.
 */
#include "vorx/engine/Writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/WriteJobRunner.h"
#include "vorx/DiscTypes.h"
#include "vorx/Project.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/DiscWriteSession.h"
#include "vorx/engine/Drive.h"

namespace vorx::engine {
namespace {

// Engine messages of the writer.
constexpr int32_t kMessageNoDisc = -89;
constexpr int32_t kMessageNotAttached = -40;
constexpr int32_t kMessageEmptySession = -29;
constexpr int32_t kMessageWriteFailed = -43;
constexpr int32_t kMessageReadFailed = -38;
constexpr int32_t kMessageVerifyFailed = -87;
constexpr int32_t kMessageNotErasable = -81;
constexpr int32_t kMessageOptionsFailed = -46;
// The positive ids go out as notices, beginnings or successes; the negative ones above go out as
// failures.
constexpr int32_t kMessageRecording = 37;
constexpr int32_t kMessageRecorded = 38;
constexpr int32_t kMessageWriteParameters = 51;
constexpr int32_t kMessageTrackAtOnceAfterFirst = 68;
constexpr int32_t kMessageErased = 70;
// Blocks read back and compared at a time.
constexpr uint32_t kCompareRun = 256;
constexpr uint32_t kDataBlock = 2048;

// The medium a writer waits for: the disc type its image was built for.
class CExpectedMedium final : public CThreadSafeInterface_Impl<IMedium, kIdMedium> {
public:
    explicit CExpectedMedium(int32_t discType) : discType_(discType) {}
    int32_t GetDiscType() override { return discType_; }
    // An expected medium has no file systems yet.
    IInterface* GetFileSystemView(int32_t, int32_t) override { return nullptr; }
    bool HasChanged() override { return false; }

private:
    // Not public, so that the object ends through its reference count and not by a direct delete.
    ~CExpectedMedium() override = default;
    const int32_t discType_;
};

// Blocks of the image's last session, with its pauses or without them.
int64_t sessionBlocks(ISessionedDiscImage* image, bool withPauses = true) {
    // Without an image or a session the result is 0. A track with a pause of 150 blocks and 1000
    // blocks of content counts 1150 with pauses and 1000 without.
    const int32_t count = image ? image->GetSessionCount() : 0;
    const auto session =
        count > 0 ? Ref<IDiscImageSession>::adopt(image->GetSession(count - 1)) : nullptr;
    int64_t blocks = 0;
    for (int32_t i = 0; session && i < session->GetTrackCount(); ++i) {
        const auto track = Ref<IDiscImageTrack>::adopt(session->GetTrack(i));
        if (track) {
            const DiscTrackInfo info = track->GetInfo();
            blocks += (withPauses ? info.pregap : 0) + info.blocks;
        }
    }
    return blocks;
}

// Whether the drive can test-write the medium of the type (CD-R/RW and DVD-R/RW can, DVD+R
// and the random-access media cannot). Called with the drive locked.
bool simulatesOn(CEngineDrive& drive, int32_t discType) {
    std::array<uint8_t, writecaps::kSize> caps{};
    // A failed query counts as no test-write mode, so that run refuses to simulate instead of
    // risking a real write.
    return drive.GetDiscTypeSupport(discType, caps.data(), writecaps::kSize) &&
           caps[writecaps::kSimulates] != 0;
}

}  // namespace

// reports_ is obtained from sink_, so the class has to declare sink_ first: members are
// initialised in the order of their declaration, not of this list.
CEngineWriter::CEngineWriter(IManager* manager)
    : manager_(Ref<IManager>::share(manager)),
      sink_(query<IMessageSink>(manager, kIdMessageSink)),
      reports_(query<IReportSink>(sink_.get(), kIdReportSink)),
      provider_(Ref<CWriterFilterProvider>::adopt(CWriterFilterProvider::create())) {}

// GetOptionsFilterProvider hands out references, so the provider can outlive the writer and is
// detached here first.
CEngineWriter::~CEngineWriter() {
    provider_->detach();
}

CEngineWriter* CEngineWriter::create(IManager* manager) {
    return manager ? new CEngineWriter(manager) : nullptr;
}

IWriter* CreateWriter(IManager* manager) {
    return CEngineWriter::create(manager);
}

// Null is accepted and takes the drive away. A foreign drive is refused before anything changes,
// so the earlier drive stays chosen.
bool CEngineWriter::SetDrive(IDrive* drive) {
    Ref<CEngineDrive> engineDrive;
    if (drive) {
        // Only the engine's own drives carry a drive context; anything else is refused.
        auto* own = dynamic_cast<CEngineDrive*>(drive);
        if (!own) {
            return false;
        }
        engineDrive = Ref<CEngineDrive>::share(own);
    }
    {
        std::lock_guard guard(state_);
        // The swap leaves the old drive in engineDrive, whose reference is dropped when the
        // function returns, after state_ is free again.
        std::swap(drive_, engineDrive);
    }
    provider_->setDrive(drive);
    return true;
}

bool CEngineWriter::SetOptions(IOptions* options) {
    if (!options) {
        return false;
    }
    // Keeps a clone and not the caller's object. It is declared before the guard, so the old
    // options, swapped into it, are released after the lock.
    auto copy = Ref<IOptions>::adopt(options->Clone());
    std::lock_guard guard(state_);
    std::swap(options_, copy);
    return true;
}

bool CEngineWriter::SetDiscImage(ISessionedDiscImage* image) {
    auto kept = Ref<ISessionedDiscImage>::share(image);
    std::lock_guard guard(state_);
    std::swap(image_, kept);
    // What was written belonged to the earlier image, so there is nothing to verify until the next
    // write. This holds for a null image too, which takes the image away.
    written_ = false;
    return true;
}

ISessionedDiscImage* CEngineWriter::GetDiscImage() {
    std::lock_guard guard(state_);
    return Ref<ISessionedDiscImage>(image_).detach();
}

IOptionsFilterProvider* CEngineWriter::GetOptionsFilterProvider() {
    return Ref<IOptionsFilterProvider>(provider_).detach();
}

// The Refs keep drive and image alive for the whole job, even if a setter replaces them meanwhile;
// such a change takes effect with the next job.
CEngineWriter::Snapshot CEngineWriter::snapshot() {
    std::lock_guard guard(state_);
    return {drive_, image_, writeSettingsOf(options_.get())};
}

// Posts the message and then, unless it is empty, the reason as a text of its own. A negative disc
// type means that the type is not known and is left out of the values.
void CEngineWriter::fail(int32_t messageId, const std::string& reason, int32_t discType) {
    std::vector<DriverValue> values;
    if (discType >= 0) {
        values.emplace_back("%_DT%", discType);
    }
    reportDriverMessage(sink_.get(), areaWriting, classFailed, messageId, values);
    if (!reason.empty()) {
        reportDriverText(sink_.get(), reason);
    }
}

// The caller must hold the drive's lock, since the returned context is used long after this call.
// On failure the message is already posted and facts are untouched, so callers just return.
DeviceContext* CEngineWriter::openMedium(CEngineDrive* drive, MediumFacts& facts) {
    DeviceContext* ctx = drive->context();
    if (!ctx) {
        fail(kMessageNotAttached, "The drive does not answer.");
        return nullptr;
    }
    MediumInfoRecord record;
    if (!drive->readMedium(record) || record.mediumIndex < 0) {
        // The sense values are set here and not read from the drive: 2/3A/00 is the SCSI code for
        // a medium that is not present.
        reportDriverMessage(sink_.get(), areaDisc, classFailed, kMessageNoDisc,
                            {{"%_SENSEKEY%", 2},
                             {"%_ASC%", 0x3A},
                             {"%_ASCQ%", 0},
                             {"MESSAGE", std::string("No disc in the drive.")}});
        return nullptr;
    }
    facts = mediumFactsOf(record);
    return ctx;
}

// The runner gets the address of stop, not a copy: the flag must stay alive while the runner
// works, and setting it later, as the data source in runPlan does, reaches the runner.
void CEngineWriter::watch(CWriteJobRunner& runner, std::atomic<bool>& stop) {
    IMessageSink* sink = sink_.get();
    runner.setProgress([sink](int percent) {
        if (sink) {
            sink->Progress(kProgressKind, percent);
        }
    });
    runner.setAbortFlag(&stop);
}

// A report sink, where there is one, decides alone; the plain sink's cancel state is asked only
// without it. With neither, the job cannot be stopped this way.
bool CEngineWriter::askStop(int32_t question) {
    if (reports_) {
        return reports_->AskDecision(question);
    }
    return sink_ && sink_->IsCancelled(question);
}

bool CEngineWriter::Write() {
    return run(false);
}

bool CEngineWriter::Simulate() {
    return run(true);
}

bool CEngineWriter::run(bool simulate) {
    std::lock_guard work(work_);
    Snapshot s = snapshot();
    if (!s.drive) {
        fail(kMessageNotAttached, "No drive was chosen for the write.");
        return false;
    }
    if (!s.image) {
        fail(kMessageEmptySession, "No disc image was given to write.");
        return false;
    }
    // Held until run returns, so that the medium examined here is the one that gets planned for
    // and written.
    auto driveLock = s.drive->lock();
    MediumFacts facts;
    DeviceContext* ctx = openMedium(s.drive.get(), facts);
    if (!ctx) {
        return false;
    }
    WriteSettings settings = s.settings;
    // Whether to simulate depends on the method called, Write or Simulate, and overrides what the
    // options say.
    settings.simulate = simulate;
    if (simulate && !simulatesOn(*s.drive, facts.discType)) {
        // A drive told to test-write such a medium would write it for real, or take the blocks
        // without ever reaching the end of the session: nothing is sent.
        fail(kMessageOptionsFailed,
             std::string("The disc (") + discTypeName(facts.discType) +
                 ") has no test-write mode: the write cannot be simulated on it.",
             facts.discType);
        return false;
    }
    DiscWritePlan plan;
    PlanRefusal refusal;
    // The plan depends on the medium's facts as well as on the image and the settings, so it can
    // be made only after openMedium. A refusal brings its own message and reason.
    if (!planDiscWrite(s.image.get(), facts, settings, plan, refusal)) {
        fail(refusal.messageId, refusal.reason, facts.discType);
        return false;
    }
    // The options ask for an at-once write, but the plan adds to the disc track at once: the user
    // gets a notice and the write goes on.
    if (plan.appends && settings.atOnce() && plan.method == WriteMethod::trackAtOnce) {
        reportDriverMessage(sink_.get(), areaWriting, classNotice, kMessageTrackAtOnceAfterFirst);
    }
    if (!runPlan(*ctx, facts, plan, settings)) {
        return false;
    }
    std::lock_guard guard(state_);
    // SetDiscImage may have replaced the image during the write; the plan would then not belong to
    // the current image and is not kept. A simulation leaves written_ false, so Verify refuses to
    // compare after it.
    if (image_ == s.image) {
        lastPlan_ = std::move(plan);
        written_ = !simulate;
    }
    return true;
}

bool CEngineWriter::runPlan(DeviceContext& ctx, const MediumFacts& facts, const DiscWritePlan& plan,
                            const WriteSettings& settings) {
    // Multisession and finalized are reported as opposites: the last session gives finalized 1 and
    // multisession 0, any other one 0 and 1.
    const int32_t finalized = plan.job.isLastSession() ? 1 : 0;
    reportDriverMessage(
        sink_.get(), areaWriting, classNotice, kMessageWriteParameters,
        {{"%_SPEED%", static_cast<int32_t>(kbsSpeedToXSpeed(settings.speedKBs, facts.discType))},
         {"%_SPEEDKBS%", settings.speedKBs},
         {"%_SIMULATION%", settings.simulate ? 1 : 0},
         {"%_DAO%", plan.method == WriteMethod::atOnce ? 1 : 0},
         {"%_MULTISESSION%", 1 - finalized},
         {"%_FINALIZED%", finalized}});
    reportDriverMessage(sink_.get(), areaWriting, classBegins, kMessageRecording,
                        {{"%_DT%", facts.discType}});
    CWriteJobRunner runner(ctx, facts.discType);
    std::atomic<bool> stop{false};
    watch(runner, stop);
    if (plan.closesOnly) {
        // Finalizing writes nothing (nor formats the disc): the closing alone, whose result
        // is the job's.
        if (settings.simulate) {
            reportDriverMessage(sink_.get(), areaWriting, classSucceeded, kMessageRecorded);
            return true;
        }
        if (!runner.closeWithoutWriting(plan.job)) {
            fail(kMessageWriteFailed, runner.error(), facts.discType);
            return false;
        }
        reportDriverMessage(sink_.get(), areaWriting, classSucceeded, kMessageRecorded);
        return true;
    }
    // Formats first only when the options demand it and the medium's table has a format entry. A
    // simulation skips it, because formatting would really change the disc.
    if (settings.alwaysFormat && !settings.simulate && runner.medium().table &&
        runner.medium().table->has(MediumSlot::format) && !runner.format()) {
        fail(kMessageWriteFailed, runner.error(), facts.discType);
        return false;
    }
    // The reader remembers which track it failed on, which later tells a read error of the source
    // from a write error of the drive.
    CTrackReader reader(plan.tracks);
    IMessageSink* sink = sink_.get();
    // The stop question comes before each block run; a yes lets the run under way finish.
    const TrackDataSource source = [&](size_t track, int64_t first, uint32_t count, uint8_t* out) {
        // Once the answer was yes, stop stays set and the question is not put again.
        if (!stop.load() && askStop()) {
            stop.store(true);
        }
        return reader(track, first, count, out);
    };
    if (!runner.write(plan.job, plan.options, source, plan.method)) {
        // The order of these checks matters: a stop can also end in a read or write error, and an
        // error of the source also makes the write fail. The first cause that applies is the one
        // reported.
        if (stop.load()) {
            // The runner posted the stop (-56); it stays the first error.
            return false;
        }
        if (reader.failedTrack() >= 0) {
            // failedTrack is an index from 0 into the plan's tracks and negative when no read
            // failed; the message needs the track's number on the disc.
            const int32_t number = plan.job.tracks[size_t(reader.failedTrack())].number;
            reportDriverMessage(sink, areaWriting, classFailed, kMessageReadFailed,
                                {{"%_TRACK%", number}});
            reportDriverText(sink, runner.error());
            return false;
        }
        fail(kMessageWriteFailed, runner.error(), facts.discType);
        return false;
    }
    reportDriverMessage(sink, areaWriting, classSucceeded, kMessageRecorded);
    return true;
}

// False also covers the cases without an answer, such as no drive or no disc; in the latter
// openMedium has posted a message.
bool CEngineWriter::NeedsErase() {
    std::lock_guard work(work_);
    Snapshot s = snapshot();
    if (!s.drive) {
        return false;
    }
    auto driveLock = s.drive->lock();
    MediumFacts facts;
    if (!openMedium(s.drive.get(), facts)) {
        return false;
    }
    // Erasing is pointless on a blank disc, impossible on one that is not rewritable and
    // unnecessary where new data simply overwrites the old.
    if (!facts.rewritable || facts.blank || isOverwrittenInPlace(facts.discType)) {
        return false;
    }
    // Only a job built for this disc continues it: its new session starts where the disc's free
    // part begins. Before the job is built, or with an image made for another disc, the data on
    // the disc is in the way.
    bool continues = false;
    const int32_t count = s.image ? s.image->GetSessionCount() : 0;
    if (facts.appendable && facts.nextWritable > 0 && count > 0) {
        const auto last = Ref<IDiscImageSession>::adopt(s.image->GetSession(count - 1));
        // If the free part begins at block 12000, an unrecorded last session that starts at 12000
        // continues the disc and needs no erase. One that starts at 0 was built for an empty disc,
        // and the answer is true.
        continues = last && !last->IsRecorded() && last->GetStartBlock() == facts.nextWritable;
    }
    return !continues;
}

// discChanged may be null. It is cleared before the first check, so it has a defined value on each
// return.
bool CEngineWriter::Erase(int32_t mode, bool* discChanged) {
    if (discChanged) {
        *discChanged = false;
    }
    std::lock_guard work(work_);
    Snapshot s = snapshot();
    if (!s.drive) {
        fail(kMessageNotAttached, "No drive was chosen to erase.");
        return false;
    }
    auto driveLock = s.drive->lock();
    MediumFacts facts;
    DeviceContext* ctx = openMedium(s.drive.get(), facts);
    if (!ctx) {
        return false;
    }
    // Both the facts read from the disc and the general rule for its type have to allow erasing.
    if (!facts.rewritable || !isDiscTypeRewriteable(facts.discType)) {
        fail(kMessageNotErasable, "", facts.discType);
        return false;
    }
    CWriteJobRunner runner(*ctx, facts.discType);
    std::atomic<bool> stop{false};
    watch(runner, stop);
    // Media without an erase entry in their table, or without a table, are formatted instead, and
    // then mode has no effect. For the others each mode but kEraseFull passes true to erase.
    const MediumTable* table = runner.medium().table;
    const bool erases = table && table->has(MediumSlot::erase);
    const bool ok = erases ? runner.erase(mode != kEraseFull) : runner.format();
    if (!ok) {
        fail(kMessageWriteFailed, runner.error(), facts.discType);
        return false;
    }
    if (discChanged) {
        *discChanged = true;
    }
    reportDriverMessage(sink_.get(), areaWriting, classSucceeded, kMessageErased);
    std::lock_guard guard(state_);
    // The written session is gone, so Verify must not look for it on this disc.
    written_ = false;
    return true;
}

// Fills plan and returns the drive to read from, or posts a message and returns none. The caller
// holds work_, so no write can change the last plan meanwhile.
Ref<CEngineDrive> CEngineWriter::writtenDiscDrive(IDisc* disc, DiscWritePlan& plan) {
    // Taken before the block below, since snapshot locks state_ itself.
    Snapshot s = snapshot();
    {
        std::lock_guard guard(state_);
        if (!written_) {
            fail(kMessageVerifyFailed, "Nothing was written that could be compared.");
            return {};
        }
        plan = lastPlan_;
    }
    Ref<CEngineDrive> drive = s.drive;
    if (disc) {
        const auto discDrive = Ref<IDrive>::adopt(disc->GetDrive());
        void* self = nullptr;
        // The cast relies on id -1 giving the CEngineDrive object itself, with a reference that is
        // adopted here. The disc's own drive goes before the writer's, so a disc moved to another
        // engine drive is read there; if the query fails, the writer's drive stays.
        if (discDrive && discDrive->QueryInterface(-1, &self)) {
            drive = Ref<CEngineDrive>::adopt(static_cast<CEngineDrive*>(self));
        }
    }
    if (!drive) {
        fail(kMessageNotAttached, "No drive holds the written disc.");
    }
    return drive;
}

bool CEngineWriter::FinishDisc(IDisc* disc) {
    std::lock_guard work(work_);
    DiscWritePlan plan;
    const Ref<CEngineDrive> drive = writtenDiscDrive(disc, plan);
    if (!drive) {
        return false;
    }
    // The verification that follows reads the disc back; here the disc only has to be there.
    auto driveLock = drive->lock();
    MediumFacts facts;
    if (!openMedium(drive.get(), facts)) {
        return false;
    }
    // Only a blank disc is refused; whether the content matches is left to Verify.
    if (facts.blank) {
        fail(kMessageVerifyFailed, "The disc in the drive holds nothing that was written.",
             facts.discType);
        return false;
    }
    return true;
}

bool CEngineWriter::Verify(IDisc* disc) {
    std::lock_guard work(work_);
    DiscWritePlan plan;
    const Ref<CEngineDrive> drive = writtenDiscDrive(disc, plan);
    if (!drive) {
        return false;
    }
    auto driveLock = drive->lock();
    MediumFacts facts;
    DeviceContext* ctx = openMedium(drive.get(), facts);
    if (!ctx) {
        return false;
    }
    // Reads with a runner of its own, made for the medium as it is now. The tracks to compare come
    // from the plan of the last write and not from the disc.
    CWriteJobRunner runner(*ctx, facts.discType);
    std::atomic<bool> stop{false};
    watch(runner, stop);
    return compareSession(runner, plan);
}

bool CEngineWriter::compareSession(CWriteJobRunner& runner, const DiscWritePlan& plan) {
    IMessageSink* sink = sink_.get();
    int64_t total = 0;
    for (const auto& t : plan.job.tracks) {
        // Counts only the tracks that are compared, so that the percentage can reach 100 when
        // others are skipped.
        total += t.kind == trackKindMode1 ? t.length : 0;
    }
    CTrackReader reader(plan.tracks);
    // Both buffers hold a full run, 256 blocks of 2048 bytes or 524288 bytes, and are reused for
    // each run.
    std::vector<uint8_t> written(size_t{kCompareRun} * kDataBlock);
    std::vector<uint8_t> back(written.size());
    int64_t done = 0;
    int lastPercent = -1;
    for (size_t i = 0; i < plan.job.tracks.size(); ++i) {
        const WriteTrack& track = plan.job.tracks[i];
        if (track.kind == trackKindAudio) {
            // Audio frames are not read back block-exact by every drive: the comparison covers
            // the data tracks.
            reportDriverText(sink, "Track " + std::to_string(track.number) +
                                       " is an audio track and is not compared.");
            continue;
        }
        if (track.kind != trackKindMode1) {
            // The comparison reads 2048-byte user blocks; the 2336-byte blocks of a CD-XA track
            // (a video CD's) are not read back that way.
            reportDriverText(sink, "Track " + std::to_string(track.number) +
                                       " is a mode 2 track and is not compared.");
            continue;
        }
        for (int64_t first = 0; first < track.length; first += kCompareRun) {
            // Either stop question ends the comparison: the write's (a verification straight
            // after the write) or the verification's own.
            if (askStop() || askStop(kVerifyStopQuestion)) {
                reportDriverMessage(sink, areaWriting, classFailed, -56);
                return false;
            }
            // The last run of a track is shorter: 1000 blocks are compared as 256, 256, 256 and
            // 232.
            const auto n =
                static_cast<uint32_t>(std::min<int64_t>(kCompareRun, track.length - first));
            // The source is read again by track index and a block counted from the track's start,
            // while readBack needs the block counted on the disc, hence track.start + first.
            if (!reader(i, first, n, written.data())) {
                reportDriverMessage(sink, areaWriting, classFailed, kMessageReadFailed,
                                    {{"%_TRACK%", track.number}});
                return false;
            }
            if (!runner.readBack(track.start + first, n, back.data())) {
                fail(kMessageVerifyFailed, runner.error());
                return false;
            }
            const size_t bytes = size_t{n} * kDataBlock;
            // Compares just the bytes of this run; after a short one the buffers still hold blocks
            // of the run before.
            const auto diff = std::mismatch(written.begin(), written.begin() + bytes, back.begin());
            if (diff.first != written.begin() + bytes) {
                // A first difference at byte 5000 of the run lies in its block 2; with the track
                // at 1000 and first at 256, block 1258 is reported.
                const int64_t lba =
                    track.start + first + (diff.first - written.begin()) / kDataBlock;
                reportDriverMessage(sink, areaWriting, classFailed, kMessageVerifyFailed,
                                    {{"%_LBA%", static_cast<int32_t>(lba)}});
                return false;
            }
            done += n;
            // With 1000 blocks in total the runs give 25, 51, 76 and 100 percent. Long tracks have
            // many runs per percent, so only a changed value is sent on.
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (sink && percent != lastPercent) {
                lastPercent = percent;
                sink->Progress(kProgressKind, percent);
            }
        }
    }
    return true;
}

// Without a drive the source still gets a target, in which only closeDisc is set and the rest
// keeps its defaults.
bool CEngineWriter::CreateDiscImage(IDiscImageSource* source) {
    if (!source) {
        return false;
    }
    std::lock_guard work(work_);
    Snapshot s = snapshot();
    DiscImageTarget target;
    target.closeDisc = s.settings.finalize();
    // The disc's last session, for a project that continues it.
    Ref<ISession> lastSession;
    if (s.drive) {
        // Held only while the medium is examined: the block ends before the source builds its
        // image, so the drive is free for others during that time.
        auto driveLock = s.drive->lock();
        MediumFacts facts;
        if (!openMedium(s.drive.get(), facts)) {
            return false;
        }
        const bool appends = !isOverwrittenInPlace(facts.discType) && !facts.blank;
        target.discType = facts.discType;
        // A disc that is blank or overwritten in place starts at block 0. One that is added to
        // starts at its free part: with 12000 as next block and 300000 free, the capacity below
        // becomes 312000.
        target.startBlock = appends ? facts.nextWritable : 0;
        // The target's capacity counts from the disc's first block, like its start block.
        target.capacityBlocks = target.startBlock + facts.freeBlocks;
        target.openSession = appends && facts.openSession;
        if (appends) {
            // The target holds a plain pointer, so lastSession is declared outside this block to
            // keep the session alive until the image is made.
            lastSession = Ref<ISession>::adopt(createDiscSession(
                s.drive.get(), facts.discType, facts.lastSessionStart, facts.lastSessionEnd));
            target.lastSession = lastSession.get();
        }
    }
    auto image = Ref<ISessionedDiscImage>::adopt(source->CreateDiscImage(target));
    if (!image) {
        return false;
    }
    // SetDiscImage shares the image with a reference of its own and locks state_ only, not work_,
    // which is held here.
    return SetDiscImage(image.get());
}

bool CEngineWriter::NeedsTrackCaching(IInterface* project) {
    const auto source = project ? query<ISourceDisc>(project, kIdSourceDisc) : Ref<ISourceDisc>();
    if (!source) {
        return false;
    }
    // The drive cannot read the disc it writes at the same time: the copy reads it first.
    const auto medium = Ref<IInterface>::adopt(source->GetSourceMedium());
    // A source medium that is not an engine disc makes the cast null, and no caching is asked for.
    const auto* const disc = dynamic_cast<CEngineDisc*>(medium.get());
    const Ref<CEngineDrive> drive = snapshot().drive;
    return disc && drive && disc->drive() == drive.get();
}

IInterface* CEngineWriter::GetCopySource() {
    std::lock_guard guard(state_);
    return image_ ? static_cast<IInterface*>(Ref<ISessionedDiscImage>(image_).detach()) : nullptr;
}

IMedium* CEngineWriter::GetExpectedMedium() {
    std::lock_guard guard(state_);
    // Carries the disc type as it is now; a later SetDiscImage does not change a medium already
    // handed out. Without an image there is none.
    return image_ ? new CExpectedMedium(image_->GetDiscType()) : nullptr;
}

bool CEngineWriter::IsExpectedMedium(IMedium* medium) {
    if (!medium) {
        return false;
    }
    Ref<ISessionedDiscImage> image;
    bool written = false;
    {
        // Copies both values together, so they belong to the same image, and frees the lock before
        // the medium is questioned.
        std::lock_guard guard(state_);
        image = image_;
        written = written_;
    }
    const int32_t type = medium->GetDiscType();
    if (!isDiscTypeWriteable(type)) {
        return false;
    }
    // With no image to compare against, each writeable disc will do.
    if (!image) {
        return true;
    }
    const int32_t wanted = image->GetDiscType();
    // The category is compared and not the exact type, so another type of the same category
    // passes. A negative type in the image sets no condition.
    if (wanted >= 0 && discTypeCategory(wanted) != discTypeCategory(type)) {
        return false;
    }
    const auto info = query<IDiscInfo>(medium, kIdDiscInfo);
    // A medium that gives no disc information cannot be checked further and is accepted on its
    // type alone.
    if (!info) {
        return true;
    }
    // Once the image is written the disc asked for again is the one that holds it (to be read
    // back and compared): a disc recorded at least as far as the session's tracks reach, which
    // has no room left when it was closed. Before, it is one that takes the session.
    if (written) {
        // Pauses are left out here, while the check before the write counts them: one track of
        // 1000 blocks with a pause of 150 needs 1150 free blocks before and 1000 recorded ones
        // after.
        return !info->IsEmpty() && info->GetBlockCount() >= sessionBlocks(image.get(), false);
    }
    return info->GetFreeCapacity() >= sessionBlocks(image.get());
}

}  // namespace vorx::engine
