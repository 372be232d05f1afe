#pragma once
// The application side of the feedback tests: the component's own manager and message
// catalogue, a run report, settings in memory and placeholder expansion that shows which
// flags it was given.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "kelvad/engine/feedback/FeedbackHost.h"
#include "kelvad/support/ProblemGuide.h"
#include "kelvad/support/SessionReport.h"
#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/engine/MessageCatalog.h"
#include "vorx/engine/MessageXml.h"

class CFakeFeedbackHost : public IFeedbackHost {
public:
    CFakeFeedbackHost() { report.Init(); }

    vorx::Ref<vorx::IManager> GetEngineManager() override { return manager; }
    bool IsErrorMessage(int32_t id) override {
        return !unclassed.count(id) && vorx::engine::isErrorMessage(id);
    }
    bool IsInfoMessage(int32_t id) override {
        return !unclassed.count(id) && (alsoInfo.count(id) || vorx::engine::isInfoMessage(id));
    }
    bool IsDebugMessage(int32_t id) override {
        return !unclassed.count(id) && !alsoInfo.count(id) && vorx::engine::isDebugMessage(id);
    }
    std::u16string GetMessageText(int32_t id, vorx::IProperties* values) override {
        return vorx::engine::messageText(id, values);
    }
    std::u16string FormatMessageText(const std::u16string& text,
                                     vorx::IProperties* values) override {
        return vorx::engine::formatMessageText(text, values);
    }
    // %MEDIUMTYPE% names the disc type of the flags, or "the disc" for the current context.
    std::u16string ExpandString(const std::u16string& text, int32_t flags) override {
        std::u16string out = text;
        const std::u16string name = flags == -1 ? u"the disc" : GetDiscTypeName(flags);
        for (size_t at = out.find(u"%MEDIUMTYPE%"); at != std::u16string::npos;
             at = out.find(u"%MEDIUMTYPE%", at + name.size())) {
            out.replace(at, 12, name);
        }
        return out;
    }
    // Groups of three digits joined by ",".
    std::u16string FormatNumber(int64_t value) override {
        std::string digits = std::to_string(value < 0 ? -value : value);
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
            digits.insert(static_cast<size_t>(at), ",");
        }
        if (value < 0) {
            digits.insert(0, "-");
        }
        return std::u16string(digits.begin(), digits.end());
    }
    std::u16string GetDiscTypeName(int32_t discType) override {
        if (discType < 0 || discType >= vorx::kDiscTypeCount) {
            return u"unknown disc";
        }
        const std::string name = vorx::discTypeName(discType);
        return std::u16string(name.begin(), name.end());
    }
    double KBSSpeedToXSpeed(int32_t discType, double speedKBs) override {
        return vorx::kbsSpeedToXSpeed(speedKBs, discType);
    }
    // Each read and each write is safe on its own, with a pause between them where another
    // thread may come in.
    int64_t GetProfileInt64(const std::u16string& section, const std::u16string& name,
                            int64_t defaultValue) override {
        int64_t value = defaultValue;
        {
            const std::lock_guard lock(profileLock);
            const auto found = profile.find(section + u"/" + name);
            if (found != profile.end()) {
                value = found->second;
            }
        }
        std::this_thread::yield();
        return value;
    }
    bool WriteProfileInt64(const std::u16string& section, const std::u16string& name,
                           int64_t value) override {
        const std::lock_guard lock(profileLock);
        profile[section + u"/" + name] = value;
        return true;
    }
    int64_t statistic(const std::u16string& name) {
        return GetProfileInt64(u"Statistics", name, 0);
    }
    vorx::Ref<vorx::IString> GetXmlFromMessageId(int32_t id, vorx::IProperties* values) override {
        return vorx::query<vorx::IString>(
            vorx::Ref<vorx::IInterface>::adopt(vorx::engine::getXmlFromMessageId(id, values)).get(),
            vorx::kIdString);
    }
    int32_t GetProblemNumber(int32_t, int32_t id, vorx::IProperties* values) override {
        return CProblemGuide::MatchEngineError(id, values);
    }
    CSessionReport* GetSessionReport() override { return &report; }

    vorx::Ref<vorx::IManager> manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSessionReport report;
    // Messages the engine does not class, and detail messages it classes as notices.
    std::set<int32_t> unclassed;
    std::set<int32_t> alsoInfo;
    std::mutex profileLock;
    std::map<std::u16string, int64_t> profile;
};
