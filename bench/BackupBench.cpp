// Backup archives beside their peers: a generated tree of 20,000 files in 1,000 folders
// (207 MB of text and binary data, fixed seed, made under /tmp) is archived compressed and
// encrypted by our test tool with 1, 2 and all threads, by tar | gzip -6 | openssl enc, by
// borg (zlib,6) and by restic, and extracted again by ours and by openssl | tar. Each run is
// its own process: wall time and peak memory come from wait4.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench/BackupBenchTree.h"

namespace {

using backupbench::folderBytes;
using backupbench::generateTree;
using backupbench::kFiles;
using backupbench::kFolders;
using backupbench::Measure;
using backupbench::runShell;

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

void report(const char* what, const Measure& m, double reference, std::uint64_t outputBytes) {
    std::printf("%-44s %8.2f s %7.3fx  peak %7.1f MiB  %s%s\n", what, m.seconds,
                reference > 0 ? m.seconds / reference : 0.0, m.peakKiB / 1024.0,
                outputBytes > 0 ? (std::to_string(outputBytes / 1000000) + " MB").c_str() : "",
                m.status == 0 ? "" : "  (failed)");
}

}  // namespace

int main() {
    const std::string work = "/tmp/zubarc-backup-bench";
    const std::string tree = work + "/tree";
    std::system(("rm -rf " + work + " && mkdir -p " + work + "/out").c_str());
    generateTree(tree);
    std::ofstream(work + "/password") << "benchmark password\n";
    const std::string harness = ZUBARC_HARNESS;
    std::printf("tree: %d files in %d folders, %llu bytes\n", kFiles, kFolders,
                static_cast<unsigned long long>(folderBytes(tree)));
    // Warm the page cache so that every run reads the tree from memory.
    runShell("tar -cf - -C " + work + " tree > /dev/null");

    const Measure tarRun =
        runShell("tar -cf - -C " + work +
                 " tree | gzip -6 | openssl enc -aes-256-cbc -pbkdf2 -pass file:" + work +
                 "/password -out " + work + "/out/tree.tar.gz.enc");
    report("tar | gzip -6 | openssl enc -aes-256-cbc", tarRun, tarRun.seconds,
           folderBytes(work + "/out/tree.tar.gz.enc"));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // ZUBARC_BASELINE_HARNESS names an earlier build of the test tool: its runs alternate with
    // ours, so that a change is measured under the same load.
    const char* baseline = std::getenv("ZUBARC_BASELINE_HARNESS");
    for (const unsigned threads : {1u, 2u, cores}) {
        const std::string out = work + "/out/ours" + std::to_string(threads);
        const auto createRun = [&](const std::string& tool, const std::string& into) {
            std::system(("rm -rf " + into + " && mkdir -p " + into).c_str());
            return runShell(tool + " create --src " + tree + " --out " + into + "/a --threads " +
                            std::to_string(threads) + " --password-file " + work +
                            "/password > /dev/null");
        };
        if (baseline != nullptr) {
            const std::string into = work + "/out/base" + std::to_string(threads);
            const Measure m = createRun(baseline, into);
            const std::string label = "baseline, zlib + AES, " + std::to_string(threads) + " thr";
            report(label.c_str(), m, tarRun.seconds, folderBytes(into));
            std::system(("rm -rf " + into).c_str());
        }
        const Measure m = createRun(harness, out);
        const std::string label = "ours, zlib + AES, " + std::to_string(threads) + " thread(s)";
        report(label.c_str(), m, tarRun.seconds, folderBytes(out));
    }
    if (have("borg")) {
        const std::string repo = work + "/out/borg";
        const std::string env = "BORG_PASSPHRASE=\"$(cat " + work + "/password)\" ";
        runShell(env + "borg init -e repokey " + repo + " > /dev/null 2>&1");
        const Measure m =
            runShell("cd " + work + " && " + env + "borg create --compression zlib,6 " + repo +
                     "::a tree > /dev/null 2>&1");
        report("borg create --compression zlib,6", m, tarRun.seconds, folderBytes(repo));
    } else {
        std::printf("borg: not installed\n");
    }
    if (have("restic")) {
        const std::string repo = work + "/out/restic";
        const std::string env = "RESTIC_PASSWORD_FILE=" + work + "/password ";
        runShell(env + "restic init -r " + repo + " > /dev/null 2>&1");
        const Measure m =
            runShell(env + "restic backup -q -r " + repo + " " + tree + " > /dev/null 2>&1");
        report("restic backup", m, tarRun.seconds, folderBytes(repo));
    } else {
        std::printf("restic: not installed\n");
    }

    const Measure tarOut = runShell(
        "mkdir -p " + work + "/x-tar && openssl enc -d -aes-256-cbc -pbkdf2 -pass file:" + work +
        "/password -in " + work + "/out/tree.tar.gz.enc | tar -xz -C " + work + "/x-tar");
    report("extract: openssl enc -d | tar -xz", tarOut, tarOut.seconds, 0);
    const Measure oursOut =
        runShell(harness + " extract --in " + work + "/out/ours" + std::to_string(cores) +
                 "/a --dest " + work + "/x-ours --password-file " + work + "/password > /dev/null");
    report("extract: ours", oursOut, tarOut.seconds, 0);
    const int same = std::system(("diff -r " + tree + " " + work + "/x-ours/ > /dev/null").c_str());
    std::printf("extracted tree equal: %s\n", same == 0 ? "yes" : "NO");
    std::system(("rm -rf " + work).c_str());
    return 0;
}
