#pragma once
// The application's side of the feedback sink, answered from what the program has in place.

#include "kelvad/engine/feedback/FeedbackHost.h"

// Answers the feedback sink and the message texts: the engine through the component's name
// table (the one manager and its message operations, the message records, the speed
// conversion), the support services' application (placeholder expansion, the run report,
// the settings key under which the statistics are kept), the problem guide, disc-type names
// by text key, and numbers grouped as the user's language does. Without a registered
// application the placeholders stay, there is no run report and the statistics are not kept.
//
// Stateless; any thread. Raises nothing.
class CAppFeedbackHost final : public IFeedbackHost {
public:
    vorx::Ref<vorx::IManager> GetEngineManager() override;
    bool IsErrorMessage(int32_t id) override;
    bool IsInfoMessage(int32_t id) override;
    bool IsDebugMessage(int32_t id) override;
    std::u16string GetMessageText(int32_t id, vorx::IProperties* values) override;
    std::u16string FormatMessageText(const std::u16string& text,
                                     vorx::IProperties* values) override;
    std::u16string ExpandString(const std::u16string& text, int32_t flags) override;
    std::u16string FormatNumber(int64_t value) override;
    std::u16string GetDiscTypeName(int32_t discType) override;
    double KBSSpeedToXSpeed(int32_t discType, double speedKBs) override;
    int64_t GetProfileInt64(const std::u16string& section, const std::u16string& name,
                            int64_t defaultValue) override;
    bool WriteProfileInt64(const std::u16string& section, const std::u16string& name,
                           int64_t value) override;
    vorx::Ref<vorx::IString> GetXmlFromMessageId(int32_t id, vorx::IProperties* values) override;
    int32_t GetProblemNumber(int32_t errorIdWord, int32_t id, vorx::IProperties* values) override;
    CSessionReport* GetSessionReport() override;
};
