#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twjumplist {

// One quick task of the jump list.
struct JumpListTask {
    std::u16string title;
    // What the desktop shows as the task's name.
    std::u16string description;
    // The arguments of the program, one text split as a Windows program's command line is.
    std::u16string argument;
    // Read from the file; desktop actions carry no icon of their own.
    std::int32_t iconIndex = 0;
};

// The jump list being built, applied as the actions of the application's desktop entry
// "<application id>.desktop" in the user's applications folder.
class CJumpListManager {
public:
    CJumpListManager() = default;
    virtual ~CJumpListManager() = default;

    // Empties path, application id, shortcut name and tasks.
    void Clear();
    // Path and application id as UTF-8.
    void SetAppValues(const char* path, const char* appModelId);
    // The entry's name (UTF-8); the application id stands in while it is empty.
    void SetShortcutName(const char* shortcutName);
    void AddTask(const char* title, const char* description, const char* argument,
                 std::int32_t iconIndex);

    // False when the application id or the path is empty or there is no task: then there is
    // nothing to apply and Commit touches nothing.
    bool HasSomethingToApply() const;
    // The text of the desktop entry. Each task becomes one action, in order, named by its
    // description (its title when the description is empty), that runs the path with the
    // task's arguments.
    std::string BuildDesktopEntry() const;
    // Writes the desktop entry; true on success. False, touching nothing, when there is nothing
    // to apply, the path is not an absolute executable, the application id cannot name a
    // desktop file, or the file cannot be written (the old entry then stays as it was).
    bool Commit();

    const std::u16string& GetPath() const { return m_path; }
    const std::u16string& GetAppModelId() const { return m_appModelId; }
    const std::vector<JumpListTask>& GetTasks() const { return m_tasks; }

private:
    std::u16string m_path;
    std::u16string m_appModelId;
    std::u16string m_shortcutName;
    std::vector<JumpListTask> m_tasks;
};

}  // namespace twjumplist
