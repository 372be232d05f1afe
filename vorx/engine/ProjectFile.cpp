/*
 * Saves data and audio projects as chunk files and builds them again from such files. Both kinds
 * start with the magic and a "proj" header; a data project follows with small setting chunks and
 * one nested "dir " tree, an audio project with a flat run of "trak" chunks. Fields carry no
 * names, so each writer and its reader must keep the same order and types. Inner functions stop by
 * throwing ProjectProblem or the chunk library's error, and writeProjectFile and loadProjectFile
 * turn both into a report on the job. A save is committed only after the whole project was
 * written.
 */
#include "vorx/engine/ProjectFile.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "vanto/core/String.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioFilters.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ImageFileChunkStream.h"
#include "vorx/engine/ImageFileOutput.h"

namespace vorx::engine {
namespace {

// Eight characters are compared on loading; the terminating zero is not part of the comparison.
constexpr char kMagic[] = "ZUBPRJ01";
// readHeader accepts exactly this number, so raising it makes files saved earlier unreadable
// unless the check there is widened too.
constexpr uint32_t kVersion = 1;
constexpr int kProject = chf::chunkId("proj");
constexpr int kLabel = chf::chunkId("labl");
constexpr int kSubType = chf::chunkId("styp");
constexpr int kMultisession = chf::chunkId("msvl");
constexpr int kFileSystems = chf::chunkId("fsys");
constexpr int kBoot = chf::chunkId("boot");
// The id is four characters long, hence the trailing space.
constexpr int kDirectory = chf::chunkId("dir ");
constexpr int kFile = chf::chunkId("file");
constexpr int kNode = chf::chunkId("node");
constexpr int kTrack = chf::chunkId("trak");
constexpr int kResource = chf::chunkId("nres");
// Folders nested deeper than this are taken for a damaged file (a disc allows far fewer).
constexpr int kMaxDepth = 1000;
// Prefix of a source that lives in memory; writeNode refuses files that have it, since a later run
// could not find their content.
constexpr char16_t kStreamScheme[] = u"stream:";
// Read back as "no source" for folders; files keep their source text as it is.
constexpr char16_t kNoSource[] = u"null:";

// A null string and a string without wide text both become empty text.
std::u16string textOf(IString* s) {
    return s && s->GetWideText() ? std::u16string(s->GetWideText()) : std::u16string();
}

// Takes over the reference a getter returned and gives it up once the text is copied, so pass only
// strings the caller owns.
std::u16string adoptText(IString* s) {
    const auto held = Ref<IString>::adopt(s);
    return textOf(held.get());
}

Ref<IString> engineText(const std::u16string& s) {
    return Ref<IString>::adopt(makeWideText(s.c_str(), static_cast<int32_t>(s.size())));
}

// Why a save or load stopped, beside the chunk library's own errors.
struct ProjectProblem {
    // The message id that the job's report is made with.
    int32_t id;
    // Must not be empty: loadProjectFile recognizes a failed load by this text.
    std::string detail;
};

// Used for report texts only. The conversion goes through c_str, so it ends at the first zero
// character.
std::string utf8Of(const std::u16string& s) {
    return vanto::String(s.c_str()).toStdString();
}

// Writes node as a chunk inside parent and calls itself for the children, so the nesting of chunks
// mirrors the folders. A node that cannot be kept throws before its chunk is opened, which ends
// the whole save.
void writeNode(chf::CChunkIterator* parent, IDataNode* node, int depth) {
    const int32_t type = node->GetType();
    // Imported files are left out without an error, and so do not come back from the saved tree.
    if (type == kDataImportedFile) {
        return;
    }
    const std::u16string source = adoptText(node->GetSourceText());
    const std::u16string name = adoptText(node->GetName());
    if (type == kDataFile && source.rfind(kStreamScheme, 0) == 0) {
        throw ProjectProblem{kMessageIllegalDataType,
                             "the file \"" + utf8Of(name) +
                                 "\" comes from the program's memory and cannot be saved"};
    }
    // The root has depth 0, so nodes down to depth 1000 are written. readChildren counts a
    // folder's depth the same way, so a tree that passes here also passes its limit.
    if (depth > kMaxDepth) {
        throw ProjectProblem{kMessageIllegalDataType, "the folders are nested too deeply"};
    }
    chf::Ref<chf::CChunkIterator> chunk =
        parent->insertChunkAndSkip(type == kDataDirectory ? kDirectory : kFile, 0);
    // Order read by readNodeFields: name, original name, source, size, then the zone offset and
    // UTC time of each date.
    CChunkFields fields;
    fields.text(name);
    fields.text(adoptText(node->GetOriginalName()));
    fields.text(source);
    // Folders store size 0 so that both kinds of node share one layout.
    fields.i64(static_cast<int64_t>(type == kDataDirectory ? 0 : node->GetSize()));
    // The three dates in the order of their index.
    for (int32_t kind = 0; kind < 3; ++kind) {
        const SNodeTime time = node->GetTime(kind);
        fields.i64(time.zoneOffset);
        fields.i64(static_cast<int64_t>(time.utcTime));
    }
    // The description sits beside the children in the node's own chunk; the reader searches for it
    // by id.
    writeFieldChunk(chunk.get(), kNode, fields);
    if (type == kDataDirectory) {
        const auto directory = query<IDataDirectory>(node, kIdDataDirectory);
        const auto children =
            Ref<IEnum>::adopt(directory->EnumerateChildren(kEnumDataDirectories | kEnumDataFiles));
        while (children && children->HasMore()) {
            const auto child =
                Ref<IDataNode>::adopt(static_cast<IDataNode*>(children->Next(kIdDataNode)));
            if (child) {
                writeNode(chunk.get(), child.get(), depth + 1);
            }
        }
    }
    // Let go only now, when the description and all children are inside.
    chunk.reset();
}

// A new project file on fd with its header: the version, the project's kind and value.
struct NewProjectFile {
    // Declared before file, so it is destroyed after it and the chunk file never outlives this
    // reference to its stream.
    chf::Ref<chf::IStream> stream;
    chf::Ref<chf::CChunkFile> file;
};

// Starts both kinds of file. value is the finalize value of a data project or the write mode of an
// audio project, and kind tells the reader which.
NewProjectFile newProjectFile(int fd, int32_t kind, int32_t value) {
    auto* stream = new CImageFileChunkStream(fd);
    NewProjectFile made{chf::Ref<chf::IStream>::adopt(stream), {}};
    // The chunk file works on the raw pointer, while made.stream keeps the stream's first
    // reference.
    made.file = chf::createChunkFile(stream, kMagic);
    CChunkFields header;
    header.i32(static_cast<int32_t>(kVersion));
    header.i32(kind);
    header.i32(value);
    writeFieldChunk(made.file.get(), kProject, header);
    return made;
}

// The header has to come first, because readProject passes over whatever stands before it. The
// setting chunks after it are recognized by id and may change places.
void writeProject(CDataProject_Impl* project, int fd) {
    NewProjectFile made = newProjectFile(fd, project->GetProjectKind(), project->GetValue());
    chf::Ref<chf::CChunkFile>& file = made.file;
    CChunkFields label;
    label.text(project->label());
    writeFieldChunk(file.get(), kLabel, label);
    CChunkFields subType;
    subType.text(project->subType());
    writeFieldChunk(file.get(), kSubType, subType);
    CChunkFields multisession;
    multisession.i32(project->GetMultisessionValue());
    multisession.i32(project->sessionImported() ? 1 : 0);
    writeFieldChunk(file.get(), kMultisession, multisession);
    CChunkFields systems;
    // The count goes ahead of the names, as the reader has no other sign of where the list ends.
    systems.i32(static_cast<int32_t>(project->fileSystems().size()));
    for (const std::u16string& name : project->fileSystems()) {
        systems.text(name);
    }
    writeFieldChunk(file.get(), kFileSystems, systems);
    CChunkFields boot;
    boot.text(project->bootImage());
    boot.text(project->bootImageType());
    writeFieldChunk(file.get(), kBoot, boot);
    // One chunk per resource, with the byte count before the raw bytes so that the reader knows
    // how much to take.
    for (const auto& [name, bytes] : project->resources()) {
        CChunkFields resource;
        resource.text(name);
        resource.i64(static_cast<int64_t>(bytes.size()));
        resource.raw(bytes);
        writeFieldChunk(file.get(), kResource, resource);
    }
    // The root is written like any other folder, as the single "dir " chunk at the top level;
    // loading takes its children and leaves its own description aside.
    const auto root = Ref<IDataDirectory>::adopt(project->GetRootDirectory());
    writeNode(file.get(), root.get(), 0);
    // file refers to made.file, so this ends the chunk file while made still holds the stream, and
    // before writeProjectFile commits.
    file.reset();
}

// An audio project: the header, then one "trak" per track in disc order.
void writeAudioProject(IProject* project, IAudioComponent* audio, int fd) {
    NewProjectFile made = newProjectFile(fd, project->GetProjectKind(), audio->GetWriteMode());
    chf::Ref<chf::CChunkFile>& file = made.file;
    for (int32_t index = 0; index < audio->GetTrackCount(); ++index) {
        const auto track = Ref<IAudioTrack>::adopt(audio->GetTrack(index));
        // One track that cannot be kept stops the save, so no file with a gap in its track order
        // results. The message counts from 1: index 0 is "track 1".
        if (!track) {
            throw ProjectProblem{kMessageIllegalDataType,
                                 "track " + std::to_string(index + 1) +
                                     " is a stream of a host and cannot be kept in a file"};
        }
        CChunkFields fields;
        fields.text(adoptText(track->GetSourceName()));
        // Stores the bits of the double, so fractions and the -1.0 of an unset pause come back
        // exactly.
        fields.i64(std::bit_cast<int64_t>(track->GetPause()));
        // Collected first because the number of filters is written ahead of them; the references
        // also keep the filters alive while their kinds are read.
        std::vector<Ref<IAudioFilter>> filters;
        const auto all = Ref<IEnum>::adopt(track->EnumFilters());
        while (all && all->HasMore()) {
            if (auto filter = Ref<IAudioFilter>::adopt(
                    static_cast<IAudioFilter*>(all->Next(kIdAudioFilter)))) {
                filters.push_back(std::move(filter));
            }
        }
        fields.i32(static_cast<int32_t>(filters.size()));
        for (const auto& filter : filters) {
            const std::string_view kind = filter->GetKind() ? filter->GetKind() : "";
            // Widens byte by byte, which is right for plain ASCII names such as
            // "audio.filter.normalize". A missing kind is saved as empty text, which the reader
            // matches to no filter.
            fields.text(std::u16string(kind.begin(), kind.end()));
            fields.i64(std::bit_cast<int64_t>(filter->GetParameter()));
        }
        writeFieldChunk(file.get(), kTrack, fields);
    }
    file.reset();
}

// The tracks of an audio project file into project (after its header was read). A track's file
// that cannot be read any more stops the load with its name.
void readAudioTracks(chf::CChunkFile* file, CAudioProject_Impl* project) {
    // Goes on from the chunk after the header, where readProject stopped.
    while (file->next()) {
        if (file->getChunkId() != kTrack) {
            continue;
        }
        CChunkFieldReader fields(readChunkBody(file));
        const std::u16string source = fields.text();
        const double pause = std::bit_cast<double>(fields.i64());
        const int32_t count = fields.i32();
        // Checked before the track is inserted, so a damaged entry does not reach the project. An
        // overlarge count is caught in the filter loop, once the fields run out.
        if (!fields.complete() || count < 0) {
            throw ProjectProblem{kMessageNotEnoughData, "a track of the project is damaged"};
        }
        const auto track =
            Ref<IAudioTrack>::adopt(project->InsertTrack(-1, engineText(source).get()));
        if (!track) {
            throw ProjectProblem{kMessageFileIoError,
                                 "the audio file " + utf8Of(source) + " cannot be read"};
        }
        // A saved -1.0 stays negative and so keeps meaning that no pause was set.
        track->SetPause(pause);
        for (int32_t i = 0; i < count; ++i) {
            const std::u16string kind = fields.text();
            const double parameter = std::bit_cast<double>(fields.i64());
            if (!fields.complete()) {
                throw ProjectProblem{kMessageNotEnoughData, "a track of the project is damaged"};
            }
            // Kind and parameter are already consumed here, so an unknown filter is dropped
            // without shifting the fields of the next one.
            if (kind == u"audio.filter.normalize") {
                track->AddFilter(
                    Ref<INormalizeFilter>::adopt(createNormalizeFilter(parameter)).get());
            } else if (kind == u"audio.filter.equalizer") {
                // The equalizer's parameter is a whole number kept as a double: 3.0 is passed on
                // as 3.
                track->AddFilter(Ref<IEqualizerFilter>::adopt(
                                     createEqualizerFilter(static_cast<int32_t>(parameter)))
                                     .get());
            }
        }
    }
}

struct NodeFields {
    std::u16string name;
    std::u16string original;
    std::u16string source;
    uint64_t size = 0;
    // Indexed by date kind, 0 to 2, as in writeNode and setTimes.
    SNodeTime times[3];
};

// Finds the "node" chunk among a folder's or file's inner chunks. The first one counts, and a
// chunk without any is an error.
NodeFields readNodeFields(chf::CChunkIterator* chunk) {
    NodeFields node;
    // Starts from the first inner chunk whatever was read before; readChildren rewinds again for
    // its own pass.
    chunk->rewind();
    while (chunk->next()) {
        if (chunk->getChunkId() != kNode) {
            continue;
        }
        CChunkFieldReader fields(readChunkBody(chunk));
        node.name = fields.text();
        node.original = fields.text();
        node.source = fields.text();
        node.size = static_cast<uint64_t>(fields.i64());
        for (SNodeTime& time : node.times) {
            time.zoneOffset = fields.i64();
            time.utcTime = static_cast<uint64_t>(fields.i64());
        }
        // One check after the last field covers all the reads above it.
        if (!fields.complete()) {
            throw ProjectProblem{kMessageNotEnoughData, "a node of the tree is damaged"};
        }
        return node;
    }
    throw ProjectProblem{kMessageNotEnoughData, "a node of the tree has no description"};
}

void setTimes(IDataNode* node, const NodeFields& fields) {
    for (int32_t kind = 0; kind < 3; ++kind) {
        node->SetTime(kind, fields.times[kind]);
    }
}

// Adds the children held in chunk to directory.
void readChildren(chf::CChunkIterator* chunk, IDataDirectory* directory, int depth) {
    if (depth > kMaxDepth) {
        throw ProjectProblem{kMessageNotEnoughData, "the folders are nested too deeply"};
    }
    chunk->rewind();
    while (chunk->next()) {
        const int id = chunk->getChunkId();
        // Passes over the folder's own "node" chunk and any unknown ones.
        if (id != kDirectory && id != kFile) {
            continue;
        }
        chf::Ref<chf::CChunkIterator> child = chunk->openChunk();
        const NodeFields fields = readNodeFields(child.get());
        const Ref<IString> name = engineText(fields.name);
        const Ref<IString> original = engineText(fields.original);
        if (id == kDirectory) {
            // A folder may have no source, which CreateDirectory is told with a null string;
            // "null:" and empty text both mean that.
            const Ref<IString> source = fields.source.empty() || fields.source == kNoSource
                                            ? Ref<IString>()
                                            : engineText(fields.source);
            const auto sub = Ref<IDataDirectory>::adopt(
                directory->CreateDirectory(name.get(), original.get(), source.get()));
            if (!sub) {
                throw ProjectProblem{kMessageNotEnoughData,
                                     "the folder \"" + utf8Of(fields.name) + "\" cannot be added"};
            }
            setTimes(sub.get(), fields);
            // Recurses with the child's iterator, so this level's position in chunk is kept for
            // the next sibling.
            readChildren(child.get(), sub.get(), depth + 1);
        } else {
            const auto file = Ref<IDataNode>::adopt(directory->AddFile(
                name.get(), original.get(), engineText(fields.source).get(), fields.size));
            if (!file) {
                throw ProjectProblem{kMessageNotEnoughData,
                                     "the file \"" + utf8Of(fields.name) + "\" cannot be added"};
            }
            setTimes(file.get(), fields);
        }
    }
}

// What the header of a project file says: its kind and finalize value (the write mode of an
// audio project).
struct Header {
    int32_t kind = 0;
    int32_t value = 0;
};

// Takes the reader by value, as its position is of no use to the caller afterwards. Throws for a
// short header, another version, or a kind other than data and audio.
Header readHeader(CChunkFieldReader header) {
    const auto version = static_cast<uint32_t>(header.i32());
    // Braces guarantee left to right evaluation, so kind is read before value; as plain function
    // arguments the two could be swapped.
    Header read{header.i32(), header.i32()};
    if (!header.complete() || version != kVersion) {
        throw ProjectProblem{
            kMessageFileIoError,
            "project file version " + std::to_string(version) + " is not read by this version"};
    }
    if (read.kind != kProjectData && read.kind != kProjectAudio) {
        throw ProjectProblem{kMessageIllegalDataType,
                             "the file holds a project of kind " + std::to_string(read.kind)};
    }
    return read;
}

// The project of the file: a data or an audio project, one reference.
IProject* readProject(int fd, IManager* manager) {
    // Works in two passes over one position: the first finds the header and decides the kind, the
    // second fills a data project from the chunks behind it. An audio project is finished and
    // returned within the first.
    auto* stream = new CImageFileChunkStream(fd);
    chf::Ref<chf::IStream> held = chf::Ref<chf::IStream>::adopt(stream);
    char magic[8] = {};
    // Rejects files too short before the eight bytes of the magic are read.
    if (stream->getSize() < 16) {
        throw ProjectProblem{kMessageFileIoError, "the file is no project file"};
    }
    stream->read(magic, 8);
    // The magic was only peeked at; openChunkFile gets the stream at its start again.
    stream->seek(0);
    if (std::memcmp(magic, kMagic, 8) != 0) {
        throw ProjectProblem{kMessageFileIoError, "the file is no project file"};
    }
    chf::Ref<chf::CChunkFile> file = chf::openChunkFile(stream);
    Ref<CDataProject_Impl> project;
    bool sawHeader = false;
    bool sawRoot = false;
    // sawHeader is tested before next, so the chunk behind the header is not skipped when the loop
    // ends.
    while (!sawHeader && file->next()) {
        if (file->getChunkId() == kProject) {
            const Header header = readHeader(CChunkFieldReader(readChunkBody(file.get())));
            if (header.kind == kProjectAudio) {
                const auto audio =
                    Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager));
                audio->SetWriteMode(header.value);
                readAudioTracks(file.get(), audio.get());
                void* out = nullptr;
                // The caller gets the reference taken here; audio gives up its own on return.
                audio->QueryInterface(kIdProject, &out);
                return static_cast<IProject*>(out);
            }
            project = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager));
            project->SetValue(header.value);
            sawHeader = true;
        }
    }
    if (!sawHeader) {
        throw ProjectProblem{kMessageNotEnoughData, "the project file is incomplete"};
    }
    while (file->next()) {
        const int id = file->getChunkId();
        // A second header is ignored, as the project's kind and value are already set.
        if (id == kProject) {
            continue;
        } else if (id == kLabel) {
            CChunkFieldReader label(readChunkBody(file.get()));
            project->SetLabel(engineText(label.text()).get());
        } else if (id == kSubType) {
            CChunkFieldReader subType(readChunkBody(file.get()));
            project->SetSubType(engineText(subType.text()).get());
        } else if (id == kMultisession) {
            CChunkFieldReader multisession(readChunkBody(file.get()));
            const int32_t value = multisession.i32();
            const int32_t imported = multisession.i32();
            // Both values are applied together or not at all; a short chunk leaves what the new
            // project started with.
            if (multisession.complete()) {
                project->SetMultisessionValue(value);
                project->SetSessionImported(imported != 0);
            }
        } else if (id == kFileSystems) {
            CChunkFieldReader systems(readChunkBody(file.get()));
            // Empties the new project's list first, so the saved names replace it instead of being
            // added to it.
            project->ClearFilesystems();
            const int32_t count = systems.i32();
            // Also stops when the fields run out, so a damaged count cannot keep the loop going.
            for (int32_t i = 0; i < count && systems.complete(); ++i) {
                project->AddFileSystem(engineText(systems.text()).get());
            }
        } else if (id == kBoot) {
            CChunkFieldReader boot(readChunkBody(file.get()));
            const std::u16string image = boot.text();
            const std::u16string type = boot.text();
            // The writer stores both texts even when empty; empty means not set, and the setter is
            // not called.
            if (!image.empty()) {
                project->SetBootImage(engineText(image).get());
            }
            if (!type.empty()) {
                project->SetBootImageType(engineText(type).get());
            }
        } else if (id == kResource) {
            CChunkFieldReader resource(readChunkBody(file.get()));
            const std::u16string name = resource.text();
            const int64_t size = resource.i64();
            // A negative size must not reach raw, where the cast would turn -1 into the largest
            // 64-bit number; it is reported just below.
            const std::vector<uint8_t> bytes =
                size < 0 ? std::vector<uint8_t>() : resource.raw(static_cast<uint64_t>(size));
            if (!resource.complete() || size < 0) {
                throw ProjectProblem{kMessageNotEnoughData, "a resource of the project is damaged"};
            }
            // An empty resource is valid: size 0 passes the check and is set with no bytes.
            project->SetResource(engineText(name).get(), bytes.data(), bytes.size(), 0);
        } else if (id == kDirectory && !sawRoot) {
            chf::Ref<chf::CChunkIterator> root = file->openChunk();
            const auto directory = Ref<IDataDirectory>::adopt(project->GetRootDirectory());
            readChildren(root.get(), directory.get(), 0);
            sawRoot = true;
        }
    }
    // The tree is required even when it holds nothing, since the writer puts out a root for every
    // data project. The other chunks may be absent.
    if (!sawRoot) {
        throw ProjectProblem{kMessageNotEnoughData, "the project file is incomplete"};
    }
    void* out = nullptr;
    static_cast<IDataProject*>(project.get())->QueryInterface(kIdProject, &out);
    return static_cast<IProject*>(out);
}

}  // namespace

