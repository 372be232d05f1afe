// The file collector's worker beside find over the same tree: 100,000 files in 2,000 folders,
// a dozen media extensions in mixed case among other files. Each side runs warm, best of five;
// the result lists must hold the same number of files.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dialog/wx/FileCollectorSearch.h"
#include "vanto/core/Array.h"
#include "vanto/core/URI.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 50;
constexpr int kRounds = 5;
const char* const kExtensions[] = {".mp3", ".flac", ".ogg", ".wav", ".m4a", ".wma",
                                   ".avi", ".mp4",  ".mkv", ".mpg", ".jpg", ".png"};
const char* const kOthers[] = {".txt", ".doc", ".nfo", ".cue"};

// Every fifth file gets an extension from kOthers, so 40 of the 50 files in a folder are media
// files and both searches should find 2000 * 40 = 80,000 of them.
void makeTree(const fs::path& root) {
    for (int folder = 0; folder < kFolders; ++folder) {
        // Folders two levels deep: 40 groups of 50.
        const fs::path dir =
            root / ("group" + std::to_string(folder / 50)) / ("album" + std::to_string(folder));
        fs::create_directories(dir);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::string ext = (file % 5 == 4) ? kOthers[file % 4] : kExtensions[file % 12];
            // 12 is a multiple of 3, so the capitals fall on the same four media extensions in
            // every folder (.MP3, .WAV, .AVI, .MPG). A search that compared case would miss them,
            // and its count would differ from that of find's -iname.
            if (file % 3 == 0) {
                for (char& c : ext) {
                    c = static_cast<char>(toupper(c));
                }
            }
            std::ofstream(dir / ("track" + std::to_string(file) + ext));
        }
    }
}

// Keeps the shortest round; count is overwritten in each, so the caller sees the number from the
// last one.
template <class F>
double bestSeconds(F&& run, std::size_t& count) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto began = Clock::now();
        count = run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - began).count());
    }
    return best;
}

}  // namespace

int main() {
    // mkdtemp() replaces the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/tw-collector-bench-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    makeTree(root);

    std::vector<vanto::String> extensions;
    // The escaped parentheses group the -iname tests. Without them -type f would bind to the first
    // test alone, since find's implicit "and" binds tighter than -o.
    std::string findCommand = "find '" + root.string() + "' -type f \\(";
    bool first = true;
    for (const char* ext : kExtensions) {
        extensions.emplace_back(ext);
        findCommand += std::string(first ? "" : " -o") + " -iname '*" + ext + "'";
        first = false;
    }
    findCommand += " \\)";

    std::size_t collected = 0;
    const double collector = bestSeconds(
        [&] {
            const auto search =
                vanto::newObject<common::dialog::wx::CFileCollectorSearch>(extensions);
            const auto folders = vanto::newObject<vanto::CArray>();
            folders->add(
                vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(root.string() + "/")).get());
            search->setFolders(*folders);
            search->walk();
            return static_cast<std::size_t>(search->getFoundCount());
        },
        collected);

    std::size_t found = 0;
    const double find = bestSeconds(
        [&] {
            std::size_t lines = 0;
            // The time covers starting the shell and find as well as reading the output. One
            // fgets() call equals one file here, because the paths are far shorter than the
            // 4096-byte buffer and contain no newline.
            FILE* const pipe = ::popen(findCommand.c_str(), "r");
            char line[4096];
            while (::fgets(line, sizeof line, pipe) != nullptr) {
                ++lines;
            }
            ::pclose(pipe);
            return lines;
        },
        found);

    fs::remove_all(root);
    std::printf(
        "files %d in %d folders; collector %zu found in %.3f s, find %zu in %.3f s; "
        "ratio %.2f (goal <= 1.0)\n",
        kFolders * kFilesPerFolder, kFolders, collected, collector, found, find, collector / find);
    // Different counts fail the run; the speed ratio is printed but does not affect the exit code.
    return collected == found ? 0 : 1;
}
