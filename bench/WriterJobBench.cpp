// Writing a 1 GiB ISO image (built once by the image harness) through the writer's job runner
// to a fake DVD+R, then reading it back through the runner's sector reading (checked against
// the image outside the timing).
// Beside it: a floor that reads the image file into a preallocated 1 GiB buffer; the same
// write to a fake drive whose medium is a file in the same folder; and the peers cdrskin and
// xorriso writing the same image to a file through their stdio pseudo drives (read back: dd
// of their file; cdrskin run as root takes no stdio target outside /dev/null without a
// permissions folder in root's home, and is then reported as failed). Each write runs in a child
// process: wall time, and the child's peak resident memory above what it held before the write (for
// the file-backed fake drive that is the writer's own memory, the medium lives in the file). Best
// of three runs.

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/engine/PropertyBag.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/BusConfiguration.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/WriteJobRunner.h"
#include "platform/scsi/ScsiBus.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"
#include "vorx/Component.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::CFakeMmcDrive;
using platform::scsi::fake::CFileStore;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

constexpr uint32_t kBlock = 2048;
constexpr uint64_t kImageBytes = 1ull << 30;
constexpr int kRuns = 3;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

struct Sample {
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

// Runs the child's work in a forked process; the child reports its own timing through a pipe.
Sample measure(const std::function<bool(double& secs, long& baseKiB)>& child) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    std::fflush(stdout);  // the child must not print the parent's pending lines again
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double secs = 0;
        long base = 0;
        const bool ok = child(secs, base);
        std::fflush(stdout);
        const double message[2] = {secs, static_cast<double>(base)};
        (void)!write(fds[1], message, sizeof message);
        std::_Exit(ok ? 0 : 1);
    }
    close(fds[1]);
    double message[2] = {0, 0};
    (void)!read(fds[0], message, sizeof message);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    Sample s;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return s;
    }
    s.seconds = message[0] > 0 ? message[0] : seconds(start);
    s.peakKiB = usage.ru_maxrss - static_cast<long>(message[1]);
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return s;
}

Sample best(const std::function<bool(double&, long&)>& child) {
    Sample out;
    for (int i = 0; i < kRuns; ++i) {
        const Sample s = measure(child);
        if (!s.ok) {
            return s;
        }
        if (!out.ok || s.seconds < out.seconds) {
            out = s;
        }
    }
    return out;
}

int shell(const std::string& command) {
    return std::system(command.c_str());
}

std::string quote(const stdfs::path& path) {
    std::string out = "'";
    for (const char c : path.string()) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A fake DVD+R drive reached through the drive layer, with a writer context.
class FakeWriter {
public:
    explicit FakeWriter(std::unique_ptr<platform::scsi::fake::IFakeStore> store)
        : m_bus([] { return std::vector<platform::scsi::OpticalDrive>{}; }) {
        AspiManager::instance().setClock(m_clock);
        AspiManager::instance().useBus(&m_bus);
        m_fake.setIdentity("TARNWELL", "BENCH WRITER", "1.00");
        m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR), std::move(store));
        const int host = m_bus.attach(m_fake, "TARNWELL", "BENCH WRITER");
        AspiManager::instance().initialise(false);
        platform::scsi::ScsiRequest request;
        request.cdb = {0, 0, 0, 0, 0, 0};
        platform::scsi::ScsiResult result;
        m_fake.execute(request, result);  // the disc change
        m_engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        auto bag = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
        bag->SetFloat("Device", 21);
        m_ctx =
            createDevice(kMmcDvdDriver, static_cast<int16_t>(host), 0, m_engine.get(), bag.get());
    }
    ~FakeWriter() {
        m_ctx.reset();
        resetLegacyDriveLayer();
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        AspiManager::instance().setClock(platform::scsi::systemClock());
    }
    DeviceContext* context() { return m_ctx.get(); }

private:
    platform::scsi::fake::CVirtualClock m_clock;
    CFakeMmcDrive m_fake{m_clock};
    platform::scsi::CScsiBus m_bus;
    vorx::Ref<vorx::IManager> m_engine;
    std::unique_ptr<DeviceContext> m_ctx;
};

WriteJob imageJob(uint64_t bytes) {
    WriteJob job;
    WriteTrack track;
    track.length = static_cast<int32_t>(bytes / kBlock);
    job.tracks = {track};
    return job;
}

// Streams the image file to the runner, one run at a time.
TrackDataSource fileSource(std::ifstream& in) {
    return [&in](size_t, int64_t first, uint32_t count, uint8_t* out) {
        in.seekg(static_cast<std::streamoff>(first) * kBlock);
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count) * kBlock);
        return in.good();
    };
}

bool writeImage(FakeWriter& writer, const stdfs::path& image, uint64_t bytes) {
    DeviceContext* ctx = writer.context();
    if (ctx == nullptr) {
        return false;
    }
    CWriteJobRunner runner(*ctx, 6);
    std::ifstream in(image, std::ios::binary);
    if (!runner.write(imageJob(bytes), WriteOptions{}, fileSource(in))) {
        std::cerr << runner.error() << "\n";
        return false;
    }
    return true;
}

void row(const char* name, const Sample& s, double mib) {
    std::printf("%-44s %8.3f s %9.1f MB/s  peak +%ld KiB%s\n", name, s.seconds,
                s.ok && s.seconds > 0 ? mib / s.seconds : 0.0, s.peakKiB, s.ok ? "" : "  FAILED");
}

}  // namespace

