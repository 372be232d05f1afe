#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace vanto::filesystem::wmd::win32::testing {

inline const std::string kPlayerId = "mtp:1234:5678:PLAYER01";
inline const std::string kStickId = "STORAGE#VOLUME#RemovableMedia#1";
// Framework microseconds of 2021-03-04 05:06:07 and 2022-01-02 03:04:05 UTC.
inline constexpr std::int64_t kCreated = 3823823167000000;
inline constexpr std::int64_t kModified = 3850081445000000;

// A set of fake devices in a fresh folder, reached through a shared backend as in the program:
//   player (connected, serial " SN-77 "): storage "Internal storage" (5000 bytes free) with
//     Music/a.MP3 (created and modified dates), Music/Sub/b.txt, Empty/, notes (no dates,
//     hidden), an object named "../evil"; storage "Card" (77 free) with song.mp3
//   stick (connected): a storage volume of another device, storage "E:"
//   camera (not connected): storage "DCIM"
// A file system over the set lives while a test runs.
class WMDTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (std::filesystem::temp_directory_path() / "tw_wmd_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
        device("player", "device.txt",
               {"id=" + kPlayerId, "name=Walkabout", "manufacturer=Quill", "serial= SN-77 ",
                "readsize=4096", "writesize=8192"});
        objects("player", {{"s1", "DEVICE", "storage", "Internal%20storage", "-", "-", "-", "5000"},
                           {"m1", "s1", "folder", "Music", "-", "-", "-", "-"},
                           {"f1", "m1", "file", "a.MP3", "a.MP3", "Mp3", "10", "-",
                            std::to_string(kCreated), std::to_string(kModified), "-"},
                           {"m2", "m1", "folder", "Sub", "-", "-", "-", "-"},
                           {"f2", "m2", "file", "b.txt", "-", "Text", "3", "-"},
                           {"e1", "s1", "folder", "Empty", "-", "-", "-", "-"},
                           {"f3", "s1", "file", "notes", "-", "Text", "5", "-", "-", "-", "h"},
                           {"f4", "s1", "file", "../evil", "-", "Text", "3", "-"},
                           {"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                           {"f5", "s2", "file", "song.mp3", "-", "Mp3", "4", "-"}});
        data("player", "f1", "0123456789");
        data("player", "f2", "bbb");
        data("player", "f3", "hello");
        data("player", "f4", "bad");
        data("player", "f5", "song");
        device("stick", "device.txt", {"id=" + kStickId, "name=USB stick"});
        objects("stick", {{"s1", "DEVICE", "storage", "E:", "-", "-", "-", "100"}});
        device("camera", "device.off", {"id=cam-1", "name=Camera"});
        objects("camera", {{"s1", "DEVICE", "storage", "DCIM", "-", "-", "-", "9"}});
        set = newObject<imaging::win32::fake::CFakeDeviceSet>(root);
        backend = newObject<imaging::win32::CSharedDeviceBackend>(set);
        fileSystem = newObject<CWMDFileSystem>(backend);
    }
    void TearDown() override {
        fileSystem = nullptr;
        backend = nullptr;
        set = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::string pattern(std::size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 31 + seed * 17 + i / 251) & 0xff);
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
    // The player's device.txt with one more line; the next call opens the device afresh.
    void playerSetting(const std::string& line) {
        device("player", "device.txt",
               {"id=" + kPlayerId, "name=Walkabout", "serial= SN-77 ", "readsize=4096",
                "writesize=8192", line});
        backend->forget(kPlayerId);
    }

    // A "wmd" URI on the player.
    static P<IURI> onPlayer(const std::string& path) {
        return buildWmdUri(String::fromUTF8Bytes(kPlayerId), String::fromUTF8Bytes(path),
                           String(null));
    }
    // A local file in the test folder, written when contents are given.
    P<IURI> local(const std::string& name, const std::string* contents = nullptr) const {
        const std::string path = root + "/" + name;
        if (contents) {
            std::ofstream(path, std::ios::binary) << *contents;
        }
        return uriOfNativePath(String::fromUTF8Bytes(path));
    }
    std::string readLocal(const std::string& name) const {
        std::ifstream in(root + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names of a folder's children, in order, with "/" after folders.
    std::vector<std::string> list(const std::string& path) {
        std::vector<std::string> names;
        const P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(*onPlayer(path));
        while (cursor && cursor->next()) {
            names.push_back(cursor->getName().toStdString() + (cursor->isFolder() ? "/" : ""));
        }
        return names;
    }
    // Whether `cmp` finds the two local files equal.
    bool sameFiles(const std::string& a, const std::string& b) const {
        const std::string command = "cmp -s '" + root + "/" + a + "' '" + root + "/" + b + "'";
        return std::system(command.c_str()) == 0;
    }

    std::string root;
    P<imaging::win32::fake::CFakeDeviceSet> set;
    P<imaging::win32::CSharedDeviceBackend> backend;
    P<CWMDFileSystem> fileSystem;
};

}  // namespace vanto::filesystem::wmd::win32::testing
