// Audio CDs in the fake drive, loaded from a CUE/BIN pair with CD-Text: the engine's audio
// disc lists the tracks with their pregaps and texts, its reading streams give the pair's
// tracks back, and its read speed goes to the drive.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vorx/engine/AudioDisc.h"
#include "vorx/engine/CdText.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeTrack;
using platform::scsi::fake::Profile;
using vorx::Ref;

// Bytes in one raw CD audio block: 588 stereo samples of 16 bits, 588 * 4 = 2352.
constexpr size_t kFrame = 2352;

// Takes over the caller's reference. A null string object and a null text both give "", so the
// checks cannot tell a missing text from an empty one.
std::string narrow(vorx::IString* text) {
    const Ref<vorx::IString> held = Ref<vorx::IString>::adopt(text);
    return held && held->GetText() ? held->GetText() : "";
}

// Bitwise CRC-16 with polynomial 1021h, high bit first, starting at 0 and inverted at the end as
// CD-Text packs require. Sixteen zero bytes therefore give FFFFh, not 0.
uint16_t cdTextCrc(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    return static_cast<uint16_t>(~crc);
}

// The CD-Text packs of one kind (80h titles, 81h performers) of texts by track (0 the disc),
// as a disc's lead-in carries them: the strings one after the other, 12 bytes a pack.
void appendPacks(std::vector<uint8_t>& packs, uint8_t type, const std::map<int, std::string>& texts,
                 uint8_t& sequence) {
    std::vector<std::pair<int, char>> chars;  // the track each byte's string belongs to
    // The map iterates in ascending track order, so the disc's own text (0) comes first. Each
    // string keeps its terminating zero, the only thing that separates it from the next one.
    for (const auto& [track, text] : texts) {
        for (const char c : text) {
            chars.emplace_back(track, c);
        }
        chars.emplace_back(track, '\0');
    }
    for (size_t at = 0; at < chars.size(); at += 12) {
        // The track byte names the string that the pack's first character belongs to, even if
        // another begins further on. "Album" and its zero take 6 bytes, so the next title's first
        // 6 characters share pack 0, and pack 1 starts in the middle of that title. Bytes not set
        // here stay zero and pad the last pack.
        uint8_t pack[18] = {type, static_cast<uint8_t>(chars[at].first), sequence++, 0};
        for (size_t i = 0; i < 12 && at + i < chars.size(); ++i) {
            pack[4 + i] = static_cast<uint8_t>(chars[at + i].second);
        }
        // The checksum covers the 4 header bytes and 12 text bytes, and is stored high byte first.
        const uint16_t crc = cdTextCrc(pack, 16);
        pack[16] = static_cast<uint8_t>(crc >> 8);
        pack[17] = static_cast<uint8_t>(crc);
        packs.insert(packs.end(), pack, pack + 18);
    }
}

// A CD second has 75 frames, so 00:11:45 gives 11 * 75 + 45 = 870. Fields that do not parse stay
// 0.
int msfFrames(const std::string& msf) {
    int m = 0, s = 0, f = 0;
    std::sscanf(msf.c_str(), "%d:%d:%d", &m, &s, &f);
    return (m * 60 + s) * 75 + f;
}

