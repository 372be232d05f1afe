#pragma once
// What the engine's feedback sink and the engine message texts ask of the application: the
// engine manager, the expansion of the application's placeholders, number and disc-type
// texts, speeds, the statistics settings, the engine's message records, the problem guide's
// numbers and the run report.

#include <cstdint>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

class CSessionReport;

// The application's side of the engine message texts. Every operation may be called on any
// thread (the feedback sink calls them on the engine's threads); raises nothing.
class IEngineTextHost {
public:
    virtual ~IEngineTextHost() = default;

    // The engine manager with a reference; none while the application has none.
    virtual vorx::Ref<vorx::IManager> GetEngineManager() = 0;
    // The engine manager's message operations: the classes of a message, the engine's own text
    // of it and the filling of the engine's value placeholders.
    virtual bool IsErrorMessage(int32_t id) = 0;
    virtual bool IsInfoMessage(int32_t id) = 0;
    virtual bool IsDebugMessage(int32_t id) = 0;
    virtual std::u16string GetMessageText(int32_t id, vorx::IProperties* values) = 0;
    virtual std::u16string FormatMessageText(const std::u16string& text,
                                             vorx::IProperties* values) = 0;
    // The text with the application's placeholders (%MEDIUMTYPE%, %APPNAME%, ...) replaced;
    // flags -1 for the current context, or a disc type that %MEDIUMTYPE% names.
    virtual std::u16string ExpandString(const std::u16string& text, int32_t flags) = 0;
    // The number with the user's digit grouping and no decimals.
    virtual std::u16string FormatNumber(int64_t value) = 0;
    // The display name of a disc type ("CD-R", "DVD+RW", ...; "unknown disc" for other numbers).
    virtual std::u16string GetDiscTypeName(int32_t discType) = 0;
    // A speed in KB/s as a multiple of 1x on the disc type's medium.
    virtual double KBSSpeedToXSpeed(int32_t discType, double speedKBs) = 0;
    // A 64-bit value of a section of the application's settings, or the default.
    virtual int64_t GetProfileInt64(const std::u16string& section, const std::u16string& name,
                                    int64_t defaultValue) = 0;
    virtual bool WriteProfileInt64(const std::u16string& section, const std::u16string& name,
                                   int64_t value) = 0;
};

// The application's side of the feedback sink.
class IFeedbackHost : public IEngineTextHost {
public:
    // The engine's XML record of a message (its bound entry point VORX_GetXMLFromMessageID);
    // none when the engine gives none.
    virtual vorx::Ref<vorx::IString> GetXmlFromMessageId(int32_t id, vorx::IProperties* values) = 0;
    // The problem guide's number of an engine message, -1 when it has none.
    virtual int32_t GetProblemNumber(int32_t errorIdWord, int32_t id,
                                     vorx::IProperties* values) = 0;
    // The application's run report; none when there is none.
    virtual CSessionReport* GetSessionReport() = 0;
};
