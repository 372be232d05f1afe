#include "vanto/win32/ProgramResources.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vanto::win32 {

std::string programResourceFolder(const std::string& program) {
    if (program.empty()) {
        return {};
    }
    const std::filesystem::path prefix = std::filesystem::path(program).parent_path().parent_path();
    const std::filesystem::path installed = prefix / "share" / "tarnwell";
    const std::filesystem::path buildTree = prefix / "resources";
    std::error_code error;
    if (!std::filesystem::is_directory(installed, error) &&
        std::filesystem::is_directory(buildTree, error)) {
        return buildTree.string();
    }
    return installed.string();
}

bool isProgramFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> head{};
    in.read(head.data(), head.size());
    if (in.gcount() < 2) {
        return false;
    }
    const bool elf =
        in.gcount() == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    const bool script = head[0] == '#' && head[1] == '!';
    return elf || script;
}

std::string programIconFile(const std::string& program, std::int32_t size) {
    if (!isProgramFile(program)) {
        return {};
    }
    const std::filesystem::path icon = std::filesystem::path(programResourceFolder(program)) /
                                       "icons" / ("tarnwell-" + std::to_string(size) + ".png");
    std::error_code error;
    return std::filesystem::is_regular_file(icon, error) ? icon.string() : std::string();
}

}  // namespace vanto::win32
