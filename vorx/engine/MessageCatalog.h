#pragma once
// The engine's catalogue of its numbered messages: the class of each message (error, info or
// debug), its English text and the filling of the text's value placeholders. A placeholder is
// "%" + printf conversion + "_" + NAME + "%" ("%02d_SESSION%", "%x_SENSEKEY%", "%_DT%"); it
// stands for the message's value of that NAME, stored under "%_NAME%" (the drive layer's
// spelling) or under "NAME". Plain functions over a constant table; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "vorx/Properties.h"

namespace vorx::engine {

// The ids the engine knows: the drive layer's messages. Ids of 0 and below are failures.
inline constexpr int32_t kFirstMessageId = -121;
inline constexpr int32_t kLastMessageId = 81;

// Ids the engine itself reports beside the drive layer's.
inline constexpr int32_t kMessageUserAborted = -56;
inline constexpr int32_t kMessageErrorsIgnored = -64;
inline constexpr int32_t kMessageThirdPartyError = -88;
inline constexpr int32_t kMessageRecordingFailed = -43;
inline constexpr int32_t kMessagePlainText = 59;

enum class MessageClass : int32_t {
    // An id outside the catalogue: no class.
    none = -1,
    // A failure (every negative id).
    error = 0,
    // A notice or a main step of the work (levels 1 and 2).
    info = 1,
    // Details and high-frequency traces (levels 3 and 4).
    debug = 2,
};

// Level of the message: 0 error, 1 warning, 2 main step, 3 detail, 4 high-frequency detail; -1
// outside the catalogue.
int messageLevel(int32_t id);
MessageClass messageClass(int32_t id);
bool isErrorMessage(int32_t id);
bool isInfoMessage(int32_t id);
bool isDebugMessage(int32_t id);

// The message's text with its placeholders filled from values (values may be none: the text
// as it stands). Empty for an id outside the catalogue.
std::u16string messageText(int32_t id, IProperties* values);

// The text with every placeholder whose value the message carries replaced by that value in
// the placeholder's conversion (a text value with a number conversion, or a number with a text
// one, shows as it is); a placeholder without a value, or with a conversion that is not a
// plain printf one, stays as it stands. The text is never used as a format itself.
std::u16string formatMessageText(std::u16string_view text, IProperties* values);

// The message's value of name as an unsigned or signed integer, looked up as "%_name%" and
// as "name"; false when the message carries no such integer.
bool messageNumber(IProperties* values, std::string_view name, int64_t* out);
// The message's text value of name (same lookup); false when there is none.
bool messageString(IProperties* values, std::string_view name, std::u16string* out);

}  // namespace vorx::engine
