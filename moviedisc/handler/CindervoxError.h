#pragma once
// The error the movie-disc engine raises: a numeric code with its message and run-report
// element.

#include <cstdint>
#include <string>

#include "kelvad/support/ExceptionBase.h"

namespace moviedisc {

// Codes of the graphics adapter test.
inline constexpr int32_t kCodeDirectXMissing = 20;
inline constexpr int32_t kCodeAdapterNotCompatible = 21;
inline constexpr int32_t kCodeAdapterNotAvailable = 22;

}  // namespace moviedisc

// An error of one of the movie engines: a code and the engine's message, with an "error"
// element of type typeName and the code under prefix + ":errorcode". Copied by value.
class CMovieEngineError : public CExceptionBase {
public:
    CMovieEngineError(const char* typeName, const char* prefix, int32_t code,
                      const std::string& message);
    int32_t GetCode() const { return m_code; }

private:
    int32_t m_code;
};

// The movie editor's errors and the movie player's.
class CMovieEditorError : public CMovieEngineError {
public:
    CMovieEditorError(int32_t code, const std::string& message)
        : CMovieEngineError("CMovieEditorError", "movieeditor", code, message) {}
};
class CMoviePlayerError : public CMovieEngineError {
public:
    CMoviePlayerError(int32_t code, const std::string& message)
        : CMovieEngineError("CMoviePlayerError", "movieplayer", code, message) {}
};

// A refusal of the movie-disc engine: the code and the engine's own message. Its run-report
// element is an "error" of type "CCindervoxError" with the code as "cindervox:errorcode".
// Copied by value; raises nothing itself.
class CCindervoxError : public CMovieEngineError {
public:
    CCindervoxError(int32_t code, const std::string& message)
        : CMovieEngineError("CCindervoxError", "cindervox", code, message) {}
};
