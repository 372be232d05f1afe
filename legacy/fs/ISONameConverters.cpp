/*
 * Turns node names into the identifiers of a volume and keeps them unique within one converter. A
 * name is cut to the rule's lengths, its characters are mapped, and a counter is worked in if the
 * result is already taken. The outcome is cached by key, so queries for its length, bytes and
 * string agree. Mapping must come before the counter, because character 1 then serves as the
 * counter's placeholder. The templates at the top are shared by the char rules and the UTF-16
 * ones, which keep separate caches. The null rule skips all this and answers with one fixed name.
 */
#include "legacy/fs/ISONameConverters.h"

#include <algorithm>
#include <cstring>
#include <utility>

using Level1 = CISOFilesystem::CISOLevel1NameConverter;
using Level2 = CISOFilesystem::CISOLevel2NameConverter;
using Romeo = CISOFilesystem::CISORomeoNameConverter;
using Joliet = CISOFilesystem::CISOJolietNameConverter;

namespace {

// The type of c is not deduced from the argument, so a plain '.' can be passed for char and
// char16_t strings alike.
template <class S>
size_t lastOf(const S& s, typename S::value_type c) {
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == c) {
            return i;
        }
    }
    return S::npos;
}

// A file name split at its last '.': the extension keeps its dot and is empty without one.
// The name is a node's own name: '\' and ':' are characters of it like any other, never the
// separators of a path or a drive, and are mapped or kept by the rule's character set.
template <class S>
std::pair<S, S> splitFileName(const S& name) {
    // "a.tar.gz" gives "a.tar" and ".gz"; ".profile" gives an empty base and ".profile".
    const size_t dot = lastOf(name, '.');
    if (dot == S::npos) {
        return {name, S()};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

// An identifier split into its base (before the last '.', or before the last ';' without a dot)
// and its extension (from the last '.' up to a later ';').
template <class S>
std::pair<S, S> splitIdentifier(const S& id) {
    // "NAME.TXT;1" gives "NAME" and ".TXT", "NAME;1" gives "NAME" and nothing. The version is in
    // neither part, so a caller that rebuilds the identifier must add it again.
    const size_t dot = lastOf(id, '.');
    const size_t semi = lastOf(id, ';');
    if (dot == S::npos) {
        return {semi == S::npos ? id : id.substr(0, semi), S()};
    }
    const size_t extEnd = (semi != S::npos && semi > dot) ? semi : id.size();
    return {id.substr(0, dot), id.substr(dot, extEnd - dot)};
}

// Widens ASCII text one character at a time, which lets the templates write "." and ";1" for
// either string type.
template <class S>
S literal(const char* text) {
    S out;
    for (; *text; ++text) {
        out.push_back(static_cast<typename S::value_type>(static_cast<unsigned char>(*text)));
    }
    return out;
}

constexpr bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// The char overloads let head and addPlaceholderT compile for single-byte strings, where their
// pair handling then does nothing.
constexpr bool isHighSurrogate(char) {
    return false;
}
constexpr bool isLowSurrogate(char) {
    return false;
}

// The first count characters of s; a UTF-16 pair is never cut in half.
template <class S>
S head(const S& s, int32_t count) {
    // A negative count is taken as 0. If the cut would fall between the halves of a pair, the
    // first half goes too: count 2 on "A" plus a pair leaves "A".
    size_t n = std::min(s.size(), static_cast<size_t>(std::max(count, 0)));
    if (n > 0 && n < s.size() && isHighSurrogate(s[n - 1])) {
        --n;
    }
    return s.substr(0, n);
}

// Writes counter into the placeholders of candidate, last digit rightmost. Counter 1 needs no
// place, so a candidate without placeholders comes out unchanged; this is how the plain name is
// tried first. One place serves 2 to 9 and then 10, shown as "0"; 11 needs two. Spare places
// beyond the digits written become '_': counter 10 in three places reads "_10". False means that
// more placeholders are needed or that the counter has outgrown maxBase.
template <class S>
bool applyCounterT(const S& candidate, uint64_t counter, int32_t maxBase, S& out) {
    using C = typename S::value_type;
    // Character 1 can mark a place because the character mappings here turn it into '_' before a
    // search begins.
    constexpr C placeholder = 1;
    // Places the counter needs: the ceiling of its decimal logarithm.
    int32_t needed = 0;
    // Counter 10 gives needed 1 and counter 11 gives 2. The division test stops power before it
    // would overflow 64 bits, and the value set there forces the failure below.
    for (uint64_t power = 1; power < counter && needed <= maxBase; ++needed) {
        if (power > UINT64_MAX / 10) {
            needed = maxBase + 1;
            break;
        }
        power *= 10;
    }
    if (needed > maxBase) {
        return false;
    }
    const size_t holders =
        static_cast<size_t>(std::count(candidate.begin(), candidate.end(), placeholder));
    if (holders < static_cast<size_t>(needed)) {
        return false;
    }
    // fill holds the digits with the lowest first: counter 42 in two places is stored as '2', '4'.
    S fill(holders, C('_'));
    uint64_t rest = counter;
    for (size_t i = 0; i < holders && i <= static_cast<size_t>(needed); ++i) {
        fill[i] = static_cast<C>('0' + rest % 10);
        rest /= 10;
    }
    out = candidate;
    // Walking the text from the left while taking fill from its end puts the highest digit first.
    size_t next = holders;
    for (C& c : out) {
        if (c == placeholder) {
            c = fill[--next];
        }
    }
    return true;
}

// Adds one placeholder to s: appended while s is shorter than limit, else the last character
// within the limit that is not one becomes one. False when there is no such character.
template <class S>
bool addPlaceholderT(S& s, int32_t limit) {
    using C = typename S::value_type;
    // With limit 8, "NAME" grows by one place, while "LONGNAME" gives up its final E. The next
    // call on the latter gives up the M before it, so places spread from right to left.
    constexpr C placeholder = 1;
    const size_t max = static_cast<size_t>(std::max(limit, 0));
    if (s.size() < max) {
        s.push_back(placeholder);
        return true;
    }
    for (size_t i = max; i-- > 0;) {
        if (s[i] != placeholder) {
            // A UTF-16 pair becomes placeholders as a whole.
            if (isLowSurrogate(s[i]) && i > 0 && isHighSurrogate(s[i - 1])) {
                s[i - 1] = placeholder;
            }
            s[i] = placeholder;
            s.resize(max);
            return true;
        }
    }
    return false;
}

// The name before its version stays within maxFile characters. A name without extension
// keeps its bare dot only where the rule writes one (the ISO levels: "NAME.;1"); where it has
// none, its base may take the whole maxFile.
template <class S>
bool addFilePlaceholderT(S& candidate, int32_t maxBase, int32_t maxExtension, int32_t maxFile,
                         bool addVersion, bool bareDot) {
    // With limits of 8 for the base, 4 for the extension and 12 for the file, "NAME.;1" becomes
    // "NAME", a placeholder and ".;1". The place goes into the base, so the extension survives.
    auto [base, ext] = splitIdentifier(candidate);
    const bool dotless = ext.empty() && !(addVersion && bareDot);
    const S extension = ext.empty() ? (dotless ? S() : literal<S>(".")) : head(ext, maxExtension);
    // A long extension leaves less for the base: with a file limit of 31 and an extension of 20
    // characters, the base may have 11 at most.
    maxBase =
        dotless ? maxFile : std::min(maxBase, maxFile - static_cast<int32_t>(extension.size()));
    if (!addPlaceholderT(base, maxBase)) {
        return false;
    }
    S out = base + extension;
    // splitIdentifier dropped the version, so it is put back behind the new base.
    if (addVersion) {
        out += literal<S>(";1");
    }
    candidate = std::move(out);
    return true;
}

// Replaces characters one for one, so lengths that were cut to a limit before stay within it. The
// version suffix must already be in place for files whose rule adds one.
template <class S, class Map>
void mapCharactersT(S& candidate, int32_t kind, bool addVersion, bool dotsInDirectories, Map map) {
    if (kind == vorx::kNameDirectory) {
        for (auto& c : candidate) {
            if (c != '.' || !dotsInDirectories) {
                c = map(c);
            }
        }
        return;
    }
    // Going backwards, everything up to and including the last ';' is the version and stays. Then
    // the first dot met is the extension's and stays; earlier dots go through map. With the level
    // 1 set, "a.b.c;1" becomes "A_B.C;1". An earlier ';' belongs to the name and is mapped like
    // other characters.
    bool versionPassed = kind != vorx::kNameFile || !addVersion;
    bool dotKept = false;
    for (size_t i = candidate.size(); i-- > 0;) {
        auto& c = candidate[i];
        if (!versionPassed) {
            versionPassed = c == ';';
            continue;
        }
        if (!dotKept && c == '.') {
            dotKept = true;
            continue;
        }
        c = map(c);
    }
}

// Searches the first free identifier for a mapped candidate, resuming where the last search
// for the same candidate ended.
template <class S, class Find, class Add, class Apply>
bool searchFreeT(const S& mapped, std::map<S, std::pair<S, uint64_t>>& resume, Find find,
                 Add addPlaceholder, Apply apply, S& out) {
    // resume remembers the placeholders and the counter last handed out for this mapped name. A
    // third "NAME" thus starts at the second one's counter instead of trying the plain name again.
    S candidate = mapped;
    uint64_t counter = 1;
    if (auto it = resume.find(mapped); it != resume.end()) {
        candidate = it->second.first;
        counter = it->second.second;
    }
    // find fails when counter needs more places than candidate has. The counter is kept across the
    // new placeholder, so after ten names the search goes on with 11. The search gives up when no
    // character is left to replace.
    while (!find(candidate, counter)) {
        if (!addPlaceholder(candidate)) {
            return false;
        }
    }
    if (!apply(candidate, counter, out)) {
        return false;
    }
    resume[mapped] = {std::move(candidate), counter};
    return true;
}

// Raises counter until the finished text is not in used. On false, counter stays at the value that
// did not fit, and searchFreeT retries that same value with one more place. The comparison is
// exact, so texts that differ in case count as different.
template <class S, class Apply>
bool findFreeCounterT(const S& candidate, uint64_t& counter, const std::set<S>& used, Apply apply) {
    S probe;
    while (true) {
        if (!apply(candidate, counter, probe)) {
            return false;
        }
        if (!used.count(probe)) {
            return true;
        }
        ++counter;
    }
}

// True when candidate, the identifier a rule made of name, is name itself with at most the
// rule's version suffix and (for a file without extension) its bare dot added.
template <class S>
bool keepsNameT(const S& name, S candidate, int32_t kind, bool addVersion) {
    // Level 1 makes "README.;1" of "README"; without version and bare dot it equals the name, so
    // the answer is true. "readme" becomes "README.;1" as well and fails the final comparison.
    if (kind == vorx::kNameFile) {
        if (addVersion && candidate.size() >= 2 &&
            candidate.compare(candidate.size() - 2, 2, literal<S>(";1")) == 0) {
            candidate.resize(candidate.size() - 2);
        }
        // A dot that the name itself contains must not be taken for the added one, hence the
        // search in name.
        if (candidate.size() == name.size() + 1 && candidate.back() == '.' &&
            lastOf(name, '.') == S::npos) {
            candidate.pop_back();
        }
    }
    return candidate == name;
}

}  // namespace

// ---- level 1 -------------------------------------------------------------------------------

Level1::CISOLevel1NameConverter(vorx::IManager* engine)
    : CISOLevel1NameConverter(engine, Limits{true, false, 8, 12, 8, 11, 4}) {}

// Extension limits include the dot, because splitFileName leaves it on the extension: a limit of 4
// admits ".TXT".
Level1::CISOLevel1NameConverter(vorx::IManager* engine, const Limits& limits)
    : addVersion_(limits.addVersion),
      dotsInDirectories_(limits.dotsInDirectories),
      maxBaseLength_(limits.maxBase),
      maxFileLength_(limits.maxFile),
      maxDirectoryLength_(limits.maxDirectory),
      maxLabelLength_(limits.maxLabel),
      maxExtensionLength_(limits.maxExtension),
      engine_(vorx::Ref<vorx::IManager>::share(engine)) {}

Level1::~CISOLevel1NameConverter() = default;

// The first request for a key settles its identifier. Later calls with that key get the cached
// one, whatever name or kind they pass. Null means that there was no text or that no free
// identifier could be formed.
const std::string* Level1::identifierFor(const void* key, vorx::IString* name, int32_t kind) {
    if (auto it = nameCache_.find(key); it != nameCache_.end()) {
        return &it->second;
    }
    const char* text = name ? name->GetText() : nullptr;
    if (!text) {
        return nullptr;
    }
    std::string made;
    if (!MakeUniqueName(key, text, made, kind)) {
        return nullptr;
    }
    // The entry exists at this point, as MakeUniqueName stores it before it returns true.
    return &nameCache_.find(key)->second;
}

int32_t Level1::GetNameLength(const void* key, vorx::IString* name, int32_t kind) {
    const std::string* id = identifierFor(key, name, kind);
    return id ? static_cast<int32_t>(id->size()) : -1;
}

// The buffer must hold as many bytes as GetNameLength reports for this key; no closing zero is
// written.
bool Level1::WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) {
    const std::string* id = identifierFor(key, name, kind);
    if (!id || !buffer) {
        return false;
    }
    std::memcpy(buffer, id->data(), id->size());
    return true;
}

