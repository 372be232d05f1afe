#pragma once
// The audio-CD task over the program's application with its engine, the shipped default skin
// and the main window (the flow support of the write pages), with the track-list page of the
// program's factory on a playlist of WAV files: each file is one entry whose length is its
// sound's, and whose sound the engine reads.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/timer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/PrjPlaylist.h"
#include "kelvad/audiocd/pages/AudioCdPages.h"
#include "kelvad/audiocd/pages/PlaylistDlg.h"
#include "kelvad/audiocd/pages/PlaylistPageSupport.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "vorx/engine/ProjectSource.h"

namespace playlisttest {

namespace stdfs = std::filesystem;
using pagetest::CDialogAnswer;

// A chooser that answers the Add dialog's passes in turn (the chosen files of each), then
// nothing, which closes the dialog; what the page asked for goes into requests.
inline CPlaylistDlg::FileChooser answeringChooser(std::vector<kelvat::SFileRequest>& requests,
                                                  std::vector<std::vector<stdfs::path>> passes);
inline constexpr int kCmdAudioCd = 32778;
inline constexpr std::int32_t kTypeAudioCd = 0;

// This build's features with the extra ones on.
template <class... Extra>
CFeatureSet thisBuildWith(Extra... extra) {
    return CFeatureSet{
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
        12, 14, 15, 16, 17, 18, 20, 21, 22, 25, 30,
        39, 40, 41, 42, 45, 47, 49, 52, 53, 54, 56,
        60, 66, 68, 69, 73, 75, 76, 78, 80, 84, static_cast<std::uint32_t>(extra)...};
}
// This build's features without the image-button page (78), with the extra ones on.
template <class... Extra>
CFeatureSet plainPageBuildWith(Extra... extra) {
    return CFeatureSet{1,
                       2,
                       3,
                       4,
                       5,
                       6,
                       7,
                       8,
                       9,
                       10,
                       11,
                       12,
                       14,
                       15,
                       16,
                       17,
                       18,
                       20,
                       21,
                       22,
                       25,
                       30,
                       39,
                       40,
                       41,
                       42,
                       45,
                       47,
                       49,
                       52,
                       53,
                       54,
                       56,
                       60,
                       66,
                       68,
                       69,
                       73,
                       75,
                       76,
                       80,
                       84,
                       static_cast<std::uint32_t>(extra)...};
}

inline std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}
inline std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// A playlist of CD-audio WAV files: what the application adds for a path is an entry with the
// file's name as title and its sound's length; a file that is no such WAV is not added.
class CWavPlaylist : public CPlaylist {
public:
    explicit CWavPlaylist(CKelvadApp& app) : CPlaylist(app.IsFeatureEnabled(43)), m_app(app) {}

    bool AddFile(const std::u16string& path) {
        std::ifstream in(stdfs::path(utf8(path)), std::ios::binary);
        std::string header(44, '\0');
        if (!in.read(header.data(), 44) || header.compare(0, 4, "RIFF") != 0 ||
            header.compare(8, 4, "WAVE") != 0) {
            return false;
        }
        const auto size = static_cast<std::uint64_t>(stdfs::file_size(stdfs::path(utf8(path))));
        CEntry entry;
        entry.SetSource(path);
        entry.SetTitle(u16(stdfs::path(utf8(path)).stem().string()));
        entry.SetLength(static_cast<std::int32_t>((size - 44) * 1000 / 176400));
        InsertEntry(entry, -1);
        added.push_back(utf8(path));
        return true;
    }
    // An entry of that length without a file (long compilations).
    void AddEntry(const std::u16string& title, std::int32_t ms) {
        CEntry entry;
        entry.SetTitle(title);
        entry.SetSource(u"/music/" + title + u".wav");
        entry.SetLength(ms);
        InsertEntry(entry, -1);
    }
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t index) override {
        const auto url =
            m_app.MakeEngineString(vorx::engine::fileLocatorOf(utf8(GetEntry(index).GetSource())));
        const vorx::SoundFormatRecord format{2, 2, 44100};
        return m_app.CreateConstFormatSoundStream(url.get(), &format);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (std::int32_t i = 0; i < GetCount(); ++i) {
            titles.push_back(utf8(GetEntry(i).GetTitle()));
        }
        return titles;
    }

    std::vector<std::string> added;

private:
    CKelvadApp& m_app;
};

// A preview player that keeps what it was asked to play.
class CRecordingPlayer : public IAudioPreviewPlayer {
public:
    struct SPlayed {
        std::string caption;
        std::string bytes;
    };
    explicit CRecordingPlayer(std::vector<SPlayed>& played) : m_played(played) {}

    IAudioPreviewPanel& createPanel(wxWindow*) override { throw std::logic_error("no panel"); }
    void playModal(wxWindow* parent, vanto::P<moviedisc::IAudioExtractor> source,
                   const wxString& caption) override {
        SPlayed played{caption.utf8_string(), {}};
        parentWasEnabled = parent && parent->IsEnabled();
        // The whole sound, chunk by chunk, as the player reads it.
        while (source && source->readNextChunk()) {
            const vanto::P<moviedisc::IAudioChunk> chunk = source->getCurrentChunk();
            played.bytes.append(reinterpret_cast<const char*>(chunk->getData()),
                                static_cast<std::size_t>(chunk->getByteCount()));
        }
        m_played.push_back(std::move(played));
    }
    bool parentWasEnabled = true;

private:
    std::vector<SPlayed>& m_played;
};

// Which playlist the page of a flow edits: the application's project playlist over the
// engine's audio project, as in the program, or a playlist of WAV files without the engine
// (long compilations of entries that have no files).
enum class EPlaylist { application, wavFiles };

