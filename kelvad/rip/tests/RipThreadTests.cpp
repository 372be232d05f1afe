// The ripping thread over a CD in the fake drive: the files it writes hold the disc's tracks
// with their tags, in every output format; its questions, Stop, read and write errors, and what
// it leaves on disk after each.

#include <gtest/gtest.h>

#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/rip/tests/RipThreadTestSupport.h"

namespace riptest {
namespace {

using RipThreadTest = RipThreadFixture;

// Gives the album and its tracks the tags that the FLAC test looks for in the files.
void tagTracks(CRipAudioContext& context) {
    context.SetAlbum(u"Harbour Lights");
    context.SetAlbumArtist(u"The Lanterns");
    for (std::int32_t i = 0; i < context.GetTrackCount(); ++i) {
        // Edits a copy of the present tags and sets it back, so entries not named here, such as
        // the title, are kept.
        CTagMap tags = context.GetTrack(i).GetTags();
        tags[u"albumtitle"] = u"Harbour Lights";
        tags[u"albumartist"] = u"The Lanterns";
        tags[u"artist"] = u"The Lanterns";
        // The number is a single character, so index 0 gives "1" and index 8 gives "9"; the disc
        // may have at most nine tracks.
        tags[u"tracknumber"] = std::u16string(1, static_cast<char16_t>(u'1' + i));
        context.GetTrack(i).SetTags(tags);
    }
}

TEST_F(RipThreadTest, WavFilesHoldTheTracksOfTheImageAndThePlaylistListsThem) {
    // Lengths are in blocks of 1/75 s, so the tracks last 2 s, about 1.5 s and about 2.5 s.
    // Unequal lengths make a wrong start or end show up as a byte difference.
    InsertCd({150, 113, 188});
    context->SetPlaylistExtension(u".m3u");
    ASSERT_TRUE(Rip()) << errorText;
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const stdfs::path file = OutputFile(i);
        ASSERT_TRUE(stdfs::exists(file));
        // Compares inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes of
        // PCM: track 2 alone is 113 * 2352 = 265776 bytes.
        EXPECT_TRUE(wavData(file) == TrackBytes(static_cast<std::size_t>(i)));
    }
    // Progress rises to 95 with the tracks, 100 comes with the playlist.
    const std::vector<std::int32_t> progress = threadHost->Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(progress[progress.size() - 2], 95);
    ASSERT_FALSE(playlist.empty());
    const std::string list = readBytes(pathOf(playlist));
    for (std::int32_t i = 0; i < 3; ++i) {
        // Looks for the bare file name, so the check holds whether the playlist writes full or
        // relative paths.
        EXPECT_NE(list.find(OutputFile(i).filename().string()), std::string::npos) << list;
    }
    // The output folder held no earlier files, so there was nothing to ask about.
    EXPECT_TRUE(threadHost->questions.empty());
}

TEST_F(RipThreadTest, FlacPassesItsTestAndCarriesTheTags) {
    if (!tooltest::haveTools({"flac", "metaflac"})) {
        GTEST_SKIP() << "flac and metaflac are not installed";
    }
    InsertCd({100, 120});
    context->SetFormat(kRipFormatFlac);
    tagTracks(*context);
    // Just the second track gets a title; the first keeps its default, and the title check below
    // covers both.
    context->GetTrack(1).SetTitle(u"Second Light");
    ASSERT_TRUE(Rip()) << errorText;
    for (std::int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const stdfs::path file = OutputFile(i);
        int status = 0;
        // The -t run decodes the file without writing output and reports a damaged one through its
        // exit code.
        tooltest::captureAll("flac -s -t " + tooltest::quote(file), &status);
        EXPECT_EQ(tooltest::exitCode(status), 0);
        // Decoded, the file is the track.
        const std::string raw = tooltest::capture(
            "flac -s -d -c --force-raw-format --endian=little "
            "--sign=signed " +
            tooltest::quote(file));
        EXPECT_TRUE(raw == TrackBytes(static_cast<std::size_t>(i)));
        const std::string tags = tooltest::capture("metaflac --list --block-type=VORBIS_COMMENT " +
                                                   tooltest::quote(file));
        for (const std::string& expected :
             {std::string("ARTIST=The Lanterns"), std::string("ALBUM=Harbour Lights"),
              "TRACKNUMBER=" + std::to_string(i + 1)}) {
            EXPECT_NE(tags.find(expected), std::string::npos) << tags;
        }
        EXPECT_NE(tags.find(i == 0 ? "TITLE=Track 1" : "TITLE=Second Light"), std::string::npos)
            << tags;
    }
}

// One rip of the format test: the settings to make and what the probe must then report about the
// file.
struct FormatCase {
    std::int32_t format;
    const char* codec;
    // The rate expected in the file, which for Opus is not the rate that is set.
    std::int32_t sampleRate;
    std::int32_t channels;
};

TEST_F(RipThreadTest, OneTrackInEachFormat) {
    // Availability comes from the real WMA writer, while the MP3 catalogue, empty by default, is
    // filled from the formats that can be enumerated.
    host->wma = isWmaWriterAvailable();
    host->SetMp3(true);
    InsertCd({113});
    // WAV comes twice, the second time at half the rate and in mono, so that conversion from the
    // disc's 44100 Hz stereo is covered too.
    const FormatCase cases[] = {
        {kRipFormatWav, "pcm_s16le", 44100, 2}, {kRipFormatWav, "pcm_s16le", 22050, 1},
        {kRipFormatMp3, "mp3", 44100, 2},       {kRipFormatOgg, "vorbis", 44100, 2},
        {kRipFormatOpus, "opus", 48000, 2},     {kRipFormatWma, "wmav2", 44100, 2}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.codec);
        if (!context->IsFormatAvailable(c.format)) {
            // An unavailable format is a failure and not a skip, but the loop goes on so that the
            // remaining formats are still tried.
            ADD_FAILURE() << "format " << c.format << " is not offered";
            continue;
        }
        context->SetFormat(c.format);
        // A disc is 44100 Hz, so the Opus case asks for that rate and expects the file to say
        // 48000. The other cases expect the rate they set.
        context->SetSampleRate(c.sampleRate == 48000 ? 44100 : c.sampleRate);
        context->SetChannels(c.channels);
        if (c.format == kRipFormatMp3) {
            context->SetBitrate(192000);
        }
        ASSERT_TRUE(Rip()) << errorText;
        const stdfs::path file = OutputFile(0);
        ASSERT_TRUE(stdfs::exists(file));
        const std::string probe = writertest::probe(file);
        EXPECT_NE(probe.find(std::string("codec_name=") + c.codec), std::string::npos) << probe;
        EXPECT_NE(probe.find("channels=" + std::to_string(c.channels)), std::string::npos) << probe;
        EXPECT_NE(probe.find("sample_rate=" + std::to_string(c.sampleRate)), std::string::npos)
            << probe;
        // About 1.5 s of audio.
        const std::size_t at = probe.find("duration=");
        // Must end the test when the text is missing: npos + 9 would wrap round and read from a
        // wrong place. The 9 is the length of "duration=", and stod stops at the end of the
        // number.
        ASSERT_NE(at, std::string::npos) << probe;
        EXPECT_NEAR(std::stod(probe.substr(at + 9)), 113.0 / 75, 0.1) << probe;
        // The two WAV cases write the same file name. A file left behind would raise the overwrite
        // question, and this test sets no answer.
        stdfs::remove(file);
    }
}