vorx::IString* Level1::GetNameString(const void* key, vorx::IString* name, int32_t kind) {
    const std::string* id = identifierFor(key, name, kind);
    if (!id || !engine_) {
        return nullptr;
    }
    return engine_->CreateStringA(id->data(), static_cast<int32_t>(id->size()));
}

vorx::IString* Level1::GetNameStringWithoutVersion(const void* key, vorx::IString* name,
                                                   int32_t kind) {
    const std::string* id = identifierFor(key, name, kind);
    if (!id || !engine_) {
        return nullptr;
    }
    size_t length = id->size();
    // Files alone carry ";1", so directories and labels keep their full length. The bare dot
    // stays: "README.;1" is returned as "README.".
    if (kind == vorx::kNameFile && addVersion_ && length >= 2) {
        length -= 2;
    }
    return engine_->CreateStringA(id->data(), static_cast<int32_t>(length));
}

// Blocks a text without giving it to a key. The text is entered without cutting or mapping, so it
// must be in final form: to hold back "README.TXT;1" under a rule with versions, pass
// "README.TXT". Identifiers already handed out are not affected.
void Level1::ReserveName(vorx::IString* name) {
    const char* text = name ? name->GetText() : nullptr;
    if (!text) {
        return;
    }
    std::string reserved = text;
    if (addVersion_) {
        reserved += ";1";
    }
    usedNames_.insert(std::move(reserved));
}

