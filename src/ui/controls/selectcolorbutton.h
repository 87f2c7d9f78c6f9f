#pragma once
// A colour swatch with shaded borders: releasing the mouse strictly inside it
// opens the system colour picker at its colour. The owner answers MouseDown
// with True to have the press tracked; without that no picker opens.
#include "platform/color.h"

#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <functional>

class SelectColorButton : public QWidget
{
    Q_OBJECT
public:
    explicit SelectColorButton(QWidget *parent = nullptr);

    Color theColor;
    Color bordercolor;
    Color innerthinborder;
    QPointer<QRadioButton> brother; // selected whenever a colour is chosen
    bool MouseInside = false;

    // The owner's answer to a press; True tracks it (no handler: False).
    std::function<bool(int x, int y)> MouseDown;

    // Redraws the swatch unshaded (black outlines, or grey ones while
    // disabled). Whenever the swatch is disabled, by DisableButton or with
    // the bar or window that holds it, it has the disabled look.
    void RefreshIt();
    // Disables the swatch when True, enables it when False.
    void DisableButton(bool disable);
    // A radio button to select with each chosen colour; null is ignored.
    void SetBrother(QRadioButton *radio);
    // The pressed shading over the outlines.
    void ShadeBorders();
    // Outlines and swatch as the current colours say.
    void DrawConstantElements();

signals:
    void MouseUp(int x, int y);
    void ColorChanged();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool mShaded = false;
    bool mTracking = false;
};
