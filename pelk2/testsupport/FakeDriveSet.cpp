/*
 * Puts four fake optical drives on a private SCSI bus and installs that bus and a virtual clock in
 * the process-wide AspiManager for as long as a set lives. The constructor prepares and attaches
 * the drives before it initialises the manager, and the destructor detaches the manager before the
 * members die. The DVD+RW is filled with an image that the data project engine builds in memory.
 * Device paths live in a static array read at construction, so they must be set before the set is
 * made. The DVD-Video folder is written separately and needs no drive set.
 */
#include "pelk2/testsupport/FakeDriveSet.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"

namespace pelk2::testsupport {
namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::CFakeMmcDrive;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

constexpr uint32_t kBlock = 2048;

const std::vector<Profile>& dvdProfiles() {
    static const std::vector<Profile> profiles = {Profile::cdRom,
                                                  Profile::cdR,
                                                  Profile::cdRw,
                                                  Profile::dvdRom,
                                                  Profile::dvdR,
                                                  Profile::dvdRam,
                                                  Profile::dvdRwRestricted,
                                                  Profile::dvdRwSequential,
                                                  Profile::dvdRDualLayer,
                                                  Profile::dvdPlusRw,
                                                  Profile::dvdPlusR,
                                                  Profile::dvdPlusRDualLayer};
    return profiles;
}

// The Ref owns the new string. Callers pass text(...).get() straight into a call, which works
// because the temporary lives until the full expression ends; storing that raw pointer would leave
// it dangling.
vorx::Ref<vorx::IString> text(const char* narrow) {
    return vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(narrow, -1));
}

// Takes the unit attention a freshly inserted disc raises.
void settle(CFakeMmcDrive& drive) {
    platform::scsi::ScsiRequest request;
    // Six zero bytes are TEST UNIT READY, which transfers no data. Its result is ignored because
    // the pending unit attention is the expected answer.
    request.cdb = {0, 0, 0, 0, 0, 0};
    platform::scsi::ScsiResult result;
    drive.execute(request, result);
    // Dropping the trace keeps this command out of what a test later finds recorded for the drive.
    drive.clearTrace();
}

// IFO numbers are big-endian: 149 is stored as 00 00 00 95. The index is unchecked, so at + 3 must
// lie inside the buffer.
void putBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

