/*
 * Checks how the wrapper presents drives, discs and errors, using a scripted engine in place of
 * the real one. Tests that need an engine fill a CFakePelk, build a CAnvil over its entry points
 * and call create(). They then compare the wrapper's answers with the script, and the recorded
 * calls and live handles with the expected use of the engine. The fake is declared before the
 * CAnvil and so outlives it. Changing the fake between two questions shows which answers are kept
 * and which are asked anew.
 */
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>

#include "common/discaccess/Anvil.h"
#include "common/discaccess/AnvilDisc.h"
#include "common/discaccess/AnvilErrors.h"
#include "common/discaccess/tests/FakePelk.h"
#include "vanto/core/Cast.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::anvil::wx {
namespace {

using testing::CFakePelk;
using vanto::P;

// Everything but name and path keeps the fake's defaults, which include a medium in the drive;
// tests that care about the medium change drives[0].disc afterwards.
CFakePelk::Drive drive(const char16_t* name, const char16_t* path) {
    CFakePelk::Drive d;
    d.name = name;
    d.path = path;
    return d;
}

bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(AnvilDrives, DrivesAreEnumeratedOnFirstNeedAndFoundByPathIgnoringCase) {
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"E:\\"), drive(u"VENDOR TWO", u"/dev/sr1")};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    EXPECT_FALSE(anvil.isEnumerated());
    // An index out of range gives no drive but still counts as a first need, so this call alone
    // turns isEnumerated() to true.
    EXPECT_FALSE(anvil.getDrive(-1));
    EXPECT_TRUE(anvil.isEnumerated());
    EXPECT_EQ(anvil.getDriveCount(), 2);
    EXPECT_FALSE(anvil.getDrive(2));
    const P<IDrive> first = anvil.getDrive(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPath(), wxS("E:\\"));
    EXPECT_EQ(first->getDevicePath(), wxS("E:\\"));
    EXPECT_EQ(first->getDisplayName(), wxS("Drive E:\\ [VENDOR ONE]"));
    // Comparing addresses shows that the search returns the drive object already handed out, not a
    // second one for the same path.
    EXPECT_EQ(anvil.findDrive(wxS("e:\\")).get(), first.get());
    EXPECT_EQ(anvil.findDrive(wxS("/DEV/SR1")).get(), anvil.getDrive(1).get());
    EXPECT_FALSE(anvil.findDrive(wxS("/dev/sr2")));
    // Enumerated once; the handles opened for names and paths are closed again.
    const auto calls = fake.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enumerate"), 1);
    // The handle that remains is the engine instance made by create().
    EXPECT_EQ(fake.liveHandles(), 1);
}

TEST(AnvilDrives, AFailedEnumerationIsTriedAgainOnTheNextQuestion) {
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"/dev/sr0")};
    fake.refuseEnumeration = true;
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    // A failed enumeration reads as no drives and leaves isEnumerated() false, which is what makes
    // findDrive() below ask the engine again.
    EXPECT_EQ(anvil.getDriveCount(), 0);
    EXPECT_FALSE(anvil.isEnumerated());
    fake.refuseEnumeration = false;
    EXPECT_TRUE(anvil.findDrive(wxS("/dev/sr0")));
    EXPECT_TRUE(anvil.isEnumerated());
}

TEST(AnvilDrives, TrayOperationsOpenTheDriveFirst) {
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"/dev/sr0")};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    const P<IDrive> d = anvil.getDrive(0);
    // Drops the calls made by create() and the enumeration, so that the list below can be compared
    // as a whole.
    fake.clearCalls();
    EXPECT_TRUE(d->closeTray());
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"openDrive(0)", "closeTray"}));
    EXPECT_TRUE(d->openTray());
    EXPECT_EQ(fake.calls().back(), "openTray");
    anvil.closeDrives();
    // closeDrives() gives back the drive's handle although d is still held, leaving the instance
    // alone.
    EXPECT_EQ(fake.liveHandles(), 1);
}

TEST(AnvilDiscs, MediumTypesFallIntoTheirGroups) {
    struct Case {
        std::int32_t type;
        bool cd, dvd, bluRay, rewritable, doubleLayer;
    };
    // The columns follow the fields of Case. Types 1 to 3 are CDs, 4 to 11 DVDs and 12 to 14
    // Blu-ray discs; -1, 0 and 15 lie outside and must answer false to everything. Type 10, for
    // example, is true for isDVD() and isDoubleLayer() only.
    const Case cases[] = {
        {-1, false, false, false, false, false}, {0, false, false, false, false, false},
        {1, true, false, false, false, false},   {2, true, false, false, false, false},
        {3, true, false, false, true, false},    {4, false, true, false, false, false},
        {5, false, true, false, true, false},    {6, false, true, false, false, false},
        {7, false, true, false, true, false},    {8, false, true, false, false, false},
        {9, false, true, false, true, false},    {10, false, true, false, false, true},
        {11, false, true, false, false, true},   {12, false, false, true, false, false},
        {13, false, false, true, false, false},  {14, false, false, true, true, false},
        {15, false, false, false, false, false},
    };
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"/dev/sr0")};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    const P<IDisc> disc = anvil.getDrive(0)->getDisc();
    ASSERT_TRUE(disc);
    for (const Case& c : cases) {
        // Asked anew on every call.
        fake.drives[0].disc.mediumType = c.type;
        EXPECT_EQ(disc->isCD(), c.cd) << c.type;
        EXPECT_EQ(disc->isDVD(), c.dvd) << c.type;
        EXPECT_EQ(disc->isBluRay(), c.bluRay) << c.type;
        EXPECT_EQ(disc->isRewritable(), c.rewritable) << c.type;
        EXPECT_EQ(disc->isDoubleLayer(), c.doubleLayer) << c.type;
    }
}

