/*
 * Checks how a link target is sorted into a command, a web address or a page, and how the
 * history's entries and position move under Navigate, Back and Forward.
 */
#include <gtest/gtest.h>

#include "kelvad/browser/BrowserHistory.h"

namespace {

TEST(BrowserLinks, CommandsWebAddressesAndPages) {
    using EKind = SBrowserLink::EKind;
    const struct {
        const char* target;
        EKind kind;
        int command;
    } cases[] = {
        {"command://32838", EKind::Command, 32838},  {"command://1040", EKind::Command, 1040},
        {"command://-5", EKind::Command, -5},        {"command://", EKind::Page, 0},
        {"command://next", EKind::Page, 0},          {"http://example.org/help", EKind::Web, 0},
        {"https://example.org/help", EKind::Web, 0}, {"problem/6", EKind::Page, 0},
        {"problems/-11,-20", EKind::Page, 0},        {"", EKind::Page, 0},
    };
    for (const auto& c : cases) {
        const SBrowserLink link = ClassifyBrowserLink(c.target);
        EXPECT_EQ(link.kind, c.kind) << c.target;
        EXPECT_EQ(link.command, c.command) << c.target;
    }
}

TEST(BrowserHistory, NavigatingAfterGoingBackDropsTheForwardEntries) {
    CBrowserHistory history;
    EXPECT_FALSE(history.Current());
    EXPECT_FALSE(history.Back());
    history.Navigate(u"a");
    EXPECT_FALSE(history.CanGoBack()) << "one page: neither way";
    EXPECT_FALSE(history.CanGoForward());
    history.Navigate(u"b");
    history.Navigate(u"c");
    EXPECT_TRUE(history.Back());
    EXPECT_TRUE(history.Back());
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(history.Current(), u"a");
    EXPECT_TRUE(history.CanGoForward());
    // Two steps back have left the position at index 0, so b and c are dropped before d is added:
    // the list becomes a, d and the index 1.
    history.Navigate(u"d");
    EXPECT_EQ(history.GetEntries(), (std::vector<std::u16string>{u"a", u"d"}));
    EXPECT_EQ(history.GetCurrentIndex(), 1);
    EXPECT_FALSE(history.Forward());
    EXPECT_TRUE(history.CanGoBack());
}

}  // namespace
