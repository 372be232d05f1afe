/*
 * Builds a disc image from a folder and streams it out block by block. Main parses the arguments,
 * BuildImageFile opens the output and wraps it in a sink, and BuildImage makes the volume, lets
 * the engine build it and pumps the image stream into that sink. makeVolume fills the volume
 * through the recursive addFolder, which hands each file over as a LazyFileStream that knows only
 * path and size, so contents are opened when the stream is first read. ProgressSink collects the
 * engine's messages along the way, and they are printed only when Build fails. ListChangedNames
 * uses the same makeVolume but stops before building.
 */
#include "legacy/fs/tests/harness/ImageHarness.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"
#include "vorx/StreamBase.h"

namespace isoharness {
namespace stdfs = std::filesystem;
using vorx::Ref;

namespace {

// These bits share one flag word with the revision bits of UdfRevisionFlag, which start at 0x80,
// so a new value must not overlap either set.
constexpr int32_t kFlagLevel1 = 0x1;
constexpr int32_t kFlagLevel2 = 0x2;
constexpr int32_t kFlagJoliet = 0x8;
// failureLines puts a fixed sentence in place of this message's own text.
constexpr int32_t kNoSpaceMessage = -107;

// Holds a file handle only between the first read and the end of the data. Each failure drops the
// handle too, so a later read starts again by opening the path and seeking to position().
class LazyFileStream final : public vorx::CStreamBase {
public:
    // The file name in folder (the whole path when name is empty). The files of one folder
    // share its path: a tree of many small files would otherwise hold every folder path once
    // per file.
    LazyFileStream(std::shared_ptr<const std::string> folder, std::string name, uint64_t size)
        : CStreamBase(size), folder_(std::move(folder)), name_(std::move(name)) {}

private:
    // Reads at position(), which still names the start of this read when the end is checked below.
    // Answers 0 when the file cannot be opened or positioned.
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!file_) {
            const std::string path = name_.empty() ? *folder_ : *folder_ + '/' + name_;
            file_ = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(path));
            if (!file_) {
                return 0;
            }
        }
        // The seek is needed on each read, because a file that was just reopened starts at byte 0
        // while position() may be anywhere.
        if (!vorx::moveStreamTo(file_.get(), position())) {
            file_.reset();
            return 0;
        }
        const uint32_t got = vorx::readFromStream(file_.get(), out, length);
        // With size 5000 and position 4096, a request for 2048 bytes gets 904 and closes the file
        // as a short read. A request for exactly 904 is not short, but 4096 + 904 reaches the size
        // and closes it as well.
        if (got < length || position() + got >= size()) {
            file_.reset();  // done with it (or it failed): give the handle back
        }
        return got;
    }
    // Dropping the handle is enough, since the next readAt opens the file again and seeks by
    // itself.
    bool rewindSources() override {
        file_.reset();
        return true;
    }

    std::shared_ptr<const std::string> folder_;
    std::string name_;
    // Null means that no handle is held, and readAt takes that as the order to open the file.
    Ref<vorx::IReadStream> file_;
};

// The text a message carries in its "MESSAGE" property, empty without one.
std::string messageTextOf(vorx::IProperties* values) {
    vorx::IInterface* object = nullptr;
    if (!values || !values->GetInterface("MESSAGE", &object) || !object) {
        return {};
    }
    auto text = vorx::query<vorx::IString>(object, vorx::kIdString);
    // object is a raw pointer, so the reference from GetInterface has to be given back by hand;
    // from here on only text is used.
    object->Release();
    // An object that is not a string leaves text null, and a null character pointer must not reach
    // the std::string constructor, so both cases end as an empty text.
    const char* narrow = text ? text->GetText() : nullptr;
    return narrow ? narrow : "";
}

// Prints the build's progress and keeps the messages the engine reports with their texts.
class ProgressSink final : public vorx::CInterface_Impl<vorx::IMessageSink, vorx::kIdMessageSink> {
public:
    struct Message {
        int32_t id;
        std::string text;
    };

    explicit ProgressSink(std::ostream& log) : log_(log) {}
    bool IsFiltered(int32_t) override { return false; }
    // Copies the id and text out at once and keeps no pointer to values.
    void Report(int32_t, int32_t, int32_t messageId, vorx::IProperties* values) override {
        messages_.push_back({messageId, messageTextOf(values)});
    }
    // Repeated reports of one percentage print a single line.
    void Progress(int32_t, int32_t percent) override {
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            log_ << "building: " << percent << "%\n" << std::flush;
        }
    }
    bool IsCancelled(int32_t) override { return false; }
    vorx::IProperties* CreateProperties() override { return nullptr; }

    const std::vector<Message>& messages() const { return messages_; }

