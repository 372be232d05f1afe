/*
 * Loads and saves disc images and projects: a URL becomes a local path, one row of a static format
 * table is chosen, and that format's reader or writer does the work. A format object from the
 * caller settles the row; without one the file's extension decides, then its first bytes. Load
 * asks the result for the interface the caller named, while Save first gets a disc image from the
 * object unless the row is the project format. Each Load or Save makes its own job, through which
 * failures found here are reported.
 */
#include "vorx/engine/Serializer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "vanto/core/String.h"
#include "vorx/DiscImage.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/CueBin.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ImageFileJob.h"
#include "vorx/engine/ImageFileTracks.h"
#include "vorx/engine/IsoFile.h"
#include "vorx/engine/OwnImageFormat.h"
#include "vorx/engine/ProjectFile.h"

namespace vorx::engine {
namespace {

struct FormatRow {
    const char* identifier;
    const char* name;
    std::vector<const char*> extensions;
};

// Built once and never changed, so format objects can refer to its rows. The order matters:
// rowForPath takes the own image format by index 2, so a row inserted before it would break that
// lookup.
const std::vector<FormatRow>& formatRows() {
    static const std::vector<FormatRow> rows = {
        {kFormatIso, "ISO", {".iso"}},
        {kFormatCueBin, "CUE/BIN", {".cue", ".bin"}},
        {kFormatOwnImage, "Quilmont Disc-Image", {".zubdisc"}},
        {kFormatProject, "Project", {".zubprj"}},
    };
    return rows;
}

// Changes only A to Z, so the other bytes of a UTF-8 name stay intact and the locale plays no
// part.
std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// UTF-8 of an engine string.
std::string utf8Of(IString* text) {
    if (!text || !text->GetWideText()) {
        return std::string();
    }
    return vanto::String(text->GetWideText()).toStdString();
}

// Holds a reference to its row, not a copy, so it must be given a row of the static table and not
// a temporary one.
class CFileFormat final : public CSharedObject_Impl<IFileFormat, kIdFileFormat> {
public:
    explicit CFileFormat(const FormatRow& row) : row_(row) {}
    IString* GetName() override { return makeNarrowText(row_.name, -1); }
    // Adding 1 steps over the dot, so ".cue" is given as "cue"; EnumExtensions keeps the dot.
    IString* GetExtension() override { return makeNarrowText(row_.extensions[0] + 1, -1); }
    IString* GetIdentifier() override { return makeNarrowText(row_.identifier, -1); }
    IEnum* EnumExtensions() override {
        std::vector<Ref<IInterface>> items;
        for (const char* extension : row_.extensions) {
            items.push_back(Ref<IInterface>::adopt(makeNarrowText(extension, -1)));
        }
        return makeInterfaceEnum(std::move(items));
    }
    const FormatRow& row() const { return row_; }

private:
    ~CFileFormat() override = default;
    const FormatRow& row_;
};

// The row of a format object: ours by identity, a foreign one by its identifier.
const FormatRow* rowOf(IFileFormat* format) {
    if (!format) {
        return nullptr;
    }
    if (auto* ours = dynamic_cast<CFileFormat*>(format)) {
        return &ours->row();
    }
    const auto id = Ref<IString>::adopt(format->GetIdentifier());
    const std::string key = lower(id ? id->GetText() : "");
    for (const FormatRow& row : formatRows()) {
        if (key == row.identifier) {
            return &row;
        }
    }
    return nullptr;
}

// The row whose extensions end path, then the one whose file starts with our image magic.
const FormatRow* rowForPath(const std::string& path) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole text is the name.
    // "/d/Disc.ISO" gives "disc.iso".
    const std::string name = lower(path.substr(path.rfind('/') + 1));
    for (const FormatRow& row : formatRows()) {
        for (const char* extension : row.extensions) {
            const size_t n = std::strlen(extension);
            if (name.size() > n && name.compare(name.size() - n, n, extension) == 0) {
                // A BIN file is read through its cue sheet, which it cannot name.
                return std::strcmp(extension, ".bin") == 0 ? nullptr : &row;
            }
        }
    }
    // Reached only when no extension matched, so an own image renamed to end in ".iso" is still
    // taken as ISO. A file that cannot be opened, such as a new Save target, simply has no row.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char magic[8] = {};
        const bool ours = ::read(fd, magic, 8) == 8 && std::memcmp(magic, "ZUBDISC1", 8) == 0;
        ::close(fd);
        if (ours) {
            return &formatRows()[2];
        }
    }
    return nullptr;
}

