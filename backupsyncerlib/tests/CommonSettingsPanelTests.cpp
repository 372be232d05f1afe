// The common-settings page in the main window: the busy window while the devices are
// detected, the configured source selected again, the choice checked and written into the
// configuration on leaving, driven through the controls' events. The devices come from a
// detector the test scripts (local folders that stand for devices) and, in the test bed, from
// the fake phone that umockdev announces.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <wx/frame.h>

#include "backupsyncerlib/CommonSettingsPanel.h"
#include "backupsyncerlib/MobileDevices.h"
#include "backupsyncerlib/tests/WizardTestSupport.h"
#include "devices/tests/DeviceTestBed.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace backupsyncerlib {
namespace {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;
using wizardtest::CRecordingWizard;
using wizardtest::CWizardWindow;
using Fs = MobileDeviceFileSystemLib::IMobileDevicesFileSystem;

// Parses the text as UTF-8 into a URI handed back through an out parameter. Callers dereference
// the result without testing it, so pass only text that parses as a URI.
vanto::P<vanto::IURI> uriOf(const std::string& text) {
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(text));
    return uri;
}

std::string textOf(const vanto::P<vanto::IURI>& uri) {
    return uri ? uri->toString().toStdString() : std::string("<none>");
}

// A media detector whose findings the test makes: media added and removed by hand, and
// pending while the test says so.
class CScriptedDetector : public vanto::CObject, public MediaDetectionLib::IMediaDetector {
public:
    std::int32_t getOptions() override { return 7; }
    void setOptions(std::int32_t) override {}
    void setVolumeListener(MediaDetectionLib::IMediaDetectorVolumeListener* next, bool) override {
        // Only the bare pointer is kept, without ownership. add() calls it without a null check,
        // so a listener has to be registered before the test announces a device.
        listener = next;
    }
    bool isAutoPlaySuppressed() override { return false; }
    void setAutoPlaySuppressed(bool) override {}
    bool isDetectionPending() override { return pending; }

    void add(const std::string& uri, const std::string& name, const std::string& serial) {
        // The listener is called directly on the test's own thread, so its handler has returned by
        // the time add() does. What the page defers to events still needs a wait afterwards.
        listener->onMediaAdded(*uriOf(uri), vanto::String::fromUTF8Bytes(name),
                               vanto::String::fromUTF8Bytes(serial), true);
    }
    void remove(const std::string& uri) { listener->onMediaRemoved(*uriOf(uri)); }

    MediaDetectionLib::IMediaDetectorVolumeListener* listener = nullptr;
    // Starts as true so that a page entered by a test finds the detection still running. The test
    // clears it when the detection should count as finished.
    bool pending = true;
};

// A phone of the fake device set: its camera folder and its music.
void writePhone(const fs::path& phone, bool connected = true) {
    // Creating the inner folder creates the phone's folder too, which the file streams below need
    // because they do not create folders.
    fs::create_directories(phone / "data");
    // The file name carries the connection state: device.txt for a connected phone, device.off for
    // one that is attached later, as the test bed run does.
    std::ofstream(phone / (connected ? "device.txt" : "device.off"))
        << "id=mtp:04e8:6860:R58M\nname=Phone\nmanufacturer=Quill\ntype=3\nserial=R58M\n";
    // Tab-separated rows in which the second column names the parent's id: f1 lies in d1 (DCIM),
    // which lies in s1. A blank inside a name is written as %20.
    std::ofstream(phone / "objects.txt")
        << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000000\n"
        << "d1\ts1\tfolder\tDCIM\t-\t-\t-\t-\n"
        << "f1\td1\tfile\tIMG_0001.JPG\tIMG_0001.JPG\tJfif\t4\t-\n"
        << "d2\ts1\tfolder\tMusic\t-\t-\t-\t-\n"
        << "f2\td2\tfile\tsong.mp3\tsong.mp3\tMp3\t4\t-\n"
        << "d3\ts1\tfolder\tDocuments\t-\t-\t-\t-\n";
    // The files under data are named after the ids in objects.txt. Each holds four bytes, the same
    // 4 that stands in the rows of f1 and f2; change content and row together.
    std::ofstream(phone / "data/f1") << "jpeg";
    std::ofstream(phone / "data/f2") << "mp3!";
}

