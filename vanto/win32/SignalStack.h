#pragma once

#include <cstddef>

namespace vanto::win32 {

// Size of the alternate signal stack of a thread: room for a fatal-signal handler that walks
// the call stack, also after the thread used up its own stack.
inline constexpr std::size_t kSignalStackBytes = 128 * 1024;

// Gives the calling thread an alternate signal stack unless it has one: mapped memory with a
// guard page below it, released when the thread ends (the stack is switched off first).
// Handlers installed with SA_ONSTACK run on it. Answers whether the thread has one afterwards;
// raises nothing.
bool ensureSignalStack();

}  // namespace vanto::win32
