#pragma once
// Small frame sets on disc for the animation tests: a temporary skin with an active and a
// fallback animations folder, frames written as PNG files of one colour each.

#include <wx/image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/animation/FrameSet.h"
#include "kelvad/skin/SkinInfo.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"

namespace animation_testing {

namespace fs = std::filesystem;

// The framework's PNG and JNG loader, once per process.
inline void useFrameLoaders() {
    static const bool registered = [] {
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        return true;
    }();
    (void)registered;
}

// A skin folder pair below a fresh temporary folder, removed again with the object.
class CTempSkin {
public:
    CTempSkin() {
        useFrameLoaders();
        static int serial = 0;
        m_root = fs::temp_directory_path() /
                 ("tw-animation-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(active());
        fs::create_directories(fallback());
    }
    ~CTempSkin() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    CTempSkin(const CTempSkin&) = delete;
    CTempSkin& operator=(const CTempSkin&) = delete;

    fs::path active() const { return m_root / "active" / "animations"; }
    fs::path fallback() const { return m_root / "fallback" / "animations"; }
    std::string activeFolder() const { return active().string() + "/"; }
    std::string fallbackFolder() const { return fallback().string() + "/"; }

    // A frame of width x height in one colour (alpha 255 unless given) as a PNG file.
    static void writeFrame(const fs::path& file, int width, int height, unsigned char red,
                           unsigned char green, unsigned char blue, unsigned char alpha = 255) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
        image.InitAlpha();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.SetAlpha(x, y, alpha);
            }
        }
        image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    }
    static void writeText(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // Sources over this skin: no background picture, a white form colour.
    SFrameSetSources sources() const {
        SFrameSetSources s = applicationFrameSources();
        const std::string a = activeFolder();
        const std::string f = fallbackFolder();
        s.activeFolder = [a] { return a; };
        s.fallbackFolder = [f] { return f; };
        s.background = [] { return vanto::P<vanto::gui::IImage>(); };
        s.backgroundColour = [] { return 0xFFFFFFU; };
        return s;
    }

private:
    fs::path m_root;
};

// Skin settings by animation name, as a skin's description gives them.
class CSettings : public IAnimationSettingsProvider {
public:
    void set(const std::string& name, int frameRate, bool loop) {
        m_settings[name] = SAnimationSettings{vanto::String::fromUTF8Bytes(name), frameRate, loop};
    }
    const SAnimationSettings* GetAnimationSettings(const vanto::String& name) override {
        const auto found = m_settings.find(name.toStdString());
        return found == m_settings.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, SAnimationSettings> m_settings;
};

}  // namespace animation_testing
