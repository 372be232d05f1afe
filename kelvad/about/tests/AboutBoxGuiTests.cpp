/*
 * Runs the real about box with a fake host and the default skin's pictures, and checks its badge,
 * pictures, text and links. A test sets the host's fields first, because the box picks its
 * pictures while it is constructed. Boxes from MakeBox get text and controls and are destroyed by
 * the fixture, whereas the picture tests make bare boxes on the stack without calling Create. The
 * link test follows a click to a script that stands in for the desktop's opener and leaves its
 * argument in a file.
 */
#include "kelvad/about/AboutBox.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/textviews/MyRichEditCtrl.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Widens byte by byte, which suits ASCII only, so the paths passed in must be ASCII.
std::u16string u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

const std::string kSkins = std::string(TW_RESOURCE_DIR) + "skins/default/default/images/";

// The application as the about box sees it: the program's own default skin and resources,
// the long product name, and an opener that writes the one argument it gets into a file.
class CAboutApp : public support_test::FakeApp {
public:
    std::u16string ExpandString(const std::u16string& text, int flags) override {
        std::u16string out = text;
        const std::u16string name = u"%LONGAPPNAME%";
        // The loop ends because the inserted name does not contain the placeholder. This runs
        // before FakeApp expands the rest.
        for (std::size_t at; (at = out.find(name)) != std::u16string::npos;) {
            out.replace(at, name.size(), u"Tarnwell Suite 18 Platinum");
        }
        return FakeApp::ExpandString(out, flags);
    }
};

// Answers from public fields, so a test can change the day or the release state between two boxes.
class CFakeHost : public IAboutBoxHost {
public:
    std::u16string GetSkinsFolder() override { return skinsFolder; }
    bool IsReleaseVersion() override { return release; }
    void GetToday(int& m, int& d) override {
        m = month;
        d = day;
    }
    void SkinControls(wxWindow& window) override { skinned.push_back(&window); }
    std::string GetDesktopOpener() override { return opener; }

    std::u16string skinsFolder = u16(kSkins);
    bool release = true;
    int month = 6;
    int day = 15;
    std::vector<wxWindow*> skinned;
    std::string opener;
};

// Click looks its links up in the shown text, so a link used by a test must stand here word for
// word.
const std::u16string kAbout =
    u"<about><p><b>Tarnwell Suite - Version 18.0 - [18.0.1.7]</b><br/>Copyright &copy; 2026 "
    u"Quilmont<br/>https://www.tarnwell.example/</p></about>"
    u"<about><p>The disc-recording components of Tarnwell Suite are made by Quilmont.</p></about>"
    u"<about><p><b>Credits</b><br/>wxWidgets<tab pos=\"40\"/>Copyright &copy; the wxWidgets "
    u"team<br/>libcurl<tab pos=\"40\"/>file:///opt/tarnwell/license-curl.txt<br/>"
    u"FFmpeg<tab pos=\"40\"/>https://ffmpeg.org/</p></about>";

class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest() {
        utiltest::registerTestImageLoaders();
        // The box scales by the desktop's monitors, which wx reports from here on.
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        app.defaultSkinImagesFolder = u16(kSkins);
        app.skinFolder = u16(kSkins);
    }
    // Destroy can leave the deletion of a window to the event loop, so events run here while host,
    // which the boxes refer to, still exists.
    ~AboutBoxTest() override {
        for (CAboutBox* box : boxes) {
            box->Destroy();
        }
        yieldToEvents();
        std::filesystem::remove_all(folder);
    }
    // The box is made with new and ended by the fixture's Destroy. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    CAboutBox& MakeBox() {
        auto* box = new CAboutBox(nullptr, host);
        box->SetAboutText(kAbout);
        EXPECT_TRUE(box->Create());
        boxes.push_back(box);
        return *box;
    }
    // An opener that writes its arguments, one a line, into "opened".
    void UseRecordingOpener() {
        const auto script = folder / "opener";
        // The script writes to opened.tmp and then renames it, so that Opened, which waits for the
        // name "opened", cannot read a half-written file. The stream is a temporary and closes the
        // script at the end of the statement, before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \""
                              << (folder / "opened.tmp").string() << "\"\nmv \""
                              << (folder / "opened.tmp").string() << "\" \""
                              << (folder / "opened").string() << "\"\n";
        ::chmod(script.c_str(), 0700);
        host.opener = script.string();
    }
    // Sends the text control the URL events of a press and a release over the link's characters,
    // without a real mouse. A link that is not found ends only this function, not the test.
    void Click(CAboutBox& box, const wxString& link) {
        CMyRichEditCtrl& text = *box.GetTextControl();
        const long start = text.GetValue().Find(link);
        ASSERT_NE(start, wxNOT_FOUND) << link;
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            wxTextUrlEvent event(text.GetId(), mouse, start, start + link.length() - 1);
            event.SetEventObject(&text);
            event.SetString(link);
            text.GetEventHandler()->ProcessEvent(event);
        }
    }
    // Waits, as the opener runs as a process of its own. An empty result can mean that no file
    // appeared in time, so a refused link costs the whole wait.
    std::string Opened() {
        if (!waitFor([this] { return std::filesystem::exists(folder / "opened"); })) {
            return "";
        }
        std::ifstream in(folder / "opened");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CAboutApp app;
    CFakeHost host;
    std::vector<CAboutBox*> boxes;
    // mkdtemp replaces the X's in the buffer itself, so the pattern must be a writable string.
    std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-about-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
};

