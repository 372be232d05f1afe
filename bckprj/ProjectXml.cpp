/*
 * Turns a project into XML text and back. Writing appends strings directly, with values passing
 * through attribute() for escaping; reading parses the text with TinyXML and feeds the attributes
 * into objects from createGenerator and createRule. Both directions share one convention: an empty
 * text means "no restriction" for a mask or range end, whereas an attribute that is absent leaves
 * the object's own setting untouched. Project, list and rule are handled by nested functions, and
 * parseRuleXml reuses the rule reader for a single rule. Values the readers do not accept raise
 * CInvalidString.
 */
#include "bckprj/ProjectXml.h"

#include <tinyxml.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "bckprj/ProjectDates.h"

namespace bckprj {

namespace {

constexpr const char* kRootElement = "backupproject";
constexpr const char* kListElement = "incexclist";
constexpr const char* kRuleElement = "rule";
constexpr const char* kPatternElement = "pattern";
constexpr const char* kFileVersion = "1.1";
// A literal of the same decimal text as the written "1.1", so a file needing that version compares
// equal and is accepted.
constexpr double kNewestReadVersion = 1.1;
// As an upper end this is written as an empty text, and an empty Max text is read back as this
// value.
constexpr std::uint64_t kNoMaximum = CFilesystemObjectFilter::kNoMaximum;

// ---- writing ----

std::string attribute(const char* name, std::string_view value) {
    return std::string(name) + "=\"" + escapeAttributeValue(value) + "\"";
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// The three states are -1 for no condition, 0 for "false" and other values for "true". readMask
// maps them back to -1, 0 and 1, so both must change together.
const char* maskText(std::int32_t mask) {
    return mask == -1 ? "" : (mask == 0 ? "false" : "true");
}

// Printed as signed: a value of 2^63 or more comes out negative, for example 2^64-1 as "-1".
// readRange reads a signed number and casts it back, which restores the same 64 bits.
std::string sizeText(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(value));
    return text;
}

// Name "size" with 0 and 4096 gives sizeMin="" and sizeMax="4096". The lower end uses 0 as its
// unbounded value and the upper end kNoMaximum; readRange must use the same two.
std::string rangeLine(const char* name, std::uint64_t minimum, std::uint64_t maximum, bool dates) {
    const auto text = [&](std::uint64_t value) {
        return dates ? formatProjectDate(value) : sizeText(value);
    };
    const std::string base(name);
    return "\t" + attribute((base + "Min").c_str(), minimum == 0 ? "" : text(minimum)) + " " +
           attribute((base + "Max").c_str(), maximum == kNoMaximum ? "" : text(maximum)) + "\n";
}

// True as soon as one rule matches final URIs or has a symlink condition. writeProjectXml then
// raises the file's readversion to 1.1, so that a reader limited to 1.0 can refuse the file
// instead of ignoring these conditions.
bool needsNewReader(const IIncExcListGenerator& list) {
    for (std::int32_t i = 0; i < list.getRuleCount(); ++i) {
        const vanto::P<IFilesystemObjectFilter> filter = list.getRule(i)->getFilter();
        if (filter->getMatchFinalUris() || filter->getSymlinkMask() != -1) {
            return true;
        }
    }
    return false;
}

void writeRule(const IIncExcListRule& rule, std::string& out) {
    const vanto::P<IFilesystemObjectFilter> filter = rule.getFilter();
    const vanto::P<IURI> base = filter->getBaseUri();
    out += "<rule \n";
    out += attribute("id", rule.getId()) + "\n";
    out += "\t" + attribute("including", boolText(filter->isIncluding())) + "\n";
    out += "\t" + attribute("includerecursive", boolText(rule.isIncludeRecursive())) + "\n";
    out += "\t" + attribute("baseuri", base ? base->toString() : std::string()) + "\n";
    // Written only when set. When it is absent, readRule leaves the filter's flag as createRule
    // delivered it, so reading back gives false only if that is the initial value.
    if (filter->getMatchFinalUris()) {
        out += "\t" + attribute("matchfinaluris", "true") + "\n";
    }
    // The order here need not match readRule, which looks attributes up by name; a new mask needs
    // an entry in both places, under the same spelling.
    const std::pair<const char*, std::int32_t> masks[] = {
        {"folderMask", filter->getFolderMask()},     {"hiddenMask", filter->getHiddenMask()},
        {"archivedMask", filter->getArchivedMask()}, {"systemMask", filter->getSystemMask()},
        {"readonlyMask", filter->getReadonlyMask()}, {"symlinkMask", filter->getSymlinkMask()},
    };
    for (const auto& [name, mask] : masks) {
        out += "\t" + attribute(name, maskText(mask)) + "\n";
    }
    out += rangeLine("size", filter->getSizeMin(), filter->getSizeMax(), false);
    out += rangeLine("accessed", filter->getAccessedMin(), filter->getAccessedMax(), true);
    out += rangeLine("modified", filter->getModifiedMin(), filter->getModifiedMax(), true);
    out += rangeLine("created", filter->getCreatedMin(), filter->getCreatedMax(), true);
    out += " >\n";
    for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
        const std::int32_t type = filter->getPatternType(i);
        const char* typeName =
            type == kWildcardPattern ? "wildcard" : (type == kRegexPattern ? "regex" : "");
        out += "\t<pattern " + attribute("type", typeName) + " " +
               attribute("expression", filter->getPatternExpression(i)) + "  />\n";
    }
    out += "</rule>\n\n";
}

// ---- reading ----

[[noreturn]] void syntaxError() {
    throw CInvalidString(kSyntaxError);
}

// Calls the setter only when the attribute exists, with exact, case-sensitive "true" or "false".
// Unlike in readMask, an empty text is an error here, because a plain flag has no third state.
void readBool(const TiXmlElement& element, const char* name, auto&& set) {
    const char* value = element.Attribute(name);
    if (!value) {
        return;
    }
    if (std::strcmp(value, "true") == 0) {
        set(true);
    } else if (std::strcmp(value, "false") == 0) {
        set(false);
    } else {
        syntaxError();
    }
}

void readMask(const TiXmlElement& element, const char* name, auto&& set) {
    const char* value = element.Attribute(name);
    if (!value) {
        return;
    }
    if (*value == '\0') {
        set(-1);
    } else if (std::strcmp(value, "true") == 0) {
        set(1);
    } else if (std::strcmp(value, "false") == 0) {
        set(0);
    } else {
        syntaxError();
    }
}

void readRange(const TiXmlElement& element, const std::string& name, bool dates, auto&& setMin,
               auto&& setMax) {
    // Handles one end of the range; the caller's "empty" value says what an empty text stands for
    // at that end. Setters receive the raw 64-bit value, and the two ends are not compared with
    // each other.
    const auto read = [&](const std::string& attributeName, std::uint64_t empty, auto&& set) {
        const char* value = element.Attribute(attributeName.c_str());
        if (!value) {
            return;
        }
        if (*value == '\0') {
            set(empty);
        } else if (dates) {
            set(parseProjectDate(value));
        } else {
            long long number = 0;
            if (std::sscanf(value, "%lld", &number) != 1) {
                syntaxError();
            }
            set(static_cast<std::uint64_t>(number));
        }
    };
    read(name + "Min", 0, setMin);
    read(name + "Max", kNoMaximum, setMax);
}

void readRule(const TiXmlElement& element, IIncExcListRule& rule) {
    // The settings below go through this pointer and are never handed back to the rule, so the
    // code relies on getFilter giving the rule's own filter and not a copy.
    const vanto::P<IFilesystemObjectFilter> filter = rule.getFilter();
    IFilesystemObjectFilter& f = *filter;
    if (const char* id = element.Attribute("id")) {
        rule.setId(id);
    }
    readBool(element, "includerecursive", [&](bool v) { rule.setIncludeRecursive(v); });
    // The writer writes an empty text for a rule without a base URI.
    const char* base = element.Attribute("baseuri");
    if (base && *base != '\0') {
        // The URI from createUri is a temporary that lives until this statement ends, so the raw
        // pointer is valid during the call.
        f.setBaseUri(createUri(base).get());
    }
    readBool(element, "including", [&](bool v) { f.setIncluding(v); });
    readBool(element, "matchfinaluris", [&](bool v) { f.setMatchFinalUris(v); });
    readMask(element, "folderMask", [&](std::int32_t v) { f.setFolderMask(v); });
    readMask(element, "archivedMask", [&](std::int32_t v) { f.setArchivedMask(v); });
    readMask(element, "systemMask", [&](std::int32_t v) { f.setSystemMask(v); });
    readMask(element, "readonlyMask", [&](std::int32_t v) { f.setReadonlyMask(v); });
    readMask(element, "symlinkMask", [&](std::int32_t v) { f.setSymlinkMask(v); });
    readMask(element, "hiddenMask", [&](std::int32_t v) { f.setHiddenMask(v); });
    readRange(
        element, "size", false, [&](std::uint64_t v) { f.setSizeMin(v); },
        [&](std::uint64_t v) { f.setSizeMax(v); });
    readRange(
        element, "accessed", true, [&](std::uint64_t v) { f.setAccessedMin(v); },
        [&](std::uint64_t v) { f.setAccessedMax(v); });
    readRange(
        element, "modified", true, [&](std::uint64_t v) { f.setModifiedMin(v); },
        [&](std::uint64_t v) { f.setModifiedMax(v); });
    readRange(
        element, "created", true, [&](std::uint64_t v) { f.setCreatedMin(v); },
        [&](std::uint64_t v) { f.setCreatedMax(v); });
    for (const TiXmlElement* pattern = element.FirstChildElement(kPatternElement); pattern;
         pattern = pattern->NextSiblingElement(kPatternElement)) {
        const char* type = pattern->Attribute("type");
        const char* expression = pattern->Attribute("expression");
        // Both attributes must be present, though an empty expression is accepted; combinePatterns
        // skips an empty wildcard.
        if (!type || !expression) {
            syntaxError();
        }
        if (std::strcmp(type, "wildcard") == 0) {
            f.insertPattern(expression, kWildcardPattern, -1);
        } else if (std::strcmp(type, "regex") == 0) {
            f.insertPattern(expression, kRegexPattern, -1);
        } else {
            syntaxError();
        }
    }
}

vanto::P<IIncExcListGenerator> readList(const TiXmlElement& element) {
    const vanto::P<IGenerator> generator = createGenerator(kIncExcListGenerator);
    vanto::P<IIncExcListGenerator> list(dynamic_cast<IIncExcListGenerator*>(generator.get()));
    if (const char* id = element.Attribute("id")) {
        list->setId(id);
    }
    for (const TiXmlElement* child = element.FirstChildElement(kRuleElement); child;
         child = child->NextSiblingElement(kRuleElement)) {
        const vanto::P<IIncExcListRule> rule = list->createRule();
        // The rule is filled before it is inserted, so one that raises while being read never
        // reaches the list.
        readRule(*child, *rule);
        list->insertRule(*rule, -1);
    }
    return list;
}

// The document's first element, after parsing the bytes; reason 1 for a parse error or
// another first element than the one named.
const TiXmlElement& firstElement(TiXmlDocument& document, std::string_view bytes,
                                 const char* name) {
    // TinyXML needs text ending in a null character, which a string_view does not promise. The
    // copy may go when this function returns, since the parsed nodes keep their own strings.
    const std::string text(bytes);
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        syntaxError();
    }
    // Skips a leading XML declaration and comments, which are nodes but not elements. The element
    // returned belongs to the caller's document, which must therefore outlive it.
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || std::strcmp(root->Value(), name) != 0) {
        syntaxError();
    }
    return *root;
}

}  // namespace

