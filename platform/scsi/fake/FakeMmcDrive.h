#pragma once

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
#include <vector>

#include "platform/scsi/Clock.h"
#include "platform/scsi/ScsiCommand.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "platform/scsi/fake/FakeProfile.h"
#include "platform/scsi/fake/VirtualClock.h"

namespace platform::scsi::fake {

// A track on the fake disc (block addresses; start is the first user block).
struct FakeTrack {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint8_t session = 1;
    bool audio = false;
    // Blocks kept as 2352-byte raw sectors (audio, and data written raw).
    bool raw = false;
    // A data track of mode 2 form 1 sectors (CD-ROM XA): READ CD answers it only for the mode 2
    // sector types, with the sub-header "file 0, channel 0, data" when asked for it.
    bool mode2 = false;
};

// The P and Q sub-channel of one block of a raw disc-at-once write (write type raw, 2368-byte
// blocks), as the drive decoded it: Q mode 1 with its times from BCD.
struct FakeSubchannel {
    std::array<std::uint8_t, 16> bytes{};
    std::uint8_t control = 0;  // CTL nibble (4: data)
    std::uint8_t adr = 0;
    int track = 0;         // TNO from BCD; 0 in the lead-in, 0xAA in the lead-out
    int indexOrPoint = 0;  // INDEX from BCD, or the lead-in's POINT byte as it stands
    int relative = 0;      // MIN/SEC/FRAME as frames
    int absolute = 0;      // PMIN/PSEC/PFRAME (AMIN/ASEC/AFRAME) as frames
    bool pause = false;    // P sub-channel flag (byte 15, bit 7)
};

enum class DiscStatus : std::uint8_t { blank = 0, appendable = 1, complete = 2 };

// A disc to put into the fake drive.
struct FakeDisc {
    Profile profile = Profile::cdR;
    DiscStatus status = DiscStatus::blank;
    std::vector<FakeTrack> tracks;
    // Closed sessions.
    std::uint8_t sessions = 0;
    std::uint32_t capacity = 0;
    // Start of the next track (sequential media).
    std::uint32_t nextTrackStart = 0;
    // Formattable media: whether the medium carries a format, and the background format
    // status READ DISC INFORMATION reports (0 none, 1 stopped before completion, 2 running,
    // 3 completed).
    bool formatted = true;
    std::uint8_t backgroundFormat = 0;
    // CD-Text packs (18 bytes each) READ TOC format 5 answers.
    std::vector<std::uint8_t> cdText;
    // CD: the disc type of the disc information (byte 8) and of the full TOC's A0h entries
    // (00h CD-DA or CD-ROM, 10h CD-I, 20h CD-ROM XA).
    std::uint8_t discType = 0;
    // The drive answers data mode 0Fh (unknown) for data tracks in READ TRACK INFORMATION, as
    // drives do that do not look at the blocks.
    bool dataModeUnknown = false;