void putBE16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// An IFO of two sectors: a title set's (title VOB start) or the video manager's (title search
// pointers in sector 1).
std::vector<uint8_t> ifo(bool manager, uint32_t setSectors, uint32_t menuStart, uint32_t titleStart,
                         const std::vector<std::pair<uint8_t, uint32_t>>& titles = {}) {
    std::vector<uint8_t> b(2 * kBlock, 0);
    // Both identifiers are exactly 12 characters, so the copy leaves out the terminating zero.
    std::memcpy(b.data(), manager ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS", 12);
    // The field holds the set's last sector, not its size: 40 sectors are stored as 39. The 1 at
    // 0x1C likewise marks sector 1 as the last of this two-sector IFO.
    putBE32(b, 0x0C, setSectors - 1);
    putBE32(b, 0x1C, 1);
    putBE32(b, 0xC0, menuStart);
    if (manager) {
        // In the manager, 0xC4 points to the title table, here sector 1, where the entries below
        // are put. The 2 at 0x3E is the number of title sets and must agree with the sets
        // writeVideoTsFolder writes.
        putBE32(b, 0xC4, 1);
        putBE16(b, 0x3E, 2);
        putBE16(b, kBlock, static_cast<uint16_t>(titles.size()));
        for (size_t t = 0; t < titles.size(); ++t) {
            // Entries are 12 bytes long after an 8-byte table header, with the title set number at
            // byte 6 and the set's start sector at byte 8. For t = 1 the number goes to 2048 + 8 +
            // 12 + 6 = 2074 and the sector to 2076.
            b[kBlock + 8 + 12 * t + 6] = titles[t].first;
            putBE32(b, kBlock + 8 + 12 * t + 8, titles[t].second);
        }
    } else {
        // In a title set the same offset holds the start of the title VOBs, counted from the set's
        // own first sector. The titles argument is used for the manager only, titleStart for title
        // sets only.
        putBE32(b, 0xC4, titleStart);
    }
    return b;
}

void writeFile(const stdfs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well, since writing to a stream that did not open leaves
    // it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// The content is one repeated byte, not MPEG data. Each VOB of the folder gets a different byte,
// so a reader's output shows which file it came from.
std::vector<uint8_t> vob(uint32_t sectors, uint8_t fill) {
    return std::vector<uint8_t>(size_t{sectors} * kBlock, fill);
}

// The device paths of the sets made from now on, per slot (empty: the drive's name).
std::array<std::string, kSlotCount>& devicePaths() {
    // No set clears this array when it goes. A path stays in force for later sets until
    // setDevicePath is called with an empty string.
    static std::array<std::string, kSlotCount> paths;
    return paths;
}

}  // namespace

std::string CFakeDriveSet::product(FakeSlot slot) {
    // The order must follow FakeSlot, which indexes the table without a range check.
    static const char* const kProducts[kSlotCount] = {"DVD-R DRIVE", "DVD+RW DRIVE", "CD-R DRIVE",
                                                      "EMPTY DRIVE"};
    return kProducts[slot];
}

std::string CFakeDriveSet::path(FakeSlot slot) {
    // Looks at the array as it is now: after setDevicePath during a set's life this gives the new
    // path, although the drive was attached with the earlier one.
    const std::string& set = devicePaths()[static_cast<size_t>(slot)];
    return set.empty() ? "attached" + std::to_string(static_cast<int>(slot)) : set;
}

void CFakeDriveSet::setDevicePath(FakeSlot slot, std::string devicePath) {
    devicePaths()[static_cast<size_t>(slot)] = std::move(devicePath);
}

CFakeDriveSet::CFakeDriveSet() {
    resetLegacyDriveLayer();
    AspiManager::instance().setClock(m_clock);
    // The bus is given a lister that finds nothing, so the machine's own drives don't appear
    // beside the fakes. The manager receives a plain pointer; m_bus remains the owner.
    m_bus = std::make_unique<platform::scsi::CScsiBus>(
        [] { return std::vector<platform::scsi::OpticalDrive>{}; });
    AspiManager::instance().useBus(m_bus.get());
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto drive = std::make_unique<CFakeMmcDrive>(m_clock);
        drive->setIdentity(kVendor, product(FakeSlot(slot)), "1.00");
        switch (FakeSlot(slot)) {
            case kBlankDvdR:
                drive->setDriveProfiles(dvdProfiles());
                drive->insertDisc(FakeDisc::blank(Profile::dvdR));
                break;
            case kDvdPlusRwWithData:
                drive->setDriveProfiles(dvdProfiles());
                drive->insertDisc(FakeDisc::blank(Profile::dvdPlusRw));
                // The disc has to be inserted first, as these blocks are recorded on it from block
                // 0.
                drive->writeBlocks(0, dataDiscImage());
                break;
            case kBlankCdR:
                drive->setDriveProfiles({Profile::cdRom, Profile::cdR, Profile::cdRw});
                drive->insertDisc(FakeDisc::blank(Profile::cdR));
                break;
            default:
                drive->setDriveProfiles(dvdProfiles());
                break;
        }
        // The bus is handed the drive object itself. Moving the unique_ptr into m_drives below
        // doesn't move that object, so its address stays the same.
        m_bus->attach(*drive, kVendor, product(FakeSlot(slot)),
                      devicePaths()[static_cast<size_t>(slot)]);
        settle(*drive);
        m_drives[static_cast<size_t>(slot)] = std::move(drive);
    }
    // Comes after the loop so that all four drives are attached and settled before the manager
    // initialises.
    AspiManager::instance().initialise(false);
}

CFakeDriveSet::~CFakeDriveSet() {
    // The members are destroyed after this body, drives first, then the bus, then the clock, so
    // the manager must have let go of them by then.
    AspiManager::instance().clearAdapters();
    AspiManager::instance().useBus(nullptr);
    AspiManager::instance().setClock(platform::scsi::systemClock());
    resetLegacyDriveLayer();
}

