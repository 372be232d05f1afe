#include "vanto/core/HashTable.h"

#include <algorithm>
#include <limits>

namespace vanto {

namespace {

constexpr std::uint32_t kFirstBucketCount = 10;

}  // namespace

void CSimpleHashTableTemplateBase::link(SNode* node) {
    if (static_cast<double>(m_count) + 1.0 >= static_cast<double>(m_bucketCount) * m_loadFactor) {
        rehash();
    }
    SNode*& bucket = m_buckets[node->hash % m_bucketCount];
    node->next = bucket;
    bucket = node;
    ++m_count;
}

void CSimpleHashTableTemplateBase::unlink(SNode* node, SNode* prev) noexcept {
    if (prev) {
        prev->next = node->next;
    } else {
        m_buckets[node->hash % m_bucketCount] = node->next;
    }
    node->next = nullptr;
    --m_count;
}

// Every node moves to the head of its new chain, so chains come out reversed; hashes are
// stored in the nodes and never computed again.
void CSimpleHashTableTemplateBase::rehash() {
    constexpr double kMaxBuckets = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t newCount = kFirstBucketCount;
    if (m_bucketCount != 0) {
        const double grown =
            std::min(static_cast<double>(m_bucketCount) * m_growthFactor, kMaxBuckets);
        newCount = std::max(static_cast<std::uint32_t>(grown), m_bucketCount + 1);
    }
    auto buckets = std::make_unique<SNode*[]>(newCount);  // zeroed
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
        for (SNode* node = m_buckets[b]; node;) {
            SNode* next = node->next;
            SNode*& bucket = buckets[node->hash % newCount];
            node->next = bucket;
            bucket = node;
            node = next;
        }
    }
    m_buckets = std::move(buckets);
    m_bucketCount = newCount;
}

CSimpleHashTableTemplateBase::SNode* CSimpleHashTableTemplateBase::firstFrom(
    std::uint32_t b) const noexcept {
    for (; b < m_bucketCount; ++b) {
        if (m_buckets[b]) {
            return m_buckets[b];
        }
    }
    return nullptr;
}

CSimpleHashTableTemplateBase::SNode* CSimpleHashTableTemplateBase::following(
    const SNode* node) const noexcept {
    return node->next ? node->next : firstFrom(node->hash % m_bucketCount + 1);
}

}  // namespace vanto
