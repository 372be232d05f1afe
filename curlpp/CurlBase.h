#pragma once

#include <memory>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

typedef void CURL;

namespace curlpp {

// An object that works on one libcurl easy handle.
class ICURLBase : public virtual vanto::IBase {
public:
    virtual CURL* getHandle() const = 0;
};

// Owns one libcurl easy handle for its whole life; libcurl is initialised before the handle is
// made. Raises CURLException "Failed to initilize Curl" (code 2) when libcurl gives no handle.
// The handle belongs to one thread at a time.
class CURLBase : public vanto::CObject, public ICURLBase {
public:
    CURLBase();
    ~CURLBase() override;

    CURL* getHandle() const override { return m_handle.get(); }
    // Every option back to libcurl's default.
    virtual void reset();
    // The text's UTF-8 bytes %-escaped by libcurl (everything but letters, digits and "-._~").
    vanto::String escape(const vanto::String& text) const;

private:
    struct HandleDeleter {
        void operator()(CURL* handle) const;
    };
    std::unique_ptr<CURL, HandleDeleter> m_handle;
};

}  // namespace curlpp
