// The insert-medium page in the main window: the targets a player supports, the questions
// before a stick's data would be lost (asked again for another stick at the same mount point),
// the stored target, an SD-only player on a stick, an optical drive with a blank CD-R.
#include <algorithm>
#include <fstream>

#include <wx/choice.h>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/carwizard/InsertMediumPage.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"

namespace carwizardtest {
namespace {

using cwz::data::kDriveCd;
using cwz::data::kDriveDvd;
using cwz::data::kDriveSd;
using cwz::data::kDriveUsb;
using insertpagestest::CInsertWindow;

// Keeps one insert-medium page alive inside a real window and drives it through the calls a host
// makes. The tests act on the page directly, then read its getters, the questions collected in
// wizard.messages and the target stored in data. Replies to questions are queued beforehand in
// wizard.answers.
class CInsertMediumFixture : public ::testing::Test {
protected:
    CInsertMediumFixture() : sticks(folder.path) {
        host = std::make_unique<CPanelPage>();
        const int index = window.window->AddPage(host.get());
        window.window->ShowPage(index, true);
        page = new CCarwizardInsertMediumPage(host.get(), *window.app);
        host->Hold(page);
        page->setWizard(&wizard);
        data = vanto::newObject<cwz::data::CWizardData>(cwz::data::kPlayerTypeRadios);
        yieldToEvents();
    }
    // The body runs before any member is destroyed, so the page is hidden and the window's page
    // list cleared while host, wizard and data still exist. Members then go in reverse order of
    // declaration, host before window.
    ~CInsertMediumFixture() override {
        page->onHide();
        window.window->ClearPages();
        yieldToEvents();
    }

