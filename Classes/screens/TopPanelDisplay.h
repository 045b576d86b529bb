#pragma once

#include <array>
#include <string>

#include "screens/GameCommonLayer.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

class FireTVController;

/// The wallet bar at the top of the game screen, the main menu and the shop: the elixier
/// button (count and time to the next refill), or, during free play, the free button (free
/// time left), and the rubine button. With the shop enabled the buttons carry a plus sign
/// and open the shop on their page. Redraws on the wallet's events; the timer text runs
/// every second. Main thread only.
class TopPanelDisplay : public GameCommonLayer {
public:
    static constexpr int kRubineTag = 1;
    static constexpr int kElixierTag = 2;

    /// `controller` (not owned, may be null) gets the buttons for its cursor.
    static TopPanelDisplay* create(bool enableShop, FireTVController* controller);
    /// Starts decoding the bar's picture and font picture in the background.
    static void preloadPictures();

    /// Enables or disables the three buttons; disabled ones show their disabled images.
    void setPanelEnable(bool enable);
    void menuCallback(engine::Ref* sender);
    /// Puts the wallet's timer text on the elixier or, during free play, the free button.
    void updateTime(float dt);
    /// Redraws both counts a moment later, once the wallet's change is complete.
    void delayRestNumberLabel();
    /// Shows the free button during free play, else the elixier button with its count.
    void resetElixierNumberLabel(float dt);
    void resetRubineNumberLabel(float dt);
    /// Stretches the bar across the full design width.
    void scaleTopBGFullScreenWidth();
    /// Moves the bar and the buttons into the landscape column.
    void resetHorizontalPosition();

    engine::Sprite* getTopBG() const { return _topBG; }
    engine::Menu* getMenu() const { return _menu; }
    engine::MenuItemSprite* getElixierItem() const { return _elixierItem; }
    engine::MenuItemSprite* getFreeItem() const { return _freeItem; }
    engine::MenuItemSprite* getRubineItem() const { return _rubineItem; }
    /// The labels on a button's normal, selected and disabled images.
    using Labels = std::array<engine::Label*, 3>;
    const Labels& getElixierTimeLabels() const { return _elixierTimeLabel; }
    const Labels& getElixierNumLabels() const { return _elixierNumLabel; }
    const Labels& getRubineNumLabels() const { return _rubineNumLabel; }
    const Labels& getFreeTimeLabels() const { return _freeTimeLabel; }

protected:
    TopPanelDisplay() = default;

private:
    bool initWithShop(bool enableShop, FireTVController* controller);
    engine::MenuItemSprite* createElixierItem(bool plus);
    engine::MenuItemSprite* createRubineItem(bool plus);
    engine::MenuItemSprite* createFreeItem();
    engine::MenuItemSprite* createItem(const std::array<engine::Sprite*, 3>& images, int tag);
    void placeButtons();

    engine::Sprite* _topBG = nullptr;
    Labels _elixierTimeLabel{};
    Labels _elixierNumLabel{};
    Labels _rubineNumLabel{};
    Labels _freeTimeLabel{};
    engine::Menu* _menu = nullptr;
    engine::MenuItemSprite* _freeItem = nullptr;
    engine::MenuItemSprite* _elixierItem = nullptr;
    engine::MenuItemSprite* _rubineItem = nullptr;
    FireTVController* _controller = nullptr;
};
