// Audio projects of files in any format: their tracks decoded through the media framework, the
// suite's CD-audio filter, the normaliser and the equalizer; written to CUE/BIN (read back by
// bchunk and measured by FFmpeg) and onto a fake CD-R.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kelvad/audio/Convert2CDAFilter.h"
#include "kuv2/ffmpeg/tests/MediaFixtures.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "sonmarek/LoudnessAnalyser.h"
#include "sonmarek/tests/LoudnessPeer.h"
#include "vorx/Component.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/Writer.h"
#include "vorx/engine/AudioFilters.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/DecodedSoundStream.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;
using namespace vorx::engine;

constexpr size_t kFrame = 2352;

const stdfs::path& audioFixtures() {
    static const stdfs::path folder =
        kuv2test::sharedFixtures(AUDIO_FIXTURE_SCRIPT, "engine-audio-fixtures-", "s51.flac",
                                 {"sox", "flac", "oggenc", "lame", "ffmpeg", "bchunk"});
    return folder;
}

// The sources of the project and the pause after each (seconds, -1 the standard two).
const std::vector<std::string> kFiles = {"mp3.mp3",    "flac.flac", "vorbis48.ogg",
                                         "mono22.wav", "s51.flac",  "flac48.flac"};
const std::vector<double> kPauses = {0.0, -1.0, 5.0, -1.0, -1.0, -1.0};

Ref<vorx::IString> urlOf(const stdfs::path& path) {
    return Ref<vorx::IString>::adopt(
        vorx::makeNarrowText(fileLocatorOf(std::string_view(path.string())).c_str(), -1));
}

// The file decoded straight to CD audio by the media framework.
std::string decodedCDAudio(const stdfs::path& path) {
    std::optional<CDecodedAudio> audio = CDecodedAudio::open(path.string(), {});
    EXPECT_TRUE(audio) << path;
    if (!audio) {
        return {};
    }
    auto stream = Ref<CDecodedSoundStream>::adopt(CDecodedSoundStream::create(std::move(*audio)));
    std::string bytes(stream->GetSize(), '\0');
    EXPECT_TRUE(stream->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

std::string wavePcm(const stdfs::path& path) {
    const std::vector<uint8_t> pcm = loudnesstest::wavData(path);
    return {pcm.begin(), pcm.end()};
}

// Offset of the first byte where a and b differ, or npos.
size_t firstDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return a.size() == b.size() ? std::string::npos : n;
}

class AudioFileTracksTest : public FakeDriveFixture {
protected:
    void SetUp() override {
        FakeDriveFixture::SetUp();
        if (audioFixtures().empty()) {
            GTEST_SKIP() << "the tools that make the audio fixtures are missing";
        }
        const auto registry =
            vorx::query<vorx::IPluginRegistry>(m_engine.get(), vorx::kIdPluginRegistry);
        ASSERT_TRUE(registry);
        dynamic_cast<vorx::CPluginRegistry*>(registry.get())
            ->AddFilterPlugin(new CConvert2CDA_Filter_Impl_irr(false));
    }

    // A project of the fixture files with their pauses; add gives each track its filters.
    Ref<CAudioProject_Impl> project(
        const std::vector<std::string>& files, const std::vector<double>& pauses,
        const std::function<void(size_t, vorx::IAudioTrack*)>& add = {}) {
        auto p = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(m_engine.get()));
        for (size_t i = 0; i < files.size(); ++i) {
            auto track = Ref<vorx::IAudioTrack>::adopt(
                p->InsertTrack(-1, urlOf(audioFixtures() / files[i]).get()));
            EXPECT_TRUE(track) << files[i];
            if (!track) {
                continue;
            }
            track->SetPause(pauses[i]);
            if (add) {
                add(i, track.get());
            }
        }
        return p;
    }

    // The project as CUE/BIN, its tracks as bchunk gives them back; cue gets the sheet.
    std::vector<std::string> cueBinTracks(CAudioProject_Impl* p, size_t count,
                                          std::string* cue = nullptr) {
        const auto serializer =
            Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(m_engine.get()));
        const auto format = Ref<vorx::IFileFormat>::adopt(
            serializer->FindFileFormat(projecttest::text(kFormatCueBin).get()));
        const stdfs::path cuePath = m_dir.path / "sound.cue";
        EXPECT_TRUE(serializer->Save(static_cast<vorx::IProject*>(p), urlOf(cuePath).get(),
                                     format.get(), 0));
        EXPECT_EQ(tooltest::run("cd " + tooltest::quote(m_dir.path) +
                                " && bchunk -w sound.bin sound.cue out > bchunk.log 2>&1"),
                  0);
        if (cue) {
            *cue = tooltest::readFile<std::string>(cuePath);
        }
        std::vector<std::string> tracks;
        for (size_t i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "out%02zu.wav", i + 1);
            tracks.push_back(wavePcm(m_dir.path / name));
        }
        return tracks;
    }

    tooltest::TempDir m_dir{"audio-file-tracks"};
};

