// The internet-services helper: the menus with and without a binding, the service's items, the
// feature reports, events, the shop link and the shut-down.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/app/ZubInetHelper.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "vanto/win32/RegistryValueStore.h"

namespace {

// What the fake library answers and what it was told.
struct SFakeService {
    // Keyed by list number; each entry is an item id and its text. The lambdas look lists up with
    // operator[], so a list no test filled comes into being empty and counts 0 items.
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::u16string>>> lists;
    // Calls in the order they arrived, as short texts such as "option 16=1". Tests compare the
    // whole vector, so an extra, missing or swapped call fails them.
    std::vector<std::string> calls;
    // While this is empty the fake answers a link request with null.
    std::string linkBase;
    // Counted apart from calls, so a shut-down never shows up in the compared call lists.
    int shutdowns = 0;
} g_service;

// A null text is recorded as "(null)", which keeps it apart from an empty one in the call list.
std::string narrow(const char16_t* text) {
    return text != nullptr ? vanto::String::copyOf(text).toStdString() : std::string("(null)");
}

// Copies the text with its terminator into memory from malloc: "My account" has 10 units, so 22
// bytes. Nothing in the fake frees the copy; it belongs to whoever asked for the text.
char16_t* wideCopy(const std::u16string& text) {
    auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return copy;
}

// Starts from the linked library and replaces single entries, so an entry not assigned here still
// runs the linked code. The lambdas capture nothing and reach their state through g_service, which
// means every library made here writes to the same record.
zub_manager2::SovrelLibrary fakeLibrary() {
    zub_manager2::SovrelLibrary library = zub_manager2::linkedSovrelLibrary();
    library.GetMenuItemsCount = [](int32_t list) {
        return static_cast<int32_t>(g_service.lists[list].size());
    };
    // at() throws for an index past the end, so an item asked for beyond the reported count fails
    // the test instead of reading stray memory.
    library.GetMenuItemsID = [](int32_t list, int32_t index) {
        return g_service.lists[list].at(static_cast<std::size_t>(index)).first;
    };
    library.GetMenuItemsText = [](int32_t list, int32_t index) {
        return wideCopy(g_service.lists[list].at(static_cast<std::size_t>(index)).second);
    };
    // No item has an image, so the menus are built from texts and ids alone.
    library.GetMenuItemsImagePNGByID = [](int32_t) -> char16_t* { return nullptr; };
    library.SetOption = [](int32_t option, int32_t on) {
        g_service.calls.push_back("option " + std::to_string(option) + "=" + std::to_string(on));
    };
    library.InitAnalyticsManager = [] { g_service.calls.push_back("analytics"); };
    library.AnalyticsManagerAddInfo = [](const char16_t* key, const char16_t* value) {
        g_service.calls.push_back("info " + narrow(key) + "=" + narrow(value));
    };
    library.AnalyticsManagerStartFeature = [](const char16_t* name) {
        g_service.calls.push_back("feature " + narrow(name));
    };
    library.UpdateMessages = [](SovrelWindow) {
        g_service.calls.push_back("messages");
        return static_cast<int32_t>(kSovrelOk);
    };
    library.Shutdown = [](int32_t) {
        ++g_service.shutdowns;
        return static_cast<int32_t>(kSovrelOk);
    };
    library.MakeLinkTargetURL = [](const char16_t* target, const char16_t*, const char16_t*,
                                   const char16_t*, const char16_t*,
                                   const char16_t* extra) -> char* {
        if (g_service.linkBase.empty()) {
            return nullptr;
        }
        std::string url = g_service.linkBase + "?target=" + narrow(target);
        // A null and an empty extra are treated alike: the parameter is left out altogether.
        if (extra != nullptr && *extra != u'\0') {
            url += "&extra=" + narrow(extra);
        }
        return ::strdup(url.c_str());
    };
    return library;
}

// A main menu of the main window's shape: file, options, tools, help.
struct SMenus {
    // The order of the titles fixes the positions the tests use: Options is at 1 and Help at 3.
    // Each menu has a first and a last item so that a test can see whether a new entry went
    // before, between or behind them.
    SMenus() {
        for (const char* title : {"&File", "&Options", "&Tools", "&Help"}) {
            // The menu bar takes ownership of a menu appended to it, so nothing here deletes it.
            auto* const menu = new wxMenu;
            menu->Append(wxID_ANY, wxString("First of ") + title);
            menu->Append(wxID_ANY, wxString("Last of ") + title);
            bar.Append(menu, title);
        }
        system.Append(wxID_ANY, "&Move");
        system.AppendSeparator();
        system.Append(wxID_ANY, "&Close");
    }
    // Both live in the struct, so every SMenus starts with unextended menus; a test that extends
    // twice needs a second one.
    wxMenuBar bar;
    wxMenu system;
};

// "text [id]" per item, "-" for a separator.
std::vector<std::string> entries(const wxMenu& menu) {
    std::vector<std::string> out;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            out.emplace_back("-");
        } else if (item->GetId() >= 1000) {
            // Ids from 1000 up belong to commands and are turned back into the command number, so
            // tests compare numbers such as 1024 and not wx ids. The label keeps its "&", which is
            // why the expected texts contain it.
            out.push_back(item->GetItemLabel().ToStdString() + " [" +
                          std::to_string(CZubInetHelper::CommandOfMenuId(item->GetId())) + "]");
        } else {
            out.push_back(item->GetItemLabel().ToStdString());
        }
    }
    return out;
}

