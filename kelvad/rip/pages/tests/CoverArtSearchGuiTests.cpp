// The cover-art search as a real dialog over the program's application and skin, driven by its
// events, with an in-test music-database portal whose hits point at a local picture server:
// the search text, the rows, the preview with its resolution and size, OK storing the file,
// a cover that cannot be fetched, a dialog closed during a download, and the picture source
// of the graphic editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <wx/image.h>
#include <wx/mstream.h>

#include "common/components/wx/ScaledPictureControl.h"
#include "kelvad/rip/CoverArtManager.h"
#include "kelvad/rip/pages/CoverArtSearchDialog.h"
#include "kelvad/rip/pages/DischogsImageProvider.h"
#include "kelvad/rip/tests/support/CoverTestServer.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "portal/DiscogsValues.h"
#include "portal/PortalBase.h"
#include "portal/PortalManager.h"
#include "portal/discogs/DiscogsPortal.h"
#include "portal/tests/support/ScriptPackage.h"
#include "portal/tests/support/UpdateTestService.h"
#include "vanto/core/URI.h"

namespace {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A PNG of the size: a diagonal gradient of the red level with a light ring, like a cover.
std::string pngOf(int width, int height, unsigned char red) {
    // The same arguments give the same bytes, so tests build the picture anew and compare it with
    // a stored file.
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            const int r2 = dx * dx + dy * dy;
            // The ring is measured in squared distances, which avoids a root. For 600x600 outer is
            // 240, so pixels with r2 between 40320 and 57600 are light, roughly radius 201 to 240.
            // For 300x200 the shorter side counts and outer is 80.
            const int outer = std::min(width, height) * 2 / 5;
            const bool ring = r2 < outer * outer && r2 > outer * outer * 7 / 10;
            // Runs from 40 in the top left corner to at most 189 in the bottom right: for 600x600
            // the last pixel gives 40 + 150 * 1198 / 1200 = 189. The value stays below 190 for
            // other sizes too, so the cast loses nothing.
            const auto shade = static_cast<unsigned char>(40 + 150 * (x + y) / (width + height));
            image.SetRGB(x, y, ring ? 235 : red, ring ? 225 : shade, ring ? 200 : 110);
        }
    }
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// which then fails the comparison with the expected picture.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The music database of the tests: every search answers the hits it was given.
class CTestDiscogs : public portal::CPortalBase, public portal::discogs::IDiscogs {
public:
    explicit CTestDiscogs(std::vector<vanto::P<portal::discogs::ISearchResultItem>> hits)
        : m_hits(std::move(hits)) {}
    vanto::String getName() const override { return u"discogs"; }
    vanto::P<vanto::IURI> getUri() const override { return vanto::newObject<vanto::CURI>(); }
    vanto::P<vanto::IGUID> getId() const override { return nullptr; }
    vanto::P<portal::discogs::ISearch> createSearch() override {
        return vanto::newObject<portal::discogs::CSearch>();
    }
    // Notes the query text and returns all hits in their given order, whatever was asked. Row
    // numbers in the tests can therefore be taken from the list in SetUp.
    vanto::P<portal::discogs::ISearchResult> search(portal::discogs::ISearch& search) override {
        queries.push_back(search.getQuery().toStdString());
        const auto result = vanto::newObject<portal::discogs::CSearchResult>();
        for (const auto& hit : m_hits) {
            result->addItem(hit);
        }
        return result;
    }
    // Static because createPortal makes a new portal each time and the tests never hold the one
    // the dialog searches with. The list outlives a test, so SetUp clears it.
    static inline std::vector<std::string> queries;

private:
    std::vector<vanto::P<portal::discogs::ISearchResultItem>> m_hits;
};

class CTestProvider : public vanto::CObject, public portal::IPortalProvider {
public:
    explicit CTestProvider(std::vector<vanto::P<portal::discogs::ISearchResultItem>> hits)
        : m_hits(std::move(hits)) {}
    vanto::String getName() const override { return u"discogs"; }
    // Refuses every address, so this provider cannot be picked by address.
    bool canHandle(const vanto::IURI&) const override { return false; }
    vanto::P<portal::IPortal> createPortal() override {
        // Each portal gets its own copy of the list, while the items in it are shared.
        return vanto::newObject<CTestDiscogs>(m_hits);
    }

private:
    std::vector<vanto::P<portal::discogs::ISearchResultItem>> m_hits;
};

