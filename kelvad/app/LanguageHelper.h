#pragma once

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "vanto/core/String.h"
#include "zub_lang/LanguageID.h"

// The interface language of one run of the program: Init registers the program's language
// packs with the language manager, chooses the language (the user's choice, else the default
// language of the installation, else the language of the user's locale) and makes it current,
// so that every later text lookup answers in it. Init runs on a worker thread while the GUI
// thread goes on with the start; the GUI thread touches the helper only after that task ended.
// Owned by the application object through a pointer for the whole GUI run. Init raises what the
// settings reader or the language manager raise; the portal step swallows its errors.
class CLanguageHelper {
public:
    // The packs registered for the program, in this order.
    static constexpr std::array<const char*, 12> kPackPrefixes = {
        "tarnwellsuite",   "vanto",       "zub_inet2",   "AuthoringEditor",
        "AutorunEditor",   "common",      "CoverEditor", "graphics",
        "MovieAnimations", "MovieEditor", "MovieFilter", "wxwidgets"};
    // The language whose help stands in when the current one has none.
    static constexpr const char* kFallbackHelpTag = "en-US";

    // A string value of the product's settings (sub-key, value name, default): the user's value
    // first, then the machine's, else the default. An empty sub-key is the product key itself.
    using SettingReader = std::function<vanto::String(
        const vanto::String& subKey, const vanto::String& valueName, const vanto::String& def)>;

    struct SSources {
        // The folder of the language files and help pages, ending in "/".
        std::string languageFolder;
        // The product's short name, which names the help pages.
        std::string productShortName;
        SettingReader readSetting;
        // Brings the portal library's client up (the portal feature); empty when the feature is
        // off. Its errors are swallowed.
        std::function<void()> startPortals;
    };

    explicit CLanguageHelper(SSources sources);
    ~CLanguageHelper();
    CLanguageHelper(const CLanguageHelper&) = delete;
    CLanguageHelper& operator=(const CLanguageHelper&) = delete;

    void Init();

    // The language made current by Init (the neutral identifier before).
    const zub_lang::CLanguageID& getLanguage() const { return m_language; }
    // "DefaultLangID" as Init read it (or the locale's language when it is not set).
    const vanto::String& getDefaultLanguage() const { return m_defaultLanguage; }
    // The language as ll-CC, or the language code alone when it has no country.
    static std::string tagOf(const zub_lang::CLanguageID& language);

    // The help pages of the language manager's current language: the folder
    // "<short name>-<tag>/index.html" in the language folder when it exists there, else the
    // English one, whether it exists or not.
    std::string GetHelpFilePath() const;

private:
    SSources m_sources;
    zub_lang::CLanguageID m_language = zub_lang::CLanguageID::initDefault();
    vanto::String m_defaultLanguage;
};

// The language start as the application object runs it: start begins a task on a thread of its
// own at once (never deferred) that makes a helper and runs its Init; the first get waits for
// it and keeps the helper, later gets answer at once. get raises std::future_error
// (no_state) when no task was started or the helper was already released, and passes on what
// Init raised. start and get on the GUI thread; the helper is owned here.
class CLanguageTask {
public:
    CLanguageTask() = default;
    ~CLanguageTask();
    CLanguageTask(const CLanguageTask&) = delete;
    CLanguageTask& operator=(const CLanguageTask&) = delete;

    // Drops the kept helper and starts a new task, replacing an earlier one (which is waited
    // for and released).
    void start(CLanguageHelper::SSources sources);
    CLanguageHelper& get();
    bool isTaken() const { return m_taken; }
    // Deletes the kept helper; a task still running is waited for first.
    void release();

private:
    std::future<std::unique_ptr<CLanguageHelper>> m_future;
    bool m_taken = false;
    std::unique_ptr<CLanguageHelper> m_helper;
};
