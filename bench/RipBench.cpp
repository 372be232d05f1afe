// Ripping a 74-minute audio CD of 20 tracks from the fake drive: the ripping thread reads it
// through the engine's audio disc into WAV files and into FLAC files; beside it the peer,
// `cd-paranoia -Z -d disc.cue -B` on the same CUE/BIN (into WAV files), for FLAC followed by
// `flac -5` on each of them. The disc's audio is music-like (a chord under an envelope with a
// little noise), generated once; the BIN is in the page cache for every run. Wall time, best of
// three runs, ours and the peer's taken in turn; the files of each run are removed before the
// next. Goal: ours at most 1.05 times the peer's time.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/ShellSupport.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipEncoders.h"
#include "kelvad/rip/RipThread.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/ScsiBus.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"
#include "vorx/Drive.h"
#include "vorx/engine/AudioDisc.h"
#include "vorx/engine/EngineManager.h"

namespace {

namespace stdfs = std::filesystem;
using benchshell::quote;

constexpr int kTracks = 20;
// 74 minutes of 60 seconds at 75 blocks a second, 333,000 blocks. Track lengths, CUE positions and
// the audio buffer all derive from it.
constexpr std::uint32_t kBlocks = 74 * 60 * 75;
// Bytes of audio in one CD block: 588 stereo frames of two 16-bit samples, so 75 blocks hold the
// 44,100 frames of one second.
constexpr std::size_t kFrame = 2352;
constexpr int kRuns = 3;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Ten seconds of music-like stereo PCM, repeated with fresh noise over the whole disc.
std::vector<std::uint8_t> discAudio() {
    constexpr int kRate = 44100;
    constexpr int kPeriod = 10 * kRate;
    // Left and right values alternate, 882,000 in all. The pattern is computed once and reused,
    // which spares the sine calls for the rest of the disc.
    std::vector<double> tone(static_cast<std::size_t>(kPeriod) * 2);
    for (int i = 0; i < kPeriod; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Swings between 0.1 and 1.0 every two seconds. Ten seconds hold five whole swings, so the
        // level does not jump where the pattern repeats.
        const double envelope = 0.55 + 0.45 * std::sin(2 * M_PI * 0.5 * t);
        for (int c = 0; c < 2; ++c) {
            // The right channel sits a quarter higher, 275 Hz against 220 Hz, so the two channels
            // differ and an encoder cannot treat the disc as mono.
            const double base = 220.0 * (1 + 0.25 * c);
            tone[static_cast<std::size_t>(i * 2 + c)] =
                envelope * (0.35 * std::sin(2 * M_PI * base * t) +
                            0.2 * std::sin(2 * M_PI * base * 1.5 * t + c) +
                            0.1 * std::sin(2 * M_PI * base * 2.01 * t));
        }
    }
    // 333,000 blocks of 2352 bytes make 783,216,000 bytes, held in memory for the whole benchmark.
    std::vector<std::uint8_t> bin(static_cast<std::size_t>(kBlocks) * kFrame);
    auto* const samples = reinterpret_cast<std::int16_t*>(bin.data());
    const std::size_t count = bin.size() / 2;
    // A fixed seed makes the disc the same in each execution, so times can be compared between
    // executions. The unsigned arithmetic wraps modulo 2^32 by definition.
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < count; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The upper 16 bits of the state map to -1 up to just below 1, scaled to 0.02. The pattern
        // length is even, so the modulo keeps even indexes on the left channel. The noise is not
        // tied to the ten-second period, so the repeats are not identical.
        const double v =
            tone[i % tone.size()] + 0.02 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
        // The chord peaks at no more than 0.65 and the noise at 0.02, so the product stays below
        // 0.67 * 32767 * 0.9, about 19,760, and fits 16 bits without clipping.
        samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0 * 0.9));
    }
    return bin;
}

// Track lengths in blocks: a little uneven, together the whole disc.
std::vector<std::uint32_t> trackLengths() {
    std::vector<std::uint32_t> lengths;
    std::uint32_t left = kBlocks;
    for (int i = 0; i < kTracks; ++i) {
        // The average is 16,650 blocks; the offsets run from -150 to +150 in steps of one second,
        // giving 16,500, 16,575, 16,650, 16,725 and 16,800 in turn. The last track takes what is
        // left, so the sum is kBlocks even if the offsets stop cancelling out.
        const std::uint32_t length =
            i + 1 == kTracks ? left
                             : kBlocks / kTracks + static_cast<std::uint32_t>((i % 5) * 75) - 150;
        lengths.push_back(length);
        left -= length;
    }
    return lengths;
}

