#pragma once

/// A panel that the back key closes as its own close button does (the shop, the
/// elixier-empty tip).
class ClosablePanel {
public:
    virtual ~ClosablePanel() = default;
    virtual void closedBtnClicked() = 0;
};