// Declining to overwrite keeps the file byte for byte, and so does a Stop while the question is
// open, which ends the rip.
TEST_F(RipThreadTest, AFileTheUserKeepsIsNeverTouched) {
    InsertCd({80, 80});
    // The rip has not run yet, so the folder for the planted file has to be made here.
    stdfs::create_directories(pathOf(context->GetOutputFolder()));
    const std::string kept = "an earlier rip of this track";
    tooltest::writeFile(OutputFile(1), kept);
    context->SetPlaylistExtension(u".m3u");

    // Answers inside Ask, before the rip goes on. Declining skips the track without failing the
    // rip, so Rip still returns true.
    threadHost->answer = [](CRipQuestion& question) { question.Answer(false); };
    ASSERT_TRUE(Rip()) << errorText;
    // Only the second track's file existed beforehand, so one question is expected.
    ASSERT_EQ(threadHost->questions.size(), 1u);
    const CRipQuestion& asked = *threadHost->questions[0];
    EXPECT_EQ(asked.GetStyle(), 36u);
    EXPECT_EQ(narrow(asked.GetText()), "The file '" + OutputFile(1).string() +
                                           "' already exists.\nDo you want to overwrite the file?");
    EXPECT_EQ(readBytes(OutputFile(1)), kept);
    EXPECT_TRUE(wavData(OutputFile(0)) == TrackBytes(0));
    // The kept file is part of the playlist.
    EXPECT_NE(readBytes(pathOf(playlist)).find(OutputFile(1).filename().string()),
              std::string::npos);

    // Stop while asked: the question is answered No, the file stays, the rip fails.
    threadHost->answer = nullptr;
    // The question of the first rip must go, or WaitForQuestions(1) would return at once and Stop
    // would come before the new question is open.
    threadHost->questions.clear();
    CRipThread thread(*context, *threadHost);
    std::promise<bool> ended;
    // Runs in the background because no answer is set: the rip stays at its question while this
    // thread calls Stop.
    thread.Start([&](bool result) { ended.set_value(result); });
    ASSERT_TRUE(threadHost->WaitForQuestions(1));  // track 1 exists now too
    thread.Stop();
    auto future = ended.get_future();
    // Bounds the wait, so a Stop that fails to release the question shows as a failed check after
    // ten seconds.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(future.get());
    thread.Join();
    EXPECT_EQ(narrow(thread.GetErrorText()), "User aborted process.");
    EXPECT_EQ(readBytes(OutputFile(1)), kept);
    // The file that the open question was about is the one the first rip wrote, and it must still
    // hold the whole track.
    EXPECT_TRUE(wavData(OutputFile(0)) == TrackBytes(0));
}

