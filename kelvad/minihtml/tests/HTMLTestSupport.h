/*
 * Lets a test load HTML from a string and look at the laid-out result without a window. A test
 * calls load or loadBody, then arranges through the layout member, and then reads the lines with
 * describe or picks elements with all. Clicks on links end in the recorder, which the document was
 * given as its link sink.
 */
#pragma once
// A document over the fixed measurer, laid out without a window, and a one-line description
// of its lines: "top+height:" then each visible box as x"text" (runs), x#"text" (list
// symbols) or x[w x h] (images); breaks and markers are left out.

#include <memory>
#include <string>
#include <vector>

#include "kelvad/minihtml/FlowLayout.h"
#include "kelvad/minihtml/HTMLDocument.h"
#include "kelvad/minihtml/HTMLElements.h"
#include "kelvad/minihtml/tests/FixedMeasurer.h"
#include "vanto/core/String.h"

namespace minihtml_test {

inline std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// The body goes in unchanged, so it must be well-formed itself: a bare & or an open tag makes the
// whole load fail.
inline std::string wrap(const std::string& body) {
    return "<html><body>" + body + "</body></html>";
}

class CLinkRecorder : public tw::minihtml::ILinkSink {
public:
    void OpenLink(const std::string& href, const std::string* target) override {
        // Without a target the entry is the bare address; with one it reads like "inner -> _top".
        opened.push_back(href + (target != nullptr ? " -> " + *target : ""));
    }
    std::vector<std::string> opened;
};

// The order of the members matters: document is built from layout and links, so it must stay after
// them, and it is destroyed before them.
struct Document {
    tw::minihtml::CFlowLayout layout;
    CLinkRecorder links;
    CFixedMeasurer measurer;
    tw::minihtml::CHTMLDocument document{layout, links};

    bool load(const std::string& html) { return document.Load(html, measurer); }
    bool loadBody(const std::string& body) { return load(wrap(body)); }

    // Finds the elements of type T, or of a type derived from it, in document order. The pointers
    // are borrowed from the layout and are of no use after the next load.
    template <typename T>
    std::vector<const T*> all() const {
        std::vector<const T*> found;
        for (const auto& element : layout.GetElements()) {
            if (const auto* typed = dynamic_cast<const T*>(element.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }

    std::string describe() const {
        std::string out;
        for (const tw::minihtml::SFlowLine& line : layout.GetLines()) {
            if (!out.empty()) {
                out += " | ";
            }
            out += std::to_string(line.top) + "+" + std::to_string(line.height) + ":";
            // The last index belongs to the line, hence the <=. Both indexes count in the layout's
            // element list.
            for (std::size_t i = line.first; i <= line.last; ++i) {
                const auto& element = *layout.GetElements()[i];
                // Hidden elements keep their place in a line's range but draw nothing, so they
                // must not appear in the description.
                if (element.IsHidden()) {
                    continue;
                }
                const std::string x = " " + std::to_string(element.GetX());
                if (const auto* text = dynamic_cast<const tw::minihtml::CHTMLText*>(&element)) {
                    out += x + "\"" + utf8(text->GetText()) + "\"";
                } else if (const auto* symbol =
                               dynamic_cast<const tw::minihtml::CHTMLListItemSymbol*>(&element)) {
                    out += x + "#\"" + utf8(symbol->GetText()) + "\"";
                } else if (dynamic_cast<const tw::minihtml::CHTMLImage*>(&element) != nullptr) {
                    out += x + "[" + std::to_string(element.GetWidth()) + "x" +
                           std::to_string(element.GetHeight()) + "]";
                }
            }
        }
        return out;
    }
};

}  // namespace minihtml_test
