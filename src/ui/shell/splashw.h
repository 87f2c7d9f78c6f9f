#pragma once
// The splash and About window. At start-up it is the splash (title, version,
// logo and notice) and closes itself two seconds later; chosen from the
// About command it shows the notice as the head of scrolling credits and a
// Close button. One shared instance: asking for it returns the open window or
// makes a new one from its design.
#include "ui/shell/scrollingcredits.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class SplashLogo;

class SplashW : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 487;
    static constexpr int kHeight = 255;

    // The open window, or a new one.
    static SplashW *instance();
    // The open window, or null.
    static SplashW *existing();

    // True: the About look with scrolling credits; False: the splash look.
    void ShowCredits(bool show);

    // The two-line notice; the credits header is cut from it at its commas.
    static QString Notice();
    // The credits as designed, lines separated by carriage returns.
    static QString DesignCredits();
    // The About credits: the notice's lines and an empty line, then the design text.
    static QString AboutCredits();

    QLabel *TitleST;
    QLabel *VersionST;
    QTimer *Timer1;
    QPushButton *CloseB;
    SplashLogo *Canvas1;
    ScrollingCreditsCanvas *ScrollingCreditsCanvas1;
    ScrollingCreditTimer *ScrollingCreditTimer1;
    QLabel *CopyrightST;

private:
    explicit SplashW();
    void Timer1_Action();
    void CloseB_Action();
};

// Draws the logo with its mask.
class SplashLogo : public QWidget
{
public:
    explicit SplashLogo(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