using Entries = std::vector<std::string>;

class ZubInetHelper : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is global, so lists, calls, link base and shut-down count of the previous
        // test must go before the next one starts.
        g_service = SFakeService{};
        // Settings of its own for every test: nothing stored by another stays.
        const std::filesystem::path folder =
            std::filesystem::path(::testing::TempDir()) /
            (std::string("kelvad-zubinet-") +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        m_app = makeShellTestApp(folder.string(), CFeatureSet::ThisBuild());
        m_app->GetSessionReport().Init();
    }
    ShellTestAppPtr m_app;
};

// The helper is constructed but init() is never called, and that is the state without a binding.
// Item 9 then counts as present although no list holds it, and the system menu gets no report
// entry, while the Help menu still carries one.
TEST_F(ZubInetHelper, WithoutABindingOnlyTheProgramsOwnEntries) {
    CZubInetHelper helper(*m_app, fakeLibrary());
    SMenus menus;
    EXPECT_TRUE(helper.hasMenuItem(9));
    helper.doExtendMenu(&menus.bar, &menus.system);
    // The About entry goes in front of the separator, so the last group keeps only the close
    // entry.
    EXPECT_EQ(entries(menus.system), (Entries{"&Move", "&About... [1024]", "-", "&Close"}));
    EXPECT_EQ(entries(*menus.bar.GetMenu(3)),
              (Entries{"First of &Help", "&Send Problem Report to Quilmont... [1040]", "-",
                       "Last of &Help"}));
    EXPECT_EQ(entries(*menus.bar.GetMenu(1)),
              (Entries{"First of &Options", "Last of &Options", "Languages... [40000]"}));
    // Still the four menus of SMenus: without a binding no online menu is added.
    EXPECT_EQ(menus.bar.GetMenuCount(), 4u);
    // Nothing to report to and nothing to shut down.
    helper.startFeature(vanto::String(u"tw.mainmenu.tools.analyze"));
    helper.shutdown();
    EXPECT_TRUE(g_service.calls.empty());
    EXPECT_EQ(g_service.shutdowns, 0);
}