    // A fresh blank medium of the profile (random-access media count as formatted).
    static FakeDisc blank(Profile profile);
    // A finished disc (one data track in one closed session) holding the blocks of the store.
    static FakeDisc recorded(Profile profile, std::uint32_t blocks);
    // A formattable medium as it leaves the factory: no format, nothing recorded.
    static FakeDisc unformatted(Profile profile);
    // A pressed audio CD: tracks of the given lengths, one after the other from block 0.
    static FakeDisc audioCd(const std::vector<std::uint32_t>& trackLengths);
    // A CD-R whose audio tracks (of the given lengths, from block 0) were written track at
    // once and closed, in a first session that is still open: no lead-in, no lead-out.
    static FakeDisc openAudioCdR(const std::vector<std::uint32_t>& trackLengths);
};

// One command as the fake drive saw it.
struct TraceEntry {
    std::vector<std::uint8_t> cdb;
    std::size_t dataLength = 0;
    ScsiDirection direction = ScsiDirection::none;
    std::uint8_t status = kStatusGood;
    std::uint8_t senseKey = 0, asc = 0, ascq = 0;
};

// A scripted fault. Matches commands of the opcode (any opcode without one); skips the first
// (atCall - 1) matching calls, then answers the next `times` matching calls with the sense
// (check condition), with BUSY status, or with a refusal of the system (osError).
struct FakeFault {
    std::optional<std::uint8_t> opcode;
    int atCall = 1;
    int times = 1;
    enum Kind { sense, busy, osError } kind = sense;
    std::uint8_t key = 0, asc = 0, ascq = 0;
    int error = 0;
};

// An MMC drive in memory: it answers INQUIRY, TEST UNIT READY, REQUEST SENSE, GET
// CONFIGURATION (profile list, core, current profile), READ CAPACITY, READ TOC (formats 0, 1, 2
// and the ATIP, 4), READ DISC INFORMATION, READ TRACK INFORMATION, MODE SENSE(6/10) and MODE
// SELECT(6/10) of pages 01h, 2Ah and 05h, READ(10/12) (2048-byte blocks, or 2352 (2336 without
// the header) of audio and raw
// tracks once MODE SELECT set that block length), READ CD (user data or raw sectors, with Q
// sub-channel), WRITE(10/12) (sequential media only at the next writable address, into an
// invisible track; on CD 2048-byte blocks or raw 2352/2368/2448-byte blocks by the write
// parameters, session at once from a cue sheet sent with SEND CUE SHEET and ended by
// SYNCHRONIZE CACHE, raw at once from the lead-in start in 2368-byte blocks whose Q
// sub-channel lays out the tracks when SYNCHRONIZE CACHE follows the lead-out), CLOSE TRACK/SESSION
// (multi-session by page 05h), BLANK, FORMAT UNIT, READ BUFFER CAPACITY, START STOP UNIT and SET CD
// SPEED as a drive of the profile of its disc does; other opcodes only when a script handler
// answers them, else ILLEGAL REQUEST 05/20/00.
//
// Time: the drive's clock is injected (or its own virtual clock). A BLANK or FORMAT UNIT with
// the immediate bit keeps the drive "becoming ready, operation in progress" (02/04/07) for its
// time on that clock; without it the command itself takes the time. Faults: scripted answers
// (FakeFault), medium errors at block addresses, no disc (02/3A/00), disc change (unit
// attention 06/28/00 once). Every command is traced. Thread-safe: commands are serialised; the
// stores belong to the drive.
class CFakeMmcDrive : public IScsiTransport {
public:
    using VendorHandler = std::function<bool(const ScsiRequest&, ScsiResult&)>;

    // Without a clock the drive keeps a virtual one of its own (see clock()).
    CFakeMmcDrive();
    explicit CFakeMmcDrive(IClock& clock);
    IClock& clock() { return *m_clock; }

