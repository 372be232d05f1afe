/*
 * Turns about XML into an RTF document in two steps. MakeRtf lets the XML reader drive an AboutXML
 * handler, whose callbacks append RTF to one string in document order, and puts that string into a
 * fixed template; MakeSevenBit then rewrites what is not ASCII. Only the tab position is carried
 * between the callbacks of one tag: onStartTag resets it, onAttribute may set it, onStartTagDone
 * uses it.
 */
#include "kelvad/about/AboutBoxText.h"

#include <cwctype>

namespace {

constexpr char16_t kRtfTemplate[] =
    u"{\\rtf1\\ansi\\ud\\uc0\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}"
    u"{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2 System;}{\\f3\\fnil Times New Roman;}"
    u"{\\f4\\fswiss\\fprq2 Microsoft Sans Serif;}{\\f5\\fswiss Arial;}}"
    u"{\\colortbl\\red0\\green0\\blue0;}\\deflang1033\\plain\\f4\\fs16 %ABOUTTEXT%}";

// A tab at pos per cent of the line: the tab stop in twips.
constexpr std::int32_t kLineTwips = 5640;

// Only the A to Z of name are folded, so expected must be given in lower case.
bool sameName(const std::u16string& name, std::u16string_view expected) {
    if (name.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != expected[i]) {
            return false;
        }
    }
    return true;
}

bool isSpace(char16_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// A decimal integer at the start of the value (blanks first, a sign), as "%d" reads it.
bool readDecimal(const std::u16string& value, std::int32_t& out) {
    std::size_t at = 0;
    while (at < value.size() && isSpace(value[at])) {
        ++at;
    }
    bool negative = false;
    if (at < value.size() && (value[at] == u'-' || value[at] == u'+')) {
        negative = value[at] == u'-';
        ++at;
    }
    std::int64_t number = 0;
    const std::size_t first = at;
    while (at < value.size() && value[at] >= u'0' && value[at] <= u'9') {
        if (number < 1'000'000'000) {
            number = number * 10 + (value[at] - u'0');
        }
        ++at;
    }
    // Without a digit out stays as it was, so for pos="x" onAttribute leaves the tab position at
    // -1.
    if (at == first) {
        return false;
    }
    out = static_cast<std::int32_t>(negative ? -number : number);
    return true;
}

}  // namespace

void CAboutBoxText::AboutXML::onStartTag(minixml::CParser& parser) {
    const std::u16string name = parser.currentTagName();
    if (sameName(name, u"b")) {
        m_rtf += u"\\plain\\f4\\fs16\\b ";
    } else if (sameName(name, u"p")) {
        m_rtf += u"\\pard\\plain\\f4\\fs16 ";
    } else if (sameName(name, u"tab")) {
        // A tab without a usable pos must not inherit the position of the tab before it.
        m_tabPosition = -1;
    }
}

void CAboutBoxText::AboutXML::onAttribute(minixml::CParser& parser, const std::u16string& name,
                                          const std::u16string& value) {
    std::int32_t position = 0;
    if (sameName(parser.currentTagName(), u"tab") && sameName(name, u"pos") &&
        readDecimal(value, position)) {
        m_tabPosition = position;
    }
}

void CAboutBoxText::AboutXML::onStartTagDone(minixml::CParser& parser) {
    if (!sameName(parser.currentTagName(), u"tab")) {
        return;
    }
    if (m_tabPosition >= 1 && m_tabPosition <= 99) {
        // Multiplied before the division, which drops the fraction: 33 gives 186120 / 100 = 1861
        // twips.
        const std::int32_t stop = m_tabPosition * kLineTwips / 100;
        std::u16string digits;
        for (const char c : std::to_string(stop)) {
            digits += static_cast<char16_t>(c);
        }
        m_rtf += u"\\tx" + digits + u"\\tab ";
    } else {
        m_rtf += u"\\tab ";
    }
}

void CAboutBoxText::AboutXML::onEmptyTag(minixml::CParser& parser) {
    if (sameName(parser.currentTagName(), u"br")) {
        m_rtf += u"\n\\par ";
    }
}

void CAboutBoxText::AboutXML::onEndTag(minixml::CParser& parser) {
    const std::u16string name = parser.currentTagName();
    if (sameName(name, u"b")) {
        // \plain ends the bold but also resets font and size, so both are set again.
        m_rtf += u"\\plain\\f4\\fs16 ";
    } else if (sameName(name, u"p")) {
        m_rtf += u"\\par\n\\par";
    }
}

// White space before the first visible character is dropped, and a later run becomes one blank,
// even at the end: "  a \n b " gives "a b ". Decoding comes first, so a brace written as an entity
// is escaped too.
void CAboutBoxText::AboutXML::onText(minixml::CParser&, const std::u16string& text) {
    const std::u16string decoded = minixml::decodeEntities(text);
    std::u16string out;
    bool seenOther = false;
    bool inSpace = false;
    for (const char16_t c : decoded) {
        if (isSpace(c)) {
            inSpace = seenOther;
            continue;
        }
        if (inSpace) {
            out += u' ';
            inSpace = false;
        }
        seenOther = true;
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
        }
        out += c;
    }
    if (inSpace) {
        out += u' ';
    }
    m_rtf += out;
}

std::u16string CAboutBoxText::MakeRtf(const std::u16string& aboutXml) {
    auto* const handler = new AboutXML;
    minixml::parse(aboutXml, handler);
    std::u16string rtf = kRtfTemplate;
    rtf += u'\n';
    const std::u16string placeholder = u"%ABOUTTEXT%";
    // GetRtf returns a reference into the handler, so its text is copied before release.
    rtf.replace(rtf.find(placeholder), placeholder.size(), handler->GetRtf());
    handler->release();
    return rtf;
}

std::u16string CAboutBoxText::MakeSevenBit(const std::u16string& rtf) {
    std::u16string out;
    out.reserve(rtf.size() * 9);
    for (const char16_t unit : rtf) {
        if (unit < 128) {
            out += unit;
            continue;
        }
        out += u"\\u";
        for (const char c : std::to_string(static_cast<unsigned>(unit))) {
            out += static_cast<char16_t>(c);
        }
        out += u' ';
    }
    return out;
}

// The address goes in as it stands, without XML escaping. The result has two top-level about
// elements, not a single root.
std::u16string buildAboutXml(const std::u16string& makerWebAddress) {
    return u"<about><p><b>%APPNAME% - Version %APPDISPLAYVER% - [%APPVERSIONLONG%]</b><br/>"
           u"%COPYRIGHTYEARCOMPANY%<br/>" +
           makerWebAddress +
           u"</p></about>"
           u"<about><p>The disc-recording components of %APPNAME% are made by %COMPANY%.</p>"
           u"</about>";
}
