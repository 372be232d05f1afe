#pragma once
// The text keys of the engine messages that have a text of the program.

#include <cstdint>

struct SMessageKey {
    int32_t id;
    const char16_t* key;
    // The English default; none: the engine's own text of the message.
    const char16_t* english;
    // The text is shown whether or not the engine classes the message.
    bool always;
};

// The row of the message id, none for an id without a text of the program (message 51 builds
// its text from several keys of its own, -88 from the reporting party).
const SMessageKey* findMessageKey(int32_t id);
