#pragma once
// The writer's objects that carry drive data to the engine: a bare drive object that only
// identifies a drive, a disc's state, and one mode page.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "vorx/DriveInfo.h"

// A drive object that identifies a drive and nothing more: its model is the generic one (no
// table look-up), and for a write-once or CD/DVD device the product text ends without its
// trailing blanks. One thread at a time.
class CWScsiBaseDevice : public ScsiBaseDevice {
public:
    static constexpr int kGenericModel = 999;
    explicit CWScsiBaseDevice(ScsiManager& manager);
    bool Open(int16_t adapterIndex, int16_t target) override;
    bool Inquiry() override;
};

// What a disc's state holds; vectors are empty where the drive gave nothing.
struct CDInfoRecord {
    std::vector<uint8_t> discInformation;  // 34 bytes
    std::vector<uint8_t> sessionBlock;     // 12 bytes
    uint32_t trackEntryCount = 0;
    std::vector<uint8_t> trackEntries;  // 15 bytes each
    uint32_t tocValue = 0;
    std::vector<uint8_t> toc;  // big-endian length in bytes 0-1, then that many bytes
    uint32_t trackInfoCount = 0;
    std::vector<uint8_t> trackInfos;  // 34 bytes each
    uint32_t value32 = 0;
    uint32_t fullTocValue = 0;
    std::vector<uint8_t> fullToc;  // big-endian length in bytes 0-1
    uint32_t textPackCount = 0;
    std::vector<uint8_t> textPacks;  // 18 bytes each
    // The medium's name and class name (the record keeps its texts here; values52[0] and [1]
    // stay 0), then its index and class.
    std::string mediumName;
    std::string mediumClassName;
    std::array<uint32_t, 4> values52{};
    uint8_t byte68 = 0;
    uint32_t wideEntryCount = 0;
    std::vector<uint8_t> wideEntries;  // 8 bytes each
    uint64_t value77 = 0;
    uint64_t value85 = 0;
    uint64_t value93 = 0;

    // The records a driver uses when the drive supplies none.
    static std::vector<uint8_t> defaultDiscInformation();
    static std::vector<uint8_t> defaultSessionBlock();
};

// A disc's state. The record is copied in; the object may be released from any thread.
class CCDInfo_Impl final : public vorx::CThreadSafeInterface_Impl<vorx::ICDInfo, vorx::kIdCDInfo> {
public:
    // One reference for the caller.
    static CCDInfo_Impl* create(CDInfoRecord record = {});
    const CDInfoRecord& record() const { return m_record; }

    vorx::ICDInfo* Clone() override;
    bool Allocate(int32_t part, uint32_t count) override;
    uint8_t* GetDiscInformation() override { return data(m_record.discInformation); }
    uint8_t* GetSessionBlock() override { return data(m_record.sessionBlock); }
    uint32_t GetTrackEntryCount() override { return m_record.trackEntryCount; }
    uint8_t* GetTrackEntries() override { return data(m_record.trackEntries); }
    uint32_t GetTocValue() override { return m_record.tocValue; }
    uint8_t* GetToc() override { return data(m_record.toc); }
    uint32_t GetTrackInfoCount() override { return m_record.trackInfoCount; }
    uint8_t* GetTrackInfos() override { return data(m_record.trackInfos); }
    uint32_t GetValue32() override { return m_record.value32; }
    uint32_t GetFullTocValue() override { return m_record.fullTocValue; }
    uint8_t* GetFullToc() override { return data(m_record.fullToc); }
    uint32_t GetTextPackCount() override { return m_record.textPackCount; }
    uint8_t* GetTextPacks() override { return data(m_record.textPacks); }
    uint32_t GetValue52() override { return m_record.values52[0]; }
    uint32_t GetValue56() override { return m_record.values52[1]; }
    uint32_t GetValue60() override { return m_record.values52[2]; }
    uint32_t GetValue64() override { return m_record.values52[3]; }
    uint8_t GetByte68() override { return m_record.byte68; }
    uint32_t GetWideEntryCount() override { return m_record.wideEntryCount; }
    uint64_t GetWideEntry(uint32_t index) override;
    uint64_t GetValue77() override { return m_record.value77; }
    uint64_t GetValue85() override { return m_record.value85; }
    uint64_t GetValue93() override { return m_record.value93; }

private:
    explicit CCDInfo_Impl(CDInfoRecord record) : m_record(std::move(record)) {}
    static uint8_t* data(std::vector<uint8_t>& bytes) {
        return bytes.empty() ? nullptr : bytes.data();
    }
    CDInfoRecord m_record;
};

// One mode page; the caller copies the page's bytes into GetData after creating it.
class CModePage_Impl final
    : public vorx::CThreadSafeInterface_Impl<vorx::IModePage, vorx::kIdModePage> {
public:
    // One reference for the caller; the data is zeroed.
    static CModePage_Impl* create(uint32_t length, uint8_t pageCode, uint8_t pageControl);
    uint8_t* GetData() override { return m_data.data(); }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_data.size()); }
    uint8_t GetPageCode() override { return m_pageCode; }
    uint8_t GetPageControl() override { return m_pageControl; }

private:
    CModePage_Impl(uint32_t length, uint8_t pageCode, uint8_t pageControl)
        : m_data(length, 0), m_pageCode(pageCode), m_pageControl(pageControl) {}
    std::vector<uint8_t> m_data;
    uint8_t m_pageCode;
    uint8_t m_pageControl;
};
