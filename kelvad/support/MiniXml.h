#pragma once
// A small event-driven reader of XML-like text: it calls handler objects for tags, attributes
// and texts without building a tree and without validating, and never fails. Also the decoder
// of character entity references.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace minixml {

class CParser;

// A handler of reader events, with its own reference count. getChildHandler hands over one
// reference to the handler of a new element, or null when this handler handles it too.
class ITag {
public:
    virtual void addRef() = 0;
    // Destroys the handler when the last reference goes.
    virtual void release() = 0;
    virtual ITag* getChildHandler(CParser& parser) = 0;
    virtual void onStartTag(CParser& parser) = 0;
    // Once per attribute, in document order; values are not decoded.
    virtual void onAttribute(CParser& parser, const std::u16string& name,
                             const std::u16string& value) = 0;
    virtual void onStartTagDone(CParser& parser) = 0;
    // At the end tag: the raw text from just after the start tag to the end tag.
    virtual void onContent(CParser& parser, const std::u16string& content) = 0;
    // Character data between two tags, or after the last one (never empty).
    virtual void onText(CParser& parser, const std::u16string& text) = 0;
    // The element ended inside its start tag ("/" before ">", or a comment).
    virtual void onEmptyTag(CParser& parser) = 0;
    // The element ends; it is still the parser's current tag.
    virtual void onEndTag(CParser& parser) = 0;

protected:
    virtual ~ITag() = default;
};

// Base of concrete handlers: a thread-safe count that starts at 1 and handlers that do
// nothing. Made with new; ended by release.
class CTag : public ITag {
public:
    void addRef() override;
    void release() override;
    ITag* getChildHandler(CParser& parser) override;
    void onStartTag(CParser& parser) override;
    void onAttribute(CParser& parser, const std::u16string& name,
                     const std::u16string& value) override;
    void onStartTagDone(CParser& parser) override;
    void onContent(CParser& parser, const std::u16string& content) override;
    void onText(CParser& parser, const std::u16string& text) override;
    void onEmptyTag(CParser& parser) override;
    void onEndTag(CParser& parser) override;

private:
    std::atomic<std::int32_t> m_count{1};
};

// One reading of a text. Holds a reference to each handler on its stack.
class CParser {
public:
    CParser(const std::u16string& text, ITag* root);
    ~CParser();
    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // One step: the text before the next tag, then that tag. False when no tag is left.
    bool step();
    // The innermost open element's name (empty at the top level).
    std::u16string currentTagName() const;

private:
    struct Level {
        ITag* handler;
        std::size_t nameStart;
        std::size_t contentStart;
    };
    struct Tag {
        std::size_t open;  // the "<"
        std::size_t nameStart;
        std::size_t nameEnd;
    };

    bool findTag(Tag& tag) const;
    // Reads the attributes from the position to ">"; true when the tag ends empty. Leaves
    // the position just after the start tag.
    bool readAttributes(ITag& handler, bool comment);
    void skipPast(char16_t c);

    std::u16string m_text;
    std::size_t m_pos = 0;
    std::vector<std::u16string> m_names;
    std::vector<Level> m_levels;
};

// Reads the text, calling the root handler and the handlers it hands out.
void parse(const std::u16string& text, ITag* root);

// The text with entity references replaced: the named entities (with case), "&#" + decimal
// number (its low 16 bits). Unknown names and numbers that do not read vanish with their "&"
// and ";"; an "&" without a later ";" and "&;" stay.
std::u16string decodeEntities(const std::u16string& text);

struct NamedEntity {
    const char16_t* name;
    std::uint16_t code;
};
// The names decodeEntities knows: HTML 4.01's Latin-1 and special entities and "apos".
std::span<const NamedEntity> namedEntities();

}  // namespace minixml
