#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/DisplayInformation.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// One display mode.
struct DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t frequency = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t logPixels = 0;
};

class CDisplaySetting : public CObject, public IDisplaySetting {
public:
    explicit CDisplaySetting(const DisplayMode& mode) : m_mode(mode) {}

    void getSize(std::int32_t& width, std::int32_t& height) const override;
    void getPosition(std::int32_t& x, std::int32_t& y) const override;
    std::int32_t getFrequency() const override { return m_mode.frequency; }
    std::int32_t getBitsPerPixel() const override { return m_mode.bitsPerPixel; }
    std::int32_t getLogPixels() const override { return m_mode.logPixels; }

private:
    DisplayMode m_mode;
};

// What is known of one display: its name, its modes and, when it can be read, the current one.
struct DisplayRecord {
    std::string description;
    std::vector<DisplayMode> modes;
    bool hasCurrent = false;
    DisplayMode current;
};

class CDisplayInformation : public CObject, public IDisplayInformation {
public:
    // The description is trimmed of spaces at both ends; a display whose current mode cannot
    // be read has a current setting of zeros.
    explicit CDisplayInformation(const DisplayRecord& record);

    String getDescription() const override { return m_description; }
    void getBounds(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                   std::int32_t& height) const override;
    P<IDisplaySetting> getCurrentSetting() const override { return m_current; }
    P<IArray> getSettings() const override { return m_settings; }

private:
    String m_description;
    P<IDisplaySetting> m_current;
    P<IArray> m_settings;
};

// The logical pixels per inch at a scale of 100 %.
inline constexpr std::int32_t kStandardDpi = 96;

// The displays connected to the graphics cards of the kernel's DRM class folder and switched
// on, in the order of their connector names. The description is the connector's name (such
// as "card0-HDMI-A-1"); the modes are those the display offers, each with the 32 bits per
// pixel of the cards' frame buffers and 96 pixels per inch. The current mode is the display's
// preferred one (the first the kernel lists), placed at the right of the display before it.
std::vector<DisplayRecord> readConnectedDisplays(const std::string& classFolder = "/sys/class/drm");

}  // namespace vanto::win32
