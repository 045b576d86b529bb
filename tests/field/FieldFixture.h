#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bubble.h"
#include "BubbleManager.h"
#include "BubblesLine.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "engine/testing/Harness.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"

// A real game screen on a 1080 × 1920 portrait screen, past its countdown, with helpers that
// lay out a field from text: one string a row, a letter a slot (r red, p purple, i pink,
// b blue, y yellow, g green, . empty).
class FieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Common::setRandomSeed(7);
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f); // the countdown
        ASSERT_TRUE(game()->getGameStart());
    }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    BubbleManager* field() const { return SceneManager::sharedSceneManager()->getBubbleManager(); }

    static BubbleType typeOf(char letter) {
        const std::string letters = "rpibyg";
        return static_cast<BubbleType>(letters.find(letter));
    }

    // Takes every bubble out of the rows, leaving the rows themselves.
    void clearField() {
        for (BubbleLine* line : field()->getBubbleLines()) {
            for (int i = 0; i < BubbleLine::kSlots; ++i) {
                if (Bubble* bubble = line->getBubbleAtIndex(i)) {
                    bubble->stopAllActions();
                    line->removeBubbleIndex(i);
                }
            }
        }
    }

    Bubble* place(int row, int index, BubbleType type) {
        Bubble* bubble = Bubble::create(type);
        EXPECT_TRUE(field()->addBubbleToLine(bubble, row, index, false)) << row << "," << index;
        bubble->initB2bodyStatic();
        return bubble;
    }

    void layOut(const std::vector<std::string>& rows) {
        clearField();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t i = 0; i < rows[row].size(); ++i) {
                if (rows[row][i] != '.') {
                    place(static_cast<int>(row), static_cast<int>(i), typeOf(rows[row][i]));
                }
            }
        }
    }

    int bubblesInRows() const {
        int count = 0;
        for (BubbleLine* line : field()->getBubbleLines()) {
            for (int i = 0; i < BubbleLine::kSlots; ++i) {
                count += line->getBubbleAtIndex(i) ? 1 : 0;
            }
        }
        return count;
    }

    engine::testing::Harness harness;
};
