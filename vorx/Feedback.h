#pragma once
// How the disc-writing component reports to its host: the host's feedback object (interface id
// 2) that the manager forwards messages, progress, buffer level, speeds and questions to.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Properties.h"

namespace vorx {

// The host's feedback object. The component calls it on its own worker threads or, for work a
// host runs synchronously, on the host's GUI thread; every operation must be safe on any thread.
// `context` and `reserved` are words the component passes ahead of the real arguments; hosts
// ignore them and their own callers pass 0. Each call answers true unless said otherwise.
class IFeedback : public IInterface {
public:
    // An engine message: errorIdWord is the component's error word (-1 for none), messageId the
    // message (0 and below are errors), values its named values (borrowed; may be none).
    virtual bool OnMessage(int32_t context, int32_t errorIdWord, int32_t reserved,
                           int32_t messageId, IProperties* values) = 0;
    // Progress of a kind of work in percent (0-100).
    virtual bool OnProgress(int32_t context, int32_t kind, int32_t percent) = 0;
    // The fill level of a buffer (kind 0: the drive's write buffer) in percent.
    virtual bool OnBufferLevel(int32_t context, int32_t kind, int32_t level) = 0;
    // A yes/no question of the component; answers the host's answer. Kind 1 asks whether the
    // running write is to stop, kind 3 whether a dump or an image file is to stop.
    virtual bool AskDecision(int32_t context, int32_t kind) = 0;
    // A measured speed in KB/s: kind 1 read, 0 write.
    virtual bool OnSpeed(int32_t context, int32_t kind, double value) = 0;
};

}  // namespace vorx