std::string escapeAttributeValue(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        switch (c) {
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
                escaped += "&apos;";
                break;
            default:
                // Line breaks and tabs become entities, since XML readers may normalise raw ones
                // in attributes to spaces. The cast keeps bytes from 128 up, as in UTF-8 text,
                // from counting as negative and being escaped where char is signed.
                if (static_cast<unsigned char>(c) < 32) {
                    // Six characters and the terminating null fit: a line feed becomes "&#x0A;".
                    char entity[8];
                    std::snprintf(entity, sizeof entity, "&#x%02X;", static_cast<unsigned char>(c));
                    escaped += entity;
                } else {
                    escaped += c;
                }
                break;
        }
    }
    return escaped;
}

std::string writeProjectXml(const IProject& project) {
    std::vector<vanto::P<IIncExcListGenerator>> lists;
    bool newReader = false;
    // The lists are collected before anything is written because readversion stands in the opening
    // tag and depends on all their rules. Generators of another type are left out of the file.
    for (std::int32_t i = 0; i < project.getGeneratorCount(); ++i) {
        const vanto::P<IGenerator> generator = project.getGenerator(i);
        if (generator->getType() != kIncExcListGenerator) {
            continue;
        }
        vanto::P<IIncExcListGenerator> list(dynamic_cast<IIncExcListGenerator*>(generator.get()));
        newReader = newReader || needsNewReader(*list);
        lists.push_back(std::move(list));
    }
    std::string out = "<backupproject " + attribute("fileversion", kFileVersion) + " " +
                      attribute("readversion", newReader ? "1.1" : "1.0") + "\n";
    out += attribute("id", project.getId()) + "\n";
    out += attribute("name", project.getName()) + "\n";
    out += ">\n";
    for (const vanto::P<IIncExcListGenerator>& list : lists) {
        out += "<incexclist\n";
        out += attribute("id", list->getId()) + ">\n";
        for (std::int32_t i = 0; i < list->getRuleCount(); ++i) {
            writeRule(*list->getRule(i), out);
        }
        out += "</incexclist>\n\n";
    }
    out += "</backupproject>\n";
    return out;
}

