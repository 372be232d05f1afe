#include "vanto/win32/ProcessInformation.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

bool readFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The program's file name: from the executable link, else from the first argument.
std::string programFileName(const fs::path& folder) {
    std::error_code error;
    const fs::path exe = fs::read_symlink(folder / "exe", error);
    if (!error) {
        std::string name = exe.filename().string();
        // A program file replaced while it runs reads "name (deleted)".
        constexpr std::string_view kDeleted = " (deleted)";
        if (name.ends_with(kDeleted)) {
            name.resize(name.size() - kDeleted.size());
        }
        return name;
    }
    std::string commandLine;
    if (readFile(folder / "cmdline", commandLine) && !commandLine.empty()) {
        return fileNameOf(commandLine.c_str());  // up to the first argument's end
    }
    return std::string();
}

}  // namespace

P<IProcessInformation> createProcessInformation(std::int32_t processId,
                                                std::int32_t parentProcessId,
                                                const String& fileName) {
    return newObject<CProcessInformation>(processId, parentProcessId, fileName);
}

bool parseProcessStat(std::string_view stat, std::int32_t& parentProcessId, String& shortName) {
    // "<pid> (<name>) <state> <ppid> ...": the name may itself hold ")" and spaces, so it
    // ends at the last ")".
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    std::string_view rest = stat.substr(close + 1);
    // " <state> <ppid>"
    if (rest.size() < 4 || rest[0] != ' ' || rest[2] != ' ') {
        return false;
    }
    rest.remove_prefix(3);
    std::int32_t parent = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parent);
    if (error != std::errc() || end == rest.data()) {
        return false;
    }
    parentProcessId = parent;
    shortName = String::fromUTF8Bytes(stat.substr(open + 1, close - open - 1));
    return true;
}

std::vector<P<IProcessInformation>> snapshotProcesses() {
    std::vector<std::pair<std::int32_t, fs::path>> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        std::int32_t id = 0;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (failure == std::errc() && end == name.data() + name.size()) {
            folders.emplace_back(id, entry.path());
        }
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<P<IProcessInformation>> processes;
    for (const auto& [id, folder] : folders) {
        std::string stat;
        std::int32_t parent = 0;
        String shortName;
        if (!readFile(folder / "stat", stat) || !parseProcessStat(stat, parent, shortName)) {
            continue;  // ended meanwhile
        }
        const std::string program = programFileName(folder);
        const String fileName = program.empty() ? shortName : String::fromUTF8Bytes(program);
        processes.push_back(createProcessInformation(id, parent, fileName));
    }
    return processes;
}

}  // namespace vanto::win32
