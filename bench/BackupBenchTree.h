#pragma once
// The folder tree the backup benchmarks archive: 20,000 files in 1,000 folders, 207 MB of text
// from a small vocabulary (compresses about 3:1) and binary noise (does not compress), mostly
// small files and a few large ones, from a fixed seed. Also the child-process runner that
// measures a command's wall time and peak memory, and `du -sb` of a folder.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace backupbench {

constexpr int kFiles = 20000;
constexpr int kFolders = 1000;
constexpr std::uint64_t kTotalBytes = 207000000;

struct Measure {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs the command under /bin/sh in a child: wall time, peak memory (wait4) and exit code.
inline Measure runShell(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measure measure;
    measure.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure.peakKiB = usage.ru_maxrss;
    measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}

// `du -sb` of the path: its files' bytes and its folders' own sizes; 0 when it fails.
inline std::uint64_t folderBytes(const std::string& path) {
    FILE* pipe = popen(("du -sb '" + path + "' | cut -f1").c_str(), "r");
    unsigned long long bytes = 0;
    if (pipe != nullptr) {
        if (fscanf(pipe, "%llu", &bytes) != 1) {
            bytes = 0;
        }
        pclose(pipe);
    }
    return bytes;
}

// Makes the tree below root (which must not exist yet); the sum of its file sizes. totalBytes
// scales every file alike (the same mix of sizes and contents).
inline std::uint64_t generateTree(const std::string& root, std::uint64_t totalBytes = kTotalBytes) {
    std::mt19937_64 random(20261217);
    static const char* words[] = {"disc",  "image", "track", "session", "backup", "archive",
                                  "audio", "video", "cover", "burn",    "label",  "sector"};
    std::vector<std::uint64_t> sizes(kFiles);
    std::uint64_t sum = 0;
    for (auto& size : sizes) {
        // Mostly small files, a few large ones.
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        size = static_cast<std::uint64_t>(200 + 40000.0 * u * u * u * u);
        sum += size;
    }
    std::uint64_t written = 0;
    for (auto& size : sizes) {
        size = size * totalBytes / sum;
        written += size;
    }
    std::string buffer;
    for (int i = 0; i < kFiles; ++i) {
        const int folder = i % kFolders;
        const std::string dir =
            root + "/group" + std::to_string(folder / 50) + "/folder" + std::to_string(folder);
        if (i < kFolders) {
            std::system(("mkdir -p " + dir).c_str());
        }
        buffer.clear();
        const bool text = random() % 10 < 6;
        while (buffer.size() < sizes[static_cast<std::size_t>(i)]) {
            if (text) {
                buffer += words[random() % 12];
                buffer += (random() % 9 == 0) ? "\n" : " ";
            } else {
                const std::uint64_t value = random();
                buffer.append(reinterpret_cast<const char*>(&value), 8);
            }
        }
        buffer.resize(sizes[static_cast<std::size_t>(i)]);
        std::ofstream(dir + "/file" + std::to_string(i) + (text ? ".txt" : ".bin"),
                      std::ios::binary)
            << buffer;
    }
    return written;
}

}  // namespace backupbench
