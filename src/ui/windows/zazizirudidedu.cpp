/*
 * Holds a prompt dialog's description in property bags and moves values between them and the
 * dialog. MakePrompterDescription creates the objects by element name, and ShowPrompterDescription
 * starts the modal dialog. While the dialog is built, each control description adds its widget
 * through ZaziziRudideduHost and remembers it in mControl; on OK the unload step reads that widget
 * back into "value". PrompterElementName gives the names for writing and has to stay the mirror of
 * MakePrompterDescription.
 */
#include "ui/windows/zazizirudidedu.h"

#include "model/variantlistclass.h"
#include "platform/text.h"
#include "ui/windows/zazizirudideduw.h"

namespace {

const QString kMessage = QStringLiteral("message");
const QString kControls = QStringLiteral("controls");
const QString kButtonPressed = QStringLiteral("ButtonPressed");
const QString kPrompt = QStringLiteral("prompt");
const QString kValue = QStringLiteral("value");

// The one replacement shared by all descriptions, empty until SetShower fills it. Being a local
// static, it is constructed at first use and needs no start-up order.
ZaziziRudideduClass::Shower &shower()
{
    static ZaziziRudideduClass::Shower f;
    return f;
}

} // namespace

ZaziziRudideduClass::ZaziziRudideduClass(const Variant &parent) : BaseXMLObj(parent)
{
    // The message and the dictionary of controls are there from the start, so a new description
    // can be filled at once.
    SetValue(kMessage, Variant(QString()));
    SetValue(kControls, Variant(std::make_shared<Dictionary>()));
}

QString ZaziziRudideduClass::mMessage() const { return Value(kMessage).toString(); }
void ZaziziRudideduClass::setMMessage(const QString &message) { SetValue(kMessage, Variant(message)); }
// The dialog tests this for null before it walks the controls.
DictionaryPtr ZaziziRudideduClass::mControls() const { return Value(kControls).as<Dictionary>(); }
QString ZaziziRudideduClass::mButtonOk_Name() const { return Value(QStringLiteral("ButtonOk_Name")).toString(); }
QString ZaziziRudideduClass::mButtonCancel_Name() const
{
    return Value(QStringLiteral("ButtonCancel_Name")).toString();
}
bool ZaziziRudideduClass::mButtonOk_Show() const { return Value(QStringLiteral("ButtonOk_Show")).toBoolean(); }
bool ZaziziRudideduClass::mButtonCancel_Show() const
{
    return Value(QStringLiteral("ButtonCancel_Show")).toBoolean();
}
QString ZaziziRudideduClass::mButtonPressed() const { return Value(kButtonPressed).toString(); }
void ZaziziRudideduClass::setMButtonPressed(const QString &button) { SetValue(kButtonPressed, Variant(button)); }

void ZaziziRudideduClass::Show()
{
    // A replacement takes over completely: no dialog is built, so it must set ButtonPressed and
    // any control values itself.
    if (shower()) {
        shower()(*this);
        return;
    }
    ZaziziRudideduW dialog;
    // The dialog lives on the stack, which works because its Show blocks until it has closed. It
    // is given a shared pointer and so holds this description while it is up.
    dialog.Show(std::static_pointer_cast<ZaziziRudideduClass>(selfPointer()));
}

void ZaziziRudideduClass::SetShower(Shower f)
{
    shower() = std::move(f);
}

ZaziziRudideduControlBaseClass::ZaziziRudideduControlBaseClass(const Variant &parent) : BaseXMLObj(parent)
{
    SetValue(kPrompt, Variant(QString()));
    // The value starts as nil; the check box and the colour loader turn that into a definite
    // starting state.
    SetValue(kValue, Variant());
}

QString ZaziziRudideduControlBaseClass::mPrompt() const { return Value(kPrompt).toString(); }
Variant ZaziziRudideduControlBaseClass::mValue() const { return Value(kValue); }
void ZaziziRudideduControlBaseClass::setMValue(const Variant &value) { SetValue(kValue, value); }

// Loading and unloading work as a pair in each of the four kinds: the widget kept in mControl here
// is the one whose state is read after OK.
void ZaziziRudideduEditField::LoadControl_Override(ZaziziRudideduHost &window)
{
    const QString prompt = mPrompt();
    mControl = window.AddEditFieldControl(prompt, mValue().toString());
}

