/*
 * Writes a disc image as a raw BIN file with a cue sheet, and builds an image from such a pair.
 * Writing pulls each track's blocks in runs, encodes them into full sectors and appends them to
 * one BIN; the sheet is composed afterwards from the positions noted on the way. Reading goes the
 * other way: parsed sheet times become a file offset, a block count and a pregap for each track,
 * and the resulting layout becomes the image. While loading, the only sector bytes read here are
 * those that tell the kinds of mode 2 track apart. Failures are reported through the job.
 */
#include "vorx/engine/CueBin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "legacy/fs/CDSector.h"
#include "vorx/engine/CueBinSheet.h"
#include "vorx/engine/ImageFileDiscImage.h"
#include "vorx/engine/ImageFileOutput.h"

namespace vorx::engine {
namespace {

constexpr uint32_t kRawSize = static_cast<uint32_t>(kRawSectorSize);
// 12 sync bytes and the 4 bytes of address and mode that open a data sector; user data follows.
constexpr uint32_t kHeaderSize = 16;
// Bit of the submode byte, the third byte of a CD-XA subheader.
constexpr uint8_t kSubmodeForm2 = 0x20;
// The two dataMode values told apart for mode 2 tracks: with 9 a sector gets its header and
// nothing more, otherwise its subheader selects the form to encode.
constexpr int32_t kFormlessMode2 = 9;
constexpr int32_t kXaMode2 = 13;
// A cue sheet larger than this is no cue sheet.
constexpr std::streamsize kMaxSheetBytes = 1 << 20;

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The slash is kept so that a file name can be appended directly: "/a/b.cue" gives "/a/". Without
// a slash the result is empty and the name stays relative to the working directory.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Fills raw sectors from a run of user blocks of track, first being the run's first block.
void encodeRun(const ImageTrack& track, const unsigned char* data, uint64_t count, uint64_t first,
               unsigned char* raw) {
    const uint32_t size = userBlockSize(track.info.kind);
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t* sector = raw + i * kRawSize;
        const unsigned char* block = data + i * size;
        if (track.info.kind == kTrackAudio) {
            std::memcpy(sector, block, kRawSize);
            continue;
        }
        // Sectors carry absolute disc addresses: with firstAddress 1000, first 32 and i 5 the
        // header says 1037.
        const auto address = static_cast<int32_t>(track.firstAddress + first + i);
        // Payload and header must be in place before the encode calls, which compute their codes
        // over what the sector holds.
        std::memcpy(sector + kHeaderSize, block, size);
        if (track.info.kind == kTrackMode1) {
            writeSectorHeader(sector, address, 1);
            encodeMode1(sector);
            continue;
        }
        writeSectorHeader(sector, address, 2);
        if (track.info.dataMode == kFormlessMode2) {
            continue;
        }
        // The user block starts with the subheader, so the submode is at sector byte 18. The form
        // is chosen for each sector, as one track may mix both.
        if (sector[kHeaderSize + 2] & kSubmodeForm2) {
            encodeMode2Form2(sector);
        } else {
            encodeMode2Form1(sector);
        }
    }
}

// An empty CD-XA form 2 sector at address: no file, no channel, only the form bit set.
void encodeEmptyForm2(uint8_t* sector, int32_t address) {
    // Clearing comes first; later it would wipe the header.
    std::memset(sector, 0, kRawSize);
    writeSectorHeader(sector, address, 2);
    // The 4-byte subheader is stored twice, so the submode goes to bytes 18 and 22. Differing
    // copies would make probeMode2 take the track for formless.
    sector[kHeaderSize + 2] = sector[kHeaderSize + 6] = kSubmodeForm2;
    encodeMode2Form2(sector);
}

// The sector type of a mode 2 track from its first block's subheader: XA when the two
// copies agree, formless otherwise.
int32_t probeMode2(const std::string& path, int64_t offset) {
    // offset must point at the subheader itself, past any sync and header bytes. A file that
    // cannot be opened or is too short counts as XA.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return kXaMode2;
    }
    unsigned char sub[8] = {};
    const bool read = ::pread(fd, sub, sizeof sub, offset) == static_cast<ssize_t>(sizeof sub);
    ::close(fd);
    return !read || std::memcmp(sub, sub + 4, 4) == 0 ? kXaMode2 : kFormlessMode2;
}

// Whether the file name of path, longer than the extension, ends in it (any case).
bool hasExtension(const std::string& path, const char (&extension)[5]) {
    const std::string name = nameOf(path);
    if (name.size() <= 4) {
        return false;
    }
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == extension;
}

}  // namespace

// An image without sessions is refused too, which lets writeCueBin take sessions[0].
bool cueBinCanHold(const ImageTracks& tracks) {
    return tracks.sessions.size() == 1;
}

