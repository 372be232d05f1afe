/*
 * Extracts in two passes. The first turns the chosen URIs into a flat list of files; the second
 * takes each file through extractionTargetOf for its local path, createInStream for its content,
 * copyToFile for the temporary file and a final rename. A file that fails one of these steps is
 * reported, counted and passed over, while a cancel ends the loop and leaves the files already
 * written in place.
 */
#include "isobrowser/Extraction.h"

#include <fstream>
#include <random>

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "vanto/core/Cast.h"

namespace isobrowser {

namespace {

namespace stdfs = std::filesystem;

// The entry's own name travels with its URI because extractionTargetOf compares it with the last
// name of the path.
struct SCollected {
    vanto::P<vanto::IURI> uri;
    std::u16string name;
};

std::u16string pathTextOf(const vanto::IURI& uri) {
    return uri.getPath().toStdU16String();
}

// Goes depth first and lists files only, so a folder without files below it adds nothing and is
// not created in the target. A null cursor counts as an empty folder.
void collectBelow(vanto::IFileSystem& files, const vanto::IURI& folder,
                  std::vector<SCollected>& out) {
    const auto cursor = files.createFolderContentsCursor(folder);
    while (cursor && cursor->next()) {
        const auto uri = cursor->getUri();
        if (cursor->isFolder()) {
            collectBelow(files, *uri, out);
        } else {
            out.push_back({uri->clone(), cursor->getName().toStdU16String()});
        }
    }
}

// The name lies in the target's own folder, so the later rename stays within one file system. For
// "a.txt" and the number 42 it is ".a.txt.42.part". Each thread has its own generator, so no lock
// is needed.
stdfs::path temporaryBeside(const stdfs::path& file) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return file.parent_path() /
           ("." + file.filename().string() + "." + std::to_string(random() % 1000000000) + ".part");
}

std::u16string u16Of(const std::string& utf8) {
    return vanto::String::fromUTF8(utf8.c_str()).toStdU16String();
}

// Copies in to a new file at part; false (why in error) when reading or writing fails.
bool copyToFile(vanto::IInStream& in, const stdfs::path& part, IExtractionFeedback& feedback,
                std::u16string& error) {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = u"The file \"" + u16Of(part.parent_path().string()) + u"\" cannot be written to.";
        return false;
    }
    std::vector<char> buffer(1 << 20);
    try {
        while (true) {
            const std::int32_t got =
                in.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            // Only the end of the content comes here as 0; a CException from a failed read is
            // caught below and becomes the error text.
            if (got <= 0) {
                break;
            }
            out.write(buffer.data(), got);
            if (!out) {
                error = u"The disk refused the bytes of \"" + u16Of(part.string()) + u"\".";
                return false;
            }
            feedback.written(got);
        }
    } catch (const vanto::CException& failure) {
        error = failure.getMessage().toStdU16String();
        return false;
    }
    // The stream buffers its output, so a full disk may show only when close flushes the rest; the
    // test must come after it.
    out.close();
    if (!out) {
        error = u"The disk refused the bytes of \"" + u16Of(part.string()) + u"\".";
        return false;
    }
    return true;
}

}  // namespace

stdfs::path extractionTargetOf(const stdfs::path& target, const std::u16string& discPath,
                               const std::u16string& name) {
    // The length 2 is needed to get the 0 into the search set, since a string built from the
    // literal alone would end before it.
    if (name.empty() || name == u"." || name == u".." ||
        name.find_first_of(std::u16string(u"/\0", 2)) != std::u16string::npos) {
        return {};
    }
    stdfs::path result = target;
    // Splits the path at each "/": "/docs/a.txt" below "out" gives "docs", then "a.txt", and so
    // "out/docs/a.txt". A doubled slash yields an empty name and is refused.
    size_t start = discPath.starts_with(u'/') ? 1 : 0;
    std::u16string last;
    while (start < discPath.size()) {
        const size_t slash = discPath.find(u'/', start);
        const std::u16string part = discPath.substr(
            start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
        if (part.empty() || part == u"." || part == u".." || part.find(u'\0') != part.npos) {
            return {};
        }
        result /= vanto::String::copyOf(part.c_str()).toUTF8().toStdString();
        last = part;
        if (slash == std::u16string::npos) {
            break;
        }
        start = slash + 1;
    }
    // The path's last name is the entry's own: a name with a "/" in it shows as more names.
    if (last != name) {
        return {};
    }
    // Tests the finished path as text, without touching the disk: "out/docs/a.txt" relative to
    // "out" is "docs/a.txt". A first element of ".." means outside, and an empty result means that
    // no relative path exists, as with different roots.
    const stdfs::path base = target.lexically_normal();
    const stdfs::path inside = result.lexically_normal().lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") {
        return {};
    }
    return result;
}

