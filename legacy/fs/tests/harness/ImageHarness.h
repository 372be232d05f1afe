#pragma once
// Test tooling: builds an ISO 9660 (optionally with Joliet) image of a folder on disk through
// the file system object and streams it to a file. Used by the isoharness program, the image
// tests and the benchmark.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "legacy/fs/ISOVolume.h"
#include "vorx/Streams.h"

namespace isoharness {

enum ExitCode : int {
    kOk = 0,
    kBadArguments = 1,
    kBuildFailed = 2,
    kWriteFailed = 3,
};

struct Options {
    bool joliet = false;
    int level = 1;  // ISO 9660 naming level, 1 or 2
    std::string label;
    // A UDF file system beside the ISO trees ("1.02", "1.50", "2.00", "2.01", "2.50", "2.60";
    // empty: none), and with iso false the UDF file system alone.
    std::string udf;
    bool iso = true;
    std::filesystem::path source;
    std::filesystem::path output;
};

// Parses "[--joliet] [--level 1|2] [--label L] [--udf REVISION [--udf-only]] SOURCE_FOLDER
// OUTPUT_IMAGE"; false with a
// message in error when the arguments are not of that form.
// The volume flag of a UDF revision text, 0 for an unknown one.
int32_t UdfRevisionFlag(const std::string& revision);

bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

// The UTF-16 form of UTF-8 text; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// A read stream over a file of the given size that opens the file on its first read and closes
// it as soon as its last byte was read, so that a tree of many files never holds more than one
// open at a time. One reference for the caller.
vorx::IReadStream* CreateLazyFileStream(const std::filesystem::path& path, uint64_t size);

// Builds the image of options.source and hands it to sink in blocks of at most blockSize
// bytes, in order; sink answers false when it cannot take a block. Progress goes to log,
// failures (with the engine's messages) to err. Answers one of the exit codes (kBadArguments
// for a source that is not a folder).
using BlockSink = std::function<bool(const void* data, uint32_t length)>;
int BuildImage(const Options& options, const BlockSink& sink, std::ostream& log, std::ostream& err,
               uint32_t blockSize = 1u << 20);

// The names the trees of options' volume of options.source give otherwise than the files and
// folders are called (empty after telling err why when the volume cannot be made).
std::vector<CISOVolume::SChangedName> ListChangedNames(const Options& options, std::ostream& err);

// BuildImage into the file options.output (created or truncated).
int BuildImageFile(const Options& options, std::ostream& log, std::ostream& err);

// The whole program: arguments without the program name; answers the exit code.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace isoharness
