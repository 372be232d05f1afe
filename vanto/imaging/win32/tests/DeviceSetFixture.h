#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"
#include "vanto/win32/MessageQueue.h"

namespace vanto::imaging::win32::testing {

// The phone's id has the form of a system device path, from which its serial number comes.
inline const std::string kPhoneId =
    "\\\\?\\usb#vid_1234&pid_5678&mi_00#6&2a7c6c9c&0&0000#{6ac27878-a6fa-4155-ba85-f98f491d4f33}";
inline const std::string kStickId = "STORAGE#VOLUME#RemovableMedia#1";
inline const std::string kCameraId = "cam-1";

// A set of fake devices in a fresh folder:
//   phone (connected): storage s1 "Internal storage" (5000 bytes free) holding DCIM/Camera/
//     IMG_0001 (original name IMG_0001.JPG), notes (text), notes2 (FLAC), stream.bin of a size
//     the device does not report, objects named "../evil", "a/b", NUL + "x", and one without
//     any name; read blocks of 7 bytes, write blocks of 8
//   stick (connected): a USB stick the system also shows as a drive
//   camera (not connected): no friendly name or description, made by "Maker", serial SN42
// A manager over the set serves "wpd" URIs in the file-system manager while a test runs.
class DeviceSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (std::filesystem::temp_directory_path() / "tw_wpd_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
        device("phone", "device.txt",
               {"id=" + kPhoneId, "name=Pixel", "manufacturer=Quill", "type=3", "readsize=7",
                "writesize=8"});
        objects("phone", {{"s1", "DEVICE", "storage", "Internal%20storage", "-", "-", "-", "5000"},
                          {"d1", "s1", "folder", "DCIM", "-", "-", "-", "-"},
                          {"c1", "d1", "folder", "Camera", "-", "-", "-", "-"},
                          {"f1", "c1", "file", "IMG_0001", "IMG_0001.JPG", "Jfif", "100", "-"},
                          {"f2", "s1", "file", "notes", "-", "Text", "5", "-"},
                          {"f3", "s1", "file", "notes2", "-", "Flac", "6", "-"},
                          {"f4", "s1", "file", "stream.bin", "-", "Unspecified", "?", "-"},
                          {"f5", "s1", "file", "../evil", "-", "Text", "3", "-"},
                          {"f6", "s1", "file", "a/b", "-", "Text", "3", "-"},
                          {"f7", "s1", "file", "%00x", "-", "Text", "3", "-"},
                          {"f8", "s1", "file", "-", "-", "Unspecified", "2", "-"}});
        data("phone", "f1", pattern(100, 1));
        data("phone", "f2", "hello");
        data("phone", "f3", "fLaC!!");
        data("phone", "f4", pattern(300, 7));
        data("phone", "f5", "bad");
        data("phone", "f6", "bad");
        data("phone", "f7", "bad");
        data("phone", "f8", "no");
        device("stick", "device.txt", {"id=" + kStickId, "name=USB stick", "type=0"});
        objects("stick", {{"s1", "DEVICE", "storage", "E:", "-", "-", "-", "100"}});
        device("camera", "device.off",
               {"id=" + kCameraId, "manufacturer=Maker", "type=1", "serial=SN42"});
        objects("camera", {{"s1", "DEVICE", "storage", "Card", "-", "-", "-", "9"}});
        set = newObject<fake::CFakeDeviceSet>(root);
        imaging = newObject<CImaging>(set);
        getFileSystemManager()->addFileSystem(imaging.get());
    }
    void TearDown() override {
        getFileSystemManager()->removeFileSystem(imaging.get());
        imaging = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::string pattern(std::size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 31 + seed * 17) & 0xff);
        }
        return bytes;
    }
    void device(const std::string& name, const std::string& file,
                const std::vector<std::string>& lines) const {
        std::filesystem::create_directories(root + "/" + name + "/data");
        std::ofstream out(root + "/" + name + "/" + file);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }
    void objects(const std::string& name, const std::vector<std::vector<std::string>>& rows) const {
        std::ofstream out(root + "/" + name + "/objects.txt");
        for (const auto& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                out << (i ? "\t" : "") << row[i];
            }
            out << "\n";
        }
    }
    void data(const std::string& name, const std::string& id, const std::string& bytes) const {
        std::ofstream(root + "/" + name + "/data/" + id, std::ios::binary) << bytes;
    }
    std::string manifest(const std::string& name) const {
        std::ifstream in(root + "/" + name + "/objects.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A "wpd" URI on the phone.
    static P<IURI> onPhone(const std::string& path) {
        P<IURI> uri;
        return newURIFromParts(uri, String("wpd"), String::fromUTF8Bytes(path), String(""),
                               String(null), String(null), String(null),
                               String::fromUTF8Bytes(kPhoneId));
    }

    // Handles the messages of this thread for the given time.
    static void pump(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        do {
            vanto::win32::Message message{};
            while (vanto::win32::peekMessage(message, 0, 0, 0, true)) {
                vanto::win32::dispatchMessage(message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < end);
    }

    // Handles the messages of this thread until the test holds or two seconds have passed.
    template <class Test>
    static void pumpUntil(Test&& test) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!test() && std::chrono::steady_clock::now() < end) {
            pump(std::chrono::milliseconds(5));
        }
    }

    std::string root;
    P<fake::CFakeDeviceSet> set;
    P<CImaging> imaging;
};

}  // namespace vanto::imaging::win32::testing
