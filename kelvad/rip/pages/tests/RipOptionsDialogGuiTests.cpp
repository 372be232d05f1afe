// The rip options dialog as a real window over the program's application and skin, on rip
// settings in memory: the profiles and rows of every format and what OK stores of them, the
// switch to "User defined", Cancel, the read speeds and the playlist row.
#include <gtest/gtest.h>

#include <wx/slider.h>

#include "kelvad/rip/pages/RipOptionsDialog.h"
#include "kelvad/rip/pages/RipOptionsProfiles.h"
#include "kelvad/rip/pages/tests/RipPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/Objects.h"

namespace {

using namespace ripoptionstest;
using insertpagestest::chooseEntry;
using insertpagestest::click;
using insertpagestest::runModally;

// A drive's read speeds, reported slowest first.
class CTestSpeed final
    : public vorx::CThreadSafeInterface_Impl<vorx::IReadSpeed, vorx::kIdReadSpeed> {
public:
    explicit CTestSpeed(std::int32_t factor) : m_factor(factor) {}
    int32_t GetFactor() override { return m_factor; }

private:
    std::int32_t m_factor;
};

// SetSpeed accepts a value without keeping it and GetSpeed answers 0, so the speed the dialog
// shows as selected has to come from the rip settings and not from the drive.
class CTestSpeedControl final
    : public vorx::CThreadSafeInterface_Impl<vorx::IReadSpeedControl, vorx::kIdReadSpeedControl> {
public:
    int32_t GetSpeed() override { return 0; }
    bool SetSpeed(int32_t) override { return true; }
    vorx::IEnum* GetSpeeds() override {
        std::vector<vorx::Ref<vorx::IInterface>> speeds;
        // The factors rise here while the test expects the list to fall from 24 x to 4 x, so the
        // reversal has to happen in the code under test. Each new object goes straight into a Ref,
        // so nothing here is released by hand.
        for (const std::int32_t factor : {4, 8, 16, 24}) {
            speeds.push_back(vorx::Ref<vorx::IInterface>::adopt(new CTestSpeed(factor)));
        }
        return vorx::makeInterfaceEnum(std::move(speeds));
    }
    vorx::IString* GetDriveId() override { return nullptr; }
};

// An audio disc without tracks in a drive with read speeds.
class CSpeedDisc final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDisc, vorx::kIdAudioDisc> {
public:
    int32_t GetTrackCount() override { return 0; }
    vorx::IAudioDiscTrack* GetTrack(int32_t) override { return nullptr; }
    vorx::IAudioDiscTrack* GetTrackAt(int32_t) override { return nullptr; }
    int32_t GetFirstTrackKind() override { return 0; }
    vorx::IReadSpeedControl* GetReadSpeedControl() override { return new CTestSpeedControl(); }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }
};

// Joins the application with rip settings held in memory. A test writes the stored values into
// host, calls context.Load() to bring them into the context the dialog is given, runs the dialog
// and then compares what host holds. A later write to host needs another Load() before the next
// dialog is made.
class RipOptionsDialogGui : public ::testing::Test,
                            public insertpagestest::CInsertApp,
                            public SMemorySettings {
protected:
    RipOptionsDialogGui() = default;
    // Lets a derived fixture choose the features the application starts with;
    // RipOptionsDialogPlaylistGui uses it to get the playlist row.
    explicit RipOptionsDialogGui(CFeatureSet features)
        : insertpagestest::CInsertApp(std::move(features)) {}

    // The stored settings a user had before opening the dialog.
    void Store(std::int32_t format) {
        // Apart from the format, these values belong to no profile in the tables below: no profile
        // has 11025 Hz, one channel, a quality of 30 or a bitrate of 64000. A value that is still
        // there after OK was therefore left alone by the profile.
        host->ints["OutFormat\\FileType"] = format;
        host->ints["OutFormat\\SampleRate"] = 11025;
        host->ints["OutFormat\\Channels"] = 1;
        host->ints["OutFormat\\Quality"] = 30;
        host->ints["OutFormat\\Bitrate"] = 64000;
        context.Load();
    }
};

