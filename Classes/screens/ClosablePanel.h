#pragma once

/// A panel that the back key closes as its own close button does: the shop, and the panels
/// that close the same way.
class ClosablePanel {
public:
    virtual ~ClosablePanel() = default;
    virtual void closedBtnClicked() = 0;
};