// The row of a file to read: as rowForPath, and a BIN file with the cue sheet of its pair
// beside it is read through that sheet.
const FormatRow* rowForReading(const std::string& path) {
    if (const FormatRow* row = rowForPath(path)) {
        return row;
    }
    const CueBinPaths pair = cueBinPathsFor(path);
    struct stat sheet {};
    // If the sheet is path itself, rowForPath has already refused it. Otherwise it must be an
    // existing regular file, so a directory of that name does not count.
    if (pair.cue == path || ::stat(pair.cue.c_str(), &sheet) != 0 || !S_ISREG(sheet.st_mode)) {
        return nullptr;
    }
    for (const FormatRow& row : formatRows()) {
        if (std::strcmp(row.identifier, kFormatCueBin) == 0) {
            return &row;
        }
    }
    return nullptr;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The disc image of object: the object itself, or the one a source builds for an image file.
Ref<ISessionedDiscImage> discImageOf(IInterface* object) {
    if (auto image = query<ISessionedDiscImage>(object, kIdSessionedDiscImage)) {
        return image;
    }
    // Tried second, so a finished image is used as it is and CreateDiscImage runs only for a
    // source. A null result becomes an empty Ref, the same answer as for an object that is
    // neither.
    if (auto source = query<IDiscImageSource>(object, kIdDiscImageSource)) {
        DiscImageTarget target;
        target.discType = -1;
        return Ref<ISessionedDiscImage>::adopt(source->CreateDiscImage(target));
    }
    return {};
}

class CMultiUrlSerializer final
    : public CSharedObject_Impl<IMultiUrlSerializer, kIdMultiUrlSerializer> {
public:
    explicit CMultiUrlSerializer(IManager* manager) : manager_(Ref<IManager>::share(manager)) {}

    // Matches identifier or display name in any letter case, so "cue/bin" finds the CUE/BIN row. A
    // null name becomes an empty key, which matches nothing.
    IFileFormat* FindFileFormat(IString* name) override {
        const std::string key = lower(name ? name->GetText() : "");
        for (const FormatRow& row : formatRows()) {
            if (key == row.identifier || key == lower(row.name)) {
                return new CFileFormat(row);
            }
        }
        return nullptr;
    }
    int32_t GetFileFormatCount() override { return static_cast<int32_t>(formatRows().size()); }
    IEnum* GetFileFormats() override {
        std::vector<Ref<IInterface>> items;
        for (const FormatRow& row : formatRows()) {
            items.push_back(Ref<IInterface>::adopt(new CFileFormat(row)));
        }
        return makeInterfaceEnum(std::move(items));
    }
    IEnum* GetFileFormatsFor(IInterface* object) override {
        std::vector<Ref<IInterface>> items;
        const Ref<ISessionedDiscImage> image = discImageOf(object);
        ImageTracks tracks;
        CImageFileJob probe = CImageFileJob::probe();
        const bool hasTracks = image && collectImageTracks(image.get(), probe, tracks);
        for (const FormatRow& row : formatRows()) {
            const std::string identifier = row.identifier;
            // The project row depends on the object itself, so it is tested before the tracks are.
            // Without tracks the image rows all drop out; with them ISO and CUE/BIN have their own
            // checks, and the own image format accepts any.
            const bool fits = identifier == kFormatProject
                                  ? CDataProject_Impl::from(object) != nullptr
                              : !hasTracks                  ? false
                              : identifier == kFormatIso    ? isoFileCanHold(tracks)
                              : identifier == kFormatCueBin ? cueBinCanHold(tracks)
                                                            : true;
            if (fits) {
                items.push_back(Ref<IInterface>::adopt(new CFileFormat(row)));
            }
        }
        return makeInterfaceEnum(std::move(items));
    }
    IInterface* Load(IString* url, int32_t id, IFileFormat* format, int32_t) override {
        // Declared before the job and kept to the end of the call, because the job gets only a
        // bare pointer to the sink.
        const Ref<IMessageSink> sink = sink_();
        CImageFileJob job(sink.get());
        const std::string path = localPathOfUrl(utf8Of(url));
        if (path.empty()) {
            job.fail(kMessageFileIoError, utf8Of(url), "not the address of a local file");
            return nullptr;
        }
        // A given format is final: if rowOf does not know it, the load fails instead of falling
        // back to the extension.
        const FormatRow* row = format ? rowOf(format) : rowForReading(path);
        if (!row) {
            job.fail(kMessageFileIoError, path, "the file's format is not known");
            return nullptr;
        }
        const std::string identifier = row->identifier;
        if (identifier == kFormatProject) {
            const Ref<IManager> manager = manager_ ? manager_ : projectAreaManager();
            const auto project = Ref<IProject>::adopt(loadProjectFile(path, manager.get(), job));
            void* out = nullptr;
            if (!project) {
                return nullptr;
            }
            // On success the caller gets the reference QueryInterface adds, so project can drop
            // its own at the end of the scope.
            if (!project->QueryInterface(id, &out)) {
                job.fail(kMessageIllegalDataType, path, "the file holds a project");
                return nullptr;
            }
            return static_cast<IInterface*>(out);
        }
        Ref<ISessionedDiscImage> image;
        if (identifier == kFormatIso) {
            image = Ref<ISessionedDiscImage>::adopt(loadIsoFile(path, job, sink.get()));
        } else if (identifier == kFormatCueBin) {
            image = Ref<ISessionedDiscImage>::adopt(loadCueBin(path, job, sink.get()));
        } else {
            image = Ref<ISessionedDiscImage>::adopt(loadOwnImageFile(path, job, sink.get()));
        }
        if (!image) {
            return nullptr;
        }
        void* out = nullptr;
        if (!image->QueryInterface(id, &out)) {
            job.fail(kMessageIllegalDataType, path, "the file holds a disc image");
            return nullptr;
        }
        return static_cast<IInterface*>(out);
    }
    bool Save(IInterface* object, IString* url, IFileFormat* format, int32_t) override {
        const Ref<IMessageSink> sink = sink_();
        CImageFileJob job(sink.get());
        const std::string path = localPathOfUrl(utf8Of(url));
        if (path.empty()) {
            return job.fail(kMessageFileIoError, utf8Of(url), "not the address of a local file");
        }
        // Uses rowForPath and not rowForReading, so "/d/a.bin" without a format is refused even
        // with a sheet beside it, while "/d/a.cue" selects CUE/BIN.
        const FormatRow* row = format ? rowOf(format) : rowForPath(path);
        if (!row) {
            return job.fail(kMessageFileIoError, path, "no format given for the file");
        }
        const std::string identifier = row->identifier;
        // Projects leave before discImageOf, which could make a source build an image that a
        // project file does not need.
        if (identifier == kFormatProject) {
            return writeProjectFile(object, path, job);
        }
        const Ref<ISessionedDiscImage> image = discImageOf(object);
        if (!image) {
            return job.fail(kMessageIllegalDataType, path, "nothing to write as a disc image");
        }
        if (identifier == kFormatIso) {
            return writeIsoFile(image.get(), path, job);
        }
        if (identifier == kFormatCueBin) {
            return writeCueBin(image.get(), path, job);
        }
        return writeOwnImageFile(image.get(), path, job);
    }

private:
    ~CMultiUrlSerializer() override = default;

    Ref<IMessageSink> sink_() const {
        const Ref<IManager> manager = manager_ ? manager_ : projectAreaManager();
        return query<IMessageSink>(manager.get(), kIdMessageSink);
    }

    Ref<IManager> manager_;
};

}  // namespace