    // The page shown for the player, as the host shows it.
    void showFor(std::vector<vanto::P<cwz::data::IMediumDrive>> drives) {
        // Calling this again on the same page gives data a new player, so a test that needs the
        // stored target kept repeats the four page calls itself. A test that shows the page twice
        // calls onHide in between.
        data->setPlayer(player(std::move(drives)));
        page->load(*data);
        page->onBeforeShow();
        page->onShown();
        yieldToEvents();
    }
    bool waitForUsbState(std::int16_t state) {
        // The state is polled because it need not be there when showFor returns. A false result
        // means that the time ran out, so tests assert on it before they rely on the state.
        return insertpagestest::waitUpTo(20000, [&] { return page->getUsbState() == state; });
    }
    int entryOf(const fs::path& mount) const {
        for (std::size_t index = 0; index < page->getEntryCount(); ++index) {
            // An entry's driveLetter holds the mount path with a slash at the end, so a stick
            // mounted at /tmp/x/stick is matched as "/tmp/x/stick/". The result is -1 when no
            // entry has that path.
            if (page->getEntry(index).driveLetter == wxString::FromUTF8(mount.string() + "/")) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    // Has to stay above sticks, whose constructor takes folder.path: members are initialised in
    // the order of declaration, whatever the initialiser list says.
    CTestFolder folder;
    CTestSticks sticks;
    CInsertWindow window;
    CTestWizard wizard;
    std::unique_ptr<CPanelPage> host;
    // Not owned here: the page is created as a child of host.
    CCarwizardInsertMediumPage* page = nullptr;
    vanto::P<cwz::data::CWizardData> data;
};

// One stick stays mounted through all three parts, so the differences between the lists come from
// the player's drives alone.
TEST_F(CInsertMediumFixture, ListsOnlyTheKindsThePlayerSupports) {
    sticks.add("stick", "S1/MUSIC");
    showFor({medium(kDriveUsb)});
    ASSERT_EQ(page->getEntryCount(), 1u);
    EXPECT_EQ(page->getEntry(0).kind, kDriveUsb);
    EXPECT_EQ(page->getProfileText(0), "Quill");
    EXPECT_EQ(page->getProfileText(2), "USB stick");
    EXPECT_EQ(page->getProfileText(3), "mp3, wma");
    EXPECT_FALSE(page->supportsOpticalCategory(0));
    page->onHide();

    showFor({medium(kDriveCd)});
    // The mounted stick must be missing here: the four entries are all of kind kDriveCd.
    ASSERT_EQ(page->getEntryCount(), 4u);
    for (std::size_t index = 0; index < page->getEntryCount(); ++index) {
        EXPECT_EQ(page->getEntry(index).kind, kDriveCd) << index;
    }
    EXPECT_TRUE(page->supportsOpticalCategory(0));
    EXPECT_FALSE(page->supportsOpticalCategory(1));
    EXPECT_TRUE(page->supportsDiscType(1));
    // Disc type 5 is refused for the CD player and accepted further down, where the player has a
    // DVD and an SD drive.
    EXPECT_FALSE(page->supportsDiscType(5));
    page->onHide();

    showFor({medium(kDriveDvd), medium(kDriveSd)});
    std::size_t dvdDrives = 0;
    for (std::size_t index = 0; index < page->getEntryCount(); ++index) {
        dvdDrives += page->getEntry(index).kind == kDriveDvd ? 1 : 0;
    }
    EXPECT_GE(dvdDrives, 1u);
    // One entry more than for the CD player, with the same stick still mounted. The test of the
    // SD-only player below shows that a stick is listed for an SD drive.
    EXPECT_EQ(page->getEntryCount(), 5u);
    EXPECT_TRUE(page->supportsDiscType(5));
}

TEST_F(CInsertMediumFixture, NoTargetAsksForAMediumOfThePlayer) {
    showFor({medium(kDriveUsb)});
    EXPECT_EQ(page->getEntryCount(), 0u);
    EXPECT_EQ(page->getStatusText(), "Please insert a medium supported by your player");
    EXPECT_EQ(page->getAnimationName(), "insert_usb");
    EXPECT_FALSE(page->canLeave(*data, false, false));
    // Compares the whole list, so the refused attempt must have produced exactly this one message.
    EXPECT_EQ(wizard.messages, (std::vector<std::string>{"Please select a destination drive."}));
    // With the second argument true the page may be left although no target is selected.
    EXPECT_TRUE(page->canLeave(*data, true, false));
}

TEST_F(CInsertMediumFixture, AStickWithDocumentsIsAskedForOncePerMedium) {
    const fs::path mount = sticks.add("stick", "S1/MUSIC", 1'000'000);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the page looks at the stick. This one file is enough for the state kUsbDocuments.
    std::ofstream(mount / "letter.odt") << "x";
    showFor({medium(kDriveUsb, cwz::data::kPlaylistM3u)});
    ASSERT_EQ(page->getEntryCount(), 1u);
    ASSERT_TRUE(waitForUsbState(cwz::data::kUsbDocuments));
    EXPECT_EQ(page->getStatusText(), "The selected USB device contains documents and other data.");
    EXPECT_EQ(page->getAnimationName(), "usb_mixed_warning");
    EXPECT_EQ(page->getShownImageName(), "medium_usb.png");
    EXPECT_TRUE(page->getEntry(0).playlists);

    // Each of the two attempts raises one question, answered No and then Yes. The messages are not
    // cleared in between, hence the size of 2 below.
    wizard.answers = {wxID_NO};
    EXPECT_FALSE(page->canLeave(*data, false, false));
    wizard.answers = {wxID_YES};
    EXPECT_TRUE(page->canLeave(*data, false, false));
    ASSERT_EQ(wizard.messages.size(), 2u);
    EXPECT_NE(wizard.messages[1].find("USB stick contains some documents"), std::string::npos);
    page->commit(*data, true, false);
    // The target is read from data only after commit. Its maxCapacity is the number given to
    // sticks.add.
    ASSERT_TRUE(data->getDrive());
    EXPECT_EQ(data->getDrive()->getDriveType(), kDriveUsb);
    EXPECT_EQ(data->getDrive()->getLimits()->getFilesystemSettings().maxCapacity, 1'000'000u);
    EXPECT_EQ(data->getDriveLetter().toStdString(), mount.string() + "/");
    EXPECT_FALSE(data->isFlagSet(cwz::data::kFlowOptical));
    EXPECT_FALSE(wizard.opticalTarget);

    // The stored stick again: no question.
    wizard.messages.clear();
    EXPECT_TRUE(page->canLeave(*data, false, false));
    EXPECT_TRUE(wizard.messages.empty());

    // Another stick mounted at the same place is not the stored one.
    page->onHide();
    sticks.clear();
    // Name and capacity equal those of the first stick, so only "S2/HOLIDAY" in place of
    // "S1/MUSIC" tells the two apart. No document is written again, yet kUsbDocuments is awaited
    // below, so letter.odt has to survive sticks.clear().
    sticks.add("stick", "S2/HOLIDAY", 1'000'000);
    // The steps of showFor without its setPlayer, so that data goes in as commit left it, with the
    // first stick as its target.
    page->load(*data);
    page->onBeforeShow();
    page->onShown();
    ASSERT_TRUE(waitForUsbState(cwz::data::kUsbDocuments));
    // The answers are used in the order of the questions: Yes to the changed drive, then No to the
    // loss of the documents. The second one alone keeps the page from being left.
    wizard.answers = {wxID_YES, wxID_NO};
    EXPECT_FALSE(page->canLeave(*data, false, false));
    ASSERT_EQ(wizard.messages.size(), 2u);
    EXPECT_NE(wizard.messages[0].find("changed the destination drive"), std::string::npos);
    EXPECT_NE(wizard.messages[1].find("documents"), std::string::npos);
}

TEST_F(CInsertMediumFixture, AChangedTargetAsksAndNoKeepsTheStoredOne) {
    const fs::path first = sticks.add("a-stick", "S1/A");
    const fs::path second = sticks.add("b-stick", "S2/B");
    showFor({medium(kDriveUsb)});
    // Entries are looked up by mount path, so the test does not depend on the order in which the
    // two sticks are listed.
    page->selectEntry(entryOf(first));
    ASSERT_TRUE(waitForUsbState(cwz::data::kUsbEmpty));
    EXPECT_EQ(page->getStatusText(), "The selected USB device is empty.");
    ASSERT_TRUE(page->canLeave(*data, false, false));
    page->commit(*data, true, false);

    page->selectEntry(entryOf(second));
    wizard.answers = {wxID_NO};
    EXPECT_FALSE(page->canLeave(*data, false, false));
    // The count covers the whole test, so leaving with the empty first stick must have asked
    // nothing.
    ASSERT_EQ(wizard.messages.size(), 1u);
    EXPECT_NE(wizard.messages[0].find("changed the destination drive"), std::string::npos);
    // After No the selection itself goes back to the first stick, not just the stored target.
    ASSERT_NE(page->getSelectedEntry(), nullptr);
    EXPECT_EQ(page->getSelectedEntry()->driveLetter, wxString::FromUTF8(first.string() + "/"));
}

TEST_F(CInsertMediumFixture, AnSdOnlyPlayerTakesAStickAsItsCard) {
    sticks.add("card", "C1/CARD", 500'000);
    showFor({medium(kDriveSd)});
    ASSERT_EQ(page->getEntryCount(), 1u);
    // In the list the entry keeps the kind kDriveUsb; the drive stored by commit is the one that
    // has the type kDriveSd.
    EXPECT_EQ(page->getEntry(0).kind, kDriveUsb);
    ASSERT_TRUE(waitForUsbState(cwz::data::kUsbEmpty));
    ASSERT_TRUE(page->canLeave(*data, false, false));
    page->commit(*data, true, false);
    ASSERT_TRUE(data->getDrive());
    EXPECT_EQ(data->getDrive()->getDriveType(), kDriveSd);
    EXPECT_EQ(data->getDrive()->getLimits()->getFilesystemSettings().maxCapacity, 500'000u);
}

TEST_F(CInsertMediumFixture, ABlankCdRInADvdDriveIsACdTarget) {
    // A data project (the car wizard writes one), shown with the page.
    startDataProject(*window.app);
    // The constructor has already shown host once, before the data project was started, so it is
    // added and shown again here.
    window.window->ShowPage(window.window->AddPage(host.get()), true);
    showFor({medium(kDriveCd), medium(kDriveDvd)});
    int index = -1;
    for (std::size_t i = 0; i < page->getEntryCount(); ++i) {
        // The drive is recognised by its product name within the entry's text. If several entries
        // matched, the last one would be taken; if none does, index stays -1 and the assertion
        // below ends the test.
        if (page->getEntry(i).text.find(pelk2::testsupport::CFakeDriveSet::product(
                pelk2::testsupport::kBlankCdR)) != wxString::npos) {
            index = static_cast<int>(i);
        }
    }
    ASSERT_GE(index, 0);
    // Emptied first, so that the recorder found after selectEntry can only have been set since
    // then.
    window.app->SetCurrentRecorder({});
    page->selectEntry(index);
    // The burn page's disc request watches the application's recorder: the chosen drive's.
    ASSERT_TRUE(window.app->GetCurrentRecorder());
    EXPECT_NE(readDeviceRecord(window.app->GetCurrentRecorder().get())
                  .deviceName.find(
                      pelk2::testsupport::CFakeDriveSet::product(pelk2::testsupport::kBlankCdR)),
              std::string::npos);
    // The page shows the accepted disc's picture and facts when it hears of the state, after
    // the bridge took it.
    const auto showsSpeeds = [&] {
        const auto lines = page->getInfoLines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const wxString& line) { return line.StartsWith("Write speed"); });
    };
    // All conditions sit in one predicate because the bridge can be in kStateAccepted before the
    // page has updated its picture and lines. The values streamed after the assertion are
    // evaluated only when it fails, and show which condition was missing.
    ASSERT_TRUE(insertpagestest::waitUpTo(30000,
                                          [&] {
                                              return page->getInsertDiscBridge().GetState() ==
                                                         kStateAccepted &&
                                                     page->getSelectedKind() == kDriveCd &&
                                                     page->getShownImageName() == "medium_cd-r" &&
                                                     showsSpeeds();
                                          }))
        << page->getInsertDiscBridge().GetState() << " " << int(page->getSelectedKind()) << " "
        << page->getStatusText() << " reason " << page->getInsertDiscBridge().GetReason()
        << " picture " << page->getShownImageName();
    EXPECT_GT(page->getInsertDiscBridge().discCapacity(), 0);
    ASSERT_TRUE(page->canLeave(*data, false, true));
    page->commit(*data, true, false);
    // The counterpart of the stick with documents, where both the flag and opticalTarget stay
    // false after commit.
    EXPECT_TRUE(data->isFlagSet(cwz::data::kFlowOptical));
    EXPECT_TRUE(wizard.opticalTarget);
    EXPECT_EQ(data->getDrive()->getDriveType(), kDriveCd);
}

TEST_F(CInsertMediumFixture, AStickWithSongsOnlyIsSeenAsHoldingAudio) {
    // This capacity does not fit into 32 bits, unlike those of the other sticks.
    const fs::path mount = sticks.add("stick", "S1/MUSIC", 8'000'000'000);
    std::ofstream(mount / "01 Intro.mp3") << "x";
    showFor({medium(kDriveUsb), medium(kDriveCd)});
    // The player also supports CDs, so optical drives can be listed as well and the stick is
    // selected explicitly.
    page->selectEntry(entryOf(mount));
    EXPECT_TRUE(waitForUsbState(cwz::data::kUsbAudioOnly));
}

}  // namespace
}  // namespace carwizardtest
