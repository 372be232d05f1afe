/*
 * Checks the default texts, the catch behaviour and the cloning of two exception classes. Both
 * take a message and fall back to a default text only when it is null. They differ in their place
 * in the hierarchy, which decides the handlers that see them.
 */
#include <gtest/gtest.h>

#include "vanto/core/Exception.h"
#include "vanto/core/SystemErrors.h"

namespace vanto {
namespace {

TEST(NoSuchObjectError, ANullMessageReadsTheDefaultText) {
    const CNoSuchObjectError withDefault{String(null)};
    EXPECT_EQ(withDefault.getMessage().toStdString(), "No such object.");
    EXPECT_EQ(withDefault.getTitle().toStdString(), "Error");
    // An empty message counts as given and stays empty; only null selects the default.
    const CNoSuchObjectError empty{String("")};
    EXPECT_TRUE(empty.getMessage().isEmpty());
    EXPECT_FALSE(empty.getMessage().isNull());
    const CNoSuchObjectError named{String("no core window factory for 'x'")};
    EXPECT_EQ(named.getMessage().toStdString(), "no core window factory for 'x'");
}

TEST(OutOfmemoryException, IsNoErrorAndHasItsOwnTitle) {
    const COutOfmemoryException withDefault{String(null), 1 << 20};
    EXPECT_EQ(withDefault.getMessage().toStdString(), "Unspecified error");
    EXPECT_EQ(withDefault.getTitle().toStdString(), "OutOfMemory");

    bool caughtAsError = false;
    bool caughtAsException = false;
    try {
        // The inner handler would take the exception first if its class derived from CError, so
        // reaching the outer one proves that it does not.
        try {
            throw COutOfmemoryException(String("Not enough memory for the adapter list"), 4096);
        } catch (const CError&) {
            caughtAsError = true;
        }
    } catch (const CException& exception) {
        caughtAsException = true;
        EXPECT_EQ(exception.getMessage().toStdString(), "Not enough memory for the adapter list");
    }
    EXPECT_FALSE(caughtAsError);
    EXPECT_TRUE(caughtAsException);
}

TEST(SystemErrors, ClonesKeepTheirClass) {
    const P<CException> noSuch = CNoSuchObjectError(String("gone")).clone();
    // The cast fails if clone() copies only the base part.
    EXPECT_NE(dynamic_cast<CNoSuchObjectError*>(noSuch.get()), nullptr);
    EXPECT_EQ(noSuch->getMessage().toStdString(), "gone");
    const P<CException> memory = COutOfmemoryException(String("full"), 8).clone();
    EXPECT_NE(dynamic_cast<COutOfmemoryException*>(memory.get()), nullptr);
    EXPECT_EQ(memory->getTitle().toStdString(), "OutOfMemory");
}

}  // namespace
}  // namespace vanto
