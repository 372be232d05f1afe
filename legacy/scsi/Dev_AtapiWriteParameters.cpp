#include "legacy/scsi/Dev_AtapiWriteParameters.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/Dev_Yamaha400.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kListBytes = 64;
// The first pregap or the postgap: 10 zero blocks per write.
constexpr uint32_t kGapBytes = 23520;
// The transfer buffer bytes the HP 3100's preparation clears.
constexpr uint32_t kHpTransfer = 65000;

uint8_t sessionFormatOf(uint16_t discType) {
    return discType == 2 || discType == 3 ? 0x20 : discType == 4 ? 0x10 : 0x00;
}

uint8_t writeByte(uint8_t type, const WriteConfig& config) {
    return static_cast<uint8_t>(type | (config.testWrite ? 0x10 : 0) |
                                (config.underrunProtection ? 0x40 : 0));
}

void traceIndexZero(const std::vector<CueEntry>& sheet) {
    for (size_t i = 2; i + 1 < sheet.size(); ++i) {
        if (sheet[i][2] == 0) {
            traceMessage(" %d %d:%d:%d\n", sheet[i][1], sheet[i][5], sheet[i][6], sheet[i][7]);
        }
    }
}

}  // namespace

uint8_t* Dev_AtapiPageRecorder::sensedPageList(uint32_t pageBytes) {
    const uint8_t* page = GetModePage(0x05);
    if (page == nullptr) {
        return nullptr;
    }
    // Only bytes of the sensed answer are copied; the rest of the list is zero.
    const auto held = static_cast<uint32_t>(transferBuffer() + kPage05Bytes - page);
    uint8_t copy[kListBytes] = {};
    std::memcpy(copy, page, std::min(pageBytes, held));
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kListBytes);
    std::memcpy(list + 8, copy, pageBytes);
    return list + 8;
}

int Dev_AtapiPageRecorder::selectList(uint32_t length, bool tenByte) {
    uint8_t cdb[12] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, length);
    return ExecCommand(tenByte ? 10 : 12, cdb, length, scsiDataOut);
}

int Dev_AtapiPageRecorder::sendCueSheet(const std::vector<CueEntry>& sheet) {
    std::memset(transferBuffer(), 0, 1600);
    const size_t entries = std::min<size_t>(sheet.size(), 200);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t cdb[12] = {0x5D};
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(entries * 8));
    return ExecCommand(12, cdb, static_cast<uint32_t>(entries * 8), scsiDataOut);
}

int Dev_AtapiPageRecorder::startPregap(int32_t lba, uint32_t blocks) {
    uint8_t cdb[12] = {0xAA};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 8, blocks);
    return ExecCommand(12, cdb, 0, scsiNoData);
}

int Dev_AtapiPageRecorder::synchronizeCache() {
    const uint8_t cdb[12] = {0x35};
    return ExecCommand(12, cdb, 0, scsiNoData);
}

// ---- Yamaha CRW4001 family

int Dev_Yamaha401::factorOfCode(int code) {
    if (code == 0 || code == 1) {
        return 2;
    }
    if (code == 2) {
        return 4;
    }
    return code >= 8 && code <= 40 && code % 2 == 0 ? code : 6;
}

uint8_t* Dev_Yamaha401::trackAtOncePage(const WriteConfig& config) {
    uint8_t* page = sensedPageList(56);
    if (page != nullptr) {
        page[2] = writeByte(0x01, config);
    }
    return page;
}

int Dev_Yamaha401::SetConfig(const WriteConfig& config, int) {
    if (!SetSpeed(factorOfCode(config.speedCode))) {
        return -1;
    }
    if (trackAtOncePage(config) == nullptr) {
        return -1;
    }
    return selectList(kListBytes);
}

int Dev_Yamaha401::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                              int32_t, int, int closeFlag) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = trackAtOncePage(config);
    if (page == nullptr) {
        return -1;
    }
    writeBigEndian16(page + 14, 150);
    std::memset(page + 10, 0, 4);
    if (trackMode == 4) {
        page[3] = page[4] = 0;
        if (sessionFlag == 1) {
            page[8] = 0;
        }
    } else {
        setDataTrackParameters(page, dataType, sessionFlag == 1);
    }
    page[3] = closeFlag != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                             : static_cast<uint8_t>(page[3] & 0x3F);
    return selectList(kListBytes);
}