// The item takes the title before the artist, the reverse of the order here. An empty artist is
// allowed and makes the row show the title alone.
vanto::P<portal::discogs::ISearchResultItem> hit(const char* artist, const char* title,
                                                 const std::string& imageUrl) {
    return vanto::newObject<portal::discogs::CSearchResultItem>(
        vanto::String::fromUTF8Bytes(title), vanto::String::fromUTF8Bytes(artist), u"",
        vanto::String::fromUTF8Bytes(imageUrl), u"release");
}

class CoverSearchGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    void SetUp() override {
        const char* saved = std::getenv("XDG_CACHE_HOME");
        // Copied at once, since the pointer from getenv may not survive the setenv below. The
        // optional keeps a variable that was not set apart from one set to nothing, so TearDown
        // can restore either state.
        m_savedCache = saved ? std::optional<std::string>(saved) : std::nullopt;
        // The process id keeps test runs in parallel from sharing, and deleting, each other's
        // cache.
        m_cacheHome = fs::temp_directory_path() / ("tw-cover-gui-" + std::to_string(::getpid()));
        ::setenv("XDG_CACHE_HOME", m_cacheHome.c_str(), 1);
        server.put("a/cover.png", pngOf(600, 600, 200));
        server.put("b/cover.png", pngOf(300, 200, 40));
        server.put("c/notapicture.png", "plain text, no picture");
        // The order fixes the row numbers used below: 0 a good cover, 1 a smaller one without an
        // artist, 2 an address with nothing stored behind it, 3 a file that is no picture, 4 the
        // first cover delivered slowly.
        m_provider = vanto::newObject<CTestProvider>(
            std::vector<vanto::P<portal::discogs::ISearchResultItem>>{
                hit("The Lanterns", "Harbour Lights", server.url("/a/cover.png")),
                hit("", "Harbour Lights (Live)", server.url("/b/cover.png")),
                hit("The Lanterns", "Lost Tapes", server.url("/missing/cover.png")),
                hit("The Lanterns", "Demo", server.url("/c/notapicture.png")),
                hit("The Lanterns", "Slow Mix", server.url("/slow/a/cover.png"))});
        // The manager is shared by the whole process, so TearDown has to take this provider out
        // again.
        portal::getPortalManager()->registerProvider(m_provider);
        CTestDiscogs::queries.clear();
    }
    void TearDown() override {
        portal::getPortalManager()->unregisterProvider(m_provider.get());
        std::error_code ignored;
        // With the error code a failed removal does not throw, so the environment is still
        // restored afterwards.
        fs::remove_all(m_cacheHome, ignored);
        if (m_savedCache) {
            ::setenv("XDG_CACHE_HOME", m_savedCache->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
    }

    static void click(wxButton& button) {
        wxCommandEvent event(wxEVT_BUTTON, button.GetId());
        event.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(event);
    }
    static std::vector<std::string> rows(CCoverArtSearchDialog& dialog) {
        std::vector<std::string> texts;
        for (long row = 0; row < dialog.getResultList().GetItemCount(); ++row) {
            texts.push_back(dialog.getResultList().GetItemText(row).ToStdString(wxConvUTF8));
        }
        return texts;
    }
    // The row selected as a click does it.
    static void select(CCoverArtSearchDialog& dialog, long row) {
        wxListCtrl& list = dialog.getResultList();
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // A running preview timer shows that the dialog has noticed the selection. If it is not
        // running, the selection event is sent by hand, so the tests do not depend on the control
        // reporting a change made by code.
        if (!dialog.getPreviewTimer().IsRunning()) {
            wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list.GetId());
            event.SetEventObject(&list);
            event.m_itemIndex = row;
            list.GetEventHandler()->ProcessEvent(event);
        }
    }
    // Runs events until the condition holds, at most about five seconds.
    static bool waitLong(const std::function<bool()>& condition) {
        for (int i = 0; i < 5; ++i) {
            if (vanto::gui::win32::testing::waitFor(condition)) {
                return true;
            }
        }
        return false;
    }
    static bool showsBitmap(CCoverArtSearchDialog& dialog, const wxBitmap* expected) {
        const wxBitmap* shown = dialog.getPicture().getBitmap();
        // The sizes have to agree before the pixels are compared, because std::equal reads as many
        // bytes from the second image as the first one has.
        if (expected == nullptr || shown == nullptr || shown->GetSize() != expected->GetSize()) {
            return false;
        }
        const wxImage a = shown->ConvertToImage();
        const wxImage b = expected->ConvertToImage();
        // Three bytes for each pixel, so 600x600 compares 1,080,000 bytes. Comparing content
        // instead of pointers also accepts a copy of the expected bitmap.
        return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }
    int runModal(CCoverArtSearchDialog& dialog, std::function<void()> action) {
        wxTimer guard;
        // Keeps a test from hanging: if the action leaves the dialog open, for example because an
        // ASSERT returned from it early, the guard reports a failure after 30 seconds and closes
        // the dialog.
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the dialog was still open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(30000);
        // The guard and the action both have to be set up first, as ShowModal returns only when
        // the dialog is closed.
        insertpagestest::whenInitialised(dialog, std::move(action));
        const int result = dialog.ShowModal();
        guard.Stop();
        return result;
    }
    fs::path cacheFolder() const { return m_cacheHome / "tarnwell" / "coverart"; }

    cover_test::CCoverServer server;

private:
    vanto::P<CTestProvider> m_provider;
    fs::path m_cacheHome;
    std::optional<std::string> m_savedCache;
};

