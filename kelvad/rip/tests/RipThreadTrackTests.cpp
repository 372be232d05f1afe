// The ripping thread over tracks a real disc seldom has: none with a stream, none of any
// length, none selected, an output folder that cannot be made.

#include <gtest/gtest.h>

#include "kelvad/rip/tests/RipThreadTestSupport.h"
#include "vorx/Interface.h"

namespace riptest {
namespace {

// A stream of no bytes.
class CEmptyStream final
    : public vorx::CThreadSafeInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    uint32_t Read(void*, uint32_t) override { return 0; }
    bool IsEnd() override { return true; }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return 0; }
    bool ReadExact(void*, uint32_t length) override { return length == 0; }
    bool Skip(uint32_t length) override { return length == 0; }
    uint64_t GetSize() override { return 0; }
    bool Rewind() override { return true; }
};

// A track of no length whose stream is empty.
class CEmptyTrack final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDiscTrack, vorx::kIdAudioDiscTrack> {
public:
    explicit CEmptyTrack(std::int32_t number) : m_number(number) {}
    int32_t GetNumber() override { return m_number; }
    int64_t GetStart() override { return 0; }
    int64_t GetLength() override { return 0; }
    int64_t GetPregap() override { return 0; }
    void GetLengthMsf(int32_t* m, int32_t* s, int32_t* f) override { *m = *s = *f = 0; }
    bool IsListedForRipping() override { return true; }
    vorx::IReadStream* CreateReadingStream() override { return new CEmptyStream; }
    uint64_t GetByteSize() override { return 0; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }

private:
    std::int32_t m_number;
};

class CEmptyDisc final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDisc, vorx::kIdAudioDisc> {
public:
    int32_t GetTrackCount() override { return 2; }
    vorx::IAudioDiscTrack* GetTrack(int32_t number) override {
        return number >= 1 && number <= 2 ? new CEmptyTrack(number) : nullptr;
    }
    vorx::IAudioDiscTrack* GetTrackAt(int32_t index) override { return GetTrack(index + 1); }
    int32_t GetFirstTrackKind() override { return 0; }
    vorx::IReadSpeedControl* GetReadSpeedControl() override { return nullptr; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }
};

using RipThreadTrackTest = RipThreadFixture;

// Tracks of no length count as done: empty files, progress at its end, no division by zero.
TEST_F(RipThreadTrackTest, TracksOfNoLengthCountAsDone) {
    const auto disc = vorx::Ref<vorx::IAudioDisc>::adopt(new CEmptyDisc);
    context->SetDisc(disc.get());
    context->SetOutputPath(wide(m_out) + u"/");
    context->SetFormat(kRipFormatWav);
    ASSERT_TRUE(Rip()) << errorText;
    EXPECT_TRUE(stdfs::exists(OutputFile(0)));
    EXPECT_TRUE(stdfs::exists(OutputFile(1)));
    EXPECT_TRUE(wavData(OutputFile(1)).empty());
    ASSERT_FALSE(threadHost->Progress().empty());
    EXPECT_EQ(threadHost->Progress().back(), 100);
    context->Reset();
}

// A track the engine gives no stream (or no reader) for fails the rip, naming the track.
TEST_F(RipThreadTrackTest, ATrackWithoutStreamOrReaderFailsTheRip) {
    const vorx::Ref<vorx::IAudioDisc> noStreams = CTestDisc::audio(2);
    context->SetDisc(noStreams.get());
    context->SetOutputPath(wide(m_out) + u"/");
    context->SetFormat(kRipFormatWav);
    context->GetTrack(0).SetSelected(false);
    EXPECT_FALSE(Rip());
    EXPECT_EQ(errorText, "Track 2 could not be read from the disc.");
    context->Reset();

    InsertCd({75, 75});
    threadHost->noReader = true;
    EXPECT_FALSE(Rip());
    EXPECT_EQ(errorText, "Track 1 could not be read from the disc.");
    EXPECT_FALSE(stdfs::exists(OutputFile(0)));
}

TEST_F(RipThreadTrackTest, NothingSelectedSucceedsWithoutPlaylist) {
    InsertCd({75});
    context->GetTrack(0).SetSelected(false);
    context->SetPlaylistExtension(u".m3u");
    EXPECT_TRUE(Rip()) << errorText;
    EXPECT_TRUE(playlist.empty());
    EXPECT_FALSE(stdfs::exists(OutputFile(0)));
}

TEST_F(RipThreadTrackTest, AnOutputFolderThatCannotBeMadeReadsNothing) {
    InsertCd({75});
    tooltest::writeFile(m_folder / "blocked", std::string_view("a file, not a folder"));
    context->SetOutputPath(wide(m_folder / "blocked" / "Music") + u"/");
    EXPECT_FALSE(Rip());
    EXPECT_EQ(errorText, "Could not create output folder.");
    EXPECT_TRUE(threadHost->Progress().empty());
}

// The stored read speed goes to the drive before the first track; Auto (0), which the drive
// has, leaves it untouched.
TEST_F(RipThreadTrackTest, TheReadSpeedGoesToTheDriveOnlyWhenItDiffers) {
    InsertCd({75});
    struct Case {
        std::int32_t speed;
        bool sent;
    };
    for (const Case c : {Case{0, false}, Case{8, true}}) {
        SCOPED_TRACE(c.speed);
        stdfs::remove_all(m_out);
        context->SetReadSpeed(c.speed);
        m_fake.clearTrace();
        ASSERT_TRUE(Rip()) << errorText;
        bool sent = false;
        for (const auto& entry : m_fake.trace()) {
            sent = sent || (!entry.cdb.empty() && entry.cdb[0] == 0xBB);
        }
        EXPECT_EQ(sent, c.sent);
    }
}

// The run report names WMA files' format "wma" and every other format "wav".
TEST(RipReport, FormatNamesOfTheWriteErrorEntry) {
    for (const auto& [format, name] : {std::pair{kRipFormatWma, "wma"},
                                       {kRipFormatWav, "wav"},
                                       {kRipFormatMp3, "wav"},
                                       {kRipFormatFlac, "wav"},
                                       {kRipFormatOgg, "wav"},
                                       {kRipFormatOpus, "wav"}}) {
        const TiXmlElement entry =
            makeRipWriteErrorElement(SRipWriteError{format, u"/m/a.x", 22050, 1, 0.7});
        const TiXmlElement* const settings = entry.FirstChildElement("tw:audio-encoding-settings");
        ASSERT_NE(settings, nullptr);
        EXPECT_STREQ(settings->Attribute("format"), name);
        EXPECT_STREQ(settings->Attribute("quality"), "0.7");
        EXPECT_EQ(isRipWmaFormat(format), format == kRipFormatWma);
    }
}

}  // namespace
}  // namespace riptest
