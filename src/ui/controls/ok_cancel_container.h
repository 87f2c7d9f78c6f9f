#pragma once
// A strip of OK, Cancel and Apply along a window's bottom edge: docking it
// grows the window by the strip's height, and each click goes to the
// window's Call_OK_Cancel_Pressed as "OK", "Cancel" or "Apply". Apply is
// hidden until the window shows it.
#include <QPointer>
#include <QWidget>

class QPushButton;
class ModifiedDotWindowClass;

class OK_Cancel_Container : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    // Docks the strip under positionBelow at the bottom of parentW; with
    // shrinkAbove that content gives back the height the window grows by.
    OK_Cancel_Container(QWidget *positionBelow, ModifiedDotWindowClass *parentW, bool shrinkAbove);

    bool mDrawTopLine = true;

    QPushButton *OkB;
    QPushButton *CancelB;
    QPushButton *ApplyB;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressed(const QString &button);
    void followWindow();
    // OK and Cancel keep to the right edge, Apply to the left.
    void placeButtons();

    QPointer<ModifiedDotWindowClass> pParentW;
};
