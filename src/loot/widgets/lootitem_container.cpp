/*
 * Edits one loot item through a set of fields. Setup_FromDataNotifier copies the given item into
 * the fields and takes the names of possible takers from the loot in the request's caller data.
 * GetBaseXMLObj later reads the fields back into a new item. The two share mGiven, and also the
 * visibility of the taker label, which tells the second which control holds the taker.
 */
#include "loot/widgets/lootitem_container.h"

#include "loot/lootclass.h"
#include "loot/lootmodule.h"

#include "model/numberformatting.h"
#include "model/vl_datanotifier.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <limits>

LootItem_Container::LootItem_Container(QWidget *parent) : LootPane(300, 236, parent)
{
    label(QStringLiteral("Name:"), {20, 14, 87, 20}, Left | Top);
    NameEF = lineField({111, 15, 169, 20}, Left | Top | Right);
    label(QStringLiteral("Price:"), {20, 36, 87, 20}, Left | Top);
    PriceEF = lineField({111, 37, 169, 20}, Left | Top | Right);
    label(QStringLiteral("Quantity:"), {20, 58, 87, 20}, Left | Top);
    QuantityEF = lineField({111, 59, 169, 20}, Left | Top | Right);
    label(QStringLiteral("Sell at full price:"), {0, 80, 107, 20}, Left | Top);
    FullPriceCB = place(new QCheckBox, {110, 81, 100, 18}, Left | Top | Right);
    label(QStringLiteral("Description:"), {20, 99, 87, 20}, Left | Top);
    DescriptionEF = textArea({110, 100, 170, 94}, All);
    label(QStringLiteral("Taken By:"), {20, 194, 87, 20}, Left | Bottom);
    // Shares its place with the pop-up below; Setup_FromDataNotifier shows one and hides the
    // other.
    TakenByST = label(QStringLiteral("Person Name"), {110, 197, 100, 18}, Left | Right | Bottom, false,
                      Qt::AlignLeft | Qt::AlignVCenter);
    TakenByPM = place(new QComboBox, {110, 197, 170, 18}, Left | Right | Bottom);
    setTabOrder(NameEF, PriceEF);
    setTabOrder(PriceEF, QuantityEF);
    setTabOrder(QuantityEF, FullPriceCB);
    setTabOrder(FullPriceCB, DescriptionEF);
    setTabOrder(DescriptionEF, TakenByPM);
    // Otherwise Tab would type a tab character here and the chain to TakenByPM would stop.
    DescriptionEF->setTabChangesFocus(true);
}

qint32 LootItem_Container::QuantityFromText(const QString &text)
{
    // Anchored at the start, so "12.7" gives 12, " -5 pcs" gives -5, and "x3" has no match and
    // gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?)(\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    const bool negative = match.captured(1) == u'-';
    qint64 value = 0;
    for (const QChar c : match.capturedView(2)) {
        value = value * 10 + c.digitValue();
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // "3000000000" stops at its tenth digit and gives 2147483647; with a minus sign it gives
        // -2147483648.
        if (value > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    }
    return qint32(negative ? -value : value);
}

void LootItem_Container::Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
{
    mGiven = std::dynamic_pointer_cast<LootItemClass>(obj);
    const auto callerData = token ? token->callerData.as<Dictionary>() : nullptr;
    // Stays null when there is no token, dictionary or loot entry; the pop-up then offers just its
    // blank line.
    const auto loot = callerData ? callerData->value(QStringLiteral("loot")).as<LootClass>() : nullptr;
    if (!mGiven)
        return;
    NameEF->setText(mGiven->mName());
    PriceEF->setText(mGiven->mPrice()->ToString());
    QuantityEF->setText(StringManipulation::FormatInteger(mGiven->mQuantity()));
    FullPriceCB->setChecked(mGiven->mFullSell());
    DescriptionEF->setPlainText(mGiven->mDescription());
    // A personal date that is set marks the item as held by a member, which fixes the taker.
    const bool held = !mGiven->mDateAdded_Personal().isNil();
    TakenByST->setVisible(held);
    TakenByPM->setVisible(!held);
    if (held) {
        TakenByST->setText(mGiven->mTakenBy());
    } else {
        TakenByPM->clear();
        TakenByPM->addItem(QString());
        // Adding the first entry to an empty combo box selects it, so the selection is cleared
        // again; it stays clear unless a name below matches the item's taker.
        TakenByPM->setCurrentIndex(-1);
        const QStringList names = loot ? loot->mPlayerLists()->keys() : QStringList();
        for (const QString &name : names) {
            TakenByPM->addItem(name);
            if (Text::Equals(name, mGiven->mTakenBy()))
                TakenByPM->setCurrentIndex(TakenByPM->count() - 1);
        }
    }
    fixMinimumSize();
}

BaseXMLObjPtr LootItem_Container::GetBaseXMLObj()
{
    const LootItemPtr item = LootItemClass::New();
    // The dates have no fields here, so they are carried over from the given item.
    if (mGiven) {
        item->setMDateAdded_Loot(mGiven->mDateAdded_Loot());
        item->setMDateAdded_Personal(mGiven->mDateAdded_Personal());
    }
    item->setMDescription(DescriptionEF->toPlainText());
    item->setMFullSell(FullPriceCB->isChecked());
    item->setMName(NameEF->text());
    item->setMPrice(LootModule::DoubleStringToPreciseDouble(PriceEF->text()));
    item->setMQuantity(QuantityFromText(QuantityEF->text()));
    // isVisibleTo asks whether the label itself was hidden, so the choice holds even while the
    // whole pane is not on screen; isVisible would then be false for a held item too. A pop-up
    // with nothing selected gives an empty name.
    item->setMTakenBy(TakenByST->isVisibleTo(this) ? TakenByST->text() : TakenByPM->currentText());
    return item;
}
