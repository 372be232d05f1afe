/*
 * Walks a text from front to back and turns its tags and the text between them into calls on
 * handler objects. parse repeats step; a step finds the next tag, gives the text before it to the
 * innermost handler, then closes the current element or opens a new one and reads its attributes.
 * The position m_pos only moves forward. Between steps m_names holds the open elements and
 * m_levels the same ones plus the root at the bottom. Each level owns one reference to its
 * handler, so one handler can sit on several levels.
 */
#include "kelvad/support/MiniXml.h"

namespace minixml {

namespace {

bool isAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// "/" counts as a name character so that "/b" and "br/" come out of findTag as whole names; step
// relies on this to tell end tags and empty tags apart. "!" and "-" let "!--" through in the same
// way.
bool isTagNameChar(char16_t c) {
    return isAsciiAlnum(c) || c == u'!' || c == u'%' || c == u'-' || c == u'/';
}

bool isAttributeNameChar(char16_t c) {
    return isAsciiAlnum(c) || c == u'-' || c == u':';
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

}  // namespace

void CTag::addRef() {
    m_count.fetch_add(1, std::memory_order_relaxed);
}

// acq_rel makes the thread that drops the last reference see what other threads wrote to the
// handler before their own release. Nothing may touch the handler after this call.
void CTag::release() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

// Null tells step to keep using this handler for the child element, so a plain handler receives
// the events of its whole subtree.
ITag* CTag::getChildHandler(CParser&) {
    return nullptr;
}
void CTag::onStartTag(CParser&) {}
void CTag::onAttribute(CParser&, const std::u16string&, const std::u16string&) {}
void CTag::onStartTagDone(CParser&) {}
void CTag::onContent(CParser&, const std::u16string&) {}
void CTag::onText(CParser&, const std::u16string&) {}
void CTag::onEmptyTag(CParser&) {}
void CTag::onEndTag(CParser&) {}

// Takes a reference of its own, so the caller keeps the one it holds and must still release it.
CParser::CParser(const std::u16string& text, ITag* root) : m_text(text) {
    root->addRef();
    m_levels.push_back({root, 0, 0});
}

// Elements still open at the end of the text get no onContent or onEndTag; only their references
// are given back here, along with the root's.
CParser::~CParser() {
    for (const Level& level : m_levels) {
        level.handler->release();
    }
}

std::u16string CParser::currentTagName() const {
    return m_names.empty() ? std::u16string() : m_names.back();
}

// Quote state starts afresh at m_pos on each call, and a "<" between double quotes is not taken as
// a tag. The first character after "<" is accepted whatever it is, so a name is never empty and
// step may read name[0]. For "<b>" at 0 the result is open 0, nameStart 1, nameEnd 2. A "<" as the
// very last character is no tag and ends up in the text.
bool CParser::findTag(Tag& tag) const {
    bool quoted = false;
    for (std::size_t i = m_pos; i < m_text.size(); ++i) {
        const char16_t c = m_text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'<' && !quoted) {
            if (i + 1 >= m_text.size()) {
                return false;
            }
            std::size_t end = i + 2;
            while (end < m_text.size() && isTagNameChar(m_text[end])) {
                ++end;
            }
            tag = {i, i + 1, end};
            return true;
        }
    }
    return false;
}

void CParser::skipPast(char16_t c) {
    const std::size_t found = m_text.find(c, m_pos);
    m_pos = found == std::u16string::npos ? m_text.size() : found + 1;
}

bool CParser::readAttributes(ITag& handler, bool comment) {
    // A comment is skipped whole, so a ">" or quotes inside it do not end it. Returning true makes
    // step close it at once; without "-->" it swallows the rest of the text.
    if (comment) {
        const std::size_t close = m_text.find(u"-->", m_pos);
        m_pos = close == std::u16string::npos ? m_text.size() : close + 3;
        return true;
    }
    bool empty = false;
    while (m_pos < m_text.size()) {
        const char16_t c = m_text[m_pos];
        if (c == u'>') {
            ++m_pos;
            break;
        }
        if (isBlank(c)) {
            ++m_pos;
            continue;
        }
        if (c == u'/') {
            // Only a "/" directly before ">" ends the element, as in "<br />"; a later "/"
            // overrides the answer of an earlier one.
            empty = m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'>';
            ++m_pos;
            continue;
        }
        if (!isAttributeNameChar(c)) {
            ++m_pos;  // not part of any attribute
            continue;
        }
        const std::size_t nameStart = m_pos;
        while (m_pos < m_text.size() && isAttributeNameChar(m_text[m_pos])) {
            ++m_pos;
        }
        const std::u16string name = m_text.substr(nameStart, m_pos - nameStart);
        // A name without "=" is still reported, with an empty value.
        if (m_pos >= m_text.size() || m_text[m_pos] != u'=') {
            handler.onAttribute(*this, name, std::u16string());
            continue;
        }
        ++m_pos;  // "="
        if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
            const std::size_t close = m_text.find(u'"', m_pos + 1);
            // Without a closing quote the value runs to the end of the text.
            const std::size_t end = close == std::u16string::npos ? m_text.size() : close;
            handler.onAttribute(*this, name, m_text.substr(m_pos + 1, end - m_pos - 1));
            m_pos = close == std::u16string::npos ? m_text.size() : close + 1;
        } else {
            // An unquoted value is skipped.
            while (m_pos < m_text.size() && !isBlank(m_text[m_pos]) && m_text[m_pos] != u'>') {
                ++m_pos;
            }
        }
    }
    return empty;
}

