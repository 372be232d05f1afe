/*
 * Picks the interface language and finds the help page that matches it. Init works in a fixed
 * order: it registers the packs, reads the settings with the system language as the last resort,
 * sets the result in the language manager and only then starts the portals. CLanguageTask runs
 * construction and Init in one async task and hands the helper over through m_future, which the
 * first get empties into m_helper.
 */
#include "kelvad/app/LanguageHelper.h"

#include <filesystem>
#include <utility>

#include "kelvad/app/AppTrace.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "zub_lang/LanguageManager.h"

CLanguageHelper::CLanguageHelper(SSources sources) : m_sources(std::move(sources)) {}

CLanguageHelper::~CLanguageHelper() {
    // Also runs for a helper whose Init threw, because the object was complete by then.
    vanto::getStringLocalizer()->setNext(nullptr);
}

std::string CLanguageHelper::tagOf(const zub_lang::CLanguageID& language) {
    if (language.hasCountryCode() && language.hasLanguageCode2()) {
        return vanto::String(language.toString().c_str()).toStdString();
    }
    if (language.hasLanguageCode2()) {
        return vanto::String(language.getLanguageCode2()).toStdString();
    }
    return vanto::String(language.toString().c_str()).toStdString();
}

void CLanguageHelper::Init() {
    KELVAD_TRACE("language init");
    const vanto::P<vanto::IURI> folder =
        vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(m_sources.languageFolder));
    const vanto::P<zub_lang::CLanguageManager> manager =
        vanto::globalObject<zub_lang::CLanguageManager>();
    for (const char* prefix : kPackPrefixes) {
        manager->addLanguagePack(*folder, vanto::String::fromUTF8(prefix));
    }

    const vanto::String systemTag =
        vanto::String::fromUTF8Bytes(tagOf(manager->detectSystemLanguage()));
    m_defaultLanguage =
        m_sources.readSetting(vanto::String(), vanto::String(u"DefaultLangID"), systemTag);
    vanto::String chosen = m_sources.readSetting(vanto::String(u"General"),
                                                 vanto::String(u"Language"), m_defaultLanguage);
    // An empty answer counts as no choice: with m_defaultLanguage "de-DE" and chosen "", the
    // language becomes "de-DE".
    if (chosen.isEmpty()) {
        chosen = m_defaultLanguage;
    }
    m_language =
        zub_lang::CLanguageID(chosen.toStdU16String().c_str(), zub_lang::CLanguageID::ByTag);
    KELVAD_TRACE(tagOf(m_language).c_str());
    manager->setLanguage(m_language);

    if (m_sources.startPortals) {
        try {
            m_sources.startPortals();
        } catch (...) {
            // The portals are optional here: a failing client must not stop the start.
        }
    }
    KELVAD_TRACE("language init end");
}

std::string CLanguageHelper::GetHelpFilePath() const {
    // Asks the manager rather than m_language, so a language switched after Init is followed.
    const zub_lang::CLanguageID current =
        vanto::globalObject<zub_lang::CLanguageManager>()->getCurrentLanguage();
    const std::filesystem::path folder(m_sources.languageFolder);
    const auto pagesOf = [&](const std::string& tag) {
        return folder / (m_sources.productShortName + "-" + tag) / "index.html";
    };
    const std::filesystem::path own = pagesOf(tagOf(current));
    std::error_code ignored;
    // The error_code overload turns a file system error into false, which leads to the fallback
    // page instead of an exception.
    if (std::filesystem::is_regular_file(own, ignored)) {
        return own.string();
    }
    return pagesOf(kFallbackHelpTag).string();
}

CLanguageTask::~CLanguageTask() {
    release();
}

void CLanguageTask::start(CLanguageHelper::SSources sources) {
    // The old helper goes first, since its destructor changes the shared localizer and must not
    // run while the new Init does.
    release();
    m_taken = false;
    m_future = std::async(std::launch::async, [sources = std::move(sources)]() mutable {
        auto helper = std::make_unique<CLanguageHelper>(std::move(sources));
        helper->Init();
        return helper;
    });
}

CLanguageHelper& CLanguageTask::get() {
    if (!m_helper) {
        if (!m_future.valid()) {
            throw std::future_error(std::future_errc::no_state);
        }
        // Set before the wait, so it stays true when Init's error comes out of the next line;
        // m_future is then spent and a second get raises no_state.
        m_taken = true;
        m_helper = m_future.get();
    }
    return *m_helper;
}

void CLanguageTask::release() {
    if (m_future.valid()) {
        try {
            // Waits for the task; a helper it returns is a temporary and is destroyed right here.
            m_future.get();
        } catch (...) {
            // The task's error belonged to the waiter that never came.
        }
    }
    m_helper.reset();
}
