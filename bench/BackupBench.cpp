// Backup archives beside their peers: a generated tree of 20,000 files in 1,000 folders (1 GB of
// text and binary data, fixed seed, made under /tmp; the backup benchmarks' mix scaled five
// times) is archived compressed and encrypted by our test tool with all threads, by
// tar | zstd -3 -T0 | openssl enc and tar | gzip -6 | openssl enc, by borg (zlib,6) and by
// restic, and extracted again by ours (reading ahead, as the restore does) and by the reverse
// pipelines. Ours and the zstd pipeline take turns, five rounds; the medians are compared. The
// gzip pipeline, borg and restic run once. Each run is its own process: wall time and peak
// memory come from wait4. Child processes keep the benchmark's CPU affinity, so that
// `taskset -c` pins every side alike.
//
// ZUBARC_BASELINE_HARNESS names an earlier build of the test tool: its runs take their turns
// with ours, so that a change is measured under the same load.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BackupBenchTree.h"

namespace {

using backupbench::folderBytes;
using backupbench::generateTree;
using backupbench::kFiles;
using backupbench::kFolders;
using backupbench::Measure;
using backupbench::runShell;

constexpr std::uint64_t kTreeBytes = 5 * backupbench::kTotalBytes;
constexpr int kRounds = 5;

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

void report(const std::string& what, const Measure& m, double reference,
            std::uint64_t outputBytes) {
    std::printf("%-52s %8.2f s %7.3fx  peak %7.1f MiB  %s%s\n", what.c_str(), m.seconds,
                reference > 0 ? m.seconds / reference : 0.0, m.peakKiB / 1024.0,
                outputBytes > 0 ? (std::to_string(outputBytes / 1000000) + " MB").c_str() : "",
                m.status == 0 ? "" : "  (failed)");
}

// The run of each round with the median time; its peak memory is the largest seen.
struct Series {
    std::string label;
    std::vector<Measure> runs;
    Measure median() const {
        std::vector<Measure> sorted = runs;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
        Measure middle = sorted[sorted.size() / 2];
        for (const Measure& run : runs) {
            middle.peakKiB = std::max(middle.peakKiB, run.peakKiB);
            middle.status = run.status != 0 ? run.status : middle.status;
        }
        return middle;
    }
};

}  // namespace

