#pragma once

#include <atomic>
#include <cstdint>

#include "vorx/Interface.h"

// An engine object of the tests that counts how many of its kind are alive, so a test can see
// that whoever took it over released it.
class CCountedEngineObject : public vorx::IInterface {
public:
    explicit CCountedEngineObject(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override {
        const int32_t left = --m_count;
        if (left == 0) {
            --m_alive;
            delete this;
        }
        return left;
    }
    bool QueryInterface(int32_t, void** out) override {
        *out = nullptr;
        return false;
    }

private:
    ~CCountedEngineObject() override = default;
    std::atomic<int32_t> m_count{1};
    std::atomic<int>& m_alive;
};