    // Identity for INQUIRY (vendor 8, product 16, revision 4 characters; padded with blanks).
    void setIdentity(std::string vendor, std::string product, std::string revision);
    // The maker code the medium's identification structures carry (DVD-R pre-recorded
    // information, DVD+R ADIP, BD disc information), cut to the field; empty: the fake's own
    // codes ("TWDISC", "TWMEDIA", "TWBLUE").
    void setMediumMaker(std::string maker) { m_mediumMaker = std::move(maker); }
    // Puts a disc in (the store defaults to memory); the next command sees a unit attention.
    void insertDisc(const FakeDisc& disc, std::unique_ptr<IFakeStore> store = nullptr);
    void removeDisc();
    // The profiles GET CONFIGURATION lists (every profile of kAllProfiles until set; an empty
    // list sets that again). A drive of a narrower kind lists only what it reads or writes.
    void setDriveProfiles(std::vector<Profile> profiles);
    // Whether the last START STOP UNIT that moved the tray moved it out (MECHANISM STATUS
    // reports the door open then).
    bool trayOpen() const;
    bool hasDisc() const;
    FakeDisc disc() const;
    // The disc's bytes: user blocks of 2048 bytes at lba x 2048.
    IFakeStore& store();
    // The user data of blocks [lba, lba + count).
    std::vector<std::uint8_t> readBlocks(std::uint32_t lba, std::uint32_t count);
    // Fills the store with blocks as if pressed or written earlier.
    void writeBlocks(std::uint32_t lba, std::span<const std::uint8_t> data);
    // The 2352-byte sectors of audio tracks and of data written raw.
    std::vector<std::uint8_t> readRawBlocks(std::uint32_t lba, std::uint32_t count);
    void writeRawBlocks(std::uint32_t lba, std::span<const std::uint8_t> data);
    // The start of the lead-in READ DISC INFORMATION reports for a blank CD (bytes 17-19); a
    // raw disc-at-once write must begin there (block -(lead-in length) - 150).
    void setLeadInStart(std::uint8_t minute, std::uint8_t second, std::uint8_t frame);
    // The decoded sub-channel of every block written raw at once, by block address (lead-in
    // blocks negative).
    std::map<std::int32_t, FakeSubchannel> rawSubchannel() const;
    // Saves the disc's tracks as a raw image: their 2352-byte sectors from block 0 to the end
    // of the last track, and a cue sheet naming the image by its file name. False when a file
    // cannot be written or the disc holds no track kept raw.
    bool saveBinCue(const std::string& binPath, const std::string& cuePath);
    // The last cue sheet SEND CUE SHEET delivered.
    std::vector<std::uint8_t> cueSheet() const;

    void addFault(const FakeFault& fault);
    void addMediumError(std::uint32_t lba);
    // A null handler gives the opcode back to the drive.
    void setVendorHandler(std::uint8_t opcode, VendorHandler handler);
    // Time every command takes on the drive's clock (none by default).
    void setCommandTime(IClock::Duration duration) { m_commandTime = duration; }
    // Time a full blank takes (a minimal one a tenth of it).
    void setBlankTime(IClock::Duration duration) { m_blankTime = duration; }
    // Wall-clock time each WRITE(10/12), and each READ(10/12) and READ CD, takes on top of the
    // drive's clock: a drive that writes or reads slowly in real time, for watching (and
    // stopping) a running write, verification or dump; none by default.
    void setRealWriteTime(std::chrono::microseconds perCommand) {
        m_realWriteTime.store(perCommand.count());
    }
    void setRealReadTime(std::chrono::microseconds perCommand) {
        m_realReadTime.store(perCommand.count());
    }

    std::vector<TraceEntry> trace() const;
    void clearTrace();
    // How many commands of the opcode arrived (faults included).
    int callCount(std::uint8_t opcode) const;
    // Blocks of layer 0 of a double-layer medium (half its capacity until set; fixed once
    // something was written).
    std::uint32_t layer0Blocks() const;
    // Blocks the last RESERVE TRACK reserved (0 before one).
    std::uint32_t reservedBlocks() const { return m_reserved; }
    // The format descriptor of the last FORMAT UNIT (8 bytes), empty before one.
    std::vector<std::uint8_t> lastFormatDescriptor() const;
    // Write parameters as MODE SELECT page 05h set them.
    std::uint8_t writeType() const { return m_page05[2] & 0x0F; }
    bool testWrite() const { return (m_page05[2] & 0x10) != 0; }
    // The write parameters page as the last MODE SELECT left it.
    const std::array<std::uint8_t, 52>& page05() const { return m_page05; }

    // The write speeds (kB/s) the drive lists for the disc, fastest last; empty for pressed
    // media.
    std::vector<std::uint32_t> writeSpeeds() const;
    // The last descriptor SET STREAMING delivered (28 bytes; empty before one).
    std::vector<std::uint8_t> streaming() const;

