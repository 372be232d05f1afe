/*
 * Registers three stub providers with a fresh application object and checks that they can be
 * fetched by position and looked up by number.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/ComponentsApp.h"

namespace {

using graphics::components::CApp;

class CProvider : public vanto::CObject, public graphics::components::IImageProvider {
public:
    CProvider(int id, const char* name) : m_id(id), m_name(name) {}
    int getId() override { return m_id; }
    wxString getDisplayName() override { return m_name; }
    wxBitmap* acquireImage(wxWindow*, const wxArrayString&) override { return nullptr; }

private:
    int m_id;
    wxString m_name;
};

TEST(ImageProviders, RegistersInOrderAndFindsTheFirstOfANumber) {
    const auto app = vanto::newObject<CApp>();
    EXPECT_EQ(app->getImageProviderCount(), 0);
    EXPECT_EQ(app->findImageProvider(1), nullptr);
    app->addImageProvider(vanto::newObject<CProvider>(1, "A"));
    app->addImageProvider(vanto::newObject<CProvider>(2, "B"));
    // Repeats number 1, so a lookup by number has two candidates and must return "A", the earlier
    // one.
    app->addImageProvider(vanto::newObject<CProvider>(1, "C"));
    ASSERT_EQ(app->getImageProviderCount(), 3);
    EXPECT_EQ(app->getImageProvider(1)->getDisplayName(), "B");
    EXPECT_EQ(app->findImageProvider(1)->getDisplayName(), "A");
    EXPECT_EQ(app->findImageProvider(3), nullptr);
    // Positions count from 0, so 3 is one past the last of three and yields null.
    EXPECT_EQ(app->getImageProvider(3), nullptr);
    // Two requests for the global object must give the same instance.
    EXPECT_EQ(vanto::globalObject<CApp>(), vanto::globalObject<CApp>());
}

}  // namespace
