#pragma once
// The exceptions of the disc file-system code. They carry no text and no code: the class alone
// says what went wrong, and every catcher decides by class. They are thrown by value and caught
// by reference to `fs::CException`.
//
// The two "invalid ICB location" exceptions of the file classes are nested in those classes
// (fs::udf::CFileBase<...>::CInvalidICBLocation) and derive from `fs::CException` as well.

namespace fs {

// Base of the family; also thrown by itself for a generic failure of a file-system operation
// (a layout that cannot be finished, a seek outside the file, a missing descriptor buffer).
class CException {
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException();
};

// Data read from the medium or from a built image contradicts the format.
class CFilesystemCorrupt : public CException {
public:
    ~CFilesystemCorrupt() override;
};

// The request is valid in the format but not provided by this implementation.
class CUnsupported : public CException {
public:
    ~CUnsupported() override;
};

// A layout area or the partition has no room left for what must be placed.
class CNotEnoughSpace : public CException {
public:
    ~CNotEnoughSpace() override;
};

}  // namespace fs
