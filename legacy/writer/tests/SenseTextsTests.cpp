/*
 * Checks how the writer turns SCSI sense data into key names, texts, event codes, a printed error
 * report and a posted event. The table tests call the lookup functions directly, and one test
 * holds the writer's texts against what sg_decode_sense prints for the same codes. The fixture
 * tests work on raw bytes: they open a disc, put sense data in the device's own buffer, then call
 * the report or event function, which takes the sense from the context's device rather than from
 * an argument.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/SenseTexts.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// Key numbers with no name of their own, such as 12, 15 and -1, must still give a printable word,
// because callers put the result straight into a message.
TEST(SenseTexts, KeyNamesAndExactPairsOnly) {
    const std::pair<int32_t, const char*> keys[] = {
        {0, "NO SENSE"},       {2, "NOT READY"}, {5, "ILLEGAL REQUEST"},
        {6, "UNIT ATTENTION"}, {12, "UNKNOWN"},  {13, "VOLUME OVERFLOW"},
        {14, "MISCOMPARE"},    {15, "UNKNOWN"},  {-1, "UNKNOWN"},
    };
    for (const auto& [key, name] : keys) {
        EXPECT_STREQ(senseKeyName(key), name) << key;
    }
    struct Case {
        int asc, ascq;
        const char* text;
    };
    // A text is found only when both numbers match a row: 0x73 has texts for 0x03 and 0x06, yet
    // 0x73/0x07 is UNKNOWN and does not fall back on a neighbour. 0x100/0x00 checks that a code
    // wider than a byte is not cut to 0x00, which would find the first row.
    const Case pairs[] = {
        {0x00, 0x00, "NO ADDITIONAL SENSE INFORMATION"},
        {0x04, 0x00, "LOGICAL UNIT NOT READY, CAUSE NOT REPORTABLE"},
        {0x04, 0x0A, "LOGICAL UNIT NOT ACCESSIBLE, ASYMMETRIC ACCSSS STATE TRANSITION"},
        {0x24, 0x00, "INVALID FIELD IN CDB"},
        {0x24, 0x02, "Obsolete"},
        {0x3A, 0x02, "MEDIUM NOT PRESENT - TRAY OPEN"},
        {0x73, 0x03, "POWER CALIBRATION AREA ERROR"},
        {0x73, 0x06, "RMA/PMA IS ALMOST FULL"},
        {0x5D, 0xFF, "FAILURE PREDICTION THRESHOLD EXCEEDED (FALSE)"},
        {0x40, 0x80, "UNKNOWN"},  // no "40 NN" family
        {0x4D, 0x01, "UNKNOWN"},
        {0x00, 0x07, "UNKNOWN"},
        {0x73, 0x07, "UNKNOWN"},
        {0x100, 0x00, "UNKNOWN"},
    };
    for (const auto& c : pairs) {
        EXPECT_STREQ(additionalSenseText(c.asc, c.ascq), c.text) << c.asc << "/" << c.ascq;
    }
}

// Letters and digits only, upper case: the two lists differ in case and punctuation.
std::string folded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The casts to unsigned char are needed because isalnum and toupper are undefined for
        // negative values, which a plain char may hold. "TRAY - OPEN" and "Tray open" both fold to
        // TRAYOPEN.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// sg_decode_sense's words for each pair, none for the pairs it knows no words for. The
// pairs are split over a few shells running side by side: one decoder run per pair is slow.
std::map<int, std::string> systemTexts(const std::vector<int>& codes) {
    constexpr size_t kShells = 4;
    // Each pipe carries pclose as its deleter, so it is closed and its shell waited for when the
    // vector goes. All shells are started before the first is read; that is what lets them work at
    // the same time.
    std::vector<std::unique_ptr<FILE, int (*)(FILE*)>> pipes;
    for (size_t shell = 0; shell < kShells; ++shell) {
        std::string script = "for p in";
        // Deals the codes out like cards: shell 0 takes indexes 0, 4, 8 and shell 1 takes 1, 5, 9,
        // so the shares differ by one code at most.
        for (size_t i = shell; i < codes.size(); i += kShells) {
            char code[8];
            std::snprintf(code, sizeof code, " %04x", codes[i]);
            script += code;
        }
        // The echoed "@" line names the pair before the decoder's output for it, which is how the
        // reader below knows whose text follows. The shell then splits the four digits: 3a02
        // becomes 3a and 02, placed at bytes 12 and 13 of the fixed-format sense data, where code
        // and qualifier belong.
        script +=
            "; do echo \"@$p\"; sg_decode_sense 70 00 05 00 00 00 00 0a 00 00 00 00 "
            "${p%??} ${p#??} 00 00 00 00; done";
        // The single quotes keep the outer shell from expanding $p before the inner one runs the
        // loop, so the script itself must not contain a single quote.
        const std::string command = "sh -c '" + script + "' 2>/dev/null";
        pipes.emplace_back(::popen(command.c_str(), "r"), ::pclose);
    }
    std::map<int, std::string> out;
    const char* marker = "Additional sense: ";
    for (auto& pipe : pipes) {
        // A shell that could not be started only leaves its codes out of the result; the caller's
        // minimum count notices a large loss.
        if (!pipe) {
            continue;
        }
        char line[512];
        int code = -1;
        while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
            if (line[0] == '@') {
                // The code stays in force for the lines that follow until the next "@" line. It
                // starts at -1 for each pipe, so text ahead of the first marker is not credited to
                // a code.
                code = static_cast<int>(std::strtol(line + 1, nullptr, 16));
                continue;
            }
            const char* at = std::strstr(line, marker);
            if (at == nullptr || code < 0) {
                continue;
            }
            std::string text = at + std::strlen(marker);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
                text.pop_back();
            }
            // Pairs it does not know come back as their numbers.
            if (text.find("ASC=") == std::string::npos && text.find("ascq=") == std::string::npos &&
                text.find("Vendor specific") == std::string::npos) {
                out[code] = text;
            }
        }
    }
    return out;
}

// Our texts follow the drive messages the writer has always shown; where they are written
// differently from the system's list, the difference is kept on purpose and listed here.
TEST(SenseTexts, AgreeWithTheSystemDecoderExceptTheListedRows) {
    // Without the tool there is nothing to compare with, so the test is skipped instead of
    // failing.
    if (std::system("command -v sg_decode_sense >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "sg3-utils is not installed";
    }
    // Code and qualifier are packed in one number, code in the high byte: 0x040A stands for 04/0A.
    const std::set<int> differing = {
        0x040A,                  // "ACCSSS" as spelled in the writer's table
        0x2005, 0x2402, 0x2403,  // rows the writer calls "Obsolete"
    };
    std::map<int, std::string> unexpected;
    std::set<int> seenDiffering;
    int compared = 0;
    std::vector<int> held;
    // Asks for all 65536 pairs and keeps those that have a text, so a row added to the table is
    // compared without a change here.
    for (int code = 0; code <= 0xFFFF; ++code) {
        if (std::strcmp(additionalSenseText(code >> 8, code & 0xFF), "UNKNOWN") != 0) {
            held.push_back(code);
        }
    }
    for (const auto& [code, theirs] : systemTexts(held)) {
        const std::string ours = additionalSenseText(code >> 8, code & 0xFF);
        ++compared;
        if (folded(ours) == folded(theirs)) {
            continue;
        }
        if (differing.count(code) != 0) {
            seenDiffering.insert(code);
        } else {
            unexpected[code] = ours + " | " + theirs;
        }
    }
    // Guards against an empty comparison: a decoder that printed nothing usable would leave no
    // unexpected rows either.
    EXPECT_GT(compared, 400);
    for (const auto& [code, both] : unexpected) {
        ADD_FAILURE() << std::hex << code << ": " << both;
    }
    // Only listed codes enter seenDiffering, so the sets part when a listed row agrees with the
    // decoder or was not returned by it.
    EXPECT_EQ(seenDiffering, differing) << "a listed row now agrees: take it off the list";
}

TEST(SenseTexts, EventCodeFromCodeAndQualifierOnly) {
    // The sense key in the first column has no say: 3A gives kSenseNoMedium under key 2 and key 5,
    // and kSenseDriveBusy turns up under keys 0, 2 and 6. The qualifier does count: 04/01 and
    // 04/09 are busy, 04/0A is not, and 00/17 between two busy qualifiers is kSenseOther.
    const std::pair<SenseInfo, int32_t> cases[] = {
        {{0, 0x00, 0x00, -1}, 0},
        {{2, 0x04, 0x01, -1}, kSenseDriveBusy},
        {{6, 0x04, 0x09, -1}, kSenseDriveBusy},
        {{0, 0x00, 0x16, -1}, kSenseDriveBusy},
        {{0, 0x00, 0x1C, -1}, kSenseDriveBusy},
        {{0, 0x00, 0x17, -1}, kSenseOther},
        {{2, 0x04, 0x0A, -1}, kSenseOther},
        {{2, 0x3A, 0x02, -1}, kSenseNoMedium},
        {{5, 0x3A, 0x04, -1}, kSenseNoMedium},
        {{3, 0x11, 0x00, -1}, kSenseOther},
    };
    for (const auto& [sense, code] : cases) {
        EXPECT_EQ(senseEventCode(sense), code) << sense.asc << "/" << sense.ascq;
    }
}

class ScsiErrorReportTest : public WriterFixture {
protected:
    // Clears the whole buffer first, since the expected dumps count on zeros after the bytes given
    // and an earlier call may have left a longer sense. The list has to fit in kSenseSize bytes,
    // as the copy goes by the list's own length.
    void setSense(std::initializer_list<uint8_t> bytes) {
        uint8_t* sense = m_device.senseBuffer();
        std::memset(sense, 0, ScsiBaseDevice::kSenseSize);
        std::copy(bytes.begin(), bytes.end(), sense);
    }
    std::string tag() const { return "[" + std::to_string(m_device.adapterIndex()) + ":0]"; }
};

TEST_F(ScsiErrorReportTest, NamesDriveKeyAndCodeWithADumpSizedByTheSense) {
    open(FakeDisc::blank(Profile::cdR));
    // Fixed format: the key sits in byte 2 and the code pair in bytes 12 and 13. Byte 7 says 10
    // more bytes follow the first 8, so the dump has 18 bytes in rows of 8, 8 and 2.
    setSense({0xF0, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00});
    EXPECT_EQ(buildScsiErrorReport(m_ctx),
              "SCSI_ERROR from " + tag() +
                  ": ILLEGAL REQUEST - INVALID FIELD IN CDB(5:24/00)\nDump:\n"
                  "F0 00 05 00 00 00 00 0A \n00 00 00 00 24 00 00 00 \n00 00 \n");

    // Descriptor format (0x72) moves the key to byte 1 and the code pair to bytes 2 and 3. Byte 7
    // is 0 here, so the dump stops after 8 bytes.
    setSense({0x72, 0x02, 0x3A, 0x01, 0, 0, 0, 0});
    EXPECT_EQ(buildScsiErrorReport(m_ctx),
              "SCSI_ERROR from " + tag() +
                  ": NOT READY - MEDIUM NOT PRESENT - TRAY CLOSED(2:3A/01)\nDump:\n"
                  "72 02 3A 01 00 00 00 00 \n");

    // A first byte that is neither format gives no key or code to name, but the first 8 bytes are
    // still dumped.
    setSense({0x00, 0x11, 0x22});
    EXPECT_EQ(buildScsiErrorReport(m_ctx), "SCSI_ERROR from " + tag() +
                                               ": UNKNOWN RESPONSE\nDump:\n"
                                               "00 11 22 00 00 00 00 00 \n");

    // The drive's additional length claims more than it sent: the dump ends with the bytes
    // held.
    setSense({0x70, 0, 0x0C, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0x40, 0x80});
    // The key is printed as a hex digit, so 12 appears as C.
    const std::string report = buildScsiErrorReport(m_ctx);
    EXPECT_NE(report.find(": UNKNOWN - UNKNOWN(C:40/80)\n"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.find("Dump:\n") + 6),
              hexDump(m_device.senseBuffer(), ScsiBaseDevice::kSenseSize, 8));
}

TEST_F(ScsiErrorReportTest, SenseEventCarriesKeyCodeAndWords) {
    open(FakeDisc::blank(Profile::cdR));
    setSense({0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01});
    postSenseEvent(m_ctx);
    auto messages = m_sink->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 0);
    EXPECT_EQ(messages[0].level, 1);
    EXPECT_EQ(messages[0].id, kSenseDriveBusy);
    uint32_t key = 0, asc = 0, ascq = 0;
    ASSERT_TRUE(messages[0].values->GetUInt32("%_SENSEKEY%", &key));
    ASSERT_TRUE(messages[0].values->GetUInt32("%_ASC%", &asc));
    ASSERT_TRUE(messages[0].values->GetUInt32("%_ASCQ%", &ascq));
    // The three numbers travel as separate values beside the ready-made message, so a receiver
    // need not parse the words.
    EXPECT_EQ(std::make_tuple(key, asc, ascq), std::make_tuple(2u, 4u, 1u));
    EXPECT_EQ(value(messages[0], "%_MESSAGE%"),
              "NOT READY: LOGICAL UNIT IS IN PROCESS OF BECOMING READY");

    m_sink->clear();
    // A sink that filters this event's id must receive nothing, although the sense itself is
    // valid.
    m_sink->setFiltered(kSenseNoMedium, true);
    setSense({0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0x02});
    postSenseEvent(m_ctx);
    EXPECT_TRUE(m_sink->messages().empty());
    // The event function has to accept a context without a sink; returning from the call is the
    // whole check.
    m_ctx.sink = nullptr;
    postSenseEvent(m_ctx);
}

}  // namespace
