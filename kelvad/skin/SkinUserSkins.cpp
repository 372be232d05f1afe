/*
 * Builds a user skin from a template's file list, a colour and an optional picture, then parses
 * the finished folder, selects the skin and adds it to the manager's list. CreateUserSkin checks
 * the request, makes the target folder and runs two passes inside the host's wait window: the
 * first copies or recolours template images, the second puts in the user's picture and writes the
 * description. Parsing must come last, because it reads what both passes left on disk. The tinting
 * itself is done by m_imageTint and m_colourTint.
 */
#include <chrono>
#include <filesystem>

#include <tinyxml.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skin/SkinPackageFiles.h"
#include "kelvad/skin/SkinParser.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/SkinUpgrade.h"
#include "kelvad/skin/SkinXml.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/GUID.h"

namespace {

namespace fs = std::filesystem;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement containing the pattern is not
    // replaced again. from must not be empty, since an empty text is found everywhere and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string extensionOf(const std::string& path) {
    const fs::path file = fs::u8path(path);
    return file.extension().string();
}

std::string withSlash(std::string folder) {
    // An empty folder stays empty, so callers can still tell it from the root "/".
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A new skin identity: the GUID's text in lower case without braces.
std::string newSkinGuid() {
    std::string text = vanto::win32::CGUID::create()->toString().toStdString();
    std::string out;
    for (const char c : text) {
        if (c != '{' && c != '}') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

std::u16string nowText() {
    // The clock counts from 1970; 11644473600 seconds lie between 1601 and then. In nanoseconds
    // the sum exceeds the signed 64-bit range, hence the unsigned arithmetic.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Nanoseconds since 1601-01-01, the framework's time value.
    const STimeValue now{0, static_cast<std::uint64_t>(seconds + 11644473600LL) * 1000000000ULL};
    return formatTimestamp(now);
}

std::string newUserSkinFolder(const std::string& root, bool imageSkins) {
    std::error_code error;
    // Without image skins there is one fixed folder, so a new colour skin writes over the previous
    // one.
    if (!imageSkins) {
        const std::string folder = root + "usercolorskin/";
        fs::create_directories(fs::u8path(folder), error);
        // create_directories also returns false for a folder that already exists, so the folder
        // itself is tested instead.
        return fs::is_directory(fs::u8path(folder), error) ? folder : std::string();
    }
    return newSkinPackageFolder(root);
}

}  // namespace

std::string expandSkinFolderPlaceholders(const std::string& text, const std::string& value) {
    // The value needs its own closing slash: "%DEFAULT%%GRAPHICS%" with "default/" becomes
    // "default/graphics/". It goes in first, so placeholders inside it would be expanded too.
    std::string out = replaceAll(text, "%DEFAULT%", value);
    for (const auto& [placeholder, folder] :
         {std::pair{"%WXPREVIEW%", "wxPreview/"},
          std::pair{"%AUTHORINGEDITOR%", "authoringeditor/"},
          std::pair{"%AUTORUNEDITOR%", "autoruneditor/"}, std::pair{"%GRAPHICS%", "graphics/"},
          std::pair{"%MOVIEEDITOR%", "movieeditor/"}, std::pair{"%MOVIEPLAYER%", "movieplayer/"},
          std::pair{"%COMPACT%", "compact/"}}) {
        out = replaceAll(out, placeholder, folder);
    }
    return out;
}

vanto::String CSkinManager::CreateUserSkin(CUserSkinInfo& info) {
    if (!info.IsValid() || (!m_colorSkinsEnabled && !m_imageSkinsEnabled)) {
        return {};
    }
    const bool image = !info.GetImagePath().isEmpty();
    // With neither a colour nor a picture the result would be a plain copy of the template, which
    // only the maker may create.
    if (info.GetColorIndex() <= 0 && !image && !makerSkinsAllowed()) {
        return {};
    }
    // RecolourSkinImage calls m_imageTint without testing it, so a missing tint function has to
    // stop the work here.
    if (info.GetColorIndex() > 0 && m_colorSkinsEnabled && (!m_imageTint || !m_colourTint)) {
        skinReportError(std::string("creating user skin - no hue tinting"));
        return {};
    }
    const std::string root = textOf(m_host.GetFolder(7, 18)).toStdString();
    const std::string target =
        root.empty() ? std::string() : newUserSkinFolder(withSlash(root), m_imageSkinsEnabled);
    // Index 0 stands for no colour, and 1 to 37 become hues in steps of 10.
    if (target.empty() || info.GetColorIndex() < 0 || info.GetColorIndex() > 37) {
        return {};
    }
    const std::string skinsRoot = withSlash(textOf(m_host.GetFolder(15, 4)).toStdString());
    const std::string folder = info.GetTemplate()->GetFolder().toStdString();
    // The template's folder relative to the skins root: "/s/blue/" below "/s/" gives "blue/",
    // while a folder elsewhere gives an empty text.
    const std::string rel = folder.rfind(skinsRoot, 0) == 0 ? folder.substr(skinsRoot.size()) : "";
    vanto::String guid;
    const std::u16string waitText =
        vanto::lookupText(vanto::String(u"CSkinManager.CreateUserSkin"),
                          vanto::String(u"Please wait...\n\nCreating Skin..."))
            .toStdU16String();
    // The work captures locals by reference and fills guid, so it has to be finished when
    // RunWithWaitWindow returns.
    m_host.RunWithWaitWindow(waitText, [&] {
        try {
            // The first pass leaves out the entries that the second one handles. An exception in
            // either ends the work with an empty GUID; only framework errors are shown to the
            // user.
            CopyTemplateFiles(info, target, skinsRoot, rel);
            FinishTemplateFiles(info, target, skinsRoot, rel);
        } catch (const vanto::CError& error) {
            m_host.ShowError(error.getMessage().toStdU16String());
            return;
        } catch (...) {
            return;
        }
        try {
            // Reads the new skin back as an imported one; "default/" is where the %DEFAULT%
            // placeholder sent its files.
            const vanto::P<CSkinInfo> skin =
                ParseSkin(vanto::String::fromUTF8Bytes(target + "default/"), true,
                          m_skins->GetCount(), m_host);
            if (!skin->hasVersionBetween(16, 18) || skin->GetGuid().isEmpty()) {
                return;
            }
            WriteSkinSelection(skin->GetDisplayName(), vanto::String::fromUTF8Bytes(target),
                               skin->GetGuid());
            skinReportLog(u"selecting user skin: " + skin->GetDisplayName().toStdU16String() +
                          u" Color: " + decimalText(skin->GetUserColor()) + u"guid: " +
                          skin->GetGuid().toStdU16String());
            m_skins->Add(skin);
            // Assigned last, so a non-empty result means that the skin was parsed, selected and
            // added.
            guid = skin->GetGuid();
        } catch (const CSkinManagerException& failure) {
            skinReportException(failure);
        } catch (...) {
        }
    });
    return guid;
}

void CSkinManager::CopyTemplateFiles(const CUserSkinInfo& info, const std::string& target,
                                     const std::string& skinsRoot, const std::string& rel) {
    const bool image = !info.GetImagePath().isEmpty();
    const vanto::P<CUserSkinTemplate>& files = info.GetTemplate();
    for (int i = 0; i < files->GetFileCount(); ++i) {
        const SUserSkinFile entry = files->GetFile(i);
        // Left to FinishTemplateFiles. The range test relies on the picture usages having
        // consecutive values from kUserSkinFileBackgroundA to kUserSkinFileUserImage.
        if (entry.usage == kUserSkinFileDescription ||
            (image && entry.usage >= kUserSkinFileBackgroundA &&
             entry.usage <= kUserSkinFileUserImage)) {
            continue;
        }
        const std::string location = entry.location.toStdString();
        const std::string name = entry.name.toStdString();
        // Source and target expand %DEFAULT% differently: with rel "blue/" the file is read from
        // "blue/default/" below the skins root but written to "default/" below the target.
        const std::string wanted =
            skinsRoot + expandSkinFolderPlaceholders(location, rel + "default/") + name;
        const std::string source =
            resolveSkinImagePath(vanto::String::fromUTF8Bytes(wanted), false).toStdString();
        const std::string destination = target + expandSkinFolderPlaceholders(location, "default/");
        fs::create_directories(fs::u8path(destination));
        // A missing file is reported and left out; the other entries are still copied.
        if (source.empty()) {
            skinReportError("creating user skin - file not found: " + wanted);
            continue;
        }
        const bool recoloured =
            entry.usage == kUserSkinFileRecolour || entry.usage == kUserSkinFileBackgroundA ||
            entry.usage == kUserSkinFileBackgroundB || entry.usage == kUserSkinFileUserImage;
        if (m_colorSkinsEnabled && info.GetColorIndex() > 0 && recoloured) {
            // Index 1 gives hue 0 and index 37 gives 360. The description stores index × 10
            // instead, so index 1 is 10 there and 0 remains free for no colour.
            RecolourSkinImage(name, source, destination, (info.GetColorIndex() - 1) * 10);
            continue;
        }
        // The extension comes from the resolved source, so the copy is named after the format
        // actually found. Overwriting is needed because the fixed colour skin folder may hold
        // files of an earlier skin.
        fs::copy_file(fs::u8path(source), fs::u8path(destination + name + extensionOf(source)),
                      fs::copy_options::overwrite_existing);
    }
}

void CSkinManager::FinishTemplateFiles(CUserSkinInfo& info, const std::string& target,
                                       const std::string& skinsRoot, const std::string& rel) {
    const std::string imagePath = info.GetImagePath().toStdString();
    const bool image = !imagePath.empty();
    const vanto::P<CUserSkinTemplate> files = info.GetTemplate();
    for (int i = 0; i < files->GetFileCount(); ++i) {
        const SUserSkinFile entry = files->GetFile(i);
        const std::string location = entry.location.toStdString();
        const std::string name = entry.name.toStdString();
        const std::string destination = target + expandSkinFolderPlaceholders(location, "default/");
        fs::create_directories(fs::u8path(destination));
        // The background choice sends the picture to slot A when true and to slot B when false.
        // The first pass skipped both, so the other slot receives no file.
        const bool takesImage =
            image && ((entry.usage == kUserSkinFileBackgroundA && info.GetBackgroundChoice()) ||
                      (entry.usage == kUserSkinFileBackgroundB && !info.GetBackgroundChoice()));
        if (takesImage) {
            fs::copy_file(fs::u8path(imagePath),
                          fs::u8path(destination + name + extensionOf(imagePath)),
                          fs::copy_options::overwrite_existing);
        } else if (entry.usage == kUserSkinFileDescription) {
            // Here %DEFAULT% becomes rel alone, without "default/", so the template's description
            // is read from its own folder. The output is named "skin.xml" whatever the entry is
            // called, as the parser expects that name.
            WriteUserSkinXml(skinsRoot + expandSkinFolderPlaceholders(location, rel) + name,
                             destination + "skin.xml", info.GetColorIndex() * 10, info.GetName(),
                             info.GetBackgroundPosition(), info.GetShowLogo());
        } else if (entry.usage == kUserSkinFileUserImage && image) {
            const vanto::P<vanto::gui::IImage> picture = info.TakeBackgroundImage();
            if (picture) {
                StoreVantoImage(*picture,
                                vanto::String::fromUTF8Bytes(destination + name + ".png"));
            }
        }
    }
}

void CSkinManager::WriteUserSkinXml(const std::string& templatePath, const std::string& output,
                                    int colourValue, const vanto::String& name, int position,
                                    bool logo) {
    // The template is copied first and only the copy is edited. A failing copy throws, which ends
    // the work in CreateUserSkin.
    fs::copy_file(fs::u8path(templatePath), fs::u8path(output),
                  fs::copy_options::overwrite_existing);
    TiXmlDocument document;
    if (!document.LoadFile(output.c_str(), TIXML_ENCODING_UTF8) ||
        document.RootElement() == nullptr) {
        return;
    }
    TiXmlElement& root = *document.RootElement();
    if (TiXmlElement* marker = root.FirstChildElement("userskin")) {
        // RemoveChild deletes the element, so marker must not be used afterwards.
        root.RemoveChild(marker);
    }
    // Adds at the end and replaces nothing. If the template already held such an element,
    // FirstChildElement would still find the old one, so templates must come without those added
    // here.
    const auto append = [&](const char* element, const char* attribute, const std::string& value) {
        TiXmlElement child(element);
        child.SetAttribute(attribute, value.c_str());
        root.InsertEndChild(child);
    };
    append("name", "text", name.toStdString());
    append("vendor", "name", makerSkinsAllowed() ? "Quilmont" : "User");
    const std::u16string date = nowText();
    // A missing date costs only the "created" element; the description is still written.
    if (date.empty()) {
        skinReportError(
            std::string("create skin xml- warning: could not write actual date to xml"));
    } else {
        append("created", "date",
               vanto::String(date.c_str(), static_cast<std::int32_t>(date.size())).toStdString());
    }
    append("usercolor", "value", std::to_string(colourValue));
    append("guid", "value", newSkinGuid());
    append("version", "value", "18");
    // A negative position means none was given, and the element is left out.
    if (position >= 0) {
        append("mainbgimage", "position", std::to_string(position));
    }
    append("mainpagelogo", "display", logo ? "1" : "0");
    TiXmlElement* player = root.FirstChildElement("moviediscplayer");
    TiXmlElement* colors = player != nullptr ? player->FirstChildElement("colors") : nullptr;
    if (colors != nullptr && m_colourTint && colourValue > 0) {
        for (const char* meter : {"analyzertop", "analyzerbottom", "analyzerpeak"}) {
            if (TiXmlElement* colour = colors->FirstChildElement(meter)) {
                // The top byte is dropped before tinting. The result carries red in its lowest
                // byte: 0x00102030 is written back as r 48, g 32, b 16.
                const std::uint32_t rgb = readColourElement(*colour) & 0x00FFFFFFu;
                const std::uint32_t tinted = m_colourTint(rgb, colourValue);
                colour->SetAttribute("r", static_cast<int>(tinted & 0xFF));
                colour->SetAttribute("g", static_cast<int>((tinted >> 8) & 0xFF));
                colour->SetAttribute("b", static_cast<int>((tinted >> 16) & 0xFF));
            }
        }
    }
    writeSkinXmlDocument(document, output);
}

void CSkinManager::RecolourSkinImage(const std::string& entryName, const std::string& source,
                                     const std::string& folder, int hue) {
    const vanto::P<vanto::gui::IImage> image =
        loadSkinImage(vanto::String::fromUTF8Bytes(source), false);
    // An image that cannot be loaded or tinted is left out without an error, and the remaining
    // entries go on.
    if (!image) {
        return;
    }
    const vanto::P<vanto::gui::IImage> tinted = m_imageTint(image, hue);
    if (tinted) {
        // The result is stored as PNG whatever the source was, so an extension in the entry's name
        // is dropped first: "back.tga" becomes "back.png".
        const std::string base = fs::u8path(entryName).stem().string();
        StoreVantoImage(*tinted, vanto::String::fromUTF8Bytes(folder + base + ".png"));
    }
}
