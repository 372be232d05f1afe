#pragma once
// ATAPI recorders that write a disc at once raw, lead-in included, with the sub-channel built
// by the host (RawDiscAtOnce.h). One common class holds the method; each drive class states
// what it does differently. Dev_HP3200, the SCSI member of the method, derives from Dev_Delta.

#include "legacy/scsi/Dev_ATAPI.h"
#include "legacy/scsi/Dev_AtapiWriteParameters.h"
#include "legacy/scsi/RawDiscAtOnce.h"

class Dev_RawDaoRecorder : public Dev_ATAPIRecorder {
public:
    // What a drive class changes.
    struct Variant {
        RawDaoMethod method;      // its name also heads the class's trace lines
        const uint32_t* speeds;   // default speed list, zero-terminated
        bool blanks;              // BLANK of the disc and of the last session
        bool tracedFirstAddress;  // FirstWriteAdress reads the track information twice
        bool ownTrackPage;        // WriteTrack builds page 05h from the stored configuration
        enum class Fixing {
            immediate,         // immediate CLOSE SESSION after the drive became ready
            recorder,          // the generic recorder's
            closeAndSettle,    // CLOSE SESSION, the drive's 190 s, then ready
            closeNoWait,       // CLOSE SESSION, nothing after it
            pageCloseAndWait,  // page 05h again, CLOSE SESSION, then ready
            closeAndWait,      // CLOSE SESSION, then ready
        } fixation;
        bool plainBlockSizes;  // 2048 and 2336 instead of 2352 for disc at once
    };
    // Pause after the raw write parameters, before the lead-in.
    static constexpr int kSelectPauseSeconds = 10;

    Dev_RawDaoRecorder(ScsiManager& manager, const Variant& variant);

    const uint32_t* WriteSpeedList() override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return variant_.blanks || Dev_ATAPIRecorder::CanBlank(); }
    bool CanBlankAlt() override { return variant_.blanks ? false : CanBlank(); }
    bool BlankDisc() override;
    bool BlankSession() override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int nextSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int Fixation(int wait, int second, int third, int fourth) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool nextSession) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return variant_.plainBlockSizes ? 2048 : 2352; }
    int XaBlockSize() override { return variant_.plainBlockSizes ? 2336 : 2352; }

    const RawDao& rawState() const { return raw_; }

private:
    const Variant& variant_;
    RawDao raw_;
};

#define TW_RAW_DAO_RECORDER(Name, Base)      \
    class Name : public Base {               \
    public:                                  \
        explicit Name(ScsiManager& manager); \
    };

class Dev_Mitsumi4801 : public Dev_RawDaoRecorder {
public:
    explicit Dev_Mitsumi4801(ScsiManager& manager);

protected:
    Dev_Mitsumi4801(ScsiManager& manager, const Variant& variant)
        : Dev_RawDaoRecorder(manager, variant) {}
};

TW_RAW_DAO_RECORDER(Dev_Philips3600, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_Mitsumi4802, Dev_Mitsumi4801)
TW_RAW_DAO_RECORDER(Dev_Mitsumi4804USB, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_Phi_PRW404, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_IDE_4x4x32, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_Waitec_Shuttle, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_Cyber_CW018, Dev_RawDaoRecorder)
TW_RAW_DAO_RECORDER(Dev_Phi_PRW1208, Dev_RawDaoRecorder)

#undef TW_RAW_DAO_RECORDER

// HP 3200: the Delta recorder writing raw at once; probes the disc with testCD first.
class Dev_HP3200 : public Dev_Delta {
public:
    // Pauses while the drive settles after the track information and the start.
    static constexpr int kSettleSeconds = 20;

    explicit Dev_HP3200(ScsiManager& manager);

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int closeFlag) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

    const RawDao& rawState() const { return raw_; }

private:
    // TEST UNIT READY every kSettleSeconds until ready.
    bool settle();
    void dumpBuffer(const char* begin, const char* end);

    RawDao raw_;
};
