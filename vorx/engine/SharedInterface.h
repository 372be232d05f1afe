#pragma once
// Implementation base of the engine's objects that offer two interfaces under one interlocked
// count: ids 0 and N1 give the first view, N2 the second, negative ids the first view too (so
// that a dynamic_cast finds the object).

#include <atomic>
#include <cstdint>

#include "vorx/Interface.h"

namespace vorx::engine {

template <class I1, int32_t N1, class I2, int32_t N2>
class CDualInterface_Impl : public I1, public I2 {
public:
    int32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t Release() override {
        const int32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (id < 0 || id == kIdInterface || id == N1) {
            *out = static_cast<I1*>(this);
        } else if (id == N2) {
            *out = static_cast<I2*>(this);
        } else {
            *out = nullptr;
            return false;
        }
        AddRef();
        return true;
    }

protected:
    CDualInterface_Impl() = default;
    virtual ~CDualInterface_Impl() = default;
    CDualInterface_Impl(const CDualInterface_Impl&) = delete;
    CDualInterface_Impl& operator=(const CDualInterface_Impl&) = delete;

private:
    std::atomic<int32_t> count_{1};
};

}  // namespace vorx::engine
