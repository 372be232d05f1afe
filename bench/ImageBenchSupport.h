#pragma once
// What the image-building benchmarks share: the source trees, a child process measured for
// wall time and peak memory, the best of a few runs, and genisoimage as the peer.

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/fs/tests/harness/ImageHarness.h"

namespace imagebench {

namespace stdfs = std::filesystem;

struct Sample {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// The high-water mark of pid's resident set (VmHWM) as /proc gives it, -1 when it cannot be read.
inline long residentHighWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Runs child in a forked process; its wall time and peak resident set. A child that executes a
// peer program is measured as that program alone: the rusage peak of a forked child counts the
// pages it shares with the benchmark before the exec (a fork, posix_spawn and vfork alike), so
// the child is traced and the peak is the high-water mark of the memory it ends with, read when
// it stops on its way out (as /usr/bin/time -v would report the peer started from a shell).
inline Sample measure(const std::function<int()>& child) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
            ::raise(SIGSTOP);
        }
        std::_Exit(child());
    }
    Sample s;
    if (pid < 0) {
        return s;
    }
    int status = 0;
    rusage usage{};
    long peakAtExit = -1;
    bool traced = false;
    while (wait4(pid, &status, 0, &usage) == pid) {
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            break;
        }
        if (!WIFSTOPPED(status)) {
            continue;
        }
        int forward = 0;
        if (!traced && WSTOPSIG(status) == SIGSTOP) {
            traced = true;
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                     reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC |
                                             PTRACE_O_EXITKILL));
        } else if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peakAtExit = residentHighWaterKiB(pid);
        } else if ((status >> 8) != (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
            forward = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(forward)));
    }
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.peakKiB = peakAtExit > 0 ? peakAtExit : usage.ru_maxrss;
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

inline int runGenisoimage(const stdfs::path& tree, const stdfs::path& output, bool udf = false) {
    const std::string t = tree.string();
    const std::string o = output.string();
    if (udf) {
        execlp("genisoimage", "genisoimage", "-quiet", "-J", "-R", "-udf", "-o", o.c_str(),
               t.c_str(), static_cast<char*>(nullptr));
    } else {
        execlp("genisoimage", "genisoimage", "-quiet", "-J", "-R", "-o", o.c_str(), t.c_str(),
               static_cast<char*>(nullptr));
    }
    return 127;
}

// The tree's files, in path order, joined into output by cat: the copy that reads and writes the
// same bytes and does nothing else.
inline int runCat(const stdfs::path& tree, const stdfs::path& output) {
    std::vector<std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(tree)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0) {
        return 126;
    }
    ::close(fd);
    std::vector<char*> args = {const_cast<char*>("cat")};
    for (std::string& f : files) {
        args.push_back(f.data());
    }
    args.push_back(nullptr);
    execvp("cat", args.data());
    return 127;
}

// cat of the tree's files into output, then output synced to the disk: the floor of a copy that,
// like the engine's image files, is on the disk before it is done.
inline int runSyncedCat(const stdfs::path& tree, const stdfs::path& output) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::_Exit(runCat(tree, output));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 125;
    }
    const int fd = ::open(output.c_str(), O_WRONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return synced ? 0 : 124;
}

inline void fill(std::mt19937_64& random, std::vector<char>& data) {
    for (size_t i = 0; i + 8 <= data.size(); i += 8) {
        const uint64_t v = random();
        std::memcpy(data.data() + i, &v, 8);
    }
}

inline void makeSmallFiles(const stdfs::path& root) {
    std::mt19937_64 random(7);
    std::vector<char> data(16 * 1024);
    for (int folder = 0; folder < 1000; ++folder) {
        const stdfs::path dir =
            root / ("folder" + std::to_string(folder / 50)) / ("sub" + std::to_string(folder));
        stdfs::create_directories(dir);
        for (int file = 0; file < 20; ++file) {
            fill(random, data);
            const size_t size = 1024 + random() % (15 * 1024 + 1);
            std::ofstream(dir / ("file" + std::to_string(file) + ".dat"), std::ios::binary)
                .write(data.data(), static_cast<std::streamsize>(size));
        }
    }
}