bool writeProjectFile(IInterface* object, const std::string& path, CImageFileJob& job) {
    // Null for an object that is no data project, which may still be an audio project.
    CDataProject_Impl* project = CDataProject_Impl::from(object);
    const auto whole = query<IProject>(object, kIdProject);
    // The kind is checked before the audio interface is asked for, so other kinds of project end
    // in the error below even if they answer to it.
    const auto audio = whole && whole->GetProjectKind() == kProjectAudio
                           ? query<IAudioComponent>(object, kIdAudioComponent)
                           : Ref<IAudioComponent>();
    if (!project && !audio) {
        return job.fail(kMessageIllegalDataType, path,
                        "only data and audio projects are kept in files");
    }
    CImageFileOutput out;
    if (!out.open(path)) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    // The catches return before commit, so a save that stopped halfway is not put in place as a
    // finished file.
    try {
        if (audio) {
            writeAudioProject(whole.get(), audio.get(), out.descriptor());
        } else {
            writeProject(project, out.descriptor());
        }
    } catch (const ProjectProblem& problem) {
        // The thrower chose the id and text, so a node or track that cannot be kept is named in
        // the report.
        return job.fail(problem.id, path, problem.detail);
    } catch (const chf::CChunkFileError&) {
        return job.fail(kMessageFileIoError, path, "writing the project file failed");
    }
    if (!out.commit()) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    return true;
}

IProject* loadProjectFile(const std::string& path, IManager* manager, CImageFileJob& job) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        job.fail(kMessageFileIoError, path, std::strerror(errno));
        return nullptr;
    }
    // Stays empty unless readProject returns, so a load that failed partway hands out no
    // half-filled project.
    Ref<IProject> project;
    std::string problem;
    int32_t problemId = 0;
    try {
        project = Ref<IProject>::adopt(readProject(fd, manager));
    } catch (const ProjectProblem& p) {
        problem = p.detail;
        problemId = p.id;
    } catch (const chf::CChunkFileError&) {
        problem = "the project file ends early or is damaged";
        problemId = kMessageNotEnoughData;
    }
    ::close(fd);
    if (!problem.empty()) {
        job.fail(problemId, path, problem);
        return nullptr;
    }
    // Passes the one reference on to the caller.
    return project.detach();
}

}  // namespace vorx::engine