private:
    // Held by reference, so the stream must outlive the sink.
    std::ostream& log_;
    std::vector<Message> messages_;
    // Starts at -1 so that a first report of 0 percent still differs and is printed.
    int32_t lastPercent_ = -1;
};

// The lines that explain a failed build: each text once, in the order reported.
std::vector<std::string> failureLines(const std::vector<ProgressSink::Message>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) {
        std::string line = m.text;
        // The fixed sentence wins even when the message carries a text of its own.
        if (m.id == kNoSpaceMessage) {
            line = "There is not enough space available to create/update the filesystem.";
        } else if (line.empty()) {
            line = "engine message " + std::to_string(m.id);
        }
        // Searching the lines kept so far drops repeats without changing the order. Two messages
        // with id 5 and no text, for example, give the single line "engine message 5".
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The length passed on counts UTF-16 units, not characters, so a character outside the basic plane
// counts as two.
Ref<vorx::IString> makeName(vorx::IManager* engine, const stdfs::path& name) {
    const std::u16string wide = Utf8ToUtf16(name.string());
    return Ref<vorx::IString>::adopt(
        engine->CreateString(wide.c_str(), static_cast<int32_t>(wide.size())));
}

// One Walk is shared by the whole recursion, so the counts are totals over the tree. Where
// addFolder answers false, failure holds the reason from the level at which it went wrong.
struct Walk {
    vorx::IManager* engine;
    std::ostream& log;
    uint64_t files = 0;
    uint64_t folders = 0;
    uint64_t bytes = 0;
    std::string failure;
};

// Adds the entries of folder to directory in name order, folders before their contents.
bool addFolder(Walk& walk, const stdfs::path& folder, vorx::IDirectory* directory) {
    std::error_code ec;
    const auto folderPath = std::make_shared<const std::string>(folder.string());
    std::vector<stdfs::directory_entry> entries;
    // Errors land in ec instead of being thrown. A failed increment also ends the loop, so ec must
    // be checked afterwards to tell a full listing from a partial one.
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
    }
    if (ec) {
        walk.failure = "cannot read folder " + folder.string() + ": " + ec.message();
        return false;
    }
    // The directory iterator gives no particular order; sorting makes the same folder produce the
    // same sequence of entries on each run.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const stdfs::directory_entry& entry : entries) {
        const auto name = makeName(walk.engine, entry.path().filename());
        // Only a link to a file is read, as that file. A link to a folder is not followed: it
        // could lead back up the tree, or add a tree twice.
        if (entry.is_symlink(ec) && !entry.is_regular_file(ec)) {
            walk.log << "skipped (a link that does not lead to a file): " << entry.path().string()
                     << "\n";
            continue;
        }
        // Links to folders were passed over above, so the recursion enters only real folders.
        if (entry.is_directory(ec)) {
            auto sub = Ref<vorx::IDirectory>::adopt(directory->AddDirectory(name.get()));
            if (!sub) {
                walk.failure = "cannot add folder " + entry.path().string();
                return false;
            }
            // The source folder itself is not counted, because makeVolume calls addFolder on it
            // directly.
            ++walk.folders;
            if (!addFolder(walk, entry.path(), sub.get())) {
                return false;
            }
        } else if (entry.is_regular_file(ec)) {
            // The size is taken now and stays the size of the stream, although the contents are
            // read later. It is meaningless when ec is set, so ec is checked before it is used.
            const uint64_t size = entry.file_size(ec);
            if (ec) {
                walk.failure = "cannot read " + entry.path().string() + ": " + ec.message();
                return false;
            }
            auto data = Ref<vorx::IReadStream>::adopt(
                new LazyFileStream(folderPath, entry.path().filename().string(), size));
            auto file = Ref<vorx::IFile>::adopt(directory->AddFile(name.get(), data.get()));
            if (!file) {
                walk.failure = "cannot add file " + entry.path().string();
                return false;
            }
            ++walk.files;
            walk.bytes += size;
        } else {
            walk.log << "skipped (not a file or folder): " << entry.path().string() << "\n";
        }
    }
    return true;
}

}  // namespace

// The text must match exactly, so "2.5" is unknown. The answer 0 serves ParseArguments as its
// validity check, which is why no revision may map to 0.
int32_t UdfRevisionFlag(const std::string& revision) {
    static const std::map<std::string, int32_t> kFlags = {
        {"1.02", 0x80},  {"1.50", 0x100}, {"2.00", 0x200},
        {"2.01", 0x400}, {"2.50", 0x800}, {"2.60", 0x1000},
    };
    const auto found = kFlags.find(revision);
    return found == kFlags.end() ? 0 : found->second;
}

