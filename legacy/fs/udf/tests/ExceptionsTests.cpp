#include "legacy/fs/udf/Exceptions.h"

#include <functional>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {

struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    const std::type_info& type;
};

// Every member of the family is caught by a handler of the base, keeps its own class through
// the catch and is not taken for one of its siblings.
TEST(FilesystemExceptions, BaseHandlerCatchesEveryClassAndKeepsItsType) {
    const ThrowCase cases[] = {
        {"generic", [] { throw fs::CException(); }, typeid(fs::CException)},
        {"corrupt", [] { throw fs::CFilesystemCorrupt(); }, typeid(fs::CFilesystemCorrupt)},
        {"unsupported", [] { throw fs::CUnsupported(); }, typeid(fs::CUnsupported)},
        {"no space", [] { throw fs::CNotEnoughSpace(); }, typeid(fs::CNotEnoughSpace)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool caught = false;
        try {
            c.raise();
        } catch (const fs::CException& e) {
            caught = true;
            EXPECT_EQ(typeid(e), c.type);
            EXPECT_EQ(dynamic_cast<const fs::CFilesystemCorrupt*>(&e) != nullptr,
                      c.type == typeid(fs::CFilesystemCorrupt));
            EXPECT_EQ(dynamic_cast<const fs::CUnsupported*>(&e) != nullptr,
                      c.type == typeid(fs::CUnsupported));
            EXPECT_EQ(dynamic_cast<const fs::CNotEnoughSpace*>(&e) != nullptr,
                      c.type == typeid(fs::CNotEnoughSpace));
        }
        EXPECT_TRUE(caught);
    }
}

// A rethrow from a handler of the base passes the same object on, its class intact.
TEST(FilesystemExceptions, RethrowFromBaseHandlerKeepsTheClass) {
    EXPECT_THROW(
        {
            try {
                throw fs::CNotEnoughSpace();
            } catch (const fs::CException&) {
                throw;
            }
        },
        fs::CNotEnoughSpace);
}

}  // namespace
