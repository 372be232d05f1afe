/*
 * Checks that arrivals and removals of USB devices, as udev reports them, reach the manager's
 * listeners through the MTP backend. The test has two halves in one body: the outer run starts its
 * own program again under umockdev-wrapper and judges the exit status and output, and the inner
 * run plays the events on a mocked system. There the log grows through the whole test, and each
 * wait asks for one event more than the last.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <umockdev.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"
#include "vanto/win32/MessageQueue.h"

namespace vanto::imaging::win32 {
namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// Logs ids instead of names, so the checks also cover how the backend builds an id from the udev
// properties.
class CEventLog : public CObject, public IImagingEventListener {
public:
    void deviceConnected(IImagingDevice* device) override {
        events.push_back("connected " + device->getId().toStdString());
    }
    void deviceDisconnected(IImagingDevice* device) override {
        events.push_back("disconnected " + device->getId().toStdString());
    }
    Events events;
};

// Handles this thread's messages until the log holds count events or a second has passed.
void pumpUntil(const CEventLog& log, std::size_t count) {
    // Running out of time is no failure here; the caller's check of the log reports it.
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (log.events.size() < count && std::chrono::steady_clock::now() < end) {
        vanto::win32::Message message{};
        while (vanto::win32::peekMessage(message, 0, 0, 0, true)) {
            vanto::win32::dispatchMessage(message);
        }
        std::this_thread::sleep_for(5ms);
    }
}

// udev events played by umockdev, which works only inside its preload: the test runs itself
// again under umockdev-wrapper, marked so that it does so only once.
TEST(MtpMonitorTest, UdevArrivalsAndRemovalsOfMtpDevicesReachTheListeners) {
    if (::getenv("TW_UMOCKDEV_CHILD") == nullptr) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // The filter keeps the inner run to this suite, and 2>&1 brings its error output into the
        // text shown when it fails.
        const std::string command = "TW_UMOCKDEV_CHILD=1 umockdev-wrapper '" + self +
                                    "' --gtest_filter=MtpMonitorTest.* 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        // Read to the end before pclose, or a child with much output could block on a full pipe.
        while (const std::size_t got = ::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, got);
        }
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        // A run whose filter matched no test could also exit with 0, so the summary line is
        // checked too.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    // Has to exist before the backend is made, so that the backend sees the mocked system.
    UMockdevTestbed* testbed = umockdev_testbed_new();
    const P<CImaging> imaging = newObject<CImaging>(newObject<CMtpDeviceBackend>());
    const P<CEventLog> log = newObject<CEventLog>();
    imaging->addImagingListener(log.get(), false);

    // A USB device that is no MTP device is not announced.
    gchar* stick = umockdev_testbed_add_device(testbed, "usb", "stick", nullptr, "idVendor", "0781",
                                               nullptr, "DEVTYPE", "usb_device", "ID_VENDOR_ID",
                                               "0781", "ID_MODEL_ID", "5581", nullptr);
    gchar* phone = umockdev_testbed_add_device(testbed, "usb", "phone", nullptr, "idVendor", "04e8",
                                               nullptr, "DEVTYPE", "usb_device", "ID_MTP_DEVICE",
                                               "1", "ID_VENDOR_ID", "04e8", "ID_MODEL_ID", "6860",
                                               "ID_SERIAL_SHORT", "R58M", nullptr);
    // The stick was added first, so an event for it would stand in the log and break the
    // comparison.
    pumpUntil(*log, 1);
    EXPECT_EQ(log->events, (Events{"connected mtp:04e8:6860:R58M"}));
    EXPECT_EQ(imaging->getDeviceCount(), 1);

    // Sends the event alone; the phone stays in the testbed, which lets "add" be sent for the same
    // path later.
    umockdev_testbed_uevent(testbed, phone, "remove");
    pumpUntil(*log, 2);
    EXPECT_EQ(log->events,
              (Events{"connected mtp:04e8:6860:R58M", "disconnected mtp:04e8:6860:R58M"}));
    EXPECT_EQ(imaging->getDeviceCount(), 0);

    // Deferred: told at the arrival timer's tick, not at once.
    imaging->setDeferredArrival(true);
    umockdev_testbed_uevent(testbed, phone, "add");
    pumpUntil(*log, 3);
    EXPECT_EQ(log->events.size(), 3u);
    EXPECT_EQ(log->events.back(), "connected mtp:04e8:6860:R58M");

    imaging->removeImagingListener(log.get());
    // The paths returned by umockdev belong to the caller.
    g_free(stick);
    g_free(phone);
    g_object_unref(testbed);
}

}  // namespace
}  // namespace vanto::imaging::win32
