#include "twjumplist/JumpListProgram.h"

#include <cstring>

#include <tinyxml.h>

#include "twjumplist/JumpListManager.h"
#include "vanto/win32/OwnFiles.h"

namespace twjumplist {
namespace {

constexpr const char* kRoot = "twnotifyfile";

// The attribute's value; a missing attribute is the empty text.
const char* attributeOf(const TiXmlElement& element, const char* name) {
    const char* const value = element.Attribute(name);
    return value != nullptr ? value : "";
}

std::int32_t iconIndexOf(const TiXmlElement& task) {
    int index = 0;
    if (task.QueryIntAttribute("iconindex", &index) != TIXML_SUCCESS) {
        index = 0;
    }
    return index;
}

// The tasks start at the first "task" element; every following sibling that is an element is
// a task whatever its name, and the first sibling that is no element ends the list.
void readTasks(const TiXmlElement& tasks, CJumpListManager& manager) {
    const TiXmlNode* node = tasks.FirstChildElement("task");
    while (node != nullptr) {
        const TiXmlElement* const task = node->ToElement();
        if (task == nullptr) {
            break;
        }
        manager.AddTask(attributeOf(*task, "title"), attributeOf(*task, "description"),
                        attributeOf(*task, "argument"), iconIndexOf(*task));
        node = node->NextSibling();
    }
}

}  // namespace

void readJumpListSection(const TiXmlElement& section, CJumpListManager& manager) {
    if (const TiXmlElement* const values = section.FirstChildElement("appvalues")) {
        manager.SetAppValues(attributeOf(*values, "path"), attributeOf(*values, "appmodelid"));
        manager.SetShortcutName(attributeOf(*values, "shortcutname"));
    }
    if (const TiXmlElement* const tasks = section.FirstChildElement("tasks")) {
        readTasks(*tasks, manager);
    }
}

bool applyJumpListSection(const TiXmlElement& root) {
    const TiXmlElement* const section = root.FirstChildElement("updatejumplistsection");
    if (section == nullptr) {
        return true;
    }
    CJumpListManager manager;
    manager.Clear();
    readJumpListSection(*section, manager);
    if (!manager.HasSomethingToApply()) {
        return true;
    }
    return manager.Commit();
}

int main(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        return kExitArgumentCount;
    }
    std::string content;
    if (vanto::win32::readOwnFile(arguments.front(), content) !=
        vanto::win32::EOwnFileRead::kRead) {
        return kExitCannotOpen;
    }
    TiXmlDocument document;
    // What decides is the root element, not whether the whole text parsed.
    document.Parse(content.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* const root = document.FirstChildElement();
    if (root == nullptr || std::strcmp(root->Value(), kRoot) != 0) {
        return kExitNoRoot;
    }
    return applyJumpListSection(*root) ? kExitDone : kExitNotApplied;
}

}  // namespace twjumplist