// The part after the # repeats the id line that writePhone() puts into the device file. If one
// changes, the other has to follow, or the URI names a phone that the set does not hold.
constexpr const char* kPhoneUri = "wpd:///#mtp:04e8:6860:R58M";

// The page in the main window over a scripted detector, with two "devices": local folders
// with a serial each.
class CommonSettingsPanelTest : public ::testing::Test, public CWizardWindow {
protected:
    // The process id in the folder name keeps test processes that run side by side apart. The
    // folders and the phone are written first, then the device set is created over them.
    CommonSettingsPanelTest()
        : root(fs::temp_directory_path() / ("tw-wizard-settings-" + std::to_string(::getpid()))) {
        for (const char* folder : {"Stick/DCIM", "Stick/Music", "Card/Pictures"}) {
            fs::create_directories(root / folder);
        }
        writePhone(root / "devices" / "phone");
        imaging = vanto::newObject<vanto::imaging::win32::CImaging>(
            vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(
                (root / "devices").string()));
        // This registers with a process-wide manager that outlives the fixture, so the destructor
        // has to take the same object out again.
        vanto::getFileSystemManager()->addFileSystem(imaging.get());
        // The page is not handed a detector; it gets its devices through this process-wide
        // factory. Building the file system over the fixture's detector lets the test's add()
        // calls reach the page. The lambda captures this, so it must be cleared before the fixture
        // goes.
        setDevicesFileSystemFactory([this] {
            return vanto::newObject<MobileDeviceFileSystemLib::CMobileDevicesFileSystem>(
                detector, true, imaging);
        });
    }
    // Undoes the process-wide settings before the members they refer to are destroyed, so that the
    // next test starts without this one's factory, file system or resolver. The folder tree goes
    // last.
    ~CommonSettingsPanelTest() override {
        setDevicesFileSystemFactory({});
        vanto::getFileSystemManager()->removeFileSystem(imaging.get());
        CBackupConfiguration::setMountedDeviceResolver(nullptr);
        fs::remove_all(root);
    }

    std::string folderUri(const std::string& relative) const {
        return "file://" + (root / relative).string() + "/";
    }
    CCommonSettingsPanel& showPage(const vanto::P<CBackupConfiguration>& configuration) {
        CCommonSettingsPanel& page = host<CCommonSettingsPanel>([&](wxWindow* parent) {
            auto* const made = new CCommonSettingsPanel(configuration, parent);
            // Set before the page is entered, so that messages land in the recording wizard, where
            // the tests count them.
            made->setWizard(&wizard);
            return made;
        });
        return page;
    }
    // Entering the page; the detection starts once it is on screen.
    void enter(CCommonSettingsPanel& page) {
        page.onPageEntered();
        // Tests check isBusy() right after entering, so the events queued by entering have to be
        // handled here first.
        yieldToEvents();
    }
    // The detection ends with the devices of the test.
    void finishDetection(CCommonSettingsPanel& page) {
        // The end of the detection is signalled first and the devices follow. The page notices
        // through events, so the wait below polls isBusy() for up to 3000 ms instead of checking
        // once.
        detector->pending = false;
        detector->add(folderUri("Stick"), "Stick", "STICK-1");
        detector->add(folderUri("Card"), "Card", "CARD-2");
        // The serial is the one in writePhone()'s device file and the one the first test expects
        // in the configuration after the page is left.
        detector->add(kPhoneUri, "Phone", "R58M");
        EXPECT_TRUE(insertpagestest::waitUpTo(3000, [&] { return !page.isBusy(); }));
        yieldToEvents();
    }
    void chooseTypes(CCommonSettingsPanel& page, bool selectedOnly,
                     std::initializer_list<CSelectCategoryToggleButton*> checked) {
        CSelectCategoryRadioButton* const radio =
            selectedOnly ? page.getSelectedTypesRadio() : page.getAllTypesRadio();
        // In wxWidgets SetValue changes a control without sending its event. The event is
        // therefore built and processed by hand, so that the page's handlers run as they would
        // after a click.
        radio->SetValue(true);
        wxCommandEvent choice(wxEVT_RADIOBUTTON, radio->GetId());
        choice.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(choice);
        // All four buttons are set on each call, not just the listed ones, so nothing stays
        // checked from an earlier call. An empty list switches every category off.
        for (CSelectCategoryToggleButton* button :
             {page.getImagesButton(), page.getMusicButton(), page.getVideosButton(),
              page.getDocumentsButton()}) {
            const bool on = std::find(checked.begin(), checked.end(), button) != checked.end();
            button->SetValue(on);
            wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, button->GetId());
            toggle.SetEventObject(button);
            // The event carries the new state as a real toggle event does, for handlers that read
            // it from the event and not from the button.
            toggle.SetInt(on ? 1 : 0);
            button->GetEventHandler()->ProcessEvent(toggle);
        }
    }
    static std::vector<std::int32_t> profileTypes(CBackupConfiguration& configuration) {
        // The types come in the order of the destinations, so a comparison also checks order and
        // duplicates: {2, 1} or {1, 1, 2} would not equal {1, 2}.
        std::vector<std::int32_t> types;
        for (std::int32_t i = 0; i < configuration.getDestinationCount(); ++i) {
            types.push_back(configuration.getDestination(i)->getProfileType());
        }
        return types;
    }

    fs::path root;
    vanto::P<vanto::imaging::win32::CImaging> imaging;
    // Created before the constructor's body runs, and shared with the file system that the factory
    // builds, so the test can go on driving it while the page uses it.
    vanto::P<CScriptedDetector> detector = vanto::newObject<CScriptedDetector>();
    CRecordingWizard wizard;
};

