/*
 * Turns the words of the command line into a StartRequest: a project type, the kind of request
 * and, for some forms, a record with a path, audio files or data items. There are two independent
 * passes. FindRefusedArgument checks the form alone and returns an error text with the usage;
 * ParseStartRequest applies the edition's features and the base folder, and ignores with a notice
 * what it cannot use. Path lists are read from a file, resolved line by line, and the file is
 * deleted afterwards if it was handed over in a temporary folder. Option words are compared
 * without regard to ASCII case throughout.
 */
#include "kelvad/app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "kelvad/app/FeatureSet.h"
#include "vanto/core/String.h"

namespace {

// Project types the command line requests.
constexpr std::int32_t kAudioCdType = 0;
constexpr std::int32_t kDataDiscType = 1;
constexpr std::int32_t kCopyType = 3;
constexpr std::int32_t kOpenProjectType = 11;
constexpr std::int32_t kRipType = 17;
constexpr std::int32_t kCoverEditorType = 20;
constexpr std::int32_t kAuthoringType = 26;
constexpr std::int32_t kBackupExternalType = 33;
constexpr std::int32_t kCryptedDataDiscType = 34;
constexpr std::int32_t kNotifyType = 36;

constexpr std::string_view kAutoplay = "-autoplay";
constexpr std::string_view kNotify = "-notify";
constexpr std::string_view kOpen = "-open";
constexpr std::string_view kAuthoring = "-authoring";
constexpr std::string_view kCoverEditor = "-covereditor";
constexpr std::string_view kAudioCd = "-audiocd";
constexpr std::string_view kDataCd = "-datacd";
constexpr std::string_view kEmptyProject = "-emptyproject";
constexpr std::string_view kSelectDrive = "-selectdrive";
constexpr std::string_view kAuthoringDvdOption = "-authoringdvd";
constexpr std::string_view kAuthoringBdOption = "-authoringbd";

// A first word that starts with "-" and is not in this table is refused. A new entry also needs
// its own branch in ParseStartRequest, where whatever is left over goes to ParsePathListForm.
constexpr std::array<std::string_view, 7> kFirstOptions = {
    kAutoplay, kNotify, kOpen, kAuthoring, kCoverEditor, kAudioCd, kDataCd};

// The options after "-autoplay" that choose a task, with the project type each requests.
struct AutoplayTask {
    std::string_view option;
    std::int32_t projectType;
};
// Both the check and the parser read this table, so a new task works with one more row; the usage
// text in DescribeAcceptedForms has to be extended by hand.
constexpr std::array<AutoplayTask, 5> kAutoplayTasks = {{
    {"-copy", kCopyType},
    {"-rip", kRipType},
    {"-burndatacd", kDataDiscType},
    {"-backupexternaldevices", kBackupExternalType},
    {"-crypteddatadisc", kCryptedDataDiscType},
}};

// The suffix of a folder item: the folder with everything in it.
constexpr std::string_view kAllFiles = "/*.*";
constexpr std::string_view kDiscRoot = "/";

// "-OPEN" matches "-open", while "-opens" does not, as the four-iterator std::equal also compares
// the lengths. Only A to Z are folded, independent of the locale.
bool Equals(std::string_view text, std::string_view option) {
    return std::equal(text.begin(), text.end(), option.begin(), option.end(), [](char a, char b) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(a) == lower(b);
    });
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> options) {
    return std::any_of(options.begin(), options.end(),
                       [text](std::string_view option) { return Equals(text, option); });
}

bool IsFirstOption(std::string_view text) {
    return std::any_of(kFirstOptions.begin(), kFirstOptions.end(),
                       [text](std::string_view option) { return Equals(text, option); });
}

const AutoplayTask* FindAutoplayTask(std::string_view text) {
    for (const AutoplayTask& task : kAutoplayTasks) {
        if (Equals(text, task.option)) {
            return &task;
        }
    }
    return nullptr;
}

bool IsAutoplayOption(std::string_view text) {
    return FindAutoplayTask(text) != nullptr ||
           IsOneOf(text, {kSelectDrive, kAuthoringDvdOption, kAuthoringBdOption});
}

std::string Refusal(const std::string& reason) {
    return "tarnwellapp: " + reason + "\n" + DescribeAcceptedForms();
}