// A pressed audio CD of a CUE sheet over one BIN: TRACK, INDEX 00 and 01 give the tracks
// (INDEX 01 their start, their end the next track's INDEX 00 or 01), TITLE and PERFORMER the
// CD-Text. A first track whose INDEX 01 is after block 0 holds audio before it.
FakeDisc discOfCueBin(const std::string& cue, size_t binBytes) {
    FakeDisc disc = FakeDisc::audioCd({});
    std::map<int, std::string> titles;
    std::map<int, std::string> performers;
    std::vector<std::pair<int, int>> starts;  // INDEX 00 (or 01) and INDEX 01 per track
    // Stays 0 until the first TRACK line, so a TITLE or PERFORMER above it is filed as the disc's
    // own text.
    int track = 0;
    std::istringstream lines(cue);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "TRACK") {
            words >> track;
            // -1 marks an index the sheet has not given; a track without INDEX 00 keeps it, and
            // the end calculation below then falls back to INDEX 01.
            starts.emplace_back(-1, -1);
        } else if (key == "INDEX") {
            // An INDEX line must follow a TRACK line, because it fills the last entry of starts.
            int index = 0;
            std::string msf;
            words >> index >> msf;
            (index == 0 ? starts.back().first : starts.back().second) = msfFrames(msf);
        } else if (key == "TITLE" || key == "PERFORMER") {
            const size_t open = line.find('"');
            const std::string text = line.substr(open + 1, line.rfind('"') - open - 1);
            (key == "TITLE" ? titles : performers)[track] = text;
        }
    }
    const auto binBlocks = static_cast<int>(binBytes / kFrame);
    for (size_t i = 0; i < starts.size(); ++i) {
        // A pause before the next track belongs to neither track's length. With the next INDEX 00
        // at 00:09:45 (block 720) and this track starting at block 300, the length is 420, even
        // though the next INDEX 01 is at 870. The last track runs to the end of the BIN.
        const int end = i + 1 < starts.size() ? (starts[i + 1].first >= 0 ? starts[i + 1].first
                                                                          : starts[i + 1].second)
                                              : binBlocks;
        disc.tracks.push_back(FakeTrack{static_cast<uint32_t>(starts[i].second),
                                        static_cast<uint32_t>(end - starts[i].second), 1, true,
                                        true});
    }
    disc.nextTrackStart = static_cast<uint32_t>(binBlocks);
    // One counter runs through both kinds, so the performer packs continue the numbering of the
    // title packs.
    uint8_t sequence = 0;
    appendPacks(disc.cdText, 0x80, titles, sequence);
    appendPacks(disc.cdText, 0x81, performers, sequence);
    return disc;
}

// Test sound whose blocks differ from their neighbours: the same offset one block later is higher
// by 48 * (7 + seed) + 1 modulo 256, 81 for seed 0. That amount is odd and so never 0, which makes
// a stream that starts one block off fail the comparison.
std::vector<uint8_t> binOf(size_t blocks, int seed) {
    std::vector<uint8_t> bin(blocks * kFrame);
    for (size_t i = 0; i < bin.size(); ++i) {
        bin[i] = static_cast<uint8_t>(i * (7 + seed) + i / kFrame);
    }
    return bin;
}

// What one listed track must report. Start, length and pregap count blocks, and start is the
// track's INDEX 01.
struct ExpectedTrack {
    int32_t number;
    int64_t start, length, pregap;
    std::string title, performer;
};

// A CUE sheet with the BIN size in blocks and the expected answers. The size must reach past the
// last INDEX 01, since it sets the last track's end; firstKind is 1 when audio precedes track 1
// and 0 otherwise.
struct DiscCase {
    std::string cue;
    size_t blocks;
    int32_t firstKind;
    std::string title, performer;
    std::vector<ExpectedTrack> tracks;
};

