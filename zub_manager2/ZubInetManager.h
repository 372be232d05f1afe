#pragma once

#include <cstdint>
#include <map>

#include "vanto/core/IURI.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "zub_manager2/SovrelLibrary.h"

namespace zub_manager2 {

// What the program tells the internet services about itself.
struct ProductFacts {
    // The main window, or null; passed to every call that may show a window.
    void* parentWindow = nullptr;
    vanto::String name;
    vanto::String id;
    vanto::String version;
    bool preRelease = false;
    // Fourth argument of every link; the main program passes an empty text.
    vanto::String linkParameter;
    // The product's registry key below the roots, without a leading "\".
    vanto::String registryKey;
    vanto::String language;
    // The folder of the program's files, ending with "/".
    vanto::String programFolder;
    bool installKeys = false;
};

// The program's one binding to the internet-services library: it hands the product's facts to
// the library when it is made, keeps the named link targets, converts texts both ways, frees
// what the library returns and maps the library's answers to booleans (false for 1 and 7).
// Links are opened with the desktop's opener. The library entry points come from a table, the
// linked library's unless another is given.
//
// Reference counted; GUI thread only. Reports no errors of its own.
class CZubInetManager : public vanto::CObject {
public:
    // Link ids of openLinkById with a target of their own.
    static constexpr std::int32_t kLinkAdditionalLanguages = 13;

    explicit CZubInetManager(const ProductFacts& facts = {},
                             const SovrelLibrary& library = linkedSovrelLibrary());
    ~CZubInetManager() override;

    void addAnalyticsInfo(const vanto::String& key, const vanto::String& value);
    void startAnalyticsFeature(const vanto::String& name);
    void initAnalytics();
    // True when the answer is 8; answered is set when the answer is 1.
    bool canContactSupport(bool* answered);
    std::int32_t getChannelCount();
    bool isChannelEnabled(const vanto::String& name);

    std::int32_t getMenuItemCount(std::int32_t kind);
    std::int32_t getMenuItemId(std::int32_t kind, std::int32_t index);
    vanto::String getMenuItemText(std::int32_t kind, std::int32_t index);
    vanto::P<vanto::IIcon> getMenuItemImage(std::int32_t kind, std::int32_t index);
    vanto::P<vanto::IIcon> getMenuItemImageById(std::int32_t id);
    vanto::String getMenuItemPngById(std::int32_t id);
    vanto::String getMenuItemTextByMenuId(std::int32_t id);
    virtual bool processMenuItem(std::int32_t id);

    std::int32_t getInAppMessageCount();
    vanto::String getInAppMessageName(std::int32_t index);
    vanto::String getInAppMessageText(std::int32_t index);
    std::int32_t getInAppMessageType(std::int32_t index);
    bool processInAppMessage(std::int32_t index);
    bool updateMessages();
    bool startAllChecks();
    std::int32_t startAllChecksResult();

    // The local path of the file URI is listed for the next report.
    void addProblemReportFile(const vanto::IURI& file);
    void clearProblemReportFiles();
    bool sendProblemReport();

    virtual bool isLanguageSupportEnabled();
    // The library's language; the language of the links stays the one given at construction.
    void setProductLanguage(const vanto::String& language);
    void setOption(std::int32_t option, bool on);
    virtual vanto::String getProductDisplayVersion(const vanto::String& version);

    // The link of the target; the null string when the library builds none.
    vanto::String makeLinkUrl(const vanto::String& target, const vanto::String& extra);
    // The link as a URI; null when there is none.
    vanto::P<vanto::IURI> makeLinkUri(const vanto::String& target, const vanto::String& extra);
    // Opens a "file", "http" or "https" URI with the desktop's opener (one argument, no shell).
    bool openUri(const vanto::IURI& uri);
    // Opens the link of the id's target (an unknown id: the empty target); false when there is
    // no link or it cannot be opened.
    virtual bool openLinkById(std::int32_t id);
    // Whether the id's target has a link at all (no link base: none has).
    virtual bool hasLinkById(std::int32_t id);
    void openLinkByTarget(const vanto::String& target);
    // The first call shuts the library down; later calls do nothing.
    virtual void shutdown(std::int32_t argument);

    // The desktop opener of openUri ("xdg-open" from PATH unless changed).
    void setOpener(std::string opener) { m_opener = std::move(opener); }

private:
    vanto::String takeLibraryText(char16_t* text);
    vanto::P<vanto::IIcon> iconFromFile(char16_t* path);

    SovrelLibrary m_library;
    ProductFacts m_facts;
    bool m_shutDown = false;
    std::map<std::int32_t, vanto::String> m_linkTargets;
    std::string m_opener = "xdg-open";
};

}  // namespace zub_manager2
