#pragma once
// A known shell namespace for the shell view tests: a temporary home with the documents and
// music folders as the user's folders, one volume beside "/", and files of known sizes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "kelvad/shellviews/ShellItemStateProvider.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemInformation.h"

namespace shellviews::testing {

namespace fs = std::filesystem;

// Sets an environment variable for the scene's life and puts the old value back.
class CScopedVariable {
public:
    CScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~CScopedVariable() {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The views scale by the desktop's monitors, which wx reports from here on (as in the program).
inline void useWxDisplaySource() {
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
}

// The skin's pictures (PNG and SVG) load through the image manager, as the program registers
// its loaders at start; once per test program.
inline void registerImageLoaders() {
    static const bool registered = [] {
        const vanto::P<vanto::gui::IImageManager> images = vanto::gui::getImageManager();
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)registered;
}

inline void writeFile(const fs::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

class CShellScene {
public:
    CShellScene()
        : root(makeRoot()),
          m_home("HOME", (root / "home").string()),
          m_config("XDG_CONFIG_HOME", (root / "config").string()) {
        useWxDisplaySource();
        registerImageLoaders();
        fs::create_directories(root / "config");
        fs::create_directories(documents() / "Backups" / "Old");
        fs::create_directories(documents() / "Photos");
        fs::create_directories(root / "home" / "Music");
        fs::create_directories(root / "volume" / "data");
        std::ofstream(root / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
        writeFile(documents() / "notes.txt", 1);
        writeFile(documents() / "Cover.png", 1536);
        writeFile(documents() / "empty.txt", 0);
        writeFile(documents() / "Archive.zip", 3000);
        const std::string volume = (root / "volume").string();
        const std::string home = (root / "home").string();
        const std::string docs = documents().string();
        const std::string music = (root / "home" / "Music").string();
        vanto::win32::setShellVolumeSource([volume] {
            return std::vector<vanto::win32::ShellVolumeFacts>{{volume, "ext4"}, {"/", "ext4"}};
        });
        vanto::win32::setShellUserFolderSource([home, docs, music] {
            return std::vector<std::string>{home, docs, music};
        });
    }
    ~CShellScene() {
        vanto::win32::setShellVolumeSource(nullptr);
        vanto::win32::setShellUserFolderSource(nullptr);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    CShellScene(const CShellScene&) = delete;
    CShellScene& operator=(const CShellScene&) = delete;

    fs::path documents() const { return root / "home" / "Documents"; }
    // The list of a path as the desktop reaches it.
    static vanto::P<vanto::win32::CItemIDList> listOf(const fs::path& path) {
        return vanto::win32::shownItemIDListOfPath(path.string());
    }

    const fs::path root;

private:
    static fs::path makeRoot() {
        static int count = 0;
        const fs::path path =
            fs::temp_directory_path() /
            ("shellviews-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(path / "home");
        return path;
    }

    CScopedVariable m_home;
    CScopedVariable m_config;
};

// States by name: a name holding "Backups" is 2, "Cover" coverState (1), every other 0.
class CNameStateProvider : public CShellItemStateProvider {
public:
    int GetState(const std::u16string& path) override {
        ++calls;
        if (path.find(u"Backups") != std::u16string::npos) {
            return 2;
        }
        if (path.find(u"Cover") != std::u16string::npos) {
            return coverState;
        }
        return 0;
    }
    int calls = 0;
    int coverState = 1;
};

}  // namespace shellviews::testing
