#pragma once
// A one-line search box drawn and edited entirely by the program: a text
// well with a search pull-down at its left, the text with its own caret,
// selection and horizontal scrolling, grey placeholder text while empty, and
// a cancel button at its right. Return starts a search; the pull-down opens
// the recent searches or a menu its owner builds.
#include "ui/shell/menubardispatch.h"

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>

class QMenu;
class QMimeData;

class DWSearchField : public QWidget, public MenuHandler
{
    Q_OBJECT
public:
    explicit DWSearchField(QWidget *parent = nullptr);

    bool HasMenu = false;
    bool HasCancelButton = false;
    bool CancelVisible = false;
    bool DrawFocusRing = true;
    bool LiveSearch = false;
    QStringList Searches; // recent searches, newest first, at most 11

    // The owner's answers (unset: False).
    std::function<bool(const QString &text)> BeginSearch; // True: the owner did everything
    std::function<bool()> SearchMenuOpened;               // True: the owner filled the rows
    std::function<bool(QMenu &base)> vl_MakeMenu;          // True: the owner filled a menu
    std::function<bool(const QMimeData *item)> DropObject; // True: handled
    std::function<void(QPainter &g)> Paint;

    QString Text() const { return pText; }
    // Replaces the text (scrolled back to its start), repaints, TextChanged.
    void setText(const QString &text);
    QString SelText() const { return pText.mid(boundedSelStart(), boundedSelLen()); }
    // Replaces the selection, leaving the caret before the inserted text.
    void setSelText(const QString &text);
    int SelStart() const { return pSelStart; }
    int SelLen() const { return pSelLen; }
    void setSelStart(int start);
    void setSelLen(int length);
    QString PlaceHolder() const { return PlaceHolderText; }
    void setPlaceHolder(const QString &text);
    void setFieldEnabled(bool enabled);
    int basePos() const { return BasePos; }
    bool caretShown() const { return privateShowCariot; }
    bool timerRunning() const { return EditTimer.isActive(); }

    // Rows of the row menu ("-" is a separator).
    void AddRow(const QString &text);
    void AddSeparator() { AddRow(QStringLiteral("-")); }
    void DeleteAllRows();
    bool MenuEnabled(int index) const { return MacMenuEnabled.value(index); }
    void setMenuEnabled(int index, bool enabled);
    int LastMenuIndex() const { return int(MenuEntries.size()) - 1; }
    QStringList menuRows() const { return MenuEntries; }
    void AddToHistory(const QString &text);
    void NewSearch(const QString &text);

    // Something was dropped: the owner's DropObject first, else its text
    // replaces the field's. True when taken.
    bool TakeDrop(const QMimeData *item);

    int MaxVisibleChars() const;
    int textRectX() const { return pTextRect_X; }

    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

signals:
    void Action(const QString &row);
    void SearchCancelled();
    void TextChanged(const QString &text);
    void GotFocus();
    void LostFocus();
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    void KeyDown(const QString &key);
    void SelChanged();
    void vl_HandleMenu(QAction *chosen);
    void EnableMenuItems();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The selection as far as it lies inside the text: an assigned selection
    // may reach past the end of a shorter text; whatever reads the text
    // reads it through these.
    int boundedSelStart() const { return std::clamp(pSelStart, 0, int(pText.size())); }
    int boundedSelLen() const { return std::clamp(pSelLen, 0, int(pText.size()) - boundedSelStart()); }
    void UpdateTextRectData();
    bool IsTextClick(int x, int y) const;
    bool IsCancelClick(int x, int y);
    bool IsMenuClick(int x, int y) const;
    void DrawTextString(QPainter &g, const QString &text, const QColor &colour);
    void pSelectWord();
    void ToggleChariot();
    void keyEdit(int code, const QString &text, bool shift, bool &handled, bool &selMoved);
    void menuPress(int x, int y);
    void ShowMenu();
    void CreateStandardSearchMenu();
    void OpenSearchMenu();
    void menuChosen(const QString &text);
    void ParseStandardSearchMenuAction(const QString &text);
    bool inField(int x, int y) const;

    QString pText;
    int pSelStart = 0;
    int pSelLen = 0;
    int BasePos = 0;
    QString PlaceHolderText;
    bool HasFocus = false;
    bool privateShowCariot = false;
    QTimer EditTimer;
    bool OverCancelButton = false;
    bool CancelButtonPressed = false;
    int pTextRect_X = 0, pTextRect_Y = 0, pTextRect_Width = 0, pTextRect_Height = 0, pTextRect_TextWidth = 1;
    int downX = 0;
    qint64 lastClickTicks = -1000000;
    int lastClickX = 0, lastClickY = 0;
    bool mDragging = false;
    QStringList MenuEntries;
    QList<bool> MacMenuEnabled;
    bool UseInternalStandardMenu = false;
};
