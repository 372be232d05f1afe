/*
 * Checks the reference counting of the smart pointers and the interface casts of the object model.
 * Small classes defined here serve as probes: one counts its destructor runs through an outside
 * counter, others answer queryCast with a delegate, a delegate list or a refusal. The pointer
 * tests compare reference counts and that counter after each step, and the cast tests compare
 * which object finally answers.
 */
#include <gtest/gtest.h>

#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {
namespace {

// The virtual base lets a class that derives from both CObject and an interface hold a single
// IBase, which keeps its conversion to IBase* unambiguous.
class IShape : public virtual IBase {
public:
    virtual int corners() const = 0;
};

class IColored : public virtual IBase {
public:
    virtual int color() const = 0;
};

class ILabelled : public virtual IBase {
public:
    virtual int label() const = 0;
};

// Counts destructor runs; optionally takes and drops references to itself while dying.
class CCounted : public CObject, public IShape {
public:
    // The counter is borrowed and written in the destructor, so it must outlive the object; the
    // tests declare it before their pointers.
    explicit CCounted(int* destroyed, bool touchSelf = false)
        : m_destroyed(destroyed), m_touchSelf(touchSelf) {}
    // With touchSelf the count rises and falls back again while the object is already dying. If
    // that second fall started another destruction, the counter would end above 1.
    ~CCounted() override {
        if (m_touchSelf) {
            P<CCounted> self(this);  // addRef and release during destruction
            P<CCounted> again = self;
        }
        ++*m_destroyed;
    }
    int corners() const override { return 4; }