TEST(CoverSearchText, IsCleanedOfDiscNumbersEmptyBracketsAndAmpersands) {
    struct Case {
        const char* given;
        const char* shown;
    };
    // Removed text leaves its surrounding spaces, and an ampersand becomes a space. In the first
    // case two spaces remain where CD2 stood and three where the ampersand stood. Only one digit
    // goes with CD, so CD10 leaves the 0.
    const Case cases[] = {
        {"Best Of CD2 (Live) & More", "Best Of  (Live)   More"},
        {"Album CD10", "Album 0"},
        {"Songs () [] CD3CD4", "Songs   "},
        {"Artist Album ", "Artist Album "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCoverArtSearchDialog::cleanSearchText(wxString::FromUTF8(c.given)),
                  wxString::FromUTF8(c.shown))
            << c.given;
    }
    wxArrayString keywords;
    EXPECT_EQ(tarnwellsuite::CDischogsImageProvider::searchTextOf(keywords), "");
    keywords.Add("Artist");
    keywords.Add("Album");
    // Each keyword is followed by a space, the last one included, so the text ends with one.
    EXPECT_EQ(tarnwellsuite::CDischogsImageProvider::searchTextOf(keywords), "Artist Album ");
}

TEST_F(CoverSearchGui, SearchPreviewAndOkStoreTheCover) {
    CCoverArtSearchDialog dialog(*app, nullptr, "The Lanterns CD1 & Harbour");
    EXPECT_EQ(dialog.GetTitle(), "Cover Search");
    // Four spaces remain: one before CD1, one after it, one in place of the ampersand and one
    // after that.
    EXPECT_EQ(dialog.getSearchField().GetValue(), "The Lanterns    Harbour");
    const int result = runModal(dialog, [&] {
        dialog.getSearchField().SetValue("");
        click(dialog.getSearchButton());
        EXPECT_TRUE(CTestDiscogs::queries.empty()) << "an empty field searches nothing";

        dialog.getSearchField().SetValue("The Lanterns");
        click(dialog.getSearchButton());
        // Checked straight after the click, without waiting: the search runs inside the button's
        // handler.
        EXPECT_EQ(CTestDiscogs::queries, std::vector<std::string>({"The Lanterns"}));
        EXPECT_EQ(rows(dialog),
                  std::vector<std::string>({"The Lanterns - Harbour Lights",
                                            "Harbour Lights (Live)", "The Lanterns - Lost Tapes",
                                            "The Lanterns - Demo", "The Lanterns - Slow Mix"}));

        // Three quick selections start one download, for the last row.
        select(dialog, 1);
        select(dialog, 2);
        select(dialog, 0);
        // The resolution is filled in once the picture has arrived, so a label with text marks the
        // end of the download.
        ASSERT_TRUE(waitLong([&] { return !dialog.getResolutionValue().GetLabel().empty(); }));
        EXPECT_EQ(dialog.getResolutionValue().GetLabel(), "600x600");
        // The cache is asked by the cover's address, through a manager of its own, which shows
        // that the file is found without the dialog.
        const auto file = newCoverArtManager()->findCachedCover(
            vanto::CURI(vanto::String::fromUTF8Bytes(server.url("/a/cover.png"))));
        ASSERT_NE(file, nullptr);
        const auto bytes = fs::file_size(vanto::nativePathOfURI(*file, false).toStdString());
        // The size is given in whole KB and rounded down, so 2047 bytes would show as 1 KB.
        EXPECT_EQ(dialog.getSizeValue().GetLabel(), wxString::Format("%d KB", int(bytes / 1024)));
        // Rows 1 and 2 were selected first. No requests for them means that a newer selection
        // replaced the waiting one before its download began.
        EXPECT_EQ(server.hits("/b/cover.png"), 0);
        EXPECT_EQ(server.hits("/missing/cover.png"), 0);
        ASSERT_NE(dialog.getPicture().getBitmap(), nullptr);
        EXPECT_EQ(dialog.getPicture().getBitmap()->GetSize(), wxSize(600, 600));
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "cover-search");

        click(dialog.getOkButton());
    });
    EXPECT_EQ(result, CCoverArtSearchDialog::kConfirmed);
    const auto cover = dialog.getSelectedCover();
    ASSERT_NE(cover, nullptr);
    const fs::path stored = vanto::nativePathOfURI(*cover, false).toStdString();
    EXPECT_EQ(stored.parent_path(), cacheFolder());
    // The stored file equals the served bytes exactly; the cover was not encoded again.
    EXPECT_EQ(readAll(stored), pngOf(600, 600, 200));
    EXPECT_EQ(server.hits("/a/cover.png"), 1) << "OK takes the file the preview fetched";
}

