#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// How a key type is hashed and compared in a TSimpleHashTable. Integer and enumeration keys
// hash to their value and compare plainly; String keys hash with hashCode (the same for the
// same text in every encoding) and compare with equals over the whole text. Other key types
// specialise this template.
template <class K, class = void>
struct THashKeyTraits;

template <class K>
struct THashKeyTraits<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
    static std::uint32_t hash(K key) noexcept { return static_cast<std::uint32_t>(key); }
    static bool equal(K a, K b) noexcept { return a == b; }
};

template <>
struct THashKeyTraits<String> {
    static std::uint32_t hash(const String& key) {
        return static_cast<std::uint32_t>(key->hashCode());
    }
    // Two texts in one encoding with the same bytes are equal without decoding them; any other
    // pair is compared character by character.
    static bool equal(const String& a, const String& b) {
        if (!a->isNull() && !b->isNull() && a->getEncodingTag() == b->getEncodingTag()) {
            const std::int32_t bytes = a->getByteLength();
            if (bytes == b->getByteLength() &&
                (bytes == 0 ||
                 std::memcmp(a->getData(), b->getData(), static_cast<std::size_t>(bytes)) == 0)) {
                return true;
            }
        }
        return a->equals(*b, 0, -1);
    }
};

// The untyped part of every TSimpleHashTable: the bucket array of singly linked chains,
// which grows by the growth factor when the next entry would reach the load factor. Buckets
// exist only while the table has had entries since it was created or cleared.
class CSimpleHashTableTemplateBase : public CObject {
public:
    CSimpleHashTableTemplateBase() noexcept = default;
    CSimpleHashTableTemplateBase(const CSimpleHashTableTemplateBase&) = delete;
    CSimpleHashTableTemplateBase& operator=(const CSimpleHashTableTemplateBase&) = delete;

    std::int32_t getCount() const noexcept { return m_count; }
    // 0 while the table has no buckets.
    std::uint32_t getBucketCount() const noexcept { return m_bucketCount; }
    double getLoadFactor() const noexcept { return m_loadFactor; }
    double getGrowthFactor() const noexcept { return m_growthFactor; }

protected:
    struct SNode {
        std::uint32_t hash;
        SNode* next = nullptr;
    };

    ~CSimpleHashTableTemplateBase() override = default;

    SNode* head(std::uint32_t hash) const noexcept {
        return m_bucketCount ? m_buckets[hash % m_bucketCount] : nullptr;
    }
    // Links a new node at the head of its chain and counts it; rehashes first when the new
    // count would reach the load factor.
    void link(SNode* node);
    // Unlinks the node from its chain (prev is its predecessor, or null at the head) and
    // uncounts it.
    void unlink(SNode* node, SNode* prev) noexcept;
    // Hands every node to destroy, after the table was made empty and bucketless, so that a
    // destructor reaching back into the table finds it cleared.
    template <class Destroy>
    void clearNodes(Destroy destroy) noexcept {
        const std::unique_ptr<SNode*[]> buckets = std::move(m_buckets);
        const std::uint32_t bucketCount = std::exchange(m_bucketCount, 0);
        m_count = 0;
        for (std::uint32_t b = 0; b < bucketCount; ++b) {
            for (SNode* node = buckets[b]; node;) {
                destroy(std::exchange(node, node->next));
            }
        }
    }
    // The first node in bucket order at or after bucket b (each chain from its head).
    SNode* firstFrom(std::uint32_t b) const noexcept;
    SNode* following(const SNode* node) const noexcept;

private:
    void rehash();

    double m_loadFactor = 0.8;
    double m_growthFactor = 2.0;
    std::unique_ptr<SNode*[]> m_buckets;
    std::uint32_t m_bucketCount = 0;
    std::int32_t m_count = 0;
};