// Every source's track is its sound as the media framework decodes it to CD audio, exactly,
// then silence to the whole frame (and the padding of the conversion's last block); the
// pauses stand in the sheet; the same project on a CD-R reads back as in the image.
TEST_F(AudioFileTracksTest, TracksOfEveryFormatAreTheirDecodedSound) {
    const auto p = project(kFiles, kPauses);
    std::string cue;
    const std::vector<std::string> tracks = cueBinTracks(p.get(), kFiles.size(), &cue);
    for (size_t i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i]);
        const std::string expected = decodedCDAudio(audioFixtures() / kFiles[i]);
        ASSERT_GE(tracks[i].size(), expected.size());
        EXPECT_EQ(tracks[i].size() % kFrame, 0u);
        EXPECT_EQ(firstDifference(tracks[i].substr(0, expected.size()), expected),
                  std::string::npos);
        // Then silence: the rest of the last frame, or up to the shortest track of four
        // seconds; nothing more.
        EXPECT_EQ(tracks[i].find_first_not_of('\0', expected.size()), std::string::npos);
        EXPECT_EQ(tracks[i].size(),
                  std::max<size_t>((expected.size() + kFrame - 1) / kFrame, 300) * kFrame);
        if (kFiles[i] == "flac48.flac") {
            // 7.0 s at 48 kHz are 308,700 frames at 44.1 kHz: 525 whole sectors.
            EXPECT_EQ(tracks[i].size() / kFrame, 525u);
        }
    }
    // The pause after a track is the pregap of the next one: 0, 2 and 5 seconds.
    EXPECT_EQ(cue.find("TRACK 02 AUDIO\r\n    PREGAP"), std::string::npos) << cue;
    EXPECT_NE(cue.find("TRACK 03 AUDIO\r\n    PREGAP 00:02:00"), std::string::npos) << cue;
    EXPECT_NE(cue.find("TRACK 04 AUDIO\r\n    PREGAP 00:05:00"), std::string::npos) << cue;
    EXPECT_NE(cue.find("TRACK 05 AUDIO\r\n    PREGAP 00:02:00"), std::string::npos) << cue;

    // The same disc at once onto a CD-R: each track's frames as in the image, its pregap
    // silence.
    const auto drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter, "CDD2600");
    auto writer = Ref<vorx::IWriter>::adopt(CreateWriter(m_engine.get()));
    writer->SetDrive(drive.get());
    auto options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    options->SetInt(vorx::kOptionWriteMode, vorx::kWriteDiscAtOnceFinalize);
    writer->SetOptions(options.get());
    ASSERT_TRUE(writer->CreateDiscImage(p.get()));
    ASSERT_TRUE(writer->Write()) << ::testing::PrintToString(m_feedback->messageIds());
    const auto disc = m_fake.disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    ASSERT_EQ(disc.tracks.size(), kFiles.size());
    const uint32_t pregaps[] = {150, 0, 150, 375, 150, 150};
    for (size_t i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i]);
        const auto blocks = static_cast<uint32_t>(tracks[i].size() / kFrame);
        const std::vector<uint8_t> back = m_fake.readRawBlocks(disc.tracks[i].start, blocks);
        EXPECT_EQ(firstDifference(std::string(back.begin(), back.end()), tracks[i]),
                  std::string::npos)
            << back.size() << " " << tracks[i].size() << " start " << disc.tracks[i].start;
        if (i > 0 && pregaps[i] > 0) {
            const std::vector<uint8_t> gap =
                m_fake.readRawBlocks(disc.tracks[i].start - pregaps[i], pregaps[i]);
            EXPECT_TRUE(std::all_of(gap.begin(), gap.end(), [](uint8_t b) { return b == 0; }));
            EXPECT_EQ(disc.tracks[i].start,
                      disc.tracks[i - 1].start + tracks[i - 1].size() / kFrame + pregaps[i]);
        }
    }
}

