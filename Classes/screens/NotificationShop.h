#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

/// Lengths of free play the shop sells.
enum class NoElixierType { OneWeek = 1, OneDay = 2, OneHour = 3 };

/// The player's wallet: elixier (what a game costs, at most 5, one refilled every 20 minutes
/// also while the game is not running) and rubine, plus periods of free play. Every change is
/// stored at once and announced with "EventUpdateElixierNumber" or "EventUpdateRubineNumber";
/// a change that cannot be stored is neither made nor announced, and its call gives false.
/// Installed as the director's notification node, its update(dt) runs the refill timer.
/// One per run; main thread only.
class NotificationShop : public engine::Node {
public:
    static constexpr int kMaxElixier = 5;
    static constexpr float kRefillSeconds = 1200;
    static constexpr const char* kPaidRoundKey = "PaidRound";

    /// The wallet, created from the stored values on first use.
    static NotificationShop* getInstance();
    /// Makes the wallet the director's notification node, unless it is already; its refill
    /// timer then runs above every scene.
    static void installAboveScenes();

    virtual float getElixierTime() const { return _elixierTime; }
    virtual void setElixierTime(float seconds) { _elixierTime = seconds; }
    virtual int getElixierNum() const { return _elixierNum; }
    /// Sets the elixier, kept to 0..5.
    virtual bool setElixierNum(int n);
    virtual int getRubineNum() const { return _rubineNum; }
    virtual bool setRubineNum(int n);

    void update(float dt) override;
    /// Until the next refill falls due, or for ever while the elixier is full.
    float secondsUpdateStaysQuiet() const override;

    /// Changes the elixier by n, at most to 5; taking elixier during free play does nothing.
    bool addElixierNum(int n);
    /// Takes the elixier of the round numbered `round` (counted per data folder from 1) and
    /// stores its number in the same commit, so that a kept round that comes back is charged
    /// once however the game was ended. A round paid already takes nothing.
    bool payForRound(int round);
    /// The number of the last round paid for; 0 before the first.
    static int getPaidRound();
    /// Changes the rubine by n, saturating at the ends of int; no lower bound otherwise (the
    /// shop checks prices first).
    bool addRubineNum(int n);
    std::string getElixierNumString() const;
    std::string getRubineNumString() const;
    /// Free time left in its largest unit ("6 D"), the time to the next refill ("19:59", never
    /// more than "20:00"), or "" when the elixier is full.
    std::string getElixierTimeString() const;

    /// True when free play runs or at least one elixier is held.
    bool getEnableStartGame() const;
    bool getIsEnableFree() const;
    /// Free seconds left; 0 or less when the period is over.
    std::int64_t getSavedFreeSecondsRest() const;
    /// Starts free play of the given length, or extends the running period.
    bool addFreeTime(NoElixierType type);

    /// The elixier the stored values and the clock give now, refills since the reference time
    /// included (may exceed 5). Also works out how far the current refill period has run.
    int getSavedElixierNum();
    /// The game is back from the background: the next frame credits the refills due meanwhile.
    void applicationWillEnterForeground() { _isEnterForeground = true; }

    /// Runs `steps`, the wallet's own operations in their order, as one change kept whole:
    /// their writes are committed together, and what they show and announce takes effect
    /// once that is done. False, with the wallet and the store as they were, when a step
    /// gives false or the change cannot be kept. Inside another such change it joins it.
    bool keepWhole(const std::function<bool()>& steps);

private:
    NotificationShop() = default;
    bool init() override;
    void deriveElixierFromStoredTimes();
    /// As addElixierNum; `alongWith` adds its own store writes to the commit of the elixier.
    bool changeElixierNum(int n, const std::function<void()>& alongWith);
    static bool storeElixierNum(int held);
    void showElixierNum(int held);
    void showElixierNum(int held, bool announce);
    bool storeAndShowRubineNum(int held);
    void post(const char* event);

    float _elixierTime = kRefillSeconds;
    int _elixierNum = 0;
    int _rubineNum = 0;
    float _elixierPassedTime = 0;
    bool _isEnterForeground = false;
    // The announcements of the change under way, made once it is kept; null outside one.
    std::vector<const char*>* _heldEvents = nullptr;

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        engine::RefPtr<NotificationShop> _wallet;
    };
    static RunState& run();
};
