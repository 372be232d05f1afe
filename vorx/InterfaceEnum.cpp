/*
 * Turns a vector of references into an enumerator. The list is never changed after creation, so
 * clones can share it without a lock, and the only moving part is an atomic cursor for each
 * enumerator.
 */
#include "vorx/Objects.h"

namespace vorx {
namespace {

// A fixed list of objects with a cursor; clones share the list and copy the cursor.
class CInterfaceEnum final : public CSharedObject_Impl<IEnum, kIdEnum> {
public:
    CInterfaceEnum(std::shared_ptr<const std::vector<Ref<IInterface>>> items, size_t cursor)
        : items_(std::move(items)), cursor_(cursor) {}

    int32_t GetCount() override { return static_cast<int32_t>(items_->size()); }
    bool HasMore() override { return cursor_.load() < items_->size(); }
    void Reset() override { cursor_ = 0; }
    IInterface* Next(int32_t id) override {
        // Claiming the index in one atomic step gives two simultaneous callers different items.
        const size_t at = cursor_.fetch_add(1);
        if (at >= items_->size()) {
            // Pulls the cursor back to the end: with 3 items, a call at 3 leaves 4, then 3 again.
            cursor_ = items_->size();
            return nullptr;
        }
        void* out = nullptr;
        IInterface* item = (*items_)[at].get();
        // An item that refuses id is still consumed, so null alone does not mean the end; HasMore
        // tells.
        return item && item->QueryInterface(id, &out) ? static_cast<IInterface*>(out) : nullptr;
    }
    IEnum* Clone() override { return new CInterfaceEnum(items_, cursor_.load()); }

private:
    ~CInterfaceEnum() override = default;
    std::shared_ptr<const std::vector<Ref<IInterface>>> items_;
    std::atomic<size_t> cursor_;
};

}  // namespace

IEnum* makeInterfaceEnum(std::vector<Ref<IInterface>> items) {
    return new CInterfaceEnum(
        std::make_shared<const std::vector<Ref<IInterface>>>(std::move(items)), 0);
}

}  // namespace vorx
