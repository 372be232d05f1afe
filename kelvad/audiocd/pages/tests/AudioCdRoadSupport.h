#pragma once
// What the audio-CD road shares: the music files the user compiles, made at test time with
// sox, lame, flac, oggenc and ffmpeg (an MP3, a FLAC, a 48 kHz Ogg Vorbis and a WAV file, two
// more named by an M3U playlist, each of its own length, and a file that holds no sound); the
// road from the start page's "Create Audio CD" to the write page of a CUE/BIN file or of the
// blank CD-R; and the outside tools that read what was written: bchunk for the tracks of the
// pair, FFmpeg for the sources' decoded sound and for the loudness, sqlite3 for the settings.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/audiocd/PrjPlaylist.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"
#include "kelvad/audiocd/pages/tests/PlaylistPageTestSupport.h"
#include "kelvad/audiopages/tests/Mp3DiscRoadSupport.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/status/tests/StoredSettings.h"
#include "sonmarek/tests/LoudnessPeer.h"

namespace audiocdroadtest {

namespace stdfs = std::filesystem;
using mp3roadtest::made;
using statusflowtest::quoted;
using statusflowtest::runCommand;

// The bytes of one CD frame (1/75 s of 44.1 kHz 16-bit stereo) and of one second.
inline constexpr std::size_t kFrame = 2352;
inline constexpr std::size_t kSecond = 176400;
// The normaliser's level of 89 dB on its scale is the loudness plus 107 dB.
inline constexpr double kTargetLufs = mp3roadtest::kTargetLufs;
// The project type's name, which names its settings section.
inline const std::string kAudioTypeName = "Audio Disc Project";

// One music file of the compilation: the file, its title on the page (the file's name), its
// length, and whether its sound is CD audio already (44.1 kHz 16-bit stereo, no resampling,
// lossless), so that the track holds it bit for bit.
struct SSource {
    stdfs::path path;
    std::string title;
    double seconds = 0;
    bool exact = false;
};

// The sources below the folder: added by the dialog the MP3, the FLAC, the 48 kHz Ogg Vorbis
// and the WAV file; named by the M3U two more (a FLAC and a WAV in a folder of their own);
// the file that is no sound at all. Each of its own length and loudness, so that the tracks'
// order and the normaliser show. Empty lists when a tool failed (the failure is reported).
struct SAudioCdSources {
    std::vector<SSource> added;
    std::vector<SSource> listed;
    stdfs::path playlist;
    stdfs::path unreadable;
};

inline SAudioCdSources makeSources(const stdfs::path& folder) {
    stdfs::create_directories(folder / "pcm");
    stdfs::create_directories(folder / "listed");
    const auto pcm = [&](const std::string& name) { return folder / "pcm" / name; };
    SAudioCdSources sources;
    // In the order of their names, as the Add dialog's resolver sorts what is chosen.
    const std::vector<SSource> added = {
        {folder / "Flac Song.flac", "Flac Song", 4.4, true},
        {folder / "Mp3 Song.mp3", "Mp3 Song", 4.0, false},
        {folder / "Vorbis 48k Song.ogg", "Vorbis 48k Song", 4.6, false},
        {folder / "Wave Song.wav", "Wave Song", 5.0, true},
    };
    const std::vector<SSource> listed = {
        {folder / "listed" / "Listed One.flac", "Listed One", 4.2, true},
        {folder / "listed" / "Listed Two.wav", "Listed Two", 4.8, true},
    };
    const auto seconds = [](double value) { return std::to_string(value); };
    if (!made("sox -R -D -n -r 44100 -c 2 -b 16 " + quoted(pcm("flac.wav")) + " synth " +
              seconds(added[0].seconds) + " sine 330 sine 495 vol 0.05") ||
        !made("flac -s -f -o " + quoted(added[0].path) + " " + quoted(pcm("flac.wav"))) ||
        !made("sox -R -D -n -r 44100 -c 2 -b 16 " + quoted(pcm("mp3.wav")) + " synth " +
              seconds(added[1].seconds) + " sine 440 sine 660 vol 0.3") ||
        !made("lame --quiet -b 192 " + quoted(pcm("mp3.wav")) + " " + quoted(added[1].path)) ||
        !made("sox -R -D -n -r 48000 -c 2 -b 16 " + quoted(pcm("ogg.wav")) + " synth " +
              seconds(added[2].seconds) + " pinknoise vol 0.5") ||
        !made("oggenc -Q -o " + quoted(added[2].path) + " " + quoted(pcm("ogg.wav"))) ||
        !made("sox -R -D -n -r 44100 -c 2 -b 16 " + quoted(added[3].path) + " synth " +
              seconds(added[3].seconds) + " sine 550 vol 0.2") ||
        !made("sox -R -D -n -r 44100 -c 2 -b 16 " + quoted(pcm("one.wav")) + " synth " +
              seconds(listed[0].seconds) + " sine 220 sine 880 vol 0.4") ||
        !made("flac -s -f -o " + quoted(listed[0].path) + " " + quoted(pcm("one.wav"))) ||
        !made("sox -R -D -n -r 44100 -c 2 -b 16 " + quoted(listed[1].path) + " synth " +
              seconds(listed[1].seconds) + " brownnoise vol 0.3")) {
        return {};
    }
    stdfs::remove_all(folder / "pcm");
    sources.added = added;
    sources.listed = listed;
    // The playlist names its files relative to itself, as players write them.
    sources.playlist = folder / "Two More.m3u";
    std::ofstream(sources.playlist, std::ios::binary)
        << "#EXTM3U\n#EXTINF:4,Listed One\nlisted/Listed One.flac\n"
           "#EXTINF:5,Listed Two\nlisted/Listed Two.wav\n";
    sources.unreadable = folder / "Broken Song.wav";
    std::ofstream(sources.unreadable, std::ios::binary) << "no sound in here, only words\n";
    return sources;
}

// A WAV file of CD audio of the length that holds only silence and takes no room on the disk
// (sparse): for compilations whose length matters and whose sound is never written.
inline stdfs::path makeSilentWav(const stdfs::path& path, std::uint64_t milliseconds) {
    stdfs::create_directories(path.parent_path());
    const std::uint64_t frames = milliseconds * 44100 / 1000;
    const auto data = static_cast<std::uint32_t>(frames * 4);
    std::string header = "RIFF....WAVEfmt ";
    const auto put32 = [&header](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            header.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const auto put16 = [&header](std::uint16_t value) {
        header.push_back(static_cast<char>(value & 0xFF));
        header.push_back(static_cast<char>(value >> 8));
    };
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(176400);
    put16(4);
    put16(16);
    header += "data";
    put32(data);
    const std::uint32_t riff = 36 + data;
    for (int i = 0; i < 4; ++i) {
        header[4 + static_cast<std::size_t>(i)] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << header;
    stdfs::resize_file(path, header.size() + data);
    return path;
}

// The file's sound as CD audio: FFmpeg decodes it to 16-bit stereo at its own rate, and
// another rate goes through the resampler the suite converts with (libswresample with a
// windowed sinc of 16 taps, 2^10 phases, no interpolation between them, cutoff 1.0, on 16-bit
// samples). Empty when FFmpeg fails.
inline std::string decodedCdAudio(const stdfs::path& source, const stdfs::path& scratch) {
    stdfs::create_directories(scratch.parent_path());
    const std::string rate = mp3roadtest::probe(source, "stream=sample_rate");
    const stdfs::path native = scratch.string() + ".native";
    statusflowtest::SCommandResult decoded = runCommand(
        "ffmpeg -v error -nostdin -y -i " + quoted(source) + " -ac 2 -f s16le -acodec pcm_s16le " +
        quoted(rate == "44100" ? scratch : native));
    if (decoded.status == 0 && rate != "44100") {
        decoded = runCommand("ffmpeg -v error -nostdin -y -f s16le -ac 2 -ar " + rate + " -i " +
                             quoted(native) +
                             " -af aresample=44100:filter_size=16:phase_shift=10:linear_interp=0:"
                             "cutoff=1.0:internal_sample_fmt=s16p -f s16le -acodec pcm_s16le " +
                             quoted(scratch));
    }
    EXPECT_EQ(decoded.status, 0) << decoded.output;
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CUE/BIN pair read back: the cue sheet and each track's sound as `bchunk -w` writes it
// (the samples of its WAV file).
struct SCueBinTracks {
    std::string cue;
    std::vector<std::string> tracks;
};
inline SCueBinTracks readCueBin(const stdfs::path& bin, const stdfs::path& cue,
                                const stdfs::path& into) {
    SCueBinTracks read;
    {
        std::ifstream in(cue, std::ios::binary);
        read.cue.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    stdfs::create_directories(into);
    const statusflowtest::SCommandResult split = runCommand(
        "cd " + quoted(into) + " && bchunk -w " + quoted(bin) + " " + quoted(cue) + " track");
    EXPECT_EQ(split.status, 0) << split.output;
    for (int i = 1; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "track%02d.wav", i);
        if (!stdfs::exists(into / name)) {
            break;
        }
        const std::vector<std::uint8_t> pcm = loudnesstest::wavData(into / name);
        read.tracks.emplace_back(pcm.begin(), pcm.end());
    }
    return read;
}

// The pregap of each track of the cue sheet in frames (0 where it has none), in track order.
inline std::vector<int> pregapsOf(const std::string& cue) {
    std::vector<int> pregaps;
    std::istringstream lines(cue);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("TRACK ") != std::string::npos) {
            pregaps.push_back(0);
        }
        const std::size_t at = line.find("PREGAP ");
        if (at != std::string::npos && !pregaps.empty()) {
            int minutes = 0;
            int secs = 0;
            int frames = 0;
            std::sscanf(line.c_str() + at + 7, "%d:%d:%d", &minutes, &secs, &frames);
            pregaps.back() = (minutes * 60 + secs) * 75 + frames;
        }
    }
    return pregaps;
}

// Whether the track is the decoded sound, each sample within tolerance (0: bit for bit), then
// only silence up to its whole frames.
inline ::testing::AssertionResult holdsSound(const std::string& track, const std::string& decoded,
                                             int tolerance) {
    if (decoded.empty() || track.size() < decoded.size() ||
        track.size() > std::max<std::size_t>(decoded.size() + 8192 * 4 + kFrame, 300 * kFrame)) {
        return ::testing::AssertionFailure()
               << "the track has " << track.size() << " bytes for a sound of " << decoded.size();
    }
    if (track.size() % kFrame != 0) {
        return ::testing::AssertionFailure() << "the track is no whole number of frames";
    }
    int worst = 0;
    std::size_t worstAt = 0;
    std::size_t differing = 0;
    std::size_t firstDiffering = decoded.size();
    std::size_t silentWhereDiffering = 0;
    for (std::size_t i = 0; i + 1 < decoded.size(); i += 2) {
        const auto sample = [](const std::string& bytes, std::size_t at) {
            return static_cast<int>(
                static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                          (static_cast<std::uint8_t>(bytes[at + 1]) << 8)));
        };
        const int difference = std::abs(sample(track, i) - sample(decoded, i));
        if (difference > tolerance) {
            ++differing;
            firstDiffering = std::min(firstDiffering, i);
            silentWhereDiffering += sample(track, i) == 0 ? 1 : 0;
        }
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    if (worst > tolerance) {
        return ::testing::AssertionFailure()
               << "sample " << worstAt / 4 << " of " << decoded.size() / 4 << " differs by "
               << worst << " (at most " << tolerance << "); " << differing
               << " values differ from value " << firstDiffering / 2 << " on, "
               << silentWhereDiffering << " of them silent in the track";
    }
    if (track.find_first_not_of('\0', decoded.size()) != std::string::npos) {
        return ::testing::AssertionFailure() << "sound after the source's end";
    }
    return ::testing::AssertionSuccess();
}

// The integers of the audio CD's "PlaylistOptions" section in the settings file, as the
// sqlite3 tool reads them (value name -> value).
inline std::map<std::string, std::int32_t> storedPlaylistOptions() {
    return statusflowtest::storedProfileInts(kAudioTypeName, "PlaylistOptions");
}

// -- The road --

using playlisttest::CRecordingPlayer;
using playlisttest::u16;
using playlisttest::utf8;

class CAudioCdRoadFlow : public roadtest::CRoadFlow {
public:
    CAudioCdRoadFlow() {
        m_shotPrefix = "audiocd-road";
        // The remove question is answered once with "Do not show this dialog again".
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"NeverAskDelete_106"), 1);
    }

