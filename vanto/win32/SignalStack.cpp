#include "vanto/win32/SignalStack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vanto::win32 {
namespace {

// The stack this thread mapped for itself; unmapped at the thread's end.
class CThreadSignalStack {
public:
    ~CThreadSignalStack() {
        if (m_mapping == nullptr) {
            return;
        }
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(m_mapping, m_mappingBytes);
    }

    bool install() {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t bytes = kSignalStackBytes + page;
        void* const mapping =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            return false;
        }
        // The lowest page stays inaccessible: a handler that overruns the stack faults there
        // instead of writing into whatever lies below.
        ::mprotect(mapping, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(mapping) + page;
        stack.ss_size = kSignalStackBytes;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(mapping, bytes);
            return false;
        }
        m_mapping = mapping;
        m_mappingBytes = bytes;
        return true;
    }

private:
    void* m_mapping = nullptr;
    std::size_t m_mappingBytes = 0;
};

}  // namespace

bool ensureSignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
        return true;
    }
    thread_local CThreadSignalStack stack;
    return stack.install();
}

}  // namespace vanto::win32
