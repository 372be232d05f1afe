/*
 * Turns an archive item's extra data blocks and times into plain values, and those values into the
 * mode and times for system calls. readRestoreMetadata checks each block's size before it reads a
 * field, and throws on a damaged one. The mode functions then work on its result alone, falling
 * back to the process's umask when the item brought no mode.
 */
#include "kelvad/backup/RestoreMetadata.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "zubarc/ArchiveItem.h"
#include "zubarc/Error.h"
#include "zubarc/FileItems.h"

namespace {

[[noreturn]] void damaged() {
    throw zubarc::CError(zubarc::kCorrupt, "");
}

mode_t readUmask() {
    // The kernel names it in the process status; reading it through umask() would change it
    // for a moment under every other thread.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is octal text after white space, which stoul skips: "0022" gives 022.
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
        }
    }
    return 022;
}

}  // namespace

SRestoreMetadata readRestoreMetadata(const zubarc::IArchiveItemInfo& item) {
    SRestoreMetadata metadata;
    metadata.lastWriteTime = item.getLastWriteTime();
    metadata.lastAccessTime = item.getLastAccessTime();
    const zubarc::CExtraDataList& extra = item.getExtraData();
    if (const zubarc::ExtraDataEntry* windows =
            extra.find(zubarc::kBlockStandard, zubarc::kBlockWindows)) {
        if (windows->data.size() < 8) {
            damaged();
        }
        const std::uint32_t attributes = zubarc::loadU32(windows->data.data());
        const std::uint32_t textLength = zubarc::loadU32(windows->data.data() + 4);
        // kNoSddl means there is no text, so no length is checked. Otherwise the text must fit
        // behind the 8 header bytes: a block of 20 bytes allows at most 12.
        if (textLength != zubarc::kNoSddl &&
            (static_cast<std::int32_t>(textLength) < 0 ||
             windows->data.size() < static_cast<std::size_t>(textLength) + 8)) {
            damaged();
        }
        // The mask drops the link bit (0x400), so the link test below needs the unmasked
        // attributes.
        metadata.attributes = attributes & SRestoreMetadata::kAttributeMask;
        metadata.link =
            item.getKind() == zubarc::kItemFile && (attributes & SRestoreMetadata::kLink) != 0;
    }
    if (const zubarc::ExtraDataEntry* posix =
            extra.find(zubarc::kBlockStandard, zubarc::kBlockPosix)) {
        if (posix->data.size() < 12) {
            damaged();
        }
        metadata.hasMode = true;
        metadata.mode = zubarc::loadU32(posix->data.data()) & 07777;
    }
    return metadata;
}

mode_t processUmask() {
    // Initialised once even when threads call together; a later change of the umask goes
    // unnoticed.
    static const mode_t mask = readUmask();
    return mask;
}

mode_t restoreFileMode(const SRestoreMetadata& metadata) {
    mode_t mode = metadata.hasMode ? static_cast<mode_t>(metadata.mode & 0777)
                                   : static_cast<mode_t>(0666 & ~processUmask());
    // Applies to archived modes too: 0755 becomes 0555.
    if ((metadata.attributes & SRestoreMetadata::kReadOnly) != 0) {
        mode &= static_cast<mode_t>(~0222);
    }
    return mode;
}

mode_t restoreFolderMode(const SRestoreMetadata& metadata) {
    // A Windows folder's read-only bit only marks a customised folder; it keeps its write bits.
    return metadata.hasMode ? static_cast<mode_t>(metadata.mode & 0777)
                            : static_cast<mode_t>(0777 & ~processUmask());
}

timespec restoreTimespec(std::uint64_t archiveTime) {
    if (archiveTime == 0) {
        // UTIME_OMIT works from the nanoseconds field; the seconds are then ignored.
        return timespec{0, UTIME_OMIT};
    }
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    zubarc::archiveTimeToUnix(archiveTime, seconds, nanoseconds);
    return timespec{static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
}
