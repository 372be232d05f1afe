/*
 * Checks which formats a rewritable medium offers, how a chosen one is sent to the drive, and how
 * the recordable area is reported. The order mirrors real use: getFormats lists the choices of
 * area 1, one of them is handed to format, and finishFormat closes a session that was left open.
 * Every test opens a fake disc first and passes the medium index that fits its profile. Long
 * operations run on the fixture's clock, so a ten-minute format can be checked by the time that
 * clock shows.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/MmcFormatting.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;
using platform::scsi::fake::traitsOf;

// Medium indexes of the writer.
constexpr int kDvdPlusR = 6;
constexpr int kDvdRam = 4;
constexpr int kDvdMinusRw = 7;
constexpr int kDvdPlusRw = 8;
constexpr int kDvdMinusRwRo = 10;
constexpr int kBdRe = 16;

// A plain copy of what the getters of a format return, so that whole lists can be compared with
// ==. The case tables fill it by position, so reordering the fields changes the meaning of every
// row.
struct FormatValues {
    int kind, flag;
    uint64_t blockSize, unitBlocks, capacity, firstStart, firstLength, secondLength, secondStart;
    bool operator==(const FormatValues&) const = default;
};

// Reading uses the enumerator up: after this call it has no more formats to give.
std::vector<FormatValues> valuesOf(vorx::IEnum* formats) {
    std::vector<FormatValues> out;
    while (formats->HasMore()) {
        // adopt takes over the reference that Next hands out, so each format is released at the
        // end of its round.
        auto f = vorx::Ref<vorx::IRAAreaFormat>::adopt(
            static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
        out.push_back({f->GetKind(), f->GetFlag(), f->GetBlockSize(), f->GetUnitBlocks(),
                       f->GetCapacity(), f->GetFirstStart(), f->GetFirstLength(),
                       f->GetSecondLength(), f->GetSecondStart()});
    }
    return out;
}

class MmcFormattingTest : public ContextFixture {
protected:
    // Commands of the opcode since the disc was opened.
    int sent(uint8_t opcode) const { return static_cast<int>(commandsWith(opcode).size()); }
    // The first format the medium offers.
    vorx::Ref<vorx::IRAAreaFormat> firstFormat(MediumDriver& md, int flag) {
        auto formats = getFormats(md, 1);
        while (formats && formats->HasMore()) {
            auto f = vorx::Ref<vorx::IRAAreaFormat>::adopt(
                static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
            if (f->GetFlag() == flag) {
                return f;
            }
        }
        return {};
    }
};

TEST_F(MmcFormattingTest, EachMediumOffersItsFormats) {
    const uint64_t plusRw = traitsOf(Profile::dvdPlusRw).capacity;
    const uint64_t minusRw = traitsOf(Profile::dvdRwSequential).capacity;
    const uint64_t ram = traitsOf(Profile::dvdRam).capacity;
    const uint64_t bdRe = traitsOf(Profile::bdRe).capacity;
    FakeDisc stopped = FakeDisc::blank(Profile::dvdPlusRw);
    // The value 1 marks a background format that was begun and then stopped. It makes the drive
    // offer a second format with flag 1, the restart, next to the ordinary one.
    stopped.backgroundFormat = 1;
    struct Case {
        const char* name;
        FakeDisc disc;
        int medium;
        std::vector<FormatValues> formats;
    };
    // DVD media report units of 16 blocks, 16 * 2048 = 32 KB, and BD-RE units of 32 blocks, 64 KB.
    // DVD-RW differs from the others in having both lengths 0 and its capacity in the last field.
    const Case cases[] = {
        {"DVD+RW",
         FakeDisc::blank(Profile::dvdPlusRw),
         kDvdPlusRw,
         {{1, 0, 2048, 16, plusRw, 0, plusRw, plusRw, 0}}},
        {"DVD+RW stopped half-way",
         stopped,
         kDvdPlusRw,
         {{1, 0, 2048, 16, plusRw, 0, plusRw, plusRw, 0},
          {1, 1, 2048, 16, plusRw, 0, plusRw, plusRw, 0}}},
        {"DVD-RW",
         FakeDisc::blank(Profile::dvdRwSequential),
         kDvdMinusRw,
         {{1, 0, 2048, 16, minusRw, 0, 0, 0, minusRw}}},
        {"DVD-RAM",
         FakeDisc::blank(Profile::dvdRam),
         kDvdRam,
         {{0, 0, 2048, 16, ram, 0, ram, ram, 0}}},
        {"BD-RE",
         FakeDisc::blank(Profile::bdRe),
         kBdRe,
         {{1, 0, 2048, 32, bdRe, 0, bdRe, bdRe, 0}}},
        {"DVD+R", FakeDisc::blank(Profile::dvdPlusR), kDvdPlusR, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.disc);
        auto formats = getFormats(medium(c.medium), 1);
        // A medium without formats, such as DVD+R, still returns an enumerator, and it is empty.
        // Null is the answer for an area other than 1.
        ASSERT_TRUE(formats);
        EXPECT_EQ(valuesOf(formats.get()), c.formats);
        EXPECT_FALSE(getFormats(medium(c.medium), 2)) << "only area 1 has formats";
    }
}

TEST_F(MmcFormattingTest, QuickFormatDescriptorIsMadeFromTheFullFormat) {
    open(FakeDisc::blank(Profile::dvdRwSequential));
    // The drive lists the full format (type 00h) only.
    m_fake.setVendorHandler(0x23, [](const ScsiRequest& request, ScsiResult& result) {
        // A 4-byte header gives the list length 16, two descriptors of 8 bytes. The first is the
        // current capacity: 00231000h blocks, type 01h for unformatted, 2048 bytes each. The
        // second is the full format: 00220000h blocks, type 00h, with 10h as its parameter.
        const std::vector<uint8_t> answer = {0,    0,    0,    16,   0x00, 0x23, 0x10,
                                             0x00, 0x01, 0,    0x08, 0x00, 0x00, 0x22,
                                             0x00, 0x00, 0x00, 0,    0,    0x10};
        const size_t n = std::min(answer.size(), request.data.size());
        std::copy_n(answer.begin(), n, request.data.begin());
        result.transferred = n;
        return true;
    });
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    // Starts as true, so that the false expected below must have been written by the call.
    bool formatted = true;
    ASSERT_TRUE(findQuickFormatDescriptor(medium(kDvdMinusRw), descriptor, capacity, formatted));
    // Block count and parameter are taken over from the full format, and only the type changes:
    // 15h sits in the upper six bits of byte 4, 15h << 2 = 54h. The capacity comes from the first
    // descriptor instead.
    EXPECT_EQ(descriptor, (FormatDescriptor{0x00, 0x22, 0x00, 0x00, 0x54, 0, 0, 0x10}));
    EXPECT_EQ(capacity, 0x00231000u);
    EXPECT_FALSE(formatted);
}

TEST_F(MmcFormattingTest, FormattingWaitsForTheDriveWithProgress) {
    struct Case {
        const char* name;
        FakeDisc disc;
        int medium;
        int flag;
        FormatDescriptor sent;
        Profile after;
    };
    // Splits a block count into the four big-endian bytes that open a format descriptor. With it
    // the expected bytes follow the fake's capacities and need no fixed numbers.
    const auto be = [](uint32_t v) {
        return std::array<uint8_t, 4>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8),
                                      uint8_t(v)};
    };
    const auto plus = be(traitsOf(Profile::dvdPlusRw).capacity);
    const auto ram = be(traitsOf(Profile::dvdRam).capacity);
    const auto bd = be(traitsOf(Profile::bdRe).capacity);
    FakeDisc stopped = FakeDisc::blank(Profile::dvdPlusRw);
    stopped.backgroundFormat = 1;
    // Byte 4 holds the format type shifted left by two: 54h is type 15h and 98h is type 26h, whose
    // final 1 asks for a restart. The 08h in the DVD-RAM row is part of 0800h, a block length of
    // 2048.
    const Case cases[] = {
        // Quick format to restricted overwrite: block count 0.
        {"DVD-RW",
         FakeDisc::blank(Profile::dvdRwSequential),
         kDvdMinusRw,
         0,
         {0, 0, 0, 0, 0x54, 0, 0, 0x10},
         Profile::dvdRwRestricted},
        {"DVD+RW restart",
         stopped,
         kDvdPlusRw,
         1,
         {plus[0], plus[1], plus[2], plus[3], 0x98, 0, 0, 1},
         Profile::dvdPlusRw},
        {"DVD-RAM",
         FakeDisc::blank(Profile::dvdRam),
         kDvdRam,
         0,
         {ram[0], ram[1], ram[2], ram[3], 0, 0, 0x08, 0},
         Profile::dvdRam},
        {"BD-RE",
         FakeDisc::unformatted(Profile::bdRe),
         kBdRe,
         0,
         {bd[0], bd[1], bd[2], bd[3], 0, 0, 0, 0},
         Profile::bdRe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.disc);
        // Formatting takes as long as a blanking in the fake, ten minutes on its clock. The check
        // at the end compares against this value.
        m_fake.setBlankTime(std::chrono::minutes(10));
        m_fake.setCommandTime(std::chrono::milliseconds(50));
        const auto chosen = firstFormat(medium(c.medium), c.flag);
        ASSERT_TRUE(chosen);
        std::vector<double> progress;
        const auto start = m_clock.now();
        ASSERT_TRUE(format(medium(c.medium), 1, chosen.get(),
                           [&](double percent) { progress.push_back(percent); }));
        const auto descriptor = m_fake.lastFormatDescriptor();
        // The size has to be settled first, because the comparison below walks as many bytes of
        // the expected descriptor as the drive received.
        ASSERT_EQ(descriptor.size(), 8u);
        EXPECT_TRUE(std::equal(descriptor.begin(), descriptor.end(), c.sent.begin()));
        // For DVD-RW the format also changes the profile, from sequential recording to restricted
        // overwrite. The other media keep theirs.
        EXPECT_EQ(m_fake.disc().profile, c.after);
        EXPECT_GE(m_clock.now() - start, std::chrono::minutes(10)) << "waited for the drive";
        EXPECT_FALSE(progress.empty());
    }
}

TEST_F(MmcFormattingTest, RefusedFormatIsSentOnceMoreForTheWholeMedium) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    const auto chosen = firstFormat(medium(kDvdPlusRw), 0);
    ASSERT_TRUE(chosen);
    // One refusal hits the first FORMAT UNIT, and the second is accepted. Its block count of
    // FFFFFFFFh replaces the capacity that was chosen.
    m_fake.addFault({0x04, 1, 1, FakeFault::sense, 0x05, 0x26, 0x00});
    ASSERT_TRUE(format(medium(kDvdPlusRw), 1, chosen.get(), {}));
    EXPECT_EQ(sent(0x04), 2);
    const auto descriptor = m_fake.lastFormatDescriptor();
    EXPECT_EQ(std::vector<uint8_t>(descriptor.begin(), descriptor.begin() + 4),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    // With the second attempt refused as well, the failure reaches the caller.
    m_fake.addFault({0x04, 1, 2, FakeFault::sense, 0x05, 0x26, 0x00});
    EXPECT_FALSE(format(medium(kDvdPlusRw), 1, chosen.get(), {}));
}

TEST_F(MmcFormattingTest, FinishFormatClosesOnlyAnOpenSession) {
    // The recorded disc has no open session, so the single query is enough to finish.
    open(FakeDisc::recorded(Profile::dvdRwSequential, 100));
    ASSERT_TRUE(finishFormat(medium(kDvdMinusRw), 1, {}));
    EXPECT_EQ(m_fake.trace().size(), 1u) << "only READ DISC INFORMATION";
    EXPECT_EQ(sent(0x5B), 0);

    open(FakeDisc::blank(Profile::dvdPlusRw));
    ASSERT_TRUE(finishFormat(medium(kDvdPlusRw), 1, {}));
    ASSERT_EQ(commandsWith(0x5B).size(), 1u);
    EXPECT_EQ(commandsWith(0x5B)[0][2], 2) << "close session";

    open(FakeDisc::blank(Profile::bdRe));
    // BD-RE has no session to close, and finishFormat succeeds without sending even the query.
    EXPECT_TRUE(finishFormat(medium(kBdRe), 1, {}));
    EXPECT_TRUE(m_fake.trace().empty());
}

TEST_F(MmcFormattingTest, TrackRecordsDescribeTheRecordableArea) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    AreaRecord record;
    ASSERT_TRUE(getTrackRecord(medium(kDvdPlusRw), 1, record));
    EXPECT_EQ(record.size, traitsOf(Profile::dvdPlusRw).capacity);
    EXPECT_EQ(record.end, record.size);
    EXPECT_EQ(record.blockSize, 2048u);
    EXPECT_EQ(record.f4 + record.f5 + record.f6 + record.f7, 4);
    // DVD+RW has just area 1, so any other number fails. The write-once disc further down behaves
    // differently: a missing track there succeeds with size 0.
    EXPECT_FALSE(getTrackRecord(medium(kDvdPlusRw), 2, record));

    // An unformatted DVD+RW still formatting in the background: its end is not known yet.
    FakeDisc running = FakeDisc::unformatted(Profile::dvdPlusRw);
    // The value 2 marks a background format that is still running, as opposed to the stopped one
    // with 1.
    running.backgroundFormat = 2;
    open(running);
    ASSERT_TRUE(getTrackRecord(medium(kDvdPlusRw), 1, record));
    EXPECT_EQ(record.f1, 1);
    EXPECT_EQ(record.f2, 1);
    EXPECT_EQ(record.end, 0u);
    EXPECT_EQ(record.f4, 1);

    open(FakeDisc::blank(Profile::dvdRwSequential));
    ASSERT_TRUE(getTrackRecord(medium(kDvdMinusRw), 1, record));
    EXPECT_EQ(record.end, 0u) << "the next writable address of the empty track";
    // Nothing is written yet, so the end is 0 while the size is already the whole capacity. On
    // DVD+RW and BD-RE both numbers are the capacity, as those can be written anywhere.
    EXPECT_EQ(record.size, traitsOf(Profile::dvdRwSequential).capacity);
    EXPECT_EQ(record.f6, 1);
    EXPECT_EQ(record.f5, 0);

    open(FakeDisc::blank(Profile::bdRe));
    ASSERT_TRUE(getTrackRecord(medium(kBdRe), 1, record));
    EXPECT_EQ(record.size, traitsOf(Profile::bdRe).capacity);
    EXPECT_EQ(record.end, record.size);

    // Every other medium: the track numbered like the area.
    open(FakeDisc::recorded(Profile::dvdPlusR, 5000));
    ASSERT_TRUE(getTrackRecord(medium(kDvdPlusR), 1, record));
    EXPECT_EQ(record.start, 0u);
    EXPECT_EQ(record.size, 5000u);
    EXPECT_EQ(record.end, 5000u);
    EXPECT_EQ(record.f3 + record.f4, 2);
    ASSERT_TRUE(getTrackRecord(medium(kDvdPlusR), 7, record)) << "no such track";
    EXPECT_EQ(record.size, 0u);
}

TEST_F(MmcFormattingTest, DvdRamAreaEndCarriesIntoSixtyFourBits) {
    // Random Writable with last LBA FFFFFFFFh (the context reads the features once).
    m_fake.setVendorHandler(0x46, [](const ScsiRequest& request, ScsiResult& result) {
        // An 8-byte header and a 16-byte descriptor make 24 bytes, hence the data length 24 - 4 =
        // 20. The descriptor is feature 0020h: its last address goes into bytes 12 to 15, and the
        // 08h in byte 18 makes the block size 0800h = 2048.
        std::vector<uint8_t> answer(8 + 16, 0);
        answer[3] = 20;
        answer[7] = 0x12;
        answer[9] = 0x20;
        answer[10] = 0x05;
        answer[11] = 12;
        std::fill_n(answer.begin() + 12, 4, 0xFF);
        answer[18] = 0x08;
        // The header may be asked for alone before the whole answer, so no more is copied than the
        // request has room for.
        const size_t n = std::min(answer.size(), request.data.size());
        std::copy_n(answer.begin(), n, request.data.begin());
        result.transferred = n;
        return true;
    });
    // The disc is opened after the handler is in place, so no other feature answer can have been
    // kept before.
    open(FakeDisc::blank(Profile::dvdRam));
    AreaRecord record;
    ASSERT_TRUE(getTrackRecord(medium(kDvdRam), 1, record));
    // The size is the last address plus one, FFFFFFFFh + 1. In 32 bits that sum would wrap to 0.
    EXPECT_EQ(record.size, 0x100000000ull);
    EXPECT_EQ(record.end, 0x100000000ull);
    EXPECT_EQ(record.f3, 1);
    EXPECT_EQ(record.f4, 1);
}

}  // namespace