// The busy window over the main window as the display shows them: the main window's area
// read back with the busy frame raised above it.
void saveBusyScreenshot(wxWindow& window, wxFrame& busy, const std::string& name) {
    window.Raise();
    busy.Raise();
    // Ten rounds of 30 ms give the display about 300 ms to show and paint both windows. The busy
    // frame is raised again in each round so that it ends up on top.
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(30);
        yieldToEvents();
        busy.Raise();
    }
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    // The picture is taken from the root window because the busy window is a frame of its own and
    // would not appear in the main window's drawing. The origin must therefore be in screen
    // coordinates.
    GdkPixbuf* const pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x,
                                                         origin.y, size.x, size.y);
    ASSERT_NE(pixbuf, nullptr);
    // The false skips clearing the image, which is fine because the loops below write each pixel.
    wxImage image(size.x, size.y, false);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Rows may be padded, so the row step is the stride and not width times channels. With
            // four channels the pixel at x = 2, y = 1 starts at stride + 8; its alpha byte is left
            // unread.
            const guchar* const pixel = pixels + y * stride + x * channels;
            image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
        }
    }
    // The call that read the window returned a reference owned by this function. It is released
    // only now because the pixel pointer used above points into it.
    g_object_unref(pixbuf);
    vanto::gui::win32::testing::saveScreenshot(image, name);
}

