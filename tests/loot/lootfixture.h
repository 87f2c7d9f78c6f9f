/*
 * Puts the process-wide hooks of the loot code into a known state before each test, and offers
 * builders that take amounts as text. A derived fixture with its own SetUp or TearDown must call
 * the ones here. The builders return the very object they put into the loot, so a later change to
 * it changes the document.
 */
#pragma once
// Shared set-up of the loot tests: the loot class tags registered, a
// silent and empty message console, a fixed clock, and builders of small
// loot documents.
#include "loot/lootclass.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"

#include "core/prompts.h"
#include "platform/clock.h"
#include "support/qtprinters.h"
#include "support/testconsole.h"

#include <gtest/gtest.h>

class LootFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LootModule::RegisterClasses();
        Prompts::setBeepHook([] {});
        TestConsole::Clear();
        // Records are stamped with the current time, so comparing dates or golden bytes needs a
        // clock that stands still.
        Clock::setDateTimeSource([] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); });
    }
    void TearDown() override { Clock::setDateTimeSource(nullptr); }

    static PreciseDoublePtr money(const QString &text) { return LootModule::DoubleStringToPreciseDouble(text); }
    static QString text(const PreciseDoublePtr &amount) { return amount ? amount->ToString() : QStringLiteral("nil"); }

    static LootItemPtr addItem(LootClass &loot, const QString &name, const QString &price, qint32 quantity = 1,
                               const QString &taker = QString(), bool fullSell = false)
    {
        auto item = LootItemClass::New();
        item->setMName(name);
        item->setMPrice(money(price));
        item->setMQuantity(quantity);
        item->setMTakenBy(taker);
        item->setMFullSell(fullSell);
        loot.mLootList()->Append(Variant(item));
        return item;
    }
    static LootPlayerPtr addMember(LootClass &loot, const QString &name, bool getsShare = true)
    {
        auto member = LootPlayerClass::New(name);
        member->setMGetsShare(getsShare);
        loot.mPlayerLists()->setValue(name, Variant(member));
        return member;
    }
    static LootSplitInfoPtr split(LootClass &loot)
    {
        auto record = LootSplitInfoClass::New();
        // Calculates the split only; items and money move when the caller applies the record.
        record->Split(loot);
        return record;
    }
};