// Options and paths may come in any order, and a repeated option overrides the earlier one.
// options is filled while reading, so it may be partly changed when the answer is false.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--joliet") {
            options.joliet = true;
        } else if (a == "--udf-only") {
            options.iso = false;
        } else if (a == "--udf") {
            if (i + 1 >= args.size() || UdfRevisionFlag(args[i + 1]) == 0) {
                error = "--udf needs one of 1.02, 1.50, 2.00, 2.01, 2.50, 2.60";
                return false;
            }
            // Stepping i past the value keeps the loop from taking it for a path.
            options.udf = args[++i];
        } else if (a == "--level" || a == "--label") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The value is taken as it stands even if it looks like an option: "--label --udf"
            // sets the label to "--udf".
            const std::string& value = args[++i];
            if (a == "--label") {
                options.label = value;
            } else if (value == "1" || value == "2") {
                options.level = value[0] - '0';
            } else {
                error = "--level must be 1 or 2, not '" + value + "'";
                return false;
            }
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            // Only a double dash marks an option, so "-x" counts as a path while a bare "--" is
            // refused.
            error = "unknown option " + a;
            return false;
        } else {
            positional.push_back(a);
        }
    }
    // Checked after the loop so that --udf-only may stand before --udf.
    if (!options.iso && options.udf.empty()) {
        error = "--udf-only needs --udf";
        return false;
    }
    if (positional.size() != 2) {
        error = "expected SOURCE_FOLDER and OUTPUT_IMAGE";
        return false;
    }
    options.source = positional[0];
    options.output = positional[1];
    return true;
}

// Each pass decodes one sequence. The bytes C3 A9 give 0x03 and then (0x03 << 6) | 0x29 = 0xE9. A
// bad sequence yields one U+FFFD and moves on by a single byte, so C0 80 becomes two of them.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes, so this is enough for the whole result.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        // The smallest code point that needs a sequence of this length; anything below it is an
        // overlong form and is rejected.
        uint32_t minimum = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, minimum = 0x10000;
        } else {
            length = 0;  // a stray continuation or invalid lead byte
        }
        // The bounds test comes before the loop reads any continuation byte, so a sequence cut off
        // at the end of the text is malformed and not read past.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (length > 1) {
            valid =
                valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (!valid) {
            code = 0xFFFD;
            length = 1;
        }
        // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten bits
        // DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

// The whole path goes in as the folder with an empty name, the form in which readAt uses the
// folder string alone.
vorx::IReadStream* CreateLazyFileStream(const stdfs::path& path, uint64_t size) {
    return new LazyFileStream(std::make_shared<const std::string>(path.string()), {}, size);
}

namespace {

// The volume of options.source with its tree, not built yet; none after telling err why.
Ref<vorx::IVolume> makeVolume(const Options& options, vorx::IManager* engine,
                              vorx::IMessageSink* feedback, std::ostream& log, std::ostream& err) {
    int32_t flags = options.level == 2 ? kFlagLevel2 : kFlagLevel1;
    if (options.joliet) {
        flags |= kFlagJoliet;
    }
    if (!options.udf.empty()) {
        // With iso false the level and Joliet bits are dropped. Level 2 with Joliet and "2.01"
        // gives 0x2 | 0x8 | 0x400 = 0x40A, or just 0x400 for UDF alone.
        flags = (options.iso ? flags : 0) | UdfRevisionFlag(options.udf);
    }
    auto fileSystem = Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine, flags));
    auto volume = Ref<vorx::IVolume>::adopt(fileSystem->CreateVolume(feedback));
    if (!volume) {
        err << "build failed: no volume\n";
        return {};
    }
    // Without a label SetLabel is not called, and the volume keeps whatever label it starts with.
    if (!options.label.empty()) {
        const std::u16string wide = Utf8ToUtf16(options.label);
        auto label = Ref<vorx::IString>::adopt(
            engine->CreateString(wide.c_str(), static_cast<int32_t>(wide.size())));
        if (!volume->SetLabel(label.get())) {
            err << "build failed: the label was refused\n";
            return {};
        }
    }
    auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    Walk walk{engine, log, 0, 0, 0, {}};
    if (!root || !addFolder(walk, options.source, root.get())) {
        err << "build failed: " << walk.failure << "\n";
        return {};
    }
    log << "added " << walk.files << " files (" << walk.bytes << " bytes) in " << walk.folders
        << " folders\n";
    return volume;
}

}  // namespace

// Only adds the tree and never calls Build. The progress text goes into a local stream and is
// dropped. An empty list can mean that no name changed or that the volume could not be made, and
// only err tells the two apart.
std::vector<CISOVolume::SChangedName> ListChangedNames(const Options& options, std::ostream& err) {
    std::ostringstream log;
    auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    const Ref<vorx::IVolume> volume = makeVolume(options, engine.get(), nullptr, log, err);
    auto* object = dynamic_cast<CISOVolume*>(volume.get());
    return object ? object->ChangedNames() : std::vector<CISOVolume::SChangedName>{};
}

