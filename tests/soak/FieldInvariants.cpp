/*
 * Compares the state of the bubble field with its rules once a frame and collects a line of text
 * for each breach. The rows are checked first, because they fill the list of bubbles already met;
 * the launcher check searches and extends that list, and the waste check searches the result. The
 * counters are compared with those of the previous call and start at zero, so one object has to
 * follow one game from its beginning without skipping frames.
 */
#include "FieldInvariants.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Bubble.h"
#include "BubbleManager.h"
#include "BubblesLine.h"
#include "GamePerferences.h"
#include "screens/GameScene.h"

namespace {

// Bodies are placed in metres and nodes in points. A body at (10, 20) belongs to a bubble at (320,
// 640).
constexpr float kPixelsPerMetre = 32;
// Slot centres are computed in floats from the same formula; anything beyond rounding is a
// bubble out of place.
constexpr float kPlaceTolerance = 0.01f;

std::string where(int row, int index) { return "row " + std::to_string(row) + " slot " + std::to_string(index); }

// Compares each axis by itself, so the tolerance bounds a square around the point and not a
// circle.
bool near(const engine::Vec2& a, const engine::Vec2& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

} // namespace

std::vector<std::string> FieldInvariants::check(const BubbleManager& field, const GameScene& game) {
    _broken.clear();
    _seen.clear();
    checkRows(field);
    checkLauncher(field);
    checkWaste(field);
    checkCounters(field, game);
    checkGameOver(field, game);
    return _broken;
}

void FieldInvariants::fail(std::string what) { _broken.push_back(std::move(what)); }

void FieldInvariants::checkRows(const BubbleManager& field) {
    const auto& lines = field.getBubbleLines();
    // A landing or a new row may add one row too many; the next frame trims it.
    const int limit = GamePerferences::getBubbleTotalLines() + 1;
    _framesOverRowLimit = static_cast<int>(lines.size()) > limit ? _framesOverRowLimit + 1 : 0;
    // With 11 total lines the limit is 12: a list of 13 rows passes for one frame and fails on the
    // second in a row, while 14 rows fail at once. A single frame within the limit resets the
    // count.
    if (_framesOverRowLimit > 1 || static_cast<int>(lines.size()) > limit + 1) {
        fail(std::to_string(lines.size()) + " rows, more than " + std::to_string(limit) + " for " +
             std::to_string(_framesOverRowLimit) + " frames");
    }
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const BubbleLine* line = lines.at(row);
        if (line->getLineIndex() != row || line->getLocalZOrder() != row) {
            fail("row " + std::to_string(row) + " calls itself row " + std::to_string(line->getLineIndex()) + " at z " +
                 std::to_string(line->getLocalZOrder()));
        }
        if (line->getParent() != &field) {
            fail("row " + std::to_string(row) + " is not on the field");
        }
        for (int index = 0; index < BubbleLine::kSlots; ++index) {
            if (const Bubble* bubble = line->getBubbleAtIndex(index)) {
                checkSlot(*line, row, index, *bubble);
            }
        }
    }
}

void FieldInvariants::checkSlot(const BubbleLine& line, int row, int index, const Bubble& bubble) {
    const std::string slot = where(row, index);
    // The search compares addresses, so it finds one bubble held twice and not two bubbles that
    // look alike.
    if (std::find(_seen.begin(), _seen.end(), &bubble) != _seen.end()) {
        fail("the bubble in " + slot + " also sits somewhere else");
    }
    _seen.push_back(&bubble);
    if (bubble.getStatus() != BubbleStatus::Fixed) {
        fail("the bubble in " + slot + " has status " + std::to_string(static_cast<int>(bubble.getStatus())));
    }
    // The row, the index and the parent node are three separate links, and all must agree. If the
    // message names the very slot the bubble was found in, the parent is the link that differs.
    if (bubble.getBubbleLine() != &line || bubble.getBubbleIndex() != index || bubble.getParent() != &line) {
        fail("the bubble in " + slot + " thinks it is in slot " + std::to_string(bubble.getBubbleIndex()) +
             (bubble.getBubbleLine() == &line ? " of this row" : " of another row"));
    }
    const int type = static_cast<int>(bubble.getBubbleType());
    if (type < 0 || type >= kBubbleTypeCount) {
        fail("the bubble in " + slot + " has colour " + std::to_string(type));
    }
    const b2Body* body = bubble.getb2Body();
    if (!body) {
        fail("the bubble in " + slot + " has no physics body");
    } else {
        const b2Vec2 at = body->GetPosition();
        // Unlike the slot centre check below, this one also applies while an action moves the
        // bubble, so the body has to follow it in every frame. The tolerance of 0.05 points is
        // about 0.0016 metres for the body.
        if (!near(engine::Vec2(at.x, at.y) * kPixelsPerMetre, bubble.getPosition(), 0.05f)) {
            fail("the body of the bubble in " + slot + " is not where the bubble is");
        }
    }
    // Shakes and push-downs move a bubble for a while; at rest it is on its slot centre.
    if (bubble.getNumberOfRunningActions() == 0 &&
        !near(bubble.getPosition(), line.getBubblePosAtIndex(index), kPlaceTolerance)) {
        const engine::Vec2 at = bubble.getPosition();
        fail("the bubble in " + slot + " rests at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
             "), off its slot centre");
    }
}