TEST_F(CommonSettingsPanelTest, ANewBackupWaitsForTheDevicesThenTakesTheChosenTypes) {
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    CCommonSettingsPanel& page = showPage(configuration);
    EXPECT_TRUE(page.getTitle().empty());
    EXPECT_TRUE(page.canGoBack());
    enter(page);
    // All file types at first, the categories disabled; the busy window while detecting.
    EXPECT_TRUE(page.getAllTypesRadio()->GetValue());
    // IsThisEnabled asks for the panel's own flag. IsEnabled would also be false when a parent is
    // disabled, as the main window is while the busy window is up, and so would prove nothing.
    EXPECT_FALSE(page.getCategoriesPanel()->IsThisEnabled());
    ASSERT_TRUE(page.isBusy());
    EXPECT_EQ(page.getBusyWindow()->getText()->GetLabel(),
              "Detecting connected devices. Please wait...");
    EXPECT_FALSE(window->IsEnabled());
    saveBusyScreenshot(*window, *page.getBusyWindow()->getFrame(), "mobile-busy");

    finishDetection(page);
    EXPECT_TRUE(window->IsEnabled());
    // Both device managers are there: no warning.
    EXPECT_TRUE(wizard.messages.empty());
    const vanto::P<vanto::IURI> phone = uriOf(kPhoneUri);
    ASSERT_TRUE(page.getTree()->selectUri(phone.get()));
    page.getTree()->Expand(page.getTree()->findItem(*phone));

    // Selected types without a category: refused, nothing written.
    chooseTypes(page, true, {});
    EXPECT_TRUE(page.getCategoriesPanel()->IsThisEnabled());
    EXPECT_FALSE(page.validate());
    // An ASSERT, because back() on an empty list is undefined. The messages add up over the whole
    // test, so one here means that this refusal was the first.
    ASSERT_EQ(wizard.messages.size(), 1u);
    EXPECT_EQ(wizard.messages.back().text, "No file type categories selected.");
    EXPECT_EQ(wizard.messages.back().caption, "Error:");
    EXPECT_EQ(wizard.messages.back().style, wxOK | wxICON_ERROR);

    chooseTypes(page, true, {page.getImagesButton(), page.getMusicButton()});
    screenshot("mobile-settings");
    ASSERT_TRUE(page.validate());
    EXPECT_EQ(textOf(configuration->getSourceFolder()), kPhoneUri);
    EXPECT_EQ(textOf(configuration->getDisplayedSourceFolder()), kPhoneUri);
    // Images stand for profile type 1 and music for 2. Each gets a destination of its own, and the
    // loop below checks that these point at the source itself.
    EXPECT_EQ(profileTypes(*configuration), (std::vector<std::int32_t>{1, 2}));
    for (std::int32_t i = 0; i < configuration->getDestinationCount(); ++i) {
        EXPECT_EQ(textOf(configuration->getDestination(i)->getDestination(nullptr)), kPhoneUri);
    }
    const std::string name = configuration->getDeviceName().toStdString();
    // A name in the form of a braced GUID: 32 hex digits, 4 hyphens and 2 braces make 38
    // characters. The value is newly made, so only its shape can be checked.
    EXPECT_EQ(name.size(), 38u);
    EXPECT_EQ(name.front(), '{');
    EXPECT_EQ(configuration->getDeviceSerialNumber().toStdString(), "R58M");
    EXPECT_TRUE(configuration->checkValid());
    // Compared as a whole, so the bits of the other categories have to be off as well.
    EXPECT_EQ(page.getState(), CCommonSettingsPanel::kModeSelectedTypes |
                                   CCommonSettingsPanel::kStateImages |
                                   CCommonSettingsPanel::kStateMusic);

    // Leaving again keeps the device name.
    ASSERT_TRUE(page.validate());
    EXPECT_EQ(configuration->getDeviceName().toStdString(), name);
}

TEST_F(CommonSettingsPanelTest, ChoosingTypesAfterAllFilesDropsTheAllFilesProfile) {
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    finishDetection(page);
    ASSERT_TRUE(page.getTree()->selectUri(uriOf(folderUri("Stick")).get()));
    struct SStep {
        bool selectedOnly;
        std::vector<int> checked;  // 0 images, 1 music, 2 videos, 3 documents
        std::vector<std::int32_t> profiles;
    };
    // The rows run in order on one page and one configuration, so each starts from the profiles
    // the row before it left. After {1, 8}, keeping only documents has to remove 1 and leave {8}.
    const SStep steps[] = {
        {false, {}, {0}},
        // The all-files profile would still back up everything beside the images.
        {true, {0}, {1}},
        {true, {0, 3}, {1, 8}},
        {true, {3}, {8}},
        // With all types a category that stays checked keeps its profile beside all files.
        {false, {3}, {0, 8}},
        {true, {1}, {2}},
    };
    // The order must match the index list in SStep, since the rows pick buttons by position.
    CSelectCategoryToggleButton* const buttons[] = {page.getImagesButton(), page.getMusicButton(),
                                                    page.getVideosButton(),
                                                    page.getDocumentsButton()};
    for (const SStep& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.profiles));
        std::vector<CSelectCategoryToggleButton*> checked;
        for (const int index : step.checked) {
            checked.push_back(buttons[index]);
        }
        const bool selectedOnly = step.selectedOnly;
        CSelectCategoryRadioButton* const radio =
            selectedOnly ? page.getSelectedTypesRadio() : page.getAllTypesRadio();
        // Unlike chooseTypes(), this sends no events, so the expected profiles come out only if
        // validate() reads the controls themselves.
        radio->SetValue(true);
        for (CSelectCategoryToggleButton* button : buttons) {
            button->SetValue(std::find(checked.begin(), checked.end(), button) != checked.end());
        }
        // A refused step ends the test, because the rows after it would start from the wrong
        // profiles.
        ASSERT_TRUE(page.validate());
        std::vector<std::int32_t> types = profileTypes(*configuration);
        EXPECT_EQ(types, step.profiles);
    }
}

