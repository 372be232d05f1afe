/*
 * Refines the CD drive layer with per-model settings, cached tables of contents, mode parameters,
 * audio play and a few write commands. Inquiry looks the drive up in a profile file and stores the
 * audio read opcode that ReadAudio later switches on, so it has to run before audio is read.
 * GetConfig and SetConfig work as a pair through the shared transfer buffer, and ReadTocCache
 * copies answers out of that buffer so that they outlive the next command. Operations without
 * support here set an error text and status_ -1.
 */
#include "legacy/scsi/ScsiDevice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ProfileFile.h"
#include "legacy/scsi/SectorChecksums.h"
#include "legacy/writer/DriverTrace.h"

// Factors 1 and 2 become codes 0 and 1, and even factors from 6 to 80 stand for themselves. The
// rest, 4 as well as 3 or 7, fall to code 2. 65535 is -1 seen as an unsigned 16-bit value.
int SpeedFactorToCode(int factor) {
    if (factor == 0 || factor == 99) {
        return 99;
    }
    if (factor == 1) {
        return 0;
    }
    if (factor == 2) {
        return 1;
    }
    if (factor >= 6 && factor <= 80 && factor % 2 == 0) {
        return factor;
    }
    if (factor == -1 || factor == 65535) {
        return -1;
    }
    return 2;
}

void setMediumFields(uint8_t medium, WriteConfig& config) {
    config.knownMedium = (medium & 0x80) != 0;
    config.audioMedium = (medium & 0x04) != 0;
    config.mediumFlag = (medium & 0x40) != 0;
    // The low two bits are read as a signed number: 0 and 1 stay, 2 becomes -2 and 3 becomes -1. A
    // medium byte of 0x86 is thus known, audio and of kind -2.
    config.discKind =
        static_cast<int8_t>((medium & 0x02) != 0 ? (medium & 0x03) - 4 : medium & 0x03);
}

// Not an exact inverse of SpeedFactorToCode: factor 1 becomes code 0 and comes back as 2, and
// factor 3 comes back as 4. Code 6 reaches its result through the final return, as do codes with
// no case.
int SpeedCodeToFactor(int code) {
    if (code == 0 || code == 1) {
        return 2;
    }
    if (code == 2) {
        return 4;
    }
    if ((code >= 8 && code <= 80 && code % 2 == 0) || code == 99) {
        return code;
    }
    if (code == -1 || code == 65535) {
        return -1;
    }
    return 6;
}

void removeSpaces(char* text) {
    char* out = text;
    for (const char* in = text; *in != 0; ++in) {
        // Works in place, since out never gets ahead of in.
        if (*in != ' ') {
            *out++ = *in;
        }
    }
    *out = 0;
}

ScsiDevice::ScsiDevice(ScsiManager& manager) : ScsiCdDevice(manager) {}

ScsiDevice::~ScsiDevice() {
    setTransferLength(0);
}

// Puts the values in for the placeholders in order, as ready text: "Track %02d: %s" with "7" and
// "ok" gives "Track 7: ok". Flags and widths are skipped, not applied. A placeholder without a
// value vanishes, surplus values are ignored, and a percent sign inside a value is not scanned
// again.
std::string fillMessage(const std::string& format, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() &&
               std::strchr("-+ #0123456789.lhLqjzt", format[end]) != nullptr) {
            ++end;
        }
        if (end < format.size() && next != values.end()) {
            out += *next++;
        }
        // end is at the conversion letter, which the loop's own increment then steps over.
        i = end;
    }
    return out;
}

void ScsiDevice::setMessageText(const char* key, std::initializer_list<std::string> values) {
    setErrorText(fillMessage(driveMessage("MESSAGE", key), values));
}

bool ScsiDevice::notSupported() {
    setErrorText(driveMessage("MESSAGE", "ERR_CW_NOT_SUPPORTED"));
    status_ = -1;
    return false;
}

