#include <gtest/gtest.h>

#include <string>

#include "vanto/win32/UriRebase.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

using testing::textOf;
using testing::uriOf;

struct RebaseCase {
    const char* uri;
    const char* source;  // null: none
    const char* target;
    const char* expected;  // null: none
};

void checkCases(const RebaseCase* begin, const RebaseCase* end) {
    for (const RebaseCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->uri) + " from " + (c->source ? c->source : "<none>") + " to " +
                     c->target);
        const P<IURI> source = c->source ? uriOf(c->source) : nullptr;
        const P<IURI> result = rebaseUri(*uriOf(c->uri), source.get(), *uriOf(c->target));
        EXPECT_EQ(textOf(result), c->expected ? c->expected : "<none>");
    }
}

TEST(UriRebase, MapsWhatLiesBelowTheSourceFolder) {
    const RebaseCase cases[] = {
        {"file:///src/a/b.txt", "file:///src/", "file:///dst/", "file:///dst/a/b.txt"},
        {"file:///src/a/", "file:///src/", "file:///dst/sub/", "file:///dst/sub/a/"},
        {"file:///src/", "file:///src/", "file:///dst/", "file:///dst/"},
        {"file:///src/a%20b/c.txt", "file:///src/", "file:///dst/", "file:///dst/a%20b/c.txt"},
        {"a/b.txt", nullptr, "file:///dst/", "file:///dst/a/b.txt"},
        {"", "file:///src/", "file:///dst/", nullptr},
    };
    checkCases(std::begin(cases), std::end(cases));
}

TEST(UriRebase, NeverLeavesTheTargetFolder) {
    const RebaseCase cases[] = {
        // Absolute URIs outside the source folder have no place below the target.
        {"file:///etc/passwd", "file:///src/", "file:///dst/", nullptr},
        {"file:///src/a/../../etc/passwd", "file:///src/", "file:///dst/", nullptr},
        {"file:///srcx/a.txt", "file:///src/", "file:///dst/", nullptr},
        {"file://otherhost/src/a.txt", "file:///src/", "file:///dst/", nullptr},
        {"http://host/src/a.txt", "file:///src/", "file:///dst/", nullptr},
        // Relative paths, absolute or climbing, are taken below the target.
        {"../../etc/passwd", "file:///src/", "file:///dst/", "file:///dst/etc/passwd"},
        {"/etc/passwd", "file:///src/", "file:///dst/", "file:///dst/etc/passwd"},
        {"a/../../../x", nullptr, "file:///dst/in/", "file:///dst/in/x"},
        {"a/%2E%2E/%2E%2E/x", nullptr, "file:///dst/", "file:///dst/x"},
        {"a/./b//c", nullptr, "file:///dst/", "file:///dst/a/b/c"},
        {"//evil.example/x", nullptr, "file:///dst/", "file:///dst/x"},
        {"..", nullptr, "file:///dst/", "file:///dst/"},
        // The same from a foreign source folder, whose names are cleaned for local use.
        {"mtp://dev/store/../../etc/passwd", "mtp://dev/store/", "file:///dst/", nullptr},
        {"../../etc/passwd", "mtp://dev/store/", "file:///dst/", "file:///dst/etc/passwd"},
        {"..\\..\\evil", nullptr, "file:///dst/", "file:///dst/.._5C.._5Cevil"},
    };
    checkCases(std::begin(cases), std::end(cases));
}

TEST(UriRebase, CleansForeignNamesForLocalTargets) {
    const RebaseCase cases[] = {
        {"mtp://dev/store/a:b/c%3F.txt", "mtp://dev/store/", "file:///dst/",
         "file:///dst/a_3Ab/c_3F.txt"},
        // Between two local folders names stay as they are.
        {"file:///src/a:b.txt", "file:///src/", "file:///dst/", "file:///dst/a:b.txt"},
        // A portable device's target carries its own fragment over.
        {"x/y.mp3", nullptr, "wpd://device/music/#storage1", "wpd://device/music/x/y.mp3#storage1"},
    };
    checkCases(std::begin(cases), std::end(cases));
}

TEST(UriRebase, RefusesFoldersThatAreNoAbsoluteFolders) {
    const RebaseCase cases[] = {
        {"a.txt", nullptr, "file:///dst", nullptr},               // target not a folder
        {"a.txt", nullptr, "dst/", nullptr},                      // target relative
        {"file:///src/a.txt", nullptr, "file:///dst/", nullptr},  // no source folder
        {"file:///src/a.txt", "file:///src", "file:///dst/", nullptr},
        {"file:///src/a.txt", "src/", "file:///dst/", nullptr},
    };
    checkCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace vanto::win32