    // Another program holds the drive exclusively (an empty reason: nobody does); an exclusive
    // lock then fails with the reason.
    void setHeldElsewhere(std::string reason);
    bool isLockedExclusive() const;

    bool execute(const ScsiRequest& request, ScsiResult& result) override;
    bool lockExclusive(bool lock, std::string& problem) override;

private:
    bool dispatch(const ScsiRequest& request, ScsiResult& result);
    bool applyFault(const ScsiRequest& request, ScsiResult& result);
    const ProfileTraits& traits() const { return traitsOf(m_disc.profile); }
    std::uint32_t readableEnd() const;
    std::uint32_t nextWritable() const;

    bool inquiry(const ScsiRequest&, ScsiResult&);
    bool requestSense(const ScsiRequest&, ScsiResult&);
    bool getConfiguration(const ScsiRequest&, ScsiResult&);
    bool readCapacity(const ScsiRequest&, ScsiResult&);
    bool readToc(const ScsiRequest&, ScsiResult&);
    bool readDiscInformation(const ScsiRequest&, ScsiResult&);
    bool readTrackInformation(const ScsiRequest&, ScsiResult&);
    bool modeSense(const ScsiRequest&, ScsiResult&);
    bool modeSelect(const ScsiRequest&, ScsiResult&);
    bool read(const ScsiRequest&, ScsiResult&);
    bool write(const ScsiRequest&, ScsiResult&);
    bool closeTrackSession(const ScsiRequest&, ScsiResult&);
    bool blank(const ScsiRequest&, ScsiResult&);
    bool readCd(const ScsiRequest&, ScsiResult&);
    bool sendCueSheet(const ScsiRequest&, ScsiResult&);
    bool writeSao(const ScsiRequest&, ScsiResult&);
    bool finishSao(ScsiResult&);
    bool writeRawDao(const ScsiRequest&, ScsiResult&);
    bool finishRawDao(ScsiResult&);
    std::int32_t leadInStartAddress() const;
    bool formatUnit(const ScsiRequest&, ScsiResult&);
    bool readFormatCapacities(const ScsiRequest&, ScsiResult&);
    // READ TOC formats 3 (PMA) and 5 (CD-Text).
    bool readPmaOrCdText(const ScsiRequest&, ScsiResult&, std::uint8_t format);
    // GET CONFIGURATION's Random Writable feature (0020h) of random-access media, else empty.
    std::vector<std::uint8_t> randomWritableFeature() const;
    bool readAtip(const ScsiRequest&, ScsiResult&);
    bool readBufferCapacity(const ScsiRequest&, ScsiResult&);
    // Disc-at-once preparation of DVD and BD media (FakeMmcJob.cpp): RESERVE TRACK, SEND OPC
    // INFORMATION, and the layer boundary of double-layer media (READ and SEND DISC
    // STRUCTURE formats 20h and 21h).
    bool reserveTrack(const ScsiRequest&, ScsiResult&);
    bool sendOpcInformation(const ScsiRequest&, ScsiResult&);
    bool readDiscStructure(const ScsiRequest&, ScsiResult&);
    bool sendDiscStructure(const ScsiRequest&, ScsiResult&);
    bool doubleLayer() const;
    // Speeds, streaming, mechanism status, verifying and audio play (FakeMmcCommands.cpp);
    // false with answered unset when the opcode is none of them.
    bool answerCommand(const ScsiRequest&, ScsiResult&, bool& answered);
    // The medium features of GET CONFIGURATION after the core (those the filter wants).
    void appendMediumFeatures(std::vector<std::uint8_t>& answer,
                              const std::function<bool(std::uint32_t)>& wanted) const;
    bool getPerformance(const ScsiRequest&, ScsiResult&);
    bool setStreaming(const ScsiRequest&, ScsiResult&);
    // Identification structures: physical format, pre-recorded information, ADIP, BD disc
    // information.
    bool readIdentityStructure(const ScsiRequest&, ScsiResult&);
    bool mechanismStatus(const ScsiRequest&, ScsiResult&);
    bool verify(const ScsiRequest&, ScsiResult&);
    bool writeAndVerify(const ScsiRequest&, ScsiResult&);
    const FakeTrack* trackAt(std::int64_t lba) const;
    // Copies one block as READ(10/12) delivers it; false with the sense set.
    bool readOneBlock(std::uint32_t lba, std::span<std::uint8_t> out, ScsiResult& result);
    std::size_t readBlockSize(std::uint32_t lba) const;
    std::vector<std::uint8_t> page2A() const;
    std::vector<std::uint8_t> invisibleTrackInfo() const;
    CFakeMmcDrive(IClock& clock, CVirtualClock* virtualClock);
    std::vector<std::uint8_t> trackInfo(const FakeTrack& track, int number) const;
    void closeOpenTrack();

