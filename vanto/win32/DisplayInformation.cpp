#include "vanto/win32/DisplayInformation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFrameBufferBits = 32;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void CDisplaySetting::getSize(std::int32_t& width, std::int32_t& height) const {
    width = m_mode.width;
    height = m_mode.height;
}

void CDisplaySetting::getPosition(std::int32_t& x, std::int32_t& y) const {
    x = m_mode.x;
    y = m_mode.y;
}

CDisplayInformation::CDisplayInformation(const DisplayRecord& record)
    : m_description(String::fromUTF8(trimmed(record.description).c_str())),
      m_settings(CArray::create(10)) {
    for (const DisplayMode& mode : record.modes) {
        m_settings->add(newObject<CDisplaySetting>(mode).get());
    }
    m_current = newObject<CDisplaySetting>(record.hasCurrent ? record.current : DisplayMode{});
}

void CDisplayInformation::getBounds(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                    std::int32_t& height) const {
    m_current->getPosition(x, y);
    m_current->getSize(width, height);
}

std::vector<DisplayRecord> readConnectedDisplays(const std::string& classFolder) {
    std::vector<fs::path> connectors;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(classFolder, error)) {
        // Connectors are named card<N>-<kind>-<number>; the cards themselves have no "-".
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") && name.find('-') != std::string::npos) {
            connectors.push_back(entry.path());
        }
    }
    std::sort(connectors.begin(), connectors.end());
    std::vector<DisplayRecord> displays;
    std::int32_t nextX = 0;
    for (const fs::path& connector : connectors) {
        if (readText(connector / "status") != "connected" ||
            readText(connector / "enabled") == "disabled") {
            continue;
        }
        DisplayRecord record;
        record.description = connector.filename().string();
        std::istringstream modes(readText(connector / "modes"));
        std::string line;
        while (std::getline(modes, line)) {
            DisplayMode mode;
            char separator = 0;
            std::istringstream size(line);
            if ((size >> mode.width >> separator >> mode.height) && separator == 'x') {
                mode.bitsPerPixel = kFrameBufferBits;
                mode.logPixels = kStandardDpi;
                record.modes.push_back(mode);
            }
        }
        if (!record.modes.empty()) {
            record.hasCurrent = true;
            record.current = record.modes.front();
            record.current.x = nextX;
            nextX += record.current.width;
        }
        displays.push_back(std::move(record));
    }
    return displays;
}

}  // namespace vanto::win32