TEST_F(AboutBoxTest, ShowsTheAboutTextOverTheSkinsPictures) {
    host.month = 2;
    host.day = 11;
    CAboutBox& box = MakeBox();
    EXPECT_EQ(box.GetTitle(), "About Tarnwell Suite 18 Platinum...");
    EXPECT_EQ(box.GetOkButton()->GetLabel(), "&OK");
    EXPECT_EQ(host.skinned, (std::vector<wxWindow*>{box.GetOkButton(), box.GetTextControl()}));
    EXPECT_EQ(box.GetClientSize(), box.ConvertDialogToPixels(wxSize(428, 341)));
    EXPECT_TRUE(box.GetHeader());
    EXPECT_TRUE(box.GetLogo());
    EXPECT_TRUE(box.GetOverlayPath().isEmpty()) << "a logo: no overlay";
    ASSERT_TRUE(box.GetBadge()) << "the greeting of the day";
    EXPECT_EQ(box.GetBadge()->getSize(), (vanto::CSize{161, 50}));
    const wxString shown = box.GetTextControl()->GetValue();
    EXPECT_NE(shown.Find("Copyright \u00A9 2026 Quilmont"), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find("Tarnwell Suite - Version 18.0"), wxNOT_FOUND) << shown;
    box.Show();
    yieldToEvents();
    box.Refresh();
    box.Update();
    yieldToEvents();
    saveScreenshot(captureWindow(box), "about-box");
}

TEST_F(AboutBoxTest, ALinkClickReachesTheOpenerOnlyForWebAddressesAndTextFiles) {
    UseRecordingOpener();
    CAboutBox& box = MakeBox();
    Click(box, "Quilmont");
    EXPECT_EQ(Opened(), "") << "a text that is no address is not handed on";
    Click(box, "file:///opt/tarnwell/license-curl.txt");
    EXPECT_EQ(Opened(), "/opt/tarnwell/license-curl.txt\n");
    // Left in place, the file would satisfy the next wait at once with the old link.
    std::filesystem::remove(folder / "opened");
    Click(box, "https://ffmpeg.org/");
    EXPECT_EQ(Opened(), "https://ffmpeg.org/\n");
}

TEST_F(AboutBoxTest, TheBadgeIsTheGreetingOnItsDayElseTheBetaBadgeOfAPreRelease) {
    // Both badges are possible on 11 February, and the greeting wins; a day later only the beta
    // badge is left.
    host.release = false;
    host.month = 2;
    host.day = 11;
    CAboutBox birthday(nullptr, host);
    ASSERT_TRUE(birthday.GetBadge());
    EXPECT_EQ(birthday.GetBadge()->getSize(), (vanto::CSize{161, 50}));
    host.day = 12;
    CAboutBox beta(nullptr, host);
    ASSERT_TRUE(beta.GetBadge());
    EXPECT_EQ(beta.GetBadge()->getSize(), (vanto::CSize{194, 60}));
    host.release = true;
    CAboutBox release(nullptr, host);
    EXPECT_FALSE(release.GetBadge()) << "a release on an ordinary day";
}

TEST_F(AboutBoxTest, ASkinWithoutPicturesFallsBackToTheDefaultSkin) {
    // A skin of its own with only the page bar's overlay: the header comes from the default
    // skin, and so would the logo; the default skin has one, so no overlay is used.
    std::filesystem::create_directories(folder / "skin");
    host.skinsFolder = u16((folder / "skin").string() + "/");
    // The missing header switches the lookup of the logo to the default skin as well.
    CAboutBox fallback(nullptr, host);
    EXPECT_TRUE(fallback.GetHeader());
    EXPECT_TRUE(fallback.GetLogo());
    // A skin with its own header and overlay but no logo: the overlay, from the skin itself.
    std::filesystem::copy_file(kSkins + "aboutheader.png", folder / "skin" / "aboutheader.png");
    std::ofstream(folder / "skin" / "pagebar_skin_overlay.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"48\">"
           "<rect width=\"240\" height=\"48\" fill=\"#FFFFFF\"/></svg>";
    // With a header of the skin's own there is no fallback, so the missing logo leads to the
    // overlay. Only its path is found here; the picture is loaded when the box is painted.
    CAboutBox own(nullptr, host);
    EXPECT_TRUE(own.GetHeader());
    EXPECT_FALSE(own.GetLogo());
    EXPECT_EQ(own.GetOverlayPath().toStdString(),
              (folder / "skin" / "pagebar_skin_overlay.svg").string());
}

}  // namespace
