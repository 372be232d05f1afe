#include <vector>

#include "vanto/core/URI.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {

namespace {

std::vector<std::string> segmentsOf(const String& path) {
    std::vector<std::string> segments;
    const std::string text = path.toStdString();
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > begin) {
            segments.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return segments;
}

// The new path with the input's leading and trailing "/" kept as they were.
String adjustedPath(const std::string& joined, const String& input) {
    std::string path = joined;
    const std::string given = input.toStdString();
    if (!given.starts_with('/') && path.starts_with('/')) {
        path.erase(0, 1);
    }
    if (given.ends_with('/') && !path.ends_with('/')) {
        path += '/';
    }
    return String::fromUTF8Bytes(path);
}

bool convertible(const IURI& uri) {
    return uri.isScheme(String("wpd")) && !uri.isRelative() && uri.hasFragment() &&
           !uri.getFragment().isEmpty();
}

}  // namespace

String lastPathToken(const IURI& uri) {
    const std::vector<std::string> segments = segmentsOf(uri.getPath());
    return segments.empty() ? String("") : String::fromUTF8Bytes(segments.back());
}

bool isSafePathSegment(const String& name) {
    if (name.isNull() || name.isEmpty() || name == "." || name == "..") {
        return false;
    }
    const std::u16string units = name.toStdU16String();
    return units.find(u'/') == std::u16string::npos && units.find(u'\0') == std::u16string::npos;
}

String CImaging::getObjectDisplayName(const String& objectId, IDeviceConnection& device) {
    if (objectId.isNull() || objectId.isEmpty() || objectId == "/") {
        return objectId;
    }
    try {
        const ObjectFacts facts = device.getFacts(objectId.toStdString());
        String name = objectId;
        if (facts.originalFileName) {
            name = String::fromUTF8Bytes(*facts.originalFileName);
        } else if (facts.name) {
            name = String::fromUTF8Bytes(*facts.name);
        }
        return isSafePathSegment(name) ? name : objectId;
    } catch (const CError&) {
        return objectId;
    }
}

P<IURI> CImaging::toObjectIdUri(const IURI& uri, bool keepInputOnFailure) {
    const P<IURI> start = keepInputOnFailure ? uri.clone() : nullptr;
    if (!convertible(uri)) {
        return start;
    }
    const String path = uri.getPath();
    if (path.isEmpty() || path == "/") {
        return uri.clone();
    }
    try {
        const P<IDeviceConnection> device = openDevice(uri.getFragment(), "could not open device");
        std::string parent = "DEVICE";
        std::string joined;
        for (const std::string& segment : segmentsOf(path)) {
            const std::vector<std::string> children = device->getChildren(parent);
            std::string match;
            for (const std::string& child : children) {
                if (child == segment) {
                    match = child;
                    break;
                }
            }
            if (match.empty()) {
                for (const std::string& child : children) {
                    const String name = getObjectDisplayName(String::fromUTF8Bytes(child), *device);
                    if (name.toStdString() == segment) {
                        match = child;
                        break;
                    }
                }
            }
            if (match.empty()) {
                throw CWpdImagingError(String("path token not found on device"),
                                       String("CWpdImagingError"));
            }
            parent = match;
            joined += "/" + match;
        }
        return makeWpdUri(adjustedPath(joined, path), uri.getFragment());
    } catch (const CError&) {
        return start;
    }
}

P<IURI> CImaging::toNameUri(const IURI& uri, bool keepIdWithoutName) {
    const P<IURI> start = keepIdWithoutName && !uri.isEmpty() ? uri.clone() : nullptr;
    if (!convertible(uri)) {
        return start;
    }
    const String path = uri.getPath();
    if (path.isEmpty() || path == "/") {
        return uri.clone();
    }
    try {
        const P<IDeviceConnection> device = openDevice(uri.getFragment(), "Error creating device");
        std::string joined;
        for (const std::string& segment : segmentsOf(path)) {
            const String id = String::fromUTF8Bytes(segment);
            const String name = getObjectDisplayName(id, *device);
            if (name == id && !keepIdWithoutName) {
                return nullptr;
            }
            joined += "/" + name.toStdString();
        }
        return makeWpdUri(adjustedPath(joined, path), uri.getFragment());
    } catch (const CError&) {
        return start;
    }
}

}  // namespace vanto::imaging::win32