// Follows one helper through its whole life: init, extending the menus, reporting, shut-down. A
// service item's command is 50000 plus its id, so id 21 appears as 50021 and id 7 as 50007.
TEST_F(ZubInetHelper, TheServicesItemsGoIntoTheMenus) {
    g_service.lists[CZubInetHelper::kHelpMenuList] = {{21, u"Check for updates"}};
    // The entry with id 0 between the two items comes out as a separator in the online menu.
    g_service.lists[CZubInetHelper::kOnlineMenuList] = {
        {7, u"My account"}, {0, u""}, {9, u"Contact support"}};
    g_service.lists[CZubInetHelper::kOptionsMenuList] = {{30, u"Online settings"}};
    // Must be stored before init(), which reads the setting and reports it as "info
    // tw.hardware.acceleration=1".
    m_app->WriteProfileInt(vanto::String(u"Graphics"), vanto::String(u"HardwareAcceleration"), 1);
    CZubInetHelper helper(*m_app, fakeLibrary());
    helper.init(nullptr);
    // The exact order counts here: analytics is started before the info is added, and the messages
    // are asked for last.
    EXPECT_EQ(g_service.calls,
              (std::vector<std::string>{"analytics", "option 8=1", "option 16=1", "option 1=1",
                                        "info tw.hardware.acceleration=1", "messages"}));
    // Drops what init() recorded, so the next comparison sees only what extending the menus
    // causes.
    g_service.calls.clear();
    SMenus menus;
    helper.doExtendMenu(&menus.bar, &menus.system);
    // The service answers problem reports itself (item 9): the program's entry stays out.
    EXPECT_EQ(entries(menus.system), (Entries{"&Move", "&About... [1024]", "-", "&Close"}));
    // Extending the menus sets option 16 once more, and nothing else is recorded.
    EXPECT_EQ(g_service.calls, (std::vector<std::string>{"option 16=1"}));
    EXPECT_EQ(entries(*menus.bar.GetMenu(1)),
              (Entries{"First of &Options", "Last of &Options", "Languages... [40000]", "-",
                       "Online settings [50030]"}));
    // The online menu is inserted at position 3, which moves Help from 3 to 4; the checks below
    // use the new positions.
    ASSERT_EQ(menus.bar.GetMenuCount(), 5u);
    EXPECT_EQ(menus.bar.GetMenuLabel(3).ToStdString(), "MyQuilmont");
    // The program's own shop entry follows the service's items behind a separator of its own.
    EXPECT_EQ(entries(*menus.bar.GetMenu(3)),
              (Entries{"My account [50007]", "-", "Contact support [50009]", "-",
                       "Buy new blank discs online [32795]"}));
    // Help takes the service's items at its top, unlike Options, where they follow the last entry
    // behind a separator.
    EXPECT_EQ(entries(*menus.bar.GetMenu(4)),
              (Entries{"Check for updates [50021]", "First of &Help", "Last of &Help"}));

    helper.startFeature(vanto::String(u"tw.mainmenu.tools.statistics"));
    helper.addInfo(vanto::String(u"key"), vanto::String(u"value"));
    // The list was not cleared after the menus were extended, so "option 16=1" still leads it.
    EXPECT_EQ(g_service.calls,
              (std::vector<std::string>{"option 16=1", "feature tw.mainmenu.tools.statistics",
                                        "info key=value"}));
    // Shutting down twice must reach the library once: the count stays at 1.
    helper.shutdown();
    helper.shutdown();
    EXPECT_EQ(g_service.shutdowns, 1);
}

// Category 0 is recorded as cd, 1 as dvd and 2 as bd. The values 3 and -1 lie outside that range
// and record nothing, so five calls leave three entries.
TEST_F(ZubInetHelper, TheDiscTypeOfAWriteIsRecordedByItsCategory) {
    CZubInetHelper helper(*m_app, fakeLibrary());
    helper.init(nullptr);
    g_service.calls.clear();
    for (const std::int32_t category : {0, 1, 2, 3, -1}) {
        helper.recordDiscTypeUse(category);
    }
    EXPECT_EQ(g_service.calls, (std::vector<std::string>{"feature tw.mainmenu.disctype.cd",
                                                         "feature tw.mainmenu.disctype.dvd",
                                                         "feature tw.mainmenu.disctype.bd"}));
}

// The binding is there but its online list is empty. The menu is then not added at all, not even
// for the program's own shop entry.
TEST_F(ZubInetHelper, NoOnlineItemsNoOnlineMenu) {
    g_service.lists[CZubInetHelper::kHelpMenuList] = {};
    CZubInetHelper helper(*m_app, fakeLibrary());
    helper.init(nullptr);
    SMenus menus;
    // Either menu may be null: this call extends only the bar, the one below only the system menu.
    helper.doExtendMenu(&menus.bar, nullptr);
    EXPECT_EQ(menus.bar.GetMenuCount(), 4u);
    EXPECT_EQ(menus.bar.FindMenuItem("MyQuilmont", "Buy new blank discs online"), wxNOT_FOUND);
    // A binding without item 9: the system menu gets the report entry too.
    SMenus second;
    helper.doExtendMenu(nullptr, &second.system);
    // The report entry stands directly in front of About, both ahead of the separator.
    EXPECT_EQ(entries(second.system),
              (Entries{"&Move", "&Send Problem Report to Quilmont... [1040]", "&About... [1024]",
                       "-", "&Close"}));
}

