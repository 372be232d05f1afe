/*
 * Turns the kernel's text of memory mappings into tables of ranges and modules and answers address
 * queries from them. Load hands its descriptor to LoadFrom, which, like Parse, clears the tables,
 * cuts the input into lines for addLine and runs collectModules once the ranges are complete. The
 * path strings of ranges and modules point into m_paths, so they hold only until the next load.
 * The queries scan the tables in stored order, and ReadableUntil and NextReadable need the ranges
 * to ascend by address.
 */
#include "kelvad/support/ProcessMaps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// The value of one digit, or -1 for another character, which is what ends the loop in readHex.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads hexadecimal digits from text[at]; false when there is none.
bool readHex(const char* text, std::size_t length, std::size_t& at, std::uint64_t& value) {
    value = 0;
    const std::size_t first = at;
    while (at < length && hexValue(text[at]) >= 0) {
        // Each digit moves the earlier ones up four bits: "7f" gives 7, then 7 * 16 + 15 = 127.
        value = value * 16 + static_cast<std::uint64_t>(hexValue(text[at]));
        ++at;
    }
    return at > first;
}

// Leaves at on the first character of the next field, or on length when the line ends first.
void skipField(const char* text, std::size_t length, std::size_t& at) {
    while (at < length && !isSpace(text[at])) {
        ++at;
    }
    while (at < length && isSpace(text[at])) {
        ++at;
    }
}

// Points into the given string: "/usr/lib/libc.so" gives "libc.so", and a path without a slash
// comes back whole.
const char* baseName(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/') {
            name = c + 1;
        }
    }
    return name;
}

// Compares the characters, not the pointers, because addLine stores a separate copy of the path
// for each range.
bool samePath(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace

// Resetting the counts is enough: later loads overwrite the old entries.
void CProcessMaps::clear() {
    m_rangeCount = 0;
    m_moduleCount = 0;
    m_pathUsed = 0;
    m_lineUsed = 0;
}

bool CProcessMaps::Load() {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A failed open leaves an empty map, not the one of an earlier load.
        clear();
        return false;
    }
    LoadFrom(fd);
    ::close(fd);
    return true;
}

void CProcessMaps::LoadFrom(int fd) {
    clear();
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        for (ssize_t i = 0; i < count; ++i) {
            // A line may span two chunks, so it gathers in m_line across reads. Characters beyond
            // kLineBytes are dropped, which shortens the line's tail.
            if (chunk[i] == '\n') {
                addLine(m_line, m_lineUsed);
                m_lineUsed = 0;
            } else if (m_lineUsed < kLineBytes) {
                m_line[m_lineUsed++] = chunk[i];
            }
        }
    }
    // The last line may lack its line feed.
    if (m_lineUsed > 0) {
        addLine(m_line, m_lineUsed);
        m_lineUsed = 0;
    }
    collectModules();
}

void CProcessMaps::Parse(const char* text, std::size_t length) {
    clear();
    std::size_t lineStart = 0;
    // Running up to length itself closes a last line without a line feed; text[length] is never
    // read.
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\n') {
            if (i > lineStart) {
                addLine(text + lineStart, i - lineStart);
            }
            lineStart = i + 1;
        }
    }
    collectModules();
}

// "start-end perms offset dev inode   path"
void CProcessMaps::addLine(const char* line, std::size_t length) {
    if (m_rangeCount >= kMaxRanges) {
        return;
    }
    SMapRange range;
    std::size_t at = 0;
    if (!readHex(line, length, at, range.start) || at >= length || line[at] != '-') {
        return;
    }
    ++at;
    // Empty and reversed ranges are dropped, so each stored range holds at least one byte.
    if (!readHex(line, length, at, range.end) || range.end <= range.start) {
        return;
    }
    while (at < length && isSpace(line[at])) {
        ++at;
    }
    // The four permission characters, such as "r-xp", must be there before positions 0 and 2 are
    // read.
    if (at + 4 > length) {
        return;
    }
    range.readable = line[at] == 'r';
    range.executable = line[at + 2] == 'x';
    skipField(line, length, at);  // permissions
    skipField(line, length, at);  // offset
    skipField(line, length, at);  // device
    skipField(line, length, at);  // inode
    const std::size_t pathLength = length - at;
    // The extra byte is for the terminator. When the path store is full, the range is still kept
    // with its empty default path, so readability queries still see it.
    if (pathLength > 0 && m_pathUsed + pathLength + 1 <= kPathBytes) {
        char* const path = m_paths + m_pathUsed;
        for (std::size_t i = 0; i < pathLength; ++i) {
            path[i] = line[at + i];
        }
        path[pathLength] = '\0';
        m_pathUsed += pathLength + 1;
        range.path = path;
    }
    m_ranges[m_rangeCount++] = range;
}

// Neighbouring mappings of one file form a module when one of them runs code; the kernel's
// own code page ("[vdso]") counts too.
void CProcessMaps::collectModules() {
    m_moduleCount = 0;
    std::size_t i = 0;
    while (i < m_rangeCount && m_moduleCount < kMaxModules) {
        const char* const path = m_ranges[i].path;
        std::size_t last = i;
        bool executable = m_ranges[i].executable;
        // Mappings 1000-2000 "r--p" and 2000-5000 "r-xp" of one file become a single module
        // 1000-5000.
        while (last + 1 < m_rangeCount && samePath(m_ranges[last + 1].path, path)) {
            ++last;
            executable = executable || m_ranges[last].executable;
        }
        const bool named = path[0] == '/' || samePath(path, "[vdso]");
        if (named && executable) {
            SCrashModule& module = m_modules[m_moduleCount++];
            module.path = path;
            module.name = baseName(path);
            module.base = m_ranges[i].start;
            module.end = m_ranges[last].end;
        }
        i = last + 1;
    }
}

const SCrashModule* CProcessMaps::FindModule(std::uint64_t address) const {
    for (std::size_t i = 0; i < m_moduleCount; ++i) {
        if (m_modules[i].base <= address && address < m_modules[i].end) {
            return &m_modules[i];
        }
    }
    return nullptr;
}

std::uint64_t CProcessMaps::ReadableUntil(std::uint64_t address) const {
    // With readable ranges 1000-2000, 2000-3000 and 4000-5000, address 1800 moves to 2000, then
    // 3000, and stops at the gap.
    std::uint64_t at = address;
    // The ranges come in address order: walk them while they cover the bytes without a gap.
    for (std::size_t i = 0; i < m_rangeCount; ++i) {
        const SMapRange& range = m_ranges[i];
        if (range.end <= at) {
            continue;
        }
        if (range.start > at || !range.readable) {
            break;
        }
        at = range.end;
    }
    return at;
}

std::uint64_t CProcessMaps::NextReadable(std::uint64_t address) const {
    for (std::size_t i = 0; i < m_rangeCount; ++i) {
        const SMapRange& range = m_ranges[i];
        if (range.readable && range.end > address) {
            return range.start > address ? range.start : address;
        }
    }
    return 0;
}

bool CProcessMaps::IsReadable(std::uint64_t address, std::size_t length) const {
    // A sum that wraps past the top of the address space ends below address and is refused; a zero
    // length always passes.
    const std::uint64_t end = address + length;
    return end >= address && (length == 0 || ReadableUntil(address) >= end);
}