// A path of the command line or of a path list, taken against the base folder when relative.
std::string Resolve(const std::string& path, const std::string& baseFolder) {
    // Absolute paths, empty ones and all paths without a base folder stay exactly as given.
    if (baseFolder.empty() || path.empty() || path.front() == '/') {
        return path;
    }
    // "../b" against "/home/u" becomes "/home/b". This is done on the text alone, without looking
    // at the disk or following links.
    return (std::filesystem::path(baseFolder) / path).lexically_normal().string();
}

void Notice(const CommandLineContext& context, const std::string& text) {
    if (context.notice) {
        context.notice("tarnwellapp: " + text);
    }
}

// Without a callback every feature counts as off, and ParseStartRequest then returns an empty
// request.
bool FeatureOn(const CommandLineContext& context, std::uint32_t feature) {
    return context.isFeatureEnabled && context.isFeatureEnabled(feature);
}

bool AuthoringOn(const CommandLineContext& context) {
    return FeatureOn(context, Feature::kAuthoring) || FeatureOn(context, Feature::kAuthoringAll);
}

// Reads the words after "-autoplay" from left to right; a later task overwrites the project type
// of an earlier one. "-selectdrive /dev/sr0 -copy" gives that drive and type 3, while "-copy -rip"
// ends with type 17. Words it does not know are passed over here, since FindRefusedArgument is the
// one that reports them.
void ParseAutoplay(const std::vector<std::string>& args, const CommandLineContext& context,
                   StartRequest& request) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (Equals(word, kSelectDrive)) {
            if (i + 1 < args.size()) {
                // Stepping over the operand keeps the drive from being read as a task in the next
                // round.
                request.selectedDrive = args[++i];
            }
        } else if (const AutoplayTask* task = FindAutoplayTask(word)) {
            request.requestedProjectType = task->projectType;
            request.requestKind = kStartRequestedType;
        } else if (IsOneOf(word, {kAuthoringDvdOption, kAuthoringBdOption})) {
            if (!AuthoringOn(context)) {
                Notice(context, "video-disc authoring is not part of this edition: \"" + word +
                                    "\" is ignored.");
                continue;
            }
            request.authoringDiscKind =
                Equals(word, kAuthoringBdOption) ? kAuthoringBluRay : kAuthoringDvd;
            request.requestedProjectType = kAuthoringType;
            request.requestKind = kStartRequestedType;
        }
    }
}

std::string FolderItemPath(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path == "/") {
        path.clear();
    }
    return path + std::string(kAllFiles);
}

void FillDataItems(const std::vector<std::string>& lines, const std::string& baseFolder,
                   DataItemList& list) {
    list.items.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::string path = Resolve(line, baseFolder);
        struct stat info {};
        // stat follows links, so a link to a folder is entered as a folder with all its contents,
        // and a dangling link is left out.
        if (::stat(path.c_str(), &info) != 0) {
            continue;  // missing or unreachable: not on the disc
        }
        DataItem item;
        if (S_ISDIR(info.st_mode)) {
            item.kind = DataItem::kFolder;
            item.path = FolderItemPath(path);
        } else {
            item.kind = DataItem::kFile;
            item.path = path;
        }
        item.target = kDiscRoot;
        list.items.push_back(std::move(item));
    }
}

void ParsePathListForm(const std::string& first, const std::string& second,
                       const CommandLineContext& context, StartRequest& request) {
    const bool audio = Equals(first, kAudioCd);
    const bool data = Equals(first, kDataCd);
    if (!audio && !data) {
        return;  // no form of ours: nothing requested
    }
    const bool empty = Equals(second, kEmptyProject);
    std::vector<std::string> lines;
    std::string listFile;
    if (!empty) {
        listFile = Resolve(second, context.baseFolder);
        auto read = ReadPathList(listFile);
        if (!read) {
            Notice(context, "the path list \"" + listFile + "\" cannot be read: it is ignored.");
            // Leaves before anything has been written to the request, so an unreadable list starts
            // no project at all.
            return;
        }
        lines = std::move(*read);
    }
    if (audio) {
        request.requestedProjectType = kAudioCdType;
        request.requestKind = kStartRequestedType;
        // The audio form sets its record for an empty project too, with no paths in it. Unlike
        // data items, the paths are not tested for existence here.
        request.record = StartRequest::Record::kAudioList;
        request.audioFileList.paths.reserve(lines.size());
        for (const std::string& line : lines) {
            request.audioFileList.paths.push_back(Resolve(line, context.baseFolder));
        }
    } else {
        request.requestedProjectType = kDataDiscType;
        if (empty) {
            // An empty data project carries no record, so GetStartRequest returns null for it;
            // only a list switches to the data-list kind.
            request.requestKind = kStartRequestedType;
        } else {
            request.requestKind = kStartDataDiscFromList;
            request.record = StartRequest::Record::kDataList;
            FillDataItems(lines, context.baseFolder, request.dataItemList);
        }
    }
    // A list handed over in a temporary file is used up; any other file is the user's.
    if (!empty && IsHandedOverPathList(listFile, context.temporaryFolders)) {
        // Deleted only now that all lines have been taken over. A failed deletion is ignored,
        // because the request is already complete.
        std::error_code error;
        std::filesystem::remove(listFile, error);
    }
}

