#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The start request that the command line of tarnwellapp makes: a project type to start, a
// request kind, an optional drive and the parameter record of the chosen form. Paths are
// native UTF-8 texts. Nothing here starts anything: the project start reads the request once
// the main window exists.

// Request kinds.
inline constexpr std::int32_t kNoRequest = 0;
inline constexpr std::int32_t kStartRequestedType = 1;
inline constexpr std::int32_t kStartDataDiscFromList = 2;

// Authoring disc kinds.
inline constexpr std::int32_t kAuthoringNone = 0;
inline constexpr std::int32_t kAuthoringDvd = 1;
inline constexpr std::int32_t kAuthoringBluRay = 2;

// The first field of each parameter record says which record it is.
inline constexpr std::int32_t kAudioFileListKind = 0;
inline constexpr std::int32_t kDataItemListKind = 1;
inline constexpr std::int32_t kPathRequestKind = 2;

struct StartRequestParams {
    std::int32_t kind;
};

// "-open" and "-notify": the path operand.
struct PathRequest : StartRequestParams {
    PathRequest() : StartRequestParams{kPathRequestKind} {}
    std::string path;
};

// "-audiocd" with a path list: every line, in file order, unchecked.
struct AudioFileList : StartRequestParams {
    AudioFileList() : StartRequestParams{kAudioFileListKind} {}
    std::int32_t GetCount() const { return static_cast<std::int32_t>(paths.size()); }
    std::vector<std::string> paths;
};

// One entry of a data disc's list: a file, or a folder with all it holds.
struct DataItem {
    static constexpr std::int32_t kFile = 0;
    static constexpr std::int32_t kFolder = 3;
    std::int32_t kind = kFile;
    // A folder's path ends in "/*.*".
    std::string path;
    // Where on the new disc: its root.
    std::string target;
};

// "-datacd" with a path list: the existing paths of the list.
struct DataItemList : StartRequestParams {
    DataItemList() : StartRequestParams{kDataItemListKind} {}
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items.size()); }
    std::int32_t secondValue = 0;
    std::vector<DataItem> items;
};

// The whole request of one command line.
struct StartRequest {
    enum class Record { kNone, kPath, kAudioList, kDataList };

    std::int32_t requestedProjectType = 0;
    std::int32_t authoringDiscKind = kAuthoringNone;
    std::int32_t requestKind = kNoRequest;
    std::string selectedDrive;
    PathRequest pathRequest;
    AudioFileList audioFileList;
    DataItemList dataItemList;
    // Which of the three records the request carries.
    Record record = Record::kNone;

    // The record the request carries, or none.
    const StartRequestParams* GetStartRequest() const;
};

// What the parser needs of the program around it.
struct CommandLineContext {
    // The build's feature test.
    std::function<bool(std::uint32_t)> isFeatureEnabled;
    // One line for the user about an argument that has no effect (standard error).
    std::function<void(const std::string&)> notice;
    // Folders whose path lists were handed over to us and are deleted once read: the suite's
    // and the system's temporary folders.
    std::vector<std::string> temporaryFolders;
    // Relative paths of the arguments and of a path list are taken against this folder (a
    // command line handed over by a second start); empty: they stay as given.
    std::string baseFolder;
};

// The text of a refused command line: names the argument and lists the accepted forms; empty
// when the command line is accepted. Refused are an unknown first option, a word after
// "-autoplay" that is none of its options, and an option without its operand.
std::string FindRefusedArgument(const std::vector<std::string>& args);

// The accepted forms, one a line, for messages.
std::string DescribeAcceptedForms();

// Turns the arguments (without the program name) into a start request. An option whose
// feature is off, or a first word that is no option, requests nothing.
StartRequest ParseStartRequest(const std::vector<std::string>& args,
                               const CommandLineContext& context);

// Reads a path-list file: UTF-16 with a byte-order mark (either byte order), otherwise UTF-8
// (a UTF-8 byte-order mark is skipped). Lines are trimmed of white space at both ends; empty
// lines are dropped. Nothing when the file cannot be read whole or is no valid text.
std::optional<std::vector<std::string>> ReadPathList(const std::string& file);

// Whether a path list read for a new disc was handed over in a temporary file and is ours to
// delete: a regular file (no link) of the user, inside one of the folders.
bool IsHandedOverPathList(const std::string& file, const std::vector<std::string>& folders);