bool ScsiDevice::Inquiry() {
    if (!ScsiBaseDevice::Inquiry()) {
        return false;
    }
    // Vendor and product name, 24 bytes from byte 8, form the key; the extra byte keeps it
    // terminated.
    char key[25] = {};
    std::memcpy(key, inquiryData() + 8, 24);
    removeSpaces(key);
    ProfileFile profile;
    profile.buildPath("MSG\\SCSI.MSG");
    std::string entry = profile.readString("READER", key);
    // An entry is "opcode;value" in decimal: "40;1" selects 0x28 with readerValue_ 1. A model with
    // no usable entry gets "0;0" written to the profile, which means no audio read command.
    if (entry.empty() || std::isdigit(static_cast<unsigned char>(entry[0])) == 0) {
        entry = "0;0";
        profile.writeString("READER", key, entry.c_str());
    }
    const size_t semicolon = entry.find(';');
    audioCommand_ = static_cast<uint8_t>(std::atoi(entry.c_str()));
    readerValue_ = static_cast<uint8_t>(
        semicolon == std::string::npos ? 0 : std::atoi(entry.c_str() + semicolon + 1));
    return true;
}

// The list lives in speeds_, so the pointer holds only until the next call. A setting of 8 gives
// 1, 2, 4, 6, 8; an unsupported one such as 5 gives 1, 2, 4, 6; a failed inquiry or a setting of 0
// gives an empty list.
const uint32_t* ScsiDevice::WriteSpeedList() {
    speeds_.assign(1, 0);
    // The base inquiry is enough for the model name and avoids the profile lookup of this class.
    if (!ScsiBaseDevice::Inquiry()) {
        return speeds_.data();
    }
    const auto source = speedSetting_ ? speedSetting_ : registryDriverSetting("WriteSpeed");
    const auto value = source(modelStringOf(inquiry_.data()));
    const int w = value ? std::atoi(value->c_str()) : 0;
    if (w == 0) {
        return speeds_.data();
    }
    if (w == 1) {
        speeds_ = {1, 0};
    } else if (w == 2) {
        speeds_ = {1, 2, 0};
    } else if (w >= 4 && w <= 80 && w % 2 == 0) {
        speeds_ = {1, 2};
        for (int factor = 4; factor <= w; factor += 2) {
            speeds_.push_back(static_cast<uint32_t>(factor));
        }
        speeds_.push_back(0);
    } else {
        speeds_ = {1, 2, 4, 6, 0};
    }
    return speeds_.data();
}

bool ScsiDevice::SetSpeed(int factor) {
    if (factor == -1) {
        return true;
    }
    WriteConfig config;
    // The current values are read first so that SetConfig hands the drive's own block size back to
    // it.
    if (GetConfig(0, config) != 0) {
        return false;
    }
    config.speedCode = static_cast<int16_t>(factor == 1   ? 0
                                            : factor == 2 ? 1
                                            : factor == 6 ? 6
                                                          : 2);
    return SetConfig(config, 0) == 0;
}

int ScsiDevice::GetLastTrack() {
    // A failed read leaves the copy cleared, so byte 3 then yields 0. status_ is 0 either way.
    ReadTocCache(0, 0);
    return toc_[3];
}

int ScsiDevice::ReadBlocks(int32_t lba, int count, int blockSize) {
    // A 2324-byte block is read with its 8-byte subheader and 4 trailing bytes, and both are cut
    // off afterwards.
    const int asked = blockSize == 2324 ? 2336 : blockSize;
    const int result = ScsiCdDevice::ReadBlocks(lba, count, asked);
    if (result == 0 && blockSize == 2324) {
        uint8_t* data = transferBuffer();
        // Blocks must be packed in ascending order: block 1 moves from byte 2344 to 2324, and no
        // move reaches the source of a later block. Source and target overlap, hence memmove.
        for (int i = 0; i < count; ++i) {
            std::memmove(data + i * 2324, data + i * 2336 + 8, 2324);
        }
    }
    return result;
}