class AudioDiscTest : public FakeDriveFixture {
protected:
    // Loads the case's CUE/BIN into the drive and checks what the engine's audio disc says.
    void check(const DiscCase& c) {
        const std::vector<uint8_t> bin = binOf(c.blocks, static_cast<int>(c.blocks % 7));
        const auto drive = attachDrive(discOfCueBin(c.cue, bin.size()), FakeDriveKind::cdWriter);
        // The disc built from the sheet carries only layout and texts; the sound has to be put
        // into the fake drive before the streams are read.
        m_fake.writeRawBlocks(0, bin);
        const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        auto audio = Ref<vorx::IAudioDisc>::adopt(
            vorx::engine::CAudioDisc_Impl::create(disc.get(), m_engine.get()));
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->GetFirstTrackKind(), c.firstKind);
        EXPECT_EQ(narrow(audio->GetTitle()), c.title);
        EXPECT_EQ(narrow(audio->GetPerformer()), c.performer);
        ASSERT_EQ(audio->GetTrackCount(), static_cast<int32_t>(c.tracks.size()));
        for (size_t i = 0; i < c.tracks.size(); ++i) {
            const ExpectedTrack& e = c.tracks[i];
            SCOPED_TRACE(e.number);
            auto track =
                Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrackAt(static_cast<int32_t>(i)));
            ASSERT_TRUE(track);
            // Lookup by number and by position must give the same object. The two differ by one on
            // an ordinary disc, where position 0 is track 1, but agree when a hidden track 0 is
            // listed.
            EXPECT_EQ(Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrack(e.number)).get(),
                      track.get());
            EXPECT_EQ(track->GetNumber(), e.number);
            EXPECT_EQ(track->GetStart(), e.start);
            EXPECT_EQ(track->GetLength(), e.length);
            EXPECT_EQ(track->GetPregap(), e.pregap);
            EXPECT_TRUE(track->IsListedForRipping());
            EXPECT_EQ(track->GetByteSize(), static_cast<uint64_t>(e.length) * kFrame);
            int32_t m = 0, s = 0, f = 0;
            track->GetLengthMsf(&m, &s, &f);
            // The time is a plain length without the two-second lead-in offset: 420 blocks are
            // 0:05:45.
            EXPECT_EQ((m * 60 + s) * 75 + f, e.length);
            EXPECT_EQ(narrow(track->GetTitle()), e.title);
            EXPECT_EQ(narrow(track->GetPerformer()), e.performer);
            // The reading stream, through the manager's buffered reader, is the track in the
            // BIN.
            auto stream = Ref<vorx::IReadStream>::adopt(track->CreateReadingStream());
            ASSERT_TRUE(stream);
            auto reader =
                Ref<vorx::IBufferedReader>::adopt(m_engine->CreateBufferedReader(stream.get()));
            // The 100 spare bytes ask for more than the track holds, so a stream running on into
            // the next track would return too many bytes.
            std::vector<uint8_t> got(static_cast<size_t>(e.length) * kFrame + 100);
            EXPECT_EQ(reader->Read(got.data(), static_cast<uint32_t>(got.size())),
                      static_cast<uint32_t>(e.length) * kFrame);
            // A short read alone could also mean an error; the end flag, the clear failure flag
            // and a following read of 0 bytes show a regular end.
            EXPECT_TRUE(reader->IsEnd());
            EXPECT_FALSE(reader->HasFailed());
            EXPECT_EQ(reader->Read(got.data(), 10), 0u);
            EXPECT_TRUE(std::equal(bin.begin() + e.start * kFrame,
                                   bin.begin() + (e.start + e.length) * kFrame, got.begin()));
            // The reader has used the stream up, so this shows that Rewind returns to the track's
            // first block rather than to the start of the disc.
            ASSERT_TRUE(stream->Rewind());
            std::vector<uint8_t> first(kFrame);
            EXPECT_TRUE(stream->ReadExact(first.data(), kFrame));
            EXPECT_TRUE(std::equal(first.begin(), first.end(), bin.begin() + e.start * kFrame));
        }
        // No case has a track 7, and a negative position must be refused; both answer null.
        EXPECT_EQ(audio->GetTrack(7), nullptr);
        EXPECT_EQ(audio->GetTrackAt(-1), nullptr);
    }
};