TEST_F(CommonSettingsPanelTest, AnExistingBackupsSourceAndTypesAreShownAgain) {
    // A configuration as the insert-disc page of an update leaves it: the card's folder, images
    // and documents.
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    const vanto::P<vanto::IURI> pictures = uriOf(folderUri("Card/Pictures"));
    configuration->setSourceFolder(pictures.get(), true);
    for (const std::int32_t type : {1, 8}) {
        configuration->addDestination(
            MediaSync::createDestinationConfiguration(type, pictures.get()).get());
    }
    configuration->setDeviceSerialNumber(vanto::String(u"CARD-2"));
    configuration->setDeviceName(vanto::String(u"{6B29FC40-CA47-1067-B31D-00DD010662DA}"));
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    // Checked before any device has arrived: the radio button and categories come from the
    // configuration alone, where types 1 and 8 stand for images and documents.
    EXPECT_TRUE(page.getSelectedTypesRadio()->GetValue());
    EXPECT_TRUE(page.getCategoriesPanel()->IsThisEnabled());
    EXPECT_TRUE(page.getImagesButton()->GetValue());
    EXPECT_TRUE(page.getDocumentsButton()->GetValue());
    EXPECT_FALSE(page.getMusicButton()->GetValue());
    finishDetection(page);
    // The folder is chosen again half a second after the tree rebuilt itself.
    EXPECT_TRUE(insertpagestest::waitUpTo(3000, [&] {
        return textOf(page.getTree()->getSelectedUri(false)) == folderUri("Card/Pictures");
    }));
    EXPECT_TRUE(wizard.messages.empty());
}

TEST_F(CommonSettingsPanelTest, AMissingDeviceIsReportedOnceAndSelectedWhenItComes) {
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    const vanto::P<vanto::IURI> music = uriOf(folderUri("Stick/Music"));
    configuration->setSourceFolder(music.get(), true);
    configuration->addDestination(MediaSync::createDestinationConfiguration(2, music.get()).get());
    configuration->setDeviceSerialNumber(vanto::String(u"STICK-1"));
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    // Only the card is there when the detection ends.
    detector->pending = false;
    detector->add(folderUri("Card"), "Card", "CARD-2");
    ASSERT_TRUE(insertpagestest::waitUpTo(3000, [&] { return !page.isBusy(); }));
    // The result is dropped on purpose, as the count below decides. The wait is needed because the
    // message may come after the busy state has ended.
    insertpagestest::waitUpTo(1500, [&] { return !wizard.messages.empty(); });
    ASSERT_EQ(wizard.messages.size(), 1u);
    EXPECT_EQ(wizard.messages[0].text,
              "The device with the source folder you had configured is not available.. Please "
              "connect the device or select another source path.");
    // The stick comes later: its folder is selected, without another message.
    detector->add(folderUri("Stick"), "Stick", "STICK-1");
    EXPECT_TRUE(insertpagestest::waitUpTo(3000, [&] {
        return textOf(page.getTree()->getSelectedUri(false)) == folderUri("Stick/Music");
    }));
    EXPECT_EQ(wizard.messages.size(), 1u);
}