bool CParser::step() {
    Tag tag{};
    const bool found = findTag(tag);
    const std::size_t textEnd = found ? tag.open : m_text.size();
    // Two tags side by side have nothing between them, so onText is not called for an empty
    // stretch.
    if (textEnd > m_pos) {
        m_levels.back().handler->onText(*this, m_text.substr(m_pos, textEnd - m_pos));
    }
    if (!found) {
        // Moving to the end means a further step would report no text twice and return false
        // again.
        m_pos = m_text.size();
        return false;
    }
    m_pos = tag.nameEnd;
    std::u16string name = m_text.substr(tag.nameStart, tag.nameEnd - tag.nameStart);

    if (name[0] == u'/') {
        // An end tag counts only when it names the innermost open element; others are skipped and
        // leave the stack as it is. The size test keeps the root level from being popped.
        if (!m_names.empty() && name.compare(1, std::u16string::npos, m_names.back()) == 0 &&
            m_levels.size() > 1) {
            // Copied, because the pop below destroys the stored level while its handler is still
            // needed. For "<a>x<b/>y</a>" the content runs from 3 to 9 and is "x<b/>y". The name
            // is popped after onEndTag so that currentTagName still answers it there, and the
            // release comes last because it may delete the handler.
            const Level level = m_levels.back();
            level.handler->onContent(
                *this, m_text.substr(level.contentStart, tag.open - level.contentStart));
            level.handler->onEndTag(*this);
            m_names.pop_back();
            m_levels.pop_back();
            level.handler->release();
        }
        skipPast(u'>');
        return true;
    }

    bool empty = false;
    // In "<br/>" the slash was read as part of the name, so it is cut off here and remembered as
    // the empty mark.
    if (name.size() > 1 && name.back() == u'/') {
        name.pop_back();
        empty = true;
    }
    const bool comment = name == u"!--";
    // Pushed before the parent is asked for a child handler, so getChildHandler can choose by
    // currentTagName.
    m_names.push_back(name);
    ITag* handler = m_levels.back().handler->getChildHandler(*this);
    if (handler == nullptr) {
        handler = m_levels.back().handler;
        // The parent's handler is used again and needs a second reference, since this element will
        // release one when it ends.
        handler->addRef();
    }
    handler->onStartTag(*this);
    // readAttributes stands on the left of "||" so that it runs even when empty is already true;
    // otherwise the position would stay before the ">".
    empty = readAttributes(*handler, comment) || empty;
    handler->onStartTagDone(*this);
    if (empty) {
        handler->onEmptyTag(*this);
        handler->onEndTag(*this);
        m_names.pop_back();
        // An empty element never gets a level, so its reference is given back here instead of at
        // an end tag.
        handler->release();
    } else {
        m_levels.push_back({handler, tag.nameStart, m_pos});
    }
    return true;
}

void parse(const std::u16string& text, ITag* root) {
    CParser parser(text, root);
    while (parser.step()) {
    }
}

}  // namespace minixml
