/*
 * Searches a disc from its last session back to its first for a file system the engine can list,
 * copies that tree into a new data project and reads the status files from the project's root. A
 * track's start and block size give an engine location, and the folder that can be listed there
 * decides the import flags. Failure has two grades: an empty reference when no project volume
 * could be made, and a volume without imported content when only the disc side failed. Engine
 * objects are adopted as soon as they are returned, so early returns release them.
 */
#include "kelvad/backup/mobile/StatusFileDisc.h"

#include <array>
#include <exception>
#include <optional>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/engine/volumes/EmbeddedVolume.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "vanto/core/String.h"
#include "vorx/EntryPoints.h"
#include "vorx/Populate.h"
#include "vorx/Project.h"
#include "vorx/engine/LocatorText.h"

using vorx::Ref;

namespace mobilebackup {
namespace {

// Pairs a folder with the flags needed to import it. The folder name ends in a slash because it is
// appended directly to the location and then followed by "*.*".
struct SFileSystemFolder {
    const char* folder;
    std::int32_t flags;
};
// The order in which a track's file systems are tried.
constexpr std::array<SFileSystemFolder, 3> kFolders = {{
    {"udf/", kImportFlagsUdf},
    {"joliet/", kImportFlagsJoliet},
    {"iso9660/", kImportFlagsIso9660},
}};

// The result can be empty; OpenDiscForReading checks it before any track is looked at.
Ref<vorx::IEmbeddedObjectResolver> fileAccess() {
    const auto manager = volumes::engineManager();
    return vorx::query<vorx::IEmbeddedObjectResolver>(manager.get(),
                                                      vorx::kIdEmbeddedObjectResolver);
}

// The first folder of the track's location that the engine reports as an existing folder and
// whose listing opens.
const SFileSystemFolder* listableFolder(vorx::IEmbeddedObjectResolver* files,
                                        const std::string& location) {
    for (const SFileSystemFolder& candidate : kFolders) {
        const std::string folder = location + candidate.folder;
        // The entry serves only as proof that the folder exists, and the temporary reference
        // releases it at once.
        if (!Ref<vorx::IEmbeddedEntry>::adopt(files->GetEntry(volumes::makeText(folder).get()))) {
            continue;
        }
        const auto listing = Ref<vorx::IEmbeddedEntryEnum>::adopt(
            files->GetEntryEnum(volumes::makeText(folder + "*.*").get()));
        // Opening is the real test: a folder that exists but cannot be opened for listing leads on
        // to the next candidate. The listing itself is not read, so it is closed right away.
        if (listing && listing->Open()) {
            listing->Close();
            return &candidate;
        }
    }
    return nullptr;
}

// Fills the project volume's root from the track's file system in folder; true when that
// folder's tree could be opened and copied.
bool importTrack(CV2PVolume& volume, vorx::IPopulateDirectory& populator, const std::string& medium,
                 const vorx::DiscTrackFacts& track, const SFileSystemFolder& folder) {
    // A second volume reads directly from the medium at the track's start. It is needed only while
    // its tree is copied and is released when this function returns.
    const auto disc =
        Ref<CV2PROVolume>::adopt(new CV2PROVolume(medium, track.start, track.blockSize));
    if (!disc->SetFlags(folder.flags)) {
        return false;
    }
    const auto source = Ref<vorx::IDirectory>::adopt(disc->GetRootDirectory());
    const auto target = Ref<vorx::IDirectory>::adopt(volume.GetRootDirectory());
    if (!source || !target || !populator.CopyDirectory(source.get(), target.get(), 0, nullptr)) {
        return false;
    }
    // The project volume gets its flags only after a successful copy, so a failed attempt leaves
    // them as they were. For UDF the value is 0x1F80 | 0x2000000 = 0x2001F80.
    volume.SetFlags(folder.flags | kImportedVolumeFlag);
    return true;
}

// A missing string object and missing wide text both become an empty string, which can never match
// the status file's name.
std::u16string u16Of(vorx::IString* text) {
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

// Only the name from the disc is folded, and only in A to Z, so kStatusFileName must itself stay
// in lower case. "ZUBSYNC.CFG" matches; a name of another length is rejected before any character
// is compared.
bool isStatusFileName(const std::u16string& name) {
    const std::u16string wanted = kStatusFileName;
    if (name.size() != wanted.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != wanted[i]) {
            return false;
        }
    }
    return true;
}

// Returns nothing for a file that is too large or fails to read. A file of zero bytes is a success
// with an empty vector, so it still counts as found.
std::optional<std::vector<std::uint8_t>> readWhole(vorx::IReadStream* stream) {
    // 256 MiB, or 268435456 bytes. Besides bounding the allocation, the limit guarantees that the
    // size survives the cast to 32 bits for ReadExact.
    constexpr std::uint64_t kLargestStatusFile = 256u << 20;
    const std::uint64_t size = stream->GetSize();
    if (size > kLargestStatusFile) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !stream->ReadExact(bytes.data(), static_cast<std::uint32_t>(size))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string trackLocation(const std::string& medium, std::int64_t startBlock,
                          std::int64_t blockSize) {
    // The location counts in bytes, not blocks: start block 1000 with 2048-byte blocks gives
    // 2048000. The product is formed in 64 bits, so starts beyond 4 GiB fit.
    return vorx::engine::embeddedBaseOf(medium, startBlock * blockSize);
}

std::string mediumLocatorOf(vorx::IDiscInfo* discInfo) {
    const auto disc = vorx::query<vorx::IDisc>(discInfo, vorx::kIdDisc);
    const auto drive = disc ? Ref<vorx::IDrive>::adopt(disc->GetDrive()) : Ref<vorx::IDrive>();
    if (!drive) {
        return {};
    }
    const SDeviceRecord record = readDeviceRecord(drive.get());
    // An empty result makes OpenDiscForReading skip the import and return the volume as it was
    // made.
    return record.path.empty() ? std::string() : vorx::engine::fileLocatorOf(record.path);
}

vorx::Ref<CV2PVolume> OpenDiscForReading(vorx::IDiscInfo* discInfo) {
    return OpenDiscForReading(discInfo, mediumLocatorOf(discInfo));
}

// First builds the project and its volume, then tries to fill it. Failures in the first part
// return an empty reference, failures in the second still return the volume, so callers must test
// for both.
vorx::Ref<CV2PVolume> OpenDiscForReading(vorx::IDiscInfo* discInfo, const std::string& medium) {
    try {
        const auto createProject = volumes::engineEntries().createDataProject;
        vorx::IInterface* made = nullptr;
        if (!createProject || !createProject(vorx::kIdProject, &made) || !made) {
            return {};
        }
        const auto project = Ref<vorx::IInterface>::adopt(made);
        const auto manager = volumes::engineManager();
        const auto reader =
            vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
        auto volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(reader.get()));
        if (!volume || !volume->SetProject(project.get())) {
            return {};
        }
        const auto files = fileAccess();
        const auto populator = Ref<vorx::IPopulateDirectory>::adopt(
            manager ? VORX_CreatePopulateDirectory(manager.get()) : nullptr);
        // Checked only after the volume exists, so a blank disc or an unknown medium yields a
        // usable volume without content.
        if (!discInfo || discInfo->IsEmpty() || !files || !populator || medium.empty()) {
            return volume;
        }
        // From the last session to the first, from its last track to its first: the first data
        // track whose file system can be listed is imported.
        for (std::int32_t s = discInfo->GetSessionCount() - 1; s >= 0; --s) {
            vorx::DiscSessionFacts session;
            if (!discInfo->GetSession(s, &session) || !session.valid) {
                continue;
            }
            for (std::int32_t t = session.trackCount - 1; t >= 0; --t) {
                vorx::DiscTrackFacts track;
                // Audio and blank tracks are passed over before a location is built for them.
                if (!discInfo->GetTrack(s, t, &track) || !track.valid || track.blank ||
                    !track.data) {
                    continue;
                }
                const std::string location = trackLocation(medium, track.start, track.blockSize);
                const SFileSystemFolder* const folder = listableFolder(files.get(), location);
                // A track that cannot be listed or imported does not end the search; the loop goes
                // on to the track before it, then to the earlier session.
                if (folder && importTrack(*volume, *populator, medium, track, *folder)) {
                    return volume;
                }
            }
        }
        return volume;
    } catch (const std::exception&) {
        // An exception anywhere, even during the import, discards the volume as well.
        return {};
    }
}

std::vector<std::vector<std::uint8_t>> readRootStatusFiles(vorx::IISOVolume* volume) {
    std::vector<std::vector<std::uint8_t>> found;
    const auto root =
        volume ? Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory()) : Ref<vorx::IDirectory>();
    if (!root) {
        return found;
    }
    // Loading and enumerating use the same files-only kind, so folders are not searched.
    root->Load(vorx::kEnumFiles);
    const auto files = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
    if (!files) {
        return found;
    }
    files->Reset();
    while (files->HasMore()) {
        const auto file =
            Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(files->Next(vorx::kIdFile)));
        // The adopted name is a temporary that lives until the end of the whole condition, long
        // enough for u16Of to copy its text.
        if (!file || !isStatusFileName(u16Of(Ref<vorx::IString>::adopt(file->GetName()).get()))) {
            continue;
        }
        const auto stream = Ref<vorx::IReadStream>::adopt(file->GetSourceStream());
        if (!stream) {
            continue;
        }
        // An unreadable file is skipped without ending the loop. The order of the results matters,
        // because ReadStatusFileFromDisc uses the last one.
        if (auto bytes = readWhole(stream.get())) {
            found.push_back(std::move(*bytes));
        }
    }
    return found;
}

}  // namespace mobilebackup
