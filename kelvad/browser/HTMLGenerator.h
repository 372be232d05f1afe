#pragma once
// The source of the pages a browser window shows: the HTML text of a page address.

#include <string>

// Called on the GUI thread each time the browser shows a page. Not owned by the browser.
class IHTMLGenerator {
public:
    virtual ~IHTMLGenerator() = default;
    virtual std::u16string GenerateHTML(const std::u16string& address) = 0;
};
