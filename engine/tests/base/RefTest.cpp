/*
 * Pins down the ownership rules of reference-counted objects: who holds a reference, and when the
 * last one goes. A counting class shows the moment of destruction, and the tests move its objects
 * between the autorelease pool, manual retains, smart pointers and the retaining list. The pool
 * and the live count are shared between tests, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {

// Counts live instances so that tests see exactly when an object is freed.
class Counted : public Ref {
public:
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static Counted* create() { return autoreleased(new Counted); }
};
int Counted::alive = 0;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    // An object left in the pool would die during a later test and push that test's live count too
    // low.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

} // namespace

TEST_F(RefTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    Counted* object = Counted::create();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(object));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, RetainedObjectSurvivesTheDrainAndDiesOnLastRelease) {
    Counted* object = Counted::create();
    // Now two references exist, the pool's and this one; the drain takes the first and release()
    // the second.
    object->retain();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Counted::alive, 1);
    object->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, FailedInitialisationDeletesAndReturnsNull) {
    Counted* object = createAutoreleased(new Counted, [](Counted*) { return false; });
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Counted::alive, 0);
    // The failed object never entered the pool, so a later drain cannot release it a second time.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(RefTest, RefPtrHoldsOneReferenceThroughCopiesAndMoves) {
    Counted* object = Counted::create();
    {
        RefPtr<Counted> first(object);
        RefPtr<Counted> second = first;
        // One reference each for the pool, `first` and `second`; the move below hands over the one
        // of `second` without adding any.
        EXPECT_EQ(object->getReferenceCount(), 3u);
        RefPtr<Counted> third = std::move(second);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        const RefPtr<Counted>& itself = first;
        first = itself; // self-assignment keeps the reference
        EXPECT_EQ(object->getReferenceCount(), 3u);
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, VectorRetainsItsElementsAndReleasesOnRemoval) {
    Vector<Counted*> list;
    Counted* a = Counted::create();
    Counted* b = Counted::create();
    list.pushBack(a);
    list.pushBack(b);
    list.pushBack(a);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(list.getIndex(b), 1);

    Vector<Counted*> copy = list;
    // `a` fills two slots in both lists, and each slot holds its own reference: 2 + 2 = 4.
    EXPECT_EQ(a->getReferenceCount(), 4u);
    copy.clear();

    EXPECT_TRUE(list.eraseObject(a)); // the first of the two
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(1), a);
    // Slot 0 is now `b`, and with the copy cleared this was its last reference.
    list.erase(0);
    EXPECT_EQ(Counted::alive, 1);
    list.clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(list.eraseObject(nullptr)); // absent: nothing to erase
}
