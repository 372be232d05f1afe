/*
 * Passes entries to the framework's log manager and puts exceptions into words for them. For an
 * exception, describeException picks the wording and logError writes the entry, so both kinds of
 * error take the same way into the log.
 */
#include "zub_lang/LanguageLog.h"

#include <typeinfo>

#include "vanto/core/Exception.h"
#include "vanto/data/ChunkStreams.h"
#include "vanto/data/Log.h"

namespace zub_lang {

void logInfo(const vanto::String& component, const vanto::String& message) {
    vanto::getLogManager()->info(component, message);
}

void logError(const vanto::String& component, const vanto::String& message) {
    vanto::getLogManager()->error(component, message);
}

// With the message "loading failed" and a chunk error for lack of memory, the entry reads "loading
// failed: out of memory".
void logException(const vanto::String& component, const vanto::String& message,
                  const std::exception& error) {
    logError(component, message + ": " + describeException(error));
}

// Known types are tried first; what() is the last resort for exceptions that have no wording of
// their own here.
vanto::String describeException(const std::exception& error) {
    if (const auto* framework = dynamic_cast<const vanto::CException*>(&error)) {
        return framework->getMessage();
    }
    if (const auto* chunk = dynamic_cast<const chf::CChunkFileError*>(&error)) {
        switch (chunk->code()) {
            case chf::CChunkFileError::kReadBeyondEnd:
                return "the file ends inside its data";
            case chf::CChunkFileError::kChunkTooLarge:
                return "a stored length exceeds the part that holds it";
            case chf::CChunkFileError::kOutOfMemory:
                return "out of memory";
            // A code without a case of its own still reaches the log as a number.
            default:
                return "the file cannot be read (chunk error " +
                       vanto::String::fromInt(chunk->code()) + ")";
        }
    }
    // The language-file reader refuses a file of another kind with a bare std::exception.
    if (typeid(error) == typeid(std::exception)) {
        // typeid compares the exact dynamic type, so a derived class such as std::runtime_error
        // goes on to what() below.
        return "not a language file";
    }
    return vanto::String::fromUTF8(error.what());
}

}  // namespace zub_lang
