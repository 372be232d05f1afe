#pragma once
// The display-free part of the browser window: the history of visited page addresses with
// the current entry, and what a clicked link asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBrowserHistory {
public:
    // Drops the entries after the current one, appends the address and makes it current.
    void Navigate(const std::u16string& address);
    // One step back or forward; false (and nothing changes) at either end.
    bool Back();
    bool Forward();
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const {
        return m_current + 1 < static_cast<std::int32_t>(m_entries.size());
    }
    // The current address; none before the first page.
    std::optional<std::u16string> Current() const;
    std::int32_t GetCurrentIndex() const { return m_current; }
    const std::vector<std::u16string>& GetEntries() const { return m_entries; }

private:
    std::vector<std::u16string> m_entries;
    std::int32_t m_current = -1;
};

// What a link target of a browser page asks for: a command of the main window
// ("command://" and a number), a web address ("http://" or "https://"), or another page.
struct SBrowserLink {
    enum class EKind { Command, Web, Page };
    EKind kind = EKind::Page;
    std::int32_t command = 0;
};

SBrowserLink ClassifyBrowserLink(const std::string& target);