// The normaliser brings each track to the level (89 dB: -18 LUFS) as FFmpeg measures it; our
// analyser agrees with FFmpeg on the tracks before; the flat equalizer changes nothing.
TEST_F(AudioFileTracksTest, NormaliserReachesTheLevelAndTheFlatEqualizerIsIdentity) {
    const std::vector<std::string> files = {"mp3.mp3", "vorbis48.ogg", "mono22.wav"};
    const std::vector<double> pauses = {0.0, 0.0, 0.0};
    const std::vector<std::string> plain = cueBinTracks(project(files, pauses).get(), 3);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const stdfs::path wav = m_dir.path / ("plain" + std::to_string(i) + ".wav");
        char name[16];
        std::snprintf(name, sizeof name, "out%02zu.wav", i + 1);
        stdfs::rename(m_dir.path / name, wav);
        const std::optional<double> reference = loudnesstest::ffmpegLoudness(wav);
        ASSERT_TRUE(reference);
        CNormalizeAnalysator analyser;
        ASSERT_EQ(analyser.Init(44100, 2, 16), 0);
        ASSERT_EQ(analyser.Process(plain[i].data(), static_cast<uint32_t>(plain[i].size())), 0);
        ASSERT_TRUE(analyser.GetLoudness());
        EXPECT_NEAR(*analyser.GetLoudness(), *reference, 0.1);
        EXPECT_GT(std::abs(*reference + 18.0), 1.0);  // the sources are not at the level
    }

    const auto normalised = project(files, pauses, [](size_t i, vorx::IAudioTrack* track) {
        // The second track also goes through the flat equalizer, added first: the normaliser
        // still runs before it.
        if (i == 1) {
            track->AddFilter(Ref<vorx::IEqualizerFilter>::adopt(createEqualizerFilter(0)).get());
        }
        track->AddFilter(Ref<vorx::INormalizeFilter>::adopt(createNormalizeFilter(89.0)).get());
    });
    cueBinTracks(normalised.get(), 3);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        char name[16];
        std::snprintf(name, sizeof name, "out%02zu.wav", i + 1);
        const std::optional<double> loudness = loudnesstest::ffmpegLoudness(m_dir.path / name);
        ASSERT_TRUE(loudness);
        EXPECT_NEAR(*loudness, -18.0, 0.5);
    }

    const auto flat = project(files, pauses, [](size_t, vorx::IAudioTrack* track) {
        track->AddFilter(Ref<vorx::IEqualizerFilter>::adopt(createEqualizerFilter(0)).get());
    });
    EXPECT_EQ(cueBinTracks(flat.get(), 3), plain);
}