vanto::P<IProject> readProjectXml(std::string_view bytes) {
    TiXmlDocument document;
    const TiXmlElement& root = firstElement(document, bytes, kRootElement);
    double readVersion = 0;
    // A missing readversion and one that is no number both end as syntax errors. Only this
    // attribute decides whether the file is read; fileversion is not looked at.
    if (root.QueryDoubleAttribute("readversion", &readVersion) != TIXML_SUCCESS) {
        syntaxError();
    }
    if (readVersion > kNewestReadVersion) {
        throw CVersionTooHigh();
    }
    const vanto::P<IGenerator> generator = createGenerator(kProjectGenerator);
    vanto::P<IProject> project(dynamic_cast<IProject*>(generator.get()));
    if (const char* id = root.Attribute("id")) {
        project->setId(id);
    }
    if (const char* name = root.Attribute("name")) {
        project->setName(name);
    }
    for (const TiXmlElement* child = root.FirstChildElement(kListElement); child;
         child = child->NextSiblingElement(kListElement)) {
        const vanto::P<IIncExcListGenerator> list = readList(*child);
        // Appending keeps the lists in file order, which is also the order in which the project's
        // enumeration walks them.
        project->insertGenerator(*list, -1);
    }
    return project;
}

// The text's first element must be the rule itself, with no project or list around it. The list
// only creates the rule; it is returned without being inserted, which is left to the caller.
vanto::P<IIncExcListRule> parseRuleXml(const IIncExcListGenerator& list, std::string_view xml) {
    TiXmlDocument document;
    const TiXmlElement& element = firstElement(document, xml, kRuleElement);
    vanto::P<IIncExcListRule> rule = list.createRule();
    readRule(element, *rule);
    return rule;
}

}  // namespace bckprj