TEST_F(AudioDiscTest, PausesAndTextsOfACueBinDisc) {
    // Covers a track with a pause in the BIN and one without. Track 3's pause runs from block 720
    // to 870, giving pregap 150. Track 1 also has 150, although its INDEX 01 is block 0: the
    // standard two seconds before the program area count. The third title has 23 characters and so
    // spans several packs.
    check(
        {"TITLE \"Tarnwell Sessions\"\nPERFORMER \"The Testers\"\nFILE \"a.bin\" BINARY\n"
         "  TRACK 01 AUDIO\n    TITLE \"Opening\"\n    PERFORMER \"Ann\"\n"
         "    INDEX 01 00:00:00\n"
         "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    PERFORMER \"Ben\"\n"
         "    INDEX 01 00:04:00\n"
         "  TRACK 03 AUDIO\n    TITLE \"Third and longest title\"\n    PERFORMER \"Cy\"\n"
         "    INDEX 00 00:09:45\n    INDEX 01 00:11:45\n",
         300 + 420 + 150 + 330,
         0,
         "Tarnwell Sessions",
         "The Testers",
         {{1, 0, 300, 150, "Opening", "Ann"},
          {2, 300, 420, 0, "Second", "Ben"},
          {3, 870, 330, 150, "Third and longest title", "Cy"}}});
}

// Audio in the first track's pregap is track 0.
TEST_F(AudioDiscTest, AHiddenTrackBeforeTheFirst) {
    // INDEX 01 at 00:06:00 is block 450, so blocks 0 to 449 become track 0 and track 1 reports no
    // pregap. Track 0 keeps an empty title although text 0 exists, because that text names the
    // disc. The sheet has no performers, so no performer packs are made.
    check(
        {"TITLE \"Hidden\"\nFILE \"b.bin\" BINARY\n  TRACK 01 AUDIO\n    TITLE \"After\"\n"
         "    INDEX 00 00:00:00\n    INDEX 01 00:06:00\n  TRACK 02 AUDIO\n"
         "    INDEX 01 00:10:20\n",
         450 + 320 + 300,
         1,
         "Hidden",
         "",
         {{0, 0, 450, 150, "", ""}, {1, 450, 320, 0, "After", ""}, {2, 770, 300, 0, "", ""}}});
}

TEST_F(AudioDiscTest, ReadSpeedsGoToTheDrive) {
    const auto drive = attachDrive(FakeDisc::audioCd({300, 300}), FakeDriveKind::cdWriter);
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    // The engine's disc hands out its audio disc.
    auto audio = Ref<vorx::IAudioDisc>::adopt(
        static_cast<vorx::IAudioDisc*>(disc->GetInfoObject(vorx::kInfoAudio, vorx::kIdAudioDisc)));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->GetTrackCount(), 2);
    // The audio info object asked for under an interface it does not have gives null.
    EXPECT_EQ(disc->GetInfoObject(vorx::kInfoAudio, vorx::kIdDisc), nullptr);
    auto speeds = Ref<vorx::IReadSpeedControl>::adopt(audio->GetReadSpeedControl());
    ASSERT_TRUE(speeds);
    // rfind from position 0 that returns 0 is a test for the prefix.
    EXPECT_EQ(narrow(speeds->GetDriveId()).rfind("TARNWELL", 0), 0u);
    EXPECT_EQ(speeds->GetSpeed(), 0);
    auto offered = Ref<vorx::IEnum>::adopt(speeds->GetSpeeds());
    ASSERT_GT(offered->GetCount(), 0);
    // Starting at 0 also requires the first factor to be positive; the strict comparison below
    // rules out duplicates.
    int32_t previous = 0;
    while (offered->HasMore()) {
        auto speed = Ref<vorx::IReadSpeed>::adopt(
            static_cast<vorx::IReadSpeed*>(offered->Next(vorx::kIdReadSpeed)));
        ASSERT_TRUE(speed);
        EXPECT_GT(speed->GetFactor(), previous);
        previous = speed->GetFactor();
    }
    struct Case {
        int32_t factor;
        uint16_t kbps;  // SET CD SPEED's read speed
    };
    // Single speed counts as 176 KB/s, so factor 8 must send 1408. Factor 0 asks for the highest
    // speed, sent as FFFFh; factor 24 after it shows that a fixed speed can be set again.
    for (const Case c : {Case{8, 8 * 176}, Case{0, 0xFFFF}, Case{24, 24 * 176}}) {
        SCOPED_TRACE(c.factor);
        // Drops earlier commands, so that only those caused by this SetSpeed are examined.
        m_fake.clearTrace();
        ASSERT_TRUE(speeds->SetSpeed(c.factor));
        EXPECT_EQ(speeds->GetSpeed(), c.factor);
        bool seen = false;
        for (const auto& entry : m_fake.trace()) {
            // BBh is SET CD SPEED, with the read speed in bytes 2 and 3, high byte first: 1408
            // arrives as 05h 80h.
            if (entry.cdb.size() >= 4 && entry.cdb[0] == 0xBB) {
                seen = true;
                EXPECT_EQ(entry.cdb[2] << 8 | entry.cdb[3], c.kbps);
            }
        }
        // Without this, a SetSpeed that sent no command would pass, as the loop would have nothing
        // to compare.
        EXPECT_TRUE(seen);
    }
}

