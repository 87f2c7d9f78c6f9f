#pragma once
// What the preference store needs of a window whose placement it keeps: its
// bounds, a way to move and size it, whether its frame can be resized, and
// its own way back onto the screen. The window layer implements it.
#include <QRect>

class PlacementTarget
{
public:
    virtual ~PlacementTarget() = default;

    // Left, top, width and height in pixels, as the window reports them.
    virtual QRect placementBounds() const = 0;
    virtual void setPlacementTop(int top) = 0;
    virtual void setPlacementLeft(int left) = 0;
    virtual void setPlacementWidth(int width) = 0;
    virtual void setPlacementHeight(int height) = 0;

    // No window of the program has a resizable frame in this sense, so a
    // restored record moves a window without resizing it.
    virtual bool placementResizable() const { return false; }
    // Moves a window that the restored position leaves partly off screen
    // back onto its screen.
    virtual void placementStayOnScreen() {}
};
