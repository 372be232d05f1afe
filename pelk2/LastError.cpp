/*
 * Keeps one code and text per thread, so a failure in one thread never alters what another reads.
 */
#include "pelk2/LastError.h"

namespace pelk2 {
namespace {

thread_local int t_code = 0;
thread_local std::u16string t_text;

}  // namespace

void setError(int code, std::u16string detail) {
    t_code = code;
    t_text = std::move(detail);
}

int lastError() {
    return t_code;
}

const std::u16string& lastErrorText() {
    return t_text;
}

}  // namespace pelk2