// A mixed-mode disc: its data track is not listed for ripping and counts 2048-byte blocks.
TEST_F(AudioDiscTest, ADataTrackIsNotListedForRipping) {
    FakeDisc mixed = FakeDisc::audioCd({400, 300});
    mixed.tracks[0].audio = false;
    mixed.tracks[0].raw = false;
    // Leaves a gap of 150 blocks after the 400-block data track, which moves the audio track to
    // 550 and must show up as its pregap.
    mixed.tracks[1].start += 150;
    const auto drive = attachDrive(mixed, FakeDriveKind::cdWriter);
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    auto audio = Ref<vorx::IAudioDisc>::adopt(
        vorx::engine::CAudioDisc_Impl::create(disc.get(), m_engine.get()));
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->GetTrackCount(), 2);
    EXPECT_EQ(audio->GetFirstTrackKind(), 0);
    auto data = Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrack(1));
    auto sound = Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrack(2));
    EXPECT_FALSE(data->IsListedForRipping());
    EXPECT_EQ(data->GetByteSize(), 400u * 2048);
    EXPECT_TRUE(sound->IsListedForRipping());
    EXPECT_EQ(sound->GetStart(), 550);
    EXPECT_EQ(sound->GetPregap(), 150);
}

TEST(CdText, PacksOfTitlesAndPerformers) {
    std::vector<uint8_t> packs;
    uint8_t sequence = 0;
    // Track 1's title crosses pack borders, so the parser has to join its pieces; the single tab
    // for track 2 stands for the text of the track before.
    appendPacks(packs, 0x80, {{0, "Album"}, {1, "A title longer than one pack"}, {2, "\t"}},
                sequence);
    appendPacks(packs, 0x81, {{0, "Band"}, {2, "Solo"}}, sequence);
    // A double-byte pack and one of another kind are left out.
    std::vector<uint8_t> other(18, 0);
    other[0] = 0x80;
    // The top bit of the fourth byte marks double-byte text, so this pack must not disturb the
    // titles although its kind is 80h.
    other[3] = 0x80;
    other[4] = 'X';
    packs.insert(packs.end(), other.begin(), other.end());
    const vorx::engine::CdTexts texts = vorx::engine::parseCdText(packs);
    EXPECT_EQ(texts.titles.at(0), "Album");
    EXPECT_EQ(texts.titles.at(1), "A title longer than one pack");
    EXPECT_EQ(texts.titles.at(2), "A title longer than one pack");  // a tab repeats
    EXPECT_EQ(texts.performers.at(0), "Band");
    // "Band" and "Solo" with their zeros fill 10 bytes of a single pack that names only track 0.
    // The parser counts on from there at each zero, so "Solo" lands on track 1 although it was
    // given for track 2.
    EXPECT_EQ(texts.performers.at(1), "Solo");  // strings follow track by track
    EXPECT_TRUE(vorx::engine::parseCdText({}).titles.empty());
}

}  // namespace
