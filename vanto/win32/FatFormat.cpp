/*
 * Replaces the file system of a mounted device with a FAT one by running command-line tools as
 * child processes. formatVolumeAsFat holds the order of the work: look up the mount, unmount it,
 * make the file system, mount the device again. It does this through the IVolumeFormatSteps it is
 * given; CSystemVolumeFormatSteps carries the steps out with runSystemTool. checkFormatToolRun
 * turns a non-zero exit code into a CError, whose text describeToolFailure picks from the captured
 * output.
 */
#include "vanto/win32/FatFormat.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "vanto/core/Exception.h"
#include "vanto/win32/UniqueFd.h"

extern char** environ;

namespace vanto::win32 {

namespace {

// A plain text: a framework string made at start-up would build the object registry before
// main.
constexpr const char16_t kFatFormatTitle[] = u"CVolumeFormat";

[[noreturn]] void raiseFormatError(const std::string& text) {
    throw CError(String::fromUTF8Bytes(text), String(kFatFormatTitle));
}

// Makes the text comparable with the mount table's entries: "/media/stick//" gives "/media/stick",
// while "/" keeps its one character.
std::string formatMountPointText(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Only the output is lowered, not the words, so callers have to pass the words in lower case.
bool toolOutputSays(const std::string& text, std::initializer_list<const char*> words) {
    std::string lower = text;
    for (char& c : lower) {
        // tolower is undefined for negative values, which a plain char may hold for bytes above
        // 0x7f; hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* word : words) {
        if (lower.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The end is trimmed first, because the newline that closes the output would otherwise leave an
// empty last line: "a\nb\n" gives "b".
std::string toolOutputLastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) {
        trimmed.pop_back();
    }
    const std::size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

// The program's path: on PATH, else in the system's own folders (mkfs.fat lives in
// /usr/sbin, which a user's PATH often leaves out); empty when it is not there.
std::string findSystemTool(const std::string& program) {
    const char* const path = std::getenv("PATH");
    const std::string folders =
        std::string(path != nullptr ? path : "/usr/bin:/bin") + ":/usr/local/sbin:/usr/sbin:/sbin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // Without a further colon, end is the size of the list and start then becomes size + 1,
        // which ends the loop. An empty folder, as in "/bin::/usr/bin", is skipped and not taken
        // for the current directory.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return folder + "/" + program;
        }
        start = end + 1;
    }
    return {};
}

bool hasFormatTool(const std::string& program) {
    return !findSystemTool(program).empty();
}

void checkFormatToolRun(std::string_view step, const SystemToolRun& run) {
    if (run.exitCode != 0) {
        throw CError(describeToolFailure(step, run), String(kFatFormatTitle));
    }
}

}  // namespace

// Sends the tool's output and errors into one pipe, reads it to its end and then collects the exit
// code. A tool that runs but fails raises nothing here, so the caller has to look at exitCode.
SystemToolRun runSystemTool(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string executable = findSystemTool(program);
    if (executable.empty()) {
        raiseFormatError(program + " is not installed.");
    }
    std::array<int, 2> pipeEnds{};
    // With O_CLOEXEC the child keeps only the copies made on descriptors 1 and 2, since dup2 does
    // not pass the flag on to a copy.
    if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        raiseFormatError(std::string("No pipe for ") + program + ": " + std::strerror(errno));
    }
    const CUniqueFd readEnd(pipeEnds[0]);
    CUniqueFd writeEnd(pipeEnds[1]);
    // argv points into these strings, so the vector must be complete before the pointers are taken
    // and stay unchanged until the child is started.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The tools' own words are read for the cause, so they speak English.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited LC_ALL is left out so that the entry added below is the only one.
        if (std::strncmp(*entry, "LC_ALL=", 7) != 0 && std::strncmp(*entry, "LANGUAGE=", 9) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // Input comes from /dev/null, so a tool that asks a question meets the end of input and does
    // not wait for an answer.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 2);
    pid_t child = -1;
    const int failure =
        ::posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    // The read below reports the end only when no process holds a write end. With this one still
    // open the loop would never finish.
    writeEnd.reset();
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (failure != 0) {
        raiseFormatError(program + " cannot be started: " + std::strerror(failure));
    }
    SystemToolRun run;
    std::array<char, 4096> buffer{};
    // The pipe is emptied before waitpid: a tool that writes more than the pipe holds would block,
    // and waiting for its exit first would then never end.
    for (;;) {
        const ssize_t got = ::read(readEnd.get(), buffer.data(), buffer.size());
        if (got > 0) {
            run.output.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal counts as failed, with the code a shell would give: SIGKILL (9)
    // becomes 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // A child whose program could not be executed after the spawn had already succeeded exits with
    // 127 and has written nothing.
    if (run.exitCode == 127 && run.output.empty()) {
        raiseFormatError(program + " is not installed.");
    }
    return run;
}

// The groups are tried in order and the first match wins, so output with both "busy" and
// "permission denied" is reported as busy. For silent output and exit code 1 the text ends in "the
// tool ended with code 1.".
String describeToolFailure(std::string_view step, const SystemToolRun& run) {
    std::string cause;
    if (toolOutputSays(run.output, {"busy", "in use", "contains a mounted"})) {
        cause = "the device is busy (a program still uses a file on it)";
    } else if (toolOutputSays(run.output,
                              {"permission denied", "not permitted", "must be superuser",
                               "only root", "not authorized", "notauthorized"})) {
        cause = "no permission (the system does not let this user do that)";
    } else if (toolOutputSays(run.output, {"not installed", "command not found"})) {
        cause = "the tool is not installed";
    } else {
        const std::string last = toolOutputLastLine(run.output);
        cause = last.empty() ? "the tool ended with code " + std::to_string(run.exitCode) : last;
    }
    return String::fromUTF8Bytes(std::string(step) + ": " + cause + ".");
}

// Works on UTF-16 units, so a character outside the basic plane becomes two underscores. "My Mix:
// Volume" gives "MY MIX_ VOL": the colon is replaced and the text stops at 11 characters.
std::string fatVolumeLabel(const String& text) {
    static constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
    std::string label;
    for (const char16_t c : text.toStdU16String()) {
        if (label.size() == 11) {
            break;
        }
        // The range is tested first, so the cast to char in the search cannot turn a wide
        // character into a different ASCII one.
        if (c < 0x20 || c > 0x7e || kForbidden.find(static_cast<char>(c)) != std::string::npos) {
            label.push_back('_');
        } else {
            label.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    // Runs after the cut to 11, which may itself leave a blank at the end. A text of blanks alone
    // ends up empty and becomes "NO NAME".
    while (!label.empty() && label.back() == ' ') {
        label.pop_back();
    }
    return label.empty() ? std::string("NO NAME") : label;
}

bool isFatFileSystem(std::string_view fsType) {
    return fsType == "vfat" || fsType == "msdos" || fsType == "fat";
}

String formatVolumeAsFat(const String& mountPoint, const String& label, IVolumeFormatSteps& steps) {
    const std::string folder = formatMountPointText(mountPoint.toStdString());
    const std::optional<MountEntry> mount = steps.mountAt(folder);
    // A mount whose source is not a path below /dev/, such as a tmpfs, stops here while it is
    // still mounted.
    if (!mount || mount->source.rfind("/dev/", 0) != 0) {
        raiseFormatError("The stick cannot be formatted: " + folder +
                         " is not the mount point of a device.");
    }
    steps.unmount(*mount);
    try {
        steps.makeFatFileSystem(mount->source, fatVolumeLabel(label));
    } catch (...) {
        // The stick stays usable as it was.
        try {
            steps.mount(mount->source, folder);
        } catch (const CException&) {
        }
        // The failure of the format itself goes on to the caller; a CException from the attempt to
        // mount again is dropped so that it cannot hide the first cause.
        throw;
    }
    // The answer of the mount step is used instead of folder, because the volume may come back
    // elsewhere, for instance under a folder named after its new label.
    return String::fromUTF8Bytes(formatMountPointText(steps.mount(mount->source, folder)) + "/");
}

// -- The system's steps ---------------------------------------------------------------------

std::optional<MountEntry> CSystemVolumeFormatSteps::mountAt(const std::string& mountPoint) {
    const auto table = mountTableSnapshot();
    for (const MountEntry& entry : volumeMounts(*table)) {
        // An exact comparison, so the caller has to strip trailing slashes first.
        if (entry.mountPoint == mountPoint) {
            return entry;
        }
    }
    return std::nullopt;
}

// udisksctl addresses the volume by its device, umount by its mount point. "--no-user-interaction"
// makes udisksctl fail where it would otherwise ask for a password.
void CSystemVolumeFormatSteps::unmount(const MountEntry& mount) {
    const SystemToolRun run =
        hasFormatTool("udisksctl")
            ? runSystemTool("udisksctl", {"unmount", "--no-user-interaction", "-b", mount.source})
            : runSystemTool("umount", {mount.mountPoint});
    checkFormatToolRun("The stick cannot be unmounted", run);
}

void CSystemVolumeFormatSteps::makeFatFileSystem(const std::string& device,
                                                 const std::string& label) {
    // The label is a single argument and may contain blanks without quoting; "--" ends the
    // options, so the device is taken as an operand.
    checkFormatToolRun("The stick cannot be formatted",
                       runSystemTool("mkfs.fat", {"-n", label, "--", device}));
}

// udisksctl chooses the mount point itself, so it has to be read from its message; mount puts the
// device back at the former folder.
std::string CSystemVolumeFormatSteps::mount(const std::string& device,
                                            const std::string& formerMountPoint) {
    if (!hasFormatTool("udisksctl")) {
        checkFormatToolRun("The stick cannot be mounted again",
                           runSystemTool("mount", {device, formerMountPoint}));
        return formerMountPoint;
    }
    const SystemToolRun run =
        runSystemTool("udisksctl", {"mount", "--no-user-interaction", "-b", device});
    checkFormatToolRun("The stick cannot be mounted again", run);
    // "Mounted /dev/sdb1 at /media/user/MY MUSIC" (older versions end with ".").
    std::string line = toolOutputLastLine(run.output);
    // The first " at " is the separator; a later one belongs to the folder's name and is kept, as
    // in "/media/user/ME at SEA". Adding 4 skips the word and its two blanks.
    const std::size_t at = line.find(" at ");
    if (at == std::string::npos) {
        raiseFormatError("The stick cannot be mounted again: udisksctl did not say where.");
    }
    line = line.substr(at + 4);
    if (!line.empty() && line.back() == '.') {
        line.pop_back();
    }
    return formatMountPointText(line);
}

}  // namespace vanto::win32
