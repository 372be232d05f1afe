#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::scsi {

// Sense bytes kept per command: fixed format, key in byte 2, ASC in byte 12, ASCQ in byte 13.
inline constexpr std::size_t kSenseLength = 32;
// The drive layer's data buffer; no transfer is larger than this.
inline constexpr std::size_t kMaxTransferLength = 310000;

enum class ScsiDirection { none, fromDevice, toDevice };

// SCSI status bytes the layer tells apart.
inline constexpr std::uint8_t kStatusGood = 0x00;
inline constexpr std::uint8_t kStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kStatusBusy = 0x08;

// One command block of 6, 10 or 12 bytes with its data phase and time-out.
struct ScsiRequest {
    std::array<std::uint8_t, 16> cdb{};
    std::uint8_t cdbLength = 6;
    ScsiDirection direction = ScsiDirection::none;
    // The data to send, or the room for the answer; empty without a data phase.
    std::span<std::uint8_t> data;
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};

    std::uint8_t opcode() const { return cdb[0]; }
    // A request with the given command bytes (the length of the list is the CDB length).
    static ScsiRequest make(std::initializer_list<std::uint8_t> bytes,
                            ScsiDirection direction = ScsiDirection::none,
                            std::span<std::uint8_t> data = {});
};

// What a command left: the SCSI status, the sense data, the system's error number (0 when the
// system carried the command) and a readable text of a failure.
struct ScsiResult {
    std::uint8_t status = kStatusGood;
    std::array<std::uint8_t, kSenseLength> sense{};
    int osError = 0;
    // Bytes of the data phase actually moved.
    std::size_t transferred = 0;
    std::string errorText;

    bool succeeded() const { return osError == 0 && status == kStatusGood; }
    std::uint8_t senseKey() const { return sense[2] & 0x0F; }
    std::uint8_t asc() const { return sense[12]; }
    std::uint8_t ascq() const { return sense[13]; }
    // Fills fixed-format sense data and sets the check-condition status.
    void setCheckCondition(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);
};

// A way to a drive that carries command blocks. Implemented by the SG_IO device, the fake
// drive of the tests and the read-only guard. An implementation is used by one thread at a
// time unless it says otherwise; execute never throws.
class IScsiTransport {
public:
    virtual ~IScsiTransport() = default;
    // Runs the command and fills the result; true when it succeeded.
    virtual bool execute(const ScsiRequest& request, ScsiResult& result) = 0;
    // Takes the drive for this opener alone (lock) or gives it back. A transport that has no
    // way to keep other programs out answers true and does nothing; a refusal leaves the
    // drive usable without the lock and its reason in problem.
    virtual bool lockExclusive(bool lock, std::string& problem) {
        (void)lock;
        (void)problem;
        return true;
    }
};

// Valid CDB lengths of the layer: 6, 10 and 12 bytes.
bool isValidCdbLength(std::size_t length);

}  // namespace platform::scsi