int main() {
    const std::string work = "/tmp/zubarc-backup-bench";
    const std::string tree = work + "/tree";
    const std::string out = work + "/out";
    std::system(("rm -rf " + work + " && mkdir -p " + out).c_str());
    generateTree(tree, kTreeBytes);
    std::ofstream(work + "/password") << "benchmark password\n";
    const std::string password = " -pass file:" + work + "/password";
    const std::string harness = ZUBARC_HARNESS;
    const char* baseline = std::getenv("ZUBARC_BASELINE_HARNESS");
    std::printf("tree: %d files in %d folders, %llu bytes\n", kFiles, kFolders,
                static_cast<unsigned long long>(folderBytes(tree)));
    // Warm the page cache so that every run reads the tree from memory.
    runShell("tar -cf - -C " + work + " tree > /dev/null");

    const std::string zstdCreate = "tar -cf - -C " + work +
                                   " tree | zstd -3 -T0 -q | openssl enc -aes-256-cbc -pbkdf2" +
                                   password + " -out " + out + "/tree.tar.zst.enc";
    const auto oursCreate = [&](const std::string& tool, const std::string& into) {
        return tool + " create --src " + tree + " --out " + into + "/a --password-file " + work +
               "/password > /dev/null";
    };
    const std::string zstdExtract =
        "mkdir -p " + work + "/x-zstd && openssl enc -d -aes-256-cbc " + "-pbkdf2" + password +
        " -in " + out + "/tree.tar.zst.enc | zstd -d -T0 -q | tar -xf - -C " + work + "/x-zstd";
    const auto oursExtract = [&](const std::string& tool, const std::string& from,
                                 const std::string& into) {
        return tool + " extract --read-ahead --in " + from + "/a --dest " + into +
               " --password-file " + work + "/password > /dev/null";
    };
    std::printf("commands:\n  %s\n  %s\n  %s\n  %s\n", zstdCreate.c_str(),
                oursCreate(harness, out + "/ours").c_str(), zstdExtract.c_str(),
                oursExtract(harness, out + "/ours", work + "/x-ours").c_str());

    Series zstdSeries{"tar | zstd -3 -T0 | openssl enc -aes-256-cbc", {}};
    Series oursSeries{"ours, zlib + AES, all threads", {}};
    Series baseSeries{"baseline, zlib + AES, all threads", {}};
    Series zstdBack{"extract: openssl enc -d | zstd -d | tar -x", {}};
    Series oursBack{"extract: ours, read ahead", {}};
    Series baseBack{"extract: baseline, read ahead", {}};
    for (int round = 0; round < kRounds; ++round) {
        std::system(("rm -rf " + out + "/ours " + out + "/base && mkdir -p " + out + "/ours " +
                     out + "/base")
                        .c_str());
        zstdSeries.runs.push_back(runShell(zstdCreate));
        oursSeries.runs.push_back(runShell(oursCreate(harness, out + "/ours")));
        if (baseline != nullptr) {
            baseSeries.runs.push_back(runShell(oursCreate(baseline, out + "/base")));
        }
        std::system(("rm -rf " + work + "/x-zstd " + work + "/x-ours " + work + "/x-base").c_str());
        zstdBack.runs.push_back(runShell(zstdExtract));
        oursBack.runs.push_back(runShell(oursExtract(harness, out + "/ours", work + "/x-ours")));
        if (baseline != nullptr) {
            baseBack.runs.push_back(
                runShell(oursExtract(baseline, out + "/base", work + "/x-base")));
        }
    }
    std::printf("median of %d rounds, each side in turn:\n", kRounds);
    const Measure zstdMedian = zstdSeries.median();
    report(zstdSeries.label, zstdMedian, zstdMedian.seconds,
           folderBytes(out + "/tree.tar.zst.enc"));
    const Measure oursMedian = oursSeries.median();
    report(oursSeries.label, oursMedian, zstdMedian.seconds, folderBytes(out + "/ours"));
    if (baseline != nullptr) {
        report(baseSeries.label, baseSeries.median(), zstdMedian.seconds,
               folderBytes(out + "/base"));
    }
    const Measure zstdBackMedian = zstdBack.median();
    report(zstdBack.label, zstdBackMedian, zstdBackMedian.seconds, 0);
    const Measure oursBackMedian = oursBack.median();
    report(oursBack.label, oursBackMedian, zstdBackMedian.seconds, 0);
    if (baseline != nullptr) {
        report(baseBack.label, baseBack.median(), zstdBackMedian.seconds, 0);
    }
    std::printf("backup at most 1.0x the zstd pipeline: %s\n",
                oursMedian.seconds <= zstdMedian.seconds ? "met" : "NOT met");
    std::printf("restore at most 1.0x the reverse pipeline: %s\n",
                oursBackMedian.seconds <= zstdBackMedian.seconds ? "met" : "NOT met");
    const int same = std::system(("diff -r " + tree + " " + work + "/x-ours/ > /dev/null").c_str());
    std::printf("extracted tree equal: %s\n", same == 0 ? "yes" : "NO");

    std::printf("once each:\n");
    const Measure gzipRun =
        runShell("tar -cf - -C " + work + " tree | gzip -6 | openssl enc -aes-256-cbc -pbkdf2" +
                 password + " -out " + out + "/tree.tar.gz.enc");
    report("tar | gzip -6 | openssl enc -aes-256-cbc", gzipRun, zstdMedian.seconds,
           folderBytes(out + "/tree.tar.gz.enc"));
    if (have("borg")) {
        const std::string repo = out + "/borg";
        const std::string env = "BORG_PASSPHRASE=\"$(cat " + work + "/password)\" ";
        runShell(env + "borg init -e repokey " + repo + " > /dev/null 2>&1");
        const Measure m =
            runShell("cd " + work + " && " + env + "borg create --compression zlib,6 " + repo +
                     "::a tree > /dev/null 2>&1");
        report("borg create --compression zlib,6", m, zstdMedian.seconds, folderBytes(repo));
        std::system(("rm -rf " + repo).c_str());
    } else {
        std::printf("borg: not installed\n");
    }
    if (have("restic")) {
        const std::string repo = out + "/restic";
        const std::string env = "RESTIC_PASSWORD_FILE=" + work + "/password ";
        runShell(env + "restic init -r " + repo + " > /dev/null 2>&1");
        const Measure m =
            runShell(env + "restic backup -q -r " + repo + " " + tree + " > /dev/null 2>&1");
        report("restic backup", m, zstdMedian.seconds, folderBytes(repo));
    } else {
        std::printf("restic: not installed\n");
    }
    const Measure gzipBack =
        runShell("mkdir -p " + work + "/x-gzip && openssl enc -d -aes-256-cbc -pbkdf2" + password +
                 " -in " + out + "/tree.tar.gz.enc | tar -xz -C " + work + "/x-gzip");
    report("extract: openssl enc -d | tar -xz", gzipBack, zstdBackMedian.seconds, 0);
    std::system(("rm -rf " + work).c_str());
    return 0;
}
