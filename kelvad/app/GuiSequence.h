#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One step of the GUI's start, run or tear-down: its number in the fixed order and its work.
// A start step answers false to end the start; the answers of the run and tear-down steps are
// not used.
struct SGuiStep {
    int number;
    const char* name;
    std::function<bool()> run;
};

// The GUI's whole life in its fixed order: the start steps, the run (the main window's modal
// loop) and the tear-down steps.
struct SGuiSequence {
    std::vector<SGuiStep> start;
    SGuiStep run;
    std::vector<SGuiStep> tearDown;
};

// Runs the sequence on the GUI thread: the start steps in order, each announced by a trace
// line; the first that answers false ends it with 1 (nothing is torn down: the process ends
// right after). Then the run step, then every tear-down step in order, and 0. An exception of a
// step passes to the caller and nothing after that step runs.
int runGuiSequence(const SGuiSequence& sequence);

// The folder of the temporary files of a run: the caching folder the user set, else the
// suite's folder in the user's cache ($XDG_CACHE_HOME/tarnwell, ~/.cache/tarnwell without it).
// Never empty, so that a leftover sweep can never run in the current folder.
std::string temporaryFilesFolder(const std::string& cachingFolder);