// Minutes, seconds and blocks as a CUE sheet writes them; a minute has 4500 blocks. Block 16,500,
// where the second track starts, gives 03:40:00.
std::string msf(std::uint32_t block) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", block / 4500, block / 75 % 60, block % 75);
    return text;
}

// Writes the peer's copy of the disc from the same bytes and lengths the fake drive gets, so both
// sides rip equal audio. The CUE names the BIN without a folder, so the two have to stay side by
// side.
void writeCueBin(const stdfs::path& folder, const std::vector<std::uint8_t>& bin,
                 const std::vector<std::uint32_t>& lengths) {
    std::ofstream(folder / "disc.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    std::ofstream cue(folder / "disc.cue");
    cue << "FILE \"disc.bin\" BINARY\n";
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        char track[8];
        std::snprintf(track, sizeof track, "%02d", static_cast<int>(i + 1));
        // Positions count from the start of the BIN, so the first track is at 00:00:00 and each
        // later one follows the summed lengths before it.
        cue << "  TRACK " << track << " AUDIO\n    INDEX 01 " << msf(start) << "\n";
        start += lengths[i];
    }
}

// A fake CD drive on a bus of its own holding the disc, reached through an engine manager.
class FakeCdDrive {
public:
    // The bus is given an enumerator that finds no drives, which leaves the attached fake as its
    // drive. The disc is in place and the fake attached before the drive layer is initialised and
    // the engine scans. If a step finds no drive or disc, m_audio stays empty and main stops
    // there.
    FakeCdDrive(const std::vector<std::uint8_t>& bin, const std::vector<std::uint32_t>& lengths)
        : m_bus([] { return std::vector<platform::scsi::OpticalDrive>{}; }) {
        AspiManager::instance().setClock(m_clock);
        AspiManager::instance().useBus(&m_bus);
        m_fake.setIdentity("TARNWELL", "BENCH READER", "1.00");
        m_fake.setDriveProfiles({platform::scsi::fake::Profile::cdRom});
        m_fake.insertDisc(platform::scsi::fake::FakeDisc::audioCd(lengths));
        m_fake.writeRawBlocks(0, bin);
        m_bus.attach(m_fake, "TARNWELL", "BENCH READER");
        AspiManager::instance().initialise(false);
        platform::scsi::ScsiRequest request;
        // Six zero bytes are TEST UNIT READY. Its result is ignored: the command is sent to use up
        // the drive's one-time notice of a new disc before the engine talks to it.
        request.cdb = {0, 0, 0, 0, 0, 0};
        platform::scsi::ScsiResult result;
        m_fake.execute(request, result);  // the disc change
        m_engine =
            vorx::Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
        m_engine->rescanDrives();
        const auto drive = vorx::Ref<vorx::IDrive>::adopt(m_engine->GetDrive(0));
        const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
        const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
        if (disc) {
            m_audio = vorx::Ref<vorx::IAudioDisc>::adopt(
                vorx::engine::CAudioDisc_Impl::create(disc.get(), m_engine.get()));
        }
    }
    // Undoes the setup from the top down: the disc object goes before its engine, and the engine
    // shuts down before the drive layer is reset. The AspiManager singleton outlives this object,
    // so it must let go of m_bus and m_clock before they are destroyed.
    ~FakeCdDrive() {
        m_audio.reset();
        m_engine->Shutdown();
        m_engine.reset();
        resetLegacyDriveLayer();
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        AspiManager::instance().setClock(platform::scsi::systemClock());
    }
    // Borrowed pointers, valid while this object lives; audio() is null when the constructor found
    // no disc.
    vorx::IAudioDisc* audio() const { return m_audio.get(); }
    vorx::IManager* engine() const { return m_engine.get(); }

private:
    // Order matters: m_fake is built on m_clock, and members are destroyed in reverse, so the
    // references to disc and engine go first and the clock last.
    platform::scsi::fake::CVirtualClock m_clock;
    platform::scsi::fake::CFakeMmcDrive m_fake{m_clock};
    platform::scsi::CScsiBus m_bus;
    vorx::Ref<vorx::engine::CEngineManager> m_engine;
    vorx::Ref<vorx::IAudioDisc> m_audio;
};

