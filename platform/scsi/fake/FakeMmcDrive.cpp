/*
 * Simulates an optical drive that answers SCSI commands from memory, together with factories for
 * the discs it can hold. Each command enters through execute, which takes the lock, resets the
 * result, may inject a fault and otherwise passes the request to dispatch, then records sense data
 * and a trace entry. The handlers below dispatch run under that lock and work on the shared disc,
 * write and tray state. insertDisc replaces the medium and arms a disc-change report, which fails
 * the next command that needs a disc.
 */
#include "platform/scsi/fake/FakeMmcDrive.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace platform::scsi::fake {

// Gives an unwritten medium with the capacity of its profile. Sequential media stay without
// tracks, as tracks arise only by writing.
FakeDisc FakeDisc::blank(Profile profile) {
    FakeDisc disc;
    disc.profile = profile;
    disc.capacity = traitsOf(profile).capacity;
    if (!traitsOf(profile).sequential && traitsOf(profile).writable) {
        // Random-access media are one formatted track over the whole medium.
        disc.status = DiscStatus::complete;
        disc.sessions = 1;
        disc.tracks.push_back({0, disc.capacity, 1, false});
    }
    return disc;
}

// One data track of the given length from block 0 on a finished disc. The capacity remains that of
// the whole medium, so it can be larger than the recorded part.
FakeDisc FakeDisc::recorded(Profile profile, std::uint32_t blocks) {
    FakeDisc disc;
    disc.profile = profile;
    disc.capacity = traitsOf(profile).capacity;
    disc.status = DiscStatus::complete;
    disc.sessions = 1;
    disc.tracks.push_back({0, blocks, 1, false});
    disc.nextTrackStart = blocks;
    return disc;
}

// Lays the tracks end to end without gaps: lengths 1000 and 500 start at 0 and 1000, and
// nextTrackStart becomes 1500.
FakeDisc FakeDisc::audioCd(const std::vector<std::uint32_t>& trackLengths) {
    FakeDisc disc;
    disc.profile = Profile::cdRom;
    disc.capacity = traitsOf(Profile::cdRom).capacity;
    disc.status = DiscStatus::complete;
    disc.sessions = 1;
    std::uint32_t start = 0;
    for (const std::uint32_t length : trackLengths) {
        disc.tracks.push_back({start, length, 1, true, true});
        start += length;
    }
    disc.nextTrackStart = start;
    return disc;
}

// Tracks are laid out as in audioCd, but on a blank CD-R that stays appendable. Unlike there,
// sessions is not set, as the session has not been closed.
FakeDisc FakeDisc::openAudioCdR(const std::vector<std::uint32_t>& trackLengths) {
    FakeDisc disc = blank(Profile::cdR);
    disc.status = DiscStatus::appendable;
    std::uint32_t start = 0;
    for (const std::uint32_t length : trackLengths) {
        disc.tracks.push_back({start, length, 1, true, true});
        start += length;
    }
    disc.nextTrackStart = start;
    return disc;
}

// Only a reference to m_ownClock and its address are passed on. The clock itself is constructed
// after this call is set up, so the arguments must not use it yet.
CFakeMmcDrive::CFakeMmcDrive() : CFakeMmcDrive(m_ownClock, &m_ownClock) {}

// The cast yields null when the given clock is not a virtual one, and execute then leaves out the
// real-time span. Only a pointer to the clock is kept, so the clock has to outlive the drive.
CFakeMmcDrive::CFakeMmcDrive(IClock& clock)
    : CFakeMmcDrive(clock, dynamic_cast<CVirtualClock*>(&clock)) {}

CFakeMmcDrive::CFakeMmcDrive(IClock& clock, CVirtualClock* virtualClock)
    : m_clock(&clock), m_virtualClock(virtualClock) {
    // Write parameters page: TAO, data block type 8 (2048-byte mode 1), mode 1 track.
    m_page05[0] = 0x05;
    // The page length, 50, does not count the two bytes before the page's content.
    m_page05[1] = 0x32;
    m_page05[2] = 0x01;
    m_page05[3] = 0x04;
    m_page05[4] = 0x08;
}

// Texts of any length may be passed: inquiry cuts or pads them to 8, 16 and 4 characters.
void CFakeMmcDrive::setIdentity(std::string vendor, std::string product, std::string revision) {
    std::lock_guard lock(m_mutex);
    m_vendor = std::move(vendor);
    m_product = std::move(product);
    m_revision = std::move(revision);
}