TEST_F(CommonSettingsPanelTest, NoSourceAndTheComputerItselfAreRefused) {
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    finishDetection(page);
    const std::string refused =
        "No source selected. Please select the device or folder you want to backup.";
    page.getTree()->UnselectAll();
    EXPECT_FALSE(page.validate());
    ASSERT_EQ(wizard.messages.size(), 1u);
    EXPECT_EQ(wizard.messages[0].text.ToStdString(), refused);
    // The computer itself, with its location in the text.
    detector->add("file:///", "Computer", "ROOT");
    // Selecting is itself the polled condition: it fails until the tree has an item for the new
    // device, and the first success leaves that item selected for validate().
    ASSERT_TRUE(insertpagestest::waitUpTo(
        3000, [&] { return page.getTree()->selectUri(uriOf("file:///").get()); }));
    EXPECT_FALSE(page.validate());
    ASSERT_EQ(wizard.messages.size(), 2u);
    EXPECT_EQ(wizard.messages[1].text.ToStdString(), refused + " (file:///)");
    // Neither refused attempt may have left a destination behind.
    EXPECT_EQ(configuration->getDestinationCount(), 0);
}

TEST_F(CommonSettingsPanelTest, TheTreesMenuRefreshesTheDevices) {
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    finishDetection(page);
    const vanto::P<vanto::IURI> card = uriOf(folderUri("Card"));
    ASSERT_TRUE(page.getTree()->selectUri(card.get()));
    wxCommandEvent refresh(wxEVT_MENU, CCommonSettingsPanel::kRefreshDevicesCommand);
    // The command goes straight to the tree's handler, so no popup menu has to open. The selection
    // is read right afterwards without a wait, so the refresh has to keep it.
    page.getTree()->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_EQ(textOf(page.getTree()->getSelectedUri(false)), folderUri("Card"));
}

