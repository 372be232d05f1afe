#pragma once
// Entries of the application's run report from the encoders; nothing without an application.

#include <string>

namespace vanto {
class CException;
}

void reportAudioLog(const std::u16string& text);
void reportAudioError(const std::u16string& text);
void reportAudioException(const vanto::CException& error);