// Clears whatever a write in progress on the previous disc left behind, such as the open track,
// cue sheet, raw data and layer break, so that none of it is applied to the new disc. Faults and
// medium errors that were added remain, which lets them be set up before the disc is inserted.
void CFakeMmcDrive::insertDisc(const FakeDisc& disc, std::unique_ptr<IFakeStore> store) {
    std::lock_guard lock(m_mutex);
    m_disc = disc;
    // A description without a capacity gets that of its profile.
    if (m_disc.capacity == 0) {
        m_disc.capacity = traitsOf(disc.profile).capacity;
    }
    // Passing no store is allowed and gives an empty one in memory. The drive owns the store in
    // either case.
    m_store = store ? std::move(store) : std::make_unique<CMemoryStore>();
    m_hasDisc = true;
    m_unitAttention = true;
    m_openTrack.reset();
    m_simulatedNext.reset();
    m_rawStore.clear();
    m_cueSheet.clear();
    m_saoNext.reset();
    m_layer0.reset();
    m_reserved = 0;
    m_rawNext.reset();
    m_rawQ.clear();
    m_rawSessionClosed = false;
}

// The disc description and the store stay as they were, and m_hasDisc alone marks the drive as
// empty. Code that reads m_disc must therefore check the flag if the presence of a disc matters.
void CFakeMmcDrive::removeDisc() {
    std::lock_guard lock(m_mutex);
    m_hasDisc = false;
    m_openTrack.reset();
    m_simulatedNext.reset();
}

void CFakeMmcDrive::setDriveProfiles(std::vector<Profile> profiles) {
    std::lock_guard lock(m_mutex);
    m_profiles = std::move(profiles);
}

bool CFakeMmcDrive::trayOpen() const {
    std::lock_guard lock(m_mutex);
    return m_trayOpen;
}

bool CFakeMmcDrive::hasDisc() const {
    std::lock_guard lock(m_mutex);
    return m_hasDisc;
}

// An open track is kept apart from the disc's own list until it is closed. The copy returned has
// it added at the end, and m_disc itself is not changed.
FakeDisc CFakeMmcDrive::disc() const {
    std::lock_guard lock(m_mutex);
    FakeDisc disc = m_disc;
    if (m_openTrack) {
        disc.tracks.push_back(*m_openTrack);
    }
    return disc;
}

// Creates a store on first use, so the contents can be prepared before a disc is inserted. The
// reference is valid until the next insertDisc, which replaces the store.
IFakeStore& CFakeMmcDrive::store() {
    std::lock_guard lock(m_mutex);
    if (!m_store) {
        m_store = std::make_unique<CMemoryStore>();
    }
    return *m_store;
}

// The lock is not taken here, as store() takes it itself. The address is widened before
// multiplying: block 2097152 times 2048 is 2^32, which would wrap to 0 in 32 bits.
std::vector<std::uint8_t> CFakeMmcDrive::readBlocks(std::uint32_t lba, std::uint32_t count) {
    std::vector<std::uint8_t> data(std::size_t{count} * 2048);
    store().read(std::uint64_t{lba} * 2048, data);
    return data;
}

void CFakeMmcDrive::writeBlocks(std::uint32_t lba, std::span<const std::uint8_t> data) {
    store().write(std::uint64_t{lba} * 2048, data);
}

// Raw sectors of 2352 bytes live in a store of their own, so these calls neither see nor change
// what readBlocks and writeBlocks work on.
std::vector<std::uint8_t> CFakeMmcDrive::readRawBlocks(std::uint32_t lba, std::uint32_t count) {
    std::lock_guard lock(m_mutex);
    std::vector<std::uint8_t> data(std::size_t{count} * 2352);
    m_rawStore.read(std::uint64_t{lba} * 2352, data);
    return data;
}

void CFakeMmcDrive::writeRawBlocks(std::uint32_t lba, std::span<const std::uint8_t> data) {
    std::lock_guard lock(m_mutex);
    m_rawStore.write(std::uint64_t{lba} * 2352, data);
}

std::vector<std::uint8_t> CFakeMmcDrive::cueSheet() const {
    std::lock_guard lock(m_mutex);
    return m_cueSheet;
}

void CFakeMmcDrive::addFault(const FakeFault& fault) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(fault);
}

void CFakeMmcDrive::addMediumError(std::uint32_t lba) {
    std::lock_guard lock(m_mutex);
    m_mediumErrors.insert(lba);
}

// A handler is looked up before the built-in commands and can replace one of them, even with no
// disc inserted. An empty handler removes the entry. Handlers run while execute holds m_mutex, so
// calling a method such as trace() from one would lock it a second time.
void CFakeMmcDrive::setVendorHandler(std::uint8_t opcode, VendorHandler handler) {
    std::lock_guard lock(m_mutex);
    if (handler) {
        m_vendorHandlers[opcode] = std::move(handler);
    } else {
        m_vendorHandlers.erase(opcode);
    }
}

std::vector<TraceEntry> CFakeMmcDrive::trace() const {
    std::lock_guard lock(m_mutex);
    return m_trace;
}