// The chained hash table behind the framework's keyed lookups. Nodes own their key and value;
// removing an entry or clearing the table destroys them (and so releases reference-pointer
// values). Walking the table goes from the first bucket to the last and down each chain.
template <class K, class V, class Traits = THashKeyTraits<K>>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Node : SNode {
        template <class KeyArg, class ValueArg>
        Node(std::uint32_t keyHash, KeyArg&& keyArg, ValueArg&& valueArg)
            : SNode{keyHash},
              key(std::forward<KeyArg>(keyArg)),
              value(std::forward<ValueArg>(valueArg)) {}

        K key;
        V value;
    };

    template <bool Const>
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Node;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Node*, Node*>;
        using reference = std::conditional_t<Const, const Node&, Node&>;

        TIterator() noexcept = default;
        reference operator*() const noexcept { return *static_cast<pointer>(m_node); }
        pointer operator->() const noexcept { return static_cast<pointer>(m_node); }
        TIterator& operator++() noexcept {
            m_node = m_table->following(m_node);
            return *this;
        }
        TIterator operator++(int) noexcept {
            TIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const TIterator& other) const noexcept { return m_node == other.m_node; }

    private:
        friend class TSimpleHashTable;
        TIterator(const TSimpleHashTable* table, SNode* node) noexcept
            : m_table(table), m_node(node) {}

        const TSimpleHashTable* m_table = nullptr;
        SNode* m_node = nullptr;
    };
    using iterator = TIterator<false>;
    using const_iterator = TIterator<true>;

    TSimpleHashTable() noexcept = default;
    ~TSimpleHashTable() override { clear(); }

    // The node holding the key, or null. The key's hash is stored in *hashOut when given.
    Node* find(const K& key, std::uint32_t* hashOut = nullptr) {
        const std::uint32_t keyHash = Traits::hash(key);
        if (hashOut) {
            *hashOut = keyHash;
        }
        return findHashed(key, keyHash, nullptr);
    }
    const Node* find(const K& key, std::uint32_t* hashOut = nullptr) const {
        return const_cast<TSimpleHashTable*>(this)->find(key, hashOut);
    }

    // The value of the key, or null when the key is absent.
    V* get(const K& key) {
        Node* node = find(key);
        return node ? &node->value : nullptr;
    }
    const V* get(const K& key) const {
        const Node* node = find(key);
        return node ? &node->value : nullptr;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }

    // Inserts the entry, or replaces the value when the key is present.
    template <class ValueArg>
    void put(const K& key, ValueArg&& value) {
        std::uint32_t keyHash = 0;
        if (Node* node = find(key, &keyHash)) {
            node->value = std::forward<ValueArg>(value);
            return;
        }
        auto fresh = std::make_unique<Node>(keyHash, key, std::forward<ValueArg>(value));
        link(fresh.get());
        fresh.release();
    }

    // True when an entry was removed. The entry is destroyed after it was unlinked.
    bool remove(const K& key) {
        SNode* prev = nullptr;
        Node* node = findHashed(key, Traits::hash(key), &prev);
        if (!node) {
            return false;
        }
        unlink(node, prev);
        delete node;
        return true;
    }

    // Destroys every entry and frees the buckets; the next put starts again with 10 buckets.
    void clear() noexcept {
        clearNodes([](SNode* node) { delete static_cast<Node*>(node); });
    }

    iterator begin() noexcept { return iterator(this, firstFrom(0)); }
    iterator end() noexcept { return iterator(this, nullptr); }
    const_iterator begin() const noexcept { return const_iterator(this, firstFrom(0)); }
    const_iterator end() const noexcept { return const_iterator(this, nullptr); }

private:
    Node* findHashed(const K& key, std::uint32_t keyHash, SNode** prevOut) {
        SNode* prev = nullptr;
        for (SNode* node = head(keyHash); node; prev = node, node = node->next) {
            if (node->hash == keyHash && Traits::equal(static_cast<Node*>(node)->key, key)) {
                if (prevOut) {
                    *prevOut = prev;
                }
                return static_cast<Node*>(node);
            }
        }
        return nullptr;
    }
};

}  // namespace vanto
