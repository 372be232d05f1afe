/*
 * Records in memory what is reported to it: messages and progress steps go onto two lists in order
 * of arrival, and readers receive copies of those lists. The cancel state and the filtered ids are
 * put in through setters and answered back by the sink's queries. One mutex covers all of this
 * state, so threads can report while another reads or clears.
 */
#include "vorx/Component.h"
#include "vorx/Objects.h"

namespace vorx {

CMessageSink* CMessageSink::create() {
    return new CMessageSink;
}

bool CMessageSink::QueryInterface(int32_t id, void** out) {
    if (id < 0) {
        *out = this;
        AddRef();
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

bool CMessageSink::IsFiltered(int32_t messageId) {
    std::lock_guard guard(lock_);
    return filtered_.count(messageId) != 0;
}

void CMessageSink::Report(int32_t kind, int32_t level, int32_t messageId, IProperties* values) {
    std::lock_guard guard(lock_);
    // Stored even when the id is filtered; the bag is kept by reference, so later changes to it
    // show in the record.
    messages_.push_back(Message{kind, level, messageId, Ref<IProperties>::share(values)});
}

void CMessageSink::Progress(int32_t kind, int32_t percent) {
    std::lock_guard guard(lock_);
    progress_.push_back(ProgressStep{kind, percent});
}

bool CMessageSink::IsCancelled(int32_t) {
    std::lock_guard guard(lock_);
    return cancelled_;
}

IProperties* CMessageSink::CreateProperties() {
    return makePropertyBag();
}

std::vector<CMessageSink::Message> CMessageSink::messages() const {
    std::lock_guard guard(lock_);
    return messages_;
}

std::vector<CMessageSink::ProgressStep> CMessageSink::progress() const {
    std::lock_guard guard(lock_);
    return progress_;
}

void CMessageSink::clear() {
    // The cancel state and the filtered ids survive a clear.
    std::lock_guard guard(lock_);
    messages_.clear();
    progress_.clear();
}

void CMessageSink::setCancelled(bool cancelled) {
    std::lock_guard guard(lock_);
    cancelled_ = cancelled;
}

void CMessageSink::setFiltered(int32_t messageId, bool filtered) {
    std::lock_guard guard(lock_);
    if (filtered) {
        filtered_.insert(messageId);
    } else {
        filtered_.erase(messageId);
    }
}

}  // namespace vorx
