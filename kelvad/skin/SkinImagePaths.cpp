/*
 * Finds the file behind a skin image path and loads it as a framework image or a wxBitmap. resolve
 * does the searching: first the exact path, then the same base name with other extensions, in the
 * same folder and, if wanted, in the default images folder. The loaders hand the result to the
 * image cache or to a bitmap loader, and turn a missing file or an exception into null.
 * StoreVantoImage goes the other way and writes an image as PNG.
 */
#include "kelvad/skin/SkinImagePaths.h"

#include <filesystem>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/filename.h>

#include "kelvad/skin/ImageCache.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/gui/format/PNGSaver.h"
#include "wxutil/ScaledImageBitmap.h"

namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path) {
    std::error_code error;
    // With the error code overload a failed query does not throw but counts as a missing file.
    return !path.empty() && fs::exists(fs::u8path(path), error);
}

// Folder (with its trailing "/") and base name of a path; the extension (from the last dot
// of the file name) is dropped.
void splitPath(const std::string& path, std::string& folder, std::string& base) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching the file name alone keeps a dot in a folder from cutting the path: "s/a.b/icon"
    // gives "s/a.b/" and "icon".
    const std::size_t dot = file.rfind('.');
    base = dot == std::string::npos ? file : file.substr(0, dot);
}

std::string defaultImagesFolder() {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return {};
    }
    std::string folder = textOf(services->GetDefaultSkinImagesFolder()).toStdString();
    // Callers append the base name directly, so the folder has to end with a slash.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string firstExisting(const std::string& folder, const std::string& base,
                          std::initializer_list<std::pair<bool, const char*>> extensions) {
    for (const auto& [wanted, extension] : extensions) {
        if (wanted && exists(folder + base + extension)) {
            return folder + base + extension;
        }
    }
    return {};
}

vanto::String resolve(const vanto::String& path, bool tryPng, bool tryJng, bool trySvg,
                      bool useDefaultFolder) {
    const std::string text = path.toStdString();
    // An existing path is returned as it is, whatever its extension; the type flags only steer the
    // search for substitutes.
    if (exists(text)) {
        return path;
    }
    std::string folder;
    std::string base;
    splitPath(text, folder, base);
    // The list order is the search order. If "s/ok.bmp" is missing and JNG and PNG are wanted,
    // "s/ok.jng" is tried before "s/ok.png".
    const std::initializer_list<std::pair<bool, const char*>> extensions = {
        {tryJng, ".jng"}, {tryPng, ".png"}, {trySvg, ".svg"}};
    std::string found = firstExisting(folder, base, extensions);
    if (found.empty() && useDefaultFolder) {
        const std::string fallback = defaultImagesFolder();
        if (!fallback.empty()) {
            // Only the base name is carried over, so subfolders of the requested path play no part
            // in the default folder.
            found = firstExisting(fallback, base, extensions);
        }
    }
    // Empty when nothing was found; the loaders test for that before they open anything.
    return vanto::String::fromUTF8Bytes(found);
}

std::string skinFolder() {
    IAppServices* const services = getAppServices();
    return services != nullptr ? textOf(services->GetSkinFolder()).toStdString() : std::string();
}

wxBitmap* bitmapOfFile(const vanto::String& resolved) {
    if (resolved.isEmpty()) {
        return nullptr;
    }
    const wxFileName name(wxString::FromUTF8(resolved.toStdString()));
    auto bitmap = std::make_unique<wxBitmap>(name.GetFullPath(), wxBITMAP_TYPE_ANY);
    // On success the caller owns the bitmap; one that failed to load is freed here by the
    // unique_ptr.
    return bitmap->IsOk() ? bitmap.release() : nullptr;
}

}  // namespace

vanto::String resolveSkinImagePath(const vanto::String& path, bool useDefaultFolder) {
    // The flags stand for PNG, JNG and SVG in that order. SVG substitutes are not tried here, as
    // the SVG loaders also need a target size.
    return resolve(path, true, true, false, useDefaultFolder);
}

vanto::String resolveSkinImagePathByTypes(const vanto::String& path, bool tryPng, bool tryJng,
                                          bool trySvg, bool useDefaultFolder) {
    return resolve(path, tryPng, tryJng, trySvg, useDefaultFolder);
}

vanto::P<vanto::gui::IImage> loadSkinImage(const vanto::String& path, bool useDefaultFolder) {
    try {
        const vanto::String resolved = resolveSkinImagePath(path, useDefaultFolder);
        if (resolved.isEmpty()) {
            return nullptr;
        }
        return getImageCache()->getImage(resolved);
    } catch (...) {
        // Any exception from resolving or decoding ends here, so callers need to handle only null.
        return nullptr;
    }
}

vanto::P<vanto::gui::IImage> loadSkinSvgImage(const vanto::String& path, std::int32_t width,
                                              std::int32_t height, bool useDefaultFolder) {
    try {
        const vanto::String resolved =
            resolveSkinImagePathByTypes(path, false, false, true, useDefaultFolder);
        if (resolved.isEmpty()) {
            return nullptr;
        }
        return getImageCache()->getScaledImage(resolved, width, height);
    } catch (...) {
        return nullptr;
    }
}

wxBitmap* loadSkinWxBitmap(const vanto::String& name) {
    // Folder and name are joined without adding a slash, so the skin folder must end with one.
    // Without application services the folder is empty and the name is looked up as a relative
    // path.
    return loadWxBitmapFromSkinPath(vanto::String::fromUTF8Bytes(skinFolder() + name.toStdString()),
                                    true);
}

wxBitmap* loadWxBitmapFromSkinPath(const vanto::String& path, bool useDefaultFolder) {
    try {
        return bitmapOfFile(resolveSkinImagePath(path, useDefaultFolder));
    } catch (...) {
        return nullptr;
    }
}

wxBitmap* loadSkinSvgWxBitmap(const vanto::String& name, std::int32_t width, std::int32_t height,
                              bool useDefaultFolder) {
    try {
        // SVG is the only type searched for, both in the skin folder and, if wanted, in the
        // default folder.
        const vanto::String resolved = resolveSkinImagePathByTypes(
            vanto::String::fromUTF8Bytes(skinFolder() + name.toStdString()), false, false, true,
            useDefaultFolder);
        if (resolved.isEmpty()) {
            return nullptr;
        }
        return wxutil::loadScaledImageBitmap(*vanto::uriOfNativePath(resolved), width, height);
    } catch (...) {
        return nullptr;
    }
}

bool StoreVantoImage(vanto::gui::IImage& image, const vanto::String& path) {
    try {
        const auto saver = vanto::newObject<vanto::gui::format::mng::CPNGSaver>();
        const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(path);
        const vanto::P<vanto::IOutStream> out = vanto::getStreamManager()->createOutStream(
            *uri, vanto::kShareNone, vanto::kCreateAnew, false);
        saver->save(image, *out);
        // Closing inside the try block means that an error raised while closing is also reported
        // and gives false; true is returned only after the close has finished.
        out->close();
        return true;
    } catch (const vanto::CException& error) {
        // Framework errors are reported with title and message. The handler below catches
        // everything else, so no exception leaves through the saving steps and a failure is
        // reported before false is returned.
        skinReportError(u"StoreVantoImage::error: type: " + error.getTitle().toStdU16String() +
                        u" text: " + error.getMessage().toStdU16String());
    } catch (...) {
        skinReportError(std::string("StoreVantoImage unknow error"));
    }
    return false;
}
