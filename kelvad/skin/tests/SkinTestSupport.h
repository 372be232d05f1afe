/*
 * Builds the inputs the skin tests run on, from text files and one-colour pictures to whole skin
 * folders, and reads folders back for comparison. The writing helpers create missing parent
 * folders themselves. Saving a picture goes through wxImage's handler list, so
 * registerImageLoaders has to run before writePng or writeSkinFolder. FakeSkinHost answers from
 * plain containers that a test fills beforehand, and records calls for it to inspect afterwards.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <wx/image.h>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/core/Object.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"

namespace skin_test {

using support_test::FakeApp;
using vanto::testing::runPythonWith;
using vanto::testing::TemporaryFolder;

// The framework's PNG, MNG, JNG and SVG loaders, registered once per test program.
inline void registerImageLoaders() {
    // A static local is initialised on the first call only, so later tests add no second set of
    // loaders.
    static const bool registered = [] {
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
            // wxImage takes ownership of the handler, so it must not be deleted here.
            wxImage::AddHandler(new wxPNGHandler);
        }
        return true;
    }();
    (void)registered;
}

inline std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the next reader finds the file complete.
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below the folder with its content, by path relative to the folder.
inline std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // The key has forward slashes on every platform, such as images/thumbnail.png.
            // Directories are skipped, so an empty one leaves no trace.
            files[entry.path().lexically_relative(folder).generic_string()] =
                readText(entry.path());
        }
    }
    return files;
}

// A PNG picture of one colour (red, green, blue, alpha).
inline void writePng(const std::filesystem::path& file, int width, int height, unsigned char r = 40,
                     unsigned char g = 120, unsigned char b = 200, unsigned char a = 255) {
    std::filesystem::create_directories(file.parent_path());
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), r, g, b);
    // A new wxImage has no alpha plane and GetAlpha would return null, so the plane is allocated
    // before its width * height bytes are filled.
    picture.InitAlpha();
    std::fill_n(picture.GetAlpha(), width * height, a);
    picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
}

}  // namespace skin_test

#include <map>
#include <set>

#include "kelvad/skin/SkinHost.h"

namespace skin_test {

// The application's side for the skins: chosen feature bits and folders below a test folder.
class FakeSkinHost : public ISkinHost {
public:
    bool IsFeatureEnabled(std::uint32_t bit) override { return features.count(bit) != 0; }
    std::u16string GetFolder(unsigned module, unsigned folder) override {
        const auto found = folders.find({module, folder});
        return found != folders.end() ? u16(found->second) : std::u16string();
    }
    void WaitForStartupTask() override { ++startupWaits; }
    void PrepareModule(int kind) override { prepared.push_back(kind); }
    void RunWithWaitWindow(const std::u16string& text, const std::function<void()>& work) override {
        waitTexts.push_back(text);
        // The work has finished when this call returns.
        work();
    }
    void ShowError(const std::u16string& message) override { errors.push_back(message); }

    std::set<std::uint32_t> features;
    std::map<std::pair<unsigned, unsigned>, std::string> folders;
    int startupWaits = 0;
    std::vector<int> prepared;
    std::vector<std::u16string> waitTexts;
    std::vector<std::u16string> errors;
};

// A skin folder: its skin.xml (the given root content inside <skin version="18">…</skin>
// unless a whole document is given) and a thumbnail picture.
inline void writeSkinFolder(const std::filesystem::path& folder, const std::string& body,
                            bool wholeDocument = false) {
    std::filesystem::create_directories(folder / "images");
    writeText(folder / "skin.xml",
              wholeDocument
                  ? body
                  : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n" + body + "\n</skin>\n");
    writePng(folder / "images/thumbnail.png", 12, 8);
}

// Gives the body for writeSkinFolder, not a document. The arguments go in unescaped, so they must
// already be valid inside XML; extra adds further sibling elements.
inline std::string minimalSkin(const std::string& guid, const std::string& name = "Test",
                               const std::string& extra = "") {
    return "<name text=\"" + name + "\"/><guid value=\"" + guid +
           "\"/><version value=\"18\"/><vendor name=\"User\"/>" + extra;
}

}  // namespace skin_test
