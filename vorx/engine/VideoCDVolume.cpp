/*
 * Builds the file-system track of a video CD as one stream. The info files are generated in
 * memory, placed at their fixed sectors and entered in the info folder, while each movie gets only
 * a directory entry that points at its place on the disc. Only then is the volume built, its image
 * checked against the track's length and joined with empty sectors that fill the rest. The sectors
 * all come from the layout or from constants, so the layout must be final before this runs. A
 * failed step sets the error and yields no stream.
 */
#include "vorx/engine/VideoCDVolume.h"

#include <cstdlib>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/XAReadStream.h"
#include "vorx/FileSystem.h"
#include "vorx/Objects.h"
#include "vorx/engine/MovieTrackStream.h"
#include "vorx/engine/VideoCDScanPoints.h"

namespace vorx::engine {
namespace {

// The volume's file attributes of the legacy builder: form 1 data, form 2 real-time movies.
constexpr int32_t kForm1Data = CXABaseReadStream::kData;
// Used for the movies' directory entries only; the info files are entered as form 1 data.
constexpr int32_t kForm2Movie = CXABaseReadStream::kForm2 | CXABaseReadStream::kRealTime;
constexpr uint8_t kMovieFileNumber = 1;

// Callers pass text(...).get() straight into a call: the temporary Ref keeps the text alive until
// that call's full expression ends.
Ref<IString> text(const std::string& narrow) {
    return Ref<IString>::adopt(makeNarrowText(narrow.c_str(), -1));
}

// Keeps the last two digits: 7 gives "07", 42 gives "42" and 100 would give "00".
std::string twoDigits(size_t value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

struct InfoFile {
    std::string name;
    int64_t sector;
    std::vector<uint8_t> bytes;
};

// The info area's files of standard, each at its fixed sector.
std::vector<InfoFile> infoFilesOf(VideoCDStandard standard, const std::u16string& title,
                                  const VideoCDLayout& layout,
                                  const std::vector<VideoCDTrackFacts>& tracks,
                                  const std::vector<int64_t>& scanPoints) {
    const bool svcd = standard == VideoCDStandard::kSuperVideoCD;
    const std::string ext = svcd ? ".SVD" : ".VCD";
    std::vector<InfoFile> files = {
        {"INFO" + ext, kVideoCDInfoSector, makeVideoCDInfo(standard, title, tracks)},
        {"ENTRIES" + ext, kVideoCDEntriesSector, makeVideoCDEntries(standard, layout)},
        {"LOT" + ext, kVideoCDLotSector, makeVideoCDListOffsets()},
    };
    // Only a super video CD has these two files; for the plain standard the scan points go unused.
    if (svcd) {
        files.push_back({"TRACKS.SVD", kSuperVideoCDTracksSector, makeSuperVideoCDTracks(tracks)});
        files.push_back(
            {"SEARCH.DAT", kSuperVideoCDSearchSector, makeSuperVideoCDSearch(scanPoints)});
    }
    return files;
}

// Empty form 1 sectors after the volume up to the track's end.
std::vector<uint8_t> emptyForm1Sectors(int64_t count) {
    std::vector<uint8_t> sectors(static_cast<size_t>(count) * kMode2BlockBytes, 0);
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* subheader = sectors.data() + static_cast<size_t>(i) * kMode2BlockBytes;
        // A mode 2 subheader is four bytes stored twice, so the submode byte sits at 2 and at 6
        // and both copies must agree. The value marks data and leaves the form 2 bit clear; the
        // rest of the sector stays zero.
        subheader[2] = subheader[6] = 0x08;
    }
    return sectors;
}

}  // namespace

IReadStream* makeBytesStream(const std::vector<uint8_t>& bytes) {
    // Asks for at least one byte, because malloc(0) may return null and an empty stream would then
    // look like a lack of memory.
    void* block = std::malloc(std::max<size_t>(bytes.size(), 1));
    if (!block) {
        return nullptr;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    // The stream releases the block with std::free, so the block has to come from malloc.
    return makeBufferStream(block, bytes.size(), &std::free);
}

IReadStream* buildVideoCDVolume(IManager* manager, VideoCDStandard standard,
                                const std::u16string& title, const VideoCDLayout& layout,
                                const std::vector<VideoCDTrackFacts>& tracks,
                                const std::vector<int64_t>& scanPoints, std::string& error) {
    const bool svcd = standard == VideoCDStandard::kSuperVideoCD;
    // An already registered legacy manager stays in place; the one passed in is set only when
    // there is none. The adopting Ref gives back the reference that the query returned.
    if (!Ref<IManager>::adopt(GetLegacyManager())) {
        SetLegacyManager(manager);
    }
    const auto sink = query<IMessageSink>(manager, kIdMessageSink);
    auto fileSystem = Ref<CISOFilesystem>::adopt(
        new CISOFilesystem(manager, CISOVolume::kIsoLevel1 | CISOVolume::kCdXa));
    auto volume = Ref<IVolume>::adopt(fileSystem->CreateVolume(sink.get()));
    const auto xaVolume = query<IXAVolume>(volume.get(), kIdXAVolume);
    if (!xaVolume || !volume->SetLabel(text(svcd ? "SUPERVCD" : "VIDEOCD").get())) {
        error = "no CD-XA volume for the file-system track";
        return nullptr;
    }
    auto root = Ref<IDirectory>::adopt(volume->GetRootDirectory());
    auto folder = [&](const char* name) {
        auto made = Ref<IDirectory>::adopt(root ? root->AddDirectory(text(name).get()) : nullptr);
        return query<IXADirectory>(made.get(), kIdXADirectory);
    };
    // The folders players look for; the info folder holds the info area's files, the movie
    // folder one file per movie track.
    if (!svcd) {
        folder("CDI");
    }
    folder("EXT");
    const auto movies = folder(svcd ? "MPEG2" : "MPEGAV");
    folder("SEGMENT");
    const auto info = folder(svcd ? "SVCD" : "VCD");
    if (!movies || !info) {
        error = "the volume's folders could not be made";
        return nullptr;
    }
    // Each info file goes in twice: its bytes at a fixed sector, without a name, and a placeholder
    // entry in the info folder. Both calls need the same sector and the entry the true byte count,
    // or the name would lead to other data.
    for (const InfoFile& file : infoFilesOf(standard, title, layout, tracks, scanPoints)) {
        auto data = Ref<IReadStream>::adopt(makeBytesStream(file.bytes));
        auto fixed = Ref<IFile>::adopt(
            xaVolume->AddXAFixedFile(nullptr, file.sector, data.get(), kForm1Data, 0));
        auto entry = Ref<IFile>::adopt(info->AddXAPlaceholderFile(
            text(file.name).get(), file.sector, file.bytes.size(), kForm1Data, 0));
        if (!fixed || !entry) {
            error = "the info file " + file.name + " could not be placed";
            return nullptr;
        }
    }
    for (size_t i = 0; i < layout.movies.size(); ++i) {
        const VideoCDTrackPlace& place = layout.movies[i];
        const std::string name =
            (svcd ? "AVSEQ" + twoDigits(i + 1) + ".MPG" : "AVSEQ" + twoDigits(i + 1) + ".DAT");
        // The movie's blocks are not part of this image, only the entry is. Its size counts 2048
        // bytes a block, so 1000 blocks are listed as 2048000 bytes; the cast widens before the
        // product can overflow. Names count from 01 while the index starts at 0.
        auto entry = Ref<IFile>::adopt(movies->AddXAPlaceholderFile(
            text(name).get(), place.start, static_cast<uint64_t>(place.blocks) * 2048, kForm2Movie,
            kMovieFileNumber));
        if (!entry) {
            error = "the movie file " + name + " could not be entered";
            return nullptr;
        }
    }
    if (!volume->Build(0)) {
        error = "the file system could not be built";
        return nullptr;
    }
    auto image = Ref<IReadStream>::adopt(volume->GetImageStream());
    // Sizes from here on are counted in whole 2336-byte blocks, so an image that does not divide
    // evenly is refused.
    if (!image || image->GetSize() % kMode2BlockBytes != 0) {
        error = "the file system gave no image of CD-XA sectors";
        return nullptr;
    }
    const auto blocks = static_cast<int64_t>(image->GetSize() / kMode2BlockBytes);
    // This check also keeps the padding count below from going negative.
    if (blocks > layout.isoBlocks) {
        error = "the file system takes " + std::to_string(blocks) + " sectors, more than the " +
                std::to_string(layout.isoBlocks) + " of its track";
        return nullptr;
    }
    // With a track of 300 blocks and an image of 220, the padding is 80 blocks or 186880 bytes,
    // and the joined stream has exactly the 300 that the layout promises.
    auto padding =
        Ref<IReadStream>::adopt(makeBytesStream(emptyForm1Sectors(layout.isoBlocks - blocks)));
    IReadStream* parts[] = {image.get(), padding.get()};
    return makeJoinedStream(parts, 2);
}

}  // namespace vorx::engine