    CVirtualClock m_ownClock;
    IClock* m_clock;
    // The clock when it is a virtual one: it keeps pace with a command that takes real time.
    CVirtualClock* m_virtualClock;
    mutable std::mutex m_mutex;
    std::string m_vendor = "TARNWELL", m_product = "FAKE MMC DRIVE", m_revision = "1.00";
    bool m_hasDisc = false;
    FakeDisc m_disc;
    std::unique_ptr<IFakeStore> m_store;
    CMemoryStore m_rawStore;
    std::vector<std::uint8_t> m_cueSheet;
    std::vector<std::uint8_t> m_streaming;
    std::string m_heldElsewhere;
    std::string m_mediumMaker;
    bool m_lockedExclusive = false;
    std::vector<std::uint8_t> m_lastFormat;
    // Lead-in start for blank CDs (minute, second, frame), when set.
    std::optional<std::array<std::uint8_t, 3>> m_leadInStart;
    // A raw disc-at-once write: its next block, the decoded sub-channel, whether the lead-out
    // began, and whether the session it wrote was just closed (a CLOSE SESSION then has
    // nothing left to do).
    std::optional<std::int32_t> m_rawNext;
    std::map<std::int32_t, FakeSubchannel> m_rawQ;
    bool m_rawSessionClosed = false;
    // Next block of a session-at-once write (from the cue sheet's first address).
    std::optional<std::int64_t> m_saoNext;
    bool m_unitAttention = false;
    // The invisible track being written: its start and the blocks written so far.
    std::optional<FakeTrack> m_openTrack;
    // Where a test write on a sequential medium goes on: the drive follows the simulated
    // blocks as if they were written, while the medium stays as it was.
    std::optional<std::uint32_t> m_simulatedNext;
    // A blank or format started with the immediate bit runs from m_busySince to m_busyUntil;
    // the drive reports its progress in the sense-key-specific bytes meanwhile.
    IClock::Duration m_busySince{0};
    IClock::Duration m_busyUntil{0};
    IClock::Duration m_blankTime{std::chrono::seconds(60)};
    IClock::Duration m_commandTime{0};
    std::atomic<long long> m_realWriteTime{0};
    std::atomic<long long> m_realReadTime{0};
    std::array<std::uint8_t, kSenseLength> m_lastSense{};
    std::array<std::uint8_t, 52> m_page05{};
    // Block length of the block descriptor (MODE SELECT(6)); raw writes use their own.
    std::uint32_t m_blockLength = 2048;
    std::vector<FakeFault> m_faults;
    std::map<std::uint8_t, int> m_calls;
    std::set<std::uint32_t> m_mediumErrors;
    std::map<std::uint8_t, VendorHandler> m_vendorHandlers;
    std::vector<TraceEntry> m_trace;
    std::optional<std::uint32_t> m_layer0;
    std::uint32_t m_reserved = 0;
    std::vector<Profile> m_profiles;
    bool m_trayOpen = false;
};

}  // namespace platform::scsi::fake
