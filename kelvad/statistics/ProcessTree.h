#pragma once
// A snapshot of the running processes, written as XML with every process nested under its
// parent (the run report's system information "processes").

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// Holds its own snapshot and shares nothing: any thread may make one and use it. Raises
// nothing; a failing process query leaves the snapshot empty.
class CProcessTree {
public:
    struct ProcessEntry {
        std::uint32_t processId = 0;
        std::uint32_t parentProcessId = 0;
        // The program's file name.
        std::u16string name;
    };

    // A snapshot of the processes running now.
    CProcessTree();
    // A given snapshot, in its order.
    explicit CProcessTree(std::vector<ProcessEntry> entries);

    // Replaces the snapshot with the processes running now, in the system's order.
    void Refresh();
    const std::vector<ProcessEntry>& GetEntries() const { return m_entries; }
    // Keeps the process of the id and the processes started below it (children, their
    // children, ...), in their order; the others leave the snapshot. Without that process in
    // the snapshot nothing is kept.
    void KeepProcessAndDescendants(std::uint32_t processId);

    // "system-info" with one "process" element (id, pid, name) per root and its descendants
    // nested by parent; roots are the idle process (0 under 0) and every process whose parent
    // is not in the snapshot. Without any root, a flat list of "process2" elements (id, pid,
    // nr, name). Printed with tabs and "\n", without a declaration; UTF-8.
    std::string ToXmlText() const;

private:
    void AddChildren(TiXmlElement& element, std::uint32_t processId,
                     std::vector<bool>& placed) const;

    std::vector<ProcessEntry> m_entries;
};