// Gives a key its own name when the rule would leave it as it is. Calling this for a set of nodes
// before their identifiers are requested lets "README" keep its name even if a "readme" is asked
// for first. False leaves the key open for MakeUniqueName.
bool Level1::ClaimUnchangedName(const void* key, vorx::IString* name, int32_t kind) {
    const char* text = name ? name->GetText() : nullptr;
    if (!text || nameCache_.count(key)) {
        return false;
    }
    const std::string original = text;
    std::string candidate = kind == vorx::kNameFile        ? MakeFileName(original)
                            : kind == vorx::kNameDirectory ? MakeDirectoryName(original)
                                                           : MakeLabel(original);
    MapCharacters(candidate, kind);
    if (!keepsNameT(original, candidate, kind, addVersion_) || usedNames_.count(candidate)) {
        return false;
    }
    nameCache_[key] = candidate;
    usedNames_.insert(std::move(candidate));
    return true;
}

bool Level1::MakeUniqueName(const void* key, const std::string& name, std::string& out,
                            int32_t kind) {
    std::string candidate = kind == vorx::kNameFile        ? MakeFileName(name)
                            : kind == vorx::kNameDirectory ? MakeDirectoryName(name)
                                                           : MakeLabel(name);
    // No character 1 is left after this step, so every placeholder found later was put there by
    // the search.
    MapCharacters(candidate, kind);
    // With a base limit of 8, "longname1.txt" takes "LONGNAME.TXT;1". "longname2.txt" maps to the
    // same text, fails at counter 1, gets a place and ends as "LONGNAM2.TXT;1".
    const bool found = searchFreeT(
        candidate, resume_,
        [this](const std::string& c, uint64_t& counter) { return FindFreeCounter(c, counter); },
        [this, kind](std::string& c) {
            return kind == vorx::kNameFile        ? AddFilePlaceholder(c)
                   : kind == vorx::kNameDirectory ? AddDirectoryPlaceholder(c)
                                                  : AddLabelPlaceholder(c);
        },
        [this](const std::string& c, uint64_t counter, std::string& o) {
            return ApplyCounter(c, counter, o);
        },
        out);
    // Nothing has been stored on failure, so the key stays without an identifier and a later
    // request searches again.
    if (!found) {
        return false;
    }
    nameCache_[key] = out;
    usedNames_.insert(out);
    return true;
}

