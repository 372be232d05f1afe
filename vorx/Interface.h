#pragma once
// The root of the disc-writing component's interfaces: reference counting, interface ids and
// the implementation bases that every engine-facing object of the suite derives from.

#include <atomic>
#include <cstdint>
#include <utility>

namespace vorx {

// Interface ids understood by QueryInterface. Ids from 20000 on are the suite's own.
enum InterfaceId : int32_t {
    kIdInterface = 0,
    kIdFeedback = 2,
    kIdString = 10,
    kIdProperties = 11,
    kIdReadStream = 12,
    kIdDirectory = 15,
    kIdNode = 16,
    kIdFile = 17,
    kIdMessageSink = 19,
    kIdCDInfo = 20,
    kIdModePage = 23,
    kIdBlockReadStream = 26,
    kIdVolume = 27,
    kIdFilesystem = 28,
    kIdNameConverter = 29,
    kIdNameConverterFactory = 30,
    kIdReadStreamLocator = 31,
    kIdISOVolume = 34,
    kIdEnum = 40,
    kIdRAAreaFormat = 136,
    kIdUDFNode = 143,
    kIdWriteSpeedDescriptor = 146,
    kIdReadStreamBase = 163,
};

class IInterface {
public:
    // Adds one reference; answers the count after the increment.
    virtual int32_t AddRef() = 0;
    // Drops one reference and destroys the object at zero; answers the remaining count.
    virtual int32_t Release() = 0;
    // On success *out holds the object seen through interface id with one reference added;
    // on failure *out is empty and the count is unchanged.
    virtual bool QueryInterface(int32_t id, void** out) = 0;

protected:
    virtual ~IInterface() = default;
};

// Strong reference to an engine object. adopt() takes over a reference the caller owns (the
// one an operation hands out); share() adds a reference of its own.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const Ref& other) : p_(other.p_) { addRef(); }
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : p_(other.get()) {
        addRef();
    }
    ~Ref() { reset(); }

    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    static Ref share(T* p) {
        Ref r;
        r.p_ = p;
        r.addRef();
        return r;
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    void reset() {
        if (p_) {
            std::exchange(p_, nullptr)->Release();
        }
    }
    // Hands the reference over to the caller.
    [[nodiscard]] T* detach() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

private:
    void addRef() {
        if (p_) {
            p_->AddRef();
        }
    }
    T* p_ = nullptr;
};

// Asks obj for interface id and answers the result as a Ref of type T (empty when refused).
template <class T>
Ref<T> query(IInterface* obj, int32_t id) {
    void* out = nullptr;
    if (obj && obj->QueryInterface(id, &out)) {
        return Ref<T>::adopt(static_cast<T*>(out));
    }
    return {};
}

// Implementation base for an object that offers one interface I under id N. The count starts
// at 1 for the creator and is not locked: such objects are used by one thread at a time.
template <class I, int32_t N, class Root = IInterface>
class CInterface_Impl : public I {
public:
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        if (--count_ > 0) {
            return count_;
        }
        delete this;
        return 0;
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdInterface || id == N) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }
    int32_t refCount() const { return count_; }

protected:
    CInterface_Impl() = default;
    CInterface_Impl(const CInterface_Impl&) = delete;
    CInterface_Impl& operator=(const CInterface_Impl&) = delete;

private:
    int32_t count_ = 1;
};

// The same contract with an interlocked count, for objects that several threads share.
template <class I, int32_t N>
class CThreadSafeInterface_Impl : public I {
public:
    int32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t Release() override {
        const int32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left > 0) {
            return left;
        }
        delete this;
        return 0;
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdInterface || id == N) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }
    int32_t refCount() const { return count_.load(); }

protected:
    CThreadSafeInterface_Impl() = default;
    CThreadSafeInterface_Impl(const CThreadSafeInterface_Impl&) = delete;
    CThreadSafeInterface_Impl& operator=(const CThreadSafeInterface_Impl&) = delete;

private:
    std::atomic<int32_t> count_{1};
};

// Enumerator over a collection of engine objects.
class IEnum : public IInterface {
public:
    virtual int32_t GetCount() = 0;
    // Positions the cursor on the next item that qualifies; answers whether there is one.
    virtual bool HasMore() = 0;
    virtual void Reset() = 0;
    // The current item seen through interface id (with a reference), then moves on; empty when
    // the item does not answer id or nothing is left.
    virtual IInterface* Next(int32_t id) = 0;
    // A new enumerator over the same collection at the same cursor.
    virtual IEnum* Clone() = 0;
};

}  // namespace vorx