void CFakeMmcDrive::clearTrace() {
    std::lock_guard lock(m_mutex);
    m_trace.clear();
}

// Counts each command that reached execute, including those that failed or were answered by a
// fault. clearTrace does not reset these counts.
int CFakeMmcDrive::callCount(std::uint8_t opcode) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_calls.find(opcode);
    return it == m_calls.end() ? 0 : it->second;
}

// Fires the first fault that matches and is due, and returns true when it has replaced the
// command. With atCall 3 and times 2, two matching calls pass, the third and fourth fail, and
// later ones pass again. A fault without an opcode matches every command. Faults further down the
// list are not counted down by a call that an earlier one has taken.
bool CFakeMmcDrive::applyFault(const ScsiRequest& request, ScsiResult& result) {
    for (FakeFault& fault : m_faults) {
        if (fault.times <= 0 || (fault.opcode && *fault.opcode != request.opcode())) {
            continue;
        }
        if (fault.atCall > 1) {
            --fault.atCall;
            continue;
        }
        --fault.times;
        switch (fault.kind) {
            case FakeFault::sense:
                result.setCheckCondition(fault.key, fault.asc, fault.ascq);
                break;
            case FakeFault::busy:
                result.status = kStatusBusy;
                break;
            case FakeFault::osError:
                result.osError = fault.error;
                result.errorText = "injected system error";
                break;
        }
        return true;
    }
    return false;
}

