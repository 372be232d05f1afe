#pragma once
// A desktop opener of the tests' own: a script in a temporary folder that writes down how many
// arguments it got and the first one, a line per start ("1|https://...").

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace minihtml_test {

class CRecordingOpener {
public:
    explicit CRecordingOpener(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() /
                   (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
        std::ofstream(program()) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '"
                                 << log().string() << "'\n";
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
    }
    ~CRecordingOpener() { std::filesystem::remove_all(m_folder); }
    CRecordingOpener(const CRecordingOpener&) = delete;
    CRecordingOpener& operator=(const CRecordingOpener&) = delete;

    std::string path() const { return program().string(); }
    // What the opener was started with so far.
    std::string opened() const {
        std::ifstream in(log(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path program() const { return m_folder / "opener"; }
    std::filesystem::path log() const { return m_folder / "opened.txt"; }

    std::filesystem::path m_folder;
};

}  // namespace minihtml_test
