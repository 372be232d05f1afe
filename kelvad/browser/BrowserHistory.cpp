/*
 * Keeps a list of addresses with an index into it, where -1 means no page yet, and sorts link
 * targets by their prefix.
 */
#include "kelvad/browser/BrowserHistory.h"

#include <cstdio>

void CBrowserHistory::Navigate(const std::u16string& address) {
    // With A, B, C and B current, visiting D cuts the list to A, B and leaves A, B, D.
    m_entries.resize(static_cast<std::size_t>(m_current + 1));
    m_entries.push_back(address);
    m_current = static_cast<std::int32_t>(m_entries.size()) - 1;
}

bool CBrowserHistory::Back() {
    if (!CanGoBack()) {
        return false;
    }
    --m_current;
    return true;
}

bool CBrowserHistory::Forward() {
    if (!CanGoForward()) {
        return false;
    }
    ++m_current;
    return true;
}

std::optional<std::u16string> CBrowserHistory::Current() const {
    if (m_current < 0) {
        return std::nullopt;
    }
    return m_entries[static_cast<std::size_t>(m_current)];
}

SBrowserLink ClassifyBrowserLink(const std::string& target) {
    int command = 0;
    if (target.starts_with("command://") &&
        std::sscanf(target.c_str(), "command://%d", &command) == 1) {
        return {SBrowserLink::EKind::Command, command};
    }
    // Secure addresses are web addresses too, never names of pages.
    if (target.starts_with("http://") || target.starts_with("https://")) {
        return {SBrowserLink::EKind::Web, 0};
    }
    return {SBrowserLink::EKind::Page, 0};
}
