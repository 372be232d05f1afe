// The equalizer dialog as a real window over the program's application with its engine and
// skin, driven by its events: presets into the entries on OK and nothing on Cancel, mixed
// selections, the choice disabled without a selection, a double click playing the track through
// the preset in a recording preview player, and this build's player that is not there yet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "kelvad/audio/EqualizerPresets.h"
#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/audiopages/EqualizerDialog.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// This build's features with the per-track equalizer (43) switched on.
CFeatureSet withEqualizer() {
    // The numbers are written out instead of being taken from CFeatureSet::ThisBuild(), so a
    // change to the build's own set does not reach the tests that run with this one.
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 43, 45, 47, 49,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

// An entry with fixed data that counts the writes of its equalizer, so a test can tell "never
// written" from "written with the same value". The tests declare entries before the dialog, so
// they outlive it: addTrack takes them by reference and OK writes to them.
class CTestEntry final : public IPlaylistEntry {
public:
    CTestEntry(std::u16string title, std::u16string path, std::uint32_t length,
               std::int32_t preset = -1)
        : m_title(std::move(title)), m_path(std::move(path)), m_length(length) {
        // -1 stands for "no equalizer" and leaves the pointer null. Any other value is used
        // directly as an index into presets(), so it must be a valid one; 3 gives data with number
        // 3 and that preset's name.
        if (preset != -1) {
            m_equalizer = vanto::newObject<CEqualizerData>(
                preset,
                equalizer::presetName(equalizer::presets()[static_cast<std::size_t>(preset)]));
        }
    }
    vanto::String getTitle() const override { return vanto::String(m_title.c_str()); }
    vanto::String getPath() const override { return vanto::String(m_path.c_str()); }
    std::uint32_t getLength() const override { return m_length; }
    vanto::P<CEqualizerData> getEqualizer() const override { return m_equalizer; }
    void setEqualizer(vanto::P<CEqualizerData> data) override {
        m_equalizer = std::move(data);
        // Counts clearing with a null pointer too, which the test without feature 43 relies on.
        ++sets;
    }
    // Gives -1 for a null pointer, the same value the constructor takes for no preset.
    std::int32_t preset() const { return m_equalizer ? m_equalizer->preset() : -1; }

    int sets = 0;

private:
    std::u16string m_title;
    std::u16string m_path;
    std::uint32_t m_length;
    vanto::P<CEqualizerData> m_equalizer;
};

// A preview panel that notes what it is told and plays when the test says so.
class CRecordingPanel final : public wxPanel, public IAudioPreviewPanel {
public:
    explicit CRecordingPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
    wxWindow* getWindow() override { return this; }
    void setListener(moviedisc::wx::preview::IWXMoviePlayerListener* l) override { listener = l; }
    void setAspectRatio(double ratio) override { aspect = ratio; }
    void setAudioSampleRate(std::int32_t rate) override { sampleRate = rate; }
    void setCaption(const wxString& text) override { caption = text.ToStdString(); }
    // Nothing is heard: the panel keeps the source, so a test can read its chunks itself, and
    // reports that it is playing until stop() is called.
    void setAudioSource(vanto::P<moviedisc::IAudioExtractor> s) override {
        source = std::move(s);
        playing = true;
        ++plays;
    }
    // Counts each call, also one made while nothing plays, and keeps the source.
    void stop() override {
        playing = false;
        ++stops;
    }
    bool isPlaying() const override { return playing; }
    bool isPaused() const override { return false; }

    moviedisc::wx::preview::IWXMoviePlayerListener* listener = nullptr;
    double aspect = 0;
    std::int32_t sampleRate = 0;
    std::string caption;
    vanto::P<moviedisc::IAudioExtractor> source;
    bool playing = false;
    int plays = 0;
    int stops = 0;
};

// Hands the dialog a recording panel and remembers it for the test.
class CRecordingPlayer final : public IAudioPreviewPlayer {
public:
    IAudioPreviewPanel& createPanel(wxWindow* parent) override {
        // The parent window owns the panel and destroys it with itself, so the pointer may be used
        // only while the dialog lives. A second dialog on the same player replaces it.
        panel = new CRecordingPanel(parent);
        return *panel;
    }
    void playModal(wxWindow*, vanto::P<moviedisc::IAudioExtractor>, const wxString&) override {}
    CRecordingPanel* panel = nullptr;
};

// Two seconds of a 16-bit stereo tone at 44,100 Hz as a WAVE file.
std::filesystem::path writeToneWav(const std::string& name) {
    // Each caller passes a file name of its own, so the tests do not overwrite one another's tone.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    const std::uint32_t frames = 88200;
    std::vector<std::int16_t> samples(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Left and right get the same sample. The peak of 9000 stays well inside the 16-bit limit
        // of 32767; frame 50, close to a quarter of the 220 Hz wave, gives 8999.
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * 220.0 * i / 44100.0));
    }
    cdaudiowav::write(path, cdaudiowav::wavOf(samples));
    return path;
}

