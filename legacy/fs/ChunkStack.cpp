/*
 * Walks or builds a nested chunk file by keeping one iterator per open level. Entering a chunk
 * pushes its iterator, EndChunk pops it, and each level remembers where its child cursor stands so
 * that a trial move can be undone. Apart from EndChunk and ReleaseAll, the operations need a stack
 * that is not empty.
 */
#include "legacy/fs/ChunkStack.h"

#include <utility>

CChunkStack::CChunkStack(chf::Ref<chf::CChunkFile> file) {
    push(chf::Ref<chf::CChunkIterator>(std::move(file)), 0);
}

CChunkStack::~CChunkStack() {
    // Pops from the top so that each child is released before its parent.
    while (!elements_.empty()) {
        elements_.pop_back();
    }
}

void CChunkStack::push(chf::Ref<chf::CChunkIterator> chunk, int32_t id) {
    Element e;
    e.chunk = std::move(chunk);
    e.id = id;
    elements_.push_back(std::move(e));
}

void CChunkStack::BeginChunk(int32_t id) {
    Element& top = elements_.back();
    // Moving to the end of the content makes the insertion an append.
    top.chunk->moveTo(top.chunk->getSize());
    chf::Ref<chf::CChunkIterator> child = top.chunk->insertChunk(id, 0);
    // The cursor is recorded before push, which may reallocate the vector and leave top dangling.
    top.cursor = top.chunk->getChunkPosition();
    top.onChild = true;
    push(std::move(child), id);
}

void CChunkStack::EndChunk() {
    if (elements_.empty()) {
        return;
    }
    chf::Ref<chf::CChunkIterator> chunk = std::move(elements_.back().chunk);
    // The element is removed before its reference is dropped, so the depth is already right if
    // that release raises an error.
    elements_.pop_back();
    chunk.reset();
}

void CChunkStack::ReleaseAll() {
    while (!elements_.empty()) {
        EndChunk();
    }
}

bool CChunkStack::moveToNextChild() {
    Element& top = elements_.back();
    if (top.chunk->next()) {
        top.cursor = top.chunk->getChunkPosition();
        top.onChild = true;
        return true;
    }
    top.cursor = top.chunk->getPosition();
    top.onChild = false;
    return false;
}

bool CChunkStack::EnterNextChunk() {
    if (!moveToNextChild()) {
        return false;
    }
    chf::CChunkIterator* top = Top();
    const int32_t id = top->getChunkId();
    push(top->openChunk(), id);
    return true;
}

bool CChunkStack::IsCurrentChunk(int32_t id, int32_t limit) {
    Element& top = elements_.back();
    if (top.id != id) {
        return false;
    }
    const int32_t count = ++top.matches[id];
    if (limit != -1 && count > limit) {
        throw CChunkFormatError("a chunk appears more often than its format allows");
    }
    return true;
}

bool CChunkStack::EnterNextChunkWithId(int32_t id) {
    while (EnterNextChunk()) {
        if (TopId() == id) {
            return true;
        }
        // The parent's cursor stays on the child just left, so the next round goes on to its
        // following sibling; children passed over are not revisited.
        EndChunk();
    }
    return false;
}

bool CChunkStack::EnterChunkIfNext(int32_t id) {
    Element& top = elements_.back();
    // Both values are copied because moveToNextChild overwrites them in the element.
    const int64_t cursor = top.cursor;
    const bool onChild = top.onChild;
    if (moveToNextChild() && Top()->getChunkId() == id) {
        push(Top()->openChunk(), id);
        return true;
    }
    Element& same = elements_.back();
    // Undoes the trial move. If the cursor was on a child at position 100, it goes back to 100 and
    // the extra move below selects that same child again.
    same.chunk->moveTo(cursor);
    same.cursor = cursor;
    same.onChild = false;
    if (onChild) {
        // Back onto the child it was on, so that the next move goes past it as before.
        moveToNextChild();
    }
    return false;
}
