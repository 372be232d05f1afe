// The default skin's page animations, played by real controls: every set the pages ask for
// has its frames, and a picture of all of them at three moments is kept for looking at.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/tests/AnimationTestSupport.h"
#include "kelvad/skin/SkinInfo.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace gt = vanto::gui::win32::testing;

// Ends in a slash, so the code below appends relative names directly.
const std::string kSkin = std::string(TW_RESOURCE_DIR) + "/skins/default/default/";

// Every set of the task and status pages.
const char* const kSets[] = {
    "busy",
    "insert_disc",
    "disc_busy",
    "disc_done",
    "disc_failed",
    "burn_disc_default",
    "burn_disc_bluray",
    "simulate_burn",
    "verify_disc",
    "erase_disc",
    "harddisk_write",
    "harddisk_done",
    "harddisk_failed",
    "backup_write",
    "backup_restore",
    "backup_done",
    "backup_failed",
    "search_folder",
    "convert_audio_convert",
    "convert_audio_failed",
};

// The page colour of the default skin (0x00BBGGRR).
constexpr std::uint32_t kPageColour = 0xF7F4F1;

// Keeps the application's decoder and replaces the folders, the background and the colour, so the
// tests read the skin's files from the resource folder.
SFrameSetSources defaultSkinSources() {
    animation_testing::useFrameLoaders();
    SFrameSetSources sources = applicationFrameSources();
    const std::string animations = kSkin + "images/animations/";
    sources.activeFolder = [animations] { return animations; };
    // No fallback folder: a set missing from the default skin then shows up as zero frames instead
    // of being filled from elsewhere.
    sources.fallbackFolder = [] { return std::string(); };
    // Copied out first, because the lambda below runs after this function's local sources object
    // is gone.
    const auto decode = sources.decode;
    sources.background = [decode] { return decode(kSkin + "images/anim_background.png"); };
    sources.backgroundColour = [] { return kPageColour; };
    return sources;
}

// The skin's own settings, as its description gives them.
class CDefaultSkinSettings : public IAnimationSettingsProvider {
public:
    CDefaultSkinSettings() {
        for (const char* name : kSets) {
            const std::string set = name;
            // A set that reports a result plays once and the rest loop: disc_done gets loop false,
            // busy gets loop true.
            const bool once = set.ends_with("_done") || set.ends_with("_failed");
            m_settings.push_back({vanto::String::fromUTF8Bytes(set), 12, !once});
        }
    }
    // Names are stored without the "_*" of the file pattern. The returned pointer stays valid for
    // the object's life, since the vector is filled only in the constructor; an unknown name gives
    // null.
    const SAnimationSettings* GetAnimationSettings(const vanto::String& name) override {
        for (const SAnimationSettings& s : m_settings) {
            if (s.name.toStdString() == name.toStdString()) {
                return &s;
            }
        }
        return nullptr;
    }

private:
    std::vector<SAnimationSettings> m_settings;
};

TEST(DefaultSkinAnimations, EverySetHasItsFramesAndTheBackground) {
    for (const char* name : kSets) {
        const auto frames = vanto::newObject<CAnimationFrames>(
            vanto::String::fromUTF8Bytes(std::string(name) + "_*"), true, defaultSkinSources());
        // The count has to be asked before the size: this question loads the set, and until then
        // the size is 0 x 0.
        const int count = frames->GetFrameCount();
        EXPECT_GE(count, 8) << name;
        EXPECT_LE(count, 12) << name;
        EXPECT_EQ(frames->GetFrameSize(), (vanto::CSize{128, 128})) << name;
        for (int i = 0; i < count; ++i) {
            // Half the stored 128 x 128, so each frame must decode and also scale.
            EXPECT_TRUE(frames->GetFrame(i, 64, 64)) << name << " " << i;
        }
    }
    // Checked on its own, because frames are composed over the plain colour when there is no
    // background, so the loop above would not notice a missing picture.
    EXPECT_TRUE(defaultSkinSources().background()) << "anim_background";
}

