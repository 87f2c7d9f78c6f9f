#pragma once
// The custom dice button: one row of the current dice set's Buttons table,
// drawn by the program in one of seven looks. It holds no dice logic: mouse,
// drag and menu input become events for its owner (the dice roller window),
// which answers what the button cannot know (its typing field, picture and
// paint script).
#include "roller/buttonlogic.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Button_vl;
class Counter_EditField;
class QAction;
class QMenu;
class QMimeData;
class ScriptDataClass;
class vl_DataNotifier;

// What a button asks of and tells its owner; an empty entry is an unhandled
// event (no field, no picture, no paint script, the text not written back).
struct Button_vlEvents {
    std::function<void(Button_vl &)> buttonPressed;
    std::function<void(Button_vl &)> pushUpArrow;
    std::function<void(Button_vl &)> pushDownArrow;
    std::function<void(Button_vl &)> startDrag;
    std::function<void(Button_vl &)> mouseEnter;
    std::function<void(Button_vl &)> mouseExit;
    std::function<void(Button_vl &, int x, int y)> mouseMove;
    std::function<Counter_EditField *(Button_vl &)> editFieldAttach;
    std::function<bool(Button_vl &, QString &text)> editFieldEvaluateText;
    std::function<QImage(Button_vl &)> getCustomPicture;
    std::function<std::shared_ptr<ScriptDataClass>(Button_vl &)> getPaintScript;
    // The paint script is about to run on this painter.
    std::function<void(Button_vl &, QPainter &)> paint;
    // Runs the paint script (the script runtime's side).
    std::function<void(Button_vl &, QPainter &, const std::shared_ptr<ScriptDataClass> &)> runPaintScript;
    std::function<void(Button_vl &, QMenu &)> contextualMenuClick;
    std::function<void(Button_vl &, const QString &text, const QVariant &tag)> contextualMenuAction;
    std::function<void(Button_vl &)> displayButtonValueRefresh;
    // An answer addressed to the button came back.
    std::function<void(Button_vl &, const std::shared_ptr<vl_DataNotifier> &token)> dataAvailable;
    // Something was dropped on the button.
    std::function<void(Button_vl &, const QMimeData &data, Qt::KeyboardModifiers modifiers)> dropObject;
};

class Button_vl : public QWidget
{
    Q_OBJECT
public:
    explicit Button_vl(QWidget *parent = nullptr, int index = -1);
    ~Button_vl() override;

    int Index() const { return mIndex; }
    Button_vlEvents events;

    QString Title() const { return mTitle; }
    void setTitle(const QString &title);
    QColor MyColor() const { return mColor; }
    void setMyColor(const QColor &color);
    QString DisplayText() const { return mDisplayText; }
    void setDisplayText(const QString &text);
    // The style text as stored, not the look it resolves to.
    QString Style() const { return mStyle; }
    // Stores the text; "Counter" attaches a typing field (the given one, the
    // button's own, the owner's, or a new one).
    void setStyle(const QString &style, Counter_EditField *field = nullptr);
    // The user chose this item of the button's contextual menu (nil: none):
    // raises the menu action unless the item acted on its own.
    void MenuItemChosen(QAction *chosen);
    // A picture style with its picture (nil empties the style text).
    void setPictureStyle(const QImage &picture, const QString &style);
    QImage MyIcon() const { return mIcon; }
    void setMyIcon(const QImage &icon);
    int IconAlign() const { return mIconAlign; }
    void setIconAlign(int align);
    bool InUse() const { return mInUse; }
    void setInUse(bool inUse) { mInUse = inUse; }
    int TextSize() const { return mTextSize; }
    void setTextSize(int size);
    void SetDefaultTextSize(int size) { mTextSize = size; }
    Counter_EditField *MyEditField() const;
    bool EnableDrag = true;
    int RefreshCount = 0;

    // The look the button paints in (the picture asked for once when missing).
    QString GetStyle();
    const ButtonLogic::MouseState &Mouse() const { return mMouse; }
    void setDragIsOver(bool over);

    void Push();
    // The modifier keys held at the press being delivered: those of the
    // click's own events, which a busy program reads after the keys may have
    // been let go; for a Push, those held now.
    Qt::KeyboardModifiers PressModifiers() const { return mPressModifiers; }
    // Delivers a returned reply token to the owner.
    void SendData(const std::shared_ptr<vl_DataNotifier> &token);
    void CallDisplayButtonValueRefresh();
    void EditField_EvaluateText();
    void Setup_EditField(Counter_EditField *field);
    void ResizeEditField();
    // Centres the field's text, or right-aligns it when it is wider than the
    // field, so the end of a long value stays in view.
    void SetEditFieldAlignment();
    // The field's text changed.
    void EditField_CallTextChange();

    // Draws the whole button (body, caption or paint script, overlays).
    void PaintAll(QPainter &g);
    // The caption in the manner of the button's look.
    void Paint_Caption(QPainter &g);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintBody(QPainter &g, const QString &look);
    void paintAfterCaption(QPainter &g, const QString &look);
    int displayAreaWidth(QPainter &g) const;
    void paintIcon(QPainter &g);

    int mIndex;
    QString mTitle;
    QColor mColor = Qt::white;
    QString mStyle;
    QString mDisplayText;
    QImage mPicture;
    QImage mIcon;
    int mIconAlign = 0;
    bool mInUse = true;
    int mTextSize = 10;
    QPointer<Counter_EditField> mEditField;
    ButtonLogic::MouseState mMouse;
    Qt::KeyboardModifiers mPressModifiers;
    QString mCheckedScriptText;
    bool mScriptAllowed = false;
};
