/*
 * Runs the guard in front of a fake transport that records the opcodes reaching it, so a refusal
 * shows twice: in the returned result and in the empty record. The first test walks a table of
 * opcodes, and the second shows that the direction of the data counts as well as the opcode.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/scsi/ReadOnlyGuard.h"

namespace platform::scsi {
namespace {

class CRecordingTransport : public IScsiTransport {
public:
    std::vector<std::uint8_t> seen;
    bool execute(const ScsiRequest& request, ScsiResult& result) override {
        seen.push_back(request.opcode());
        result = ScsiResult{};
        return true;
    }
};

TEST(ReadOnlyGuard, PassesReadsAndRefusesEverythingThatChangesDriveOrDisc) {
    struct Case {
        std::uint8_t opcode;
        bool passes;
    };
    const Case cases[] = {
        {0x12, true},  {0x00, true},  {0x03, true},  {0x46, true},  {0x43, true},  {0x51, true},
        {0x52, true},  {0x25, true},  {0x5A, true},  {0x1A, true},  {0x28, true},  {0xA8, true},
        {0xBE, true},  {0x2A, false}, {0xAA, false}, {0x0A, false}, {0xA1, false}, {0x04, false},
        {0x5B, false}, {0x35, false}, {0x55, false}, {0x15, false}, {0x1B, false}, {0x5D, false},
        {0xD8, false}, {0xE8, false}, {0x53, false}, {0x2F, false},
    };
    for (const Case& c : cases) {
        // A fresh transport for each case keeps the count at exactly 0 or 1, with nothing left
        // from the opcode before.
        CRecordingTransport drive;
        CReadOnlyGuard guard(drive);
        ScsiResult result;
        const bool ok =
            guard.execute(ScsiRequest::make({c.opcode, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result);
        EXPECT_EQ(ok, c.passes) << std::hex << int(c.opcode);
        EXPECT_EQ(drive.seen.size(), c.passes ? 1u : 0u) << std::hex << int(c.opcode);
        // The transport was not called, so the sense and the text can come from nowhere but the
        // guard.
        if (!c.passes) {
            EXPECT_EQ(result.senseKey(), 0x05);
            EXPECT_EQ(result.asc(), 0x20);
            EXPECT_NE(result.errorText.find("refused"), std::string::npos);
        }
    }
}

TEST(ReadOnlyGuard, RefusesDataSentToTheDriveEvenUnderAReadOpcode) {
    CRecordingTransport drive;
    CReadOnlyGuard guard(drive);
    std::vector<std::uint8_t> data(8);
    ScsiResult result;
    // 0x5A passes in the table above when it carries no data, so the opcode by itself does not
    // decide.
    EXPECT_FALSE(guard.execute(
        ScsiRequest::make({0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 8, 0}, ScsiDirection::toDevice, data),
        result));
    EXPECT_TRUE(drive.seen.empty());
}

}  // namespace
}  // namespace platform::scsi