std::string localPathOfUrl(const std::string& url) {
    static constexpr char kScheme[] = "file://";
    if (url.compare(0, sizeof kScheme - 1, kScheme) != 0) {
        return !url.empty() && url[0] == '/' ? url : std::string();
    }
    std::string path;
    for (size_t i = sizeof kScheme - 1; i < url.size(); ++i) {
        // Without two hex digits after it the percent sign is copied literally, as in "%zz". For
        // "%2F" the sum is 2 * 16 + 15 = 47, a slash, and i moves past both digits.
        if (url[i] == '%' && i + 2 < url.size() && hexValue(url[i + 1]) >= 0 &&
            hexValue(url[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(url[i + 1]) * 16 + hexValue(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    // An embedded "%00" would end the path early in C calls such as open, which would then reach a
    // different file, so it is refused.
    return !path.empty() && path[0] == '/' && path.find('\0') == std::string::npos ? path
                                                                                   : std::string();
}

IMultiUrlSerializer* makeMultiUrlSerializer(IManager* manager) {
    return new CMultiUrlSerializer(manager);
}

IMultiUrlSerializer* engineMultiUrlSerializer() {
    // Initialized once even if threads arrive together. This Ref keeps the object alive between
    // calls, and each caller gets the reference of a detached copy.
    static const Ref<IMultiUrlSerializer> global =
        Ref<IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(nullptr));
    return Ref<IMultiUrlSerializer>(global).detach();
}

// The result is cleared before the id is checked, so a wrong id leaves null and not a stale
// pointer.
bool getGlobalMultiUrlSerializer(int32_t id, IMultiUrlSerializer** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kIdMultiUrlSerializer) {
        return false;
    }
    *out = engineMultiUrlSerializer();
    return true;
}

}  // namespace vorx::engine