TEST(AnvilDiscs, TheFirstCallDecidesTheDiscClassUntilItIsClosed) {
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"/dev/sr0")};
    // A medium with all three components fits both disc classes, so the class depends on which
    // getter is called first: getDataDisc() makes a data disc, getDisc() an audio disc.
    fake.drives[0].disc.components = {PELK_COMPONENT_AUDIO, PELK_COMPONENT_DATA,
                                      PELK_COMPONENT_VIDEO};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    const P<IDrive> d = anvil.getDrive(0);

    const P<IDataDisc> dataDisc = d->getDataDisc();
    ASSERT_TRUE(dataDisc);
    EXPECT_TRUE(dataDisc->hasAudio());
    EXPECT_TRUE(dataDisc->hasData());
    EXPECT_TRUE(dataDisc->hasVideo());
    // Both sides must be IDisc pointers for the comparison, since the same object can have
    // different addresses under different interfaces.
    EXPECT_EQ(d->getDisc().get(), static_cast<IDisc*>(dataDisc.get()));

    // Without closing, getDisc() would go on returning the data disc from above.
    d->closeDisc();
    const P<IDisc> audioDisc = d->getDisc();
    ASSERT_TRUE(audioDisc);
    EXPECT_TRUE(vanto::interfaceCast<IAudioDisc>(audioDisc));
    // The medium does hold data, but the drive already keeps an audio disc, and that one is not
    // replaced.
    EXPECT_FALSE(d->getDataDisc());

    // Without a medium both are empty.
    d->closeDisc();
    fake.drives[0].hasDisc = false;
    EXPECT_FALSE(d->getDisc());
    EXPECT_FALSE(d->getDataDisc());
}

TEST(AnvilDiscs, SpaceAndSpeedsComeFromTheEngine) {
    CFakePelk fake;
    fake.drives = {drive(u"VENDOR ONE", u"/dev/sr0")};
    fake.drives[0].disc.capacity = 1000;
    // 1000 * 0.3339 is 333.9, which is cut to 333 and not rounded; the free bytes are the rest,
    // 1000 - 333 = 667.
    fake.drives[0].disc.usedFraction = 0.3339;
    // The 0.0 ends the list, so three speeds come back and the 1.0 behind it is not seen.
    fake.drives[0].disc.speeds = {16.0, 8.0, 2.4, 0.0, 1.0};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    const P<IDisc> disc = anvil.getDrive(0)->getDisc();
    EXPECT_EQ(disc->getCapacity(), 1000);
    EXPECT_EQ(disc->getUsedBytes(), 333);
    EXPECT_EQ(disc->getFreeBytes(), 667);
    EXPECT_EQ(disc->getMaxTitleLength(), 32);
    const wxArrayDouble speeds = disc->getWriteSpeeds();
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_DOUBLE_EQ(speeds[0], 16.0);
    EXPECT_DOUBLE_EQ(speeds[2], 2.4);
    EXPECT_TRUE(contains(fake.calls(), "finalize(1)"));

    // When the engine refuses the disc as a destination, the answer is an empty list.
    fake.refuseDestDisc = true;
    EXPECT_TRUE(disc->getWriteSpeeds().empty());
    // The speed projects are released.
    EXPECT_EQ(fake.liveHandles(), 3);
}

TEST(AnvilDiscs, TheTopLevelOfADataDiscIsListedOnce) {
    CFakePelk fake;
    // This path must not be mounted on the machine that runs the test, because a mounted device
    // would change the source path expected for b.txt below.
    fake.drives = {drive(u"VENDOR ONE", u"/dev/fake-tarnwell-0")};
    fake.drives[0].disc.title = u"BACKUP";
    fake.drives[0].disc.topLevel = {{u"A", true, 0}, {u"b.txt", false, 10}};
    CAnvil anvil(fake.entryPoints());
    ASSERT_TRUE(anvil.create());
    const P<IDataDisc> disc = anvil.getDrive(0)->getDataDisc();
    const P<CDataVolume> volume = disc->getVolume();
    EXPECT_EQ(volume->getTitle(), wxS("BACKUP"));
    const P<CFolder> root = volume->getRoot();
    ASSERT_EQ(root->getItemCount(), 2);
    const P<CVolumeItem> folder = root->getItem(0);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(folder->getName(), wxS("A"));
    EXPECT_FALSE(folder->getFileName().IsOk());
    // The folder stays empty because the listing does not go below the top level.
    EXPECT_EQ(dynamic_cast<CFolder&>(*folder).getItemCount(), 0);
    const P<CVolumeItem> file = root->getItem(1);
    EXPECT_EQ(file->getName(), wxS("b.txt"));
    // The device is not mounted: the drive path joined with the name.
    EXPECT_EQ(file->getFileName().GetFullPath(), wxS("/dev/fake-tarnwell-0/b.txt"));
    EXPECT_EQ(dynamic_cast<CFile&>(*file).getSize(), 10u);
    // The second question returns the volume kept from the first, which is why the cursor is
    // created once.
    EXPECT_EQ(disc->getVolume().get(), volume.get());
    const auto calls = fake.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cursor(top)"), 1);
}

