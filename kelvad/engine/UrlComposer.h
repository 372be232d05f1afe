#pragma once
// Locator texts: scheme://user:password@host:port/path with every part percent-encoded.

#include <cstddef>
#include <string>
#include <string_view>

// The parts of a locator; an empty part is absent. Texts are UTF-8.
struct UrlParts {
    std::string_view scheme;
    std::string_view user;
    std::string_view password;
    std::string_view host;
    std::string_view port;
    std::string_view path;
};

// Scheme, user, password, host and port keep letters, digits, '-', '.' and '_'; the path
// also keeps '/' and ':'. Every other byte becomes "%" and two lower-case hex digits, so a
// non-ASCII character gives one escape per byte. '?', '#', '%' and '\' are escaped in paths
// as well: on this system they are ordinary name characters.
//
// Composition: scheme "://", user, ":" password, "@" (after a user), host, ":" port, "/",
// path. A path that starts with '/' (an absolute local path) gives no second slash, so the
// folder /home/a/ becomes file:///home/a/.
std::string ComposeUrl(const UrlParts& parts);

// The same into a caller's buffer of outSize bytes. Answers the bytes needed including the
// terminating 0. Only when they fit is the text written; a smaller buffer gets an empty text
// (when it has room for the 0) and nothing else. out may be none to ask only for the size.
size_t ComposeUrl(const char* scheme, const char* user, const char* password, const char* host,
                  const char* port, const char* path, char* out, size_t outSize);