// Joins the test with the application it runs in. The feature set is a constructor argument
// because the application is built with it, so a derived fixture can choose another one.
class EqualizerDialogGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    explicit EqualizerDialogGui(CFeatureSet features = withEqualizer())
        : CInsertApp(std::move(features)) {}

    // Runs the dialog as the playlist page does; the action runs in its modal loop and ends it.
    bool run(CEqualizerDialog& dialog, std::function<void()> action) {
        // Ends a dialog that the action failed to close, so the test goes on after 20 seconds
        // instead of hanging.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            // EndModal may be called only on a dialog that is in its modal loop.
            if (dialog.IsModal()) {
                dialog.EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(20000);
        // Has to be set up before run(), which does not return until the dialog is closed.
        insertpagestest::whenInitialised(dialog, std::move(action));
        const bool result = dialog.run();
        guard.Stop();
        return result;
    }
    // The rows selected as a click (with Ctrl for several) leaves them, with the list's events.
    static void select(CEqualizerDialog& dialog, const std::vector<long>& rows) {
        wxListCtrl& list = dialog.GetTrackList();
        for (long row = 0; row < list.GetItemCount(); ++row) {
            const bool on = std::find(rows.begin(), rows.end(), row) != rows.end();
            // A row already in the wanted state gets no event, as with a real click.
            if (((list.GetItemState(row, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) != 0) ==
                on) {
                continue;
            }
            // Rows change one at a time from the top, so the dialog sees the selections in
            // between: going from {0, 2} to {1} passes through {2} and {1, 2}.
            list.SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
            wxListEvent event(on ? wxEVT_LIST_ITEM_SELECTED : wxEVT_LIST_ITEM_DESELECTED,
                              list.GetId());
            event.SetEventObject(&list);
            event.m_itemIndex = row;
            list.GetEventHandler()->ProcessEvent(event);
        }
        yieldToEvents();
    }
    static void choose(CEqualizerDialog& dialog, std::int32_t preset) {
        wxChoice& choice = dialog.GetPresetChoice();
        // Entry 0 of the choice is "no preset", so -1 maps to it; the other presets sit at their
        // own number.
        const int index = preset == -1 ? 0 : preset;
        choice.SetSelection(index);
        // SetSelection sends no event, so the dialog would not notice the choice without this one.
        wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
        event.SetEventObject(&choice);
        event.SetInt(index);
        choice.GetEventHandler()->ProcessEvent(event);
    }
    // Activates the row without selecting it, so callers select the row first.
    static void doubleClick(CEqualizerDialog& dialog, long row) {
        wxListCtrl& list = dialog.GetTrackList();
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
        event.SetEventObject(&list);
        event.m_itemIndex = row;
        list.GetEventHandler()->ProcessEvent(event);
    }
    static void click(CEqualizerDialog& dialog, int id) {
        // The id must belong to a window of the dialog, as the result is used without a check. The
        // event travels up from the button to the dialog's handlers.
        wxWindow* const button = dialog.FindWindow(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static bool choiceEnabled(CEqualizerDialog& dialog) {
        // Runs the update handlers now; otherwise the enabled state would follow only when the
        // event loop is idle.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog.GetPresetChoice().IsEnabled();
    }
    static std::string cell(CEqualizerDialog& dialog, long row, int column) {
        return dialog.GetTrackList().GetItemText(row, column).ToStdString(wxConvUTF8);
    }

    CRecordingPlayer player;
};

TEST_F(EqualizerDialogGui, PresetsGoIntoTheEntriesOnOkAndMixedSelectionsShowNone) {
    CTestEntry first(u"Morning", u"/music/morning.flac", 125400, 3);
    CTestEntry second(u"Noon", u"file:///music/noon%20song.ogg", 61000);
    CTestEntry third(u"Evening", u"/music/evening.wav", 2000, 12);
    CEqualizerDialog dialog(*app, nullptr, player);
    for (CTestEntry* entry : {&first, &second, &third}) {
        dialog.addTrack(*entry);
    }
    // The dialog has made its panel and set it up before it is run.
    EXPECT_EQ(player.panel->listener, &dialog);
    EXPECT_DOUBLE_EQ(player.panel->aspect, 16.0 / 9.0);
    EXPECT_EQ(player.panel->sampleRate, 44100);

    const bool confirmed = run(dialog, [&] {
        EXPECT_EQ(dialog.GetPresetChoice().GetCount(), 19u);
        EXPECT_EQ(cell(dialog, 0, 0), "01");
        EXPECT_EQ(cell(dialog, 0, 1), "Morning");
        // 125400 ms are 2 minutes and 5.4 seconds.
        EXPECT_EQ(cell(dialog, 0, 2), "02:05");
        // The entry's preset (with feature 43) is shown by its name.
        EXPECT_EQ(cell(dialog, 0, 3), "Increase Heights");
        EXPECT_EQ(cell(dialog, 1, 3), "-");
        // The entry holds a file URL; the list shows it as a plain path with %20 turned into a
        // space.
        EXPECT_EQ(cell(dialog, 1, 4), "/music/noon song.ogg");
        EXPECT_FALSE(choiceEnabled(dialog));

        select(dialog, {0});
        EXPECT_TRUE(choiceEnabled(dialog));
        EXPECT_EQ(dialog.GetPresetChoice().GetSelection(), 3);
        // Presets 3 and 12: mixed, the choice shows none.
        select(dialog, {0, 2});
        EXPECT_EQ(dialog.GetSelectionPreset(), equalizer::kMixedPresets);
        EXPECT_EQ(dialog.GetPresetChoice().GetSelection(), wxNOT_FOUND);
        // Choosing gives the preset to all of them.
        choose(dialog, 15);
        EXPECT_EQ(cell(dialog, 0, 3), "Pop");
        EXPECT_EQ(cell(dialog, 2, 3), "Pop");
        EXPECT_EQ(cell(dialog, 1, 3), "-");
        select(dialog, {1});
        choose(dialog, 7);
        // Rows 0 and 2 now have preset 15 and row 1 has 7, so all three together are mixed while 0
        // and 2 alone agree.
        select(dialog, {0, 1, 2});
        EXPECT_EQ(dialog.GetPresetChoice().GetSelection(), wxNOT_FOUND);
        select(dialog, {0, 2});
        EXPECT_EQ(dialog.GetPresetChoice().GetSelection(), 15);
        select(dialog, {});
        EXPECT_FALSE(choiceEnabled(dialog));
        // Nothing reaches the entries before OK.
        EXPECT_EQ(first.sets + second.sets + third.sets, 0);

        click(dialog, wxID_OK);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(first.preset(), 15);
    EXPECT_EQ(second.preset(), 7);
    EXPECT_EQ(third.preset(), 15);
    // The entry receives the preset's name along with its number.
    EXPECT_EQ(second.getEqualizer()->text().toStdString(), "Dance");
}

TEST_F(EqualizerDialogGui, CancelAndClosingLeaveTheEntries) {
    // 0 leaves by the Cancel button, 1 by closing the window; each way gets a fresh entry and
    // dialog.
    for (const int way : {0, 1}) {
        CTestEntry entry(u"Morning", u"/music/morning.flac", 1000, 4);
        CEqualizerDialog dialog(*app, nullptr, player);
        dialog.addTrack(entry);
        const bool confirmed = run(dialog, [&] {
            select(dialog, {0});
            // Takes the preset away in the dialog first, so a write to the entry would show as 4
            // becoming -1.
            choose(dialog, -1);
            EXPECT_EQ(cell(dialog, 0, 3), "-");
            if (way == 0) {
                click(dialog, wxID_CANCEL);
            } else {
                dialog.Close();
            }
        });
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(entry.sets, 0);
        EXPECT_EQ(entry.preset(), 4);
    }
}

TEST_F(EqualizerDialogGui, DoubleClickPlaysTheTrackThroughItsPreset) {
    const std::filesystem::path wav = writeToneWav("equalizer-tone.wav");
    CTestEntry tone(u"Tone", wav.u16string(), 2000, 1);
    CTestEntry missing(u"Gone", u"/nonexistent/gone.wav", 2000);
    CEqualizerDialog dialog(*app, nullptr, player);
    dialog.addTrack(tone);
    dialog.addTrack(missing);
    run(dialog, [&] {
        // Two rows selected: nothing plays.
        select(dialog, {0, 1});
        EXPECT_FALSE(player.panel->listener->onPlayRequested());
        doubleClick(dialog, 0);
        EXPECT_EQ(player.panel->plays, 0);

        select(dialog, {0});
        doubleClick(dialog, 0);
        // A failed ASSERT leaves only this action, not the test: the click on Cancel is skipped
        // and the timer in run() closes the dialog.
        ASSERT_EQ(player.panel->plays, 1);
        EXPECT_EQ(player.panel->caption, "Tone");
        ASSERT_TRUE(dialog.GetExtractor());
        // The cast brings both sides to the same interface pointer before they are compared.
        EXPECT_EQ(player.panel->source.get(),
                  static_cast<moviedisc::IAudioExtractor*>(dialog.GetExtractor().get()));
        moviedisc::IAudioExtractor& source = *player.panel->source;
        // 88200 frames at 44100 Hz.
        EXPECT_DOUBLE_EQ(source.getDuration(), 2.0);
        ASSERT_TRUE(source.readNextChunk());
        // 2500 frames of 4 bytes, about 57 ms of sound.
        EXPECT_EQ(source.getChunkByteCount(), 10000);

        // Another row stops the preview; a preset chosen while nothing plays changes the rows
        // only, the next play uses it.
        select(dialog, {1});
        // Moving from row 0 to row 1 raises a deselection and a selection, yet one stop is
        // expected. The count runs from the start of the test, so the selections before the first
        // play must not have sent any.
        EXPECT_EQ(player.panel->stops, 1);
        select(dialog, {0});
        choose(dialog, 9);
        // The play request of the panel plays the one selected row.
        EXPECT_TRUE(player.panel->listener->onPlayRequested());
        EXPECT_EQ(player.panel->plays, 2);

        // A file that does not open leaves the dialog as it was.
        select(dialog, {1});
        doubleClick(dialog, 1);
        EXPECT_EQ(player.panel->plays, 2);
        click(dialog, wxID_CANCEL);
    });
    // Preset 9 was chosen for this row, but Cancel drops it.
    EXPECT_EQ(tone.sets, 0);
}

TEST_F(EqualizerDialogGui, APresetChosenWhilePlayingIsHeardAtOnce) {
    const std::filesystem::path wav = writeToneWav("equalizer-tone-playing.wav");
    CTestEntry tone(u"Tone", wav.u16string(), 2000);
    CEqualizerDialog dialog(*app, nullptr, player);
    dialog.addTrack(tone);
    run(dialog, [&] {
        select(dialog, {0});
        doubleClick(dialog, 0);
        ASSERT_TRUE(dialog.GetExtractor());
        // The reference is kept across both changes of preset, so the test expects the source
        // already playing to take up the new preset.
        moviedisc::IAudioExtractor& source = *player.panel->source;
        ASSERT_TRUE(source.readNextChunk());
        // A copy, because the later reads may reuse the chunk's memory.
        const std::vector<std::uint8_t> plain(source.getCurrentChunk()->getData(),
                                              source.getCurrentChunk()->getData() + 10000);
        choose(dialog, 1);
        // Back to the start, so the same stretch of the tone is compared and only the preset can
        // make the bytes differ.
        ASSERT_TRUE(source.rewind());
        ASSERT_TRUE(source.readNextChunk());
        EXPECT_NE(std::memcmp(plain.data(), source.getCurrentChunk()->getData(), 10000), 0);
        choose(dialog, -1);
        ASSERT_TRUE(source.rewind());
        ASSERT_TRUE(source.readNextChunk());
        // Without a preset the bytes must match exactly, so nothing of the earlier filtering may
        // linger after the rewind.
        EXPECT_EQ(std::memcmp(plain.data(), source.getCurrentChunk()->getData(), 10000), 0);
        click(dialog, wxID_OK);
    });
    EXPECT_EQ(tone.preset(), -1);
}

// Without feature 43 no entry's preset shows, and OK clears them.
class EqualizerDialogOffGui : public EqualizerDialogGui {
protected:
    EqualizerDialogOffGui() : EqualizerDialogGui(CFeatureSet::ThisBuild()) {}
};

TEST_F(EqualizerDialogOffGui, EntriesShowNoneAndOkClearsThem) {
    CTestEntry entry(u"Morning", u"/music/morning.flac", 1000, 4);
    CEqualizerDialog dialog(*app, nullptr, player);
    dialog.addTrack(entry);
    EXPECT_TRUE(run(dialog, [&] {
        EXPECT_EQ(cell(dialog, 0, 3), "-");
        click(dialog, wxID_OK);
    }));
    // OK writes to the entry although the user changed nothing, and what it writes is null.
    EXPECT_EQ(entry.sets, 1);
    EXPECT_FALSE(entry.getEqualizer());
}

// This build's player: the play command and a double click say the task is not available.
TEST_F(EqualizerDialogGui, ThisBuildsPreviewSaysTheTaskIsNotAvailable) {
    const std::filesystem::path wav = writeToneWav("equalizer-tone-unavailable.wav");
    CTestEntry tone(u"Tone", wav.u16string(), 2000);
    CTestEntry second(u"Noon", u"/music/noon.ogg", 61000, 7);
    // Declared before the dialog, which refers to it and so must be destroyed first.
    const std::unique_ptr<IAudioPreviewPlayer> preview = createAudioPreviewPlayer(*app);
    CEqualizerDialog dialog(*app, nullptr, *preview);
    dialog.addTrack(tone);
    dialog.addTrack(second);
    run(dialog, [&] {
        select(dialog, {1});
        // Brought to the front and given time to paint before the picture is taken.
        dialog.Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "equalizer-dialog");
        select(dialog, {0});
        doubleClick(dialog, 0);
        click(dialog, wxID_CANCEL);
    });
    // The double click alone accounts for this message; selecting rows and opening the dialog add
    // none.
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown.front(), "This task is not available yet.");
    // The modal way to play reports as well, even without a parent window or a source.
    preview->playModal(nullptr, {}, wxString("Tone"));
    EXPECT_EQ(app->shown.size(), 2u);
}

}  // namespace