TEST_F(CoverSearchGui, ACoverThatCannotBeFetchedOrShownKeepsTheDialogOpen) {
    CCoverArtSearchDialog dialog(*app, nullptr, "The Lanterns");
    // No search was made and no row is selected, so OK closes this dialog with the result of a
    // cancel. Staying open, as tested below, needs a selected row whose cover failed.
    const int result = runModal(dialog, [&] { click(dialog.getOkButton()); });
    EXPECT_EQ(result, CCoverArtSearchDialog::kCancelled);

    CCoverArtSearchDialog second(*app, nullptr, "The Lanterns");
    std::error_code ignored;
    const int answer = runModal(second, [&] {
        click(second.getSearchButton());
        select(second, 2);
        ASSERT_TRUE(waitLong([&] { return showsBitmap(second, second.getNoCoverBitmap()); }));
        EXPECT_EQ(second.getResolutionValue().GetLabel(), "");
        // With the error code a cache folder that does not exist gives an empty loop instead of an
        // exception. Whatever is found would be the remains of the failed download.
        for (const auto& entry : fs::directory_iterator(cacheFolder(), ignored)) {
            ADD_FAILURE() << "left in the cache: " << entry.path();
        }

        // Drops earlier messages so that the comparison below sees only what this OK reports.
        app->shown.clear();
        click(second.getOkButton());
        EXPECT_TRUE(second.IsModal());
        EXPECT_EQ(app->shown, std::vector<std::string>({"Please choose a valid cover."}));
        EXPECT_EQ(app->styles.back(), 0x40u);

        // A file that is no picture is reported and removed; the loading picture stays.
        select(second, 3);
        // The count tells only that the request has reached the server. The dialog may still be
        // busy with the reply, hence the further waits.
        ASSERT_TRUE(waitLong([&] { return server.hits("/c/notapicture.png") == 1; }));
        yieldToEvents();
        EXPECT_TRUE(waitLong([&] {
            // Existence is asked first because the iterator throws for a missing folder. An
            // iterator equal to the end iterator means the folder is empty.
            return !fs::exists(cacheFolder()) ||
                   fs::directory_iterator(cacheFolder()) == fs::directory_iterator();
        }));
        EXPECT_TRUE(showsBitmap(second, second.getLoadingBitmap()));
        click(second.getCancelButton());
    });
    EXPECT_EQ(answer, CCoverArtSearchDialog::kCancelled);
    EXPECT_EQ(second.getSelectedCover(), nullptr);
}

TEST_F(CoverSearchGui, ADialogClosedDuringADownloadWaitsForItsWorker) {
    // Created on the heap and shown without a modal loop, so the test itself decides when the
    // dialog is destroyed.
    auto* const dialog = new CCoverArtSearchDialog(*app, nullptr, "The Lanterns");
    dialog->Show();
    click(dialog->getSearchButton());
    select(*dialog, 4);
    // Once the server has counted the request the worker is in the middle of its download, which
    // is the moment the deletion has to hit.
    ASSERT_TRUE(waitLong([&] { return server.hits("/slow/a/cover.png") == 1; }));
    const auto started = std::chrono::steady_clock::now();
    delete dialog;
    // The deletion lasts as long as the rest of the slow reply. A destructor that did not wait
    // would return almost at once.
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    // The worker ended before the dialog went: its cover is complete in the cache.
    const auto file = newCoverArtManager()->findCachedCover(
        vanto::CURI(vanto::String::fromUTF8Bytes(server.url("/slow/a/cover.png"))));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readAll(vanto::nativePathOfURI(*file, false).toStdString()), pngOf(600, 600, 200));
    // Runs the events still queued, so that one meant for the deleted dialog would show up in this
    // test and not in a later one.
    yieldToEvents();
}

