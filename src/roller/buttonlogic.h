#pragma once
// What a custom dice button does with the mouse, without pixels: which zone a
// point hits, when a press becomes a push, an arrow push or a drag, and which
// look a style text resolves to. The widget (Button_vl) feeds it positions
// and acts on what it answers.
#include <QRect>
#include <QString>
#include <functional>

namespace ButtonLogic {

constexpr int kArrowZone = 11;    // the counter's arrows: the rightmost 11 pixels
constexpr int kDragDistance = 5;  // a press must move more than this to drag
extern const QString kPictureSeparator; // "*/*\*" between "Picture Button" and the file

bool IsCounter(const QString &styleText);
// The first field of a picture style's text is "Picture Button".
bool IsPictureStyle(const QString &styleText);
// The picture file of a picture style: the second field, as a plain name
// inside its folder (no folder parts), "" when there is none.
QString PictureFileName(const QString &styleText);
// The six looks a style text may name directly (case ignored).
bool IsNamedStyle(const QString &styleText);

// The look a button paints in: a named style as stored; a picture style as
// "Picture Button" while a picture is to be had, else "Style 2"; anything else
// the preferred style when that names a look, else "Style 2".
QString EffectiveStyle(const QString &styleText, bool hasPicture, const QString &preferredStyle);

enum class Arrow { None, Up, Down };

// Which arrow of a counter of that size the point lies on (edges included).
Arrow ArrowAt(int x, int y, int width, int height);
bool InArrowZone(int x, int width);

// The typing field of a counter inside its button, in the parent's coordinates.
QRect CounterFieldRect(const QRect &button);

// The press, release, drag and hover state of one button.
class MouseState
{
public:
    enum class Release { Nothing, Pressed, UpArrow, DownArrow };

    // False for a contextual click, which starts nothing (its place is kept).
    bool Press(int x, int y, int width, int height, bool counter, bool contextual);
    // What the release at (x, y) raises; clears the press and drag-hover flags.
    Release Up(int x, int y, int width, int height, bool counter);
    // True when the move starts a drag (the shared dragging flag is then set).
    bool Drag(int x, int y, bool contextual, bool enableDrag, bool &dragging);
    // Updates the arrow hover flags; true when one changed (a repaint is due).
    bool CheckMouseXY(int x, int y, int width, int height);

    bool mouseIsDown = false;
    bool mouseDownTop = false;
    bool mouseDownBottom = false;
    bool mouseOverTop = false;
    bool mouseOverBottom = false;
    bool dragIsOver = false;
    int startX = 0;
    int startY = 0;
};

} // namespace ButtonLogic
