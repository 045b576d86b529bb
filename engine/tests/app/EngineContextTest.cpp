/*
 * Checks that a nested engine context takes over as the current one with services and states of
 * its own, destroys its states newest first, and gives the place back to the context before it
 * with that one's services untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"

using namespace engine;

namespace {

std::vector<int>& goneStates() {
    static std::vector<int> order;
    return order;
}

// A per-run state that notes when it goes.
template <int N>
struct Noted : ContextState {
    ~Noted() override { goneStates().push_back(N); }
};

void endTheDirector() {
    Director::getInstance()->end();
    Director::getInstance()->mainLoop(0);
}

} // namespace

TEST(EngineContextTest, ANewContextHasItsOwnServicesAndStatesWhichGoNewestFirstWithIt) {
    EngineContext& before = EngineContext::current();
    FileUtils::getInstance()->setWritablePath("/tmp/the-first-run");
    // The list is static and outlives a run of this test, so a repeated run must start it empty.
    goneStates().clear();
    {
        EngineContext run;
        EXPECT_EQ(&EngineContext::current(), &run);
        // The setter was given no final slash but the getter answers with one, so the comparison
        // needs it.
        EXPECT_NE(FileUtils::getInstance()->getWritablePath(), "/tmp/the-first-run/");
        Noted<1>& first = run.state<Noted<1>>();
        run.state<Noted<2>>();
        EXPECT_EQ(&run.state<Noted<1>>(), &first) << "made once";
        endTheDirector();
        EXPECT_TRUE(Director::getInstance()->hasEnded());
    }
    EXPECT_EQ(goneStates(), (std::vector<int>{2, 1}));
    EXPECT_EQ(&EngineContext::current(), &before);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), "/tmp/the-first-run/");

    EngineContext next;
    EXPECT_FALSE(Director::getInstance()->hasEnded()) << "a director that can start again";
}
