#include "legacy/writer/EngineObjects.h"

#include <algorithm>
#include <cstring>

CWScsiBaseDevice::CWScsiBaseDevice(ScsiManager& manager) : ScsiBaseDevice(manager) {
    // Identification only: no model override is looked up.
    setModelOverride([](const std::string&) { return std::nullopt; });
}

bool CWScsiBaseDevice::Open(int16_t adapterIndex, int16_t target) {
    if (!ScsiBaseDevice::Open(adapterIndex, target)) {
        return false;
    }
    modelId_ = kGenericModel;
    return true;
}

bool CWScsiBaseDevice::Inquiry() {
    const uint8_t cdb[6] = {0x12, 0, 0, 0, kInquirySize, 0};
    if (ExecCommand(6, cdb, kInquirySize, scsiDataIn) != 0) {
        return false;
    }
    std::memcpy(inquiry_.data(), transferBuffer(), kInquirySize);
    modelId_ = kGenericModel;
    const int type = inquiry_[0] & 0x1F;
    if (type == 4 || type == 5) {
        constexpr size_t kProductStart = 16;
        constexpr size_t kProductEnd = 32;
        inquiry_[kProductEnd] = 0;
        for (size_t i = kProductEnd; i > kProductStart && inquiry_[i - 1] == ' '; --i) {
            inquiry_[i - 1] = 0;
        }
    }
    return true;
}

std::vector<uint8_t> CDInfoRecord::defaultDiscInformation() {
    std::vector<uint8_t> block(34, 0);
    block[1] = 0x20;
    block[3] = 1;
    block[4] = 1;
    block[5] = 1;
    block[6] = 1;
    block[8] = 0xFF;
    block[17] = 0x61;  // lead-in start 97:27:00
    block[18] = 0x1B;
    block[21] = 0x4A;  // last possible lead-out 74:25:00
    block[22] = 0x19;
    return block;
}

std::vector<uint8_t> CDInfoRecord::defaultSessionBlock() {
    std::vector<uint8_t> block(12, 0);
    block[1] = 0x0C;
    block[2] = 1;
    block[3] = 1;
    block[5] = 0x10;
    block[6] = 1;
    return block;
}

CCDInfo_Impl* CCDInfo_Impl::create(CDInfoRecord record) {
    return new CCDInfo_Impl(std::move(record));
}

namespace {

// A TOC block as far as its length field reaches: the stored length + 2, but never more than
// the bytes the block holds.
std::vector<uint8_t> tocCopy(const std::vector<uint8_t>& block) {
    if (block.size() < 2) {
        return block;
    }
    const size_t length = std::min<size_t>((block[0] << 8 | block[1]) + 2u, block.size());
    return {block.begin(), block.begin() + static_cast<long>(length)};
}

}  // namespace

vorx::ICDInfo* CCDInfo_Impl::Clone() {
    CDInfoRecord copy = m_record;
    copy.toc = tocCopy(m_record.toc);
    copy.fullToc = tocCopy(m_record.fullToc);
    return create(std::move(copy));
}

bool CCDInfo_Impl::Allocate(int32_t part, uint32_t count) {
    // Counts beyond what any disc holds would only exhaust memory.
    constexpr uint32_t kMostEntries = 0x10000;
    if (count > kMostEntries) {
        return false;
    }
    std::vector<uint8_t>* buffer = nullptr;
    uint32_t* storedCount = nullptr;
    size_t size = 0;
    switch (part) {
        case 0:
            buffer = &m_record.discInformation;
            size = 34;
            break;
        case 1:
            buffer = &m_record.sessionBlock;
            size = 12;
            break;
        case 2:
            buffer = &m_record.trackEntries;
            storedCount = &m_record.trackEntryCount;
            size = count * 15u;
            break;
        case 3:
            buffer = &m_record.toc;
            size = count * 8u + 4;
            break;
        case 4:
            buffer = &m_record.trackInfos;
            storedCount = &m_record.trackInfoCount;
            size = count * 34u;
            break;
        case 5:
            buffer = &m_record.fullToc;
            size = count * 11u + 4;
            break;
        case 6:
            buffer = &m_record.textPacks;
            storedCount = &m_record.textPackCount;
            size = count * 18u;
            break;
        case 8:
            buffer = &m_record.wideEntries;
            storedCount = &m_record.wideEntryCount;
            size = count * 8u;
            break;
        default:
            return false;
    }
    if (!buffer->empty() || size == 0) {
        return false;
    }
    buffer->assign(size, 0);
    if (storedCount != nullptr) {
        *storedCount = count;
    }
    return true;
}

uint64_t CCDInfo_Impl::GetWideEntry(uint32_t index) {
    const size_t at = static_cast<size_t>(index) * 8;
    if (index >= m_record.wideEntryCount || at + 8 > m_record.wideEntries.size()) {
        return 0;
    }
    uint64_t value = 0;
    std::memcpy(&value, m_record.wideEntries.data() + at, 8);
    return value;
}

CModePage_Impl* CModePage_Impl::create(uint32_t length, uint8_t pageCode, uint8_t pageControl) {
    return new CModePage_Impl(length, pageCode, pageControl);
}
