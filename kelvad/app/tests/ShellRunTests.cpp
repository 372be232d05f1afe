// `make run` as a user sees it: the real program starts on the test display with settings of
// its own, shows its window, and ends with status 0 when that window is closed.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vanto/gui/win32/testsupport/GuiTest.h"

// POSIX leaves the declaration of environ to the program. programEnvironment walks this list,
// which ends with a null pointer.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The class half of WM_CLASS that the main window must carry. The desktop file names checked at
// the end of the test begin with the same text but spell it out themselves, so a change here has
// to be made there too.
constexpr const char* kProgramClass = "Quilmont.Tech.Tarnwellsuite.2017";

struct SDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, SDisplayCloser>;

// Reads the first item of a 32-bit CARDINAL property. The result is empty when the property is
// absent, has another type or holds items of another size, so a caller can compare it with a
// number directly.
std::optional<long> cardinalProperty(Display* display, Window window, const char* name) {
    // True asks for the atom without creating it. None then means that no client has used this
    // name yet, so no window can have the property.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    // Success alone does not prove that a value came back: Xlib also reports it for a missing
    // property or one of another type, with no items. Hence the checks of data, count and format.
    // The length 1 is counted in 32-bit units.
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32) {
        // Xlib hands out format 32 items as an array of long, even where long has 64 bits, so the
        // cast must be to long and not to a 32-bit type.
        value = *reinterpret_cast<long*>(data);
    }
    // Freed outside the branch above, because a buffer can come back even when the value was not
    // accepted.
    if (data) {
        XFree(data);
    }
    return value;
}

// Returns the class half of WM_CLASS, or an empty string for a window without that property. Xlib
// allocates both halves, so both are freed once the class has been copied.
std::string windowClass(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) {
        return {};
    }
    std::string result = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return result;
}

// Returns the bytes of WM_NAME as they are, with no conversion of their encoding, which is enough
// for finding an ASCII word in them. A window without a title gives an empty string.
std::string windowTitle(Display* display, Window window) {
    XTextProperty property{};
    std::string title;
    if (XGetWMName(display, window, &property) && property.value) {
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// The viewable top-level windows of the process, as the X server lists them.
std::vector<Window> windowsOf(Display* display, pid_t pid) {
    std::vector<Window> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists direct children of the root only, so a window that sits inside another
    // client's frame is not found here.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // IsViewable requires the window and its ancestors to be mapped. A window without
        // _NET_WM_PID yields an empty optional, which equals no pid, so it is dropped as well.
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable &&
            cardinalProperty(display, children[i], "_NET_WM_PID") == pid) {
            found.push_back(children[i]);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// Copies the window's present contents from the X server, so the window must be viewable. When the
// server gives no image, the result is a wxImage whose IsOk is false, which the test checks.
wxImage pictureOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* const image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    wxImage picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Takes the pixel as 0xRRGGBB, the usual layout of a 24-bit TrueColor display:
            // 0x336699 becomes red 0x33, green 0x66 and blue 0x99.
            picture.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    }
    XDestroyImage(image);
    return picture;
}

// Asks the window to close the way a window manager does, with a WM_DELETE_WINDOW message. The
// program then runs its own shutdown and can end with a status, which destroying the window from
// here would not allow.
void closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server sends the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request. The test makes no further X call before it waits for the
    // exit, so without the flush the message could stay in the buffer.
    XFlush(display);
}

// The program's environment: settings, cache, state and the instance lock in folders of the
// test's own, English texts.
std::vector<std::string> programEnvironment(const fs::path& home) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        // The equals sign belongs to each prefix: LANG= drops LANG=de_DE but keeps LANGUAGE=de.
        // LC_ALL and LC_MESSAGES have to go because they would override the LANG=C added below.
        static const char* const replaced[] = {
            "HOME=",           "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
            "XDG_STATE_HOME=", "XDG_DATA_HOME=",   "XDG_RUNTIME_DIR=",
            "LANG=",           "LC_ALL=",          "LC_MESSAGES="};
        bool keep = true;
        for (const char* prefix : replaced) {
            keep = keep && !variable.starts_with(prefix);
        }
        if (keep) {
            variables.push_back(variable);
        }
    }
    // Also creates home when it is missing. The mode 0700 set next is what the XDG rules demand of
    // a runtime folder.
    fs::create_directories(home / "runtime");
    ::chmod((home / "runtime").c_str(), 0700);
    variables.push_back("HOME=" + home.string());
    variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    variables.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    variables.push_back("XDG_STATE_HOME=" + (home / "state").string());
    variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    variables.push_back("LANG=C");
    return variables;
}