TEST_F(AudioFileTracksTest, TracksFiltersAndPausesOfTheProject) {
    auto p = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(m_engine.get()));
    const stdfs::path mp3 = audioFixtures() / "mp3.mp3";
    auto first = Ref<vorx::IAudioTrack>::adopt(p->InsertTrack(-1, urlOf(mp3).get()));
    ASSERT_TRUE(first);
    auto second = Ref<vorx::IAudioTrack>::adopt(
        p->InsertTrack(0, urlOf(audioFixtures() / "flac.flac").get()));
    ASSERT_TRUE(second);
    EXPECT_EQ(p->GetTrackCount(), 2);
    EXPECT_EQ(Ref<vorx::IAudioTrack>::adopt(p->GetTrack(0)).get(), second.get());
    EXPECT_EQ(Ref<vorx::IAudioTrack>::adopt(p->GetTrack(1)).get(), first.get());
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(p->EnumTracks())->GetCount(), 2);
    EXPECT_NEAR(first->GetDuration(), 2.4, 0.06);
    const auto name = Ref<vorx::IString>::adopt(first->GetSourceName());
    EXPECT_EQ(std::string(name->GetText()), fileLocatorOf(std::string_view(mp3.string())));

    // Not audio, no file, a position past the end.
    EXPECT_EQ(p->InsertTrack(-1, urlOf(m_dir.path / "missing.wav").get()), nullptr);
    tooltest::writeFile(m_dir.path / "text.wav", std::string("no sound here"));
    EXPECT_EQ(p->InsertTrack(-1, urlOf(m_dir.path / "text.wav").get()), nullptr);
    EXPECT_EQ(p->InsertTrack(5, urlOf(mp3).get()), nullptr);
    EXPECT_EQ(p->GetTrackCount(), 2);

    EXPECT_EQ(first->GetPause(), -1.0);
    first->SetPause(3.5);
    EXPECT_EQ(first->GetPause(), 3.5);
    first->SetPause(-7);
    EXPECT_EQ(first->GetPause(), -1.0);

    auto normalize = Ref<vorx::INormalizeFilter>::adopt(createNormalizeFilter(89.0));
    auto equalizer = Ref<vorx::IEqualizerFilter>::adopt(createEqualizerFilter(4));
    EXPECT_STREQ(normalize->GetKind(), "audio.filter.normalize");
    EXPECT_EQ(normalize->GetParameter(), 89.0);
    EXPECT_STREQ(equalizer->GetKind(), "audio.filter.equalizer");
    EXPECT_EQ(equalizer->GetParameter(), 4.0);
    EXPECT_FALSE(equalizer->SetPreset(19));
    EXPECT_EQ(equalizer->GetPreset(), 4);
    EXPECT_TRUE(first->AddFilter(normalize.get()));
    EXPECT_FALSE(first->AddFilter(normalize.get()));
    EXPECT_TRUE(first->AddFilter(equalizer.get()));
    auto filters = Ref<vorx::IEnum>::adopt(first->EnumFilters());
    EXPECT_EQ(filters->GetCount(), 2);
    auto seen = Ref<vorx::IInterface>::adopt(filters->Next(vorx::kIdNormalizeFilter));
    EXPECT_EQ(seen.get(), static_cast<vorx::IInterface*>(normalize.get()));
    EXPECT_TRUE(first->RemoveFilter(normalize.get()));
    EXPECT_FALSE(first->RemoveFilter(normalize.get()));
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(first->EnumFilters())->GetCount(), 1);
    EXPECT_TRUE(p->RemoveTrack(0));
    EXPECT_EQ(Ref<vorx::IAudioTrack>::adopt(p->GetTrack(0)).get(), first.get());
}

// Without the host's conversion filter, a source that is not CD audio is refused by name.
TEST(AudioFileTracks, NoConversionFilterFailsTheImageWithAMessage) {
    if (audioFixtures().empty()) {
        GTEST_SKIP() << "the tools that make the audio fixtures are missing";
    }
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto p = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    ASSERT_TRUE(Ref<vorx::IAudioTrack>::adopt(
        p->InsertTrack(-1, urlOf(audioFixtures() / "vorbis48.ogg").get())));
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(p->CreateDiscImage({})));
    const auto& messages = vorx::recordingSinkOf(manager.get())->messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, kMessageFailure);
}

}  // namespace

namespace {

// The decodable formats the audio pages' file dialogs list: each fixture's extension among
// them.
TEST(AudioFileTracks, DecodableFormatsNameTheirExtensions) {
    vorx::engine::install();
    auto formats = Ref<vorx::IEnum>::adopt(VORX_Audio_EnumSupportedAudioDecodingFileFormats());
    ASSERT_TRUE(formats);
    std::map<std::string, std::vector<std::string>> extensions;
    while (formats->HasMore()) {
        auto format = Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        ASSERT_TRUE(format);
        const std::string name = Ref<vorx::IString>::adopt(format->GetName())->GetText();
        auto list = Ref<vorx::IEnum>::adopt(format->EnumExtensions());
        while (list->HasMore()) {
            auto text =
                Ref<vorx::IString>::adopt(static_cast<vorx::IString*>(list->Next(vorx::kIdString)));
            extensions[name].emplace_back(text->GetText());
        }
        EXPECT_EQ("." + std::string(Ref<vorx::IString>::adopt(format->GetExtension())->GetText()),
                  extensions[name].front());
    }
    EXPECT_EQ(extensions["MP3"], (std::vector<std::string>{".mp3", ".mp2", ".mp1"}));
    EXPECT_EQ(extensions["FLAC"], (std::vector<std::string>{".flac"}));
    EXPECT_EQ(extensions["WAV"], (std::vector<std::string>{".wav"}));
    EXPECT_EQ(extensions["Ogg Vorbis"].front(), ".ogg");
}

}  // namespace
