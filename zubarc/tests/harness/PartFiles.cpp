#include "PartFiles.h"

#include <unistd.h>

#include <cstdio>

namespace zubarc::harness {

std::string partFileName(const std::string& prefix, int part) {
    char number[16];
    std::snprintf(number, sizeof number, ".%03d", part);
    return prefix + number + ".zubbak";
}

int countPartFiles(const std::string& prefix) {
    int count = 0;
    while (access(partFileName(prefix, count).c_str(), R_OK) == 0) {
        ++count;
    }
    return count;
}

void PartFileSource::beginPart(std::int64_t maxPartLength) {
    // Each part is its own file; a fresh stream keeps the part numbers of the file layer
    // independent of the order in which parts are opened.
    m_file = std::make_unique<CWin32MultiPartFileStream>();
    m_file->setPart(partFileName(m_prefix, m_next), true, kMagicLength, -1);
    m_file->beginPart(maxPartLength);
    m_current = m_next;
    ++m_next;
}

}  // namespace zubarc::harness