int main() {
    const stdfs::path folder =
        stdfs::temp_directory_path() / ("tw-writer-bench-" + std::to_string(getpid()));
    stdfs::create_directories(folder / "source");
    // Eight files of 127 MiB fill the image to a little under 1 GiB with its structures.
    {
        std::mt19937_64 random(7);
        std::vector<uint64_t> chunk((1 << 20) / 8);
        for (int i = 0; i < 8; ++i) {
            std::ofstream out(folder / "source" / ("part" + std::to_string(i) + ".bin"),
                              std::ios::binary);
            for (int m = 0; m < 127; ++m) {
                for (auto& word : chunk) {
                    word = random();
                }
                out.write(reinterpret_cast<const char*>(chunk.data()), 1 << 20);
            }
        }
    }
    const stdfs::path image = folder / "image.iso";
    {
        isoharness::Options options;
        options.joliet = true;
        options.udf = "2.01";
        options.label = "WRITER_BENCH";
        options.source = folder / "source";
        options.output = image;
        std::ostringstream log, err;
        if (isoharness::BuildImageFile(options, log, err) != isoharness::kOk) {
            std::cerr << "image build failed: " << err.str() << "\n";
            return 1;
        }
    }
    stdfs::remove_all(folder / "source");
    const uint64_t bytes = stdfs::file_size(image);
    const double mib = static_cast<double>(bytes) / 1e6;
    std::printf("image: %llu bytes (%.1f MB), best of %d runs\n",
                static_cast<unsigned long long>(bytes), mib, kRuns);

    const Sample floor = best([&](double& secs, long& base) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[kImageBytes]);
        std::memset(buffer.get(), 0, kImageBytes);
        base = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(image, std::ios::binary);
        in.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(bytes));
        secs = seconds(start);
        return static_cast<uint64_t>(in.gcount()) == bytes;
    });
    row("floor: file into a preallocated buffer", floor, mib);

    Sample readBack;
    const Sample memory = best([&](double& secs, long& base) {
        // The medium's memory is mapped and touched before the clock starts, as the floor's
        // buffer is.
        auto store = std::make_unique<platform::scsi::fake::CMemoryStore>();
        store->preallocate(bytes);
        FakeWriter writer(std::move(store));
        base = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        if (!writeImage(writer, image, bytes)) {
            return false;
        }
        secs = seconds(start);
        // Read back into a buffer of the image's size, timed apart (reported below).
        CWriteJobRunner reader(*writer.context(), 6);
        std::unique_ptr<uint8_t[]> back(new uint8_t[bytes]);
        std::memset(back.get(), 0, bytes);
        const auto readStart = std::chrono::steady_clock::now();
        if (!reader.readBack(0, static_cast<uint32_t>(bytes / kBlock), back.get())) {
            std::cerr << reader.error() << "\n";
            return false;
        }
        const double readSecs = seconds(readStart);
        std::printf("  read back in this run: %.3f s, %.1f MB/s\n", readSecs, mib / readSecs);
        std::ifstream original(image, std::ios::binary);
        std::vector<char> expected(1 << 20);
        for (uint64_t at = 0; at < bytes; at += expected.size()) {
            const auto n = static_cast<size_t>(std::min<uint64_t>(expected.size(), bytes - at));
            original.read(expected.data(), static_cast<std::streamsize>(n));
            if (std::memcmp(expected.data(), back.get() + at, n) != 0) {
                std::cerr << "read back differs from the image near byte " << at << "\n";
                return false;
            }
        }
        return true;
    });
    row("ours: write to a fake DVD+R in memory", memory, mib);

    const stdfs::path medium = folder / "medium.bin";
    const Sample file = best([&](double& secs, long& base) {
        stdfs::remove(medium);
        FakeWriter writer(std::make_unique<CFileStore>(medium.string()));
        base = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = writeImage(writer, image, bytes);
        secs = seconds(start);
        return ok;
    });
    row("ours: write to a fake DVD+R over a file", file, mib);
    stdfs::remove(medium);

    const stdfs::path peerFile = folder / "peer.bin";
    const auto peer = [&](const std::string& command) {
        return best([&](double& secs, long& base) {
            stdfs::remove(peerFile);
            base = residentKiB();
            const auto start = std::chrono::steady_clock::now();
            const bool ok = shell(command + " >/dev/null 2>&1") == 0;
            secs = seconds(start);
            return ok;
        });
    };
    const Sample cdrskin =
        peer("cdrskin --allow_emulated_drives dev=stdio:" + quote(peerFile) + " " + quote(image));
    row("cdrskin dev=stdio:", cdrskin, mib);
    const Sample xorriso =
        peer("xorriso -as cdrecord dev=stdio:" + quote(peerFile) + " " + quote(image));
    row("xorriso -as cdrecord dev=stdio:", xorriso, mib);
    const Sample dd = best([&](double& secs, long& base) {
        base = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = shell("dd if=" + quote(peerFile) + " of=/dev/null bs=1M 2>/dev/null") == 0;
        secs = seconds(start);
        return ok;
    });
    row("dd of the peer's file (read back)", dd, mib);

    const double fasterPeer =
        std::min(cdrskin.ok ? cdrskin.seconds : 1e9, xorriso.ok ? xorriso.seconds : 1e9);
    std::printf(
        "ratios: memory write / floor %.2f (goal <= 1.5), file write / faster peer %.2f "
        "(goal <= 0.8), writer peak above its start %ld KiB\n",
        memory.seconds / floor.seconds, file.seconds / fasterPeer, file.peakKiB);
    stdfs::remove_all(folder);
    return 0;
}