TEST_F(RipThreadTest, ARejectedOverwriteThenStopKeepsBothFiles) {
    InsertCd({80, 80});
    stdfs::create_directories(pathOf(context->GetOutputFolder()));
    tooltest::writeFile(OutputFile(0), std::string_view("first"));
    tooltest::writeFile(OutputFile(1), std::string_view("second"));
    CRipThread thread(*context, *threadHost);
    // Set after the thread is built because it refers to it. Stop is called from within the rip's
    // own Ask, so it must return without waiting for the rip to end.
    threadHost->answer = [&](CRipQuestion& question) {
        // The user says No to the first, then presses Stop with the second open.
        if (threadHost->questions.size() == 1) {
            // Ask records a question before it calls the answer, so the count is already 1 for the
            // first.
            question.Answer(false);
        } else {
            thread.Stop();
        }
    };
    EXPECT_FALSE(thread.Run());
    EXPECT_EQ(narrow(thread.GetErrorText()), "User aborted process.");
    EXPECT_EQ(readBytes(OutputFile(0)), "first");
    EXPECT_EQ(readBytes(OutputFile(1)), "second");
}

TEST_F(RipThreadTest, AReadErrorEndsTheRipAndLeavesNoPartialFile) {
    InsertCd({100, 150, 100});
    context->SetPlaylistExtension(u".m3u");
    // Track 2 covers blocks 100 to 249, so block 220 is 120 blocks into it: track 1 is complete,
    // track 2 breaks off midway and track 3 is never begun.
    m_fake.addMediumError(100 + 120);
    EXPECT_FALSE(Rip());
    EXPECT_EQ(errorText, "Error reading audio data from disc.");
    EXPECT_TRUE(wavData(OutputFile(0)) == TrackBytes(0));
    EXPECT_FALSE(stdfs::exists(OutputFile(1)));
    EXPECT_FALSE(stdfs::exists(OutputFile(2)));
    EXPECT_TRUE(playlist.empty());
}

// One way for a write to fail: which track, what the user answers, and the question and error text
// that must follow.
struct WriteErrorCase {
    const char* name;
    // Counts from 0, and serves both as the track index and as the position of its encoder in
    // order of creation.
    std::int32_t failingTrack;
    // The answer given to the error question; true lets the rip do the tracks that remain.
    bool goOn;
    std::uint32_t style;
    const char* error;  // the rip's error text, "%s" the failed file
};

