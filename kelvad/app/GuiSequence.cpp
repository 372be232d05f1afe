/*
 * Runs a table of start, run and tear-down steps one after another, and picks the folder for
 * temporary files; neither function keeps state between calls.
 */
#include "kelvad/app/GuiSequence.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kelvad/app/AppTrace.h"
#include "kelvad/app/StartSplash.h"

namespace {

void traceStep(const char* phase, const SGuiStep& step) {
    // A null name becomes an empty text, because a std::string must not be built from a null
    // pointer.
    const std::string comment =
        std::string(phase) + " " + std::to_string(step.number) + " " + (step.name ? step.name : "");
    KELVAD_TRACE(comment.c_str());
}

}  // namespace

int runGuiSequence(const SGuiSequence& sequence) {
    for (const SGuiStep& step : sequence.start) {
        // The splash fades in while the start works: each step lets it draw its due step.
        pumpStartSplash();
        traceStep("start", step);
        if (!step.run()) {
            return 1;
        }
    }
    pumpStartSplash();
    traceStep("run", sequence.run);
    sequence.run.run();
    for (const SGuiStep& step : sequence.tearDown) {
        traceStep("tear-down", step);
        step.run();
    }
    return 0;
}

std::string temporaryFilesFolder(const std::string& cachingFolder) {
    if (!cachingFolder.empty()) {
        return cachingFolder;
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path base;
    // Only an absolute path counts: a relative one would tie the result to the current folder.
    if (cache && *cache == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty the result is "/tmp/.cache/tarnwell/".
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".cache";
    }
    return (base / "tarnwell").string() + "/";
}
