#pragma once
// The per-drive state of the writer's MMC drivers: where their messages go, the drive objects
// that carry their commands, and what the drivers learnt of the drive so far.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ScsiBaseDevice;
struct DriverDescriptor;

namespace vorx {
class IMessageSink;
}

// The decoded sense of the last command: key, additional sense code and qualifier, and the
// sense-key-specific progress value (-1 when the drive gave none).
struct SenseInfo {
    int32_t key = 0;
    int32_t asc = 0;
    int32_t ascq = 0;
    int32_t progress = -1;
};

// One drive as the writer's drivers see it. The writer device executes the commands and holds
// the sense of the last one; the reader device (may be the same object) only shares the
// command time-outs. Both devices and the sink are borrowed and must outlive the context; a
// context without a sink reports nothing. One thread at a time.
struct DriverContext {
    // GET CONFIGURATION feature codes held in the cache (0000h-011Fh).
    static constexpr uint32_t kCachedFeatures = 288;
    enum FeatureState : uint8_t { featureUnknown = 0, featureCached = 1, featureAbsent = 3 };

    // The driver the context was made by; null for a bare command context.
    const DriverDescriptor* descriptor = nullptr;
    vorx::IMessageSink* sink = nullptr;
    ScsiBaseDevice* writer = nullptr;
    ScsiBaseDevice* reader = nullptr;

    // Each feature is asked at most once per context: its state and, when present, the whole
    // one-feature answer (header and descriptor).
    bool featuresLoaded = false;
    std::array<uint8_t, kCachedFeatures> featureState{};
    std::array<std::vector<uint8_t>, kCachedFeatures> features;

    // The capabilities page 2Ah, read once (empty when the read failed).
    bool capabilitiesRead = false;
    std::vector<uint8_t> capabilitiesPage;

    // Write types the drive accepted (bits 1000h TAO, 2000h SAO, 4000h raw, 8000h raw with
    // sub-channel); 0 until a probe found one.
    uint32_t writeTypes = 0;

    // Tray locks taken and not yet released; the tray stays locked while above 0.
    int32_t trayLockCount = 0;

    // Calls and tries of the block writer (traced when the tray opens).
    uint32_t writeCalls = 0;
    uint32_t writeTries = 0;

    // The write set-up. writeBlockMode: 0 normal, 2 raw sectors completed by the host, 4 raw
    // session at once trimmed by the cue sheet (or a DVD set-up under way), 5 DVD and BD disc
    // at once prepared; on CD otherwise the write type code of currentWriteMode, the write
    // mode of the options.
    int32_t writeBlockMode = 0;
    int32_t currentWriteMode = 0;
    // Set when the drive accepted a set-up, cleared by every write.
    bool writePrepared = false;
    // Blocks the next writes drop from their front (the part of a session the drive or the
    // set-up already accounted for).
    int64_t blocksToDrop = 0;
    // The cue sheet as sent (at most 100 entries of 8 bytes).
    static constexpr size_t kCueSheetBytes = 800;
    bool cueSheetSent = false;
    std::array<uint8_t, kCueSheetBytes> cueSheetCopy{};
    uint32_t cueSheetLength = 0;
};
