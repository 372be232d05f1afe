/*
 * Checks how a CDCStyle cuts its text range into font runs, how two style items combine and clone,
 * and how the skin manager finds, scales and caches pictures. The style cases flatten the linked
 * runs into plain structs and compare them with a table. The skin test writes real PNG files into
 * temporary folders and walks one process-wide manager through a fixed sequence, so each step
 * there depends on the folder, skin and cache left by the steps before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/DCStyle.h"
#include "wxutil/SkinManager.h"

namespace {

using wxutil::CDCStyle;

// A length of -1 marks the open run that reaches to the end of whatever text is drawn.
struct StyleRun {
    int start;
    int length;
    char font;  // '-' for no font set, else the font's tag
};

// The runs of a style, with each set font named by the tag of its point size.
std::vector<StyleRun> runsOf(const CDCStyle& style) {
    std::vector<StyleRun> runs;
    for (auto run = style.getFirstRun(); run; run = run->m_next) {
        // Ten points gives 'A' and eleven gives 'B', the inverse of fontTagged(), so the two must
        // change together.
        runs.push_back({run->m_start, run->m_length,
                        run->m_hasFont ? char('A' + run->m_font.GetPointSize() - 10) : '-'});
    }
    return runs;
}

wxFont fontTagged(char tag) {
    return wxFont(wxFontInfo(10 + (tag - 'A')).FaceName("DejaVu Sans"));
}

TEST(DCStyle, SetFontSplitsAndMergesRuns) {
    struct Call {
        int start, length;
        char font;
    };
    struct StyleCase {
        const char* name;
        std::vector<Call> calls;
        std::vector<StyleRun> runs;
    };
    // Ranges are start and length. In the overlapping case the second call covers 3 to 6: it cuts
    // the first run at 3 and the open run at 7. The two B runs at 3 and 5 stay separate although
    // their fonts match.
    const StyleCase cases[] = {
        {"new", {}, {{0, -1, '-'}}},
        {"inside", {{2, 3, 'A'}}, {{0, 2, '-'}, {2, 3, 'A'}, {5, -1, '-'}}},
        {"same range twice", {{2, 3, 'A'}, {2, 3, 'B'}}, {{0, 2, '-'}, {2, 3, 'B'}, {5, -1, '-'}}},
        {"at the start", {{0, 4, 'A'}}, {{0, 4, 'A'}, {4, -1, '-'}}},
        {"overlapping",
         {{0, 5, 'A'}, {3, 4, 'B'}},
         {{0, 3, 'A'}, {3, 2, 'B'}, {5, 2, 'B'}, {7, -1, '-'}}},
        {"after a run", {{0, 2, 'A'}, {2, 2, 'B'}}, {{0, 2, 'A'}, {2, 2, 'B'}, {4, -1, '-'}}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto style = vanto::newObject<CDCStyle>();
        for (const Call& call : c.calls) {
            style->setFont(call.start, call.length, fontTagged(call.font));
        }
        const std::vector<StyleRun> runs = runsOf(*style);
        // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].start) << i;
            EXPECT_EQ(runs[i].length, c.runs[i].length) << i;
            EXPECT_EQ(runs[i].font, c.runs[i].font) << i;
        }
    }
}

TEST(DCStyle, RunsCombineFlagsAndCloneOnlyWhatIsSet) {
    wxutil::CDCStyleItem a(0, 3), b(0, 3);
    a.m_flags = 1;
    a.m_hasFlags = true;
    b.m_flags = 2;
    b.m_hasFlags = true;
    b.m_foreground = *wxRED;
    b.m_hasForeground = true;
    a.applyFrom(b);
    // Flags are joined bit by bit, 1 | 2 = 3, while the foreground is taken over from b.
    EXPECT_EQ(a.m_flags, 3);
    EXPECT_EQ(a.getForeground(), *wxRED);
    EXPECT_FALSE(a.m_hasFont);
    const auto copy = a.clone();
    EXPECT_TRUE(copy->m_hasForeground);
    EXPECT_FALSE(copy->m_hasBackground);
    EXPECT_EQ(copy->m_length, 3);
}

class SkinResolver : public vanto::CObject, public wxutil::ISkinFileResolver {
public:
    explicit SkinResolver(wxString folder) : m_folder(std::move(folder)) {}
    wxString resolveSkinFile(const wxString& module, const wxString& file) override {
        // Noted before the lookup, so requests that find nothing are listed too.
        asked.push_back((module + "/" + file).utf8_string());
        const wxString path = m_folder + "/" + file;
        return wxFileExists(path) ? path : wxString();
    }
    std::vector<std::string> asked;

private:
    wxString m_folder;
};

void writePng(const std::filesystem::path& path, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
    ASSERT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_PNG));
}

TEST(SkinManager, LoadsScalesRedirectsAndCaches) {
    vanto::testing::TemporaryFolder module, skin, other;
    writePng(module.path() / "button.png", 32, 20);
    writePng(module.path() / "plain.png", 8, 8);
    writePng(skin.path() / "button.png", 40, 30);
    writePng(skin.path() / "only-in-skin.png", 4, 4);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager reads it.
    std::ofstream(module.path() / "broken.png") << "not a picture";

    const auto& manager = vanto::globalObject<wxutil::CSkinManager>();
    const auto resolver = vanto::newObject<SkinResolver>(skin.path().string());
    manager->setSkin(resolver, "isobrowser");
    manager->setImageFolder(module.path().string());

    const wxBitmap* whole = manager->getBitmap("button.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetSize(), wxSize(40, 30));  // the skin's version
    EXPECT_EQ(resolver->asked, std::vector<std::string>{"isobrowser/button.png"});
    const wxBitmap* small = manager->getBitmap("button.png", 16, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, whole);
    EXPECT_EQ(small->GetSize(), wxSize(16, 16));
    EXPECT_EQ(manager->getBitmap("button.png", 16, 16), small);
    // A zero width asks for the unscaled picture and yields the very bitmap cached by the first
    // call.
    EXPECT_EQ(manager->getBitmap("button.png", 0, 16), whole);
    EXPECT_EQ(manager->getBitmap("plain.png")->GetSize(), wxSize(8, 8));

    // The skin only replaces pictures that the module's folder has as well.
    EXPECT_EQ(manager->getBitmap("only-in-skin.png"), nullptr);
    EXPECT_EQ(manager->getBitmap("broken.png"), nullptr);
    // A failed load is not remembered: once the file is valid, the same name loads.
    writePng(module.path() / "broken.png", 5, 5);
    ASSERT_NE(manager->getBitmap("broken.png"), nullptr);

    // Names already cached keep the old folder's pictures; a new skin empties the caches.
    manager->setImageFolder(other.path().string());
    EXPECT_EQ(manager->getBitmap("button.png"), whole);
    manager->setSkin(nullptr, "isobrowser");
    EXPECT_EQ(manager->getBitmap("button.png"), nullptr);
    manager->setImageFolder(module.path().string());
    EXPECT_EQ(manager->getBitmap("button.png")->GetSize(), wxSize(32, 20));
    // The manager outlives this test, so its cached bitmaps are dropped here.
    manager->clearCaches();
}

}  // namespace
