// The resource store's base64 coder beside coreutils base64 on the same 64 MiB: each side reads
// the same input file and writes its output to a real file, a chunk at a time; wall times, best
// of several runs.
// The peer encodes without line breaks (-w 0) so both write one line of text; it pads with "=",
// which the store leaves out, and decodes its own padded text.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "graphics/Base64Coder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kInputBytes = std::size_t{64} << 20;
constexpr int kRuns = 5;

std::vector<char> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data(fs::file_size(path));
    in.read(data.data(), std::streamsize(data.size()));
    return data;
}

void writeAll(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

// Bytes per read when encoding: whole 3-byte groups, giving 1 MiB of text per write.
constexpr std::size_t kEncodeChunk = 3 << 18;
// Characters per read when decoding: whole 4-character groups.
constexpr std::size_t kDecodeChunk = 4 << 18;

// Reads up to size bytes, fewer only at the end of the file.
std::size_t readFully(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void writeFully(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) {
            std::perror("write");
            std::exit(1);
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// File to file through the store's coder, a chunk at a time with buffers kept across chunks,
// as a streaming tool works.
void encodeFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> bytes(kEncodeChunk);
    std::vector<char> text(graphics::base64EncodedLength(kEncodeChunk));
    for (std::size_t n; (n = readFully(in, bytes.data(), bytes.size())) > 0;) {
        graphics::encodeBase64(reinterpret_cast<const std::uint8_t*>(bytes.data()), n, text.data());
        writeFully(out, text.data(), graphics::base64EncodedLength(n));
    }
    ::close(in);
    ::close(out);
}

bool decodeFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> text(kDecodeChunk);
    std::vector<std::uint8_t> bytes(graphics::base64DecodedLength(kDecodeChunk));
    bool ok = true;
    for (std::size_t n; ok && (n = readFully(in, text.data(), text.size())) > 0;) {
        const auto length = graphics::decodeBase64(text.data(), n, bytes.data());
        ok = length.has_value();
        if (ok) {
            writeFully(out, bytes.data(), *length);
        }
    }
    ::close(in);
    ::close(out);
    return ok;
}

// The best wall time of kRuns runs, in seconds.
double best(const std::function<void()>& run) {
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

void runPeer(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::exit(1);
    }
}

void report(const char* what, double ours, double peer) {
    const double mib = double(kInputBytes) / double(1 << 20);
    std::printf(
        "%-8s ours %7.1f ms (%6.0f MiB/s)   coreutils %7.1f ms (%6.0f MiB/s)   "
        "peer/ours %.2f\n",
        what, ours * 1e3, mib / ours, peer * 1e3, mib / peer, peer / ours);
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("base64-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path input = folder / "input.bin";
    {
        std::vector<std::uint64_t> words(kInputBytes / 8);
        std::mt19937_64 random(2024);
        std::generate(words.begin(), words.end(), random);
        writeAll(input, words.data(), kInputBytes);
    }

    const double oursEncode = best([&] { encodeFile(input, folder / "ours.b64"); });
    const double peerEncode = best(
        [&] { runPeer("base64 -w 0 " + input.string() + " > " + (folder / "peer.b64").string()); });

    const double oursDecode = best(
        [&] { check(decodeFile(folder / "ours.b64", folder / "ours.bin"), "our text decodes"); });
    const double peerDecode = best([&] {
        runPeer("base64 -d " + (folder / "peer.b64").string() + " > " +
                (folder / "peer.bin").string());
    });

    // Both sides wrote the same thing: the texts differ only by the peer's padding.
    const std::vector<char> original = readAll(input);
    std::vector<char> oursText = readAll(folder / "ours.b64");
    const std::vector<char> peerText = readAll(folder / "peer.b64");
    while (oursText.size() % 4 != 0) {
        oursText.push_back('=');
    }
    check(oursText == peerText, "encoded texts");
    check(readAll(folder / "ours.bin") == original, "our decoded bytes");
    check(readAll(folder / "peer.bin") == original, "coreutils' decoded bytes");

    // The coder alone, in memory, for the share of the file work above.
    std::string text(graphics::base64EncodedLength(original.size()), '\0');
    const double encodeOnly = best([&] {
        graphics::encodeBase64(reinterpret_cast<const std::uint8_t*>(original.data()),
                               original.size(), text.data());
    });
    std::vector<std::uint8_t> decoded(graphics::base64DecodedLength(text.size()));
    const double decodeOnly =
        best([&] { graphics::decodeBase64(text.data(), text.size(), decoded.data()); });

    std::printf("base64 of %zu MiB, file to file, best of %d (peer/ours > 1: ours is faster)\n",
                kInputBytes >> 20, kRuns);
    report("encode", oursEncode, peerEncode);
    report("decode", oursDecode, peerDecode);
    std::printf("coder alone in memory: encode %.0f MiB/s, decode %.0f MiB/s\n",
                double(kInputBytes >> 20) / encodeOnly, double(kInputBytes >> 20) / decodeOnly);
    fs::remove_all(folder);
    return 0;
}