    // An owning link: destroying this object also releases the next one.
    P<CCounted> next;

private:
    int* m_destroyed;
    bool m_touchSelf;
};

class CColored : public CObject, public IColored {
public:
    int color() const override { return 7; }
};

// Offers IColored through a named delegate instead of itself.
class CForwarding : public CObject, public IShape {
public:
    int corners() const override { return 3; }
    // For other types the delegate is left as it was, and true lets the object answer for itself,
    // which is how IShape is still found.
    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override {
        if (type == typeid(IColored)) {
            delegate = m_target.get();
        }
        return true;
    }

private:
    P<CColored> m_target = newObject<CColored>();
};

// Refuses IShape although it implements it, and offers ILabelled through a delegate list.
class CRefusing : public CObject, public IShape {
public:
    int corners() const override { return 5; }
    // Returning false turns the request down even though the object has the interface. The list is
    // set for any type, so ILabelled can be found through it.
    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override {
        delegates = &m_node;
        return type != typeid(IShape);
    }

private:
    class CLabel : public CObject, public ILabelled {
    public:
        int label() const override { return 11; }
    };
    // Must stay declared before m_node, which is initialised from it; members are initialised in
    // declaration order.
    P<CLabel> m_label = newObject<CLabel>();
    CDelegateNode m_node{m_label.get(), nullptr};
};

TEST(ObjectModel, LastReleaseDestroysOnceEvenWhenTheDestructorTouchesItself) {
    int destroyed = 0;
    {
        P<CCounted> object = newObject<CCounted>(&destroyed, true);
        EXPECT_EQ(object->getRefCount(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, AssignmentReferencesTheNewTargetBeforeReleasingTheOld) {
    int destroyed = 0;
    P<CCounted> p = newObject<CCounted>(&destroyed);
    P<CCounted>& alias = p;
    // Releasing before referencing would drop the count from 1 to 0 and destroy the object that is
    // being assigned.
    p = alias;  // self-assignment
    EXPECT_EQ(p->getRefCount(), 1);
    EXPECT_EQ(destroyed, 0);

    // The new target is kept alive only by the old one.
    p->next = newObject<CCounted>(&destroyed);
    CCounted* second = p->next.get();
    // The right-hand side lives inside the object that p is about to release. The second object
    // goes to count 2 first, then the first object dies and its next is released, which leaves 1.
    p = p->next;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(p.get(), second);
    EXPECT_EQ(p->getRefCount(), 1);

    // A raw pointer carries no reference of its own, so p must again take the new one before it
    // drops the old.
    p = p.get();  // raw self-assignment
    EXPECT_EQ(p->getRefCount(), 1);
}

TEST(ObjectModel, MovesLeaveTheSourceNullAndTheCountUnchanged) {
    int destroyed = 0;
    P<CCounted> source = newObject<CCounted>(&destroyed);
    // Kept to read the count after the owning pointers have been emptied; it holds no reference.
    CCounted* raw = source.get();
    P<CCounted> moved(std::move(source));
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(moved->getRefCount(), 1);

    P<IShape> asInterface(std::move(moved));
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(raw->getRefCount(), 1);

    P<IShape> target = newObject<CCounted>(&destroyed);
    target = std::move(asInterface);  // releases the old target
    // The one destroyed is the object that target held before, not the moved one.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(raw->getRefCount(), 1);

    target = std::move(target);  // self-move keeps the target
    EXPECT_EQ(target.get(), static_cast<IShape*>(raw));
    EXPECT_EQ(raw->getRefCount(), 1);
}

TEST(ObjectModel, CopiesAndSwapCountReferences) {
    int destroyed = 0;
    P<CCounted> a = newObject<CCounted>(&destroyed);
    P<CCounted> b = newObject<CCounted>(&destroyed);
    {
        // A pointer to const counts as a full owner and gives its reference back at the end of the
        // block.
        PC<CCounted> constant = a;
        EXPECT_EQ(a->getRefCount(), 2);
    }
    EXPECT_EQ(a->getRefCount(), 1);
    CCounted* rawA = a.get();
    // The two pointers trade targets without touching either count.
    a.swap(b);
    EXPECT_EQ(b.get(), rawA);
    EXPECT_EQ(rawA->getRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

// The flag decides whether a reference is taken. The owner and the strong pointer make 2, the copy
// of the strong one makes 3, and the frail pointer and its copy add nothing.
TEST(ObjectModel, StrongFrailPointerKeepsItsTargetAFrailOneDoesNot) {
    int destroyed = 0;
    P<CCounted> owner = newObject<CCounted>(&destroyed);
    {
        PFrail<CCounted> strong(owner.get(), true);
        PFrail<CCounted> frail(owner.get(), false);
        EXPECT_EQ(owner->getRefCount(), 2);
        PFrail<CCounted> strongCopy = strong;
        PFrail<CCounted> frailCopy = frail;
        EXPECT_EQ(owner->getRefCount(), 3);
        EXPECT_TRUE(strongCopy.holdsReference());
        EXPECT_FALSE(frailCopy.holdsReference());
    }
    EXPECT_EQ(owner->getRefCount(), 1);

    // After the owner lets go, this is the last reference, so the object dies only when the
    // pointer is overwritten with an empty one.
    PFrail<CCounted> survivor(owner.get(), true);
    owner = nullptr;
    EXPECT_EQ(destroyed, 0);
    survivor = PFrail<CCounted>();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, ToStringNamesTheDynamicClass) {
    int destroyed = 0;
    // Asked through the interface, the object still names its own class. The expected text
    // contains the namespaces, so moving or renaming the class changes it.
    P<IShape> shape = newObject<CCounted>(&destroyed);
    EXPECT_EQ(shape->toString().toStdString(),
              "class vanto::(anonymous namespace)::CCounted object");
    EXPECT_EQ(readableTypeName(typeid(int)), "int");
}

TEST(InterfaceCast, FindsImplementedInterfacesDelegatesAndRefusals) {
    P<CColored> colored = newObject<CColored>();
    EXPECT_EQ(interfaceCast<IColored>(colored)->color(), 7);
    // An interface that the object lacks gives null and no error, and so does a null input.
    EXPECT_EQ(interfaceCast<IShape>(colored), nullptr);
    EXPECT_EQ(interfaceCast<IShape>(static_cast<const IBase*>(nullptr)), nullptr);

    P<CForwarding> forwarding = newObject<CForwarding>();
    // CForwarding does not implement IColored, so the 7 comes from its delegate; with following
    // switched off the result is null.
    EXPECT_EQ(interfaceCast<IColored>(forwarding)->color(), 7);
    // Without following the named delegate the object itself is asked.
    EXPECT_EQ(interfaceCast<IColored>(forwarding, false), nullptr);
    EXPECT_EQ(interfaceCast<IShape>(forwarding)->corners(), 3);

    P<CRefusing> refusing = newObject<CRefusing>();
    EXPECT_EQ(interfaceCast<IShape>(refusing), nullptr);
    EXPECT_EQ(interfaceCast<ILabelled>(refusing)->label(), 11);
}

TEST(InterfaceCast, StrictCastRaisesCastErrorNamingBothTypes) {
    // Null passes through without an error, which is raised only for an existing object that lacks
    // the interface.
    EXPECT_EQ(strictCast<IShape>(static_cast<const IBase*>(nullptr)), nullptr);
    P<CColored> colored = newObject<CColored>();
    EXPECT_EQ(strictCast<IBase>(colored), static_cast<IBase*>(colored.get()));
    try {
        strictCast<IShape>(colored);
        FAIL() << "no error";
    } catch (const CCastError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "Cast error");
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Error casting a 'class vanto::(anonymous namespace)::CColored' object to "
                  "'class vanto::(anonymous namespace)::IShape'.");
        EXPECT_STREQ(error.what(), error.getMessage().toStdString().c_str());
        // The copy is a counted object of its own, starting at one reference. It keeps the title
        // but is a plain CException, so a handler for CCastError would not match it.
        P<CException> kept = error.clone();
        EXPECT_EQ(kept->getRefCount(), 1);
        EXPECT_EQ(kept->getTitle().toStdString(), "Cast error");
        EXPECT_EQ(typeid(*kept), typeid(CException));
    }
}

}  // namespace
}  // namespace vanto