// Joins pairs of bytes from begin on, which must not lie beyond the end; callers pass 2 after
// finding a two-byte mark. Little-endian 41 00 gives high 00 and low 41, the letter "A". A single
// byte left at the end is dropped.
std::string DecodeUtf16(const std::string& bytes, std::size_t begin, bool bigEndian) {
    std::u16string units;
    units.reserve((bytes.size() - begin) / 2);
    for (std::size_t i = begin; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(high << 8 | low));
    }
    return vanto::String(units.data(), static_cast<std::int32_t>(units.size())).toStdString();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

// The pointer leads into this object and is valid only as long as it lives. It is null for forms
// without a record, such as "-covereditor".
const StartRequestParams* StartRequest::GetStartRequest() const {
    switch (record) {
        case Record::kPath:
            return &pathRequest;
        case Record::kAudioList:
            return &audioFileList;
        case Record::kDataList:
            return &dataItemList;
        case Record::kNone:
            break;
    }
    return nullptr;
}

std::string DescribeAcceptedForms() {
    return "Accepted forms:\n"
           "  tarnwellapp\n"
           "  tarnwellapp -open PROJECT.zubprj\n"
           "  tarnwellapp -notify FILE\n"
           "  tarnwellapp -audiocd PATHLIST|-emptyproject\n"
           "  tarnwellapp -datacd PATHLIST|-emptyproject\n"
           "  tarnwellapp -authoring -emptyproject\n"
           "  tarnwellapp -covereditor -emptyproject\n"
           "  tarnwellapp -autoplay [-selectdrive DRIVE] TASK...\n"
           "    where TASK is -copy, -rip, -burndatacd, -backupexternaldevices,\n"
           "    -crypteddatadisc, -authoringdvd or -authoringbd\n";
}

// An empty result means accepted. Features, the existence of files and words after the operand of
// the other forms are not examined here, so an accepted command line can still end in a notice or
// in no request.
std::string FindRefusedArgument(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    const std::string& first = args.front();
    if (!IsFirstOption(first)) {
        // A first word that is no option requests nothing and is let through.
        return first.starts_with('-') ? Refusal("unknown option \"" + first + "\".")
                                      : std::string();
    }
    if (args.size() < 2) {
        return Refusal("the option \"" + first + "\" needs " +
                       (Equals(first, kAutoplay) ? "a task option" : "an operand") + ".");
    }
    if (!Equals(first, kAutoplay)) {
        return {};
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!IsAutoplayOption(word)) {
            return Refusal("\"" + word + "\" is no option of \"" + first + "\".");
        }
        if (Equals(word, kSelectDrive)) {
            if (i + 1 == args.size()) {
                return Refusal("the option \"" + word + "\" needs a drive.");
            }
            // The drive is skipped unseen: any word may stand there, even one that looks like an
            // option.
            ++i;
        }
    }
    return {};
}