// A file that cannot be written is removed and not listed; the rip fails in every case, once
// the other tracks are done when the user goes on; the run report names the file.
TEST_F(RipThreadTest, WriteErrorsFailTheRipAndRemoveTheFile) {
    InsertCd({80, 80, 80});
    const WriteErrorCase cases[] = {
        {"last track", 2, true, 64, "Error writing output data to file '%s'."},
        {"earlier track, go on", 0, true, 68, "Error writing output data to file '%s'."},
        {"earlier track, stop", 1, false, 68, "User aborted process."}};
    for (const WriteErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Files from the case before would raise overwrite questions and upset the count of one
        // question below.
        stdfs::remove_all(m_out);
        threadHost->questions.clear();
        threadHost->writeErrors.clear();
        context->SetPlaylistExtension(u".m3u");
        int encoders = 0;
        threadHost->wrapEncoder =
            [&](std::unique_ptr<IAudioSink> inner) -> std::unique_ptr<IAudioSink> {
            // Relies on the rip making one encoder for each track in disc order. With failingTrack
            // 1, the encoders numbered 0 and 1 are made, and the second refuses its first block.
            const bool fails = encoders++ == c.failingTrack;
            return std::make_unique<CHookedEncoder>(std::move(inner),
                                                    [fails](int) { return !fails; });
        };
        // This and wrapEncoder refer to locals of the present pass, so both are set anew before
        // Rip is called.
        threadHost->answer = [&](CRipQuestion& question) { question.Answer(c.goOn); };
        EXPECT_FALSE(Rip());
        const std::string failed = OutputFile(c.failingTrack).string();
        std::string expected = c.error;
        // The text for a stopped rip has no "%s" and is compared as it stands.
        if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, failed);
        }
        EXPECT_EQ(errorText, expected);
        ASSERT_EQ(threadHost->questions.size(), 1u);
        EXPECT_EQ(threadHost->questions[0]->GetStyle(), c.style);
        // Going on is offered only while tracks remain, so the question for the last one, index 2,
        // must lack this sentence.
        EXPECT_EQ(narrow(threadHost->questions[0]->GetText()).find("Do you want to continue") !=
                      std::string::npos,
                  c.failingTrack != 2);
        EXPECT_FALSE(stdfs::exists(failed));
        for (std::int32_t i = 0; i < 3; ++i) {
            // Tracks before the failed one are always there, later ones only if the user goes on.
            // For failingTrack 1 with a stop that leaves index 0; for failingTrack 0 with go on it
            // leaves 1 and 2.
            const bool ripped = i < c.failingTrack || (c.goOn && i != c.failingTrack);
            EXPECT_EQ(stdfs::exists(OutputFile(i)), ripped) << i;
        }
        if (c.goOn) {
            const std::string list = readBytes(pathOf(playlist));
            EXPECT_EQ(list.find(OutputFile(c.failingTrack).filename().string()), std::string::npos)
                << list;
        }
        ASSERT_EQ(threadHost->writeErrors.size(), 1u);
        EXPECT_EQ(narrow(threadHost->writeErrors[0].path), failed);
    }
    // The run report's entries are well-formed XML with the file's URL and the settings.
    const std::string report = threadHost->report.ToString();
    EXPECT_NE(report.find("<tw:code value=\"rip-write-error\""), std::string::npos) << report;
    EXPECT_NE(report.find("ref=\"file://" + OutputFile(2).string() + "\""), std::string::npos);
    EXPECT_NE(report.find("format=\"wav\" sample-rate=\"44100\" channels=\"2\" quality=\"0.9\""),
              std::string::npos)
        << report;
    const stdfs::path xml = m_folder / "report.xml";
    // Written to the fixture's folder and not to m_out, then parsed by xmllint, whose exit code is
    // 0 for well-formed XML.
    tooltest::writeFile(xml, report);
    int status = 0;
    const std::string lint =
        tooltest::captureAll("xmllint --noout " + tooltest::quote(xml), &status);
    EXPECT_EQ(tooltest::exitCode(status), 0) << lint;
}

TEST_F(RipThreadTest, StopDuringTheThirdTrackKeepsTheFirstTwo) {
    // The third track is much longer than the others: it has to span at least two encoder blocks,
    // or the hook would never reach block 1 and call Stop.
    InsertCd({75, 75, 600});
    context->SetPlaylistExtension(u".m3u");
    CRipThread thread(*context, *threadHost);
    // Stop once the third track's second block is written.
    int opened = 0;
    threadHost->wrapEncoder =
        [&](std::unique_ptr<IAudioSink> inner) -> std::unique_ptr<IAudioSink> {
        // Counts up before comparing, so 3 is the third encoder, and the final value is the number
        // made.
        const bool third = ++opened == 3;
        return std::make_unique<CHookedEncoder>(std::move(inner), [&thread, third](int block) {
            // Blocks count from 0. The hook returns true here as well, so the rip ends through
            // Stop and not through a refused write, which would raise a question instead.
            if (third && block == 1) {
                thread.Stop();
            }
            return true;
        });
    };
    EXPECT_FALSE(thread.Run());
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(narrow(thread.GetErrorText()), "User aborted process.");
    EXPECT_TRUE(wavData(OutputFile(0)) == TrackBytes(0));
    EXPECT_TRUE(wavData(OutputFile(1)) == TrackBytes(1));
    EXPECT_FALSE(stdfs::exists(OutputFile(2)));
    // A stopped rip gives no playlist path, even though two tracks were finished.
    EXPECT_TRUE(thread.GetPlaylistPath().empty());
}

}  // namespace
}  // namespace riptest
