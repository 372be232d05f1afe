/*
 * Keeps the state of one image file job and turns it into sink calls. Block counts become
 * percentages, a yes to the stop question is remembered, and each failure becomes a message with
 * named values. A stop passes through fail too, so it counts as a failure like the others.
 */
#include "vorx/engine/ImageFileJob.h"

#include <algorithm>

#include "vanto/core/String.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"

namespace vorx::engine {
namespace {

// Stores a UTF-8 text as an engine string value; nothing for an empty text.
void setText(IProperties* values, const char* name, const std::string& utf8) {
    if (utf8.empty()) {
        return;
    }
    const std::u16string wide = vanto::String::fromUTF8Bytes(utf8).toStdU16String();
    const auto text =
        Ref<IString>::adopt(makeWideText(wide.c_str(), static_cast<int32_t>(wide.size())));
    // Converted to IInterface before it becomes an integer, as the integer no longer carries a
    // type to convert from.
    values->Set(name, reinterpret_cast<uintptr_t>(static_cast<IInterface*>(text.get())),
                kPropertyInterface);
}

}  // namespace

CImageFileJob::CImageFileJob(IMessageSink* sink, int64_t totalBlocks)
    : sink_(sink), total_(totalBlocks) {}

void CImageFileJob::advance(int64_t blocks) {
    done_ += blocks;
    if (!sink_ || total_ <= 0) {
        return;
    }
    // Rounded down and capped at 100: 100 of 300 blocks give 33. percent_ starts at -1, so 0 is
    // reported too.
    const auto percent = static_cast<int32_t>(std::min<int64_t>(100, done_ * 100 / total_));
    if (percent != percent_) {
        percent_ = percent;
        sink_->Progress(kImageProgressKind, percent);
    }
}

void CImageFileJob::finish() {
    if (sink_ && percent_ != 100) {
        percent_ = 100;
        sink_->Progress(kImageProgressKind, 100);
    }
}

bool CImageFileJob::stopRequested() {
    // Once stopped, the sink is not asked again.
    if (stopped_) {
        return true;
    }
    if (!sink_ || !sink_->IsCancelled(kImageStopQuestion)) {
        return false;
    }
    stopped_ = true;
    fail(kMessageUserAbort, std::string(), std::string());
    return true;
}

bool CImageFileJob::fail(int32_t messageId, const std::string& path, const std::string& detail) {
    // Comes before the sink check, so the first failure is recorded even without a sink or when
    // its message is filtered.
    if (failure_ == 0) {
        failure_ = messageId;
        if (!quiet_) {
            setThreadLastError(messageId, nullptr);
        }
    }
    if (!sink_ || sink_->IsFiltered(messageId)) {
        return false;
    }
    const auto values = Ref<IProperties>::adopt(sink_->CreateProperties());
    if (values) {
        setText(values.get(), "FILENAME", path);
        setText(values.get(), "DETAIL", detail);
    }
    sink_->Report(0, 0, messageId, values.get());
    return false;
}

}  // namespace vorx::engine
