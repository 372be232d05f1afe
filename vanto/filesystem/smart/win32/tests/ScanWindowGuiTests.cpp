/*
 * Checks the scan window against a live wx GUI and real folders on disk. One test feeds a listener
 * items by hand and moves its clock, which pins the exact milliseconds at which the window opens
 * and its text changes. The other two run whole listings through CSmartFileSystemWin32, handing it
 * a factory whose listeners read a tick the test controls. CHostWindow plays the parent
 * throughout, so its enabled state shows whether a listener is at work. The fixture asks for the
 * window system before a test body makes a window.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/win32/SmartFileSystem.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"
#include "vanto/filesystem/smart/win32/WindowedProcessListener.h"
#include "vanto/gui/Button.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/Win32CoreWindow.h"
#include "vanto/gui/win32/WindowSystemCreator.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::filesystem::smart::win32 {
namespace {

using namespace vanto::gui::win32::testing;

constexpr std::int32_t kMusic = 8;

// Created on the first call and shared by the tests from then on, since the static lives until the
// program ends.
P<gui::IWindowSystem> windowSystem() {
    static const P<gui::IWindowSystem> system = gui::win32::createWindowSystem();
    return system;
}

// Null when the core window does not offer the Win32 interface. The result is borrowed: it is good
// only as long as the native window exists.
wxWindow* nativeOf(gui::IWindow& window) {
    const P<gui::ICoreWindow> core = window.getCoreWindow();
    auto* const win32 = interfaceCast<gui::win32::IWin32CoreWindow>(core.get());
    return win32 ? win32->getHWND() : nullptr;
}

P<IURI> uriOf(const std::string& value) {
    P<IURI> uri;
    return newURIFromString(uri, String::fromUTF8Bytes(value));
}

// A tick the test moves by hand.
struct CManualClock {
    std::uint32_t now = 0;
    // The function refers to this clock, so the clock must outlive each listener that was given
    // it.
    TickSource source() {
        return [this] { return now; };
    }
};

// A dusk-blue picture of the window's size, darker towards the bottom.
P<gui::IImage> newWaitImage() {
    const auto image = newObject<gui::CRGBAImage>(
        CSize{CWindowedProcessListener::kWindowWidth, CWindowedProcessListener::kWindowHeight},
        gui::CRGBAPixelFormat::bgra32());
    for (std::int32_t y = 0; y < CWindowedProcessListener::kWindowHeight; ++y) {
        std::uint8_t* row =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        // Runs from 0 in the top row to 39 in the last (149 * 40 / 150), so no channel drops below
        // zero: blue ends at 154 - 39 = 115, red at 42 - 9 = 33.
        const auto fade =
            static_cast<std::uint8_t>(y * 40 / CWindowedProcessListener::kWindowHeight);
        for (std::int32_t x = 0; x < CWindowedProcessListener::kWindowWidth; ++x) {
            std::uint8_t* px = row + 4 * x;
            px[0] = static_cast<std::uint8_t>(0x9A - fade);  // blue
            px[1] = static_cast<std::uint8_t>(0x5C - fade / 2);
            px[2] = static_cast<std::uint8_t>(0x2A - fade / 4);
            px[3] = 0xFF;
        }
    }
    return P<gui::IImage>(image.get());
}

// The host's main window, whose handle the scan disables.
class CHostWindow {
public:
    CHostWindow()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(20, 20), wxSize(300, 200))) {
        m_frame->Show();
        yieldToEvents();
    }
    ~CHostWindow() {
        // Destroy() only queues a top-level wx window for deletion; the event pass after it gives
        // wx the chance to carry that out before the next test.
        m_frame->Destroy();
        yieldToEvents();
    }
    // With this back end the native handle is the address of the wx window, carried as an integer.
    std::uint64_t handle() const { return reinterpret_cast<std::uint64_t>(m_frame); }
    bool isEnabled() const { return m_frame->IsEnabled(); }

private:
    wxFrame* m_frame;
};

class ScanWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(windowSystem());
        std::string folder =
            (std::filesystem::temp_directory_path() / "tw_scanwin_XXXXXX").string();
        // mkdtemp writes the unique name over the six X in place, so afterwards the string holds
        // the path of the new folder.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A folder with albums of mp3 files.
    void albums(int count, int files) {
        for (int a = 0; a < count; ++a) {
            const std::string album = root + "/Music/Album " + std::to_string(a + 1);
            std::filesystem::create_directories(album);
            for (int f = 0; f < files; ++f) {
                std::ofstream(album + "/track" + std::to_string(f) + ".mp3") << "mp3";
            }
        }
    }
    // The trailing slash is what makes this a folder; the same path without it would count as a
    // file, whose name the window does not show.
    std::string folderUri(const std::string& path) const {
        return "file://" + root + "/" + path + "/";
    }

    std::string root;
};

TEST_F(ScanWindowTest, TheWindowOpensAfterTwoSecondsAndShowsFoldersAtMostFourTimesASecond) {
    CHostWindow host;
    CManualClock clock;
    // Starting away from zero shows that the delay counts from construction and not from tick 0.
    clock.now = 10'000;
    auto listener = newObject<CWindowedProcessListener>(host.handle(), nullptr, clock.source());
    EXPECT_FALSE(host.isEnabled());

    const P<IURI> first = uriOf(folderUri("Music/Album 1"));
    const P<IURI> second = uriOf(folderUri("Music/Album 2"));
    const P<IURI> file = uriOf("file://" + root + "/Music/Album 2/track0.mp3");
    // Up to 2 s after the start nothing is shown.
    for (const std::uint32_t at : {10'000u, 11'000u, 12'000u}) {
        clock.now = at;
        EXPECT_TRUE(listener->onProcessItem(*first));
        EXPECT_FALSE(listener->getWindow()) << at;
    }
    // 2,001 ms after the start. The 12,000 step above is exactly 2,000 and still too early, as the
    // delay has to be exceeded.
    clock.now = 12'001;
    EXPECT_TRUE(listener->onProcessItem(*first));
    // This reference keeps the window object alive after the listener is gone, for the checks at
    // the end.
    const P<gui::IFrameWindow> window = listener->getWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(listener->getCurrentText().toStdString(), root + "/Music/Album 1/");

    // The window: borderless, 500 x 150, centred on the screen, on top, Abort at the bottom.
    wxWindow* const native = nativeOf(*window);
    ASSERT_TRUE(native);
    ASSERT_TRUE(waitFor([native] { return native->IsShownOnScreen(); }));
    EXPECT_EQ(window->getFrameStyle(), 1);
    EXPECT_TRUE(native->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(window->getSize(), (CSize{500, 150}));
    const CRect work = windowSystem()->getWorkArea();
    // The middle of the work area, including its offset: an area of 1920 x 1040 at (0, 0) gives
    // (710, 445).
    EXPECT_EQ(window->getPosition(),
              (CPoint{work.x + (work.width - 500) / 2, work.y + (work.height - 150) / 2}));
    auto* const button =
        dynamic_cast<gui::IButton*>(window->findChild(String(u"abortButton"), true).get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getText().toStdString(), "Abort");
    const CRect buttonRect = button->getRect();
    EXPECT_EQ(buttonRect.y + buttonRect.height, 150 - 5);
    // Halving an odd width in integers loses half a pixel, hence the tolerance of one.
    EXPECT_NEAR(buttonRect.x + buttonRect.width / 2, 250, 1);

    // A new folder within 250 ms keeps the old text; files never change it.
    struct Step {
        std::uint32_t at;
        const IURI* item;
        const char* shown;
    };
    // Album 1 went up at 12,001, so 12,200 is 199 ms later and refused, while 12,252 is 251 ms
    // later and accepted. The last step comes only 100 ms after Album 2 was reported again, yet it
    // changes the text: a folder already on show does not restart the interval, which still counts
    // from 12,252.
    const Step steps[] = {
        {12'200, second.get(), "Album 1"}, {12'251, file.get(), "Album 1"},
        {12'252, second.get(), "Album 2"}, {12'600, second.get(), "Album 2"},
        {12'700, first.get(), "Album 1"},
    };
    for (const Step& step : steps) {
        clock.now = step.at;
        EXPECT_TRUE(listener->onProcessItem(*step.item));
        EXPECT_EQ(listener->getCurrentText().toStdString(), root + "/Music/" + step.shown + "/")
            << step.at;
    }

    // Abort answers false from then on, also for the tick wrapping around.
    listener->buttonPressed(*button);
    // Now below the start tick; as a 32-bit difference, 5 - 10,000 is 4,294,957,301 ms. The abort
    // must decide the answer whatever the clock says.
    clock.now = 5;
    EXPECT_FALSE(listener->onProcessItem(*file));
    EXPECT_FALSE(listener->onProcessItem(*second));

    // Drops the listener, whose destructor enables the parent and takes the native window down,
    // though the window object itself is still held here.
    listener = nullptr;
    EXPECT_TRUE(host.isEnabled());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->hasCoreWindow());
}

TEST_F(ScanWindowTest, AQuickListingShowsNoWindowButStillDisablesTheParent) {
    CHostWindow host;
    albums(2, 3);
    CManualClock clock;
    const P<CSmartFileSystemWin32> fileSystem = newObject<CSmartFileSystemWin32>();
    // Only the profile folder exists for this listing, so the scan stays inside the test folder
    // and never reaches the computer's own drives.
    struct CPlaces : CObject, IStartFolderSource {
        P<IURI> profile;
        P<IURI> getProfileFolder() override { return profile; }
        P<IURI> getUserFolder(std::int32_t) override { return nullptr; }
        P<IURI> getDesktopFolder() override { return nullptr; }
        std::vector<P<IURI>> getLocalDriveRoots() override { return {}; }
        std::vector<String> getExcludedFolders() override { return {}; }
    };
    const auto places = newObject<CPlaces>();
    places->profile = uriOf("file://" + root + "/");
    fileSystem->setStartFolderSource(places);
    fileSystem->setParentWindow(host.handle());
    // The first tick is read before the parent is disabled.
    int ticks = 0;
    bool disabledDuring = true;
    fileSystem->setScanListenerFactory(newObject<CWindowedProcessListenerFactory>([&] {
        // The constructor's own read is let through by the count of 1; each later read must find
        // the host disabled. After one bad read the && stops evaluating, so the result stays false
        // and ticks no longer counts.
        disabledDuring = disabledDuring && (++ticks == 1 || !host.isEnabled());
        clock.now += 100;
        return clock.now;
    }));
    const P<IFileObjectCursor> cursor =
        fileSystem->createFolderContentsCursor(*makeSmartRootUri(kMusic));
    // The cursor is still open here, so the parent is released when the scan ends and not when the
    // listing is closed.
    EXPECT_TRUE(host.isEnabled());
    EXPECT_GT(ticks, 1);
    EXPECT_TRUE(disabledDuring);
    int found = 0;
    while (cursor->next()) {
        ++found;
    }
    EXPECT_EQ(found, 1);  // the Music folder
    // At 100 ms a read the clock stayed under the window delay, so this listing had no occasion to
    // open a window.
    EXPECT_LT(clock.now, 2'000u);
}

// The listener of a listing, watched from outside: once the scan window shows a folder it is
// photographed and its Abort button clicked through the button's own event.
class CWatchingListener : public CObject, public IEstimationProcessListener {
public:
    CWatchingListener(P<CWindowedProcessListener> inner, CHostWindow& host)
        : m_inner(std::move(inner)), m_host(host) {}

    bool onProcessItem(const IURI& item) override {
        ++items;
        parentDisabled = parentDisabled && !m_host.isEnabled();
        // The inner listener goes first, because this call is what opens the window and sets the
        // text looked at below.
        const bool goOn = m_inner->onProcessItem(item);
        if (!goOn) {
            ++refusals;
        }
        const P<gui::IFrameWindow> window = m_inner->getWindow();
        // Done once, on the first item after which a folder is on show. The picture is taken
        // before the click, while the window is sure to be open.
        if (window && !m_inner->getCurrentText().isEmpty() && !clicked) {
            photograph(*window);
            auto* const button = nativeOf(*window->findChild(String(u"abortButton"), true));
            // Allocated with new because wxQueueEvent takes ownership and deletes the event after
            // delivery, which happens in a later event pass.
            auto* const click = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
            click->SetEventObject(button);
            // Queued as a click of the native button: it reaches the button's own handlers.
            wxQueueEvent(button->GetEventHandler(), click);
            clicked = true;
        }
        // The answer from before the click took effect; the refusal shows up on a later item.
        return goOn;
    }

    int items = 0;
    int refusals = 0;
    bool clicked = false;
    bool parentDisabled = true;
    wxImage shot;

private:
    void photograph(gui::IFrameWindow& window) { shot = captureWindow(*nativeOf(window)); }

    P<CWindowedProcessListener> m_inner;
    CHostWindow& m_host;
};

TEST_F(ScanWindowTest, ASlowScanShowsTheWindowAndAbortEmptiesTheListing) {
    CHostWindow host;
    albums(12, 4);
    const P<CSmartFileSystemWin32> fileSystem = newObject<CSmartFileSystemWin32>();
    struct CPlaces : CObject, IStartFolderSource {
        P<IURI> profile;
        P<IURI> getProfileFolder() override { return profile; }
        P<IURI> getUserFolder(std::int32_t) override { return nullptr; }
        P<IURI> getDesktopFolder() override { return nullptr; }
        std::vector<P<IURI>> getLocalDriveRoots() override { return {}; }
        std::vector<String> getExcludedFolders() override { return {}; }
    };
    const auto places = newObject<CPlaces>();
    places->profile = uriOf("file://" + root + "/Music/");
    fileSystem->setStartFolderSource(places);
    fileSystem->setParentWindow(host.handle());
    fileSystem->setWaitImage(newWaitImage());

    // Every look at an item takes 300 ms of the tick: a slow disk.
    std::uint32_t now = 0;
    struct CFactory : CObject, IScanListenerFactory {
        std::uint32_t* now;
        CHostWindow* host;
        P<CWatchingListener> last;
        P<IEstimationProcessListener> createScanListener(std::uint64_t parent,
                                                         const P<gui::IImage>& image) override {
            // The lambda copies this pointer and so depends on the test's counter alone, not on
            // the factory.
            std::uint32_t* const tick = now;
            // Each read moves the tick on by 300. Counted from the first read at 300, the eighth,
            // at 2,400, is the first to lie more than 2,000 ms later.
            const auto inner =
                newObject<CWindowedProcessListener>(parent, image, [tick] { return *tick += 300; });
            last = newObject<CWatchingListener>(inner, *host);
            return last;
        }
    };
    const auto factory = newObject<CFactory>();
    factory->now = &now;
    factory->host = &host;
    fileSystem->setScanListenerFactory(factory);

    const P<IFileObjectCursor> cursor =
        fileSystem->createFolderContentsCursor(*makeSmartRootUri(kMusic));
    int found = 0;
    while (cursor->next()) {
        ++found;
    }
    P<CWatchingListener> watched = factory->last;
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->clicked);
    EXPECT_TRUE(watched->parentDisabled);
    EXPECT_GE(watched->refusals, 1);
    EXPECT_EQ(found, 0);
    const wxImage shot = watched->shot;
    // Both references must go before the listener is destroyed and the host enabled again. The
    // picture was copied out beforehand.
    factory->last = nullptr;
    watched = nullptr;
    EXPECT_TRUE(host.isEnabled());

    // The picture: the wait image, the white heading above the middle, the path below it.
    ASSERT_EQ(shot.GetWidth(), 500);
    ASSERT_EQ(shot.GetHeight(), 150);
    saveScreenshot(shot, "smart-scan");
    // Row 2 has a fade of 2 * 40 / 150 = 0, so the image's undimmed colours are expected, give or
    // take a little for drawing.
    EXPECT_NEAR(shot.GetBlue(250, 2), 0x9A, 3);
    EXPECT_NEAR(shot.GetRed(250, 2), 0x2A, 3);
    // Counts near-white pixels in rows top to bottom - 1. The wait image peaks at 154 in its blue
    // channel, well below 0xE0 (224), so the picture itself adds nothing and only the text is
    // counted.
    const auto whiteIn = [&shot](int top, int bottom) {
        int white = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 5; x < 300; ++x) {
                white += shot.GetRed(x, y) > 0xE0 && shot.GetGreen(x, y) > 0xE0 &&
                         shot.GetBlue(x, y) > 0xE0;
            }
        }
        return white;
    };
    EXPECT_GT(whiteIn(45, 70), 50);  // the heading
    EXPECT_GT(whiteIn(75, 95), 50);  // the folder
    EXPECT_EQ(whiteIn(2, 30), 0);
}

}  // namespace
}  // namespace vanto::filesystem::smart::win32
