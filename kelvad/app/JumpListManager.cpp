/*
 * Turns a fixed table of quick tasks into an XML document, has it written to a file and starts a
 * helper program with that file's path. UpdateIfSupported is the guarded way in: it calls Update,
 * which calls BuildTasks and goes on only when the path is not empty. The texts are looked up anew
 * on each build, so the language has to be ready before then.
 */
#include "kelvad/app/JumpListManager.h"

#include <array>
#include <exception>

#include <tinyxml.h>

#include "kelvad/app/FeatureSet.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/DesktopOpen.h"

namespace {

// Each text is a pair: the lookup key and the English text that is passed along with it.
struct SQuickTask {
    const char16_t* argument;
    const char16_t* titleKey;
    const char16_t* title;
    const char16_t* descriptionKey;
    const char16_t* description;
    bool needsAuthoring;
};

// The copy task takes its description from the authoring group's key.
constexpr std::array<SQuickTask, 6> kQuickTasks = {{
    {u"-datacd -emptyproject", u"JumpList.DataDisc.Title", u"New data disc",
     u"JumpList.DataDisc.Description", u"Start new data disc", false},
    {u"-audiocd -emptyproject", u"JumpList.AudioDisc.Title", u"New audio disc",
     u"JumpList.AudioDisc.Description", u"Start audio disc", false},
    {u"-authoring -emptyproject", u"JumpList.Authoring.Title", u"Authoring",
     u"JumpList.Authoring.Description", u"Create movie/slideshow disc", true},
    {u"-covereditor -emptyproject", u"JumpList.Covereditor.Title", u"Covereditor",
     u"JumpList.Covereditor.Description", u"Design and print covers", false},
    {u"-autoplay -copy", u"JumpList.Copy.Title", u"Copy disc", u"JumpList.Authoring.Copy",
     u"Copy disc", false},
    {u"-autoplay -rip", u"JumpList.Rip.Title", u"Rip", u"JumpList.Rip.Description", u"Rip audio cd",
     false},
}};

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

}  // namespace

CJumpListManager::CJumpListManager(SPlaces places, FeatureTest isFeatureEnabled)
    : CTWNotify(std::move(places)), m_isFeatureEnabled(std::move(isFeatureEnabled)) {}

void CJumpListManager::AddTask(TiXmlElement& tasks, const std::u16string& title,
                               const std::u16string& description, const std::u16string& argument,
                               std::int32_t iconIndex) {
    TiXmlElement task("task");
    task.SetAttribute("title", utf8(title));
    task.SetAttribute("description", utf8(description));
    task.SetAttribute("argument", utf8(argument));
    task.SetAttribute("iconindex", iconIndex);
    tasks.InsertEndChild(task);
}

std::u16string CJumpListManager::BuildTasks() {
    try {
        TiXmlDocument document;
        TiXmlElement root("twnotifyfile");
        TiXmlElement section("updatejumplistsection");
        WriteAppValues(section);
        TiXmlElement tasks("tasks");
        // An empty feature test counts as "off"; calling it would throw std::bad_function_call.
        // With both features off, five of the six table rows are written.
        const bool authoring = m_isFeatureEnabled && (m_isFeatureEnabled(Feature::kAuthoringAll) ||
                                                      m_isFeatureEnabled(Feature::kAuthoring));
        for (const SQuickTask& task : kQuickTasks) {
            if (task.needsAuthoring && !authoring) {
                continue;
            }
            AddTask(tasks, localized(task.titleKey, task.title),
                    localized(task.descriptionKey, task.description), task.argument, 0);
        }
        // InsertEndChild stores a copy of the element, so the tree has to be closed from the
        // inside out: a task added to "tasks" after this line would not reach the document.
        section.InsertEndChild(tasks);
        root.InsertEndChild(section);
        document.InsertEndChild(root);
        return WriteTempFile(document, false);
    } catch (const std::exception&) {
        // The empty path is the failure signal: Update sees it and does not start the helper.
        return {};
    }
}

bool CJumpListManager::Update() {
    const std::u16string path = BuildTasks();
    // Quoted so that the path reaches the helper as its one argument, whatever it holds.
    return !path.empty() && StartHelper(vanto::win32::quoteArgument(path), kHelperName);
}

bool CJumpListManager::UpdateIfSupported() {
    // Having nothing to do counts as success, so false is left for an update that was tried and
    // failed.
    if (GetAppModelId().empty() || !IsSupported()) {
        return true;
    }
    return Update();
}
