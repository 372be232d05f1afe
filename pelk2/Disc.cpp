/*
 * Answers listing, space and title questions for a disc in a drive and for one that is still a
 * project. For the real disc the constructor reads sessions, file systems and label once, and
 * later calls use the stored facts and the opened volume. The virtual disc asks the shared data
 * tree again at each call. Both hand out a lister that keeps its source alive, and the cursor uses
 * it to open subfolders. Failed listings set the last error.
 */
#include "pelk2/Disc.h"

#include <algorithm>

#include "pelk2/LastError.h"
#include "vorx/DiscTypes.h"
#include "vorx/engine/DataNode.h"

namespace pelk2 {
namespace {

// The engine's capacities are counted in blocks; this turns them into bytes.
constexpr int64_t kBlockBytes = 2048;
// Characters of a title on a disc with a Joliet tree (what a data project writes by default).
constexpr int kJolietTitleLength = 16;

// The name is compared without regard to ASCII case, and a plain file called VIDEO_TS does not
// count.
bool isVideoFolder(const ListedEntry& entry) {
    std::u16string name = entry.name;
    for (char16_t& c : name) {
        c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    return entry.folder && name == u"VIDEO_TS";
}

}  // namespace

// The table is indexed by the engine's type, so its order must not change. Some engine types share
// a medium: 7 and 10 both give DVD-RW, 11 and 12 both give dual-layer DVD-R.
int mediumTypeOf(int32_t discType) {
    // Engine disc types 0-19 (CD-ROM ... HDDVD-RW) in their order.
    static constexpr int kMedia[vorx::kDiscTypeCount] = {
        PELK_MEDIUM_CD_ROM,        PELK_MEDIUM_CD_R,    PELK_MEDIUM_CD_RW,
        PELK_MEDIUM_DVD_ROM,       PELK_MEDIUM_DVD_RAM, PELK_MEDIUM_DVD_R,
        PELK_MEDIUM_DVD_PLUS_R,    PELK_MEDIUM_DVD_RW,  PELK_MEDIUM_DVD_PLUS_RW,
        PELK_MEDIUM_DVD_PLUS_R_DL, PELK_MEDIUM_DVD_RW,  PELK_MEDIUM_DVD_R_DL,
        PELK_MEDIUM_DVD_R_DL,      PELK_MEDIUM_BD_ROM,  PELK_MEDIUM_BD_R,
        PELK_MEDIUM_BD_R,          PELK_MEDIUM_BD_RE,   PELK_MEDIUM_UNKNOWN,
        PELK_MEDIUM_UNKNOWN,       PELK_MEDIUM_UNKNOWN,
    };
    return discType >= 0 && discType < vorx::kDiscTypeCount ? kMedia[discType]
                                                            : PELK_MEDIUM_UNKNOWN;
}

// Needs a non-null disc, since it is used at once. The disc information may be missing; then no
// volume is opened, and the capacity, emptiness and usage fields keep their initial values.
CRealDisc::CRealDisc(std::shared_ptr<CEngineHost> host, vorx::Ref<vorx::IDrive> drive,
                     vorx::Ref<vorx::IDisc> disc)
    : m_host(std::move(host)), m_drive(std::move(drive)), m_disc(std::move(disc)) {
    m_discType = m_disc->GetDiscType();
    const auto info = vorx::query<vorx::IDiscInfo>(m_disc.get(), vorx::kIdDiscInfo);
    for (int32_t s = 0; info && s < info->GetSessionCount(); ++s) {
        vorx::DiscSessionFacts session;
        // Sessions that cannot be read or are not valid add nothing to the track count.
        if (info->GetSession(s, &session) && session.valid) {
            m_trackCount += session.trackCount;
        }
    }
    bool isoOrUdf = false;
    if (const auto systems = vorx::Ref<vorx::IEnum>::adopt(m_disc->EnumFilesystems())) {
        systems->Reset();
        while (systems->HasMore()) {
            const auto descriptor = vorx::Ref<vorx::IFilesystemDescriptor>::adopt(
                static_cast<vorx::IFilesystemDescriptor*>(
                    systems->Next(vorx::kIdFilesystemDescriptor)));
            const int32_t kind = descriptor ? descriptor->GetKind() : -1;
            isoOrUdf = isoOrUdf || kind == vorx::kFilesystemIso9660 ||
                       kind == vorx::kFilesystemJoliet || kind == vorx::kFilesystemUdf;
        }
    }
    const bool audio = info && hasAudioTrack(info.get());
    const auto session = info ? lastDataSession(info.get()) : std::nullopt;
    // Opening can still leave the volume empty, which is why later uses test it again.
    if (isoOrUdf && session) {
        m_volume = openDiscVolume(m_host->manager(), m_drive.get(), m_discType, *session);
    }
    bool video = false;
    std::vector<ListedEntry> top;
    if (m_volume.volume && listFolder(m_volume.volume.get(), u"", top)) {
        video = std::any_of(top.begin(), top.end(), isVideoFolder);
        m_title = vorx::engine::wideOf(
            vorx::Ref<vorx::IString>::adopt(m_volume.volume->GetLabel()).get());
    }
    // Depends on the file systems the engine reports, not on the volume having been opened, so a
    // disc can have a data component and still refuse to list.
    if (isoOrUdf) {
        m_components.push_back(PELK_COMPONENT_DATA);
    }
    if (audio) {
        m_components.push_back(PELK_COMPONENT_AUDIO);
    }
    if (video) {
        m_components.push_back(PELK_COMPONENT_VIDEO);
    }

    if (!info) {
        return;
    }
    // A medium written from its start (blank, or overwritten in place) holds what a write from
    // the start may use; it is empty when it holds nothing that can be read, and how much of it
    // is used is what its file system spans.
    const bool whole = info->UsesWholeCapacity();
    const int64_t total =
        std::max<int64_t>(whole ? info->GetCapacity() : info->GetTotalCapacity(), 0);
    m_capacityBytes = total * kBlockBytes;
    // A medium written from its start also counts as empty when it has neither a known file system
    // nor audio, even if the engine does not call it empty.
    m_empty = info->IsEmpty() || (whole && !isoOrUdf && !audio);
    int64_t used = 0;
    if (m_empty) {
        used = 0;
    } else if (whole) {
        // When the volume gives no size, the length of the last data session stands in for it.
        used = m_volume.volumeBlocks > 0 ? m_volume.volumeBlocks
                                         : (session ? session->end - session->start : 0);
    } else {
        // With 1000 blocks in total and 250 free, 750 are used and the fraction below becomes
        // 0.75. A total of 0 gives 0 there instead of a division by zero.
        used = total - std::max<int64_t>(info->GetFreeCapacity(), 0);
    }
    m_usedFraction = total > 0 ? std::clamp(static_cast<double>(used) / total, 0.0, 1.0) : 0.0;
}

int CRealDisc::maxTitleLength() {
    return kJolietTitleLength;
}

bool CRealDisc::list(const std::u16string& path, std::vector<ListedEntry>& entries) {
    // A disc without an opened volume gets its own code, so callers can tell it from a wrong path.
    if (!m_volume.volume) {
        setError(PELK_ERROR_NO_DATA_COMPONENT, u"The disc holds no readable file system.");
        return false;
    }
    if (!listFolder(m_volume.volume.get(), path, entries)) {
        setError(PELK_ERROR_NOT_FOUND, u"The folder \"" + path + u"\" is not on the disc.");
        return false;
    }
    return true;
}

// An unknown capacity gives 0, and a project larger than its destination stops at 1.0.
double CVirtualDisc::usedFraction() {
    if (m_destination.capacityBytes <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(m_tree->estimatedBytes()) /
                          static_cast<double>(m_destination.capacityBytes),
                      0.0, 1.0);
}

bool CVirtualDisc::list(const std::u16string& path, std::vector<ListedEntry>& entries) {
    // The tree's own list reports failure only by its result, so the last error is set here.
    if (!m_tree->list(path, entries)) {
        setError(PELK_ERROR_NOT_FOUND, u"The folder \"" + path + u"\" is not on the disc.");
        return false;
    }
    return true;
}

// The lambda holds its own reference to the volume and not to this object, so cursors can outlive
// the disc they came from.
FolderLister CRealDisc::lister() {
    const vorx::Ref<vorx::IVolume> volume = m_volume.volume;
    return [volume](const std::u16string& path, std::vector<ListedEntry>& entries) {
        if (!volume || !listFolder(volume.get(), path, entries)) {
            setError(PELK_ERROR_NOT_FOUND, u"The folder \"" + path + u"\" is not on the disc.");
            return false;
        }
        return true;
    };
}

int64_t CRealDisc::freeBytesForFiles() {
    if (m_capacityBytes <= 0) {
        return 0;
    }
    // Worked back from the fraction: 2,048,000 bytes at 0.75 leave 512,000 free. Rounding in the
    // double can shift the result slightly.
    const auto used = static_cast<int64_t>(m_usedFraction * static_cast<double>(m_capacityBytes));
    return std::max<int64_t>(m_capacityBytes - used, 0);
}

FolderLister CVirtualDisc::lister() {
    // Shares ownership of the tree, so the lister outlives this disc and sees edits made after it
    // was handed out.
    const std::shared_ptr<CDataTree> tree = m_tree;
    return [tree](const std::u16string& path, std::vector<ListedEntry>& entries) {
        if (!tree->list(path, entries)) {
            setError(PELK_ERROR_NOT_FOUND, u"The folder \"" + path + u"\" is not on the disc.");
            return false;
        }
        return true;
    };
}

int64_t CVirtualDisc::freeBytesForFiles() {
    // Becomes 0 when the files exceed the capacity or no capacity is known.
    return std::max<int64_t>(m_destination.capacityBytes - m_tree->estimatedBytes(), 0);
}

// Gives the form discPath can append names to: "/a/b" becomes "a/b/", while "/" and an empty path
// both become empty, meaning the root.
std::u16string cursorFolderOf(const std::u16string& path) {
    std::u16string folder = path;
    while (folder.starts_with(u'/')) {
        folder.erase(0, 1);
    }
    if (!folder.empty() && !folder.ends_with(u'/')) {
        folder.push_back(u'/');
    }
    return folder;
}

// On entry "b" of folder "a/" this gives "a/b/" for a folder and "a/b" for a file. Off the entries
// it gives the cursor's own folder.
std::u16string CDataCursor::discPath() const {
    if (m_next == 0 || m_next > m_entries.size()) {
        return m_folder;
    }
    const ListedEntry& entry = m_entries[m_next - 1];
    return m_folder + entry.name + (entry.folder ? u"/" : u"");
}

// An empty subfolder gives a cursor without entries, not null; null means an error. The lister is
// passed on so that the new cursor can go deeper in turn.
std::unique_ptr<CDataCursor> CDataCursor::subCursor() {
    const ListedEntry* entry = current();
    if (!entry) {
        return nullptr;
    }
    if (!entry->folder) {
        setError(PELK_ERROR_NOT_A_FOLDER, u"\"" + discPath() + u"\" is not a folder.");
        return nullptr;
    }
    const std::u16string folder = discPath();
    std::vector<ListedEntry> entries;
    if (!m_lister || !m_lister(folder, entries)) {
        return nullptr;
    }
    return std::make_unique<CDataCursor>(std::move(entries), folder, m_lister);
}

// m_next is the current position plus one: 0 stands before the first entry, size + 1 after the
// last. With three entries, three calls return true, the fourth false, and further calls stay
// there.
bool CDataCursor::next() {
    if (m_next > m_entries.size()) {
        return false;
    }
    ++m_next;
    return m_next <= m_entries.size();
}

// Needs a successful next() first. The pointer leads into the cursor's own entries, so it must not
// be used after the cursor is gone.
const ListedEntry* CDataCursor::current() {
    if (m_next == 0 || m_next > m_entries.size()) {
        setError(PELK_ERROR_NOT_PREPARED, u"The cursor stands on no entry.");
        return nullptr;
    }
    return &m_entries[m_next - 1];
}

}  // namespace pelk2
