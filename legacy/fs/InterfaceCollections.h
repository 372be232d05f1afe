#pragma once
// Enumerators over collections of engine objects. CEnumInterfaceColl walks a range of
// interface pointers that its owner keeps alive; CEnumInterfaceCollHolder keeps its own
// referenced copy of a vector of them and is the owner of its range.

#include <cstdint>
#include <iterator>
#include <vector>

#include "vorx/Interface.h"

template <class T, class It = typename std::vector<T*>::const_iterator>
class CEnumInterfaceColl : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum> {
public:
    // Walks [begin, end); owner (referenced, may be none) keeps the range alive.
    CEnumInterfaceColl(It begin, It end, vorx::IInterface* owner)
        : CEnumInterfaceColl(begin, end, begin, owner) {}
    // Same range, position and owner as other.
    explicit CEnumInterfaceColl(const CEnumInterfaceColl& other)
        : CEnumInterfaceColl(other.begin_, other.end_, other.current_, other.rangeOwner()) {}

    int32_t GetCount() override { return count_; }
    bool HasMore() override { return current_ != end_; }
    void Reset() override { current_ = begin_; }
    vorx::IInterface* Next(int32_t id) override {
        if (current_ == end_) {
            return nullptr;
        }
        T* element = *current_;
        ++current_;
        void* out = nullptr;
        if (!element || !element->QueryInterface(id, &out)) {
            return nullptr;
        }
        return static_cast<vorx::IInterface*>(out);
    }
    vorx::IEnum* Clone() override { return new CEnumInterfaceColl(*this); }

protected:
    CEnumInterfaceColl(It begin, It end, It current, vorx::IInterface* owner)
        : begin_(begin),
          end_(end),
          current_(current),
          count_(static_cast<int32_t>(std::distance(begin, end))),
          owner_(vorx::Ref<vorx::IInterface>::share(owner)) {}
    ~CEnumInterfaceColl() override = default;

    // What keeps the range alive, for a clone to reference.
    virtual vorx::IInterface* rangeOwner() const { return owner_.get(); }
    void setRange(It begin, It end) {
        begin_ = current_ = begin;
        end_ = end;
        count_ = static_cast<int32_t>(std::distance(begin, end));
    }

private:
    It begin_;
    It end_;
    It current_;
    int32_t count_;
    vorx::Ref<vorx::IInterface> owner_;
};

template <class T>
class CEnumInterfaceCollHolder final
    : public CEnumInterfaceColl<T, typename std::vector<T*>::const_iterator> {
    using Base = CEnumInterfaceColl<T, typename std::vector<T*>::const_iterator>;

public:
    // Copies elements (each referenced) and references owner (may be none). The caller keeps
    // its vector and its own references.
    CEnumInterfaceCollHolder(const std::vector<T*>& elements, vorx::IInterface* owner)
        : Base(elements.end(), elements.end(), owner), elements_(elements) {
        for (T* e : elements_) {
            if (e) {
                e->AddRef();
            }
        }
        this->setRange(elements_.cbegin(), elements_.cend());
    }

private:
    ~CEnumInterfaceCollHolder() override {
        for (T* e : elements_) {
            if (e) {
                e->Release();
            }
        }
    }
    // A clone walks this holder's vector, so it keeps the holder alive.
    vorx::IInterface* rangeOwner() const override {
        return const_cast<vorx::IEnum*>(static_cast<const vorx::IEnum*>(this));
    }

    std::vector<T*> elements_;
};