int ScsiDevice::ReadAudio(int32_t lba, int count) {
    const auto recovered = [this](int result) {
        if (result != 0 && (senseBuffer()[2] & 0x0F) == 1) {
            status_ = 0;
        }
        return status_;
    };
    const uint32_t bytes = static_cast<uint32_t>(count) * 2352;
    switch (audioCommand_) {
        case 0:
            setErrorText("Read CDDA not supported");
            return 0;
        case 0x08: {
            uint8_t cdb[6] = {0x08};
            writeBigEndian24(cdb + 1, static_cast<uint32_t>(lba));
            cdb[4] = static_cast<uint8_t>(count);
            return recovered(ExecCommand(6, cdb, bytes, scsiDataIn));
        }
        case 0x28: {
            const int result = ReadBlocks(lba, count, 2352);
            swapSampleBytes(transferBuffer(), bytes);
            return result;
        }
        case 0xD4: {
            // The count has one byte: longer reads go in runs, each to its place in the buffer.
            if (bytes > kTransferBufferSize) {
                setErrorText("Read CDDA: too many blocks for the transfer buffer");
                status_ = -1;
                return -1;
            }
            for (int done = 0; done < count;) {
                const int run = std::min(count - done, kMaxD4Blocks);
                uint8_t cdb[10] = {0xD4};
                // Unlike the base class, this form has a three-byte address and the count in byte
                // 9.
                writeBigEndian24(cdb + 2, static_cast<uint32_t>(lba + done));
                cdb[9] = static_cast<uint8_t>(run);
                if (recovered(ExecCommandAt(static_cast<uint32_t>(done) * 2352, 10, cdb,
                                            run * 2352u, scsiDataIn)) != 0) {
                    return status_;
                }
                done += run;
            }
            setTransferLength(bytes);
            return status_;
        }
        default: {
            traceMessage("ReadCDDA( 0xD8, %li, %li )", static_cast<long>(lba),
                         static_cast<long>(count));
            return readCddaD8(lba, count);
        }
    }
}

bool ScsiDevice::PlayAudio(int32_t lba, int length) {
    uint8_t cdb[10] = {0x45};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(length));
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

bool ScsiDevice::PauseAudio() {
    const uint8_t cdb[10] = {0x4B};
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

// Finds how far before lba the pregap begins by playing across it. For lba 10000 play starts at
// 9750; if a poll sees index 0 at address 9851, the offset is 150. The result is true on each
// path, so offset 0 is what tells that no pregap was seen.
bool ScsiDevice::ReadSubchannel(int32_t lba, int32_t& offset) {
    traceMessage("readsubchannel: pos=%ld\n", static_cast<long>(lba));
    offset = 0;
    if (lba == 0) {
        offset = 150;
        return true;
    }
    if (!PlayAudio(lba - 250, 300)) {
        return true;
    }
    for (int poll = 0; poll < kSubchannelPolls; ++poll) {
        uint8_t cdb[10] = {0x42, 0, 0x40, 0x01};
        writeBigEndian16(cdb + 7, 48);
        // The address read below ends at byte 11.
        if (ExecCommand(10, cdb, 48, scsiDataIn) != 0 || transferLength() < 12) {
            break;
        }
        const uint8_t* answer = transferBuffer();
        const int32_t address = static_cast<int32_t>(readBigEndian32(answer + 8));
        if (address >= lba) {
            break;
        }
        if (answer[7] == 0) {
            offset = lba - address + 1;
            break;
        }
        sleepSeconds(1);
    }
    PauseAudio();
    return true;
}

int ScsiDevice::GetConfig(int, WriteConfig& config) {
    const uint8_t cdb[6] = {0x1A, 0, 0x01, 0, 255, 0};
    std::memset(transferBuffer(), 0, 255);
    if (ExecCommand(6, cdb, 255, scsiDataIn) != 0) {
        // Sense key 6, unit attention, reports a change such as a new disc and is not treated as a
        // failure. Other errors return with config untouched.
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    const uint8_t* data = transferBuffer();
    config.speedCode = -1;
    config.testWrite = 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    config.vendorMode = 0;
    const uint8_t medium = data[1];
    setMediumFields(medium, config);
    config.fullSizeDisc = (medium & 0x20) == 0;
    config.pauseSeconds = 2;
    return 0;
}

int ScsiDevice::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    // Called for its side effect: it leaves the drive's mode data in the transfer buffer. The
    // lines below edit that data in place, so the medium type and density go back as the drive
    // reported them.
    if (const int result = GetConfig(0, sensed); result != 0) {
        return result;
    }
    uint8_t* list = transferBuffer();
    list[0] = 0;
    list[3] = 8;
    list[8] = 0;
    writeBigEndian24(list + 9, config.blockSize);
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 12, 0};
    return ExecCommand(6, cdb, 12, scsiDataOut);
}

bool ScsiDevice::BlankDisc() {
    return notSupported();
}

bool ScsiDevice::BlankSession() {
    return notSupported();
}

bool ScsiDevice::BlankTrack() {
    return notSupported();
}