void ZaziziRudideduEditField::UnloadControl_Override(ZaziziRudideduHost &window)
{
    // mControl is a QPointer and turns null when its widget is deleted, or stays null if nothing
    // was loaded; the old value is then kept.
    if (mControl)
        setMValue(Variant(window.EditFieldText(mControl)));
}

void ZaziziRudideduCheckBox::LoadControl_Override(ZaziziRudideduHost &window)
{
    const QString prompt = mPrompt();
    const Variant value = mValue();
    // A nil value shows as unchecked. After OK the value is a Boolean, even if it was nil before.
    mControl = window.AddCheckBoxControl(prompt, !value.isNil() && value.toBoolean());
}

void ZaziziRudideduCheckBox::UnloadControl_Override(ZaziziRudideduHost &window)
{
    if (mControl)
        setMValue(Variant(window.CheckBoxState(mControl)));
}

VariantListPtr ZaziziRudideduMenu::mOptions() const
{
    return Value(QStringLiteral("options")).as<VariantListClass>();
}

void ZaziziRudideduMenu::LoadControl_Override(ZaziziRudideduHost &window)
{
    const QString prompt = mPrompt();
    const VariantListPtr options = mOptions();
    // The value is matched as text against the options, and the text of the chosen row is what
    // comes back, not its index.
    mControl = window.AddMenuControl(prompt, options, mValue().toString());
}

void ZaziziRudideduMenu::UnloadControl_Override(ZaziziRudideduHost &window)
{
    // With no row chosen, MenuChoice gives "", and that replaces the earlier value.
    if (mControl)
        setMValue(Variant(window.MenuChoice(mControl)));
}

void ZaziziRudideduColor::LoadControl_Override(ZaziziRudideduHost &window)
{
    const QString prompt = mPrompt();
    const Variant value = mValue();
    // A nil value starts as black, so OK without picking a colour stores black in place of nil.
    mControl = window.AddColorControl(prompt, value.isNil() ? Color(0, 0, 0) : value.toColor());
}

void ZaziziRudideduColor::UnloadControl_Override(ZaziziRudideduHost &window)
{
    if (mControl)
        setMValue(Variant(window.ColorOf(mControl)));
}

// A new kind of control needs a branch here and one in PrompterElementName; otherwise it could be
// read but not written, or the reverse.
BaseXMLObjPtr MakePrompterDescription(const QString &elementName, const Variant &parent)
{
    if (Text::Equals(elementName, QStringLiteral("PrompterClass")))
        return std::make_shared<ZaziziRudideduClass>(parent);
    if (Text::Equals(elementName, QStringLiteral("PrompterEditFieldClass")))
        return std::make_shared<ZaziziRudideduEditField>(parent);
    if (Text::Equals(elementName, QStringLiteral("PrompterCheckBoxClass")))
        return std::make_shared<ZaziziRudideduCheckBox>(parent);
    if (Text::Equals(elementName, QStringLiteral("PrompterMenuClass")))
        return std::make_shared<ZaziziRudideduMenu>(parent);
    if (Text::Equals(elementName, QStringLiteral("PrompterColorClass")))
        return std::make_shared<ZaziziRudideduColor>(parent);
    return nullptr;
}

QString PrompterElementName(const Object &object)
{
    // The five classes are not derived from one another, so the order of these tests does not
    // matter. A class derived from one of them would be given its base's name.
    if (dynamic_cast<const ZaziziRudideduClass *>(&object))
        return QStringLiteral("PrompterClass");
    if (dynamic_cast<const ZaziziRudideduEditField *>(&object))
        return QStringLiteral("PrompterEditFieldClass");
    if (dynamic_cast<const ZaziziRudideduCheckBox *>(&object))
        return QStringLiteral("PrompterCheckBoxClass");
    if (dynamic_cast<const ZaziziRudideduMenu *>(&object))
        return QStringLiteral("PrompterMenuClass");
    if (dynamic_cast<const ZaziziRudideduColor *>(&object))
        return QStringLiteral("PrompterColorClass");
    return QString();
}

void ShowPrompterDescription(const BaseXMLObjPtr &prompt)
{
    // The cast gives null for a null pointer as well as for another class, so both do nothing.
    if (const auto description = std::dynamic_pointer_cast<ZaziziRudideduClass>(prompt))
        description->Show();
}
