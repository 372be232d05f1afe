/*
 * Turns documents into bytes and back, and judges the results. savedBytes and loadedFrom go
 * through streams in memory, so a round trip needs no file. sameTree and wellFormed return an
 * AssertionResult, which lets EXPECT_TRUE print where two trees differ or what xmllint said.
 * wellFormed runs the xmllint program, and the check fails if that cannot be started.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TextFileTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlDocument.h"

namespace vanto::test {

// The bytes a document saves.
inline std::string savedBytes(CXmlDocument& document) {
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    document.save(target);
    const P<IMemoryBlock> block = target->getMemoryBlock();
    // The size is passed along because UTF-16 output contains zero bytes, at which a C string
    // would end.
    return std::string(reinterpret_cast<const char*>(block->getData()),
                       static_cast<std::size_t>(block->getSize()));
}

// A document loaded from the bytes.
inline P<CXmlDocument> loadedFrom(const std::string& bytes) {
    const P<CXmlDocument> document = newXmlDocument();
    document->load(streamOf(Bytes(bytes.begin(), bytes.end())));
    return document;
}

// The list is a temporary, so the reference relies on the tree to keep the child alive.
inline CXmlNode& childAt(const CXmlNode& node, std::int32_t index) {
    return *strictCast<CXmlNode>(node.getChildElements(String(null))->get(index));
}

inline std::int32_t childCount(const CXmlNode& node) {
    return node.getChildElements(String(null))->getCount();
}

// Whether two trees have the same kinds, texts, properties (in order) and children.
inline testing::AssertionResult sameTree(const CXmlNode& expected, const CXmlNode& actual) {
    if (expected.getType() != actual.getType() || !(expected.getName() == actual.getName())) {
        return testing::AssertionFailure()
               << "node " << expected.getType() << " '" << expected.getName()
               << "' != " << actual.getType() << " '" << actual.getName() << "'";
    }
    const P<IEnum> wanted = expected.getPropertyEnum();
    const P<IEnum> found = actual.getPropertyEnum();
    // Both enumerations advance in step, which makes the order count: a="1" b="2" differs from
    // b="2" a="1".
    while (wanted->hasMore() && found->hasMore()) {
        const auto* a = strictCast<CXmlProperty>(wanted->next().get());
        const auto* b = strictCast<CXmlProperty>(found->next().get());
        if (!(a->getName() == b->getName()) || !(a->getValue() == b->getValue())) {
            return testing::AssertionFailure()
                   << "property of '" << expected.getName() << "': " << a->getName() << "='"
                   << a->getValue() << "' != " << b->getName() << "='" << b->getValue() << "'";
        }
    }
    // The loop ends with the shorter list, so anything left in either one means unequal counts.
    if (wanted->hasMore() || found->hasMore()) {
        return testing::AssertionFailure() << "property count of '" << expected.getName() << "'";
    }
    // Checked before the loop so that childAt is not asked for an index that the actual node
    // lacks.
    if (childCount(expected) != childCount(actual)) {
        return testing::AssertionFailure()
               << "child count of '" << expected.getName() << "': " << childCount(expected)
               << " != " << childCount(actual);
    }
    for (std::int32_t i = 0; i < childCount(expected); ++i) {
        // The first difference ends the search, and its message goes up unchanged, naming the node
        // where it was found.
        if (auto result = sameTree(childAt(expected, i), childAt(actual, i)); !result) {
            return result;
        }
    }
    return testing::AssertionSuccess();
}

// xmllint's verdict on the bytes as a file: its exit status and what it printed.
inline testing::AssertionResult wellFormed(const std::string& bytes) {
    const CTempFolder folder;
    const std::filesystem::path file = folder / "document.xml";
    writeFileBytes(file, Bytes(bytes.begin(), bytes.end()));
    const std::filesystem::path report = folder / "report.txt";
    const std::string command =
        "xmllint --noout '" + file.string() + "' > '" + report.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the bare exit code: on Linux an exit code of 1 is
    // reported as 256.
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    const Bytes printed = readFileBytes(report);
    return testing::AssertionFailure()
           << "xmllint (status " << status << "): " << std::string(printed.begin(), printed.end());
}

}  // namespace vanto::test
