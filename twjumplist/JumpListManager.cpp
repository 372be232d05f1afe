/*
 * Collects an application's path, id, name and tasks as UTF-16 and turns them into a desktop entry
 * whose actions are the tasks. The setters only store; BuildDesktopEntry makes the text from what
 * is stored without checking it, and Commit does the checks before it builds and writes. Values
 * have to be set and tasks added before Commit, and Clear makes the object ready for another list.
 */
#include "twjumplist/JumpListManager.h"

#include "twjumplist/Utf8ToWide.h"
#include "vanto/core/String.h"
#include "vanto/win32/CommandLine.h"
#include "vanto/win32/DesktopEntries.h"
#include "vanto/win32/OwnFiles.h"
#include "vanto/win32/ProgramResources.h"

namespace twjumplist {
namespace {

// The size of the suite's icon that the desktop entry names.
constexpr std::int32_t kIconSize = 32;

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

// The program followed by the task's arguments, as the program would get them.
std::vector<std::string> taskWords(const std::string& program, const std::u16string& argument) {
    // The program stays one word even when its path has blanks; only the argument text is split.
    // The arguments "/a b" give three words: the program, "/a" and "b".
    std::vector<std::string> words{program};
    for (const std::u16string& word : vanto::win32::splitArguments(argument)) {
        words.push_back(utf8(word));
    }
    return words;
}

}  // namespace

void CJumpListManager::Clear() {
    m_path.clear();
    m_appModelId.clear();
    m_shortcutName.clear();
    m_tasks.clear();
}

void CJumpListManager::SetAppValues(const char* path, const char* appModelId) {
    m_path = utf8ToWide(path);
    m_appModelId = utf8ToWide(appModelId);
}

void CJumpListManager::SetShortcutName(const char* shortcutName) {
    m_shortcutName = utf8ToWide(shortcutName);
}

// Tasks are appended and not checked for duplicates; their order decides the action numbers.
void CJumpListManager::AddTask(const char* title, const char* description, const char* argument,
                               std::int32_t iconIndex) {
    m_tasks.push_back(
        JumpListTask{utf8ToWide(title), utf8ToWide(description), utf8ToWide(argument), iconIndex});
}

// The shortcut name is not asked for, because the id can replace it.
bool CJumpListManager::HasSomethingToApply() const {
    return !m_appModelId.empty() && !m_path.empty() && !m_tasks.empty();
}

std::string CJumpListManager::BuildDesktopEntry() const {
    using vanto::win32::desktopEntryString;
    const std::string path = utf8(m_path);
    const std::string id = utf8(m_appModelId);
    const std::string name = m_shortcutName.empty() ? id : utf8(m_shortcutName);
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + desktopEntryString(name) + "\n";
    text += "Exec=" + vanto::win32::desktopExecLine({path}) + "\n";
    const std::string icon = vanto::win32::programIconFile(path, kIconSize);
    if (!icon.empty()) {
        text += "Icon=" + desktopEntryString(icon) + "\n";
    }
    // Desktops use this value to match a running window to its entry, so it is the id and not the
    // shown name.
    text += "StartupWMClass=" + desktopEntryString(id) + "\n";
    text += "Actions=";
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        // These ids must equal those in the group headers below, so both loops count from 1: two
        // tasks give "task-1;task-2;".
        text += "task-" + std::to_string(i + 1) + ";";
    }
    text += "\n";
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        const JumpListTask& task = m_tasks[i];
        const std::u16string& shown = task.description.empty() ? task.title : task.description;
        text += "\n[Desktop Action task-" + std::to_string(i + 1) + "]\n";
        text += "Name=" + desktopEntryString(utf8(shown)) + "\n";
        text += "Exec=" + vanto::win32::desktopExecLine(taskWords(path, task.argument)) + "\n";
    }
    return text;
}

bool CJumpListManager::Commit() {
    if (!HasSomethingToApply()) {
        return false;
    }
    const std::string id = utf8(m_appModelId);
    // The id becomes the file's name, so it is checked before anything is built or written.
    if (!vanto::win32::isAbsoluteExecutable(utf8(m_path)) || !vanto::win32::isDesktopFileId(id)) {
        return false;
    }
    return vanto::win32::writeUserDesktopEntry(id, BuildDesktopEntry());
}

}  // namespace twjumplist