TEST_F(CoverSearchGui, ThePictureSourceAnswersTheChosenCoverAsABitmap) {
    const auto provider = tarnwellsuite::newDischogsImageProvider(*app);
    EXPECT_EQ(provider->getId(), 1);
    EXPECT_EQ(provider->getDisplayName(), "From cover search");
    std::string field;
    // The runner stands in for the plain modal call: it gets the dialog the provider made, drives
    // it, and returns the result from which the provider sees whether a cover was chosen.
    provider->setDialogRunner([&](CCoverArtSearchDialog& dialog) {
        field = dialog.getSearchField().GetValue().ToStdString();
        return runModal(dialog, [&] {
            click(dialog.getSearchButton());
            select(dialog, 1);
            // Pressed right after the selection, without waiting for the preview, so the cover may
            // not be in the cache yet and OK has to provide it.
            click(dialog.getOkButton());
        });
    });
    wxArrayString keywords;
    keywords.Add("The Lanterns");
    keywords.Add("Harbour Lights");
    // The caller owns the returned bitmap, so it goes straight into a unique_ptr.
    const std::unique_ptr<wxBitmap> bitmap(provider->acquireImage(nullptr, keywords));
    EXPECT_EQ(field, "The Lanterns Harbour Lights ");
    ASSERT_NE(bitmap, nullptr);
    // The size belongs to row 1, which shows that the selected cover came back and not the first
    // one.
    EXPECT_EQ(bitmap->GetSize(), wxSize(300, 200));

    provider->setDialogRunner([&](CCoverArtSearchDialog& dialog) {
        return runModal(dialog, [&] { click(dialog.getCancelButton()); });
    });
    EXPECT_EQ(provider->acquireImage(nullptr, keywords), nullptr);
    yieldToEvents();
}

// The real music-database portal: its signed script package comes from a local update service
// and its hits point at the picture server.
class CoverSearchPortalGui : public CoverSearchGui {
protected:
    void SetUp() override {
        // The base comes first: it fills the picture server and registers the test provider with
        // the manager that is saved and replaced below.
        CoverSearchGui::SetUp();
        m_marker = fs::absolute(fs::temp_directory_path()) /
                   ("tw-cover-portal-marker-" + std::to_string(::getpid()));
        ::setenv("TW_SCRIPT_MARKER", m_marker.c_str(), 1);
        m_savedManager = portal::getPortalManager();
        // getPortalManager gives a reference, so this assignment swaps the manager for the whole
        // process. The new one knows only the real provider, and the hits of CTestDiscogs cannot
        // appear.
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::discogs::CPortalProvider>());
        m_update = std::make_unique<portal_test::CUpdateService>();
        // The script is built around the picture server's address, so the hits it produces lead to
        // the covers stored by the base fixture.
        m_update->putSigned("portal.zip",
                            portal_test::scriptPackage(portal_test::testScript(server.url(""))));
    }
    void TearDown() override {
        m_update.reset();
        // Must happen before the base's TearDown, which removes the test provider from the current
        // manager and has to find the one it was registered with.
        portal::getPortalManager() = m_savedManager;
        CoverSearchGui::TearDown();
        std::error_code ignored;
        fs::remove(m_marker, ignored);
    }

    std::unique_ptr<portal_test::CUpdateService> m_update;

private:
    vanto::P<portal::CPortalManager> m_savedManager;
    fs::path m_marker;
};

TEST_F(CoverSearchPortalGui, ListsTheHitsOfTheScriptPackage) {
    CCoverArtSearchDialog dialog(*app, nullptr, "Harbour Lights");
    runModal(dialog, [&] {
        click(dialog.getSearchButton());
        EXPECT_EQ(rows(dialog), std::vector<std::string>({"The Lanterns - Harbour Lights",
                                                          "Harbour Lights (Live)", "Error - Error"}));
        select(dialog, 0);
        ASSERT_TRUE(waitLong([&] { return !dialog.getResolutionValue().GetLabel().empty(); }));
        EXPECT_EQ(dialog.getResolutionValue().GetLabel(), "600x600");
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "cover-search-portal");

        // Without a package that verifies, no script runs and nothing is listed.
        m_update->put("portal.zip.sig", std::string(64, 'x'));
        // A new manager with a new provider makes the next search start afresh, instead of using a
        // portal that has already loaded the valid package.
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::discogs::CPortalProvider>());
        click(dialog.getSearchButton());
        // The rows of the first search are gone as well: a search that yields nothing empties the
        // list.
        EXPECT_TRUE(rows(dialog).empty());
        click(dialog.getCancelButton());
    });
    EXPECT_EQ(server.hits("/a/cover.png"), 1);
}

}  // namespace
