// The about box (size, title, credits in order, wrapping, the badge) and the splash frame (the
// fade in 32 steps, a wait that sleeps, the badge only when asked), with screenshots.
#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/wx.h>

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/dialog/wx/AboutDialog.h"
#include "common/dialog/wx/BetaBadge.h"
#include "common/dialog/wx/SplashFrame.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"

namespace common::dialog::wx {
namespace {

using namespace testing;

// The labels of the credits window's children in order, links as "link:URL".
std::vector<std::string> credits(const CAboutDialog& dialog) {
    // Children are listed in the order they were created, so the result also shows the order in
    // which the credits were added.
    std::vector<std::string> out;
    for (wxWindow* const child : dialog.getCreditsWindow()->GetChildren()) {
        // Links are tested first: they have a label too, and the last branch would report that
        // instead of the address.
        if (auto* const link = dynamic_cast<wxHyperlinkCtrl*>(child)) {
            out.push_back("link:" + link->GetURL().ToStdString());
        } else if (dynamic_cast<wxStaticBitmap*>(child) != nullptr) {
            out.push_back("badge");
        } else {
            out.push_back(child->GetLabel().ToStdString());
        }
    }
    return out;
}

// Runs once with a real header, whose width the dialog must take, and once with the null bitmap,
// where 400 is expected. The height is the same constant in both.
TEST(AboutDialog, WidthFollowsTheHeaderAndTheTitleNamesApplicationAndVersion) {
    const wxBitmap header = resourceBitmap("dialogs/about-header.png");
    ASSERT_TRUE(header.IsOk());
    struct Case {
        const wxBitmap* header;
        int width;
    };
    for (const Case c : {Case{&header, header.GetWidth()}, Case{&wxNullBitmap, 400}}) {
        auto* const dialog =
            new CAboutDialog(nullptr, *c.header, "Authoring", "Movie Editor", "3.1");
        EXPECT_EQ(dialog->GetSize().x, c.width);
        EXPECT_EQ(dialog->GetSize().y, CAboutDialog::kHeight);
        EXPECT_EQ(dialog->getTitleText()->GetLabel(), "Movie Editor, v3.1");
        EXPECT_EQ(dialog->GetTitle(), "About");
        // Destroy only queues a top-level window for deletion; the yield after the loop lets the
        // event loop carry it out.
        dialog->Destroy();
    }
    gt::yieldToEvents();
}

TEST(AboutDialog, CreditsComeInCallOrderAndLongTextsWrapInsideTheWindow) {
    auto* const dialog =
        new CAboutDialog(nullptr, wxNullBitmap, "Authoring", "Movie Editor", "3.1");
    // Measured before anything is added, as the base for the growth check below. The constructor
    // has already put in the first four children.
    const int afterDefaults = dialog->getCreditsHeight();
    EXPECT_GT(afterDefaults, 0);
    dialog->addFfmpegCredit("Movie Editor");
    EXPECT_GT(dialog->getCreditsHeight(), afterDefaults);
    dialog->addBetaBadge();

    const std::vector<std::string> shown = credits(*dialog);
    // Four children come from the constructor, three from the FFmpeg credit (notice, name, link)
    // and one is the badge.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "Quilmont");
    EXPECT_EQ(shown[1], "link:" + std::string(CAboutDialog::kMakerUrl));
    EXPECT_EQ(shown[2], "wxWidgets");
    EXPECT_EQ(shown[3], "link:" + std::string(CAboutDialog::kWxWidgetsUrl));
    EXPECT_EQ(shown[4].find("%APPNAME%"), std::string::npos);
    // An rfind limited to position 0 is a prefix test: it gives 0 only when the text starts with
    // the phrase.
    EXPECT_EQ(shown[4].rfind("Movie Editor uses parts of the FFmpeg library", 0), 0u) << shown[4];
    EXPECT_EQ(shown[5], "ffmpeg");
    EXPECT_EQ(shown[6], "link:" + std::string(CAboutDialog::kFfmpegUrl));
    EXPECT_EQ(shown[7], "badge");

    dialog->adjustLayout();
    const int limit = dialog->getCreditsWindow()->GetClientSize().x - CAboutDialog::kScrollBarRoom;
    // Index 4 is the FFmpeg notice, as checked in the list above.
    auto* const notice = dynamic_cast<wxStaticText*>(dialog->getCreditsWindow()->GetChildren()[4]);
    ASSERT_NE(notice, nullptr);
    // The line break proves that the text was wrapped. The width check alone would also pass for a
    // text that was short enough from the start.
    EXPECT_NE(notice->GetLabel().Find('\n'), wxNOT_FOUND);
    EXPECT_LE(notice->GetBestSize().x, limit);
    dialog->Destroy();
    gt::yieldToEvents();
}

TEST(AboutDialog, CloseEndsTheModalRun) {
    auto* const dialog = new CAboutDialog(nullptr, resourceBitmap("dialogs/about-header.png"),
                                          "Menus, chapters and discs from your movies.",
                                          "Tarnwell Movie Editor", "18.0.0");
    dialog->addFfmpegCredit("Tarnwell Movie Editor");
    dialog->addBetaBadge();
    // Held until the end of the test, so the skin's traverser outlives the modal run.
    const auto skin = skinWindow(*dialog);
    // Queued before showModal blocks, so it runs inside the modal loop. The click is what lets
    // showModal return.
    dialog->CallAfter([dialog] {
        screenshot(*dialog, "about");
        wxWindow* const close = wxWindow::FindWindowByLabel("Close", dialog);
        ASSERT_NE(close, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, close->GetId());
        click.SetEventObject(close);
        // Handled at once; as a command event it can travel from the button up to the dialog.
        close->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog->showModal(), wxID_CLOSE);
    dialog->Destroy();
    gt::yieldToEvents();
}

// The fade is a ceiling on alpha, not a factor: at fade 80 the ceiling is 175, so a stored 255
// becomes 175 while a stored 100 stays 100. At 255 every pixel is fully transparent.
TEST(BetaBadge, FadingLimitsTheStoredAlpha) {
    const wxImage& stored = betaBadgeImage();
    ASSERT_TRUE(stored.IsOk());
    EXPECT_EQ(stored.GetWidth(), 194);
    EXPECT_EQ(stored.GetHeight(), 60);
    for (const int fade : {0, 80, 255}) {
        SCOPED_TRACE(fade);
        const wxImage faded = makeBadgeBitmap(fade).ConvertToImage();
        ASSERT_TRUE(faded.HasAlpha());
        int opaque = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 194; ++x) {
                const int expected = std::min(255 - fade, int(stored.GetAlpha(x, y)));
                ASSERT_EQ(int(faded.GetAlpha(x, y)), expected) << x << "," << y;
                opaque += expected == 255;
            }
        }
        // Opaque pixels must exist at fade 0 and at no other value, which also shows that the
        // stored picture has some for the ceiling to act on.
        EXPECT_EQ(opaque > 0, fade == 0);
    }
}

// User plus system time of the calling thread alone, so the work of other threads does not count.
// Only the difference between two calls is of use.
double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The alpha seen before each tick runs 0, 8, 16 up to 248, which makes 32 ticks. A last full step
// would give 256, so the end value is expected to stop at 255.
TEST(SplashFrame, FadesInOver32StepsWhileTheWaitSleeps) {
    const wxBitmap picture = resourceBitmap("dialogs/splash.png");
    ASSERT_TRUE(picture.IsOk());
    auto* const splash = new CSplashFrame(&picture, nullptr);
    EXPECT_EQ(splash->GetClientSize(), picture.GetSize());
    EXPECT_EQ(splash->getAlpha(), 0);
    std::vector<int> alphaBefore;
    bool runningAtLast = true;
    // Bound after the frame's own handler, so it runs before it.
    splash->Bind(
        wxEVT_TIMER,
        [&](wxTimerEvent& event) {
            alphaBefore.push_back(splash->getAlpha());
            // Passes the tick on to the frame's own handler; without it the alpha would not move.
            event.Skip();
            // Delayed until the tick's handlers are done. Each tick overwrites the value, so what
            // remains tells whether the fade had stopped after the last one.
            splash->CallAfter([&] { runningAtLast = splash->isFading(); });
        },
        CSplashFrame::kFadeTimerId);

    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = threadCpuSeconds();
    // Returns only when the splash's wait is over, so both clocks are read right around it.
    splash->show(true, 10);
    const double cpu = threadCpuSeconds() - cpuBefore;
    const auto wall = std::chrono::steady_clock::now() - start;

    EXPECT_GE(wall, std::chrono::milliseconds(CSplashFrame::kShowMs));
    // A loop that polled without sleeping would use the whole two seconds.
    EXPECT_LT(cpu, 0.5) << "the splash's wait used " << cpu << " s of processor time";
    ASSERT_EQ(alphaBefore.size(), 32u);
    EXPECT_EQ(alphaBefore.back(), 31 * 8);
    EXPECT_EQ(splash->getAlpha(), 255);
    EXPECT_FALSE(splash->isFading());
    EXPECT_FALSE(runningAtLast);
    EXPECT_TRUE(splash->hasBadgeBitmap());
    EXPECT_TRUE(splash->IsShown());
    gt::saveScreenshot(gt::captureWindow(*splash), "splash");
    splash->Destroy();
    gt::yieldToEvents();
}

// Uses the toolkit's plain Show, not the frame's show with its badge argument, and captures the
// window before looking for the bitmap.
TEST(SplashFrame, WithoutTheBadgeNoBadgeBitmapIsMade) {
    const wxBitmap picture = resourceBitmap("dialogs/splash.png");
    auto* const splash = new CSplashFrame(&picture, nullptr);
    splash->Show();
    gt::captureWindow(*splash);
    EXPECT_FALSE(splash->hasBadgeBitmap());
    splash->Destroy();
    gt::yieldToEvents();
}

}  // namespace
}  // namespace common::dialog::wx
