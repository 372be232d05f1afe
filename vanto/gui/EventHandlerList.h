#pragma once

#include "vanto/core/IBase.h"

namespace vanto::gui {

class IMouseWheelEvent;
class IKeyEvent;

// A singly linked list of event handlers, the way a window offers its mouse-wheel and key
// events. A node holds an object (with a reference when holdsReference is set), a function
// called with its user data and the event, and the next node. Callers link and unlink nodes
// through the list head; the window clears the list when it is destroyed. GUI thread only.
template <class Event>
struct TEventHandlerNode {
    using Function = void (*)(void* userData, Event& event);

    IBase* object = nullptr;
    bool holdsReference = false;
    Function function = nullptr;
    void* userData = nullptr;
    TEventHandlerNode* next = nullptr;
};

template <class Event>
class TEventHandlerList {
public:
    using Node = TEventHandlerNode<Event>;

    TEventHandlerList() = default;
    TEventHandlerList(const TEventHandlerList&) = delete;
    TEventHandlerList& operator=(const TEventHandlerList&) = delete;
    ~TEventHandlerList() { clear(); }

    // Links a new node at the head; the object is referenced when held is set.
    Node* push(IBase* object, bool held, typename Node::Function function, void* userData) {
        if (object && held) {
            object->addRef();
        }
        head = new Node{object, held && object, function, userData, head};
        return head;
    }

    // Unlinks and frees the node; false when it is not in the list.
    bool remove(Node* node) {
        for (Node** link = &head; *link; link = &(*link)->next) {
            if (*link == node) {
                *link = node->next;
                freeNode(node);
                return true;
            }
        }
        return false;
    }

    // Calls every node from the head, reading each successor before the call.
    void dispatch(Event& event) const {
        for (Node* node = head; node;) {
            Node* const next = node->next;
            node->function(node->userData, event);
            node = next;
        }
    }

    // Releases the held objects and frees the nodes from the head on.
    void clear() {
        while (head) {
            Node* const node = head;
            head = node->next;
            freeNode(node);
        }
    }

    Node* head = nullptr;

private:
    static void freeNode(Node* node) {
        if (node->holdsReference) {
            node->object->release();
        }
        delete node;
    }
};

using CMouseWheelHandlerList = TEventHandlerList<IMouseWheelEvent>;
using CKeyHandlerList = TEventHandlerList<IKeyEvent>;

}  // namespace vanto::gui