    // Clicks the start page's "Create Audio CD" entry; the track-list page once the audio
    // CD's project runs, or null. Its preview plays into the recording player.
    CPlaylistDlg* startAudioCd() {
        if (!clickStartEntry("Music", "Create Audio CD")) {
            return nullptr;
        }
        waitUpTo(5000, [&] { return app->GetProjectType() == 0 && current<CPlaylistDlg>(); });
        auto* const page = current<CPlaylistDlg>();
        if (app->GetProjectType() != 0 || !page) {
            ADD_FAILURE() << "project type " << app->GetProjectType()
                          << " and no track-list page: " << allMessages();
            return nullptr;
        }
        if (page->GetPlaylist() != &app->GetPrjPlaylist()) {
            // The page of the program's registration must edit the application's playlist
            // and add through the application; the road goes on with them handed over.
            ADD_FAILURE() << "the program's track-list page is not given the application's "
                             "project playlist";
            page->SetPlaylist(&app->GetPrjPlaylist());
            page->SetAudioFileAdder(
                [this](const std::u16string& path) { return app->AddAudioFile(path); });
        }
        page->SetPreviewPlayerFactory(
            [this] { return std::make_unique<CRecordingPlayer>(played); });
        return page;
    }

    // Clicks Add and answers the dialog's passes in turn (the chosen files of each), then
    // closes it; what the page asked the dialog for is kept.
    void addByDialog(CPlaylistDlg& page, std::vector<std::vector<stdfs::path>> passes) {
        page.SetFileChooser(playlisttest::answeringChooser(requests, std::move(passes)));
        press(page, playlistids::kAdd);
    }

