#pragma once
// The item interfaces between the archive and its callers: what an item is (kind, name,
// size, times in ns since 1900, extra blocks) and, for the writer, its data. CArchiveItemInfo
// is the plain value form; CArchiveItemBase the base of items made from a source.

#include "zubarc/ExtraDataList.h"
#include "zubarc/PartStream.h"

#include <cstdint>
#include <string>

namespace zubarc {

constexpr std::int32_t kItemFile = 1;
constexpr std::int32_t kItemFolder = 2;

class IArchiveItemInfo {
public:
    virtual ~IArchiveItemInfo() = default;
    virtual std::int32_t getKind() const = 0;
    virtual const char* getName() const = 0;
    virtual std::uint64_t getSize() const = 0;
    virtual std::uint64_t getCreationTime() const = 0;
    virtual std::uint64_t getLastWriteTime() const = 0;
    virtual std::uint64_t getLastAccessTime() const = 0;
    virtual const CExtraDataList& getExtraData() const = 0;
};

class IArchiveItem : public virtual IArchiveItemInfo {
public:
    // A new stream over the item's data, owned by the caller.
    virtual IStream* createStream() = 0;
};

class CArchiveItemInfo : public virtual IArchiveItemInfo {
public:
    CArchiveItemInfo() = default;
    explicit CArchiveItemInfo(const IArchiveItemInfo& other) { assign(other); }
    CArchiveItemInfo(const CArchiveItemInfo& other) : IArchiveItemInfo() { assign(other); }
    CArchiveItemInfo& operator=(const CArchiveItemInfo& other) {
        assign(other);
        return *this;
    }
    void assign(const IArchiveItemInfo& other);
    void clear();

    std::int32_t getKind() const override { return m_kind; }
    const char* getName() const override { return m_name.c_str(); }
    std::uint64_t getSize() const override { return m_size; }
    std::uint64_t getCreationTime() const override { return m_creationTime; }
    std::uint64_t getLastWriteTime() const override { return m_lastWriteTime; }
    std::uint64_t getLastAccessTime() const override { return m_lastAccessTime; }
    const CExtraDataList& getExtraData() const override { return m_extra; }

protected:
    std::int32_t m_kind = -1;
    std::string m_name;
    std::uint64_t m_size = 0;
    std::uint64_t m_creationTime = 0;
    std::uint64_t m_lastWriteTime = 0;
    std::uint64_t m_lastAccessTime = 0;
    CExtraDataList m_extra;
};

class CArchiveItemBase : public CArchiveItemInfo, public IArchiveItem {
public:
    void setKind(std::int32_t kind) { m_kind = kind; }
    void setName(std::string name) { m_name = std::move(name); }
    void setCreationTime(std::uint64_t time) { m_creationTime = time; }
    void setLastWriteTime(std::uint64_t time) { m_lastWriteTime = time; }
    void setLastAccessTime(std::uint64_t time) { m_lastAccessTime = time; }
    CExtraDataList& extraData() { return m_extra; }
    IStream* createStream() override;
};

}  // namespace zubarc
