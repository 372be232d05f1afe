/*
 * Finds where a disc's data lies, opens the file system there through the engine and reads folders
 * out of it. lastDataSession picks a block range from the disc's facts, openDiscVolume makes a
 * readable session of that range and takes both the volume size and the volume from it, and
 * listFolder walks from the volume's root and copies the entries out as plain values. Nothing is
 * kept here between calls. Failure shows as an empty optional, a null volume, a size of 0 or
 * false; these functions set no last error themselves.
 */
#include "pelk2/DiscVolume.h"

#include <array>

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/DiscWriteSession.h"
#include "vorx/engine/Drive.h"

namespace pelk2 {
namespace {

// The read side's tree choice: the Joliet tree, the ISO 9660 tree standing in when there is
// none.
constexpr int32_t kJolietTree = 0x8;
// The primary volume descriptor: sector 16 of a session, type 1, "CD001", the volume space
// size (little-endian) at byte 80.
constexpr uint64_t kDescriptorSector = 16;
constexpr size_t kVolumeSpaceSize = 80;

// Folds A to Z only, so any other letter, an accented one for instance, has to match exactly.
std::u16string lowered(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

// A directory that gives no enumerator yields an empty list, just as an empty folder does; a null
// child is skipped without ending the walk.
std::vector<vorx::Ref<vorx::INode>> childrenOf(vorx::IDirectory* directory) {
    std::vector<vorx::Ref<vorx::INode>> children;
    directory->Load(vorx::kEnumAll);
    const auto all = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll));
    if (!all) {
        return children;
    }
    all->Reset();
    while (all->HasMore()) {
        if (auto child = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(all->Next(vorx::kIdNode)))) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

std::u16string nameOf(vorx::INode* node) {
    return vorx::engine::wideOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
}

int64_t primaryVolumeBlocks(vorx::ISession* session) {
    const auto stream = vorx::Ref<vorx::IReadStream>::adopt(session->GetReadStream());
    std::array<uint8_t, CISOFilesystem::kSectorSize> sector{};
    // The order matters: the bytes are looked at only after a whole sector has been read, and any
    // step that fails gives 0.
    if (!stream || !CISOFilesystem::SkipTo(stream.get(), kDescriptorSector) ||
        !stream->ReadExact(sector.data(), static_cast<uint32_t>(sector.size())) || sector[0] != 1 ||
        std::string_view(reinterpret_cast<const char*>(&sector[1]), 5) != "CD001") {
        return 0;
    }
    const uint8_t* p = &sector[kVolumeSpaceSize];
    // Each byte is widened before its shift, so a top byte of 0x80 or more cannot turn the result
    // negative. Bytes 00 58 05 00 give 0x55800, which is 350208 blocks.
    return int64_t{p[0]} | int64_t{p[1]} << 8 | int64_t{p[2]} << 16 | int64_t{p[3]} << 24;
}

}  // namespace

int64_t ticksSince1900(const vorx::SNodeTime& time) {
    // 1601-01-01 to 1900-01-01: 109207 days.
    constexpr uint64_t kNanosFrom1601To1900 = 109207ull * 86400ull * 1000000000ull;
    // The span is about 9.44e18, too large for a signed 64-bit value, so the arithmetic is
    // unsigned and an earlier time would wrap without this test. One second past 1900 comes out as
    // 100000000 ticks.
    if (time.utcTime <= kNanosFrom1601To1900) {
        return 0;
    }
    return static_cast<int64_t>((time.utcTime - kNanosFrom1601To1900) / 10);
}

std::optional<DataSession> lastDataSession(vorx::IDiscInfo* info) {
    // Walks from the newest session back: a count of 3 visits 2, 1, 0, and a count of 0 visits
    // none.
    for (int32_t s = info->GetSessionCount(); s-- > 0;) {
        vorx::DiscSessionFacts session;
        if (!info->GetSession(s, &session) || !session.valid) {
            continue;
        }
        vorx::DiscTrackFacts last;
        bool data = false;
        for (int32_t t = 0; t < session.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (info->GetTrack(s, t, &track) && track.valid && !track.audio && !track.blank) {
                last = track;
                data = true;
            }
        }
        if (data) {
            // The range ends with the last data track, not with the session, so audio or blank
            // tracks after it stay out. A session at 11400 whose only data track starts there with
            // length 5000 gives [11400, 16400).
            return DataSession{session.start, last.start + last.length};
        }
    }
    return std::nullopt;
}

bool hasAudioTrack(vorx::IDiscInfo* info) {
    for (int32_t s = 0; s < info->GetSessionCount(); ++s) {
        vorx::DiscSessionFacts session;
        if (!info->GetSession(s, &session)) {
            continue;
        }
        for (int32_t t = 0; t < session.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (info->GetTrack(s, t, &track) && track.audio) {
                return true;
            }
        }
    }
    return false;
}

DiscVolume openDiscVolume(vorx::IManager* manager, vorx::IDrive* drive, int32_t discType,
                          const DataSession& session) {
    DiscVolume result;
    // Only the engine's own drive class can be read this way; another kind of drive, or an empty
    // range, gives a result with no volume and 0 blocks.
    auto* engineDrive = dynamic_cast<vorx::engine::CEngineDrive*>(drive);
    if (!engineDrive || session.end <= session.start) {
        return result;
    }
    const auto read = vorx::Ref<vorx::ISession>::adopt(
        vorx::engine::createDiscSession(engineDrive, discType, session.start, session.end));
    if (!read) {
        return result;
    }
    result.volumeBlocks = primaryVolumeBlocks(read.get());
    const auto fileSystem =
        vorx::Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager, kJolietTree));
    result.volume =
        vorx::Ref<vorx::IVolume>::adopt(fileSystem->OpenSessionVolume(read.get(), nullptr));
    return result;
}