// The started program: killed when the test leaves before it ended.
struct SProgram {
    // Zero means there is nothing to end. The test resets it as soon as waitpid has collected the
    // process, since the system may then give the number to another one.
    pid_t pid = 0;
    ~SProgram() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Polls every 50 ms until the process ends or the limit passes. A returned status means the
// process has been collected; an empty result means it has not.
std::optional<int> waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A signal is reported as 128 plus its number, as shells do: exit code 3 gives 3,
            // SIGKILL (9) gives 137. A crash therefore cannot look like status 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

TEST(ShellRun, TheProgramShowsItsWindowAndEndsWithZeroWhenItIsClosed) {
    const fs::path home = fs::path(::testing::TempDir()) / "shell-run-home";
    // Desktop files left by an earlier run would otherwise satisfy the checks below.
    fs::remove_all(home);
    fs::create_directories(home);
    std::vector<std::string> variables = programEnvironment(home);
    // Holds pointers into the strings of variables, so that vector must stay unchanged until the
    // program is spawned.
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = TW_TARNWELLAPP;
    char* argv[] = {program.data(), nullptr};
    // Declared before the assertions that can leave the test, so its destructor ends the program
    // on each of those ways out.
    SProgram started;
    // posix_spawn returns the error number itself, not -1 with errno.
    ASSERT_EQ(::posix_spawn(&started.pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    const pid_t pid = started.pid;

    const DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    // The start window goes away after its time; then the program's own window stays.
    std::optional<Window> window;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!window && std::chrono::steady_clock::now() < end) {
        for (const Window candidate : windowsOf(display.get(), pid)) {
            // The main window: the one with the product's name in its caption (the splash
            // has none).
            if (windowTitle(display.get(), candidate).find("Tarnwell") != std::string::npos) {
                window = candidate;
            }
        }
        if (!window) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // waitpid has already collected the process, so the destructor must not signal
                // that pid.
                started.pid = 0;
                FAIL() << "the program ended early";
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(window) << "the program showed no window";
    EXPECT_EQ(windowClass(display.get(), *window), kProgramClass);
    // Time to paint, then the picture as the display shows it.
    std::this_thread::sleep_for(1500ms);
    const wxImage picture = pictureOf(display.get(), *window);
    ASSERT_TRUE(picture.IsOk());
    vanto::gui::win32::testing::saveScreenshot(picture, "shell-start");
    std::set<unsigned long> colours;
    // Every third pixel in both directions is enough: a 300 by 200 picture gives 100 times 67, or
    // 6700 samples. A window filled with one colour would put a single entry in the set.
    for (int y = 0; y < picture.GetHeight(); y += 3) {
        for (int x = 0; x < picture.GetWidth(); x += 3) {
            colours.insert((picture.GetRed(x, y) << 16) | (picture.GetGreen(x, y) << 8) |
                           picture.GetBlue(x, y));
        }
    }
    EXPECT_GT(colours.size(), 50u) << "the window looks empty";
    // The start handed the jump list to its helper, and the shown window named the AutoPlay
    // handlers (burn and copy in this edition).
    const fs::path applications = home / "data" / "applications";
    EXPECT_TRUE(fs::exists(applications / "Quilmont.Tech.Tarnwellsuite.2017.desktop"));
    EXPECT_TRUE(fs::exists(applications / "Quilmont.Tech.Tarnwellsuite.2017-burn.desktop"));
    EXPECT_TRUE(fs::exists(applications / "Quilmont.Tech.Tarnwellsuite.2017-copy.desktop"));
    EXPECT_FALSE(fs::exists(applications / "Quilmont.Tech.Tarnwellsuite.2017-rip.desktop"));

    closeWindow(display.get(), *window);
    const std::optional<int> status = waitForExit(pid, 60s);
    // Only a collected process clears the pid. After a timeout it stays set, and the failing
    // assertion below leaves the killing to the destructor.
    if (status) {
        started.pid = 0;
    }
    ASSERT_TRUE(status) << "the program did not end after its window was closed";
    EXPECT_EQ(*status, 0);
}

}  // namespace
