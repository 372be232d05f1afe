#pragma once
// The rip task over the program's application with its engine, the shipped default skin and
// the main window (the flow support of the write pages), with an audio CD of the given track
// lengths in the empty drive and the rip pages of the program's factory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/RipSettingsHost.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"
#include "kelvad/rip/pages/RipPages.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/status/tests/StatusFlowSupport.h"

namespace riptest {

namespace stdfs = std::filesystem;
using statusflowtest::FakeDisc;
using statusflowtest::FakeSlot;

inline constexpr int kCmdRip = 32816;
inline constexpr std::int32_t kTypeRip = 17;
// The slot whose drive holds the audio CD.
inline constexpr FakeSlot kAudioSlot = pelk2::testsupport::kEmptyDrive;
// CD frames of a length: 75 per second.
inline constexpr std::uint32_t frames(std::uint32_t minutes, std::uint32_t seconds,
                                      std::uint32_t rest = 0) {
    return (minutes * 60 + seconds) * 75 + rest;
}

// This build's features with the cover picture (46) on.
inline CFeatureSet thisBuildWithCoverArt() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 46, 47, 49,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

inline std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}
inline std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// A preview player that keeps what it was asked to play.
class CRecordingPlayer : public IAudioPreviewPlayer {
public:
    struct SPlayed {
        std::string caption;
        std::uint64_t bytes = 0;
    };
    explicit CRecordingPlayer(std::vector<SPlayed>& played) : m_played(played) {}

    IAudioPreviewPanel& createPanel(wxWindow*) override { throw std::logic_error("no panel"); }
    void playModal(wxWindow*, vanto::P<moviedisc::IAudioExtractor> source,
                   const wxString& caption) override {
        SPlayed played{caption.utf8_string(), 0};
        while (source && source->readNextChunk()) {
            played.bytes += source->getCurrentChunk()->getByteCount();
        }
        m_played.push_back(played);
    }

private:
    std::vector<SPlayed>& m_played;
};

class CRipFlow : public statusflowtest::CStatusFlow {
public:
    explicit CRipFlow(const std::vector<std::uint32_t>& trackLengths,
                      CFeatureSet features = CFeatureSet::ThisBuild())
        : statusflowtest::CStatusFlow(std::move(features)) {
        InstallRipPages(*app);
        drives.drive(kAudioSlot).insertDisc(FakeDisc::audioCd(trackLengths));
        // Ripping to WAV needs no encoder the machine may lack.
        context().SetFormat(kRipFormatWav);
    }
    ~CRipFlow() { window->ClearPages(); }
    CRipFlow(const CRipFlow&) = delete;
    CRipFlow& operator=(const CRipFlow&) = delete;

    CRipAudioContext& context() { return app->GetRipAudioContext(); }

    // Starts the rip task, takes the audio CD on the insert page and goes on to the
    // select-tracks page.
    CRipSelectTracksPage* openSelectTracks() {
        EXPECT_TRUE(start(kCmdRip, kTypeRip));
        if (m_serverPort != 0) {
            CAppRipSettingsHost settings(*app);
            settings.WriteProfileString(CAppFreeDBLookupHost::kSection,
                                        CAppFreeDBLookupHost::kHostKey, m_serverHost);
            settings.WriteProfileInt(CAppFreeDBLookupHost::kSection, CAppFreeDBLookupHost::kPortKey,
                                     m_serverPort);
        }
        EXPECT_EQ(chooseDrive(kAudioSlot), kStateAccepted);
        CRipSelectTracksPage* const page = nextUntil<CRipSelectTracksPage>(1);
        if (page) {
            page->SetPreviewPlayerFactory(
                [this] { return std::make_unique<CRecordingPlayer>(played); });
            waitForLookup(*page);
        }
        return page;
    }

    // Until the page's lookup has ended and the main window takes clicks again.
    bool waitForLookup(CRipSelectTracksPage& page) {
        return waitUpTo(20000, [&] { return !page.IsLookingUp() && window->IsEnabled(); });
    }

    // The CD-database server the lookup asks (empty: none), set in the rip task's settings
    // once it runs.
    void useServer(const std::u16string& host, int port) {
        m_serverHost = host;
        m_serverPort = port;
    }

    static void press(CRipSelectTracksPage& page, int id) {
        wxWindow* const button = page.GetControl(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShown()) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        insertpagestest::click(*button);
        vanto::gui::win32::testing::yieldToEvents();
    }

    // Column c of every row.
    static std::vector<std::string> column(const CRipSelectTracksPage& page, int c) {
        std::vector<std::string> cells;
        for (const auto& row : page.GetRowTexts()) {
            cells.push_back(utf8(row.at(static_cast<std::size_t>(c))));
        }
        return cells;
    }
    std::vector<bool> selectedFlags() {
        std::vector<bool> flags;
        for (std::int32_t i = 0; i < context().GetTrackCount(); ++i) {
            flags.push_back(context().GetTrack(i).IsSelected());
        }
        return flags;
    }
    std::string tag(std::int32_t track, const std::u16string& key) {
        const CTagMap& tags = std::as_const(context().GetTrack(track)).GetTags();
        const auto found = tags.find(key);
        return found == tags.end() ? std::string("<none>") : utf8(found->second);
    }

    std::vector<CRecordingPlayer::SPlayed> played;

private:
    std::u16string m_serverHost;
    int m_serverPort = 0;
};

}  // namespace riptest
