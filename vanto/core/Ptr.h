#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace vanto {

// Tag for taking over the creator's reference of a newly constructed object.
struct AdoptTag {};
inline constexpr AdoptTag adopt{};

// A strong reference pointer: one pointer that owns one reference of its target.
// A new target is always referenced before the old one is released, so assigning a pointer
// to itself, or to an object that only the old target keeps alive, is safe.
template <class T>
class P {
public:
    using element_type = T;

    constexpr P() noexcept = default;
    constexpr P(std::nullptr_t) noexcept {}
    P(T* object) noexcept : m_p(object) {
        if (m_p) {
            m_p->addRef();
        }
    }
    // Takes over the reference that the caller owns (the count of 1 of a new object).
    P(T* object, AdoptTag) noexcept : m_p(object) {}
    P(const P& other) noexcept : P(other.m_p) {}
    P(P&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(const P<U>& other)
    noexcept : P(static_cast<T*>(other.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(P<U>&& other)
    noexcept : m_p(other.detach()) {}

    ~P() {
        if (m_p) {
            m_p->release();
        }
    }

    P& operator=(const P& other) noexcept {
        assign(other.m_p);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P& operator=(const P<U>& other) noexcept {
        assign(other.get());
        return *this;
    }
    P& operator=(T* object) noexcept {
        assign(object);
        return *this;
    }
    P& operator=(std::nullptr_t) noexcept {
        assign(nullptr);
        return *this;
    }
    P& operator=(P&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P& operator=(P<U>&& other) noexcept {
        T* old = std::exchange(m_p, other.detach());
        if (old) {
            old->release();
        }
        return *this;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool isNull() const noexcept { return m_p == nullptr; }

    // Gives up the reference without releasing it; the caller owns it afterwards.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_p, nullptr); }

    void swap(P& other) noexcept { std::swap(m_p, other.m_p); }

    template <class U>
    bool operator==(const P<U>& other) const noexcept {
        return m_p == other.get();
    }
    bool operator==(const T* other) const noexcept { return m_p == other; }
    bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

private:
    void assign(T* object) noexcept {
        if (object) {
            object->addRef();
        }
        T* old = std::exchange(m_p, object);
        if (old) {
            old->release();
        }
    }

    T* m_p = nullptr;
};

// A strong reference pointer to a constant target.
template <class T>
using PC = P<const T>;

// Constructs an object with new and hands its initial reference to a P. When the
// constructor throws, the memory is freed and nothing is returned.
template <class C, class... Args>
P<C> newObject(Args&&... args) {
    return P<C>(new C(std::forward<Args>(args)...), adopt);
}

// A pointer with a strong flag: it owns a reference only when the flag is set. A frail
// entry is never told that its target died; whoever registered it removes it first.
template <class T>
class PFrail {
public:
    constexpr PFrail() noexcept = default;
    PFrail(T* object, bool strong) noexcept : m_p(object), m_strong(strong) { acquire(); }
    PFrail(const P<T>& object, bool strong) noexcept : PFrail(object.get(), strong) {}
    PFrail(const PFrail& other) noexcept : m_p(other.m_p), m_strong(other.m_strong) { acquire(); }
    PFrail(PFrail&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr)), m_strong(std::exchange(other.m_strong, false)) {}
    ~PFrail() { drop(); }

    PFrail& operator=(const PFrail& other) noexcept {
        if (this != &other) {
            PFrail copy(other);
            swap(copy);
        }
        return *this;
    }
    PFrail& operator=(PFrail&& other) noexcept {
        if (this != &other) {
            drop();
            m_p = std::exchange(other.m_p, nullptr);
            m_strong = std::exchange(other.m_strong, false);
        }
        return *this;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool isStrong() const noexcept { return m_strong; }
    // Whether this entry holds a reference of its target.
    bool holdsReference() const noexcept { return m_strong && m_p != nullptr; }

    void swap(PFrail& other) noexcept {
        std::swap(m_p, other.m_p);
        std::swap(m_strong, other.m_strong);
    }

private:
    void acquire() noexcept {
        if (m_strong && m_p) {
            m_p->addRef();
        }
    }
    void drop() noexcept {
        T* old = std::exchange(m_p, nullptr);
        if (m_strong && old) {
            old->release();
        }
    }

    T* m_p = nullptr;
    bool m_strong = false;
};

}  // namespace vanto
