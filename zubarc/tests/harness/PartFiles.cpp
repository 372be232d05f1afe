#include "PartFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zubarc::harness {

std::string partFileName(const std::string& prefix, int part, PartNaming naming) {
    if (naming.first < 0) {
        return prefix + ".zubbak";
    }
    char number[16];
    std::snprintf(number, sizeof number, ".%03d", part + naming.first);
    return prefix + number + ".zubbak";
}

PartNaming findPartNaming(const std::string& prefix) {
    for (const PartNaming naming : {PartNaming{0}, PartNaming{1}, PartNaming{-1}}) {
        if (access(partFileName(prefix, 0, naming).c_str(), R_OK) == 0) {
            return naming;
        }
    }
    return {};
}

int countPartFiles(const std::string& prefix, PartNaming naming) {
    int count = 0;
    while (access(partFileName(prefix, count, naming).c_str(), R_OK) == 0) {
        ++count;
        if (naming.first < 0) {
            break;
        }
    }
    return count;
}

void finishPendingSet(const std::string& prefix) {
    const std::size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
    CPartSetJournal journal(folder, partSetJournalName(prefix.substr(folder.size()) + ".zubbak"));
    if (const int error = journal.finish(); error != 0) {
        throw std::runtime_error("cannot complete the part set at " + journal.failedName() + ": " +
                                 std::strerror(error));
    }
}

void PartFileSource::beginPart(std::int64_t maxPartLength) {
    // Each part is its own file; a fresh stream keeps the part numbers of the file layer
    // independent of the order in which parts are opened.
    m_file = std::make_unique<CWin32MultiPartFileStream>();
    m_file->setPart(partFileName(m_prefix, m_next, m_naming), true, kMagicLength, -1);
    m_file->beginPart(maxPartLength);
    m_current = m_next;
    ++m_next;
}

}  // namespace zubarc::harness