// For "/a/b/" the scan runs from 1 to 4 and yields "a" and "b"; "/" and "" yield no names and
// succeed. On false, names may already hold the parts before the bad one.
bool splitDiscPath(const std::u16string& path, std::vector<std::u16string>& names) {
    names.clear();
    size_t start = 0;
    const size_t end = path.size() - (path.ends_with(u'/') ? 1 : 0);
    if (path.starts_with(u'/')) {
        start = 1;
    }
    while (start < end) {
        // Without a further separator find gives npos, which min cuts down to end.
        const size_t slash = std::min(path.find(u'/', start), end);
        std::u16string name = path.substr(start, slash - start);
        if (name.empty() || name == u"." || name == u"..") {
            return false;
        }
        names.push_back(std::move(name));
        start = slash + 1;
    }
    return true;
}

bool listFolder(vorx::IVolume* volume, const std::u16string& path,
                std::vector<ListedEntry>& entries) {
    entries.clear();
    std::vector<std::u16string> names;
    if (!volume || !splitDiscPath(path, names)) {
        return false;
    }
    auto folder = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    for (const std::u16string& name : names) {
        vorx::Ref<vorx::IDirectory> next;
        // The first child whose name matches decides: if it is a file the query gives null and the
        // lookup fails, without trying later children.
        for (const auto& child : childrenOf(folder.get())) {
            // Disc file systems are read without regard to case, as players do.
            if (lowered(nameOf(child.get())) == lowered(name)) {
                next = vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory);
                break;
            }
        }
        if (!next) {
            return false;
        }
        folder = std::move(next);
    }
    if (!folder) {
        return false;
    }
    for (const auto& child : childrenOf(folder.get())) {
        ListedEntry entry;
        entry.name = nameOf(child.get());
        entry.folder = bool(vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory));
        entry.size = entry.folder ? 0 : static_cast<int64_t>(child->GetSize());
        entry.modified = ticksSince1900(child->GetDate(vorx::kDateModified));
        entry.created = ticksSince1900(child->GetDate(vorx::kDateCreated));
        entry.accessed = ticksSince1900(child->GetDate(vorx::kDateAccessed));
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace pelk2
