/*
 * Turns files, symbolic links and folders on disk into archive items, and converts times and
 * attributes between their forms on disk and in the archive. Both constructors set kind and name,
 * then let describe add the times and two extra blocks. readItemFacts takes those same blocks
 * apart again, so the block makers and it must agree on the byte layout. File data is opened only
 * in createStream, so a constructed item keeps no descriptor open.
 */
#include "zubarc/FileItems.h"

#include "zubarc/Error.h"
#include "zubarc/FileStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace zubarc {

namespace {

constexpr std::int64_t kSeconds1900To1970 = 2208988800LL;
constexpr std::uint64_t kTicks1601To1900 = 94354848000000000ULL;
// Largest tick count that still fits a signed 64-bit value after the multiplication by 100.
constexpr std::uint64_t kMaxTicks = 92233720368547758ULL;

// A link's target as item data.
class CMemoryStream : public IStream {
public:
    explicit CMemoryStream(std::string data) : m_data(std::move(data)) {}
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_data.size()); }
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(count), m_data.size() - m_position));
        // A null buffer moves the position without copying, which is how skip works.
        if (buffer != nullptr) {
            std::memcpy(buffer, m_data.data() + m_position, static_cast<std::size_t>(n));
        }
        m_position += static_cast<std::size_t>(n);
        return n;
    }
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_position); }
    bool isAtEnd() override { return m_position == m_data.size(); }

private:
    std::string m_data;
    std::size_t m_position = 0;
};

std::uint64_t toArchiveTime(const struct statx_timestamp& time) {
    return unixTimeToArchiveTime(time.tv_sec, time.tv_nsec);
}

// Fills times and extra blocks from statx; false when the object cannot be examined.
bool describe(const std::string& path, CArchiveItemBase& item, const std::string& name,
              struct statx& info) {
    // AT_SYMLINK_NOFOLLOW examines a link itself; without it a link would be recorded with its
    // target's type and times.
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
              &info) != 0) {
        return false;
    }
    item.setCreationTime(
        toArchiveTime((info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_ctime));
    item.setLastWriteTime(toArchiveTime(info.stx_mtime));
    item.setLastAccessTime(toArchiveTime(info.stx_atime));
    std::uint32_t attributes = 0;
    if (S_ISDIR(info.stx_mode)) {
        attributes |= kAttrDirectory;
    } else if (S_ISLNK(info.stx_mode)) {
        attributes |= kAttrReparsePoint;
    } else {
        attributes |= kAttrArchive;
    }
    if ((info.stx_mode & S_IWUSR) == 0) {
        attributes |= kAttrReadOnly;
    }
    // Only the last path component decides: "a/.b" is hidden, "a/.b/c" is not.
    const auto slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!base.empty() && base[0] == '.') {
        attributes |= kAttrHidden;
    }
    item.extraData().add(makeWindowsExtraBlock(attributes, nullptr));
    // The mask drops the file type bits but keeps set-user-ID, set-group-ID and sticky: 0100644
    // becomes 0644.
    item.extraData().add(makePosixExtraBlock(info.stx_mode & 07777, info.stx_uid, info.stx_gid));
    return true;
}

}  // namespace

std::uint64_t unixTimeToArchiveTime(std::int64_t seconds, std::uint32_t nanoseconds) {
    const std::int64_t since1900 = seconds + kSeconds1900To1970;
    // A negative count would wrap to a huge unsigned time.
    if (since1900 < 0) {
        return 0;
    }
    // Nanoseconds count forward even before 1970: half a second before it is -1 s plus 500000000
    // ns, so adding them is right there too.
    return static_cast<std::uint64_t>(since1900) * 1000000000ULL + nanoseconds;
}

std::uint64_t fileTimeToArchiveTime(std::uint64_t ticks) {
    if (ticks < kTicks1601To1900) {
        return 0;
    }
    // The limit is applied before multiplying, as afterwards the value could already have wrapped.
    // The first tick after the start of 1900, 94354848000000001, gives 100.
    return std::min(ticks - kTicks1601To1900, kMaxTicks) * 100;
}

void archiveTimeToUnix(std::uint64_t time, std::int64_t& seconds, std::uint32_t& nanoseconds) {
    // For example 2208988801500000000 gives 1 s and 500000000 ns, and 0 gives -2208988800 s.
    seconds = static_cast<std::int64_t>(time / 1000000000ULL) - kSeconds1900To1970;
    nanoseconds = static_cast<std::uint32_t>(time % 1000000000ULL);
}

