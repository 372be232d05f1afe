#pragma once
// The errors the authoring module reports through its wizard host: errors of the movie-disc
// engine library, of the embedded movie editor and of the movie player, each made from the
// module's error record, with the user's message in the current language.

#include <cstdint>
#include <string>

#include "kelvad/support/ExceptionBase.h"

namespace med {

// An error of the movie editor or the movie player. Its texts may be null.
class IError {
public:
    virtual void destroy() = 0;
    virtual std::int32_t getCode() const = 0;
    virtual const char* getString() const = 0;
    virtual const char* getWhat() const = 0;
    virtual const char* getXml() const = 0;

protected:
    ~IError() = default;
};

}  // namespace med

namespace kelvat {

// An error record of the movie-disc engine. Done is called last, once everything is copied;
// the record is not touched afterwards. Its texts may be null.
class IMovieDiscErrorRecord {
public:
    virtual void Done() = 0;
    virtual std::int32_t GetCategory() const = 0;
    virtual const char* GetDetail() const = 0;
    virtual const char* GetMessage() const = 0;
    virtual std::int32_t GetCode() const = 0;
    virtual const char* GetXml() const = 0;

protected:
    ~IMovieDiscErrorRecord() = default;
};

// What the module errors add to the program's exception: the record's XML text (the run
// report's element), its detail text, category and code. GetValue("") is the general message
// the host shows; some errors have messages of their own for a context (an operation name).
// Copied by value; raises nothing itself.
class CModuleError : public CExceptionBase {
public:
    const char* GetXml() const override { return m_xmlText.c_str(); }
    const std::string& GetDetail() const { return m_detail; }
    std::int32_t GetCategory() const { return m_category; }
    std::int32_t GetCode() const { return m_code; }

protected:
    CModuleError() = default;
    CModuleError(const CModuleError&) = default;
    CModuleError& operator=(const CModuleError&) = default;
    // Sets the texts from a record's (null stands for empty).
    void SetTexts(const char* detail, const char* message, const char* xml);
    void SetNumbers(std::int32_t category, std::int32_t code) {
        m_category = category;
        m_code = code;
    }
    // The text of the key in the current language (the English text without one) for context.
    void SetLocalized(const std::string& context, const char16_t* key, const char16_t* english);

private:
    std::string m_xmlText;
    std::string m_detail;
    std::int32_t m_category = 0;
    std::int32_t m_code = 0;
};

// An error of the movie-disc engine library. Categories 8 (aborted), 18 (no space) and 11
// (the media framework, by code) have messages of their own, every other error the internal
// one; adding a media file has its own message, reading media information after code 19 too.
class CCindervoxError final : public CModuleError {
public:
    explicit CCindervoxError(IMovieDiscErrorRecord& record);
};

// An error of the embedded movie editor: category is the record's code; the message always
// asks to reinstall the program.
class CMovieEditorError final : public CModuleError {
public:
    explicit CMovieEditorError(med::IError& record);
};

// An error of the movie player, as the movie editor's.
class CMoviePlayerError final : public CModuleError {
public:
    explicit CMoviePlayerError(med::IError& record);
};

}  // namespace kelvat
