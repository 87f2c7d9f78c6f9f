#pragma once
// The modal dialog that shows a script's prompt description: the message,
// then one column of the controls the control descriptions ask for (label
// and field, check box, label and menu, label and colour button), and OK and
// Cancel at the bottom right. It grows downward as controls are placed and
// when a field grows with its text. OK reads every control back into its
// description; the button pressed is recorded either way.
#include "ui/windows/undowindowclass.h"
#include "ui/windows/zazizirudidedu.h"

class ExpandingEditField;
class ExpandingStaticText;
class QPushButton;

class ZaziziRudideduW : public UndoWindowClass, public ZaziziRudideduHost
{
    Q_OBJECT
public:
    explicit ZaziziRudideduW(QWidget *parent = nullptr);

    // Builds the dialog, shows it modally and records the button pressed.
    void Show(const std::shared_ptr<ZaziziRudideduClass> &zaziziRudidedu);
    // Builds the dialog without showing it (Show's first steps).
    void Build(const std::shared_ptr<ZaziziRudideduClass> &zaziziRudidedu);

    QWidget *AddEditFieldControl(const QString &prompt, const QString &text) override;
    QWidget *AddCheckBoxControl(const QString &prompt, bool state) override;
    QWidget *AddMenuControl(const QString &prompt, const VariantListPtr &options, const QString &text) override;
    QWidget *AddColorControl(const QString &prompt, Color colour) override;
    QString EditFieldText(QWidget *field) const override;
    bool CheckBoxState(QWidget *box) const override;
    QString MenuChoice(QWidget *menu) const override;
    Color ColorOf(QWidget *button) const override;

    void PlaceNewControl(QWidget *control, bool endsGroup);

    ExpandingStaticText *MessageST = nullptr;
    QPushButton *OkayB = nullptr;
    QPushButton *CancelB = nullptr;
    QString ButtonPressed() const { return mButtonPressed; }

    void OkayB_Action();
    void CancelB_Action();

protected:
    void UnloadControls();
    void PromptEF_EditfieldExpanded(ExpandingEditField *field, int amount);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QString mButtonPressed;
    std::shared_ptr<ZaziziRudideduClass> mZaziziRudidedu;
    int mCurrentTabIndex = 0;

private:
    QWidget *addLabel(const QString &prompt);
    void setHeight(int h);
    void placeButtons();
    void forEachControl(const std::function<void(ZaziziRudideduControlBaseClass &)> &act);

    int currentTop = 0;
    QWidget *mLastPlaced = nullptr;
};
