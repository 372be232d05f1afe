// Volumes and media arriving and going reach the main window's drive-event listeners.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kelvad/mainwnd/DriveEvents.h"

namespace {

class CRecordingListener : public IDriveEventListener {
public:
    CRecordingListener(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    void OnMediaArrived(const std::u16string& root) override { Record("media+", root); }
    void OnMediaRemoved(const std::u16string& root) override { Record("media-", root); }
    void OnDeviceArrived(const std::u16string& root) override { Record("device+", root); }
    void OnDeviceRemoved(const std::u16string& root) override { Record("device-", root); }

    std::function<void()> onCall;

private:
    void Record(const char* what, const std::u16string& root) {
        m_log.push_back(m_name + " " + what + " " + std::string(root.begin(), root.end()));
        if (onCall) {
            onCall();
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

vanto::win32::MountEntry mount(const char* point, const char* source, const char* fsType) {
    vanto::win32::MountEntry entry;
    entry.mountPoint = point;
    entry.source = source;
    entry.fsType = fsType;
    entry.root = "/";
    return entry;
}

TEST(DriveEventListeners, EveryListenerHearsEachEventInOrder) {
    std::vector<std::string> log;
    CRecordingListener first("first", log);
    CRecordingListener second("second", log);
    CDriveEventListeners listeners;
    listeners.Add(&first);
    listeners.Add(&second);
    listeners.Add(&first);
    EXPECT_EQ(listeners.Listeners().size(), 2u);
    listeners.Dispatch({u"/media/u/DISC/", true, true});
    listeners.Dispatch({u"/media/u/STICK/", false, false});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first media+ /media/u/DISC/", "second media+ /media/u/DISC/",
                       "first device- /media/u/STICK/", "second device- /media/u/STICK/"}));
    listeners.Remove(&first);
    log.clear();
    listeners.Dispatch({u"/dev/sr0", false, true});
    EXPECT_EQ(log, std::vector<std::string>{"second media- /dev/sr0"});
}

TEST(DriveEventListeners, AListenerMayRemoveItselfOrAnotherWhileItIsTold) {
    std::vector<std::string> log;
    CRecordingListener first("first", log);
    CRecordingListener second("second", log);
    CRecordingListener third("third", log);
    CDriveEventListeners listeners;
    for (CRecordingListener* listener : {&first, &second, &third}) {
        listeners.Add(listener);
    }
    // The first one is done waiting and goes; the second takes the third with it.
    first.onCall = [&] { listeners.Remove(&first); };
    second.onCall = [&] {
        listeners.Remove(&second);
        listeners.Remove(&third);
    };
    listeners.Dispatch({u"/media/u/DISC/", true, true});
    EXPECT_EQ(log, (std::vector<std::string>{"first media+ /media/u/DISC/",
                                             "second media+ /media/u/DISC/"}));
    EXPECT_TRUE(listeners.Listeners().empty());
}

TEST(DriveEventSource, TellsMediaFromDevices) {
    std::vector<std::string> log;
    CRecordingListener listener("l", log);
    CDriveEventListeners listeners;
    listeners.Add(&listener);
    const vanto::P<CDriveEventSource> source = vanto::newObject<CDriveEventSource>(listeners);
    const std::vector<vanto::win32::MountEntry> table = {
        mount("/media/u/DISC", "/dev/sr0", "iso9660"),
        mount("/media/u/STICK", "/dev/sdb1", "vfat"),
        mount("/media/u/IMAGE", "/dev/loop3", "udf"),
    };
    source->OnVolumeChanged("/media/u/DISC/", true, table);
    source->OnVolumeChanged("/media/u/STICK/", true, table);
    source->OnVolumeChanged("/media/u/IMAGE/", true, table);
    // Gone from the table: the volume is what it was when it came.
    source->OnVolumeChanged("/media/u/DISC/", false, {});
    source->OnVolumeChanged("/media/u/STICK/", false, {});
    EXPECT_EQ(log, (std::vector<std::string>{"l media+ /media/u/DISC/", "l device+ /media/u/STICK/",
                                             "l media+ /media/u/IMAGE/", "l media- /media/u/DISC/",
                                             "l device- /media/u/STICK/"}));
}

TEST(DriveEventSource, AnUnmountedMediumComesAndGoesWithItsDeviceNode) {
    std::vector<std::string> log;
    CRecordingListener listener("l", log);
    CDriveEventListeners listeners;
    listeners.Add(&listener);
    const vanto::P<CDriveEventSource> source = vanto::newObject<CDriveEventSource>(listeners);
    source->OnVolumeChanged("/dev/sr0", true, {mount("/media/u/STICK", "/dev/sdb1", "vfat")});
    source->OnVolumeChanged("/dev/sr0", false, {});
    EXPECT_EQ(log, (std::vector<std::string>{"l media+ /dev/sr0", "l media- /dev/sr0"}));
}

}  // namespace
