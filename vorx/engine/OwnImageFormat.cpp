/*
 * Saves a disc image as a chunk file of its own format and opens such a file again. Writing
 * collects the tracks, lays them out chunk by chunk in writeImage while pulling their blocks, and
 * commits the output last. Loading checks the leading mark, walks the chunks into a FileDiscLayout
 * that notes where each track's data lie, and builds an image from it. Both sides must agree on
 * chunk nesting, field order and kVersion.
 */
#include "vorx/engine/OwnImageFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vanto/data/ChunkFile.h"
#include "vorx/engine/ImageFileChunkStream.h"
#include "vorx/engine/ImageFileDiscImage.h"
#include "vorx/engine/ImageFileOutput.h"
#include "vorx/engine/ImageFileTracks.h"

namespace vorx::engine {
namespace {

constexpr char kMagic[] = "ZUBDISC1";
constexpr uint32_t kVersion = 1;
// disc and sess stand at the top; shdr and trak lie inside sess, thdr and tdat inside trak.
constexpr int kDisc = chf::chunkId("disc");
constexpr int kSession = chf::chunkId("sess");
constexpr int kSessionHeader = chf::chunkId("shdr");
constexpr int kTrack = chf::chunkId("trak");
constexpr int kTrackHeader = chf::chunkId("thdr");
constexpr int kTrackData = chf::chunkId("tdat");

bool writeImage(ImageTracks& tracks, CImageFileOutput& out, CImageFileJob& job) {
    auto* stream = new CImageFileChunkStream(out.descriptor());
    // Holds the stream's first reference; declared before file, it is let go after it.
    chf::Ref<chf::IStream> held = chf::Ref<chf::IStream>::adopt(stream);
    chf::Ref<chf::CChunkFile> file = chf::createChunkFile(stream, kMagic);
    CChunkFields disc;
    // Fields are written without names: the loader reads them back in this order with the same
    // widths, so a change here needs the same change there and a new kVersion, as the loader takes
    // just the equal version.
    disc.i32(static_cast<int32_t>(kVersion));
    disc.i32(tracks.discType);
    disc.u8(tracks.closed ? 1 : 0);
    writeFieldChunk(file.get(), kDisc, disc);
    for (const ImageSession& session : tracks.sessions) {
        chf::Ref<chf::CChunkIterator> sess = file->insertChunkAndSkip(kSession, 0);
        CChunkFields header;
        header.i64(session.startBlock);
        header.u8(session.recorded ? 1 : 0);
        writeFieldChunk(sess.get(), kSessionHeader, header);
        for (const ImageTrack& track : session.tracks) {
            chf::Ref<chf::CChunkIterator> trak = sess->insertChunkAndSkip(kTrack, 0);
            CChunkFields info;
            info.i32(track.info.kind);
            info.i32(track.info.dataMode);
            info.i32(track.info.pregap);
            info.u8(track.info.control);
            info.i64(track.info.blocks);
            writeFieldChunk(trak.get(), kTrackHeader, info);
            chf::Ref<chf::CChunkIterator> data = trak->insertChunkAndSkip(kTrackData, 0);
            const uint32_t size = userBlockSize(track.info.kind);
            const bool ok =
                pullTrackBlocks(track, job, out.target(),
                                [&](const unsigned char* bytes, uint64_t count, uint64_t first) {
                                    // Each piece is placed by its block number, not by what was
                                    // written before: with 2048-byte blocks, a first of 10 goes to
                                    // 20480.
                                    data->seek(static_cast<int64_t>(first * size));
                                    data->write(bytes, static_cast<int>(count * size));
                                    return true;
                                });
            if (!ok) {
                return false;
            }
            // Inner chunks are let go before the ones around them, and file before the return, so
            // the chunk objects are gone when the caller commits.
            data.reset();
            trak.reset();
        }
        sess.reset();
    }
    file.reset();
    return true;
}

}  // namespace

bool writeOwnImageFile(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job) {
    ImageTracks tracks;
    if (!collectImageTracks(image, job, tracks)) {
        return false;
    }
    job.setTotal(tracks.totalBlocks());
    CImageFileOutput out;
    if (!out.open(path)) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    try {
        if (!writeImage(tracks, out, job)) {
            return false;
        }
    } catch (const chf::CChunkFileError& e) {
        return job.fail(kMessageFileIoError, path,
                        std::string("writing failed: ") + std::strerror(errno));
    }
    // Reached only when writeImage has written every chunk; a false from it or a caught chunk
    // error returns before the commit.
    if (!out.commit()) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    job.finish();
    return true;
}

ISessionedDiscImage* loadOwnImageFile(const std::string& path, CImageFileJob& job,
                                      IMessageSink* sink) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        job.fail(kMessageFileIoError, path, std::strerror(errno));
        return nullptr;
    }
    // From here on faults are noted in problem instead of returned, so that the descriptor is
    // closed in one place, after the stream and chunk objects inside the try are gone.
    FileDiscLayout layout;
    std::string problem;
    int32_t problemId = kMessageFileIoError;
    try {
        auto* stream = new CImageFileChunkStream(fd);
        chf::Ref<chf::IStream> held = chf::Ref<chf::IStream>::adopt(stream);
        // A file under 16 bytes takes the same way as one that breaks off later: the catch reports
        // it as ending early, before its mark is looked at.
        if (stream->getSize() < 16) {
            throw chf::CChunkFileError(chf::CChunkFileError::kReadBeyondEnd);
        }
        char magic[8];
        stream->read(magic, 8);
        // Back to the start, so that openChunkFile gets the stream from its beginning.
        stream->seek(0);
        if (std::memcmp(magic, kMagic, 8) != 0) {
            problem = "the file is no disc image of this format";
        } else {
            chf::Ref<chf::CChunkFile> file = chf::openChunkFile(stream);
            bool sawDisc = false;
            while (problem.empty() && file->next()) {
                if (file->getChunkId() == kDisc) {
                    CChunkFieldReader disc(readChunkBody(file.get()));
                    const auto version = static_cast<uint32_t>(disc.i32());
                    layout.discType = disc.i32();
                    layout.closed = disc.u8() != 0;
                    sawDisc = disc.complete() && version == kVersion;
                    if (!sawDisc) {
                        problem = "disc image version " + std::to_string(version) +
                                  " is not read by this version";
                    }
                    continue;
                }
                // Chunks with an unknown id are passed over here and on both inner levels; the
                // disc chunk may even follow the sessions, as sawDisc is checked after the loop.
                if (file->getChunkId() != kSession) {
                    continue;
                }
                FileSessionLayout session;
                chf::Ref<chf::CChunkIterator> sess = file->openChunk();
                while (problem.empty() && sess->next()) {
                    if (sess->getChunkId() == kSessionHeader) {
                        CChunkFieldReader header(readChunkBody(sess.get()));
                        session.startBlock = header.i64();
                        session.recorded = header.u8() != 0;
                        continue;
                    }
                    if (sess->getChunkId() != kTrack) {
                        continue;
                    }
                    FileTrackLayout track;
                    bool sawHeader = false;
                    bool sawData = false;
                    chf::Ref<chf::CChunkIterator> trak = sess->openChunk();
                    while (trak->next()) {
                        if (trak->getChunkId() == kTrackHeader) {
                            CChunkFieldReader info(readChunkBody(trak.get()));
                            track.info.kind = info.i32();
                            track.info.dataMode = info.i32();
                            track.info.pregap = info.i32();
                            track.info.control = info.u8();
                            track.info.blocks = info.i64();
                            sawHeader = info.complete();
                        } else if (trak->getChunkId() == kTrackData) {
                            chf::Ref<chf::CChunkIterator> data = trak->openChunk();
                            // The data are not read here: the layout keeps their position and
                            // block size, and below the path of the file.
                            track.offset = data->getBodyStart();
                            track.storedSize = userBlockSize(track.info.kind);
                            // The size can be checked only when thdr came before tdat, since it
                            // follows from kind and blocks: 100 blocks of 2048 bytes must give
                            // 204800. In the other order the data count as incomplete.
                            sawData =
                                sawHeader && track.storedSize != 0 &&
                                data->getSize() == track.info.blocks * int64_t{track.storedSize};
                        }
                    }
                    // Asked first, because without a header sawData cannot be true either and the
                    // data would get the blame.
                    if (!sawHeader || userBlockSize(track.info.kind) == 0) {
                        problem = "a track has no valid description";
                        problemId = kMessageUnknownTrackType;
                    } else if (!sawData) {
                        problem = "a track's data is incomplete";
                        problemId = kMessageNotEnoughData;
                    }
                    // A faulty track is still added; the loops then stop and the layout is
                    // dropped, as problem is set.
                    track.path = path;
                    session.tracks.push_back(std::move(track));
                }
                layout.sessions.push_back(std::move(session));
            }
            if (problem.empty() && (!sawDisc || layout.sessions.empty())) {
                problem = "the disc image holds no sessions";
                problemId = kMessageNotEnoughData;
            }
        }
    } catch (const chf::CChunkFileError& e) {
        problem = "the file ends early or is damaged";
        problemId = kMessageNotEnoughData;
    }
    ::close(fd);
    if (!problem.empty()) {
        job.fail(problemId, path, problem);
        return nullptr;
    }
    return makeFileDiscImage(std::move(layout), sink);
}

}  // namespace vorx::engine
