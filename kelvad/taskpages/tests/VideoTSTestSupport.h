#pragma once
// Folders of video files for the VIDEO_TS tests: a private temporary folder removed at the end,
// files of given names and sizes, a read-stream opener over the engine manager, and a DVD-Video
// folder made by the outside authoring tools (ffmpeg and dvdauthor) when they are installed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/taskpages/VideoTSFolderChecker.h"
#include "vorx/Manager.h"

namespace videotstest {

namespace stdfs = std::filesystem;

class CTempFolder {
public:
    CTempFolder() {
        std::string pattern = (stdfs::temp_directory_path() / "videots-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~CTempFolder() {
        std::error_code error;
        if (!m_path.empty()) {
            stdfs::remove_all(m_path, error);
        }
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const stdfs::path& path() const { return m_path; }
    std::u16string text() const { return u16(m_path.string()); }

    static std::u16string u16(const std::string& utf8) {
        return std::u16string(utf8.begin(), utf8.end());
    }

private:
    stdfs::path m_path;
};

// A file of size bytes (a repeated pattern) in the folder.
inline void writeFile(const stdfs::path& folder, const std::string& name, std::size_t size = 16) {
    std::ofstream out(folder / name, std::ios::binary);
    const std::string bytes(size, 'v');
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool haveTool(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline int run(const std::string& command) {
    return std::system(command.c_str());
}

// Read streams of the engine manager (the program's own reader of local files).
inline CVideoTSFolderChecker::StreamOpener engineOpener(vorx::IManager* manager) {
    return [manager](const std::u16string& path) {
        const auto url = vorx::Ref<vorx::IString>::adopt(manager->CreateString(path.c_str(), -1));
        return vorx::Ref<vorx::IReadStream>::adopt(
            manager->OpenReadStream(url.get(), 0, 0, 0, 0, 0));
    };
}

// A DVD-Video folder of two titles of a few seconds each, made by ffmpeg and dvdauthor under
// parent; its VIDEO_TS path, empty when the tools failed.
inline stdfs::path authorDvdVideo(const stdfs::path& parent) {
    const stdfs::path mpg = parent / "clip.mpg";
    const std::string ffmpeg =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i "
        "sine=frequency=440:sample_rate=48000 -t 2 -target pal-dvd '" +
        mpg.string() + "'";
    if (run(ffmpeg) != 0) {
        return {};
    }
    const stdfs::path dvd = parent / "dvd";
    const std::string author = "VIDEO_FORMAT=PAL dvdauthor -o '" + dvd.string() + "' -t '" +
                               mpg.string() +
                               "' >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor "
                               "-o '" +
                               dvd.string() + "' -t '" + mpg.string() +
                               "' >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor -o '" +
                               dvd.string() + "' -T >/dev/null 2>&1";
    if (run(author) != 0) {
        return {};
    }
    return dvd / "VIDEO_TS";
}

}  // namespace videotstest