// "a.CUE" gives "a.bin" and "a.img" gives "a.img.bin"; a file named just ".cue" has no extension
// and becomes ".cue.bin".
std::string binPathFor(const std::string& cuePath) {
    if (hasExtension(cuePath, ".cue")) {
        return cuePath.substr(0, cuePath.size() - 4) + ".bin";
    }
    return cuePath + ".bin";
}

CueBinPaths cueBinPathsFor(const std::string& path) {
    if (hasExtension(path, ".bin")) {
        return {path.substr(0, path.size() - 4) + ".cue", path};
    }
    return {path, binPathFor(path)};
}

bool writeCueBin(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job) {
    const CueBinPaths paths = cueBinPathsFor(path);
    const std::string& cuePath = paths.cue;
    ImageTracks tracks;
    if (!collectImageTracks(image, job, tracks)) {
        return false;
    }
    if (!cueBinCanHold(tracks)) {
        return job.fail(kMessageIllegalDataType, cuePath,
                        "a cue sheet holds a single session; this image has " +
                            std::to_string(tracks.sessions.size()));
    }
    const std::string& binPath = paths.bin;
    const std::string binName = nameOf(binPath);
    // The name stands between quotes on one line of the sheet, and the parser ends it at the next
    // quote with no escapes. The check comes before any output is opened.
    if (binName.find_first_of("\"\r\n") != std::string::npos) {
        return job.fail(kMessageFileIoError, cuePath,
                        "a cue sheet cannot name a file with quotes or line breaks");
    }
    job.setTotal(tracks.totalBlocks());
    CImageFileOutput bin;
    if (!bin.open(binPath)) {
        return job.fail(kMessageFileIoError, binPath, bin.error());
    }
    std::vector<CueOutTrack> sheet;
    std::vector<unsigned char> raw;
    for (const ImageTrack& track : tracks.sessions[0].tracks) {
        CueOutTrack out;
        out.number = track.number;
        out.kind = track.info.kind;
        out.control = track.info.control;
        // Only whole sectors are written, so the division is exact: 705,600 bytes written put the
        // track at frame 300.
        out.startFrame = bin.written() / kRawSize;
        // A gap of up to 150 frames (two seconds) before track 1 is the usual start of a disc and
        // is left out of the sheet; a longer one is kept in full.
        const bool discStart = track.number == 1 && track.info.pregap <= 150;
        out.pregap = discStart ? 0 : track.info.pregap;
        // The pregap of a CD-XA track is stored: empty form 2 sectors that readers of the
        // image find at their disc addresses.
        if (out.pregap > 0 && track.info.kind == kTrackMode2 &&
            track.info.dataMode != kFormlessMode2) {
            // With 1000 frames written and a pregap of 150, INDEX 00 is 1000 and INDEX 01 becomes
            // 1150. pregap is then zeroed, or the sheet would state the gap a second time as
            // PREGAP.
            out.index0 = out.startFrame;
            raw.assign(static_cast<size_t>(out.pregap) * kRawSize, 0);
            for (int32_t i = 0; i < out.pregap; ++i) {
                // The gap's addresses run from firstAddress - pregap to firstAddress - 1, meeting
                // the track without a break.
                encodeEmptyForm2(raw.data() + static_cast<size_t>(i) * kRawSize,
                                 static_cast<int32_t>(track.firstAddress - out.pregap + i));
            }
            if (!bin.write(raw.data(), raw.size())) {
                return job.fail(kMessageFileIoError, binPath, bin.error());
            }
            out.startFrame += out.pregap;
            out.pregap = 0;
        }
        sheet.push_back(out);
        const bool ok = pullTrackBlocks(
            track, job, binPath, [&](const unsigned char* data, uint64_t count, uint64_t first) {
                raw.resize(count * kRawSize);
                encodeRun(track, data, count, first, raw.data());
                return bin.write(raw.data(), raw.size()) ||
                       job.fail(kMessageFileIoError, binPath, bin.error());
            });
        if (!ok) {
            return false;
        }
    }
    CImageFileOutput cue;
    // The start frames are known only now that every track has been written.
    const std::string text = composeCueSheet(binName, sheet);
    if (!cue.open(cuePath) || !cue.write(text.data(), text.size())) {
        return job.fail(kMessageFileIoError, cuePath, cue.error());
    }
    // Both files are fully written before either is committed. The BIN goes first, so the sheet
    // does not appear ahead of the data it names.
    if (!bin.commit()) {
        return job.fail(kMessageFileIoError, binPath, bin.error());
    }
    if (!cue.commit()) {
        return job.fail(kMessageFileIoError, cuePath, cue.error());
    }
    job.finish();
    return true;
}

