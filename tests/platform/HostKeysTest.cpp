/*
 * Sends Android key codes through HostKeys and checks what a keyboard listener receives: one
 * release without a press for a mapped code, and nothing for an unmapped one.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/testing/Harness.h"
#include "platform/HostKeys.h"

using engine::KeyCode;

TEST(HostKeysTest, TheHostsKeysArriveAsReleasesOfThePlatformsKeys) {
    engine::testing::Harness harness;
    // The bool is true for a press and false for a release, so an unwanted press would show up in
    // the comparison.
    std::vector<std::pair<KeyCode, bool>> seen;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, engine::Event*) { seen.emplace_back(key, true); };
    listener->onKeyReleased = [&](KeyCode key, engine::Event*) { seen.emplace_back(key, false); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    const std::pair<int, KeyCode> keys[] = {
        {4, KeyCode::KEY_BACK},       {82, KeyCode::KEY_MENU},      {19, KeyCode::KEY_DPAD_UP},
        {20, KeyCode::KEY_DPAD_DOWN}, {21, KeyCode::KEY_DPAD_LEFT}, {22, KeyCode::KEY_DPAD_RIGHT},
        {66, KeyCode::KEY_ENTER},     {126, KeyCode::KEY_PLAY},     {23, KeyCode::KEY_DPAD_CENTER},
    };
    for (const auto& [androidCode, key] : keys) {
        seen.clear();
        HostKeys::nativeKeyUp(androidCode);
        EXPECT_EQ(seen, (std::vector<std::pair<KeyCode, bool>>{{key, false}})) << androidCode;
    }
    seen.clear();
    // The list is not cleared between these codes, so an event from a single one of them is enough
    // to fail the check after the loop.
    for (int unmapped : {0, 3, 24, 67, 999, -1}) {
        HostKeys::nativeKeyUp(unmapped);
    }
    EXPECT_TRUE(seen.empty());
}
