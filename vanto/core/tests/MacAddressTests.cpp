/*
 * Checks that a MAC address is read with colons, with hyphens or without separators, in either
 * letter case, and always printed in upper case with hyphens. Texts of another shape must raise an
 * error that quotes them.
 */
#include <gtest/gtest.h>

#include "vanto/core/Exception.h"
#include "vanto/core/MacAddress.h"

namespace vanto {
namespace {

TEST(MacAddress, ParsesTheThreeFormsAlike) {
    for (const char* text : {"00:1A:2B:3C:4D:5E", "001A2B3C4D5E", "00-1a-2b-3c-4d-5e"}) {
        SCOPED_TRACE(text);
        // The braces matter: with parentheses this line would declare a function.
        const CMacAddress address{String(text)};
        EXPECT_EQ(address.toString().toStdString(), "00-1A-2B-3C-4D-5E");
        // The byte array is longer than the six bytes of the address, and the element after them
        // must stay zero.
        EXPECT_EQ(address.getBytes()[6], 0);
    }
    EXPECT_EQ(CMacAddress(CMacAddress::Bytes{}).toString().toStdString(), "00-00-00-00-00-00");
}

TEST(MacAddress, RejectsOtherForms) {
    for (const char* text : {
             "00.1A.2B.3C.4D.5E",   // 17 characters without "-" or ":"
             "001-A2-B3C-4D-5E-6",  // a part of three characters
             "00-1A-2B-3C-4D5E-",   // the last separator out of place
             "001A2B3C4D5",         // 11 characters
             "001A2B3C4D5E0",       // 13 characters
             "00:1A:2B:3C:4D:5G",   // not a hex digit
             "",
         }) {
        SCOPED_TRACE(text);
        try {
            CMacAddress address{String(text)};
            ADD_FAILURE() << "accepted as " << address.toString().toStdString();
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      std::string("Could not parse mac address '") + text + "'");
        }
    }
}

}  // namespace
}  // namespace vanto