    // Drops the paths on the list through its drop target, as the toolkit hands a drop of the
    // desktop's file manager on (the test display cannot drag between programs).
    static bool dropOnList(CPlaylistDlg& page, const std::vector<stdfs::path>& paths) {
        auto* const target = dynamic_cast<wxFileDropTarget*>(page.GetList()->GetDropTarget());
        if (!target) {
            ADD_FAILURE() << "the track list takes no dropped files";
            return false;
        }
        wxArrayString names;
        for (const stdfs::path& path : paths) {
            names.Add(wxString::FromUTF8(path.string()));
        }
        const wxPoint corner = page.GetList()->GetScreenRect().GetPosition();
        const bool taken = target->OnDropFiles(corner.x + 20, corner.y + 40, names);
        vanto::gui::win32::testing::yieldToEvents();
        return taken;
    }

    static void press(CPlaylistDlg& page, int id) {
        wxWindow* const button = page.GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsShown() && button->IsEnabled()) << id;
        insertpagestest::click(*button);
        vanto::gui::win32::testing::yieldToEvents();
    }

    static std::vector<std::string> titles(const CPlaylistDlg& page) {
        std::vector<std::string> all;
        for (const auto& cells : page.GetRowTexts()) {
            all.push_back(utf8(cells.at(1)));
        }
        return all;
    }
    // The titles of the engine's tracks in order (the file names of their sources).
    std::vector<std::string> engineTitles() {
        std::vector<std::string> all;
        const auto project = app->GetPrjPlaylist().GetAudioProject();
        for (std::int32_t i = 0; project && i < project->GetTrackCount(); ++i) {
            const auto track = vorx::Ref<vorx::IAudioTrack>::adopt(project->GetTrack(i));
            const auto name = vorx::Ref<vorx::IString>::adopt(track->GetSourceName());
            const std::string source = name && name->GetText() ? name->GetText() : "";
            all.push_back(stdfs::path(source).stem().string());
        }
        return all;
    }

    // From the options page (or the image options page it passes itself on to) to the write
    // page of a CUE/BIN pair whose cue sheet is target.
    CWriteStatusDlg* writeCueBinFromOptions(const stdfs::path& target) {
        if (auto* const options = current<CInsertAndOptionsPage>()) {
            if (options->GetImageFileBox()->IsShown() && !options->GetImageFileBox()->GetValue()) {
                check(*options->GetImageFileBox(), true);
            }
            EXPECT_TRUE(options->IsWritingToImage());
            vanto::gui::win32::testing::yieldToEvents();
            shoot(m_shotPrefix + "-options");
        }
        auto* const imageOptions = nextUntil<CDumpImageOptionsPage>(2);
        if (!imageOptions) {
            ADD_FAILURE() << "no image options page: " << allMessages();
            return nullptr;
        }
        type(roadtest::kImagePath, wxString::FromUTF8(target.string()));
        EXPECT_TRUE(chooseFormat("CUE/BIN")) << formatLabels();
        EXPECT_EQ(textOf(roadtest::kImagePath).utf8_string(), target.string());
        shoot(m_shotPrefix + "-image-options");
        before = app->shown.size();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the image options page";
            return nullptr;
        }
        return waitForPage<CWriteStatusDlg>();
    }

    // From the options page to the write page of the blank CD-R.
    CWriteStatusDlg* writeCdRFromOptions() {
        auto* const options = waitForPage<CInsertAndOptionsPage>(5000);
        if (!options) {
            ADD_FAILURE() << "no options page: " << allMessages();
            return nullptr;
        }
        if (options->GetImageFileBox()->IsShown() && options->GetImageFileBox()->GetValue()) {
            check(*options->GetImageFileBox(), false);
        }
        if (chooseDrive(pelk2::testsupport::kBlankCdR) != kStateAccepted) {
            ADD_FAILURE() << "the blank CD-R is not taken: " << allMessages();
            return nullptr;
        }
        // The bench's CD-R drive is a generic MMC recorder: it writes track at once only
        // (disc at once belongs to the recorder classes of particular models), so the page
        // offers no disc-at-once choice and the audio CD goes on track by track.
        shoot(m_shotPrefix + "-cdr-options");
        before = app->shown.size();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the options page";
            return nullptr;
        }
        return waitForPage<CWriteStatusDlg>();
    }

    std::vector<CRecordingPlayer::SPlayed> played;
    std::vector<kelvat::SFileRequest> requests;
};

}  // namespace audiocdroadtest
