/*
 * Turns a flat list of process ids, parent ids and names into XML nested by parent, after an
 * optional cut down to one process and what it started. The vector m_entries is the only state;
 * the tree itself exists only while ToXmlText runs, which picks the roots and lets AddChildren
 * recurse below each of them. One flag per entry, shared by both, keeps an entry from being
 * printed twice. Id 0 gets special care in the filter and the printer, because the idle process is
 * its own parent.
 */
#include "kelvad/statistics/ProcessTree.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/ProcessInformation.h"
#include "vanto/core/SystemInformation.h"

namespace {

TiXmlElement processElement(const char* tag, const CProcessTree::ProcessEntry& entry) {
    TiXmlElement element(tag);
    element.SetAttribute("id", std::to_string(entry.processId).c_str());
    element.SetAttribute("pid", std::to_string(entry.parentProcessId).c_str());
    return element;
}

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

}  // namespace

CProcessTree::CProcessTree() {
    Refresh();
}

CProcessTree::CProcessTree(std::vector<ProcessEntry> entries) : m_entries(std::move(entries)) {}

void CProcessTree::Refresh() {
    // Emptied before the query, so that each early return below leaves an empty snapshot and not
    // the previous one.
    m_entries.clear();
    const auto& system = vanto::getSystemInformation();
    if (!system) {
        return;
    }
    vanto::P<vanto::IArray> processes;
    try {
        system->getProcesses(processes);
    } catch (const std::exception&) {
        return;
    }
    for (std::int32_t i = 0; processes && i < processes->getCount(); ++i) {
        const auto* process = vanto::interfaceCast<vanto::IProcessInformation>(processes->get(i));
        if (process != nullptr) {
            m_entries.push_back({static_cast<std::uint32_t>(process->getProcessId()),
                                 static_cast<std::uint32_t>(process->getParentProcessId()),
                                 process->getFileName().toStdU16String()});
        }
    }
}

void CProcessTree::KeepProcessAndDescendants(std::uint32_t processId) {
    std::set<std::uint32_t> kept;
    if (std::any_of(m_entries.begin(), m_entries.end(), [processId](const ProcessEntry& entry) {
            return entry.processId == processId;
        })) {
        kept.insert(processId);
    }
    // A child may come before its parent in the snapshot: repeat until nothing more is added.
    for (bool added = !kept.empty(); added;) {
        added = false;
        for (const ProcessEntry& entry : m_entries) {
            // The insert reports false for an id already kept, so processes that name each other
            // as parent cannot keep the passes going. With 330 (under 320) listed before 320
            // (under 300) and 300 kept, the first pass adds 320, the second 330, and the third
            // adds nothing and ends the loop.
            if (entry.processId != 0 && kept.contains(entry.parentProcessId) &&
                kept.insert(entry.processId).second) {
                added = true;
            }
        }
    }
    std::erase_if(m_entries,
                  [&kept](const ProcessEntry& entry) { return !kept.contains(entry.processId); });
}

void CProcessTree::AddChildren(TiXmlElement& element, std::uint32_t processId,
                               std::vector<bool>& placed) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ProcessEntry& entry = m_entries[i];
        // A snapshot that names one id twice could lead back here; every entry is placed once.
        if (entry.parentProcessId != processId || entry.processId == 0 || placed[i]) {
            continue;
        }
        placed[i] = true;
        TiXmlElement child = processElement("process", entry);
        child.SetAttribute("name", utf8(entry.name).c_str());
        AddChildren(child, entry.processId, placed);
        // InsertEndChild stores a copy, so the child's whole subtree has to be in place before
        // this call.
        element.InsertEndChild(child);
    }
}

std::string CProcessTree::ToXmlText() const {
    TiXmlDocument document;
    TiXmlElement root("system-info");
    std::set<std::uint32_t> ids;
    for (const ProcessEntry& entry : m_entries) {
        ids.insert(entry.processId);
    }
    std::vector<bool> placed(m_entries.size(), false);
    bool anyRoot = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ProcessEntry& entry = m_entries[i];
        // The idle process names itself as parent, and that id is in the snapshot; without this
        // exception it would never count as a root.
        const bool idle = entry.processId == 0 && entry.parentProcessId == 0;
        if (placed[i] || (!idle && ids.contains(entry.parentProcessId))) {
            continue;
        }
        anyRoot = true;
        placed[i] = true;
        TiXmlElement element = processElement("process", entry);
        element.SetAttribute("name", utf8(entry.name).c_str());
        AddChildren(element, entry.processId, placed);
        root.InsertEndChild(element);
    }
    // Reached without a root when the snapshot is empty or each entry's parent is in it, as with 5
    // under 7 and 7 under 5.
    if (!anyRoot) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            TiXmlElement element = processElement("process2", m_entries[i]);
            element.SetAttribute("nr", static_cast<int>(i));
            element.SetAttribute("name", utf8(m_entries[i].name).c_str());
            root.InsertEndChild(element);
        }
    }
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.Str();
}