// Answers each settings lookup with the caller's fallback and drops writes, so stored user
// settings neither influence a run nor get changed by it.
class BenchSettingsHost : public IRipSettingsHost {
public:
    explicit BenchSettingsHost(std::u16string folder) : m_folder(std::move(folder)) {}
    std::int32_t GetProfileInt(const std::u16string&, const std::u16string&,
                               std::int32_t fallback) override {
        return fallback;
    }
    std::u16string GetProfileString(const std::u16string&, const std::u16string&,
                                    const std::u16string& fallback) override {
        return fallback;
    }
    void WriteProfileInt(const std::u16string&, const std::u16string&, std::int32_t) override {}
    void WriteProfileString(const std::u16string&, const std::u16string&,
                            const std::u16string&) override {}
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
    std::u16string ExpandPlaceholders(const std::u16string& text) override { return text; }
    void ShowError(const std::u16string&) override {}
    bool IsFeatureEnabled(std::uint32_t) override { return false; }
    bool IsWmaWriterAvailable() override { return false; }
    const Mp3Catalogue& Mp3Formats() override { return m_mp3; }
    std::u16string MusicFolder() override { return m_folder; }

private:
    std::u16string m_folder;
    // Handed out by reference, so it has to live as long as the host. It stays
    // default-constructed, as the benchmark rips to WAV and FLAC alone.
    Mp3Catalogue m_mp3;
};

// Stands in for the user interface of a rip. Progress and write errors are dropped; main judges a
// rip by the result of Run.
class BenchThreadHost : public IRipThreadHost {
public:
    explicit BenchThreadHost(vorx::IManager* engine) : m_engine(engine) {}
    vorx::Ref<vorx::IBufferedReader> CreateReader(vorx::IReadStream* stream) override {
        return vorx::Ref<vorx::IBufferedReader>::adopt(m_engine->CreateBufferedReader(stream));
    }
    std::unique_ptr<IAudioSink> CreateEncoder(std::int32_t format) override {
        return makeRipEncoder(format);
    }
    void OnProgress(std::int32_t) override {}
    // Answers yes at once, so no question can leave a timed run waiting for a user.
    void Ask(const std::shared_ptr<CRipQuestion>& question) override { question->Answer(true); }
    void ReportWriteError(const SRipWriteError&) override {}
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }

private:
    // Not owned: the drive that holds the engine has to outlive this host.
    vorx::IManager* m_engine;
};

// Widens byte by byte without decoding, so it expects an ASCII path.
std::u16string wide(const stdfs::path& path) {
    const std::string text = path.string();
    return {text.begin(), text.end()};
}

// Times kRuns calls of run and returns the shortest. Cleaning lies outside the measured span. The
// first failure ends the series with ok false and a time of 0, which callers must not use.
double best(const std::function<bool()>& run, const std::function<void()>& clean, bool& ok) {
    double out = 0;
    ok = true;
    for (int i = 0; i < kRuns; ++i) {
        clean();
        const auto start = std::chrono::steady_clock::now();
        if (!run()) {
            ok = false;
            return 0;
        }
        const double s = seconds(start);
        // The first run sets the value; taking the minimum with the initial 0 would give 0 for
        // good.
        out = i == 0 ? s : std::min(out, s);
    }
    clean();
    return out;
}

}  // namespace