bool CFakeDriveSet::saveMedium(FakeSlot slot, const stdfs::path& file) {
    CFakeMmcDrive& fake = drive(slot);
    const platform::scsi::fake::FakeDisc disc = fake.disc();
    // A disc without tracks counts as nothing to save. Returning here also leaves an existing file
    // untouched, since the stream is opened later.
    if (!fake.hasDisc() || disc.tracks.empty()) {
        return false;
    }
    const platform::scsi::fake::FakeTrack& last = disc.tracks.back();
    // Reading starts at block 0, so the end of the last track is also the number of blocks,
    // including whatever lies before or between tracks.
    const std::vector<uint8_t> bytes = fake.readBlocks(0, last.start + last.length);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

std::vector<uint8_t> dataDiscImage() {
    const auto manager =
        vorx::Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    const auto project = vorx::Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    project->AddFileSystem(text("ISO9660-Level 2").get());
    project->AddFileSystem(text("Joliet").get());
    project->SetLabel(text(kDataTitle).get());
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    // The returned reference is released at once; the directory stays in the project's tree.
    vorx::Ref<vorx::IDataDirectory>::adopt(
        root->CreateDirectory(text("A").get(), text("A").get(), nullptr));
    const auto data = vorx::Ref<vorx::IReadStream>::adopt(
        manager->CreateMemoryStream(kDataFileBytes, std::strlen(kDataFileBytes), nullptr));
    vorx::Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("b.txt").get(), data.get()));

    vorx::DiscImageTarget target;
    target.discType = 8;  // DVD+RW
    const auto image =
        vorx::Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage(target));
    std::vector<uint8_t> bytes;
    // Each step yields an empty Ref when the one before it failed, so the single test of blocks
    // below catches a failure anywhere in the chain.
    const auto session = image ? vorx::Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0))
                               : vorx::Ref<vorx::IDiscImageSession>();
    const auto track = session ? vorx::Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(0))
                               : vorx::Ref<vorx::IDiscImageTrack>();
    const auto blocks = track ? vorx::Ref<vorx::IBlockReadStream>::adopt(track->CreateStream())
                              : vorx::Ref<vorx::IBlockReadStream>();
    if (!blocks) {
        throw std::runtime_error("the data disc image could not be built");
    }
    std::vector<uint8_t> chunk(size_t{blocks->GetBlockSize()} * 64);
    while (!blocks->IsAtEnd()) {
        // The request is counted in blocks, while the result is used as a number of bytes: with
        // 2048-byte blocks a full read adds 131072.
        const uint64_t got = blocks->Read(chunk.data(), 64);
        // Ends the loop when a read brings nothing although the stream doesn't report its end,
        // which would otherwise repeat forever.
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
    }
    manager->Shutdown();
    return bytes;
}

void writeVideoTsFolder(const stdfs::path& folder) {
    stdfs::create_directories(folder);
    // The video manager: a set of 40 sectors, menu VOB at 2 (10 sectors), two title sets at 40
    // and 149.
    const auto manager = ifo(true, 40, 2, 0, {{1, 40}, {2, 149}, {1, 60}});
    // The IFO fills sectors 0 and 1, the VOB 2 to 11 and the BUP, a copy of the IFO, 38 and 39.
    // Sectors 12 to 37 belong to no file.
    writeFile(folder / "VIDEO_TS.IFO", manager);
    writeFile(folder / "VIDEO_TS.BUP", manager);
    writeFile(folder / "VIDEO_TS.VOB", vob(10, 0x11));
    // Title set 1: 109 sectors, menu VOB at 2 (5 sectors), title VOBs from 7 (60 and 40).
    const auto set1 = ifo(false, 109, 2, 7);
    // The sizes add up to the set: 2 + 5 + 60 + 40 + 2 = 109, and 40 + 109 = 149 is where set 2
    // starts. Changing a VOB's size means adapting the ifo arguments, the manager's title entries
    // and kVideoTsOffsets together.
    writeFile(folder / "VTS_01_0.IFO", set1);
    writeFile(folder / "VTS_01_0.BUP", set1);
    writeFile(folder / "VTS_01_0.VOB", vob(5, 0x21));
    writeFile(folder / "VTS_01_1.VOB", vob(60, 0x22));
    writeFile(folder / "VTS_01_2.VOB", vob(40, 0x23));
    // Title set 2: 24 sectors, no menu, one title VOB of 20 from 2.
    const auto set2 = ifo(false, 24, 0, 2);
    // A menu start of 0 goes with the absent VTS_02_0.VOB. The title VOB follows the IFO directly,
    // at 149 + 2 = 151.
    writeFile(folder / "VTS_02_0.IFO", set2);
    writeFile(folder / "VTS_02_0.BUP", set2);
    writeFile(folder / "VTS_02_1.VOB", vob(20, 0x31));
}

}  // namespace pelk2::testsupport