bool Level1::FindFreeCounter(const std::string& candidate, uint64_t& counter) {
    return findFreeCounterT(
        candidate, counter, usedNames_,
        [this](const std::string& c, uint64_t n, std::string& o) { return ApplyCounter(c, n, o); });
}

// The base limit caps the digits for directories and labels too; their own limits bound the number
// of placeholders.
bool Level1::ApplyCounter(const std::string& candidate, uint64_t counter, std::string& out) {
    return applyCounterT(candidate, counter, maxBaseLength_, out);
}

std::string Level1::MakeFileName(const std::string& name) {
    auto [base, ext] = splitFileName(name);
    std::string out = head(base, maxBaseLength_);
    // The dot is written even without an extension, and AddFilePlaceholder keeps it when it
    // rebuilds the name.
    if (ext.empty()) {
        out += '.';
    } else if (static_cast<int32_t>(ext.size()) > maxExtensionLength_) {
        // A plain cut to four characters would leave ".jpe" and ".mpe", so these two get their
        // usual short forms. The lower-case copy is for the comparison; ".HTML" is simply cut to
        // ".HTM".
        auto lower = ext;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
        if (lower == ".jpeg") {
            out += ".jpg";
        } else if (lower == ".mpeg") {
            out += ".mpg";
        } else {
            out += head(ext, maxExtensionLength_);
        }
    } else {
        out += ext;
    }
    if (addVersion_) {
        out += ";1";
    }
    return out;
}

