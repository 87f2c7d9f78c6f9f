// The lists of data sets in their fixed orders.
#include "storage/datafolders.h"

#include "model/variantlistclass.h"
#include "platform/text.h"
#include "storage/filenames.h"

namespace FileNames_PathsModule {

namespace {


bool isFixedSet(const QString &name)
{
    return Text::Equals(name, kMainData) || Text::Equals(name, kUserData);
}

// The data folder's visible items in listing order; none when it is missing.
QList<FolderItemPtr> visibleDataFolderItems()
{
    QList<FolderItemPtr> items;
    const FolderItemPtr dataFolder = VellomarDataFolder();
    if (!dataFolder || !dataFolder->Directory())
        return items;
    const int count = dataFolder->Count();
    for (int i = 1; i <= count; ++i) {
        FolderItemPtr item = dataFolder->Item(i);
        if (item && !InvisibleFile(item))
            items.append(std::move(item));
    }
    return items;
}

} // namespace

QList<FolderItemPtr> GetDataSets(bool includeMainAndUser)
{
    QList<FolderItemPtr> sets;
    for (const FolderItemPtr &item : visibleDataFolderItems()) {
        if (item->Directory() && (includeMainAndUser || !isFixedSet(item->Name())))
            sets.append(item);
    }
    return sets;
}

std::shared_ptr<VariantListClass> GetDataSets_VariantList()
{
    auto names = std::make_shared<VariantListClass>();
    names->Append(kUserData);
    names->Append(kMainData);
    // No folder test: a visible plain file is listed too, and found empty.
    for (const FolderItemPtr &item : visibleDataFolderItems()) {
        if (!isFixedSet(item->Name()))
            names->Append(item->Name());
    }
    return names;
}

std::shared_ptr<VariantListClass> MainAndUserDataSetNames()
{
    auto names = std::make_shared<VariantListClass>();
    names->Append(kMainData);
    names->Append(kUserData);
    return names;
}

} // namespace FileNames_PathsModule