SExtractionResult extractEntries(pelk2::utils::CPELK& engine, vanto::IFileSystem& files,
                                 const std::vector<vanto::P<vanto::IURI>>& uris,
                                 const stdfs::path& target, IExtractionFeedback& feedback) {
    SExtractionResult result;
    std::vector<SCollected> collected;
    for (const auto& uri : uris) {
        const auto object = uri ? files.createFileObject(*uri) : nullptr;
        if (!object) {
            // A null URI or one without an object is dropped before the count is reported and is
            // not counted as failed.
            continue;
        }
        if (object->isFolder()) {
            collectBelow(files, *object->getUri(), collected);
        } else {
            collected.push_back({object->getUri(), object->getName().toStdU16String()});
        }
    }
    feedback.filesCollected(static_cast<std::int64_t>(collected.size()));
    for (const SCollected& entry : collected) {
        if (feedback.cancelled()) {
            result.cancelled = true;
            break;
        }
        const std::u16string discPath = pathTextOf(*entry.uri);
        const stdfs::path file = extractionTargetOf(target, discPath, entry.name);
        if (file.empty()) {
            feedback.error(u"\"" + discPath +
                           u"\" would be written outside the target folder; "
                           u"it was not extracted.");
            ++result.failed;
            continue;
        }
        const auto object = vanto::P<pelk2::utils::IFileObject>(
            vanto::interfaceCast<pelk2::utils::IFileObject>(files.createFileObject(*entry.uri)));
        vanto::P<vanto::IInStream> in;
        std::u16string why;
        try {
            in = object ? engine.createInStream(object) : nullptr;
        } catch (const vanto::CException& failure) {
            why = failure.getMessage().toStdU16String();
        }
        // Covers both ways to get no stream: a null result, where why is empty and the message
        // ends with a period, and an exception, whose text follows the colon.
        if (!in) {
            feedback.error(u"\"" + discPath + u"\" cannot be read from the image" +
                           (why.empty() ? u"." : u": " + why));
            ++result.failed;
            continue;
        }
        const std::int64_t length = in->getSize();
        std::error_code fsError;
        if (stdfs::exists(file, fsError)) {
            const auto answer = feedback.askReplace(file);
            if (answer == IExtractionFeedback::Replace::no) {
                // A kept file is still begun and reported at its full length, so that the progress
                // moves on as if it had been copied.
                feedback.beginFile(entry.name, length);
                feedback.written(length);
                ++result.kept;
                continue;
            }
            if (answer == IExtractionFeedback::Replace::cancel) {
                result.cancelled = true;
                break;
            }
        }
        feedback.beginFile(entry.name, length);
        // An error here is not tested: without the folder the temporary file cannot be opened, and
        // copyToFile reports that.
        stdfs::create_directories(file.parent_path(), fsError);
        const stdfs::path part = temporaryBeside(file);
        if (!copyToFile(*in, part, feedback, why)) {
            // copyToFile has returned, so its output stream is closed and the partial file can be
            // removed.
            stdfs::remove(part, fsError);
            feedback.error(u"\"" + discPath + u"\" was not extracted: " + why);
            ++result.failed;
            continue;
        }
        // Replaces an existing file only now that the copy is complete. A successful rename clears
        // fsError, so errors left by the calls above do not count.
        stdfs::rename(part, file, fsError);
        if (fsError) {
            stdfs::remove(part, fsError);
            feedback.error(u"\"" + u16Of(file.string()) + u"\" cannot be replaced.");
            ++result.failed;
            continue;
        }
        ++result.written;
    }
    return result;
}

}  // namespace isobrowser