TEST_F(CommonSettingsPanelTest, ANewSourceTakesTheProfilesAlong) {
    // The profiles of an earlier backup of the card go to the stick when the stick is chosen.
    const vanto::P<CBackupConfiguration> configuration = vanto::newObject<CBackupConfiguration>();
    const vanto::P<vanto::IURI> card = uriOf(folderUri("Card"));
    configuration->setSourceFolder(card.get(), true);
    configuration->addDestination(MediaSync::createDestinationConfiguration(1, card.get()).get());
    configuration->setDeviceName(vanto::String(u"{6B29FC40-CA47-1067-B31D-00DD010662DA}"));
    CCommonSettingsPanel& page = showPage(configuration);
    enter(page);
    finishDetection(page);
    // The page selects the configured card with a delay. Waiting for that first keeps the late
    // selection from replacing the stick chosen below.
    ASSERT_TRUE(insertpagestest::waitUpTo(
        3000, [&] { return textOf(page.getTree()->getSelectedUri(false)) == folderUri("Card"); }));
    ASSERT_TRUE(page.getTree()->selectUri(uriOf(folderUri("Stick")).get()));
    ASSERT_TRUE(page.validate());
    EXPECT_EQ(textOf(configuration->getSourceFolder()), folderUri("Stick"));
    ASSERT_EQ(profileTypes(*configuration), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(textOf(configuration->getDestination(0)->getDestination(nullptr)),
              folderUri("Stick"));
    // The configuration already had a name, so it is kept although the source changed, while the
    // serial number follows the new device.
    EXPECT_EQ(configuration->getDeviceName().toStdString(),
              "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(configuration->getDeviceSerialNumber().toStdString(), "STICK-1");
}

// --- the fake phone in the test bed ---

// Runs the named test again under umockdev-wrapper; true when this is that run.
bool inTestBed(const std::string& test) {
    // The command below sets this variable for the child. The outer run gets false and leaves its
    // test body, so the body runs only in the child.
    if (::getenv("TW_UMOCKDEV_CHILD") != nullptr) {
        return true;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        "TW_UMOCKDEV_CHILD=1 umockdev-wrapper '" + self + "' --gtest_filter=" + test + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) {
        return false;
    }
    std::string output;
    char buffer[4096];
    // Reads until the child closes its output, so that it cannot block on a full pipe before
    // pclose() waits for it. The buffer has no terminating zero, hence the explicit length.
    while (const std::size_t got = ::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // The exit status is not enough, since a filter that matches no test also ends with 0. The
    // text demands exactly one passed test, so a second test matching the filter would make this
    // fail.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

// The phone announced by the system's device events (umockdev) while the page waits for the
// devices. The test bed's preload tracks only so many open files, so the page stands in a
// frame of its own here, not in the program's main window.
TEST(CommonSettingsPhoneTest, ThePhoneArrivesInTheTreeAndItsImagesAndMusicAreChosen) {
    if (!inTestBed("CommonSettingsPhoneTest.*")) {
        return;
    }
    // The display as wx sees it: the test bed hides the system's own display facts.
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
    MediaDetectionLib::testing::CDeviceTestBed bed;
    MediaDetectionLib::testing::CWatchedFakeDevices devices;
    writePhone(fs::path(devices.set->getFolder()) / "phone", false);
    // The lambda holds a reference to the local devices, so the factory has to be cleared before
    // this function returns.
    setDevicesFileSystemFactory([&devices] {
        return vanto::newObject<MobileDeviceFileSystemLib::CMobileDevicesFileSystem>(
            MediaDetectionLib::createMediaDetector(
                MediaDetectionLib::ignoreCdDvdDrives | MediaDetectionLib::ignoreNetworkDrives |
                MediaDetectionLib::ignoreHardDiscDrives | MediaDetectionLib::ignoreRemovableDrives),
            true, devices.imaging);
    });
    {
        auto* const frame =
            new wxFrame(nullptr, wxID_ANY, "Backup", wxDefaultPosition, wxSize(1024, 640));
        CRecordingWizard wizard;
        const vanto::P<CBackupConfiguration> configuration =
            vanto::newObject<CBackupConfiguration>();
        auto* const page = new CCommonSettingsPanel(configuration, frame);
        page->setWizard(&wizard);
        frame->Show();
        page->onPageEntered();
        yieldToEvents();
        // The phone is attached to the fake set before the system event announces it, so that it
        // can be found once the notice arrives. The ids in the event match those in the phone's
        // device file.
        devices.set->attach("phone");
        bed.addMtpDevice("phone", "04e8", "6860", "R58M");
        const vanto::P<vanto::IURI> phoneRoot = uriOf(devices.phoneUri());
        // The device notices reach the detector on this thread's message queue.
        const auto arrived = [&] {
            return !page->isBusy() && page->getTree()->findItem(*phoneRoot).IsOk();
        };
        // Up to 500 rounds of 10 ms, so about five seconds at least. Each round serves both the
        // detector's message queue and the window events, as the arrival needs both.
        for (int round = 0; round < 500 && !arrived(); ++round) {
            MediaDetectionLib::testing::pumpFor(std::chrono::milliseconds(10));
            yieldToEvents();
        }
        // From here on the checks are EXPECTs, so a failure does not return early and skip the
        // clean-up at the end of the block.
        EXPECT_TRUE(arrived()) << page->isBusy();
        EXPECT_TRUE(wizard.messages.empty());
        EXPECT_TRUE(page->getTree()->selectUri(phoneRoot.get()));
        page->getSelectedTypesRadio()->SetValue(true);
        for (CSelectCategoryToggleButton* button :
             {page->getImagesButton(), page->getMusicButton()}) {
            button->SetValue(true);
        }
        EXPECT_TRUE(page->validate());
        EXPECT_EQ(textOf(configuration->getSourceFolder()), devices.phoneUri());
        EXPECT_EQ(configuration->getDeviceSerialNumber().toStdString(), "R58M");
        // Collected by hand because profileTypes() belongs to the fixture, which this plain TEST
        // does not use.
        std::vector<std::int32_t> types;
        for (std::int32_t i = 0; i < configuration->getDestinationCount(); ++i) {
            types.push_back(configuration->getDestination(i)->getProfileType());
        }
        EXPECT_EQ(types, (std::vector<std::int32_t>{1, 2}));
        EXPECT_TRUE(configuration->checkValid());
        // Destroy may put off the deletion until events are handled. The yield follows while the
        // wizard that the page points to is still in scope.
        frame->Destroy();
        yieldToEvents();
        bed.uevent("phone", "remove");
        devices.set->detach("phone");
    }
    setDevicesFileSystemFactory({});
    CBackupConfiguration::setMountedDeviceResolver(nullptr);
}

}  // namespace
}  // namespace backupsyncerlib
