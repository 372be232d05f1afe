#pragma once

#include <vector>

#include "vanto/core/IBase.h"

namespace vanto::gui {

class IMouseWheelEvent;
class IKeyEvent;

// A singly linked list of event handlers, the way a window offers its mouse-wheel and key
// events. A node holds an object (with a reference when holdsReference is set), a function
// called with its user data and the event, and the next node. Nodes are linked at the head
// and removed with remove; the window clears the list when it is destroyed. A handler may
// remove any node, itself included, while the list is dispatched: a removed node is no longer
// called and is freed once the dispatch ends. GUI thread only.
template <class Event>
struct TEventHandlerNode {
    using Function = void (*)(void* userData, Event& event);

    IBase* object = nullptr;
    bool holdsReference = false;
    Function function = nullptr;
    void* userData = nullptr;
    TEventHandlerNode* next = nullptr;
    bool removed = false;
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
        head = new Node{object, held && object, function, userData, head, false};
        return head;
    }

    // Unlinks and frees the node (after the running dispatch); false when it is not linked.
    bool remove(Node* node) {
        for (Node** link = &head; *link; link = &(*link)->next) {
            if (*link == node) {
                *link = node->next;
                node->removed = true;
                if (m_dispatching > 0) {
                    m_unlinked.push_back(node);
                } else {
                    freeNode(node);
                }
                return true;
            }
        }
        return false;
    }

    // Calls every node from the head on; nodes removed meanwhile are skipped, nodes linked
    // meanwhile (at the head) are not reached.
    void dispatch(Event& event) {
        ++m_dispatching;
        try {
            for (Node* node = head; node; node = node->next) {
                if (!node->removed) {
                    node->function(node->userData, event);
                }
            }
        } catch (...) {
            endDispatch();
            throw;
        }
        endDispatch();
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
    void endDispatch() {
        if (--m_dispatching == 0) {
            for (Node* node : m_unlinked) {
                freeNode(node);
            }
            m_unlinked.clear();
        }
    }

    static void freeNode(Node* node) {
        if (node->holdsReference) {
            node->object->release();
        }
        delete node;
    }

    int m_dispatching = 0;
    std::vector<Node*> m_unlinked;
};

using CMouseWheelHandlerList = TEventHandlerList<IMouseWheelEvent>;
using CKeyHandlerList = TEventHandlerList<IKeyEvent>;

}  // namespace vanto::gui