void FieldInvariants::checkLauncher(const BubbleManager& field) {
    const Bubble* waiting = field.getWaitBubble();
    const Bubble* running = field.getRunningBubble();
    const Bubble* next = field.getNextBubble();
    // During a flight the loaded place must be empty. The next bubble may be present or missing
    // then; it is required only between shots.
    if (running && (running->getStatus() != BubbleStatus::Flying || waiting)) {
        fail("a bubble flies with status " + std::to_string(static_cast<int>(running->getStatus())) +
             (waiting ? " while another is loaded" : ""));
    }
    if (!running && (!waiting || !next)) {
        fail("between shots the launcher lacks its loaded or its next bubble");
    }
    // The two values must be opposites, so equality is the error: new rows are allowed exactly
    // when no bubble flies.
    if (field.getEnableCreate() == (running != nullptr)) {
        fail(running ? "a new row may enter during a flight" : "no new row may enter between shots");
    }
    for (const Bubble* bubble : {waiting, next}) {
        if (bubble && bubble->getStatus() != BubbleStatus::Waiting) {
            fail("a launcher bubble has status " + std::to_string(static_cast<int>(bubble->getStatus())));
        }
    }
    // Each bubble is added after its own lookup, so one held in two launcher places is found as
    // well, under the same message. The waste check relies on these entries too.
    for (const Bubble* bubble : {waiting, running, next}) {
        if (bubble && std::find(_seen.begin(), _seen.end(), bubble) != _seen.end()) {
            fail("a launcher bubble also sits in a row");
        }
        if (bubble) {
            _seen.push_back(bubble);
        }
    }
}

void FieldInvariants::checkWaste(const BubbleManager& field) {
    for (const engine::Node* child : field.getWasteLayer()->getChildren()) {
        // Children of the layer that are not bubbles are skipped.
        if (const auto* bubble = dynamic_cast<const Bubble*>(child)) {
            if (bubble->getStatus() != BubbleStatus::Disappearing || bubble->getBubbleLine()) {
                fail("a bubble on its way out is still marked as in play");
            }
            if (std::find(_seen.begin(), _seen.end(), bubble) != _seen.end()) {
                fail("a bubble on its way out is still in play");
            }
        }
    }
}

void FieldInvariants::checkCounters(const BubbleManager& field, const GameScene& game) {
    const int shots = field.getShootTimes() - _shootTimes;
    const int removed = field.getShootBalls() - _shootBalls;
    // With nothing removed, the bounds below leave 0 as the only valid change in score; with three
    // bubbles removed they allow 30 to 36 points.
    const int points = game.getScore() - _score;
    if (shots < 0 || shots > 1) {
        fail("the shot count went from " + std::to_string(_shootTimes) + " to " +
             std::to_string(field.getShootTimes()));
    }
    // 10 points a burst bubble and 12 a dropped one, for the bubbles counted as removed.
    if (removed < 0 || points < 10 * removed || points > 12 * removed) {
        fail(std::to_string(removed) + " bubbles removed for " + std::to_string(points) + " points");
    }
    // Stored even after a failure, so a single wrong jump is reported in one frame and not again
    // in the next.
    _shootTimes = field.getShootTimes();
    _shootBalls = field.getShootBalls();
    _score = game.getScore();
}

void FieldInvariants::checkGameOver(const BubbleManager& field, const GameScene& game) {
    // This counts rows that hold bubbles, not the length of the list, and allows no extra frame.
    // With 11 total lines, a twelfth occupied row must end the game by the time of this check,
    // although the row check still accepts a list of 12.
    if (field.getVisiableLines() > GamePerferences::getBubbleTotalLines() && !game.getGameOver()) {
        fail(std::to_string(field.getVisiableLines()) + " rows hold bubbles and the game goes on");
    }
}