int BuildImage(const Options& options, const BlockSink& sink, std::ostream& log, std::ostream& err,
               uint32_t blockSize) {
    std::error_code ec;
    // With the error code form a missing or unreadable path counts as not a folder instead of
    // throwing.
    if (!stdfs::is_directory(options.source, ec)) {
        err << "not a folder: " << options.source.string() << "\n";
        return kBadArguments;
    }
    // engine, feedback, volume and image are declared in this order so that their references are
    // released in reverse, the engine's last.
    auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto feedback = Ref<ProgressSink>::adopt(new ProgressSink(log));
    const Ref<vorx::IVolume> volume = makeVolume(options, engine.get(), feedback.get(), log, err);
    if (!volume) {
        return kBuildFailed;
    }
    if (!volume->Build(0)) {
        err << "build failed";
        if (feedback->messages().empty()) {
            err << " (the engine reported no message)";
        }
        err << "\n";
        // The sink was also passed to makeVolume, so messages from creating the volume and adding
        // the tree are listed here too.
        for (const std::string& line : failureLines(feedback->messages())) {
            err << "  " << line << "\n";
        }
        return kBuildFailed;
    }
    auto image = Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
    if (!image || !image->Rewind()) {
        err << "build failed: no image stream\n";
        return kBuildFailed;
    }
    const uint64_t total = image->GetSize();
    log << "image: " << total << " bytes\n";
    // The floor of 2048 keeps a blockSize of 0 from making want 0, which would look like a stream
    // that ended early.
    std::vector<unsigned char> block(std::max<uint32_t>(blockSize, 2048));
    uint64_t done = 0;
    uint64_t nextReport = 0;
    while (done < total) {
        const auto want = static_cast<uint32_t>(std::min<uint64_t>(block.size(), total - done));
        // A short read is no error: the sink gets what came and the loop asks for the rest. Only 0
        // bytes before total is a failure.
        const uint32_t got = image->Read(block.data(), want);
        if (got == 0) {
            err << "write failed: the image stream ended after " << done << " of " << total
                << " bytes\n";
            return kWriteFailed;
        }
        if (!sink(block.data(), got)) {
            err << "write failed after " << done << " bytes\n";
            return kWriteFailed;
        }
        done += got;
        // Reports after the first block and then about every tenth of the image. With 100000 bytes
        // in blocks of 2048 the first line comes at 2048 and the next at 12288, the first block
        // end past 12048.
        if (done >= nextReport) {
            log << "writing: " << (done * 100 / total) << "% (" << done << " of " << total
                << " bytes)\n";
            nextReport = done + total / 10;
        }
    }
    log << "done\n";
    return kOk;
}

// The output is created or emptied before BuildImage looks at the source, so a failed run leaves
// an empty or partly written file behind.
int BuildImageFile(const Options& options, std::ostream& log, std::ostream& err) {
    const int fd = ::open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err << "write failed: cannot open " << options.output.string() << ": "
            << std::strerror(errno) << "\n";
        return kWriteFailed;
    }
    std::string writeError;
    // write may take fewer bytes than asked, so the sink repeats until the whole block is out. It
    // captures locals by reference and must not be used after this function returns.
    const BlockSink sink = [&](const void* data, uint32_t length) {
        auto p = static_cast<const char*>(data);
        while (length > 0) {
            const ssize_t n = ::write(fd, p, length);
            // An interrupted call wrote nothing and is simply repeated.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A result of 0 sets no errno and could repeat forever, so it counts as a failure with
            // a text of its own.
            if (n <= 0) {
                writeError = n < 0 ? std::strerror(errno) : "nothing written";
                return false;
            }
            p += n;
            length -= static_cast<uint32_t>(n);
        }
        return true;
    };
    int code = BuildImage(options, sink, log, err);
    // Some file systems report a write error only on close, so its result matters. An earlier
    // failure keeps its own exit code.
    if (::close(fd) != 0 && code == kOk) {
        writeError = std::strerror(errno);
        code = kWriteFailed;
    }
    // BuildImage has already told how far the writing got; this line adds the path and the
    // system's reason.
    if (!writeError.empty()) {
        err << "write failed: " << options.output.string() << ": " << writeError << "\n";
    }
    return code;
}

// Progress goes to out, and usage and failures go to err. Bad arguments return before any file is
// opened.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    if (!ParseArguments(args, options, error)) {
        err << "isoharness: " << error << "\n"
            << "usage: isoharness [--joliet] [--level 1|2] [--label L] [--udf REVISION "
               "[--udf-only]] SOURCE_FOLDER OUTPUT_IMAGE\n";
        return kBadArguments;
    }
    const int code = BuildImageFile(options, out, err);
    if (code != kOk) {
        err << "isoharness: failed with exit code " << code << "\n";
    }
    return code;
}

}  // namespace isoharness