int main() {
    // The process id keeps benchmarks running at the same time out of each other's folders.
    const stdfs::path folder =
        stdfs::temp_directory_path() / ("tw-rip-bench-" + std::to_string(::getpid()));
    stdfs::create_directories(folder);
    const std::vector<std::uint32_t> lengths = trackLengths();
    const std::vector<std::uint8_t> bin = discAudio();
    writeCueBin(folder, bin, lengths);
    const stdfs::path ours = folder / "ours";
    const stdfs::path peer = folder / "peer";

    FakeCdDrive drive(bin, lengths);
    if (drive.audio() == nullptr || drive.audio()->GetTrackCount() != kTracks) {
        std::printf("the fake drive's audio CD is not there\n");
        stdfs::remove_all(folder);
        return 1;
    }
    // Declared after the drive, so the context is destroyed before the disc it is given.
    CRipAudioContext context(std::make_shared<BenchSettingsHost>(wide(ours) + u"/"));
    context.SetDisc(drive.audio());
    context.SetOutputPath(wide(ours) + u"/");
    BenchThreadHost host(drive.engine());
    const auto cleanOurs = [&] { stdfs::remove_all(ours); };
    // The folder is made again because the peer's command starts with a cd into it.
    const auto cleanPeer = [&] {
        stdfs::remove_all(peer);
        stdfs::create_directories(peer);
    };
    // Each run gets a new thread object, while the context with its disc and output path is shared
    // and only the format changes.
    const auto rip = [&](std::int32_t format) {
        context.SetFormat(format);
        CRipThread thread(context, host);
        return thread.Run();
    };
    // -Z turns off the checking and repair of reads, and -B writes one file per track. The && lets
    // a failed cd fail the whole command.
    const std::string paranoia = "cd " + quote(peer.string()) + " && cd-paranoia -Z -d " +
                                 quote((folder / "disc.cue").string()) + " -B >/dev/null 2>&1";
    // Begins with && so it can be appended to the rip command: encoding starts only after a
    // successful rip, and its time counts with it.
    const std::string flac = " && flac -5 -s -f track*.cdda.wav >/dev/null 2>&1";

    std::printf("74-minute audio CD of %d tracks (%.0f MiB of audio)\n", kTracks,
                static_cast<double>(bin.size()) / (1 << 20));
    // Overwritten by each call of best, so it is copied after each one.
    bool ok = false;
    // The floor: every track read through its reading stream and the engine's buffered reader
    // in the thread's blocks, nothing written.
    const double readAlone = best(
        [&] {
            std::vector<std::uint8_t> block(CRipThread::kBlockBytes);
            for (std::int32_t i = 0; i < kTracks; ++i) {
                const auto track =
                    vorx::Ref<vorx::IAudioDiscTrack>::adopt(drive.audio()->GetTrackAt(i));
                const auto stream =
                    vorx::Ref<vorx::IReadStream>::adopt(track->CreateReadingStream());
                const vorx::Ref<vorx::IBufferedReader> reader = host.CreateReader(stream.get());
                // A read of 0 bytes ends the loop both at the track's end and on an error, so
                // HasFailed has to tell them apart afterwards.
                while (reader->Read(block.data(), CRipThread::kBlockBytes) != 0) {
                }
                if (reader->HasFailed()) {
                    return false;
                }
            }
            return true;
        },
        [] {}, ok);
    const bool readAloneOk = ok;
    const double ourWav = best([&] { return rip(kRipFormatWav); }, cleanOurs, ok);
    const bool ourWavOk = ok;
    const double peerWav = best([&] { return benchshell::run(paranoia); }, cleanPeer, ok);
    const bool peerWavOk = ok;
    const double ourFlac = best([&] { return rip(kRipFormatFlac); }, cleanOurs, ok);
    const bool ourFlacOk = ok;
    const double peerFlac = best([&] { return benchshell::run(paranoia + flac); }, cleanPeer, ok);
    const bool peerFlacOk = ok;
    const auto row = [](const char* name, double secs, bool good) {
        if (good) {
            std::printf("  %-46s %7.2f s\n", name, secs);
        } else {
            std::printf("  %-46s failed\n", name);
        }
    };
    row("floor: engine read alone, nothing written", readAlone, readAloneOk);
    row("ours: rip to WAV", ourWav, ourWavOk);
    row("cd-paranoia -Z -d disc.cue -B", peerWav, peerWavOk);
    row("ours: rip to FLAC", ourFlac, ourFlacOk);
    row("cd-paranoia, then flac -5", peerFlac, peerFlacOk);
    // A failed series has a time of 0, so the ratios are formed only when all four succeeded.
    if (ourWavOk && peerWavOk && ourFlacOk && peerFlacOk) {
        std::printf("ratios: WAV ours / peer %.2f, FLAC ours / peer %.2f (goal <= 1.05 each)\n",
                    ourWav / peerWav, ourFlac / peerFlac);
    }
    stdfs::remove_all(folder);
    // The exit code tells whether the four rips worked. Neither a missed goal nor a failed floor
    // measurement changes it.
    return ourWavOk && peerWavOk && ourFlacOk && peerFlacOk ? 0 : 1;
}
