// 200 MB in 2,000 files copied onto and off a portable device through the "wmd" file system
// (the fake, folder-backed device in place of the MTP library), beside `cp -r` of the same tree
// on the same disk. Onto: folders made and files copied with the file system's copyFile. Off:
// every file listed through cursors and copied into a local file with the file system's
// copyFile. Each direction runs five times, interleaved with `cp -r`; the best times and their
// ratios are printed. The copies are checked byte for byte against the source with `diff -r`.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vanto::P;
using vanto::String;
using namespace vanto::filesystem::wmd::win32;

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr std::size_t kFileBytes = 100 * 1000;
constexpr int kRuns = 5;
const std::string kDeviceId = "mtp:1234:5678:BENCH";

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

void makeTree(const std::string& root) {
    std::mt19937_64 random(11);
    std::vector<std::uint64_t> block(kFileBytes / 8 + 1);
    for (int f = 0; f < kFolders; ++f) {
        const std::string folder = root + "/album" + std::to_string(f);
        fs::create_directories(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            std::generate(block.begin(), block.end(), random);
            std::ofstream(folder + "/track" + std::to_string(i) + ".mp3", std::ios::binary)
                .write(reinterpret_cast<const char*>(block.data()), kFileBytes);
        }
    }
}

// A fake device with one empty storage "Card".
void makeDevice(const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(root + "/player/data");
    std::ofstream(root + "/player/device.txt") << "id=" << kDeviceId << "\nname=Player\n";
    std::ofstream(root + "/player/objects.txt")
        << "s1\tDEVICE\tstorage\tCard\t-\t-\t-\t999999999999\n";
}

P<vanto::IURI> onDevice(const std::string& path) {
    return buildWmdUri(String::fromUTF8Bytes(kDeviceId), String::fromUTF8Bytes(path),
                       String(vanto::null));
}

// Copies the local tree onto the device's storage.
void copyOnto(CWMDFileSystem& fileSystem, const std::string& source) {
    for (int f = 0; f < kFolders; ++f) {
        const std::string album = "album" + std::to_string(f);
        fileSystem.createFolder(*onDevice("/Card/" + album + "/"), false);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const std::string name = "/" + album + "/track" + std::to_string(i) + ".mp3";
            fileSystem.copyFile(*vanto::uriOfNativePath(String::fromUTF8Bytes(source + name)),
                                *onDevice("/Card" + name), true, nullptr);
        }
    }
}

// Copies the device's storage into a local folder, walking it through cursors and copying
// each file with the file system's copyFile.
void copyOff(CWMDFileSystem& fileSystem, const P<vanto::IFileObjectCursor>& cursor,
             const std::string& target) {
    fs::create_directories(target);
    while (cursor->next()) {
        const std::string name = cursor->getName().toStdString();
        if (cursor->isFolder()) {
            copyOff(fileSystem, cursor->createSubFolderCursor(), target + "/" + name);
            continue;
        }
        fileSystem.copyFile(*cursor->getUri(),
                            *vanto::uriOfNativePath(String::fromUTF8Bytes(target + "/" + name)),
                            true, nullptr);
    }
}

}  // namespace

int main() {
    char folder[] = "/tmp/tw_wmd_bench_XXXXXX";
    if (!::mkdtemp(folder)) {
        return 1;
    }
    const std::string root = folder;
    const std::string source = root + "/source";
    makeTree(source);
    double bestOnto = 1e9, bestOff = 1e9, bestCpOnto = 1e9, bestCpOff = 1e9;
    for (int r = 0; r < kRuns; ++r) {
        const std::string devices = root + "/devices";
        makeDevice(devices);
        // Nothing else edits the device's folder while the benchmark runs.
        const auto set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(
            devices, vanto::imaging::win32::fake::CFakeDeviceSet::Edits::OwnOnly);
        const auto fileSystem = vanto::newObject<CWMDFileSystem>(
            vanto::newObject<vanto::imaging::win32::CSharedDeviceBackend>(set));
        run("sync");
        auto start = Clock::now();
        copyOnto(*fileSystem, source);
        bestOnto = std::min(bestOnto, seconds(Clock::now() - start));

        fs::remove_all(root + "/cp-onto");
        run("sync");
        start = Clock::now();
        run("cp -r '" + source + "' '" + root + "/cp-onto'");
        bestCpOnto = std::min(bestCpOnto, seconds(Clock::now() - start));

        fs::remove_all(root + "/off");
        run("sync");
        start = Clock::now();
        copyOff(*fileSystem, fileSystem->createFolderContentsCursor(*onDevice("/Card/")),
                root + "/off");
        bestOff = std::min(bestOff, seconds(Clock::now() - start));

        fs::remove_all(root + "/cp-off");
        run("sync");
        start = Clock::now();
        run("cp -r '" + devices + "/player/data' '" + root + "/cp-off'");
        bestCpOff = std::min(bestCpOff, seconds(Clock::now() - start));

        run("diff -r '" + source + "' '" + root + "/off'");
        fs::remove_all(root + "/cp-onto");
        fs::remove_all(root + "/cp-off");
    }
    const double mb = kFolders * kFilesPerFolder * kFileBytes / 1e6;
    std::printf("wmd copy, %d files, %.0f MB (best of %d)\n", kFolders * kFilesPerFolder, mb,
                kRuns);
    std::printf("  onto device: wmd %.3f s  cp -r %.3f s  ratio %.2f\n", bestOnto, bestCpOnto,
                bestOnto / bestCpOnto);
    std::printf("  off device:  wmd %.3f s  cp -r %.3f s  ratio %.2f\n", bestOff, bestCpOff,
                bestOff / bestCpOff);
    fs::remove_all(root);
    return 0;
}
