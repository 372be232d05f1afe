#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/ProcessInformation.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

class CProcessInformation : public CObject, public IProcessInformation {
public:
    CProcessInformation(std::int32_t processId, std::int32_t parentProcessId,
                        const String& fileName)
        : m_processId(processId), m_parentProcessId(parentProcessId), m_fileName(fileName) {}

    std::int32_t getProcessId() const override { return m_processId; }
    std::int32_t getParentProcessId() const override { return m_parentProcessId; }
    String getFileName() const override { return m_fileName; }

private:
    std::int32_t m_processId;
    std::int32_t m_parentProcessId;
    String m_fileName;
};

P<IProcessInformation> createProcessInformation(std::int32_t processId,
                                                std::int32_t parentProcessId,
                                                const String& fileName);

// The processes running now, in the order of their ids, read from /proc. The file name is
// the name of the program file when the process's executable may be read, else the name of
// its first argument, else the kernel's short name of the process. A process that ends
// while the list is read is left out.
std::vector<P<IProcessInformation>> snapshotProcesses();

// The parent id and the short name of a process from the text of /proc/<id>/stat; false
// when the text has not that form.
bool parseProcessStat(std::string_view stat, std::int32_t& parentProcessId, String& shortName);

}  // namespace vanto::win32
