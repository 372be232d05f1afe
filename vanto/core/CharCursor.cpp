#include "vanto/core/CharCursor.h"

namespace vanto::detail {
// Each holds a reference for the life of the process.
const ICharEncoding* latin1Encoding() {
    static const P<ICharEncoding> encoding(charEncodingOfTag(kTagLatin1));
    return encoding.get();
}

const ICharEncoding* utf16Encoding() {
    static const P<ICharEncoding> encoding(charEncodingOfTag(kTagUTF16));
    return encoding.get();
}

const ICharEncoding* utf32Encoding() {
    static const P<ICharEncoding> encoding(charEncodingOfTag(kTagUTF32));
    return encoding.get();
}

}  // namespace vanto::detail
