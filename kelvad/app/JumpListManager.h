#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kelvad/app/TWNotify.h"

// The main program's side of the jump list: the quick tasks, written into the transfer file
// and handed to the helper "twjumplist", which makes them the actions of the suite's desktop
// entry. Built once per start by the GUI start sequence.
class CJumpListManager : public CTWNotify {
public:
    static constexpr const char* kHelperName = "twjumplist";

    // Whether a feature of the build's set is on (the authoring task needs 23 or 24).
    using FeatureTest = std::function<bool(std::uint32_t)>;

    CJumpListManager(SPlaces places, FeatureTest isFeatureEnabled);

    // Every desktop here shows a desktop entry's actions.
    bool IsSupported() override { return true; }

    // Appends one "task" with "title", "description", "argument" and "iconindex".
    void AddTask(TiXmlElement& tasks, const std::u16string& title,
                 const std::u16string& description, const std::u16string& argument,
                 std::int32_t iconIndex);
    // Builds the jump-list document with the tasks in the current language and writes it into
    // the transfer file; its path, empty on any failure.
    std::u16string BuildTasks();
    // BuildTasks, then starts the helper with the file's path as its one argument; false when
    // no file was written.
    bool Update();
    // True without doing anything when the application id is empty or the system has no jump
    // list; else Update's result.
    bool UpdateIfSupported();

private:
    FeatureTest m_isFeatureEnabled;
};