int ScsiDevice::SelectTrack(int track) {
    if (readToc(0, 0, 0, kTocAllocation) != 0) {
        // Sense key 8 is a blank check: a blank disc has no tracks, which counts as success with a
        // default selection.
        if ((senseBuffer()[2] & 0x0F) == 8) {
            selected_ = SelectedTrack{};
            status_ = 0;
            return 0;
        }
        return status_;
    }
    const uint8_t* answer = transferBuffer();
    const uint32_t end = tocBytes(kTocAllocation);
    // With the table starting at track 1, track t has its descriptor at 8t - 4 and its address at
    // 8t. For track 2 the address is at 16, the control byte at 13 and the next track's address at
    // 24.
    const uint32_t at = 8u * static_cast<uint32_t>(track);
    if (track < 1 || at + 8 > end) {
        // The drive listed no such track (or its answer stops short of it).
        char text[64];
        std::snprintf(text, sizeof text, "Track %d is not in the table of contents", track);
        setErrorText(text);
        status_ = -1;
        return -1;
    }
    selected_ = SelectedTrack{};
    selected_.lastTrack = answer[3];
    selected_.start = static_cast<int32_t>(readBigEndian32(answer + at));
    selected_.length = static_cast<int32_t>(readBigEndian32(answer + at + 8)) - selected_.start;
    selected_.control = answer[at - 3];
    selected_.mode = (answer[at - 3] & 0x04) != 0 ? 3 : 15;
    return status_;
}

int ScsiDevice::ReadTocCache(uint8_t format, uint8_t number) {
    const int model = modelId();
    const bool table = model == 5 || model == 11 || model == 12 || model == 13 || model == 17 ||
                       model == 30 || model == 34 || model == kNoDriveModel;
    return readTocCopy(format, number, 0, table);
}

// format goes into CDB byte 9 and byte2 into byte 2. The answer is copied to the table that
// belongs to the format. A failed read still returns 0, so callers see the cleared defaults, which
// for sessions describe a single one.
int ScsiDevice::readTocCopy(uint8_t format, uint8_t number, uint8_t byte2, bool sessionTable) {
    if (format == 0x40) {
        sessions_.fill(0);
        sessions_[3] = 1;
        sessions_[4] = 1;
    } else {
        toc_.fill(0);
    }
    if (readToc(byte2, number, format, kTocAllocation) == 0) {
        const uint8_t* answer = transferBuffer();
        if (format == 0) {
            std::memcpy(toc_.data(), answer, kTocAllocation);
        } else if (format == 0x40) {
            std::memcpy(sessions_.data(), answer, kTocAllocation);
            if (sessionTable) {
                const int last = answer[3];
                const uint32_t start = readBigEndian32(answer + 8);
                const uint8_t first = answer[6];
                // Rebuilds the answer as a table indexed by session, of which only the last entry
                // gets a track and address. With last at 2 that entry starts at byte 12.
                std::fill(sessions_.begin() + 4, sessions_.end(), 0);
                for (int i = 0; i < 100; ++i) {
                    sessions_[4 + 8 * i] = static_cast<uint8_t>(i + 1);
                }
                sessions_[2] = static_cast<uint8_t>(last);
                sessions_[3] = static_cast<uint8_t>(last + 1);
                // Only a session number the table holds gets its entry.
                if (last >= 1 && last <= 100) {
                    uint8_t* entry = sessions_.data() + 4 + 8 * (last - 1);
                    entry[3] = first;
                    writeBigEndian32(entry + 4, start);
                }
            }
        } else if (format == 0xC0) {
            std::memcpy(tocC0_.data(), answer, kTocAllocation);
        }
    }
    status_ = 0;
    return 0;
}

int ScsiDevice::Write_1(int32_t lba, int count, bool, int blockSize) {
    if (modelId() != 16) {
        setErrorTextFromFile("ERR_CW_NOT_SUPPORTED");
        status_ = -1;
        return -1;
    }
    return writeTen(lba, count, blockSize);
}

int ScsiDevice::writeTen(int32_t lba, int count, int blockSize) {
    uint8_t cdb[10] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return ExecCommandRetry(10, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int ScsiDevice::CloseTrack(int, int, int, int32_t, int, int) {
    setErrorTextFromFile("ERR_CW_NOT_SUPPORTED");
    status_ = -1;
    return -1;
}

void ScsiDevice::EncodeSector(const TrackRecord& track, int32_t lba, uint8_t* sector) {
    ::EncodeSector(track, lba, sector);
}
