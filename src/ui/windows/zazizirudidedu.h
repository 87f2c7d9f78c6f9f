#pragma once
// A user script's description of a prompt dialog (a zazizi rudidedu): a
// message, the captions and visibility of OK and Cancel, and named control
// descriptions of four kinds (edit field, check box, pop-up menu, colour
// button), each with a prompt and a value. Every field is a key of the
// property bag, so the script runtime can set and write back any key by name;
// keys this class does not use are kept as they came. Each control
// description builds its control in the dialog and, after OK, reads the
// control's state back into its "value".
#include "model/basexmlobj.h"
#include "platform/color.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// What the descriptions need of the dialog that shows them: one operation
// per kind that adds the control and answers it, and the readers of the
// answers the controls hold.
class ZaziziRudideduHost
{
public:
    virtual ~ZaziziRudideduHost() = default;
    virtual QWidget *AddEditFieldControl(const QString &prompt, const QString &text) = 0;
    virtual QWidget *AddCheckBoxControl(const QString &prompt, bool state) = 0;
    virtual QWidget *AddMenuControl(const QString &prompt, const VariantListPtr &options, const QString &text) = 0;
    virtual QWidget *AddColorControl(const QString &prompt, Color colour) = 0;

    virtual QString EditFieldText(QWidget *field) const = 0;
    virtual bool CheckBoxState(QWidget *box) const = 0;
    // The chosen row's text, or "" when no row is chosen.
    virtual QString MenuChoice(QWidget *menu) const = 0;
    virtual Color ColorOf(QWidget *button) const = 0;
};

class ZaziziRudideduClass : public BaseXMLObj
{
public:
    explicit ZaziziRudideduClass(const Variant &parent);

    QString className() const override { return QStringLiteral("ZaziziRudideduClass"); }

    QString mMessage() const;
    void setMMessage(const QString &message);
    // Control name -> control description.
    DictionaryPtr mControls() const;
    QString mButtonOk_Name() const;
    QString mButtonCancel_Name() const;
    bool mButtonOk_Show() const;
    bool mButtonCancel_Show() const;
    // "Ok" or "Cancel" once the dialog has closed.
    QString mButtonPressed() const;
    void setMButtonPressed(const QString &button);

    // Shows the dialog modally; returns when it has closed.
    virtual void Show();

    // Replaces the showing (tests answer for the user); empty restores the dialog.
    using Shower = std::function<void(ZaziziRudideduClass &description)>;
    static void SetShower(Shower shower);
};

class ZaziziRudideduControlBaseClass : public BaseXMLObj
{
public:
    explicit ZaziziRudideduControlBaseClass(const Variant &parent);

    QString mPrompt() const;
    Variant mValue() const;
    void setMValue(const Variant &value);
    // The dialog control built by the last load; not part of the bag.
    QPointer<QWidget> mControl;

    virtual void LoadControl(ZaziziRudideduHost &window) { LoadControl_Override(window); }
    virtual void UnloadControl(ZaziziRudideduHost &window) { UnloadControl_Override(window); }

protected:
    virtual void LoadControl_Override(ZaziziRudideduHost &window) { Q_UNUSED(window); }
    virtual void UnloadControl_Override(ZaziziRudideduHost &window) { Q_UNUSED(window); }
};

using ZaziziControlPtr = std::shared_ptr<ZaziziRudideduControlBaseClass>;

class ZaziziRudideduEditField : public ZaziziRudideduControlBaseClass
{
public:
    using ZaziziRudideduControlBaseClass::ZaziziRudideduControlBaseClass;
    QString className() const override { return QStringLiteral("ZaziziRudideduEditField"); }

protected:
    void LoadControl_Override(ZaziziRudideduHost &window) override;
    void UnloadControl_Override(ZaziziRudideduHost &window) override;
};

class ZaziziRudideduCheckBox : public ZaziziRudideduControlBaseClass
{
public:
    using ZaziziRudideduControlBaseClass::ZaziziRudideduControlBaseClass;
    QString className() const override { return QStringLiteral("ZaziziRudideduCheckBox"); }

protected:
    void LoadControl_Override(ZaziziRudideduHost &window) override;
    void UnloadControl_Override(ZaziziRudideduHost &window) override;
};

class ZaziziRudideduMenu : public ZaziziRudideduControlBaseClass
{
public:
    using ZaziziRudideduControlBaseClass::ZaziziRudideduControlBaseClass;
    QString className() const override { return QStringLiteral("ZaziziRudideduMenu"); }

    // The menu's rows in order (key "options").
    VariantListPtr mOptions() const;

protected:
    void LoadControl_Override(ZaziziRudideduHost &window) override;
    void UnloadControl_Override(ZaziziRudideduHost &window) override;
};

class ZaziziRudideduColor : public ZaziziRudideduControlBaseClass
{
public:
    using ZaziziRudideduControlBaseClass::ZaziziRudideduControlBaseClass;
    QString className() const override { return QStringLiteral("ZaziziRudideduColor"); }

protected:
    void LoadControl_Override(ZaziziRudideduHost &window) override;
    void UnloadControl_Override(ZaziziRudideduHost &window) override;
};

// The description made for an element name of the script value form
// ("PrompterClass", "PrompterEditFieldClass", "PrompterCheckBoxClass",
// "PrompterMenuClass", "PrompterColorClass"; letter case ignored), with
// parent as its owner; null for any other name. The element name a
// description is written under; "" for other objects.
BaseXMLObjPtr MakePrompterDescription(const QString &elementName, const Variant &parent);
QString PrompterElementName(const Object &object);
// Shows a "PrompterClass" description modally; other objects are ignored.
// With the two above, what the script runtime's prompt call needs.
void ShowPrompterDescription(const BaseXMLObjPtr &prompt);
