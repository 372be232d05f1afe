#pragma once

#include <cstdint>
#include <functional>

namespace vanto::win32 {

// Calls queued for one thread run on that thread, in queue order, only while it waits
// alertably (alertableWait). A thread can receive calls once it has a queue: every
// framework thread has one from its start, any other thread from its first alertable wait
// or its call of ensureAlertableQueue.

// The id the calls are addressed by: the calling thread's kernel thread id.
std::uint64_t currentThreadId();

void ensureAlertableQueue();

// Queues a call for the thread with the id; false when that thread has no queue (it never
// waited alertably or has ended).
bool queueAlertableCall(std::uint64_t threadId, std::function<void()> call);

// Waits up to the given milliseconds; returns as soon as it has run calls queued for this
// thread. Returns the number of calls run.
int alertableWait(std::uint32_t milliseconds);

// For a wait that polls descriptors (the message loop): a descriptor of the calling thread's
// queue that is readable while calls are queued for the thread (it stays readable until
// runAlertableCalls or alertableWait has run them). -1 when the descriptor cannot be made;
// errno tells why.
int alertableCallsDescriptor();

// Runs the calls queued for the calling thread without waiting; returns the number run.
int runAlertableCalls();

}  // namespace vanto::win32