// The wording depends on the version text alone, and no init() is needed for it. Lower-case "beta"
// or "alpha" anywhere in the sample versions gives the beta wording; "18.0.1 Beta" keeps the
// normal one, so the match respects case.
TEST_F(ZubInetHelper, ReportEntryOfPreReleases) {
    CZubInetHelper helper(*m_app, fakeLibrary());
    const struct {
        const char* version;
        const char* text;
    } cases[] = {
        {"18.0.0", "&Send Problem Report to Quilmont..."},
        {"18.0.1 beta", "&Send Beta Report to Quilmont..."},
        {"18.1 alpha2", "&Send Beta Report to Quilmont..."},
        {"18.0.1 Beta", "&Send Problem Report to Quilmont..."},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(helper.GetReportEntryText(test.version).ToStdString(), test.text) << test.version;
    }
}

// Handlers run in the order they were added and before dispatchEvent returns, since the result is
// compared right after the call. No init() is needed for events.
TEST_F(ZubInetHelper, EventsReachEveryHandlerInOrder) {
    CZubInetHelper helper(*m_app, fakeLibrary());
    std::vector<std::string> seen;
    helper.addEventHandler([&seen](const CZubInetHelper::CEvent& event) {
        seen.push_back("a " + event.GetType().toStdString());
    });
    helper.addEventHandler([&seen](const CZubInetHelper::CEvent& event) {
        seen.push_back("b " + event.GetType().toStdString());
    });
    helper.dispatchEvent(vanto::String(u"messages-changed"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a messages-changed", "b messages-changed"}));
}

// Two helpers work on the same application here: its own one over the linked library, and one over
// the fake, whose link base is set in g_service.
TEST_F(ZubInetHelper, LinkTargetsComeFromTheBinding) {
    g_service.linkBase = "https://links.example.com/go";
    // A link base the user set in an earlier test of this run stays in the settings.
    vanto::newObject<vanto::win32::CRegistryValueStore>(
        vanto::win32::registryRootKey(u"HKEY_CURRENT_USER"),
        vanto::String::fromUTF8Bytes(m_app->GetAppInfo().registryKey) + u"\\zub_inet",
        vanto::kValueStoreReadWrite)
        ->setString(u"LinkBase", vanto::String(u""));
    // The application's link calls below go through the helper made here, so it has to exist
    // first.
    CZubInetHelper& helper = m_app->CreateInetHelper(nullptr);
    (void)helper;
    // The application's own helper uses the linked library, which builds no link without a
    // link base: the address is empty.
    EXPECT_EQ(m_app->MakeLinkTargetSimple(vanto::String(u"support")).toStdString(), "");
    // With no address to open, the call reports false.
    EXPECT_FALSE(m_app->OpenLinkTargetSimple(vanto::String(u"support")));
    CZubInetHelper faked(*m_app, fakeLibrary());
    faked.init(nullptr);
    EXPECT_EQ(
        faked.makeLinkTarget(vanto::String(u"buyrecordable"), vanto::String(u"x")).toStdString(),
        "https://links.example.com/go?target=buyrecordable&extra=x");
    // Without a drive the shop link carries no disc types.
    EXPECT_EQ(faked.makeBuyRecordablesAddress(),
              "https://links.example.com/go?target=buyrecordable");
}

// A small script takes the place of the desktop's opener and appends the address it is given to a
// file. Three link bases are tried in turn, and only the https one may leave a line there.
TEST_F(ZubInetHelper, TheShopLinkOpensOnlyAsAWebAddress) {
    // The program's own service library builds links from the link base the user set.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "kelvad-zubinet-opener";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path opener = folder / "opener.sh";
    const std::filesystem::path opened = folder / "opened.txt";
    // ">>" appends, so a second opened address would show as a second line and not overwrite the
    // first.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    // The script needs its execute bit to be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    m_app->SetDesktopOpener(opener.string());
    m_app->CreateInetHelper(nullptr);
    // Writes the base where the service library looks it up. It is called before each
    // OnBuyRecordables, so every round works with its own base.
    const auto setLinkBase = [this](const char16_t* base) {
        const auto store = vanto::newObject<vanto::win32::CRegistryValueStore>(
            vanto::win32::registryRootKey(u"HKEY_CURRENT_USER"),
            vanto::String::fromUTF8Bytes(m_app->GetAppInfo().registryKey) + u"\\zub_inet",
            vanto::kValueStoreReadWrite);
        store->setString(u"LinkBase", vanto::String(base));
    };
    for (const char16_t* base :
         {u"file:///etc/passwd", u"javascript:alert(1)", u"https://shop.example.com/blank"}) {
        setLinkBase(base);
        m_app->OnBuyRecordables();
    }
    // The opener runs detached: its line arrives shortly.
    std::string lines;
    // Waits at most 50 times 100 ms, so 5 seconds, and stops at the first content. While the file
    // does not exist the read yields an empty text and the loop goes on.
    for (int round = 0; round < 50 && lines.empty(); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(opened);
        lines.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Time for a line that should not come to come all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The file is read again from the start, so lines that came during the extra wait are
    // included.
    std::ifstream again(opened);
    lines.assign(std::istreambuf_iterator<char>(again), {});
    // Cuts the query off and compares the rest, which also shows that the first line is the https
    // address.
    EXPECT_EQ(lines.substr(0, lines.find('?')), "https://shop.example.com/blank");
    // One newline means one opened address; the two other bases must have added none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("target=buyrecordable"), std::string::npos) << lines;
}

// The shop link of a drive: a BD writer with a blank DVD+R.
class ShopLink : public DriveFixture {
protected:
    // The drive gets its identity and its disc before it is attached, and AspiManager starts after
    // that, so the drive is already on the bus. The application loads its engine last. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        g_service = SFakeService{};
        DriveFixture::SetUp();
        resetLegacyDriveLayer();
        m_fake.setIdentity("TARNWELL", "BD WRITER", "1.00");
        m_fake.insertDisc(
            platform::scsi::fake::FakeDisc::blank(platform::scsi::fake::Profile::dvdPlusR));
        m_bus->attach(m_fake, "TARNWELL", "BD WRITER", "/dev/sr7");
        ASSERT_TRUE(AspiManager::instance().initialise(false));
        settle();
        m_app = makeShellTestApp(m_folder.string(), CFeatureSet{Feature::kProjects});
        m_app->GetSessionReport().Init();
        ASSERT_TRUE(m_app->LoadEngine());
    }
    // Takes things down in reverse: the application goes while the drive layer and the fixture
    // still exist.
    void TearDown() override {
        m_app.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
    }
    ShellTestAppPtr m_app;
};

// The fake writes only target and extra, so the disctype and suppdisctypes parameters are added by
// the helper itself.
TEST_F(ShopLink, CarriesTheDiscTypeAndTheDrivesTypesPercentEncoded) {
    g_service.linkBase = "https://shop.example.com/blank";
    // Shows that the callback was really called; if it were not, its checks would be skipped and
    // the test would pass without them.
    bool ran = false;
    // The locals are captured by reference, which holds because RunGui runs the callback before it
    // returns.
    m_app->onRun = [&](wxDialog&) {
        ran = true;
        CZubInetHelper helper(*m_app, fakeLibrary());
        helper.init(nullptr);
        const CKelvadApp::SDriveChoice choice = m_app->GetDriveChoice(false);
        // Inside the lambda a failed ASSERT leaves only the lambda; it also guards the access to
        // drives[0] below.
        ASSERT_EQ(choice.drives.size(), 1u);
        // The disc types come from the current drive, so it must be chosen before the address is
        // built.
        m_app->SetCurrentDrive(choice.drives[0]);
        // A plus becomes %2b, a space %20 and the brackets %28 and %29, with lower-case hex
        // digits, so "DVD+R" reads "DVD%2bR". The semicolons between the types and the hyphens
        // stay as they are.
        EXPECT_EQ(helper.makeBuyRecordablesAddress(),
                  "https://shop.example.com/blank?target=buyrecordable&disctype=DVD%2bR"
                  "&suppdisctypes=CD-R;CD-RW;DVD-RAM;DVD-R;DVD%2bR;DVD-RW;DVD%2bRW;"
                  "DVD%2bR%20DL%20%28Double%20Layer%29;DVD-RW;Blu-ray%20BD-R;Blu-ray%20BD-RE");
    };
    EXPECT_EQ(m_app->RunGui(), 0);
    EXPECT_TRUE(ran);
}

}  // namespace
