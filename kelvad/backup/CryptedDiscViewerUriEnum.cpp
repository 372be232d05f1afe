#include "kelvad/backup/CryptedDiscViewerUriEnum.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "bckprj/ProjectXml.h"
#include "bckprj/TextConversions.h"
#include "vanto/core/Exception.h"

namespace {

namespace stdfs = std::filesystem;

constexpr const char16_t* kSkinFolder = u"/skins/default/";
constexpr const char16_t* kLanguageFolder = u"/lang/";
constexpr const char16_t* kIconName = u"autorun.ico";
constexpr int kNameAttempts = 32;

stdfs::path pathOf(const std::u16string& text) {
    return stdfs::path(bckprj::wideToUtf8(text));
}

std::u16string textOf(const stdfs::path& path) {
    return bckprj::utf8ToWide(path.string());
}

vanto::String stringOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

}  // namespace

std::u16string CCryptedDiscViewerUriEnum::normalizeFolder(const std::u16string& folder) {
    std::u16string normal = folder;
    std::ranges::replace(normal, u'\\', u'/');
    if (normal.empty() || normal.back() != u'/') {
        normal += u'/';
    }
    return normal;
}

std::vector<std::string> CCryptedDiscViewerUriEnum::configLines(
    const std::u16string& language, const std::u16string& archiveFileName) {
    using bckprj::escapeAttributeValue;
    const std::string startFile = bckprj::wideToUtf8(normalizeFolder(u".data") + archiveFileName);
    return {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<config>",
            "    <language>" + escapeAttributeValue(bckprj::wideToUtf8(language)) + "</language>",
            "    <startupfile>" + escapeAttributeValue(startFile) + "</startupfile>", "</config>"};
}

std::vector<std::string> CCryptedDiscViewerUriEnum::autorunLines() {
    const std::string program = bckprj::wideToUtf8(kViewerProgram);
    return {"[autorun]", "icon=" + bckprj::wideToUtf8(kIconName), "open=\"\"" + program + "\"\"",
            "action=Launch Disc"};
}

bool CCryptedDiscViewerUriEnum::isViewerInstalled() const {
    std::error_code error;
    return stdfs::is_regular_file(pathOf(normalizeFolder(m_settings.appFolder) + kViewerProgram),
                                  error);
}

std::u16string CCryptedDiscViewerUriEnum::writeTextFile(
    const std::vector<std::string>& lines) const {
    static std::mt19937 names{std::random_device{}()};
    const stdfs::path folder = pathOf(m_settings.temporaryFolder);
    std::error_code error;
    stdfs::create_directories(folder, error);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "aed%08xtmp", static_cast<unsigned>(names()));
        const stdfs::path path = folder / name;
        // "x": a new file, never one that is there already.
        const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wbx"),
                                                         &std::fclose);
        if (!file) {
            continue;
        }
        bool written = true;
        for (const std::string& line : lines) {
            const std::string ended = line + "\r\n";
            written =
                written && std::fwrite(ended.data(), 1, ended.size(), file.get()) == ended.size();
        }
        if (written && std::fflush(file.get()) == 0) {
            return textOf(path);
        }
        stdfs::remove(path, error);
        break;
    }
    throw vanto::CException(
        stringOf(u"The disc's text file cannot be written in " + m_settings.temporaryFolder),
        vanto::String());
}

void CCryptedDiscViewerUriEnum::add(const std::u16string& source, const std::u16string& folder,
                                    const std::u16string& name) {
    m_files.push_back(vanto::P<filecopyObject>(
        new filecopyObject(stringOf(source), stringOf(folder), stringOf(name)), vanto::adopt));
}

void CCryptedDiscViewerUriEnum::reset() {
    m_files.clear();
    m_current = nullptr;
    m_built = false;
    const bool viewer = isViewerInstalled();
    const std::u16string program = normalizeFolder(m_settings.appFolder);
    if (viewer) {
        add(program + kViewerLibrary, u"/", kViewerLibrary);
        add(program + kViewerProgram, u"/", kViewerProgram);
        add(program + u"res/zubsecexplorer.ico", u"/", kIconName);
    }
    add(writeTextFile(configLines(m_settings.language, m_settings.archiveFileName)), u"/",
        kConfigName);
    if (viewer) {
        add(writeTextFile(autorunLines()), u"/", kAutorunName);
        // The skin's plain files, in the order the folder lists them.
        const std::u16string skins = normalizeFolder(m_settings.skinFolder);
        std::error_code error;
        for (stdfs::directory_iterator entry(pathOf(skins), error), end; !error && entry != end;
             entry.increment(error)) {
            if (!entry->is_directory(error)) {
                add(textOf(entry->path()), kSkinFolder, textOf(entry->path().filename()));
            }
        }
        for (const char16_t* module : {u"isobrowser", u"vanto", u"common", u"wxwidgets"}) {
            const std::u16string name =
                std::u16string(module) + u"-" + m_settings.language + u".zublang";
            if (stdfs::is_regular_file(pathOf(program + u"lang/" + name), error)) {
                add(program + u"lang/" + name, kLanguageFolder, name);
            }
        }
    }
    m_built = true;
}

bool CCryptedDiscViewerUriEnum::moveNext() {
    if (!m_built) {
        reset();
    }
    if (m_files.empty()) {
        m_current = nullptr;
        return false;
    }
    m_current = m_files.back();
    m_files.pop_back();
    return true;
}

vanto::String CCryptedDiscViewerUriEnum::getSourcePath() const {
    return m_current ? m_current->getSourcePath() : vanto::String();
}

vanto::String CCryptedDiscViewerUriEnum::getTargetFolder() const {
    return m_current ? m_current->getTargetFolder() : vanto::String();
}

vanto::String CCryptedDiscViewerUriEnum::getTargetName() const {
    return m_current ? m_current->getTargetName() : vanto::String();
}

std::vector<std::u16string> CCryptedDiscViewerUriEnum::rootNames() const {
    std::vector<std::u16string> names{kConfigName};
    if (isViewerInstalled()) {
        names.insert(names.begin(), {kViewerLibrary, kViewerProgram, kIconName});
        names.push_back(kAutorunName);
        names.push_back(u"skins");
        names.push_back(u"lang");
    }
    return names;
}