std::string Level1::MakeDirectoryName(const std::string& name) {
    return head(name, maxDirectoryLength_);
}

std::string Level1::MakeLabel(const std::string& name) {
    return head(name, maxLabelLength_);
}

bool Level1::AddFilePlaceholder(std::string& candidate) {
    return addFilePlaceholderT(candidate, maxBaseLength_, maxExtensionLength_, maxFileLength_,
                               addVersion_, true);
}

bool Level1::AddDirectoryPlaceholder(std::string& candidate) {
    return addPlaceholderT(candidate, maxDirectoryLength_);
}

bool Level1::AddLabelPlaceholder(std::string& candidate) {
    return addPlaceholderT(candidate, maxLabelLength_);
}

void Level1::MapCharacters(std::string& candidate, int32_t kind) {
    mapCharactersT(candidate, kind, addVersion_, dotsInDirectories_,
                   [this](char c) { return MapCharacter(c); });
}

// The byte is made unsigned first, since char may be signed and the tests above 127 would then
// miss.
char Level1::MapCharacter(char c) {
    const unsigned u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == '_') {
        return c;
    }
    if (u >= 'a' && u <= 'z') {
        return static_cast<char>(u - 32);
    }
    // Windows-1252 letters folded to their base letter.
    switch (u) {
        case 131:
            return 'F';
        case 138:
        case 154:
        case 223:
            return 'S';
        case 159:
        case 221:
        case 253:
        case 255:
            return 'Y';
        case 199:
        case 231:
            return 'C';
        case 208:
        case 240:
            return 'D';
        case 209:
        case 241:
            return 'N';
        case 216:
        case 248:
            return 'O';
        default:
            break;
    }
    // These runs include 198 and 230, the AE ligatures, which become a single 'A' so that the
    // length does not change. Signs in between, such as 215 and 247, reach the final '_'.
    if ((u >= 192 && u <= 198) || (u >= 224 && u <= 230)) {
        return 'A';
    }
    if ((u >= 200 && u <= 203) || (u >= 232 && u <= 235)) {
        return 'E';
    }
    if ((u >= 204 && u <= 207) || (u >= 236 && u <= 239)) {
        return 'I';
    }
    if ((u >= 210 && u <= 214) || (u >= 242 && u <= 246)) {
        return 'O';
    }
    if ((u >= 217 && u <= 220) || (u >= 249 && u <= 252)) {
        return 'U';
    }
    return '_';
}

// ---- level 2 and Romeo ---------------------------------------------------------------------

Level2::CISOLevel2NameConverter(vorx::IManager* engine)
    : CISOLevel2NameConverter(engine, Limits{true, false, 30, 31, 31, 32, 30}) {}

Level2::CISOLevel2NameConverter(vorx::IManager* engine, const Limits& limits)
    : CISOLevel1NameConverter(engine, limits) {}