// The layout is attributes, text length, then the text without its terminator. A null sddl stores
// kNoSddl as the length and an empty one stores 0; both make 8 bytes, while "abc" makes 11.
ExtraDataEntry makeWindowsExtraBlock(std::uint32_t attributes, const char* sddl) {
    ExtraDataEntry entry{kBlockStandard, kBlockWindows, {}};
    const std::size_t length = sddl != nullptr ? std::strlen(sddl) : 0;
    entry.data.resize(8 + length);
    writeU32(entry.data.data(), attributes);
    writeU32(entry.data.data() + 4, sddl != nullptr ? static_cast<std::uint32_t>(length) : kNoSddl);
    if (length > 0) {
        std::memcpy(entry.data.data() + 8, sddl, length);
    }
    return entry;
}

ExtraDataEntry makePosixExtraBlock(std::uint32_t mode, std::uint32_t uid, std::uint32_t gid) {
    ExtraDataEntry entry{kBlockStandard, kBlockPosix, std::vector<std::uint8_t>(12)};
    writeU32(entry.data.data(), mode);
    writeU32(entry.data.data() + 4, uid);
    writeU32(entry.data.data() + 8, gid);
    return entry;
}

ItemFacts readItemFacts(const CExtraDataList& extra) {
    ItemFacts facts;
    // A missing or short block leaves the defaults in place; hasMode tells a stored mode of 0 from
    // no mode.
    if (const ExtraDataEntry* windows = extra.find(kBlockStandard, kBlockWindows);
        windows != nullptr && windows->data.size() >= 4) {
        facts.attributes = loadU32(windows->data.data());
    }
    if (const ExtraDataEntry* posix = extra.find(kBlockStandard, kBlockPosix);
        posix != nullptr && posix->data.size() >= 12) {
        facts.hasMode = true;
        facts.mode = loadU32(posix->data.data()) & 07777;
        facts.uid = loadU32(posix->data.data() + 4);
        facts.gid = loadU32(posix->data.data() + 8);
    }
    return facts;
}

std::wstring toLongPath(const std::wstring& path) {
    static const std::wstring prefix = L"\\\\?\\";
    if (path.size() < 240 || path.compare(0, prefix.size(), prefix) == 0) {
        return path;
    }
    // One of the two leading backslashes is dropped: \\server\share becomes \\?\UNC\server\share.
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        return prefix + L"UNC" + path.substr(1);
    }
    if (path.size() >= 2 && path[1] == L':') {
        return prefix + path;
    }
    return path;
}

CWin32FileArchiveItem::CWin32FileArchiveItem(std::string path, std::string archiveName)
    : m_path(std::move(path)) {
    setKind(kItemFile);
    setName(archiveName);
    struct statx info {};
    if (!describe(m_path, *this, archiveName, info)) {
        throw CError(kOpenFailed, "CWin32FileArchiveItem: Error opening file.");
    }
    if (S_ISLNK(info.stx_mode)) {
        std::string target(PATH_MAX, '\0');
        // readlink writes no terminator and returns the length, so the string is cut to it before
        // its size becomes the item's size.
        const ssize_t length = readlink(m_path.c_str(), target.data(), target.size());
        if (length < 0) {
            throw CError(kInfoUnavailable,
                         "CWin32FileArchiveItem: Error obtaining file information.");
        }
        target.resize(static_cast<std::size_t>(length));
        m_linkTarget = std::move(target);
        m_isLink = true;
        m_size = m_linkTarget.size();
    } else {
        m_size = info.stx_size;
    }
}

IStream* CWin32FileArchiveItem::createStream() {
    if (m_isLink) {
        return new CMemoryStream(m_linkTarget);
    }
    // The unique_ptr frees the stream if open throws; after release the caller holds the only
    // pointer to it.
    auto stream = std::make_unique<CWin32FileStream>();
    stream->open(m_path);
    return stream.release();
}

CWin32FolderArchiveItem::CWin32FolderArchiveItem(std::string path, std::string archiveName)
    : m_path(std::move(path)) {
    // With a trailing slash the system would follow a link to a folder despite
    // AT_SYMLINK_NOFOLLOW. The size test keeps "/" itself.
    if (m_path.size() > 1 && m_path.back() == '/') {
        m_path.pop_back();
    }
    setKind(kItemFolder);
    setName(std::move(archiveName));
    struct statx info {};
    // archiveName has been moved from by now, so the name is read back from the item.
    if (!describe(m_path, *this, getName(), info)) {
        throw CError(kInfoUnavailable,
                     "CWin32FolderArchiveItem: Error accessing folder information.");
    }
    m_size = 0;
}

}  // namespace zubarc
