#pragma once
// The loots the benchmarks work on: many items among members, every tenth
// item taken in turns, every fifth sold at full price.
#include "loot/lootclass.h"
#include "loot/lootmodule.h"

inline LootPtr MakeBenchLoot(int items, int members)
{
    LootModule::RegisterClasses();
    auto loot = LootClass::New();
    QStringList names;
    for (int m = 0; m < members; ++m) {
        names.append(QStringLiteral("Member %1").arg(m));
        loot->mPlayerLists()->setValue(names.last(), Variant(LootPlayerClass::New(names.last())));
    }
    for (int i = 0; i < items; ++i) {
        auto item = LootItemClass::New();
        item->setMName(QStringLiteral("Item %1").arg(i));
        item->setMPrice(LootModule::DoubleStringToPreciseDouble(QStringLiteral("%1.%2").arg(i % 997).arg(i % 100)));
        item->setMQuantity(1 + i % 7);
        item->setMFullSell(i % 5 == 0);
        if (i % 10 == 0)
            item->setMTakenBy(names.at((i / 10) % members));
        loot->mLootList()->Append(Variant(item));
    }
    loot->mGlobals()->setMPartyShare(QStringLiteral("0%"));
    return loot;
}
