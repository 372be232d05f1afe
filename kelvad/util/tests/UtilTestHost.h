#pragma once
// The application's side of the helpers for tests: skin images from a folder of the test,
// a control-skin colour on request, numbers and features as the test sets them.

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <wx/image.h>
#include <wx/imagpng.h>

#include "kelvad/support/TextHelpers.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/System.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"

namespace utiltest {

// Registers the PNG and SVG loaders with the image manager once per test program.
inline void registerTestImageLoaders() {
    static const bool registered = [] {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
        const vanto::P<vanto::gui::IImageManager> images = vanto::gui::getImageManager();
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)registered;
}

// A PNG of one colour (red, green, blue, alpha) written with wx.
inline void writeSolidPng(const std::filesystem::path& path, int width, int height,
                          unsigned char red, unsigned char green, unsigned char blue,
                          unsigned char alpha = 255) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(width) * height, alpha);
    image.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

class CTestHost : public IUtilHost {
public:
    CTestHost() {
        registerTestImageLoaders();
        setUtilHost(this);
    }
    ~CTestHost() override { setUtilHost(nullptr); }
    CTestHost(const CTestHost&) = delete;
    CTestHost& operator=(const CTestHost&) = delete;

    std::u16string FormatNumber(std::int64_t value) override {
        return numberPrefix + utf8ToWstring(std::to_string(value));
    }
    bool IsFeatureEnabled(std::uint32_t feature) override { return features.count(feature) != 0; }
    vanto::P<vanto::gui::IImage> LoadSkinImage(const std::u16string& nameOrPath, bool) override {
        ++loads;
        for (const std::u16string& candidate : {nameOrPath, nameOrPath + u".png"}) {
            const std::filesystem::path path(wstringToUtf8(candidate));
            if (std::filesystem::is_regular_file(path)) {
                const vanto::P<vanto::IURI> uri =
                    vanto::getSystem()->getUriFromPath(vanto::String::fromUTF8(path.c_str()));
                return vanto::gui::getImageManager()->loadFromURI(*uri, nullptr, true);
            }
        }
        return {};
    }
    std::optional<std::uint32_t> GetControlSkinColour(int index) override {
        if (controlSkinColour && index == 2) {
            return controlSkinColour;
        }
        return std::nullopt;
    }

    std::u16string numberPrefix;
    std::set<std::uint32_t> features;
    std::optional<std::uint32_t> controlSkinColour;
    int loads = 0;
};

}  // namespace utiltest