// A hidden row keeps its stored value, and the last four columns rest on that. WAV with profile 2
// shows only 32000 Hz and Stereo, so OK changes the rate and the channels to 32000 and 2 while the
// bitrate stays 64000 and the quality 30. MP3 hides the channels, so the stored 1 survives, and
// for WMA the slider's 7 is stored as 70 percent.
TEST_F(RipOptionsDialogGui, EveryFormatsProfilesShowAndStoreTheirValues) {
    const struct {
        std::int32_t format;
        int profile;
        // What the rows show: bitrate ("" hidden), sample rate, channels ("" hidden), slider
        // (0 hidden).
        const char* bitrate;
        const char* rate;
        const char* channels;
        int slider;
        // What OK stores: bitrate, sample rate, channels, quality in percent.
        std::int32_t storedBitrate;
        std::int32_t storedRate;
        std::int32_t storedChannels;
        std::int32_t storedQuality;
    } cases[] = {
        {kRipFormatWav, 1, "", "44100 Hz", "Stereo", 0, 64000, 44100, 2, 30},
        {kRipFormatWav, 2, "", "32000 Hz", "Stereo", 0, 64000, 32000, 2, 30},
        {kRipFormatWav, 3, "", "22050 Hz", "Stereo", 0, 64000, 22050, 2, 30},
        {kRipFormatWma, 1, "", "44100 Hz", "Stereo", 10, 64000, 44100, 2, 100},
        {kRipFormatWma, 2, "", "44100 Hz", "Stereo", 7, 64000, 44100, 2, 70},
        {kRipFormatWma, 3, "", "44100 Hz", "Stereo", 5, 64000, 44100, 2, 50},
        {kRipFormatMp3, 1, "320 kBit/s", "44100 Hz", "", 0, 320000, 44100, 1, 30},
        {kRipFormatMp3, 2, "192 kBit/s", "44100 Hz", "", 0, 192000, 44100, 1, 30},
        {kRipFormatMp3, 3, "128 kBit/s", "44100 Hz", "", 0, 128000, 44100, 1, 30},
        {kRipFormatFlac, 1, "", "44100 Hz", "Stereo", 0, 64000, 44100, 2, 30},
        {kRipFormatFlac, 3, "", "22050 Hz", "Stereo", 0, 64000, 22050, 2, 30},
        {kRipFormatOgg, 1, "320 kBit/s", "44100 Hz", "Stereo", 0, 320000, 44100, 2, 30},
        {kRipFormatOgg, 2, "192 kBit/s", "44100 Hz", "Stereo", 0, 192000, 44100, 2, 30},
        {kRipFormatOgg, 3, "128 kBit/s", "44100 Hz", "Stereo", 0, 128000, 44100, 2, 30},
        {kRipFormatOpus, 1, "320 kBit/s", "44100 Hz", "Stereo", 0, 320000, 44100, 2, 30},
        {kRipFormatOpus, 2, "160 kBit/s", "44100 Hz", "Stereo", 0, 160000, 44100, 2, 30},
        {kRipFormatOpus, 3, "128 kBit/s", "44100 Hz", "Stereo", 0, 128000, 44100, 2, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " profile " + std::to_string(c.profile));
        // OK in the previous pass has overwritten the settings, so each pass puts the user's
        // values back before it makes its own dialog. Without this a value kept from the pass
        // before could pass for one the profile set.
        Store(c.format);
        CRipOptionsDialog dialog(*app, context, nullptr);
        EXPECT_EQ(items(dialog.GetProfileList()),
                  (std::vector<std::string>{"User defined", "CD Quality", "Good Quality",
                                            "Medium Quality"}));
        // It opens with the CD profile, whatever was stored.
        EXPECT_EQ(dialog.GetProfileList().GetSelection(), 1);
        // The checks run inside the modal run, while the rows are on screen, and the click on OK
        // at their end is what closes the dialog and gives the result. The stored values are
        // compared only afterwards.
        const int result = runModally(dialog, [&] {
            chooseEntry(dialog.GetProfileList(), c.profile);
            EXPECT_EQ(dialog.GetBitrateList().IsShown(), *c.bitrate != '\0');
            if (*c.bitrate != '\0') {
                EXPECT_EQ(selected(dialog.GetBitrateList()), c.bitrate);
            }
            EXPECT_EQ(selected(dialog.GetSampleRateList()), c.rate);
            EXPECT_EQ(dialog.GetChannelsList().IsShown(), *c.channels != '\0');
            if (*c.channels != '\0') {
                EXPECT_EQ(selected(dialog.GetChannelsList()), c.channels);
            }
            EXPECT_EQ(dialog.GetQualityPanel().IsShown(), c.slider != 0);
            if (c.slider != 0) {
                EXPECT_EQ(dialog.GetQualitySlider().GetValue(), c.slider);
            }
            // This build writes no playlist.
            EXPECT_FALSE(dialog.GetCreatePlaylistBox().IsShown());
            EXPECT_FALSE(dialog.GetPlaylistTypeList().IsShown());
            // One picture is enough; this case has the bitrate, sample rate and channels rows
            // visible together. The window is raised and pending events are handled first, so that
            // it is in front and painted when it is captured.
            if (c.format == kRipFormatOgg && c.profile == 1) {
                dialog.Raise();
                vanto::gui::win32::testing::yieldToEvents();
                vanto::gui::win32::testing::saveScreenshot(
                    vanto::gui::win32::testing::captureWindow(dialog), "rip-options-dialog");
            }
            click(dialog.GetOkButton());
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(Stored("Bitrate"), c.storedBitrate);
        EXPECT_EQ(Stored("SampleRate"), c.storedRate);
        EXPECT_EQ(Stored("Channels"), c.storedChannels);
        EXPECT_EQ(Stored("Quality"), c.storedQuality);
        // at() throws when the key is missing, where operator[] would quietly add an empty text
        // and let the comparison pass.
        EXPECT_EQ(host->texts.at("CreatePlaylist\\Extension"), u"");
    }
}

TEST_F(RipOptionsDialogGui, ChangingARowSwitchesToUserDefinedAndCancelStoresNothing) {
    Store(kRipFormatMp3);
    // With the key gone from the map, the comparison at the end also notices a cancelled dialog
    // that adds a quality of its own, not just one that changes an existing value. The context was
    // loaded before this and is not loaded again.
    host->ints.erase("OutFormat\\Quality");
    CRipOptionsDialog dialog(*app, context, nullptr);
    // The bitrates the codec offers, highest first; the read speed without a drive is "Auto".
    const std::vector<std::string> bitrates = items(dialog.GetBitrateList());
    // Calling front() on an empty vector is undefined, so the test has to stop here when there are
    // no bitrates.
    ASSERT_FALSE(bitrates.empty());
    EXPECT_EQ(bitrates.front(), "320 kBit/s");
    EXPECT_EQ(
        items(dialog.GetSampleRateList()),
        (std::vector<std::string>{"44100 Hz", "32000 Hz", "22050 Hz", "16000 Hz", "11025 Hz"}));
    EXPECT_EQ(items(dialog.GetReadSpeedList()), (std::vector<std::string>{"Auto"}));
    const auto before = host->ints;
    EXPECT_EQ(runModally(dialog,
                         [&] {
                             chooseEntry(dialog.GetProfileList(), 3);
                             EXPECT_EQ(selected(dialog.GetBitrateList()), "128 kBit/s");
                             // Profile 3 has just set 128 kBit/s. Taking the second entry by hand
                             // makes the rows differ from the profile, and the profile list has to
                             // move to its first entry by itself. Choosing that entry again must
                             // then leave the bitrate at position 1.
                             chooseEntry(dialog.GetBitrateList(), 1);
                             EXPECT_EQ(selected(dialog.GetProfileList()), "User defined");
                             // "User defined" itself changes nothing.
                             chooseEntry(dialog.GetProfileList(), 0);
                             EXPECT_EQ(dialog.GetBitrateList().GetSelection(), 1);
                             click(dialog.GetCancelButton());
                         }),
              wxID_CANCEL);
    EXPECT_EQ(host->ints, before);
}

TEST_F(RipOptionsDialogGui, OffersTheDrivesReadSpeedsFastestFirstAndStoresTheChosenOne) {
    Store(kRipFormatFlac);
    // The setting holds the factor itself and not a position in the list: 16 selects "16 x", which
    // stands third, and choosing position 1 further down stores 24.
    host->ints["ReadOptions\\Speed"] = 16;
    context.Load();
    const auto disc = vorx::Ref<vorx::IAudioDisc>::adopt(new CSpeedDisc());
    context.SetDisc(disc.get());
    CRipOptionsDialog dialog(*app, context, nullptr);
    EXPECT_EQ(items(dialog.GetReadSpeedList()),
              (std::vector<std::string>{"Auto", "24 x", "16 x", "8 x", "4 x"}));
    EXPECT_EQ(selected(dialog.GetReadSpeedList()), "16 x");
    EXPECT_EQ(runModally(dialog,
                         [&] {
                             chooseEntry(dialog.GetReadSpeedList(), 1);
                             click(dialog.GetOkButton());
                         }),
              wxID_OK);
    EXPECT_EQ(host->ints.at("ReadOptions\\Speed"), 24);
    // A stored speed the drive does not offer shows "Auto".
    host->ints["ReadOptions\\Speed"] = 52;
    context.Load();
    // The new value is checked on a second dialog, made after the load; the first one was built
    // with the old speed and has already been closed.
    CRipOptionsDialog again(*app, context, nullptr);
    EXPECT_EQ(selected(again.GetReadSpeedList()), "Auto");
    // The context belongs to the fixture and outlives the local disc reference, so the disc is
    // taken out before the test body ends.
    context.SetDisc(nullptr);
}

TEST(RipOptionsQualityScale, TheSliderShowsTheFractionTimesTen) {
    const struct {
        double quality;
        // The product is cut off, not rounded, and then held between 1 and 10: 0.57 gives 5.7 and
        // so 5, 0.05 gives 0.5, which is cut to 0 and raised to 1, and 2.5 gives 25, which is
        // lowered to 10. Negative values end at 1 as well.
        int slider;
    } cases[] = {{0.9, 9},  {0.7, 7}, {0.57, 5}, {1.0, 10}, {0.1, 1},
                 {0.05, 1}, {0.0, 1}, {-0.5, 1}, {2.5, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(ripprofiles::sliderPosition(c.quality), c.slider) << c.quality;
    }
    // The way back covers the slider's whole range, 1 to 10, and gives 0.1 to 1.0. A position
    // therefore survives the trip through the fraction, but a fraction between two steps does not:
    // 0.57 comes back as 0.5.
    for (int position = 1; position <= 10; ++position) {
        EXPECT_DOUBLE_EQ(ripprofiles::qualityOfPosition(position), position / 10.0);
    }
}

TEST_F(RipOptionsDialogGui, AMovedSliderIsUserDefinedAndStoredAsAFraction) {
    Store(kRipFormatWma);
    CRipOptionsDialog dialog(*app, context, nullptr);
    EXPECT_EQ(runModally(dialog,
                         [&] {
                             wxSlider& slider = dialog.GetQualitySlider();
                             slider.SetValue(3);
                             // SetValue moves the slider without sending an event, so the dialog
                             // would not learn of the change. The event a user's move ends with is
                             // built by hand and processed at once, which is why the profile can
                             // be checked on the next line.
                             wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider.GetId(), 3,
                                                 wxHORIZONTAL);
                             event.SetEventObject(&slider);
                             slider.GetEventHandler()->ProcessEvent(event);
                             EXPECT_EQ(selected(dialog.GetProfileList()), "User defined");
                             click(dialog.GetOkButton());
                         }),
              wxID_OK);
    // The same choice in its two forms: position 3 is stored as 30 percent, while the context
    // holds the fraction 0.3. The context has it right after OK, without another Load().
    EXPECT_EQ(Stored("Quality"), 30);
    EXPECT_DOUBLE_EQ(context.GetQuality(), 0.3);
}

class RipOptionsDialogPlaylistGui : public RipOptionsDialogGui {
protected:
    // The playlist row stays hidden in the plain fixture, as the profile test checks; adding 64 to
    // the features is what makes it appear here.
    RipOptionsDialogPlaylistGui() : RipOptionsDialogGui(thisBuildWith(64)) {}
};

TEST_F(RipOptionsDialogPlaylistGui, OffersThePlaylistTypesWithThePlaylistFeature) {
    Store(kRipFormatFlac);
    // Written in capitals to show that the lookup ignores case: ".PLS" has to select the entry
    // ".pls (PLS)".
    host->texts["CreatePlaylist\\Extension"] = u".PLS";
    context.Load();
    {
        CRipOptionsDialog dialog(*app, context, nullptr);
        EXPECT_TRUE(dialog.GetCreatePlaylistBox().IsShown());
        EXPECT_TRUE(dialog.GetCreatePlaylistBox().GetValue());
        EXPECT_EQ(items(dialog.GetPlaylistTypeList()).front(), ".pls (PLS)");
        EXPECT_EQ(items(dialog.GetPlaylistTypeList()).back(), ".m3u (M3U)");
        EXPECT_EQ(selected(dialog.GetPlaylistTypeList()), ".pls (PLS)");
        EXPECT_EQ(runModally(dialog,
                             [&] {
                                 toggle(dialog.GetCreatePlaylistBox(), false);
                                 EXPECT_FALSE(dialog.GetPlaylistTypeList().IsEnabled());
                                 toggle(dialog.GetCreatePlaylistBox(), true);
                                 EXPECT_TRUE(dialog.GetPlaylistTypeList().IsEnabled());
                                 // The last entry is ".m3u (M3U)", as checked above. What gets
                                 // stored is the bare extension ".m3u", without the name in
                                 // brackets.
                                 chooseEntry(dialog.GetPlaylistTypeList(),
                                             dialog.GetPlaylistTypeList().GetCount() - 1);
                                 click(dialog.GetOkButton());
                             }),
                  wxID_OK);
        EXPECT_EQ(host->texts.at("CreatePlaylist\\Extension"), u".m3u");
    }
    // Nothing stored: the box is clear and ".m3u" is the one looked for; OK without the box
    // stores no playlist.
    host->texts["CreatePlaylist\\Extension"] = u"";
    context.Load();
    CRipOptionsDialog dialog(*app, context, nullptr);
    EXPECT_FALSE(dialog.GetCreatePlaylistBox().GetValue());
    EXPECT_FALSE(dialog.GetPlaylistTypeList().IsEnabled());
    EXPECT_EQ(selected(dialog.GetPlaylistTypeList()), ".m3u (M3U)");
    EXPECT_EQ(runModally(dialog, [&] { click(dialog.GetOkButton()); }), wxID_OK);
    // The list still has ".m3u" selected while it is disabled, so the empty text shows that the
    // clear box decides what OK stores, not the selection.
    EXPECT_EQ(host->texts.at("CreatePlaylist\\Extension"), u"");
}

}  // namespace
