/*
 * Answers the questions of ITaskMenuHost from public fields that a test sets directly, so that
 * menus can be built without the application. Margins and fonts come from the skin once
 * UseDefaultSkinLooks has loaded one; before that, margins come from a map or the caller's
 * fallback and fonts are null. What the menus hand over, such as items, settings and errors, is
 * kept in other fields for the test to read. The destructor uninstalls whatever host is in place,
 * so only one such object should live at a time.
 */
#pragma once
// A program as the task menus see it: features, settings and the item map of the test's own,
// the suite's default skin, and the main window the test names. Installed while it lives.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "kelvad/skin/SkinInfo.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinMenuReader.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

class CFakeTaskMenuHost : public ITaskMenuHost {
public:
    CFakeTaskMenuHost() { setTaskMenuHost(this); }
    ~CFakeTaskMenuHost() override { setTaskMenuHost(nullptr); }

    vanto::String GetSkinImagesFolder() override { return vanto::String(skinFolder.c_str()); }
    SSkinMargins GetMenuMargins(int style, int kind, const SSkinMargins& fallback) override {
        // With a skin loaded, the margins map is ignored. The two background kinds have no
        // fallback, and the default case takes the submenu image margins along with any unknown
        // kind.
        if (skin) {
            const CMenuSkinSettings& look = skin->GetMenuStyle(style);
            switch (kind) {
                case kMarginMainBackground:
                    return look.GetMainBackgroundMargins();
                case kMarginSubBackground:
                    return look.GetSubBackgroundMargins();
                case kMarginInterItem:
                    return look.GetInterItemMargins(fallback);
                case kMarginMenuItem:
                    return look.GetMenuItemMargins(fallback);
                case kMarginImageTextSpace:
                    return look.GetImageTextSpace(fallback);
                default:
                    return look.GetSubmenuImageMargins(fallback);
            }
        }
        // Without a skin the style plays no part: one entry per kind serves all styles.
        const auto found = margins.find(kind);
        return found == margins.end() ? fallback : found->second;
    }
    std::int32_t GetMenuIconSize(int style) override { return style == 1 ? 24 : 32; }
    vanto::P<diraredezu4::CFontInfo> GetMenuFont(int style, int role, int state) override {
        return skin ? skin->GetMenuStyle(style).GetFont(role, state) : nullptr;
    }
    // The menu looks of the suite's default skin from now on.
    void UseDefaultSkinLooks() {
        const std::string xml = std::string(TW_RESOURCE_DIR) + "skins/default/default/skin.xml";
        TiXmlDocument document;
        // A failed load leaves the skin as it was, null at first, so a caller has to check the
        // field.
        if (!document.LoadFile(xml.c_str()) || !document.RootElement()) {
            return;
        }
        // The skin object is made first with its name and folder, then readMenuStyles fills in its
        // menu styles from the same XML.
        skin = vanto::newObject<CSkinInfo>(vanto::String(u""), vanto::String(skinFolder.c_str()),
                                           vanto::String(u""), vanto::String(u"Slate"), -1, xml, 0,
                                           false);
        readMenuStyles(*document.RootElement(), *skin);
    }
    std::optional<std::uint32_t> GetControlSkinColour(int) override { return std::nullopt; }
    wxWindow* GetMainWindow() override { return mainWindow; }
    void SetMenuItem(int menuId, const vanto::P<vanto::IBase>& item) override {
        // A later item under the same id replaces the earlier one, and the map's reference keeps
        // the item after its menu is gone.
        items[menuId] = item;
    }
    vanto::P<vanto::IBase> GetMenuItem(int menuId) override {
        const auto found = items.find(menuId);
        return found == items.end() ? nullptr : found->second;
    }
    bool IsFileCommandAvailable(int command) override {
        return availableFileCommands.count(command) > 0;
    }
    bool IsFeatureEnabled(std::uint32_t feature) override { return features.count(feature) > 0; }
    vanto::String GetMediumTypeName(std::int32_t medium) override {
        static const char16_t* const kNames[] = {u"CD", u"DVD", u"Blu-ray Disc"};
        // The medium indexes the table directly, so it must be 0, 1 or 2.
        return vanto::String(kNames[medium]);
    }
    std::vector<std::int32_t> GetSupportedDiscTypes() override { return discTypes; }
    bool IsDiscTypeEraseable(std::int32_t discType) override {
        return eraseable.count(discType) > 0;
    }
    vanto::String ExpandString(const vanto::String& text) override {
        // Only this placeholder is known: "About %APP%" becomes "About Tarnwell", and others stay
        // as they are.
        return text.replaceAll(vanto::String(u"%APP%"), vanto::String(u"Tarnwell"));
    }
    bool HasAudioDevice() override { return audioDevice; }
    // Topic 0 is the only one that can exist, and helpContents switches it off.
    bool HasHelpTopic(std::int32_t topic) override { return topic == 0 && helpContents; }
    std::int32_t GetProfileInt(const vanto::String& section, const vanto::String& name,
                               std::int32_t defaultValue) override {
        // Section and name together form the key, so equal names in different sections stay apart.
        // A value never written gives the caller's default.
        const auto found = settings.find({section.toStdString(), name.toStdString()});
        return found == settings.end() ? defaultValue : found->second;
    }
    void WriteProfileInt(const vanto::String& section, const vanto::String& name,
                         std::int32_t value) override {
        settings[{section.toStdString(), name.toStdString()}] = value;
    }
    zub_manager2::CZubInetManager* GetInternetManager() override { return internet; }
    void ReportException(const vanto::CException& exception) override {
        // Only the exception's text is kept, in the same list as plain errors, so their order is
        // preserved.
        reported.push_back(exception.what());
    }
    void ReportError(const std::string& text) override { reported.push_back(text); }

    vanto::P<CSkinInfo> skin;
    // Ends in "/" as the interface requires, since picture names are appended to it.
    std::string skinFolder = std::string(TW_RESOURCE_DIR) + "skins/default/default/images/";
    std::map<int, SSkinMargins> margins;
    wxWindow* mainWindow = nullptr;
    std::map<int, vanto::P<vanto::IBase>> items;
    // Empty at first, so no file command is offered until a test adds its number.
    std::set<int> availableFileCommands;
    std::set<std::uint32_t> features;
    std::vector<std::int32_t> discTypes;
    std::set<std::int32_t> eraseable;
    bool audioDevice = true;
    bool helpContents = true;
    std::map<std::pair<std::string, std::string>, std::int32_t> settings;
    zub_manager2::CZubInetManager* internet = nullptr;
    std::vector<std::string> reported;
};
