// A folder's tree written to an ISO 9660 + Joliet image file through the engine: the tree is
// put into a data project and the engine's serializer writes the project's disc image to a
// file. Beside it, on the same trees and to the same kind of output (a real file, removed
// after each run): the image builder's own harness and genisoimage -J -R. Trees: (a) 20,000
// files of 1-16 KiB in 1,000 folders, (b) 8 files of 128 MiB. Each build runs in a child
// process; wall time and peak resident memory, medians of five rounds after a warm-up round,
// the sides interleaved in each round. `cat` of the tree's files (in name order) into the same
// output is the floor of the large tree, and `cat` followed by an fsync of the output the floor
// of a copy that is on the disk when it ends, as the engine's image files are. With "--once
// engine|harness TREE IMAGE" the program builds one image of an existing tree and ends, for a
// profiler.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ImageBenchSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"

namespace {

namespace stdfs = std::filesystem;
using namespace imagebench;
using vorx::Ref;

Ref<vorx::IString> wideText(const std::u16string& s) {
    return Ref<vorx::IString>::adopt(vorx::makeWideText(s.c_str(), static_cast<int32_t>(s.size())));
}

Ref<vorx::IString> utf8Text(const std::string& s) {
    return wideText(vanto::String::fromUTF8Bytes(s).toStdU16String());
}

// Puts the folder's entries into directory.
bool addTree(vorx::IDataDirectory* directory, const stdfs::path& folder) {
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        const auto name = utf8Text(entry.path().filename().string());
        const auto source = wideText(vorx::engine::fileLocatorOf(entry.path().string()));
        if (entry.is_directory()) {
            const auto sub = Ref<vorx::IDataDirectory>::adopt(
                directory->CreateDirectory(name.get(), name.get(), source.get()));
            if (!sub || !addTree(sub.get(), entry.path())) {
                return false;
            }
        } else if (!Ref<vorx::IDataNode>::adopt(directory->AddFile(
                       name.get(), name.get(), source.get(), entry.file_size()))) {
            return false;
        }
    }
    return true;
}

int runEngine(const stdfs::path& tree, const stdfs::path& output) {
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    project->ClearFilesystems();
    for (const char* fs : {"ISO9660-Level 1", "Joliet"}) {
        if (!project->AddFileSystem(utf8Text(fs).get())) {
            return 2;
        }
    }
    const auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    if (!addTree(root.get(), tree)) {
        return 3;
    }
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(vorx::engine::makeMultiUrlSerializer(manager.get()));
    const auto format = Ref<vorx::IFileFormat>::adopt(
        serializer->FindFileFormat(utf8Text(vorx::engine::kFormatIso).get()));
    const bool ok = serializer->Save(static_cast<vorx::IDataProject*>(project.get()),
                                     utf8Text("file://" + output.string()).get(), format.get(), 0);
    if (!ok) {
        for (const auto& m : vorx::recordingSinkOf(manager.get())->messages()) {
            std::fprintf(stderr, "engine message %d\n", m.id);
        }
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // "--once engine|harness TREE IMAGE": one build of an existing tree, for a profiler.
    if (argc == 5 && std::string(argv[1]) == "--once") {
        const std::string side = argv[2];
        return side == "engine"    ? runEngine(argv[3], argv[4])
               : side == "harness" ? runHarness(argv[3], argv[4])
                                   : 2;
    }
    char pattern[] = "/tmp/engineimagebenchXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const stdfs::path work = pattern;
    const stdfs::path output = work / "image.iso";
    struct Tree {
        const char* name;
        stdfs::path path;
        void (*make)(const stdfs::path&);
    };
    const Tree trees[] = {
        {"(0) an empty folder", work / "empty",
         [](const stdfs::path& p) { stdfs::create_directories(p); }},
        {"(a) 20000 files of 1-16 KiB", work / "small", &makeSmallFiles},
        {"(b) 8 files of 128 MiB", work / "large", &makeLargeFiles},
    };
    constexpr int kRuns = 5;
    int result = 0;
    std::printf("%-30s %-12s %10s %12s %12s   (medians of %d, interleaved)\n", "tree", "builder",
                "wall s", "peak KiB", "over (0)", kRuns);
    // Each side's peak on the empty folder: what the program takes before any tree (its
    // libraries above all), so that the cost of a tree shows beside the whole peak.
    std::vector<long> emptyPeak(5, 0);
    for (const Tree& tree : trees) {
        tree.make(tree.path);
        const std::vector<Sample> s =
            interleavedMedians({[&] { return runEngine(tree.path, output); },
                                [&] { return runHarness(tree.path, output); },
                                [&] { return runGenisoimage(tree.path, output); },
                                [&] { return runCat(tree.path, output); },
                                [&] { return runSyncedCat(tree.path, output); }},
                               kRuns, output);
        const Sample& engine = s[0];
        const Sample& harness = s[1];
        const Sample& geniso = s[2];
        const Sample& cat = s[3];
        const Sample& syncedCat = s[4];
        if (emptyPeak[0] == 0) {
            for (size_t i = 0; i < s.size(); ++i) {
                emptyPeak[i] = s[i].peakKiB;
            }
        }
        const char* const names[] = {"engine", "harness", "genisoimage", "cat", "cat+fsync"};
        for (size_t i = 0; i < s.size(); ++i) {
            std::printf("%-30s %-12s %10.3f %12ld %12ld%s\n", tree.name, names[i], s[i].seconds,
                        s[i].peakKiB, s[i].peakKiB - emptyPeak[i],
                        s[i].status == 0 ? "" : "  (failed)");
        }
        const auto over = [&](size_t i) {
            return static_cast<double>(s[i].peakKiB - emptyPeak[i]);
        };
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("%-30s %-12s %9.2fx   (goal: at most 1.05x)\n", "", "eng/harness",
                    ratio(engine.seconds, harness.seconds));
        std::printf("%-30s %-12s %9.2fx\n", "", "eng/geniso",
                    ratio(engine.seconds, geniso.seconds));
        std::printf("%-30s %-12s %9.2fx\n", "", "eng/cat", ratio(engine.seconds, cat.seconds));
        // The engine's image file is synced before it takes its name; cat's is not.
        std::printf("%-30s %-12s %9.2fx   (the engine syncs its file, as cat+fsync)\n", "",
                    "eng/cat+fsync", ratio(engine.seconds, syncedCat.seconds));
        std::printf(
            "%-30s %-12s %9.2fx   (goal: at most 1.50x)\n", "", "eng/geniso RSS",
            ratio(static_cast<double>(engine.peakKiB), static_cast<double>(geniso.peakKiB)));
        std::printf(
            "%-30s %-12s %9.2fx   (goal: at most 1.00x)\n", "", "harn/geniso RSS",
            ratio(static_cast<double>(harness.peakKiB), static_cast<double>(geniso.peakKiB)));
        std::printf("%-30s %-12s %9.2fx   (the tree's cost over (0))\n", "", "eng/geniso RSS",
                    ratio(over(0), over(2)));
        std::printf("%-30s %-12s %9.2fx   (the tree's cost over (0))\n", "", "harn/geniso RSS",
                    ratio(over(1), over(2)));
        std::fflush(stdout);
        if (engine.status != 0) {
            result = 1;
        }
        stdfs::remove_all(tree.path);
    }
    stdfs::remove_all(work);
    return result;
}