ISessionedDiscImage* loadCueBin(const std::string& path, CImageFileJob& job, IMessageSink* sink) {
    // A BIN file stands for the cue sheet beside it; without one the file itself is read, as
    // an image whose sheet carries the BIN's name.
    const CueBinPaths pair = cueBinPathsFor(path);
    struct stat beside {};
    const std::string cuePath =
        pair.cue != path && ::stat(pair.cue.c_str(), &beside) == 0 && S_ISREG(beside.st_mode)
            ? pair.cue
            : path;
    std::ifstream in(cuePath, std::ios::binary);
    if (!in) {
        job.fail(kMessageFileIoError, cuePath, std::strerror(errno));
        return nullptr;
    }
    // One byte more than the limit is requested, so that a file over the limit can be told from
    // one exactly at it.
    std::string text(static_cast<size_t>(kMaxSheetBytes) + 1, '\0');
    in.read(text.data(), kMaxSheetBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    // A NUL byte marks binary data, for instance a raw data sector, whose sync pattern starts with
    // one.
    if (text.size() > static_cast<size_t>(kMaxSheetBytes) || text.find('\0') != std::string::npos) {
        job.fail(kMessageUnknownTrackType, cuePath, "the file is no cue sheet");
        return nullptr;
    }
    CueSheet sheet;
    CueError error;
    if (!parseCueSheet(text, sheet, error)) {
        job.fail(error.messageId, cuePath, error.detail);
        return nullptr;
    }
    FileSessionLayout session;
    const std::string folder = folderOf(cuePath);
    // Byte position of the previous track's start in its file, and that start in frames.
    int64_t previousBytes = 0;
    int64_t previousFrame = 0;
    uint32_t previousSize = 0;
    for (size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& t = sheet.tracks[i];
        const bool firstInFile = i == 0 || sheet.tracks[i - 1].file != t.file;
        const int64_t startFrame = t.index0 >= 0 ? t.index0 : t.index1;
        // Times count frames, but tracks sharing a file may differ in sector size, so the position
        // builds on the previous track's. If track 1 is MODE1/2048 from frame 0 and track 2 is
        // AUDIO with INDEX 00 at 1000 and INDEX 01 at 1150, track 2 starts at byte 2,048,000 and
        // its offset is 2,048,000 + 150 * 2352 = 2,400,800.
        const int64_t startBytes =
            firstInFile ? startFrame * t.storedSize
                        : previousBytes + (startFrame - previousFrame) * previousSize;
        FileTrackLayout track;
        track.path = !t.file.empty() && t.file[0] == '/' ? t.file : folder + t.file;
        track.storedSize = t.storedSize;
        track.userOffset = t.userOffset;
        track.offset = startBytes + (t.index1 - startFrame) * t.storedSize;
        track.info.kind = t.kind;
        track.info.control = t.control;
        // A gap may be stated by PREGAP, stored between INDEX 00 and INDEX 01, or both; the image
        // gets the sum.
        track.info.pregap = t.pregap + static_cast<int32_t>(t.index1 - startFrame);
        const bool lastInFile = i + 1 == sheet.tracks.size() || sheet.tracks[i + 1].file != t.file;
        if (!lastInFile) {
            const CueTrack& next = sheet.tracks[i + 1];
            // A track ends where the next one's stored gap begins, so that gap is counted with the
            // next track.
            track.info.blocks = (next.index0 >= 0 ? next.index0 : next.index1) - t.index1;
        } else {
            struct stat st {};
            if (::stat(track.path.c_str(), &st) != 0) {
                job.fail(kMessageFileIoError, track.path, std::strerror(errno));
                return nullptr;
            }
            // The sheet gives no end for the last track of a file: it takes the rest, which must
            // be whole sectors.
            const int64_t rest = st.st_size - track.offset;
            if (rest <= 0 || rest % t.storedSize != 0) {
                job.fail(kMessageNotEnoughData, track.path,
                         "the file ends inside track " + std::to_string(t.number));
                return nullptr;
            }
            track.info.blocks = rest / t.storedSize;
        }
        // Catches indexes that do not advance from one track to the next.
        if (track.info.blocks <= 0 || track.offset < 0) {
            job.fail(kMessageNotEnoughData, cuePath,
                     "track " + std::to_string(t.number) + " has no blocks");
            return nullptr;
        }
        if (t.kind == kTrackMode2) {
            track.info.dataMode = probeMode2(track.path, track.offset + t.userOffset);
        }
        // The start with its gap is carried on, not track.offset, because the next distance is
        // measured from startFrame.
        previousBytes = startBytes;
        previousFrame = startFrame;
        previousSize = t.storedSize;
        session.tracks.push_back(std::move(track));
    }
    FileDiscLayout layout;
    layout.sessions.push_back(std::move(session));
    return makeFileDiscImage(std::move(layout), sink);
}

}  // namespace vorx::engine