int Dev_Yamaha401::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("Dev_Yamaha401 :: Write_1(%li,%d)", static_cast<long>(lba), count);
    uint8_t cdb[12] = {0xAA};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
    return ExecCommandRetry(12, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int Dev_Yamaha401::Fixation(int, int, int keepOpen, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = trackAtOncePage(config);
    if (page == nullptr) {
        return -1;
    }
    page[3] =
        keepOpen != 0 ? static_cast<uint8_t>(page[3] | 0xC0) : static_cast<uint8_t>(page[3] & 0x0F);
    if (selectList(kListBytes) != 0) {
        return status_;
    }
    if (config.testWrite) {
        return 0;
    }
    const uint8_t cdb[12] = {0x5B, 0, 0x02};
    if (ExecCommand(12, cdb, 0, scsiNoData) == 0) {
        waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20), "closing the session");
    }
    return status_;
}

bool Dev_Yamaha401::PrepareDAO(DiscLayout& layout, bool keepOpen) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    uint8_t* page = sensedPageList(56);
    if (page == nullptr) {
        return false;
    }
    page[2] = writeByte(0x02, config);
    page[3] = keepOpen ? 0xC0 : 0x00;
    page[8] = sessionFormatOf(layout.GetDiscType());
    std::memset(page + 10, 0, 4);
    writeBigEndian16(page + 14, 150);
    if (selectList(kListBytes) != 0) {
        return false;
    }
    const auto sheet = Dev_Yamaha400::yamahaCueSheet(layout);
    traceCueSheet("Dev_Yamaha401 :: PrepareDAO jasdjhasdjhgasd", sheet, false);
    traceIndexZero(sheet);
    if (sendCueSheet(sheet) != 0) {
        return false;
    }
    const TrackRecord& first = layout.GetTrack(0);
    return startPregap(MsfToFrames(first.start) - MsfToFrames(first.pregap), 150) == 0;
}

bool Dev_Yamaha401::EndDAO(DiscLayout&) {
    traceMessage("ENDDAO");
    return synchronizeCache() == 0;
}

// ---- Delta and HP 3100

int Dev_Delta::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("Write_1( %li, %d, %d )", static_cast<long>(lba), count, blockSize);
    uint8_t cdb[12] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return ExecCommandRetry(12, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int Dev_HP3100::Write_1(int32_t lba, int count, bool, int blockSize) {
    return writeTen(lba, count, blockSize);
}

bool Dev_Delta::PrepareDAO(DiscLayout& layout, bool keepOpen) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    uint8_t* page = sensedPageList(52);
    if (page == nullptr) {
        return false;
    }
    page[2] = writeByte(0x02, config);
    page[3] = keepOpen ? 0xC0 : 0x00;
    if (selectList(60) != 0) {
        return false;
    }
    const auto sheet = Dev_Yamaha400::yamahaCueSheet(layout, false, false);
    traceCueSheet("", sheet, false);
    if (sendCueSheet(sheet) != 0) {
        return false;
    }
    return startPregap(-150, static_cast<uint32_t>(MsfToFrames(layout.GetTrack(0).pregap))) == 0;
}

bool Dev_HP3100::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    std::memset(transferBuffer(), 0, kHpTransfer);
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    uint8_t* page = GetModePage(0x05);
    if (page == nullptr) {
        return true;
    }
    page[8] = sessionFormatOf(layout.GetDiscType());
    if (selectList(60, true) != 0) {
        return false;
    }
    const auto sheet = Dev_Yamaha400::yamahaCueSheet(layout, false, false);
    traceCueSheet("", sheet, false);
    if (sendCueSheet(sheet) != 0) {
        return false;
    }
    const TrackRecord& first = layout.GetTrack(0);
    const int32_t pregap = MsfToFrames(first.pregap);
    return startPregap(MsfToFrames(first.start) - pregap, static_cast<uint32_t>(pregap)) == 0;
}

bool Dev_Delta::EndDAO(DiscLayout& layout) {
    std::memset(transferBuffer(), 0, kGapBytes);
    traceMessage("postgap");
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    // The layout holds block addresses: the postgap follows the last block.
    int32_t address = MsfToFrames(last.start) + MsfToFrames(last.length);
    for (int i = 0; i < 15; ++i, address += 10) {
        uint8_t cdb[12] = {0xAA};
        writeBigEndian32(cdb + 2, static_cast<uint32_t>(address));
        writeBigEndian16(cdb + 8, 10);
        if (ExecCommandRetry(12, cdb, kGapBytes, scsiDataOut) != 0) {
            return false;
        }
    }
    return synchronizeCache() == 0;
}
