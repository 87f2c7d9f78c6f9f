#pragma once
// The program's own drawing routines: a vertical gradient stepped in hue,
// saturation and value, captioned button faces (flat and rounded), a
// progress bar with its percentage, the picture of a data object in a table
// cell, and opening an image file. They keep no state. Pictures are QImages
// with an alpha channel; a null image stands for "no picture".
#include "platform/color.h"
#include "platform/folderitem.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

namespace GlobalGraphics {

// Rows from top to one step short of bottom, each a colour built by HSV from
// the running values; a null painter or a height below 1 draws nothing.
void DrawGradientRect(QPainter *g, int x, int y, int width, int height, Color top, Color bottom);
// A button face of width x height, drawn with its corner at (x, y) in a new
// picture; null when the size leaves no picture.
QImage DrawButton(int x, int y, int width, int height, const QString &caption, bool active, Color colour);
// The same face drawn at (x, y) on a surface.
void DrawButton(QPainter *g, int x, int y, int width, int height, const QString &caption, bool active,
                Color colour);
// The face as a pill: corners of 85 % of the height, outlined in frame grey.
void DrawRoundedButton(QPainter *g, int x, int y, int width, int height, const QString &caption, bool active,
                       Color colour);
// A bar done to fraction (0..1) in the colour, the rest white, and the
// percentage as text.
void DrawProgressBar(QPainter *g, int x, int y, int width, int height, double fraction, Color colour);
// The picture of a data object in a table cell: label tag, type name, bars
// in the colour, and a magnifier on the right bar when selected.
QImage DrawEditableObject(const QString &label, const QString &typeName, Color colour, int width, int height,
                          bool selected);
// The file opened as a picture; null for no file or no readable image.
QImage OpenImageFile(const FolderItemPtr &file);

// The colour with its value (HSV) moved by delta, clamped into 0..1.
Color ShiftValue(Color colour, double delta);
// The font and text a caption is drawn with in width pixels: the font's own
// pixel size when the caption fits, else the largest smaller one (not below
// 7 pixels) at which it does; only a caption too wide even then is cut with
// an ellipsis.
struct FittedCaption {
    QFont font;
    QString text;
};
FittedCaption FitCaption(const QFont &font, const QString &caption, int width);
// The caption as DrawButton draws it on a face width pixels wide.
FittedCaption FaceCaption(const QString &caption, int width, bool active);
// The percentage text of a fraction: "50%"; below 0.5 percent "0%".
QString PercentText(double fraction);

} // namespace GlobalGraphics
