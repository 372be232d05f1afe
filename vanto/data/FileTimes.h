/*
 * Offers the three times of a file through a read-only interface, with a plain value holder behind
 * it. The holder takes all three at construction and returns them unchanged: nothing is computed,
 * converted or compared here.
 */
#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"

namespace vanto {

// The times of a file, each a signed count of milliseconds (the system layer counts from
// 1 January 1900 UTC).
class IFileTimes : public virtual IBase {
public:
    virtual std::int64_t getCreationTime() const = 0;
    virtual std::int64_t getLastAccessTime() const = 0;
    virtual std::int64_t getLastWriteTime() const = 0;
};

class CFileTimes : public CObject, public IFileTimes {
public:
    CFileTimes(std::int64_t creationTime, std::int64_t lastAccessTime,
               std::int64_t lastWriteTime) noexcept
        : m_creationTime(creationTime),
          m_lastAccessTime(lastAccessTime),
          m_lastWriteTime(lastWriteTime) {}

    std::int64_t getCreationTime() const override { return m_creationTime; }
    std::int64_t getLastAccessTime() const override { return m_lastAccessTime; }
    std::int64_t getLastWriteTime() const override { return m_lastWriteTime; }

protected:
    // Protected and not const, so a derived class can still change the times after construction.
    std::int64_t m_creationTime;
    std::int64_t m_lastAccessTime;
    std::int64_t m_lastWriteTime;
};

}  // namespace vanto
