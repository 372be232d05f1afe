#pragma once
// How the legacy writer reports to the engine above it: messages by id with their level and
// text, named values filling the text's placeholders, delivered to the engine's message sink.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorx {
class IMessageSink;
class IProperties;
}  // namespace vorx

// Message ids run from -121 to 81; ids of 0 and below are failures.
constexpr int32_t kFirstDriverMessage = -121;
constexpr int32_t kLastDriverMessage = 81;
// The text message: one "MESSAGE" value.
constexpr int32_t kPlainMessage = 59;
// Trace lines of the drive layer.
constexpr int32_t kHighFrequencyMessage = 67;

// Areas and classes of the messages the writer sends.
enum DriverArea : int32_t {
    areaDisc = 0,
    areaWriting = 1,
    areaTrayOpen = 3,
    areaTrayClose = 4,
    areaTrayLock = 5,
    areaText = 19,
    areaFileSystem = 32,
    areaBootImage = 34,
};
enum DriverClass : int32_t {
    classSucceeded = 0,
    classFailed = 1,
    classNotice = 2,
    classBegins = 3,
    classTrace = 4,
};

// Levels: 0 error, 1 warning, 2 main steps, 3 detail, 4 high-frequency detail. -1 and null for
// an id outside the table.
int driverMessageLevel(int32_t id);
const char* driverMessageText(int32_t id);

// One named value of a message: an integer (property type 1) or a text (an engine string,
// type 4). Names have the form "%_NAME%" (or "MESSAGE").
using DriverValue = std::pair<std::string, std::variant<int32_t, std::string>>;

// Reports the message unless the sink suppresses it; a property store is made only for a
// message with values and released after the report. Nothing without a sink.
void reportDriverMessage(vorx::IMessageSink* sink, int32_t area, int32_t messageClass, int32_t id,
                         const std::vector<DriverValue>& values = {});
// Message 59 with the text as its "MESSAGE", area 19, class 4.
void reportDriverText(vorx::IMessageSink* sink, const std::string& text);

// The message's text with every placeholder ("%02d_SESSION%", "%x_SENSEKEY%", "%_DT%")
// replaced by the value of its property in the store, formatted by the placeholder's
// conversion; a placeholder without a value stays as it is.
std::string formatDriverMessage(const std::string& text, vorx::IProperties* values);
