#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vanto::media::win32::alsatest {

// A temporary home whose .asoundrc defines the sound devices of one test. PortAudio reads the
// ALSA configuration once per process, so each configuration is used by a child process of its
// own (a forked child through gtest's death-test machinery, "fast" style).
class CAlsaHome {
public:
    explicit CAlsaHome(const std::string& what)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("vanto-alsa-" + what + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~CAlsaHome() { std::filesystem::remove_all(m_folder); }

    std::filesystem::path path(const std::string& name) const { return m_folder / name; }

    // A playback PCM "name" whose played bytes land in the file.
    std::string playbackPcm(const std::string& name, const std::string& file) const {
        return "pcm." + name + " {\n type file\n slave.pcm \"null\"\n file \"" +
               path(file).string() + "\"\n format \"raw\"\n}\n";
    }
    // A capture PCM "name" that records the raw samples of the file.
    std::string capturePcm(const std::string& name, const std::string& file) const {
        return "pcm." + name + " {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n" +
               " infile \"" + path(file).string() + "\"\n format \"raw\"\n}\n";
    }

    // Writes the configuration and points HOME at the folder (in the calling process).
    void use(const std::string& asoundrc) const {
        std::ofstream(m_folder / ".asoundrc") << asoundrc;
        ::setenv("HOME", m_folder.c_str(), 1);
        ::unsetenv("ALSA_CONFIG_PATH");
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace vanto::media::win32::alsatest