std::string Level2::MakeFileName(const std::string& name) {
    auto [base, ext] = splitFileName(name);
    // ext includes its dot, so whole is the full length without the version.
    const int32_t whole = static_cast<int32_t>(base.size() + ext.size());
    std::string out;
    if (ext.empty()) {
        // One character is held back for the dot, which counts towards the file limit.
        out = head(base, maxFileLength_ - 1) + ".";
    } else if (whole < maxFileLength_) {
        out = base + ext;
    } else {
        // With a file limit of 31, a base of 40 characters and ".html" become 27 characters and
        // ".htm". The base is cut to 27 even if its extension is shorter than four.
        out = head(base, maxFileLength_ - 4) + head(ext, 4);
    }
    if (addVersion_) {
        out += ";1";
    }
    return out;
}

Romeo::CISORomeoNameConverter(vorx::IManager* engine)
    : CISORomeoNameConverter(engine, Limits{false, true, 128, 128, 128, 32, 128}) {}

Romeo::CISORomeoNameConverter(vorx::IManager* engine, const Limits& limits)
    : CISOLevel2NameConverter(engine, limits) {}

char Romeo::MapCharacter(char c) {
    const unsigned u = static_cast<unsigned char>(c);
    // The test for values below 32 also catches 0, which strchr would find as the end of its list.
    if (u < 32 || std::strchr("*/:;?\\", static_cast<int>(u))) {
        return '_';
    }
    // ASCII letters alone are raised; bytes above 127 pass through unchanged, unlike at level 1.
    if (u >= 'a' && u <= 'z') {
        return static_cast<char>(u - 32);
    }
    return c;
}

// ---- Joliet and UDF ------------------------------------------------------------------------

Joliet::CISOJolietNameConverter(vorx::IManager* engine, bool restricted)
    : CISOJolietNameConverter(engine, Limits{true, true, 60, 64, 64, 16, 62}, restricted) {}

Joliet::CISOJolietNameConverter(vorx::IManager* engine, const Limits& limits, bool restricted)
    : CISORomeoNameConverter(engine, limits), restricted_(restricted) {}

Joliet::~CISOJolietNameConverter() = default;

// Works on the wide text and the wide cache; identifiers made by the char methods are not looked
// at here.
const std::u16string* Joliet::identifierForW(const void* key, vorx::IString* name, int32_t kind) {
    if (auto it = nameCacheW_.find(key); it != nameCacheW_.end()) {
        return &it->second;
    }
    const char16_t* text = name ? name->GetWideText() : nullptr;
    if (!text) {
        return nullptr;
    }
    std::u16string made;
    if (!MakeUniqueNameW(key, text, made, kind)) {
        return nullptr;
    }
    return &nameCacheW_.find(key)->second;
}

int32_t Joliet::GetNameLength(const void* key, vorx::IString* name, int32_t kind) {
    const std::u16string* id = identifierForW(key, name, kind);
    // The length is in bytes, two for each UTF-16 unit, while the limits of the rule count units:
    // 64 units report 128.
    return id ? static_cast<int32_t>(id->size() * 2) : -1;
}

