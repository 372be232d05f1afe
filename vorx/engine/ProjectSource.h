#pragma once
// Where the projects' data come from: locator texts of local files ("file://" + the absolute
// path with "%", "?", "#" and "\" escaped, or a plain absolute path) opened as read streams
// when their data are first read, and the engine messages that tell what failed.

#include <cstdint>
#include <memory>
#include <string>

#include "vorx/Manager.h"
#include "vorx/Streams.h"

namespace vorx::engine {

// Engine message ids of the projects.
inline constexpr int32_t kMessageFileError = -19;
inline constexpr int32_t kMessageCapacityExceeded = -34;
inline constexpr int32_t kMessageNotEnoughSpace = -107;
inline constexpr int32_t kMessageFailure = -1;
inline constexpr int32_t kMessageText = 59;

// The local path (UTF-8) of a file locator, "" for a locator that names no local file.
std::string localPathOf(const std::u16string& locator);
// The locator text of a local path (UTF-8).
std::u16string fileLocatorOf(const std::string& path);

// A read stream over the data of locator, size bytes long. A local file is opened on the
// first read and closed after the last byte; a file that cannot be opened or read then makes
// the stream fail and reports message -19 with its path to manager's message sink. Other
// locators ("embobj:" files inside discs and images) are opened by the manager at once; none
// after reporting -19 when it cannot.
IReadStream* openSourceStream(IManager* manager, const std::u16string& locator, uint64_t size);
// The same over a locator the stream shares with its owner instead of copying its path.
IReadStream* openSourceStream(IManager* manager, std::shared_ptr<const std::u16string> locator,
                              uint64_t size);
// The same kind of stream over the local file at path (UTF-8), size bytes long, that reports
// nothing: a failure only makes it fail.
IReadStream* openLocalSourceFile(std::string path, uint64_t size);

// Reports message id (with text as its "MESSAGE" value and fileName as its "FILENAME" value,
// each when not empty, and block as its "LBA" value when not negative) to manager's message
// sink and makes it the thread's last error when it is an error (id 0 or below). The host
// shows the file name with its text of the message; the text of a message may name the block.
void reportMessage(IManager* manager, int32_t id, const std::u16string& text,
                   const std::u16string& fileName = {}, int64_t block = -1);

// UTF-8 and UTF-16 forms of a text (malformed input becomes U+FFFD).
std::string utf8Of(const std::u16string& text);
std::u16string utf16Of(const std::string& text);

}  // namespace vorx::engine