TEST(AnvilDiscs, AListedFileOfAMountedDiscIsReadBelowItsMountPoint) {
    // In each line the fifth field is the mount point, and the device follows the file system type
    // after the dash. The device /dev/sr1 appears twice on purpose.
    const auto mounts = vanto::win32::parseMountInfo(
        "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
        "40 22 11:0 / /media/user/HOLIDAY ro,nosuid - iso9660 /dev/sr0 ro\n"
        "41 22 11:1 / /media/user/OLD ro - udf /dev/sr1 ro\n"
        "42 22 11:1 / /media/user/NEW ro - udf /dev/sr1 ro\n");
    struct Case {
        const char* drive;
        const char* source;
    };
    // One mount is used as it is, of two mounts the later one counts, and a drive without a mount
    // falls back to its own path.
    const Case cases[] = {
        {"/dev/sr0", "/media/user/HOLIDAY/b.txt"},
        {"/dev/sr1", "/media/user/NEW/b.txt"},
        {"/dev/sr2", "/dev/sr2/b.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listedFileSource(mounts, wxString::FromUTF8(c.drive), wxS("b.txt")).GetFullPath(),
                  wxString::FromUTF8(c.source))
            << c.drive;
    }
}

TEST(AnvilErrors, CodesSelectTheirTextsAndUnknownCodesAreNamed) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    // Codes 40 and 41 stand on either side of the last text known here; -3 shows that a negative
    // code is named with its sign.
    const Case cases[] = {
        {0, "No error occurred."},
        {2, "The requested API version is not supported by the PELK component."},
        {7, "The operation is not supported."},
        {22, "The disc is lost, i.e. it is not in the drive any more."},
        {33, "The operation cannot be performed because the project has not been written yet."},
        {40, "The source disc is lost."},
        {41, "Unknown error 41."},
        {99, "Unknown error 99."},
        {-3, "Unknown error -3."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorTextOf(c.code), wxString::FromUTF8(c.text)) << c.code;
    }
}

// The message box of the engine's last error: its text, then the screenshot, then OK.
struct ShownBox {
    std::string text;
    std::string title;
};

// Returns a step for the dialog driver that reads the open box and closes it. The step holds a
// reference to shown, so the ShownBox has to outlive the driver; the test below declares it
// outside the driver's block.
vanto::gui::win32::testing::CModalDialogDriver::Step readAndClose(ShownBox& shown,
                                                                  const char* screenshot) {
    using namespace vanto::gui::win32::testing;
    return [&shown, screenshot](GtkWidget* dialog) {
        gchar* text = nullptr;
        // The property is handed over as a copy, which is freed once shown.text holds it. The
        // title further down belongs to the window and must not be freed.
        g_object_get(G_OBJECT(dialog), "text", &text, nullptr);
        shown.text = text != nullptr ? text : "";
        g_free(text);
        shown.title = gtk_window_get_title(GTK_WINDOW(dialog));
        if (screenshot != nullptr) {
            saveScreenshot(captureDialog(dialog), screenshot);
        }
        // The response ends the box, so text, title and screenshot have to be taken before it.
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return true;
    };
}

TEST(AnvilErrors, ARefusedInstanceAndTheLastErrorAreShownInABox) {
    CFakePelk fake;
    fake.refuseInstance = true;
    CAnvil anvil(fake.entryPoints());
    ShownBox refused;
    {
        vanto::gui::win32::testing::CModalDialogDriver driver(
            {readAndClose(refused, "pelk2-error")});
        // The driver must already be in place, because the box is modal and create() does not
        // return until it is closed.
        EXPECT_FALSE(anvil.create());
        EXPECT_TRUE(driver.finished());
    }
    // This is the text of code 7 in the table of the test above.
    EXPECT_EQ(refused.text, "The operation is not supported.");
    EXPECT_EQ(refused.title, "Error");
    EXPECT_EQ(fake.liveHandles(), 0);

    fake.setLastError(99);
    ShownBox unknown;
    {
        vanto::gui::win32::testing::CModalDialogDriver driver({readAndClose(unknown, nullptr)});
        // The last error can be shown even though this CAnvil never got its instance.
        anvil.showLastError();
        EXPECT_TRUE(driver.finished());
    }
    EXPECT_EQ(unknown.text, "Unknown error 99.");
}

}  // namespace
}  // namespace common::anvil::wx