// Returns true only when the handler reports success and the result agrees. Failures from a fault,
// a wrong length or a handler all continue to the end, so they appear in the trace as well.
bool CFakeMmcDrive::execute(const ScsiRequest& request, ScsiResult& result) {
    std::lock_guard lock(m_mutex);
    // A caller may reuse its result object. Without the reset, an old status or error text would
    // be mistaken for the outcome of this command.
    result = ScsiResult{};
    ++m_calls[request.opcode()];
    if (m_commandTime.count() > 0) {
        m_clock->sleepFor(m_commandTime);
    }
    const std::uint8_t opcode = request.opcode();
    const long long realTime =
        opcode == op::kWrite10 || opcode == op::kWrite12 ? m_realWriteTime.load()
        : opcode == op::kRead10 || opcode == op::kRead12 || opcode == op::kReadCd
            ? m_realReadTime.load()
            : 0;
    if (realTime > 0) {
        // Whoever waits for this command on a virtual clock waits in real time meanwhile.
        std::optional<CVirtualClock::RealTimeSpan> span;
        if (m_virtualClock != nullptr) {
            span.emplace(*m_virtualClock);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(realTime));
    }
    bool ok = false;
    // The length is checked before faults are applied, so a malformed request does not use one up.
    if (!isValidCdbLength(request.cdbLength)) {
        result.osError = 22;
        result.errorText = "Wrong SCSI-Command";
    } else if (!applyFault(request, result)) {
        ok = dispatch(request, result);
    }
    ok = ok && result.succeeded();
    // Kept for a later REQUEST SENSE. Injected faults pass here too, so their sense can be fetched
    // in the same way as that of a handler.
    if (result.status == kStatusCheckCondition) {
        m_lastSense = result.sense;
    }
    // Fills in a text only where none was set, for example "Check condition: sense 02/3A/00" for a
    // drive without a disc.
    if (!ok && result.errorText.empty() && result.status == kStatusCheckCondition) {
        char text[64];
        std::snprintf(text, sizeof text, "Check condition: sense %02X/%02X/%02X", result.senseKey(),
                      result.asc(), result.ascq());
        result.errorText = text;
    }
    TraceEntry entry;
    entry.cdb.assign(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
    entry.dataLength = request.data.size();
    entry.direction = request.direction;
    entry.status = result.status;
    entry.senseKey = result.senseKey();
    entry.asc = result.asc();
    entry.ascq = result.ascq();
    m_trace.push_back(std::move(entry));
    return ok;
}

// The order of the stages decides what the host sees: vendor handlers, commands that work in any
// state, the three state checks, and then the command itself.
bool CFakeMmcDrive::dispatch(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t opcode = request.opcode();
    if (const auto handler = m_vendorHandlers.find(opcode); handler != m_vendorHandlers.end()) {
        return handler->second(request, result);
    }
    // These three are answered even with no disc or while the drive is busy, and they leave a
    // pending disc change for a later command to report.
    switch (opcode) {
        case op::kInquiry:
            return inquiry(request, result);
        case op::kRequestSense:
            return requestSense(request, result);
        case op::kGetConfiguration:
            return getConfiguration(request, result);
        default:
            break;
    }
    // Commands from here on need a disc, a drive that is not busy and report a disc change.
    if (!m_hasDisc) {
        return checkCondition(result, 0x02, 0x3A, 0x00);
    }
    // The flag is cleared before reporting, so the change is announced once and a repeat of the
    // same command goes through.
    if (m_unitAttention) {
        m_unitAttention = false;
        return checkCondition(result, 0x06, 0x28, 0x00);
    }
    if (const IClock::Duration now = m_clock->now(); now < m_busyUntil) {
        checkCondition(result, 0x02, 0x04, 0x07);
        // Progress as a fraction of 65536 (SKSV set).
        const auto done =
            static_cast<std::uint32_t>((now - m_busySince) * 65536 / (m_busyUntil - m_busySince));
        result.sense[15] = 0x80;
        result.sense[16] = static_cast<std::uint8_t>(done >> 8);
        result.sense[17] = static_cast<std::uint8_t>(done);
        return false;
    }
    switch (opcode) {
        // A flush also completes a recording. A pending session-at-once or raw write is finished
        // first, and each returns directly, so the track-at-once rule below applies only when
        // neither is under way. A test write leaves the track open.
        case op::kSynchronizeCache:
            if (m_saoNext) {
                return finishSao(result);
            }
            if (m_rawNext) {
                return finishRawDao(result);
            }
            // A CD track written track at once ends with the flush: the drive writes its
            // run-out, and the next track starts after it and its pause.
            if (traits().cd && traits().sequential && writeType() == 1 && !testWrite()) {
                closeOpenTrack();
            }
            return true;
        case op::kReadCd:
            return readCd(request, result);
        case op::kSendCueSheet:
            return sendCueSheet(request, result);
        case op::kFormatUnit:
            return formatUnit(request, result);
        case op::kReadFormatCapacities:
            return readFormatCapacities(request, result);
        case op::kReadBufferCapacity:
            return readBufferCapacity(request, result);
        case op::kStartStopUnit:
            // LoEj moves the tray: out without Start, in with it.
            if ((request.cdb[4] & 0x02) != 0) {
                m_trayOpen = (request.cdb[4] & 0x01) == 0;
            }
            return true;
        // Nothing is left to do, since the state checks above have already passed. TEST UNIT READY
        // can so be used to poll a busy drive for its progress.
        case op::kTestUnitReady:
        case op::kPreventAllowRemoval:
        case op::kSetCdSpeed:
            return true;
        case op::kReadCapacity:
            return readCapacity(request, result);
        case op::kReadToc:
            return readToc(request, result);
        case op::kReadDiscInformation:
            return readDiscInformation(request, result);
        case op::kReadTrackInformation:
            return readTrackInformation(request, result);
        case op::kModeSense6:
        case op::kModeSense10:
            return modeSense(request, result);
        case op::kModeSelect6:
        case op::kModeSelect10:
            return modeSelect(request, result);
        case op::kRead10:
        case op::kRead12:
            return read(request, result);
        case op::kWrite10:
        case op::kWrite12:
            return write(request, result);
        case op::kCloseTrackSession:
            return closeTrackSession(request, result);
        case op::kBlank:
            return blank(request, result);
        case op::kReserveTrack:
            return reserveTrack(request, result);
        case op::kSendOpcInformation:
            return sendOpcInformation(request, result);
        case op::kReadDiscStructure:
            return readDiscStructure(request, result);
        case op::kSendDiscStructure:
            return sendDiscStructure(request, result);
        default:
            break;
    }
    // The second group of commands gets its turn here. Only when it does not know the opcode
    // either is the command refused with 05/20/00, invalid opcode.
    bool answered = false;
    const bool done = answerCommand(request, result, answered);
    if (answered) {
        return done;
    }
    return checkCondition(result, 0x05, 0x20, 0x00);
}

bool CFakeMmcDrive::inquiry(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(36, 0);
    answer[0] = 0x05;  // CD/DVD device
    answer[1] = 0x80;  // removable
    answer[2] = 0x05;
    answer[3] = 0x32;
    // Bytes that follow this one: 36 - 5 = 31.
    answer[4] = 31;
    // SCSI text fields have a fixed width and no terminator, so short texts are filled with spaces
    // and long ones are cut.
    const auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            answer[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
        }
    };
    put(8, m_vendor, 8);
    put(16, m_product, 16);
    put(32, m_revision, 4);
    return reply(request, result, answer, request.cdb[4]);
}

// Hands out the sense of the last failed command and clears it, so asking twice reports an error
// only once. The format byte and the additional length, 18 - 8 = 10, are set after the copy, which
// keeps the answer well formed even when the stored sense is all zero.
bool CFakeMmcDrive::requestSense(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(18, 0);
    std::copy_n(m_lastSense.begin(), 18, answer.begin());
    answer[0] = 0x70;
    answer[7] = 10;
    m_lastSense.fill(0);
    return reply(request, result, answer, request.cdb[4]);
}

}  // namespace platform::scsi::fake
