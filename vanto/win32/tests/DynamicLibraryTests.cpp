#include <gtest/gtest.h>

#include <dlfcn.h>

#include "vanto/core/DynamicLibrary.h"
#include "vanto/win32/DynamicLibrary.h"

namespace vanto::win32 {
namespace {

const String kPlugin = String::fromUTF8Bytes(TW_TEST_PLUGIN);

bool pluginIsLoaded() {
    void* handle = ::dlopen(TW_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

TEST(DynamicLibrary, LoadsAPluginByPathAndFindsItsSymbols) {
    {
        const P<IDynamicLibrary> library = getDynamicLibraryLoader()->loadLibrary(kPlugin);
        ASSERT_TRUE(library);
        EXPECT_TRUE(library->isLoaded());
        EXPECT_TRUE(pluginIsLoaded());
        using Answer = int (*)();
        const auto answer =
            reinterpret_cast<Answer>(library->getSymbol(String("twTestPluginAnswer")));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(library->getSymbol(String("noSuchSymbol")), nullptr);
        EXPECT_EQ(library->getSymbol(String("")), nullptr);
    }
    // The last reference unloads the library.
    EXPECT_FALSE(pluginIsLoaded());
}

TEST(DynamicLibrary, MissingLibrariesGiveNothing) {
    const P<IDynamicLibraryLoader> loader = getDynamicLibraryLoader();
    EXPECT_FALSE(loader->loadLibrary(String("/no/such/library.so")));
    EXPECT_FALSE(loader->loadLibrary(String("libno-such-library.so")));
    // An empty path is no library, not the program itself.
    EXPECT_FALSE(loader->loadLibrary(String("")));
}

TEST(DynamicLibrary, OwnsAHandleItWasGiven) {
    void* handle = ::dlopen(TW_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    {
        const P<CDynamicLibrary> library = newObject<CDynamicLibrary>(handle);
        EXPECT_TRUE(library->isLoaded());
        EXPECT_EQ(library->getHandle(), handle);
        EXPECT_NE(library->getSymbol(String("twTestPluginAnswer")), nullptr);
    }
    EXPECT_FALSE(pluginIsLoaded());
}

}  // namespace
}  // namespace vanto::win32
