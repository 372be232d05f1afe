/*
 * Checks the pieces that tie a wx program to its log and its look: the header lines, the log
 * manager, the application traits and the sash renderer. The header tests feed hand-made facts to
 * the line builders and compare plain text, so they don't depend on the machine. The log manager
 * test then looks for the same blocks in a real file, where the values are the machine's own and
 * only the fixed parts can be compared. The traits test runs a second application object for a
 * moment, and the renderer test reads its drawing back pixel by pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/AppTraits.h"
#include "wxutil/LogHeaders.h"
#include "wxutil/LogManager.h"
#include "wxutil/Renderer.h"

namespace {

// Puts the severity in front of the text, "W " or "I ", so that one string comparison covers both.
std::vector<std::string> textsOf(const std::vector<wxutil::SLogHeaderLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        texts.push_back((line.warning ? "W " : "I ") + line.text.toStdString());
    }
    return texts;
}

// With only the name and the working folder set, the three other facts must still give a line
// each, as a warning.
TEST(LogHeaders, ReportMissingVersionFactsAsWarnings) {
    wxutil::SExecutableFacts facts;
    facts.name = vanto::String(u"file:///opt/tarnwell/bin/tarnwellapp");
    facts.workingFolder = vanto::String(u"file:///home/a/");
    EXPECT_EQ(
        textsOf(wxutil::executableInfoLines(facts)),
        (std::vector<std::string>{
            "I --------------------", "I Main executable info", "I --------------------",
            "I executable.name            = 'file:///opt/tarnwell/bin/tarnwellapp'",
            "W executable.product.name    = MISSING!", "W executable.product.version = MISSING!",
            "I executable.working-folder  = 'file:///home/a/'",
            "W executable.version         = MISSING!"}));

    // The same facts object is completed, so the lines keep their places: 4, 5 and 7 were the
    // warnings before, and 6 is the working folder.
    facts.productName = vanto::String(u"Tarnwell Suite");
    facts.productVersion = vanto::String(u"0.1");
    facts.hasFileVersion = true;
    facts.fileVersion = vanto::String(u"0.1.0.7");
    const auto lines = textsOf(wxutil::executableInfoLines(facts));
    EXPECT_EQ(lines[4], "I executable.product.name    = 'Tarnwell Suite'");
    EXPECT_EQ(lines[5], "I executable.product.version = '0.1'");
    EXPECT_EQ(lines[7], "I executable.version         = '0.1.0.7'");
}

TEST(LogHeaders, DisplaySystemAndProcessorBlocks) {
    // The numbers are width, height, x, y, bits per pixel and DPI, as the expected lines for the
    // second display show.
    const std::vector<wxutil::SDisplayFacts> displays = {
        {vanto::String(u"eDP-1"), 1920, 1080, 0, 0, 24, 96},
        {vanto::String(u"HDMI-1"), 2560, 1440, 1920, 0, 32, 144},
    };
    const auto displayLines = textsOf(wxutil::displayInfoLines(displays));
    // Three title lines and five for each display: 3 + 2 * 5 = 13, so the second display takes 8
    // to 12. The assertion ends the test before a shorter list could be indexed past its end.
    ASSERT_EQ(displayLines.size(), 13u);
    EXPECT_EQ(displayLines[1], "I Display info");
    EXPECT_EQ(displayLines[3], "I display.0.name          = 'eDP-1'");
    EXPECT_EQ(displayLines[9], "I display.1.dimension     = '2560x1440'");
    EXPECT_EQ(displayLines[10], "I display.1.position      = '1920x0'");
    EXPECT_EQ(displayLines[11], "I display.1.bit-per-pixel = '32 bpp'");
    EXPECT_EQ(displayLines[12], "I display.1.dots-per-inch = '144 dpi'");

    vanto::MemoryStatus memory;
    // Sizes are shown in whole units of 1048576 bytes, rounded down: 3758096384 gives 3584, and
    // 1048575, one byte short of a megabyte, gives 0.
    memory.availablePhysical = 3758096384;  // 3.5 GB
    memory.totalPhysical = 17179869184;
    memory.availableVirtual = 1048575;
    memory.totalVirtual = 140737488355328;  // 128 TiB: more megabytes than 32 bits hold
    EXPECT_EQ(
        textsOf(wxutil::systemInfoLines(vanto::String(u"Debian GNU/Linux 12"), memory)),
        (std::vector<std::string>{
            "I -----------", "I System info", "I -----------",
            "I os.description = 'Debian GNU/Linux 12'", "I memory.physical.available = '3584 MB'",
            "I memory.physical.total     = '16384 MB'", "I memory.virtual.available  = '0 MB'",
            "I memory.virtual.total      = '134217728 MB'"}));

    // The numbers are stepping, family, model and the count of logical processors, in that order.
    wxutil::SProcessorFacts processor{
        vanto::String(u"Example CPU @ 3.00GHz"), vanto::String(u"GenuineExample"), 2, 6, 158, 8};
    EXPECT_EQ(textsOf(wxutil::processorInfoLines(processor)),
              (std::vector<std::string>{
                  "I --------------", "I Processor info", "I --------------",
                  "I cpu.brand-string       = 'Example CPU @ 3.00GHz'",
                  "I cpu.string             = 'GenuineExample'", "I cpu.stepping-id        = '2'",
                  "I cpu.family             = '6'", "I cpu.model              = '158'",
                  "I cpu.logical-processors = '8'"}));
}

// Gives an empty list when the file cannot be opened, which the caller has to rule out before it
// uses the first line.
std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(LogManager, AppendsHeaderAndEntriesToItsFile) {
    const vanto::testing::TemporaryFolder folder;
    const auto logPath = folder.path() / "module.log";
    // Text from before the manager exists: it must still be the first line afterwards, which shows
    // that the file is appended to and not truncated.
    vanto::testing::writeFile(logPath, "earlier run\n");
    const auto report = folder.path() / "report.txt";
    vanto::testing::writeFile(report, "line one\nline two");
    {
        // The block holds the only reference the test has to the manager, so its closing brace
        // lets go of it before the file is read.
        const auto log = vanto::newObject<wxutil::CLogManager>(wxString::FromUTF8(logPath.string()),
                                                               "authoring");
        EXPECT_EQ(log->getLogFile(), wxString::FromUTF8(logPath.string()));
        log->info("authoring", "started");
        log->exception("authoring", "the menu file is damaged");
        log->logFile("authoring", wxFileName(wxString::FromUTF8(report.string())));
    }
    // Sent through the global log manager under the same component name, so only the end of the
    // file's manager can keep it out of the file.
    vanto::getLogManager()->info(vanto::String(u"authoring"), vanto::String(u"after the end"));

    const std::vector<std::string> lines = fileLines(logPath);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "earlier run");
    // The header blocks come first, in their order, as entries of the component.
    std::vector<size_t> titles;
    // Notes the first line that ends with each title. A missing title leaves the list shorter than
    // four, and rising indexes prove the order of the blocks.
    for (const char* title :
         {"Main executable info", "Display info", "System info", "Processor info"}) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].ends_with(std::string("authoring: ") + title)) {
                titles.push_back(i);
                break;
            }
        }
    }
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    // The text stops where the path of the test program begins, since that differs from one build
    // folder to the next.
    EXPECT_TRUE(contains(lines, "[INFO] authoring: executable.name            = 'file:///"));
    EXPECT_TRUE(contains(lines, "[WARNING] authoring: executable.product.name    = MISSING!"));
    EXPECT_TRUE(contains(lines, "[INFO] authoring: memory.physical.total     = '"));
    EXPECT_TRUE(contains(lines, "[INFO] authoring: started"));
    EXPECT_TRUE(contains(lines, "[ERROR] authoring: the menu file is damaged"));
    EXPECT_TRUE(contains(lines, "[INFO] authoring file: report.txt"));
    // The file holds a backslash and an "n" here, not a line break: the two lines of the report
    // stay one log entry.
    EXPECT_TRUE(contains(lines, "[INFO] authoring: line one\\nline two"));
    // Once the manager is gone its file hears nothing more.
    EXPECT_FALSE(contains(lines, "after the end"));
}

TEST(AppTraits, GiveTheSashRendererAndTheLangFolder) {
    // A second application object takes over wx's instance; the running one gets it back.
    wxAppConsole* const running = wxApp::GetInstance();
    // Declared outside the block because the traits are used after the application object that
    // created them is gone.
    std::unique_ptr<wxAppTraits> traits;
    {
        wxutil::CAppBase app;
        traits.reset(app.CreateTraits());
    }
    // The wx base class clears the instance pointer when an application object is destroyed, so
    // without this line the later wx calls would find no application.
    wxApp::SetInstance(running);
    auto* ours = dynamic_cast<wxutil::CAppTraits*>(traits.get());
    ASSERT_NE(ours, nullptr);
    const std::unique_ptr<wxRendererNative> renderer(ours->CreateRenderer());
    EXPECT_NE(dynamic_cast<wxutil::CwxRenderer*>(renderer.get()), nullptr);
    wxStandardPaths& paths = ours->GetStandardPaths();
    ASSERT_NE(dynamic_cast<wxutil::CStandardPaths*>(&paths), nullptr);
    // Equal addresses show that the traits keep one paths object and don't build a new one for
    // each call.
    EXPECT_EQ(&paths, &ours->GetStandardPaths());

    // The test program lies in the build tree's bin folder, beside its resources.
    const std::string lang = std::filesystem::weakly_canonical(TW_RESOURCE_DIR).string() + "/lang/";
    // The message category adds no subfolder of its own: both calls give the language folder
    // directly, with a slash at the end.
    EXPECT_EQ(paths.GetLocalizedResourcesDir("de", wxStandardPaths::ResourceCat_Messages),
              wxString::FromUTF8(lang + "de/"));
    EXPECT_EQ(paths.GetLocalizedResourcesDir("pt_BR", wxStandardPaths::ResourceCat_None),
              wxString::FromUTF8(lang + "pt_BR/"));
}

TEST(Renderer, DrawsSashesAsFlatBands) {
    wxutil::CwxRenderer renderer;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // A band colour that differs from the background in every case.
    const wxColour background = face.Red() > 128 ? *wxBLACK : *wxWHITE;
    struct Case {
        wxOrientation orientation;
        wxRect band;
    };
    // A sash at 30 covers pixels 30 to 34 across its direction and the full bitmap along it: 40
    // high when vertical, 60 wide when horizontal.
    for (const Case& c :
         {Case{wxVERTICAL, wxRect(30, 0, 5, 40)}, Case{wxHORIZONTAL, wxRect(0, 30, 60, 5)}}) {
        SCOPED_TRACE(c.orientation);
        wxBitmap bitmap(60, 40, 24);
        {
            // The device context must be gone before the bitmap is converted, because the bitmap
            // stays selected into it until then.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            renderer.DrawSplitterSash(nullptr, dc, wxSize(60, 40), 30, c.orientation, 0);
        }
        const wxImage image = bitmap.ConvertToImage();
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const wxColour expected = c.band.Contains(x, y) ? face : background;
                // Stops at the first wrong pixel, which keeps one misplaced band from reporting
                // hundreds of failures.
                ASSERT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)),
                          expected)
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