class CAudioCdFlow : public statusflowtest::CStatusFlow {
public:
    explicit CAudioCdFlow(EPlaylist kind = EPlaylist::application)
        : CAudioCdFlow(CFeatureSet::ThisBuild(), kind) {}
    explicit CAudioCdFlow(CFeatureSet features, EPlaylist kind = EPlaylist::application)
        : statusflowtest::CStatusFlow(std::move(features)) {
        if (kind == EPlaylist::application) {
            InstallAudioCdPages(*app);
        } else {
            playlist = std::make_unique<CWavPlaylist>(*app);
            InstallAudioCdPages(
                *app,
                SAudioCdPageServices{[this](CKelvadApp&) -> CPlaylist* { return playlist.get(); },
                                     [this](CKelvadApp&, const std::u16string& path) {
                                         return playlist->AddFile(path);
                                     }});
        }
        stdfs::create_directories(folder / "music");
    }
    // The pages go before the playlist they show, as in the program, where the application
    // keeps the playlist to the end.
    ~CAudioCdFlow() { window->ClearPages(); }
    CAudioCdFlow(const CAudioCdFlow&) = delete;
    CAudioCdFlow& operator=(const CAudioCdFlow&) = delete;

    // The playlist the page edits.
    CPlaylist& list() {
        return playlist ? static_cast<CPlaylist&>(*playlist)
                        : static_cast<CPlaylist&>(app->GetPrjPlaylist());
    }
    std::vector<std::string> listTitles() {
        std::vector<std::string> titles;
        for (std::int32_t i = 0; i < list().GetCount(); ++i) {
            titles.push_back(utf8(list().GetEntry(i).GetTitle()));
        }
        return titles;
    }
    // Adds the files as the application does.
    void addFiles(const std::vector<stdfs::path>& paths) {
        for (const stdfs::path& path : paths) {
            EXPECT_TRUE(playlist ? playlist->AddFile(u16(path.string()))
                                 : app->AddAudioFile(u16(path.string())))
                << path;
        }
    }

    // Starts the audio-CD task; its track-list page.
    CPlaylistDlg* startAudioCd() {
        EXPECT_TRUE(start(kCmdAudioCd, kTypeAudioCd));
        CPlaylistDlg* const page = waitForPage<CPlaylistDlg>();
        if (page) {
            page->SetPreviewPlayerFactory(
                [this] { return std::make_unique<CRecordingPlayer>(played); });
        }
        return page;
    }

    // A CD-audio WAV file of the length below "music", with a ramp of samples that differs
    // per file.
    stdfs::path wav(const std::string& name, double seconds, std::int16_t seed = 1) {
        const auto frames = static_cast<std::size_t>(seconds * 44100);
        std::vector<std::int16_t> samples(frames * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(
                (i * 37 + static_cast<std::size_t>(seed) * 1000) % 20000 - 10000);
        }
        const stdfs::path path = folder / "music" / name;
        cdaudiowav::write(path, cdaudiowav::wavOf(samples));
        return path;
    }
    stdfs::path textFile(const std::string& name, const std::string& content) {
        const stdfs::path path = folder / "music" / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Gives the page a chooser that answers the Add dialog's passes in turn, then closes it.
    void answerAddDialog(CPlaylistDlg& page, std::vector<std::vector<stdfs::path>> passes) {
        page.SetFileChooser(answeringChooser(requests, std::move(passes)));
    }

    // Drops the paths on the list through its drop target, as the toolkit does.
    static bool drop(CPlaylistDlg& page, const std::vector<stdfs::path>& paths) {
        auto* const target = dynamic_cast<wxFileDropTarget*>(page.GetList()->GetDropTarget());
        if (!target) {
            return false;
        }
        wxArrayString names;
        for (const stdfs::path& path : paths) {
            names.Add(wxString::FromUTF8(path.string()));
        }
        const bool taken = target->OnDropFiles(10, 10, names);
        vanto::gui::win32::testing::yieldToEvents();
        return taken;
    }

    static void press(CPlaylistDlg& page, int id) {
        wxWindow* const button = page.GetButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << id;
        insertpagestest::click(*button);
        vanto::gui::win32::testing::yieldToEvents();
    }

    // The list's rows as "number title length".
    static std::vector<std::string> rows(const CPlaylistDlg& page) {
        std::vector<std::string> all;
        for (const auto& cells : page.GetRowTexts()) {
            std::string row;
            for (const auto& cell : cells) {
                row += (row.empty() ? "" : " | ") + utf8(cell);
            }
            all.push_back(row);
        }
        return all;
    }
    static std::vector<std::string> titles(const CPlaylistDlg& page) {
        std::vector<std::string> all;
        for (const auto& cells : page.GetRowTexts()) {
            all.push_back(utf8(cells.at(1)));
        }
        return all;
    }

    // Remove without the question (as after "Do not show this dialog again").
    void neverAskBeforeRemoving() {
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"NeverAskDelete_106"), 1);
    }

    // The playlist of WAV files, when the flow has it.
    std::unique_ptr<CWavPlaylist> playlist;
    std::vector<CRecordingPlayer::SPlayed> played;
    std::vector<kelvat::SFileRequest> requests;
};

inline CPlaylistDlg::FileChooser answeringChooser(std::vector<kelvat::SFileRequest>& requests,
                                                  std::vector<std::vector<stdfs::path>> passes) {
    return [&requests, passes = std::move(passes), pass = std::size_t{0}](
               wxWindow*, const kelvat::SFileRequest& request) mutable {
        requests.push_back(request);
        std::vector<std::u16string> paths;
        if (pass < passes.size()) {
            for (const stdfs::path& path : passes[pass]) {
                paths.push_back(u16(path.string()));
            }
        }
        ++pass;
        return paths;
    };
}

}  // namespace playlisttest
