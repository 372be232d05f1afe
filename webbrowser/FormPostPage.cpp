#include "webbrowser/FormPostPage.h"

namespace webbrowser {

std::string htmlEscaped(const vanto::String& text) {
    std::string escaped;
    for (const char byte : text.toStdString()) {
        switch (byte) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += byte;
        }
    }
    return escaped;
}

std::string formPostPage(const vanto::String& action, const TFormFields& fields) {
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head>\n"
        "<body onload=\"document.forms[0].submit()\">\n"
        "<form method=\"post\" accept-charset=\"UTF-8\" "
        "enctype=\"application/x-www-form-urlencoded\" action=\"" +
        htmlEscaped(action) + "\">\n";
    for (const auto& [name, value] : fields) {
        page += "<input type=\"hidden\" name=\"" + htmlEscaped(name) + "\" value=\"" +
                htmlEscaped(value) + "\">\n";
    }
    page += "</form>\n</body></html>\n";
    return page;
}

}  // namespace webbrowser
