#pragma once
// A tree of named block areas. Each area gets its place inside its parent (at a fixed block,
// after a given block or at the first free blocks) and its length from what it contains,
// rounded up to its alignment. Areas keep their contents in block buffers; write callbacks
// attached to them run once every area has its place.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "legacy/fs/BlockBuffer.h"

class CLayoutArea {
public:
    // Receives the blocks of an area that hold data.
    class IOutputSink {
    public:
        virtual ~IOutputSink() = default;
        // The most blocks handed over in one run.
        virtual int64_t GetRunCapacity() = 0;
        virtual void Begin() = 0;
        // count blocks of buffer from bufferBlock on, which are the area's blocks from block on.
        virtual void WriteRun(int64_t block, fs::IBlockBuffer* buffer, int64_t bufferBlock,
                              int64_t count) = 0;
        virtual void End() = 0;
    };

    using WriteCallback = void (*)(CLayoutArea* area, int64_t a, int64_t b, int64_t value,
                                   void* context, int64_t extra);

    // Window areas are given this order: they come before their siblings.
    static constexpr int32_t kWindowOrder = 0x0FFFFFFF;
    // Blocks of a new area buffer, all free from block 0.
    static constexpr int64_t kAreaBlocks = 0x8FFFFFFF;

    // A root area. The name is kept, not copied.
    CLayoutArea(const char* name, int64_t blockSize);
    // A child area; a missing own buffer is made new.
    CLayoutArea(const char* name, int64_t blockSize, int32_t order, bool creationFlag,
                std::unique_ptr<fs::IBlockBuffer> content, std::unique_ptr<fs::IBlockBuffer> own,
                CLayoutArea* parent, bool isWindow);
    ~CLayoutArea();
    CLayoutArea(const CLayoutArea&) = delete;
    CLayoutArea& operator=(const CLayoutArea&) = delete;

    // New children, appended after the last child and owned by this area.
    CLayoutArea* AddChild(const char* name, bool creationFlag, int32_t order);
    CLayoutArea* AddChildWithBuffer(const char* name, bool creationFlag,
                                    std::unique_ptr<fs::IBlockBuffer> buffer, int32_t order);
    // A child that sees this area's blocks [start, start + count) (count -1: kAreaBlocks).
    CLayoutArea* AddWindow(const char* name, bool creationFlag, int64_t start, int64_t count);

    void SetFixedLength(int64_t length) { fixedLength_ = length; }
    void SetFixedStart(int64_t start) { fixedStart_ = start; }
    void SetAlignment(int64_t alignment) { alignment_ = alignment > 0 ? alignment : 1; }
    // Gives the area its start; false when a different start was set or fixed.
    bool SetStart(int64_t start);
    void SetOutputSink(IOutputSink* sink) { sink_ = sink; }

    // The set start, else the fixed start, else -1.
    int64_t GetStart() const;
    // The computed length, else the fixed length, else -1.
    int64_t GetLength() const;

    bool Layout();
    bool Place(int64_t start);
    bool PlaceAfter(int64_t minimum);

    // The lowest first block / the highest end block in use, over this area and its subtree;
    // -1 when nothing is in use.
    int64_t GetFirstUsed();
    int64_t GetEndUsed();

    void AddWriteCallback(int64_t a, int64_t b, int64_t value, int64_t extra, void* context,
                          WriteCallback callback);
    void RunWriteCallbacks();
    void ClearWriteCallbacks();

    // Hands the blocks of [first, first + count) that hold data to the output sink.
    void Write(int64_t first, int64_t count);

    const char* GetName() const { return name_; }
    CLayoutArea* GetParent() const { return parent_; }
    const std::vector<std::unique_ptr<CLayoutArea>>& GetChildren() const { return children_; }
    int32_t GetOrder() const { return order_; }
    int64_t GetBlockSize() const { return blockSize_; }
    int64_t GetAlignment() const { return alignment_; }
    bool IsWindow() const { return isWindow_; }
    bool GetCreationFlag() const { return (state_ & kCreationFlag) != 0; }
    bool IsLaidOut() const { return (state_ & kLengthComputed) != 0; }
    bool IsPlaced() const { return (state_ & kPlaced) != 0; }
    // The blocks the user writes into the area.
    fs::IBlockBuffer* GetContent() const { return content_.get(); }
    // The area's block map: its content and its children mapped in.
    fs::IBlockBuffer* GetBuffer() const { return own_.get(); }
    IOutputSink* GetOutputSink() const { return sink_; }

private:
    enum State : uint32_t {
        kLengthComputed = 0x01,
        kStartSet = 0x02,
        kCreationFlag = 0x04,
        kPlaced = 0x08,
    };
    // A registered callback. Most fit the compact record: block, length and value within 32
    // bits, and the routine (callback, context, extra) one of the few the area has seen; the
    // rest keep their full values in the wide list, which the compact record then indexes.
    struct SWriteCallback {
        int64_t a;
        int64_t b;
        int64_t value;
        int64_t extra;
        void* context;
        WriteCallback callback;
    };
    struct SRoutine {
        WriteCallback callback;
        void* context;
        int64_t extra;
    };
    struct SCompactCallback {
        uint32_t a;
        uint32_t b;
        uint32_t value;
        uint32_t routine;  // index in routines_, or kWideCallback | index in wideCallbacks_
    };
    static constexpr uint32_t kWideCallback = 0x80000000u;

    uint32_t routineIndex(WriteCallback callback, void* context, int64_t extra);

    CLayoutArea* append(std::unique_ptr<CLayoutArea> child);
    bool place(int64_t start, int64_t minimum);
    std::unique_ptr<fs::IBlockBuffer> newBuffer() const;

    const char* name_;
    CLayoutArea* parent_ = nullptr;
    bool isWindow_ = false;
    uint32_t state_ = 0;
    int64_t length_ = 0;
    int64_t start_ = 0;
    int64_t alignment_ = 1;
    int64_t fixedLength_ = -1;
    int64_t fixedStart_ = -1;
    int64_t blockSize_;
    int32_t order_ = 0;
    std::unique_ptr<fs::IBlockBuffer> content_;
    std::unique_ptr<fs::IBlockBuffer> own_;
    IOutputSink* sink_ = nullptr;
    // Deques: a build registers hundreds of thousands, and a vector's growth would hold up to
    // twice their size (three times while it moves them).
    std::deque<SCompactCallback> callbacks_;
    std::deque<SWriteCallback> wideCallbacks_;
    std::vector<SRoutine> routines_;
    // Declared last: children go first, since windows refer to this area's buffers.
    std::vector<std::unique_ptr<CLayoutArea>> children_;
};
