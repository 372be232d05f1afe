#pragma once
// Items made from the local file system. The Win32-named classes keep their names and work on
// POSIX paths: times come from statx (creation = birth time, else change time), attributes
// are mapped to the Windows bits, and a "Stnd"/"Posx" block keeps mode, owner and group.
// A symbolic link is a file item with the link bit whose data is the link's target.

#include "zubarc/ArchiveItem.h"

#include <string>

namespace zubarc {

constexpr std::uint32_t kAttrReadOnly = 0x01;
constexpr std::uint32_t kAttrHidden = 0x02;
constexpr std::uint32_t kAttrDirectory = 0x10;
constexpr std::uint32_t kAttrArchive = 0x20;
constexpr std::uint32_t kAttrReparsePoint = 0x400;
constexpr std::uint32_t kNoSddl = 0xFFFFFFFF;

constexpr ChunkId kBlockStandard = chunkId("Stnd");
constexpr ChunkId kBlockWindows = chunkId("Wind");
constexpr ChunkId kBlockPosix = chunkId("Posx");

// Seconds and nanoseconds since 1970 to ns since 1900; times before 1900 are 0.
std::uint64_t unixTimeToArchiveTime(std::int64_t seconds, std::uint32_t nanoseconds);
// Windows 100-ns ticks since 1601 to ns since 1900 (data made on Windows).
std::uint64_t fileTimeToArchiveTime(std::uint64_t ticks);
// ns since 1900 back to seconds and nanoseconds since 1970.
void archiveTimeToUnix(std::uint64_t time, std::int64_t& seconds, std::uint32_t& nanoseconds);

ExtraDataEntry makeWindowsExtraBlock(std::uint32_t attributes, const char* sddl);
ExtraDataEntry makePosixExtraBlock(std::uint32_t mode, std::uint32_t uid, std::uint32_t gid);
// The long-path rule of Windows paths (pure text rewriting for Windows-made data).
std::wstring toLongPath(const std::wstring& path);

// Attributes and POSIX facts of an item, when its extra data has them.
struct ItemFacts {
    std::uint32_t attributes = 0;
    bool hasMode = false;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
};
ItemFacts readItemFacts(const CExtraDataList& extra);

class CWin32FileArchiveItem : public CArchiveItemBase {
public:
    CWin32FileArchiveItem(std::string path, std::string archiveName);
    IStream* createStream() override;
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
    std::string m_linkTarget;
    bool m_isLink = false;
};

class CWin32FolderArchiveItem : public CArchiveItemBase {
public:
    CWin32FolderArchiveItem(std::string path, std::string archiveName);
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace zubarc