StartRequest ParseStartRequest(const std::vector<std::string>& args,
                               const CommandLineContext& context) {
    StartRequest request;
    if (!FeatureOn(context, Feature::kProjects)) {
        if (!args.empty()) {
            Notice(context, "this edition takes no start request: the command line is ignored.");
        }
        return request;
    }
    // The conditional yields a temporary string, whose life the const reference extends to the end
    // of the function.
    const std::string& first = args.empty() ? std::string() : args[0];
    if (!first.empty() && !IsFirstOption(first)) {
        Notice(context, "\"" + first + "\" is no start request: the command line is ignored.");
        return request;
    }
    // An option without its operand requests nothing, and no notice is given here.
    if (args.size() < 2) {
        return request;
    }
    const std::string& second = args[1];
    if (Equals(first, kAutoplay)) {
        ParseAutoplay(args, context, request);
    } else if (IsOneOf(first, {kNotify, kOpen})) {
        const bool open = Equals(first, kOpen);
        request.pathRequest.path = Resolve(second, context.baseFolder);
        request.requestedProjectType = open ? kOpenProjectType : kNotifyType;
        // "-notify" hands over its path and project type but leaves the kind at kNoRequest, so the
        // kind alone does not tell whether a record is present.
        request.requestKind = open ? kStartRequestedType : kNoRequest;
        request.record = StartRequest::Record::kPath;
    } else if (Equals(first, kAuthoring)) {
        // The second word only has to be there; its content is not looked at, and the same goes
        // for the cover editor.
        if (AuthoringOn(context)) {
            request.requestKind = kStartRequestedType;
            request.requestedProjectType = kAuthoringType;
        } else {
            Notice(context, "video-disc authoring is not part of this edition: \"" + first +
                                "\" is ignored.");
        }
    } else if (Equals(first, kCoverEditor)) {
        if (FeatureOn(context, Feature::kCoverEditor)) {
            request.requestKind = kStartRequestedType;
            request.requestedProjectType = kCoverEditorType;
        } else {
            Notice(context,
                   "the cover editor is not part of this edition: \"" + first + "\" is ignored.");
        }
    } else {
        ParsePathListForm(first, second, context, request);
    }
    return request;
}

// No value means that the file could not be read; an empty vector means that it was read and held
// only blank lines.
std::optional<std::vector<std::string>> ReadPathList(const std::string& file) {
    std::error_code error;
    // Turns away folders, pipes and devices, where reading would fail or might wait without end.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            return std::nullopt;
        }
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        if (stream.bad()) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;  // a read error part way
    }
    std::string text;
    // The byte-order mark decides the encoding and is cut off, so that it does not become part of
    // the first path.
    if (bytes.starts_with("\xFF\xFE")) {
        text = DecodeUtf16(bytes, 2, false);
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = DecodeUtf16(bytes, 2, true);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = bytes.substr(3);
    } else {
        text = bytes;  // UTF-8, as the system's paths are
    }
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // "<=" with begin = end + 1 covers a last line without a line break. In "a\r\nb", of size 4,
    // the first round ends at 2 and begin becomes 3; the second ends at 4, begin becomes 5 and the
    // loop stops.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t first = begin;
        std::size_t last = end;
        // Trimming also removes the "\r" of Windows line ends. Blanks inside a path stay, but a
        // name that really begins or ends with a blank loses it.
        while (first < last && IsBlank(text[first])) {
            ++first;
        }
        while (last > first && IsBlank(text[last - 1])) {
            --last;
        }
        if (last > first) {
            lines.push_back(text.substr(first, last - first));
        }
        begin = end + 1;
    }
    return lines;
}

// Decides whether ParsePathListForm may delete the list: it must be a regular file of the current
// user, lying at any depth below one of the folders. lstat looks at the entry itself, so a link
// never qualifies. Any doubt gives false and the file stays.
bool IsHandedOverPathList(const std::string& file, const std::vector<std::string>& folders) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    std::error_code error;
    // Both sides are made canonical before the comparison, so links and ".." in either path cannot
    // change the outcome.
    const std::filesystem::path parent =
        std::filesystem::canonical(std::filesystem::absolute(file, error).parent_path(), error);
    if (error) {
        return false;
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path root = std::filesystem::canonical(folder, error);
        if (error) {
            // A temporary folder that does not exist is passed over, and the remaining ones are
            // still tried.
            error.clear();
            continue;
        }
        // Compared by path component, not by prefix. For the root "/tmp", the parent "/tmp/a"
        // gives "a" and "/tmp" itself gives ".", both inside; "/tmp2" gives "../tmp2" and is
        // outside.
        const std::filesystem::path inside = parent.lexically_relative(root);
        if (!inside.empty() && *inside.begin() != "..") {
            return true;
        }
    }
    return false;
}