inline void makeManySmallFiles(const stdfs::path& root) {
    std::mt19937_64 random(13);
    std::vector<char> data(4 * 1024);
    for (int folder = 0; folder < 10000; ++folder) {
        const stdfs::path dir =
            root / ("folder" + std::to_string(folder / 100)) / ("sub" + std::to_string(folder));
        stdfs::create_directories(dir);
        for (int file = 0; file < 20; ++file) {
            fill(random, data);
            const size_t size = random() % (4 * 1024 + 1);
            std::ofstream(dir / ("file" + std::to_string(file) + ".dat"), std::ios::binary)
                .write(data.data(), static_cast<std::streamsize>(size));
        }
    }
}

inline void makeLargeFiles(const stdfs::path& root) {
    std::mt19937_64 random(11);
    stdfs::create_directories(root);
    std::vector<char> data(4 << 20);
    for (int file = 0; file < 8; ++file) {
        std::ofstream out(root / ("large" + std::to_string(file) + ".bin"), std::ios::binary);
        for (int block = 0; block < 32; ++block) {
            fill(random, data);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
    }
}

// output is removed after every run, so that each run writes a new file.
inline Sample best(const std::function<int()>& child, int runs, const stdfs::path& output) {
    measure(child);  // warm-up: page cache
    stdfs::remove(output);
    Sample b;
    for (int i = 0; i < runs; ++i) {
        const Sample s = measure(child);
        stdfs::remove(output);
        if (i == 0 || s.seconds < b.seconds) {
            b = s;
        }
        if (s.status != 0) {
            return s;
        }
    }
    return b;
}

// The medians of wall time and of peak memory of each child over runs rounds, the children
// interleaved within a round and each round begun by the next side (A, B, C, B, C, A, ...), so
// that a busy machine weighs on each side alike; one warm-up round first fills the page cache.
// output is removed after every run. A child that fails gives its failed sample.
inline std::vector<Sample> interleavedMedians(const std::vector<std::function<int()>>& children,
                                              int runs, const stdfs::path& output) {
    std::vector<std::vector<Sample>> samples(children.size());
    for (int round = -1; round < runs; ++round) {
        // Each round begins with the next side: the side that runs first after the output of
        // the last one was removed pays for the freed page cache.
        for (size_t k = 0; k < children.size(); ++k) {
            const size_t i = (k + static_cast<size_t>(round + 1)) % children.size();
            const Sample s = measure(children[i]);
            stdfs::remove(output);
            if (round >= 0 || s.status != 0) {
                samples[i].push_back(s);
            }
        }
    }
    std::vector<Sample> medians;
    for (std::vector<Sample>& side : samples) {
        const auto failed =
            std::find_if(side.begin(), side.end(), [](const Sample& s) { return s.status != 0; });
        if (failed != side.end()) {
            medians.push_back(*failed);
            continue;
        }
        Sample m;
        m.status = 0;
        const size_t middle = side.size() / 2;
        std::nth_element(side.begin(), side.begin() + middle, side.end(),
                         [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
        m.seconds = side[middle].seconds;
        std::nth_element(side.begin(), side.begin() + middle, side.end(),
                         [](const Sample& a, const Sample& b) { return a.peakKiB < b.peakKiB; });
        m.peakKiB = side[middle].peakKiB;
        medians.push_back(m);
    }
    return medians;
}

// The image builder's harness; udf: empty, or the UDF revision beside the ISO trees (iso) or alone
// (!iso).
inline int runHarness(const stdfs::path& tree, const stdfs::path& output,
                      const std::string& udf = "", bool iso = true) {
    isoharness::Options options;
    options.joliet = true;
    options.udf = udf;
    options.iso = iso;
    options.level = 1;
    options.source = tree;
    options.output = output;
    std::ostringstream log;
    std::ostringstream err;
    const int code = isoharness::BuildImageFile(options, log, err);
    if (code != 0) {
        std::fputs(err.str().c_str(), stderr);
    }
    return code;
}

}  // namespace imagebench