bool Joliet::WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) {
    const std::u16string* id = identifierForW(key, name, kind);
    if (!id || !buffer) {
        return false;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    // High byte first, whatever the host's order: 'A' goes out as hex 00 41, and a surrogate pair
    // takes four bytes.
    for (char16_t c : *id) {
        *out++ = static_cast<unsigned char>(c >> 8);
        *out++ = static_cast<unsigned char>(c & 0xFF);
    }
    return true;
}

vorx::IString* Joliet::GetNameString(const void* key, vorx::IString* name, int32_t kind) {
    const std::u16string* id = identifierForW(key, name, kind);
    if (!id || !engine_) {
        return nullptr;
    }
    return engine_->CreateString(id->data(), static_cast<int32_t>(id->size()));
}

vorx::IString* Joliet::GetNameStringWithoutVersion(const void* key, vorx::IString* name,
                                                   int32_t kind) {
    const std::u16string* id = identifierForW(key, name, kind);
    if (!id || !engine_) {
        return nullptr;
    }
    // Counted in UTF-16 units, unlike GetNameLength, so 2 stands for the two characters of ";1".
    size_t length = id->size();
    if (kind == vorx::kNameFile && addVersion_ && length >= 2) {
        length -= 2;
    }
    return engine_->CreateString(id->data(), static_cast<int32_t>(length));
}

// As with the char version, the text is entered unmapped, and case counts: reserving "Readme" does
// not block "README".
void Joliet::ReserveName(vorx::IString* name) {
    const char16_t* text = name ? name->GetWideText() : nullptr;
    if (!text) {
        return;
    }
    std::u16string reserved = text;
    if (addVersion_) {
        reserved += u";1";
    }
    usedNamesW_.insert(std::move(reserved));
}

bool Joliet::ClaimUnchangedName(const void* key, vorx::IString* name, int32_t kind) {
    const char16_t* text = name ? name->GetWideText() : nullptr;
    if (!text || nameCacheW_.count(key)) {
        return false;
    }
    const std::u16string original = text;
    std::u16string candidate = kind == vorx::kNameFile        ? MakeFileNameW(original)
                               : kind == vorx::kNameDirectory ? MakeDirectoryNameW(original)
                                                              : MakeLabelW(original);
    // Case is kept by this mapping, so "readme" can be claimed here although level 1 would change
    // it.
    MapCharactersW(candidate, kind);
    if (!keepsNameT(original, candidate, kind, addVersion_) || usedNamesW_.count(candidate)) {
        return false;
    }
    nameCacheW_[key] = candidate;
    usedNamesW_.insert(std::move(candidate));
    return true;
}

bool Joliet::MakeUniqueNameW(const void* key, const std::u16string& name, std::u16string& out,
                             int32_t kind) {
    std::u16string candidate = kind == vorx::kNameFile        ? MakeFileNameW(name)
                               : kind == vorx::kNameDirectory ? MakeDirectoryNameW(name)
                                                              : MakeLabelW(name);
    MapCharactersW(candidate, kind);
    // The counter starts at 1 for a new text, so the second file called "name" becomes "name2;1":
    // no dot is put before the version.
    const bool found = searchFreeT(
        candidate, resumeW_,
        [this](const std::u16string& c, uint64_t& counter) { return FindFreeCounterW(c, counter); },
        [this, kind](std::u16string& c) {
            return kind == vorx::kNameFile        ? AddFilePlaceholderW(c)
                   : kind == vorx::kNameDirectory ? AddDirectoryPlaceholderW(c)
                                                  : AddLabelPlaceholderW(c);
        },
        [this](const std::u16string& c, uint64_t counter, std::u16string& o) {
            return ApplyCounterW(c, counter, o);
        },
        out);
    if (!found) {
        return false;
    }
    nameCacheW_[key] = out;
    usedNamesW_.insert(out);
    return true;
}

bool Joliet::FindFreeCounterW(const std::u16string& candidate, uint64_t& counter) {
    return findFreeCounterT(candidate, counter, usedNamesW_,
                            [this](const std::u16string& c, uint64_t n, std::u16string& o) {
                                return ApplyCounterW(c, n, o);
                            });
}

bool Joliet::ApplyCounterW(const std::u16string& candidate, uint64_t counter, std::u16string& out) {
    return applyCounterT(candidate, counter, maxBaseLength_, out);
}

std::u16string Joliet::MakeFileNameW(const std::u16string& name) {
    auto [base, ext] = splitFileName(name);
    std::u16string out;
    if (ext.empty()) {
        // No dot is added: the name may take the whole length.
        out = head(base, maxFileLength_);
    } else {
        out = head(base, maxBaseLength_);
        // The base is cut first and the extension gets the rest. With limits of 60 for the base
        // and 64 for the file, a base of 70 and ".txt" give 60 + 4, while a base of 10 leaves 54
        // for a long extension.
        const int32_t room = maxFileLength_ - static_cast<int32_t>(out.size());
        out += head(ext, std::min(maxExtensionLength_, room));
    }
    if (addVersion_) {
        // Readers drop one dot before the version (the bare dot of other makers' "NAME.;1"), so
        // a name that ends in a dot keeps it through a second one.
        if (!out.empty() && out.back() == u'.') {
            // Room for both dots is made by cutting: with a limit of 64, a full name ending in a
            // dot is reduced to 62 characters, and the two dots bring it back to 64.
            if (static_cast<int32_t>(out.size()) >= maxFileLength_) {
                out = head(out, maxFileLength_ - 2) + u'.';
            }
            out += u'.';
        }
        out += u";1";
    }
    return out;
}

std::u16string Joliet::MakeDirectoryNameW(const std::u16string& name) {
    return head(name, maxDirectoryLength_);
}

std::u16string Joliet::MakeLabelW(const std::u16string& name) {
    return head(name, maxLabelLength_);
}

// The false tells the template that this rule writes no bare dot, so a name without extension may
// use the whole file length for its base.
bool Joliet::AddFilePlaceholderW(std::u16string& candidate) {
    return addFilePlaceholderT(candidate, maxBaseLength_, maxExtensionLength_, maxFileLength_,
                               addVersion_, false);
}

bool Joliet::AddDirectoryPlaceholderW(std::u16string& candidate) {
    return addPlaceholderT(candidate, maxDirectoryLength_);
}

bool Joliet::AddLabelPlaceholderW(std::u16string& candidate) {
    return addPlaceholderT(candidate, maxLabelLength_);
}

void Joliet::MapCharactersW(std::u16string& candidate, int32_t kind) {
    mapCharactersT(candidate, kind, addVersion_, dotsInDirectories_,
                   [this](char16_t c) { return MapCharacterW(c); });
}

// Dots and surrogates pass unchanged, so the doubled dot from MakeFileNameW and whole pairs
// survive the mapping.
char16_t Joliet::MapCharacterW(char16_t c) {
    if (c < 32) {
        return u'_';
    }
    switch (c) {
        case u'*':
        case u'/':
        case u':':
        case u';':
        case u'?':
        case u'\\':
            return u'_';
        // These four are replaced under the restricted rule and kept under the plain one.
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return restricted_ ? u'_' : c;
        default:
            return c;
    }
}

CISOFilesystem::CUDFNameConverter::CUDFNameConverter(vorx::IManager* engine)
    : CISOJolietNameConverter(engine, Limits{false, true, 125, 127, 127, 16, 125}, true) {}

// The two exceptions are tested before the Joliet mapping, which would turn both into '_'.
char16_t CISOFilesystem::CUDFNameConverter::MapCharacterW(char16_t c) {
    // UDF names may hold ':' and '\'; only the rest of the restricted set is replaced.
    return (c == u':' || c == u'\\') ? c : CISOJolietNameConverter::MapCharacterW(c);
}

// ---- null rule and factories ---------------------------------------------------------------

namespace {
// Eight characters long; the methods below give that length as a plain 8, so text and number must
// change together.
constexpr char kDummyName[] = "DUMMY123";
}

CISOFilesystem::CISONullNameConverter::CISONullNameConverter(vorx::IManager* engine)
    : engine_(vorx::Ref<vorx::IManager>::share(engine)) {}

// Key, name and kind are ignored, so different nodes get the same identifier and nothing is
// cached.
int32_t CISOFilesystem::CISONullNameConverter::GetNameLength(const void*, vorx::IString*, int32_t) {
    return 8;
}

// Copies eight bytes without the closing zero, matching GetNameLength.
bool CISOFilesystem::CISONullNameConverter::WriteName(const void*, void* buffer, vorx::IString*,
                                                      int32_t) {
    if (!buffer) {
        return false;
    }
    std::memcpy(buffer, kDummyName, 8);
    return true;
}

vorx::IString* CISOFilesystem::CISONullNameConverter::GetNameString(const void*, vorx::IString*,
                                                                    int32_t) {
    return engine_ ? engine_->CreateStringA(kDummyName, 8) : nullptr;
}

CISOFilesystem::CISOJolietNameConverterFactory::CISOJolietNameConverterFactory(
    vorx::IManager* engine)
    : engine_(vorx::Ref<vorx::IManager>::share(engine)) {}

// Each call makes a new converter. Since used names are kept in the converter, identifiers made by
// two of them are not checked against each other.
vorx::INameConverter* CISOFilesystem::CISOJolietNameConverterFactory::CreateNameConverter() {
    return new CISOJolietNameConverter(engine_.get(), false);
}

CISOFilesystem::CISOJolietRestrictedNameConverterFactory::CISOJolietRestrictedNameConverterFactory(
    vorx::IManager* engine)
    : engine_(vorx::Ref<vorx::IManager>::share(engine)) {}

vorx::INameConverter*
CISOFilesystem::CISOJolietRestrictedNameConverterFactory::CreateNameConverter() {
    // The same class as the plain Joliet rule; true adds '"', '<', '>' and '|' to the replaced
    // characters.
    return new CISOJolietNameConverter(engine_.get(), true);
}
