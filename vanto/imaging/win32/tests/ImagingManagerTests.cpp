/*
 * Checks the device manager on the fixture's fake devices and, in three tests, without them. In
 * the fixture's tests the set connects or disconnects a device and tells the manager, which
 * normally passes this on to its listeners once the test's thread handles its messages; an event
 * log turns the calls into strings that are compared in order. The other tests check the rules for
 * serial numbers, names and types on plain values, an MTP backend with no device attached, and the
 * manager shared by the whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceSetFixture.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {
namespace {

using testing::DeviceSetTest;
using namespace std::chrono_literals;

std::string text(const String& value) {
    return value.toStdString();
}

// Both listener interfaces write into one list, so a check also covers the order between device
// and volume events: "connected Maker" has to stand before "added cam-1".
class CEventLog : public CObject, public IImagingEventListener, public IFileSystemVolumeListener {
public:
    void deviceConnected(IImagingDevice* device) override {
        events.push_back("connected " + text(device->getName()));
    }
    void deviceDisconnected(IImagingDevice* device) override {
        events.push_back("disconnected " + text(device->getName()));
    }
    void onVolumeAdded(IFileSystem*, const IURI& uri) override {
        events.push_back("added " + text(uri.getFragment()));
    }
    void onVolumeRemoved(IFileSystem*, const IURI& uri) override {
        events.push_back("removed " + text(uri.getFragment()));
    }
    // Empties the list as it returns it, so the next check sees just the events that came later.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(DeviceSetTest, ListsDevicesWithDriveDevicesHiddenByDefault) {
    // The camera has a device.off and so is not connected; the stick's id marks it as a drive
    // device, which the count leaves out while such devices are hidden.
    EXPECT_EQ(imaging->getDeviceCount(), 1);
    EXPECT_EQ(text(imaging->getDevice(0)->getName()), "Pixel");
    // The fixture's device.txt says type=3; the manager translates it to a code of its own, here
    // 4.
    EXPECT_EQ(imaging->getDevice(0)->getType(), 4);
    // The stick is still reached after the portable devices.
    EXPECT_EQ(text(imaging->getDevice(1)->getName()), "USB stick");
    // An index past the last device, hidden ones included, or below zero gives null instead of an
    // error.
    EXPECT_EQ(imaging->getDevice(2), nullptr);
    EXPECT_EQ(imaging->getDevice(-1), nullptr);
    std::vector<std::string> roots;
    // A root URI carries the device's id as its fragment. The hidden stick has no root in this
    // list.
    const P<IConstEnum> rootEnum = imaging->getRootUris();
    while (rootEnum->hasMore()) {
        roots.push_back(text(interfaceCast<IURI>(rootEnum->nextConst().get())->getFragment()));
    }
    EXPECT_EQ(roots, (std::vector<std::string>{testing::kPhoneId}));
    imaging->setHideDriveDevices(false);
    EXPECT_EQ(imaging->getDeviceCount(), 2);

    // Serial numbers: the phone has none of its own and takes the one its id implies.
    EXPECT_EQ(text(imaging->getDevice(0)->getSerialNumber()), "6-2a7c6c9c-0-0000");
    // rfind with position 0 can match at the start alone, so this is a test for the prefix.
    EXPECT_EQ(text(imaging->getDevice(0)->getUri()->toString()).rfind("wpd:///#", 0), 0u);
    EXPECT_TRUE(imaging->isVolumeId(String::fromUTF8Bytes(testing::kPhoneId)));
    EXPECT_FALSE(imaging->isVolumeId(String("nothing")));
}

TEST_F(DeviceSetTest, ArrivalsAndRemovalsReachTheListenersOnTheManagersThread) {
    const P<CEventLog> log = newObject<CEventLog>();
    imaging->addImagingListener(log.get(), false);
    imaging->addVolumeListener(log.get());
    set->attach("camera");
    EXPECT_TRUE(log->events.empty());  // nothing before the thread handles its messages
    pump(20ms);
    // Named by its manufacturer: it has neither friendly name nor description.
    EXPECT_EQ(log->take(), (Events{"connected Maker", "added cam-1"}));
    EXPECT_EQ(imaging->getDeviceCount(), 2);
    EXPECT_EQ(text(imaging->getDevice(1)->getSerialNumber()), "SN42");
    // The removal is told with the device's name although the device has already left the set.
    set->detach("camera");
    pump(20ms);
    EXPECT_EQ(log->take(), (Events{"disconnected Maker", "removed cam-1"}));
    EXPECT_EQ(imaging->getDeviceCount(), 1);

    // A drive device arrives silently while such devices are hidden.
    set->detach("stick");
    pump(20ms);
    // Hiding silences the arrival of a drive device but not its removal.
    EXPECT_EQ(log->take(), (Events{"disconnected USB stick", "removed " + testing::kStickId}));
    set->attach("stick");
    pump(20ms);
    EXPECT_TRUE(log->take().empty());
    imaging->removeImagingListener(log.get());
    imaging->removeVolumeListener(log.get());
}

TEST_F(DeviceSetTest, DeferredArrivalsWaitForTheTimerAndDropDevicesThatLeft) {
    const P<CEventLog> log = newObject<CEventLog>();
    imaging->addImagingListener(log.get(), false);
    imaging->setDeferredArrival(true);
    set->attach("camera");
    // 30 ms of handled messages are too short for the arrival timer, so the log has to stay empty;
    // the wait after it allows up to two seconds.
    pump(30ms);
    EXPECT_TRUE(log->events.empty());
    pumpUntil([&] { return !log->events.empty(); });
    EXPECT_EQ(log->take(), (Events{"connected Maker"}));

    // Gone before the tick: only the removal is told.
    set->detach("camera");
    // Deferral holds back arrivals; removals are still told without waiting for the timer.
    pump(20ms);
    EXPECT_EQ(log->take(), (Events{"disconnected Maker"}));
    set->attach("camera");
    pump(10ms);
    EXPECT_TRUE(log->events.empty());
    set->detach("camera");
    // Long enough for a tick to pass, so an arrival that was still pending would show up in the
    // log. The listener gets a removal with no arrival before it.
    pump(400ms);
    EXPECT_EQ(log->take(), (Events{"disconnected Maker"}));

    // Turning deferral off tells the pending arrivals at once.
    set->attach("camera");
    pump(10ms);
    EXPECT_TRUE(log->events.empty());
    imaging->setDeferredArrival(false);
    // No messages are handled in between: the pending arrival is told inside the call that turns
    // deferral off.
    EXPECT_EQ(log->take(), (Events{"connected Maker"}));
    imaging->removeImagingListener(log.get());
}

TEST(WpdTypesTest, PureRulesOfIdsNamesAndTypes) {
    struct SerialCase {
        const char* id;
        const char* serial;
    };
    // In these cases the serial is the text between the last two "#", trimmed, with "&", "/" and
    // "\" turned into "-": "a##b#c/d\e#f" gives "c-d-e". With fewer than two "#" it is empty.
    for (const SerialCase& c :
         {SerialCase{"\\\\?\\usb#vid_1234&pid_5678#6&2a7c6c9c&0&0000#{guid}", "6-2a7c6c9c-0-0000"},
          SerialCase{"a##b#c/d\\e#f", "c-d-e"}, SerialCase{"a# x #b", "x"}, SerialCase{"a#b", ""},
          SerialCase{"", ""}}) {
        EXPECT_EQ(serialFromDeviceId(c.id), c.serial) << c.id;
    }
    // The words are matched with their case, and a drive name needs its backslash.
    EXPECT_TRUE(isDriveDeviceId("x STORAGE y VOLUME z RemovableMedia"));
    EXPECT_FALSE(isDriveDeviceId("storage VOLUME RemovableMedia"));
    EXPECT_TRUE(isDriveName("E:\\"));
    EXPECT_FALSE(isDriveName("E:"));

    struct TypeCase {
        const char* name;
        WpdContentType contentType;
        WpdFormat format;
    };
    // The extension is matched without regard to case, as Song.MP3 shows. An unknown extension and
    // a missing one both end as a generic file of unspecified format.
    for (const TypeCase& c :
         {TypeCase{"Song.MP3", WpdContentType::Audio, WpdFormat::Mp3},
          TypeCase{"photo.jpg", WpdContentType::Image, WpdFormat::Exif},
          TypeCase{"notes.txt", WpdContentType::GenericFile, WpdFormat::Text},
          TypeCase{"clip.avi", WpdContentType::Video, WpdFormat::Avi},
          TypeCase{"x.flacc", WpdContentType::Audio, WpdFormat::Flac},
          TypeCase{"x.zzz", WpdContentType::GenericFile, WpdFormat::Unspecified},
          TypeCase{"noextension", WpdContentType::GenericFile, WpdFormat::Unspecified}}) {
        const ContentTypeAndFormat type = contentTypeForFileName(String(c.name));
        EXPECT_EQ(type.contentType, c.contentType) << c.name;
        EXPECT_EQ(type.format, c.format) << c.name;
    }
    EXPECT_EQ(text(extensionOf(String("a.b.c"))), ".c");
    EXPECT_EQ(text(extensionOf(String("abc"))), "");
    EXPECT_EQ(text(extensionForFormat(WpdFormat::Dpof)), ".dopf");
    // Type 0 has a code of its own, 6; the answer 0 is what an unknown type such as 9 gets.
    EXPECT_EQ(deviceTypeCode(0), 6);
    EXPECT_EQ(deviceTypeCode(9), 0);

    // The number is E_POINTER, 0x80004003, read as a signed 32-bit value. The second argument,
    // "t", does not appear in the message.
    const CWpdImagingError error(String("could not open device"), String("t"), kResultPointer, 12,
                                 "x.cpp");
    EXPECT_EQ(text(error.getMessage()),
              "could not open deviceLine: 12 (x.cpp)\nHRESULT = E_POINTER (-2147467261)");
}

TEST(MtpBackendTest, ListsNoDeviceWhenNoneIsAttached) {
    const P<CMtpDeviceBackend> backend = newObject<CMtpDeviceBackend>();
    // Holds just on a machine with no MTP device attached, since this backend looks at the real
    // system.
    EXPECT_TRUE(backend->getDeviceIds().empty());
    const P<CImaging> imaging = newObject<CImaging>(backend);
    EXPECT_EQ(imaging->getDeviceCount(), 0);
    EXPECT_EQ(CMtpDeviceBackend::idOfUsbDevice("04e8", "6860", "R58M"), "mtp:04e8:6860:R58M");
    // An id needs its vendor part; without it the result is empty instead of a partial id.
    EXPECT_EQ(CMtpDeviceBackend::idOfUsbDevice("", "6860", "R58M"), "");
}

}  // namespace
}  // namespace vanto::imaging::win32

namespace vanto::imaging::win32 {
namespace {

TEST(ImagingAccessorTest, TheProcessWideManagerServesWpdUrisEverywhere) {
    const P<IImaging>& imaging = getImaging();
    ASSERT_TRUE(imaging);
    // Repeated calls give the same object.
    EXPECT_EQ(imaging.get(), getImaging().get());
    P<IURI> uri;
    newURIFromString(uri, String("wpd:///s1/#mtp:04e8:6860:R58M"));
    // The scheme decides this; the device named in the fragment need not be attached.
    EXPECT_TRUE(getFileSystemManager()->isUriSupported(*uri));
    // No such device: the stream manager's try form answers null instead of raising.
    EXPECT_EQ(getStreamManager()->tryCreateInStream(*uri, 0), nullptr);
    EXPECT_EQ(imaging->createFileObject(*uri), nullptr);
    EXPECT_TRUE(isPortableDeviceSupportAvailable());
}

}  // namespace
}  // namespace vanto::imaging::win32
