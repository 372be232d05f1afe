#pragma once
// The suite's engine text: one text kept in its narrow and its UTF-16 form.

#include <atomic>
#include <cstdint>
#include <memory>

#include "vorx/Text.h"

// Code pages the narrow constructor understands. The system code page ("ANSI") is
// Windows-1252; any other number is a code page this system does not have.
enum : int32_t {
    kCodePageAnsi = 0,
    kCodePageWindows1252 = 1252,
    kCodePageUtf8 = 65001,
};

class CString_Impl final : public vorx::IString {
public:
    // length -1: up to the text's 0. A text that gives no UTF-16 character in the code page
    // (invalid there, or an unknown code page) is converted from the system code page; the
    // narrow form keeps the bytes as they were given.
    CString_Impl(const char* text, int32_t codePage, int32_t length);
    // The narrow form is the text in the system code page ('?' where it has no character).
    CString_Impl(const char16_t* text, int32_t length);

    int32_t AddRef() override;
    // 1 while references remain, 0 once the text is destroyed.
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;
    int32_t GetLength() override;
    const char* GetText() override;
    const char16_t* GetWideText() override;

private:
    ~CString_Impl() override = default;
    void allocate(size_t narrowLength, size_t wideLength);

    std::atomic<int32_t> count_{1};
    // One buffer: the narrow bytes and a 0 byte, then the UTF-16 characters and a 0.
    std::unique_ptr<char[]> buffer_;
    char* narrow_ = nullptr;
    char16_t* wide_ = nullptr;
};