TEST(DefaultSkinAnimations, TheSetsPlayInControlsOnAWindow) {
    // The controls are handed this object's address, so it has to outlive the window, which is
    // destroyed at the end of the test.
    CDefaultSkinSettings settings;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Page animations", wxDefaultPosition,
                              wxDefaultSize, wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
    auto* page = new wxPanel(frame);
    // Red sits in the lowest byte, so 0xF7F4F1 unpacks to red 0xF1, green 0xF4 and blue 0xF7. The
    // shifts bind tighter than the masks.
    const wxColour pageColour(kPageColour & 0xFF, kPageColour >> 8 & 0xFF, kPageColour >> 16);
    page->SetBackgroundColour(pageColour);
    // Five columns, so the twenty sets fill four rows.
    auto* grid = new wxFlexGridSizer(5, wxSize(12, 10));
    std::vector<CAnimation*> controls;
    for (const char* name : kSets) {
        auto* cell = new wxBoxSizer(wxVERTICAL);
        auto* control = new CAnimation(page, wxID_ANY, wxDefaultPosition, wxSize(96, 96));
        control->SetBackgroundColour(pageColour);
        control->SetSettingsProvider(&settings);
        // Every set is built with a loop default of true, so a one-shot set can come to rest only
        // through the settings provider.
        control->SetFrames(vanto::newObject<CAnimationFrames>(
            vanto::String::fromUTF8Bytes(std::string(name) + "_*"), true, defaultSkinSources()));
        auto* label = new wxStaticText(page, wxID_ANY, name);
        label->SetForegroundColour(wxColour(0x3A, 0x44, 0x52));
        cell->Add(control, 0, wxALIGN_CENTER_HORIZONTAL);
        cell->Add(label, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 4);
        grid->Add(cell, 0, wxALIGN_CENTER);
        controls.push_back(control);
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxALL, 16);
    page->SetSizer(outer);
    outer->SetSizeHints(frame);
    frame->Show();
    gt::yieldToEvents();
    for (CAnimation* control : controls) {
        control->Start();
    }

    // Three moments: at the start, while the loops turn and once the one-shot sets rest.
    std::vector<wxImage> moments;
    // The waits add up: the pictures are taken at least 40, 330 and 1030 ms after the start.
    for (const int waitMs : {40, 290, 700}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until) {
            // The controls share this thread, so events must be handled while waiting or the
            // animations would stand still. The short sleep keeps the loop from spinning.
            gt::yieldToEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        page->Refresh();
        // Paints at once what Refresh only marked, so the capture does not show an older frame.
        page->Update();
        moments.push_back(gt::captureWindow(*frame));
    }
    for (CAnimation* control : controls) {
        // A one-shot set resting on its last frame still counts as running until Stop is called.
        EXPECT_TRUE(control->IsRunning());
    }
    // The one-shot done set rests on its last frame.
    EXPECT_EQ(controls[3]->GetCurrentIndex(), 7);

    const wxSize one = moments.front().GetSize();
    // Three pictures side by side with two gaps of 8 pixels, hence the extra 16.
    wxImage strip(one.GetWidth() * 3 + 16, one.GetHeight());
    strip.SetRGB(wxRect(strip.GetSize()), 0x5E, 0x68, 0x75);
    for (std::size_t i = 0; i < moments.size(); ++i) {
        strip.Paste(moments[i], static_cast<int>(i) * (one.GetWidth() + 8), 0);
    }
    // The loops show other pictures at the second moment than at the first: the busy loop
    // (12 frames) and the insert loop (10 frames) cannot both have come round exactly.
    bool changed = false;
    for (CAnimation* control : {controls[0], controls[1]}) {
        // The control's place relative to the client area's corner, used as pixel coordinates in
        // the captured pictures.
        const wxPoint at = control->GetScreenPosition() - frame->ClientToScreen(wxPoint(0, 0));
        // Looks at every third pixel both ways, at most 32 x 32 per control, and ends at the first
        // difference in red or blue.
        for (int y = 0; y < 96 && !changed; y += 3) {
            for (int x = 0; x < 96 && !changed; x += 3) {
                const int px = at.x + x;
                const int py = at.y + y;
                if (px < one.GetWidth() && py < one.GetHeight()) {
                    changed = moments[0].GetRed(px, py) != moments[1].GetRed(px, py) ||
                              moments[0].GetBlue(px, py) != moments[1].GetBlue(px, py);
                }
            }
        }
    }
    EXPECT_TRUE(changed);
    gt::saveScreenshot(strip, "page-animation-frames");
    for (CAnimation* control : controls) {
        control->Stop();
    }
    // Destroy only schedules the deletion of a top-level window; handling events afterwards lets
    // it happen while the settings still exist.
    frame->Destroy();
    gt::yieldToEvents();
}

}  // namespace
