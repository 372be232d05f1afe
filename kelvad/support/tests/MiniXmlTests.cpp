/*
 * Checks the small XML parser by the order of the events it sends, and its entity decoder by fixed
 * cases and by comparison with Python. A recording handler turns each event into a word of one
 * shared text, so a whole parse can be compared as a single string.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SupportTestSupport.h"
#include "kelvad/support/MiniXml.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using namespace support_test;

// Writes every event into one line of text; a child handler ("child") takes elements named
// "sub" and everything inside them.
class Recorder : public minixml::CTag {
public:
    // The log is held by reference, so root and child handlers write into one text in the order of
    // events; it must outlive them both.
    Recorder(std::string& log, const std::string& label) : m_log(log), m_label(label) {}

    // Only the root, whose label is empty, hands "sub" over. A "sub" nested in a child stays with
    // that child, and nullptr leaves the element with the present handler.
    minixml::ITag* getChildHandler(minixml::CParser& parser) override {
        if (parser.currentTagName() == u"sub" && m_label.empty()) {
            return new Recorder(m_log, "child:");
        }
        return nullptr;
    }
    void onStartTag(minixml::CParser& p) override { add("start", name(p)); }
    void onAttribute(minixml::CParser&, const std::u16string& n, const std::u16string& v) override {
        add("attr", wstringToUtf8(n) + "=" + wstringToUtf8(v));
    }
    void onStartTagDone(minixml::CParser& p) override { add("done", name(p)); }
    void onContent(minixml::CParser&, const std::u16string& c) override {
        add("content", wstringToUtf8(c));
    }
    void onText(minixml::CParser&, const std::u16string& t) override {
        add("text", wstringToUtf8(t));
    }
    void onEmptyTag(minixml::CParser& p) override { add("empty", name(p)); }
    void onEndTag(minixml::CParser& p) override { add("end", name(p)); }

private:
    static std::string name(minixml::CParser& p) { return wstringToUtf8(p.currentTagName()); }
    void add(const char* what, const std::string& value) {
        m_log += (m_log.empty() ? "" : " ") + m_label + what + "(" + value + ")";
    }

    std::string& m_log;
    std::string m_label;
};

std::string events(const std::u16string& text) {
    std::string log;
    auto* root = new Recorder(log, "");
    minixml::parse(text, root);
    // The handler is given up through release, not delete, and only when the parse is over.
    root->release();
    return log;
}

TEST(MiniXml, EventSequences) {
    // The content event carries the raw text between the tags and comes just before the end event;
    // an element without any gets the empty event instead. In "<a><b>x</a>y</b></a>" the inner
    // "</a>" does not match the open b, so it raises no event but stays in b's content. An element
    // never closed gets neither content nor end. Tags within double quotes count as text.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"a<b>c</b>d", "text(a) start(b) done(b) text(c) content(c) end(b) text(d)"},
        {u"<e/>", "start(e) done(e) empty(e) end(e)"},
        {u"<e />", "start(e) done(e) empty(e) end(e)"},
        {u"<p x=\"1\" flag y=2 z=\"a>b\">t</p>",
         "start(p) attr(x=1) attr(flag=) attr(z=a>b) done(p) text(t) content(t) end(p)"},
        {u"<!-- <b>note</b> -->after", "start(!--) done(!--) empty(!--) end(!--) text(after)"},
        {u"<!--x-->", "start(!--x--) done(!--x--)"},
        {u"say \"<b>\" ok", "text(say \"<b>\" ok)"},
        {u"<a><b>x</a>y</b></a>",
         "start(a) done(a) start(b) done(b) text(x) text(y) content(x</a>y) end(b) "
         "content(<b>x</a>y</b>) end(a)"},
        {u"</stray>text", "text(text)"},
        {u"<open>unclosed", "start(open) done(open) text(unclosed)"},
        {u"<a>&amp;<br/></a>",
         "start(a) done(a) text(&amp;) start(br) done(br) empty(br) end(br) content(&amp;<br/>) "
         "end(a)"},
        {u"<x:y a:b=\"1\"/>", "start(x) attr(:y=) attr(a:b=1) done(x) empty(x) end(x)"},
        {u"<sub k=\"v\"><in/>t</sub>z",
         "child:start(sub) child:attr(k=v) child:done(sub) child:start(in) child:done(in) "
         "child:empty(in) child:end(in) child:text(t) child:content(<in/>t) child:end(sub) "
         "text(z)"},
        {u"end<", "text(end<)"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(events(input), expected) << wstringToUtf8(input);
    }
}

TEST(DecodeEntities, ReplacesNamedAndDecimalReferences) {
    // A reference with an unknown name, a hexadecimal number or the number 0 vanishes, while an
    // ampersand that starts no reference stays as it is. 65601 is 65536 + 65, which leaves 65, the
    // letter A.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a &amp; b &#38; c", u"a & b & c"},
        {u"&Ccedil;a va", u"\u00C7a va"},
        {u"&Auml;&auml;", u"\u00C4\u00E4"},
        {u"x&unknown;y", u"xy"},
        {u"&#x41;&#0;z", u"z"},
        {u"&#65601;", u"A"},  // low 16 bits
        {u"&;", u"&;"},
        {u"R&D and more", u"R&D and more"},
        {u"a &lt; b; c", u"a < b; c"},
        {u"&#8364;&euro;&apos;", u"\u20AC\u20AC'"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(minixml::decodeEntities(input), expected) << wstringToUtf8(input);
    }
}

TEST(DecodeEntities, AgreesWithPythonOnTheNamesAndNumbers) {
    std::ostringstream names;
    std::u16string text;
    for (const minixml::NamedEntity& entity : minixml::namedEntities()) {
        names << wstringToUtf8(entity.name) << " ";
        // The bar after each reference keeps the results apart, so one that decodes to nothing
        // still shows up as a difference.
        text += u"&" + std::u16string(entity.name) + u";|";
    }
    // 55295 and 57344 are the neighbours of the surrogate range, whose values have no UTF-8 form
    // of their own. All the numbers fit into one 16-bit unit.
    const int numbers[] = {9,   10,  32,  38,   60,   65,   127,   160,   233,   255,
                           256, 338, 710, 8211, 8364, 9731, 12354, 55295, 57344, 65533};
    for (const int n : numbers) {
        text += u"&#" + utf8ToWstring(std::to_string(n)) + u";|";
        // The names go to Python in the same order as the references in the text, because the two
        // outputs are compared as a whole.
        names << "#" << n << " ";
    }
    // The script writes bytes straight to the output buffer, so the locale's encoding cannot alter
    // them.
    const auto python = runPython(
        "import sys, html, html.entities\n"
        "out = []\n"
        "for name in sys.argv[1].split():\n"
        "    if name.startswith('#'):\n"
        "        out.append(chr(int(name[1:])))\n"
        "    else:\n"
        "        out.append(html.entities.html5[name + ';'])\n"
        "        assert html.unescape('&' + name + ';') == out[-1]\n"
        "sys.stdout.buffer.write(''.join(c + '|' for c in out).encode('utf-8'))\n",
        {names.str()});
    ASSERT_EQ(python.exitCode, 0) << python.output;
    // The loop above checks whatever the table holds, so a lost entry would be noticed only by
    // this count.
    EXPECT_EQ(minixml::namedEntities().size(), 129u);
    EXPECT_EQ(wstringToUtf8(minixml::decodeEntities(text)), python.output);
}

}  // namespace
