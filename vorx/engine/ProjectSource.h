#pragma once
// Where the projects' data come from: locator texts of local files ("file://" + the absolute
// path with "%", "?", "#" and "\" escaped, or a plain absolute path) opened as read streams
// when their data are first read, and the engine messages that tell what failed.

#include <cstdint>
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

// A read stream over the data of locator, size bytes long; the file is opened on the first
// read and closed after the last byte. None for a locator that names no local file. A file
// that cannot be opened or read makes the stream fail and reports message -19 with its path
// to manager's message sink.
IReadStream* openSourceStream(IManager* manager, const std::u16string& locator, uint64_t size);

// Reports message id (with text as its "MESSAGE" value when not empty) to manager's message
// sink and makes it the thread's last error when it is an error (id 0 or below).
void reportMessage(IManager* manager, int32_t id, const std::u16string& text);

// UTF-8 and UTF-16 forms of a text (malformed input becomes U+FFFD).
std::string utf8Of(const std::u16string& text);
std::u16string utf16Of(const std::string& text);

}  // namespace vorx::engine
