/*
 * Describes where one kind of media file goes: a type, a regular expression over file paths and a
 * destination folder, with the expression and folder held by the base profile. A profile comes
 * either from createDestinationConfiguration, which builds the expression from an extension list,
 * or from a value store through loadFrom; saveTo writes the same four keys back. The type travels
 * as text, turned into a number by parseProfileType and back by profileTypeName, and both throw on
 * what they do not know. Loading does not validate, so a caller asks isValid before relying on a
 * loaded profile.
 */
#include "sync/MediaSync/SyncDestinationConfiguration.h"

#include "sync/FolderSync/RebaseUri.h"
#include "sync/MediaSync/MediaSyncLog.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace MediaSync {

namespace {

// The extensions of the generated profiles, in the order they go into the pattern (duplicates
// belong to the lists).
// 1 entries.
constexpr const char* kDefaultExtensions[] = {
    ".*",
};

// 141 entries.
constexpr const char* kImagesExtensions[] = {
    "jpg",  "jpeg", "jpe", "jfif", "jp2",    "jpc",   "j2c",  "j2k",  "jpx",  "tif",      "tiff",
    "raw",  "dng",  "dcr", "rw2",  "gif",    "giff",  "bmp",  "png",  "svg",  "exif",     "cpt",
    "xcf",  "gbr",  "gpl", "mac",  "pct",    "pdb",   "pdd",  "psd",  "psb",  "pspimage", "psp",
    "ai",   "cdr",  "cmx", "des",  "design", "dwg",   "dwf",  "dxf",  "fh1",  "fh2",      "fh3",
    "fh4",  "fh5",  "fh6", "fh7",  "fh8",    "fh9",   "fh10", "fh11", "sxd",  "odg",      "wmf",
    "3ds",  "pdn",  "cgm", "gbr",  "ger",    "stp",   "ami",  "ani",  "apx",  "brk",      "bw",
    "cal",  "cals", "cbr", "cbz",  "dds",    "exr",   "fpx",  "fxo",  "fxs",  "ico",      "iff",
    "ilbm", "lbm",  "ppm", "pnm",  "pgm",    "pfm",   "pam",  "kdc",  "koa",  "miff",     "msk",
    "pat",  "pcd",  "pcx", "pic",  "pld",    "qti",   "qtif", "rgb",  "rgba", "rgbe",     "sgi",
    "tga",  "bpx",  "icb", "pix",  "thm",    "webp",  "jxr",  "wdp",  "hdp",  "yuv",      "snapdoc",
    "dgn",  "dvg",  "dxf", "emf",  "xar",    "blend", "3d",   "skp",  "crw",  "cr2",      "erf",
    "raf",  "3fr",  "fff", "dcs",  "rwl",    "mef",   "mfw",  "iiq",  "mrw",  "mdc",      "nef",
    "nrw",  "orf",  "pef", "x3f",  "srf",    "arw",   "cs1",  "cs4",  "cs16",
};

// 44 entries.
constexpr const char* kMusicExtensions[] = {
    "aif", "aiff", "aifc", "ief", "snd", "wav", "opus", "asx", "mid", "midi", "rmi",
    "m4a", "aac",  "flac", "fla", "ggf", "ogg", "ape",  "ra",  "ram", "mka",  "wma",
    "wpl", "ac3",  "mp1",  "mp2", "mpa", "mp3", "m3u",  "amr", "pcm", "au",   "pac",
    "ofr", "osq",  "tta",  "wv",  "wvc", "mod", "mpc",  "mp+", "mpp", "shn",  "vqf",
};

// 53 entries.
constexpr const char* kVideosExtensions[] = {
    "aaf",  "3gp",  "asf",  "avchd", "avi", "divx",   "xvid", "flv",  "fla",  "flr",  "f4v",
    "m1v",  "m2v",  "m4v",  "m2p",   "mkv", "mk3d",   "mks",  "mpg",  "mpeg", "mpe",  "mp4",
    "mpv",  "mts",  "m2ts", "m2t",   "mov", "ogv",    "ogm",  "qt",   "rm",   "rmvb", "rv",
    "sol",  "svi",  "swf",  "vob",   "ts",  "vro",    "wmv",  "wrap", "pva",  "pvr",  "3g2",
    "3gpp", "3gp2", "amv",  "avs",   "dv",  "dvr-ms", "tod",  "trp",  "tp",
};

// 66 entries.
constexpr const char* kDocumentsExtensions[] = {
    "csv",  "log",  "chm",   "dbk",  "doc",   "docx", "dot",  "dotx", "epub", "gdoc", "htm",
    "html", "xhtm", "xhtml", "hwp",  "hwpml", "lwp",  "mcw",  "mobi", "mbp",  "msg",  "nb",
    "nbp",  "odm",  "odt",   "ott",  "sxw",   "stw",  "fodt", "uot",  "ods",  "ots",  "sxc",
    "stc",  "uos",  "pages", "pap",  "pda",   "pdax", "pdf",  "pps",  "ppsx", "ppt",  "pptx",
    "pptm", "ppz",  "pot",   "potx", "potm",  "quox", "rpt",  "rtf",  "txt",  "text", "tex",
    "uoml", "wpd",  "wps",   "wpt",  "wrd",   "wrf",  "wri",  "xls",  "xlsx", "xml",  "xslt",
};

// One row of the table that parseProfileType searches by name and profileTypeName by number, so a
// type added here works in both directions.
struct SNamedType {
    std::int32_t type;
    const char* name;
};
constexpr SNamedType kTypeNames[] = {
    {kProfileDefault, "Default"}, {kProfileImages, "Images"},       {kProfileMusic, "Music"},
    {kProfileVideos, "Videos"},   {kProfileDocuments, "Documents"},
};

// Accepts ASCII digits with at least one that is not zero: "8" and "007" pass, while "", "0", "-1"
// and "4 " do not.
bool isPositiveDecimal(const std::u16string& text) {
    if (text.empty()) {
        return false;
    }
    bool nonZero = false;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        // The scan goes on after the first non-zero digit, since a later character can still spoil
        // the text, as in "4x".
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

bool isUsableFolder(const vanto::IURI* uri) {
    return uri && !uri->isEmpty() && uri->isFolder() && !uri->isRelative();
}

}  // namespace

// The spans point into constant arrays with static storage, so callers may keep them. Types are
// matched as whole values, not as bit sets: 3 is not Images plus Music but gets the empty span.
std::span<const char* const> profileExtensions(std::int32_t profileType) {
    switch (profileType) {
        case kProfileDefault:
            return kDefaultExtensions;
        case kProfileImages:
            return kImagesExtensions;
        case kProfileMusic:
            return kMusicExtensions;
        case kProfileVideos:
            return kVideosExtensions;
        case kProfileDocuments:
            return kDocumentsExtensions;
        default:
            return {};
    }
}

// A number is tried first and returned without a look at the type table, so "3" yields 3 although
// no type has that value. "0" does not count as positive and is no name either, so it throws; type
// 0 is reached through "Default".
std::int32_t parseProfileType(const vanto::String& text) {
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    // INT32_MAX, 2147483647, has ten digits, so the length limit lets any 32-bit value through and
    // keeps parseInt64 far from overflow. "4294967296" also has ten digits, fails the range check
    // below, matches no name and ends in the exception.
    if (isPositiveDecimal(units) && units.size() <= 10) {
        const std::int64_t value = vanto::String::parseInt64(text);
        if (value <= INT32_MAX) {
            return static_cast<std::int32_t>(value);
        }
    }
    for (const SNamedType& named : kTypeNames) {
        if (text.toStdString() == named.name && !text.isNull()) {
            return named.type;
        }
    }
    throw vanto::CError(formatLine("Unknown profile type (%s)", {text}));
}

vanto::String profileTypeName(std::int32_t type) {
    for (const SNamedType& named : kTypeNames) {
        if (named.type == type) {
            return vanto::String(named.name);
        }
    }
    throw vanto::CError(formatLine("Unknown profile type (%d)", {type}));
}

vanto::P<ISyncDestinationConfiguration> createDestinationConfiguration(
    std::int32_t profileType, vanto::IURI* destinationFolder) {
    // A relative folder gets past this check, while isValid, and with it saveTo, demands an
    // absolute one.
    if (!destinationFolder || destinationFolder->isEmpty() || !destinationFolder->isFolder()) {
        return nullptr;
    }
    // For Documents this grows to ".*\.(csv|log|...|xslt)$". Entries go in unescaped, which lets
    // the single Default entry ".*" act as an expression: ".*\.(.*)$" matches a path with a dot in
    // it.
    std::string pattern = ".*\\.(";
    bool any = false;
    for (const char* extension : profileExtensions(profileType)) {
        if (!extension || !*extension) {
            continue;
        }
        pattern += extension;
        pattern += '|';
        any = true;
    }
    // Drops the last "|", which would otherwise leave an empty alternative that also matches names
    // ending in a dot. Without an extension there is no "|", and the pop would remove the opening
    // parenthesis.
    if (any) {
        pattern.pop_back();
    }
    pattern += ")$";
    // This text is what remains when the type has no extension list, such as type 3.
    if (pattern == ".*\\.()$") {
        return nullptr;
    }
    return vanto::newObject<CSyncDestinationConfiguration>(vanto::String::fromUTF8Bytes(pattern),
                                                           vanto::P<vanto::IURI>(destinationFolder),
                                                           profileType, 0);
}

CSyncDestinationConfiguration::CSyncDestinationConfiguration()
    : FolderSync::CSyncFileProfile(vanto::String(""), static_cast<vanto::IURI*>(nullptr), 0) {}

CSyncDestinationConfiguration::CSyncDestinationConfiguration(vanto::IValueStore* store,
                                                             vanto::IURI* defaultDestinationFolder)
    : CSyncDestinationConfiguration() {
    // The delegated constructor has already set the default state, so keys missing from the store
    // leave defaults behind. The result is dropped: a null store simply gives the default profile.
    loadFrom(store, defaultDestinationFolder);
}

CSyncDestinationConfiguration::CSyncDestinationConfiguration(
    const vanto::String& pattern, const vanto::P<vanto::IURI>& destinationFolder,
    std::int32_t profileType, std::int32_t options)
    : FolderSync::CSyncFileProfile(pattern, destinationFolder.get(), options),
      m_profileType(profileType) {}

vanto::P<ISyncDestinationConfiguration> CSyncDestinationConfiguration::create(
    vanto::IValueStore* store, vanto::IURI* defaultDestinationFolder) {
    if (!store) {
        return vanto::newObject<CSyncDestinationConfiguration>();
    }
    // The loaded profile is not checked here; a group without a pattern still gives an object,
    // whose isValid is false.
    return vanto::newObject<CSyncDestinationConfiguration>(store, defaultDestinationFolder);
}

bool CSyncDestinationConfiguration::loadFrom(vanto::IValueStore* store,
                                             vanto::IURI* defaultDestinationFolder) {
    if (!store) {
        return false;
    }
    // A missing or empty type keeps the current one, whereas pattern and options below are
    // overwritten in any case. An unknown type throws here, before the pattern or the folder has
    // changed.
    const vanto::String type = store->getString("profileType", vanto::String(""));
    if (!type.isEmpty()) {
        m_profileType = parseProfileType(type);
    }
    const vanto::String pattern = store->getString("allowedFilePathsRegEx", vanto::String(""));
    const std::int32_t options = store->getInt("regExOptions", 0);
    setRegEx(pattern, options);
    const vanto::String folderText = store->getString("destinationFolder", vanto::String(""));
    if (!folderText.isEmpty()) {
        vanto::P<vanto::IURI> folder = parseStoredUri(folderText);
        if (folder->isRelative() && defaultDestinationFolder) {
            folder->resolve(*defaultDestinationFolder);
        }
        setDestination(folder.get());
    }
    // True means that the store was read, not that the profile is usable.
    return true;
}

bool CSyncDestinationConfiguration::saveTo(vanto::IValueStore* store) {
    log(" -> CSyncDestinationConfiguration::saveTo");
    if (!store || !isValid()) {
        log(" -> CSyncDestinationConfiguration::saveTo -> empty store or invalid config");
        return false;
    }
    // The name is looked up before the first write, so a type without a name throws while the
    // store is still untouched.
    const vanto::String typeName = profileTypeName(m_profileType);
    log(formatLine("    -> RegEx: %s\n    -> Options: %d\n    -> Type: %s",
                   {getRegEx(), getRegExOptions(), typeName}));
    store->setString("allowedFilePathsRegEx", getRegEx());
    store->setInt("regExOptions", getRegExOptions());
    store->setString("profileType", typeName);
    const vanto::P<vanto::IURI> folder = getDestination(nullptr);
    const vanto::String folderText = uriText(folder.get());
    log(formatLine("    -> Destination: %s", {folderText}));
    store->setString("destinationFolder", folderText);
    return true;
}

std::int32_t CSyncDestinationConfiguration::getProfileType() {
    return m_profileType;
}

// The type plays no part: a profile of type 3 counts as valid, and saveTo then throws when it asks
// for the name.
bool CSyncDestinationConfiguration::isValid() {
    const vanto::P<vanto::IURI> folder = getDestination(nullptr);
    return isUsableFolder(folder.get()) && !getRegEx().isEmpty();
}

void CSyncDestinationConfiguration::logCurrentSettings() {
    const vanto::P<vanto::IURI> folder = getDestination(nullptr);
    log("CSyncDestinationConfiguration::logCurrentSettings");
    // Logs the number rather than the name, so that a type without a name can be logged without an
    // exception.
    log(formatLine("-> ProfileType: %d", {m_profileType}));
    log(formatLine("-> RegEx: %s", {getRegEx()}));
    log(formatLine("-> RegExOptions: %d", {getRegExOptions()}));
    log(formatLine("-> Destination: %s", {uriText(folder.get(), "<null>")}));
}

void CSyncDestinationConfiguration::updateRootUris(vanto::IURI* oldRoot, vanto::IURI* newRoot) {
    const vanto::P<vanto::IURI> folder = getDestination(nullptr);
    if (!folder || folder->isEmpty() || !oldRoot || oldRoot->isEmpty() || oldRoot->isRelative() ||
        !newRoot || newRoot->isEmpty() || newRoot->isRelative()) {
        return;
    }
    // The result of the rebase is stored without a further check; an empty one makes isValid false
    // from then on.
    const vanto::P<vanto::IURI> moved = FolderSync::rebaseUri(folder.get(), oldRoot, newRoot);
    setDestination(moved.get());
}

// Changes the number alone. The pattern is not rebuilt, so it keeps selecting the files of the
// former type until setRegEx is called.
void CSyncDestinationConfiguration::setProfileType(std::int32_t type) {
    m_profileType = type;
}

}  // namespace MediaSync
