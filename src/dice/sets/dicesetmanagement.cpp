/*
 * Carries out the answers of the dice set name prompts. SendData picks a handler, the handler
 * takes the entered name through the shared check, and the set is then built or copied, named,
 * given a file beside its source where there is one, and put in the cache. A rename also passes
 * the new name on to the waiting requests registered here. That list is shared by the whole
 * program and has no lock.
 */
#include "dice/sets/dicesetmanagement.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetfileseen.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "model/variantlistclass.h"
#include "model/variants.h"
#include "platform/text.h"
#include "storage/caches.h"
#include "storage/trash.h"

namespace Cache_DiceSets {

namespace {

const QString kXml = QStringLiteral(".xml");
const QString kInvalidNewName = QStringLiteral("New dice set name is invalid.  A name can't be blank nor can it "
                                               "contain a '@' symobl.  Please try again using a valid name.");

// The first entered value of an answer, checked as a new set name (and
// trimmed). False when there is none or the user was told why it is refused.
bool takeEnteredName(const PromptAnswer &answer, QString &name)
{
    const VariantListPtr entered = Variants::CastToVariantListClass(answer.myData);
    if (!entered || entered->Count() == 0)
        return false;
    // The check below trims this in place, so the caller gets the trimmed name and must use that
    // one, not the raw entry.
    name = entered->ListData.at(0).toString();
    const QString problem = DiceSets_ValidateNewDiceSetName(name);
    if (problem.isEmpty())
        return true;
    Prompts::MsgBox_vl(problem);
    return false;
}

// The same for an answer that may be missing, which is reported with nilMessage.
bool takeEnteredName(const PromptAnswer *answer, const QString &nilMessage, QString &name)
{
    // A missing answer is reported as an error, while an answer without any entered value ends
    // quietly in the other overload.
    if (!answer) {
        GlobalModule::xERROR(nilMessage);
        return false;
    }
    return takeEnteredName(*answer, name);
}

// Null when there is no file or it has no parent folder, so a set without a location gives its
// copy none.
FolderItemPtr siblingFile(const FolderItemPtr &file, const QString &setName)
{
    FolderItemPtr folder = file ? file->Parent() : nullptr;
    return folder ? folder->Child(setName + kXml) : nullptr;
}

// The requests whose set names follow renames.
struct Follower {
    // Weak, so that following a request does not keep it alive; once its owner drops it, the entry
    // is cleared at the next registration or rename.
    std::weak_ptr<VariantListClass> request;
    int index = 0;
    std::function<void(const QString &newName)> renamed;
};
std::vector<Follower> &followers()
{
    static std::vector<Follower> list;
    return list;
}

void followRename(const QString &oldName, const QString &newName)
{
    std::erase_if(followers(), [](const Follower &f) { return f.request.expired(); });
    // A copy: what hears of the rename may follow another request meanwhile.
    const std::vector<Follower> now = followers();
    for (const Follower &f : now) {
        const VariantListPtr request = f.request.lock();
        // The request may have changed since it was registered, so the index and the type are
        // checked again. An entry that now names another set is left alone.
        if (request && f.index < request->Count() && request->ListData.at(f.index).isString()
            && Text::Equals(request->ListData.at(f.index).toString(), oldName)) {
            // Replaced before the callback runs, so the callback already finds the new name in the
            // request. It also lets renames chain: after A to B, a later B to C matches this entry
            // again.
            request->ListData[f.index] = Variant(newName);
            if (f.renamed)
                f.renamed(newName);
        }
    }
}

} // namespace

void DiceSets_FollowRenames(const VariantListPtr &request, int index,
                            std::function<void(const QString &newName)> renamed)
{
    if (!request)
        return;
    std::erase_if(followers(), [](const Follower &f) { return f.request.expired(); });
    // Nothing looks for duplicates: a request registered twice has its entry replaced once, but
    // one registered at two indexes has both followed.
    followers().push_back({request, index, std::move(renamed)});
}

QString DiceSets_GetNextNewDiceSetName()
{
    QString candidate = QStringLiteral("Untitled");
    // With Untitled and Untitled1 taken, the candidates run Untitled, Untitled1, Untitled2, and
    // the last is returned. The name is not reserved, so it can be taken before it is used.
    for (int counter = 1; DiceSets_HasSetNamed(candidate); ++counter)
        candidate = QStringLiteral("Untitled") + QString::number(counter);
    return candidate;
}

QString DiceSets_ValidateNewDiceSetName(QString &name)
{
    // Trimming comes first, so a name of spaces counts as blank and the later rules see the name
    // as it will be stored.
    name = Text::Trim(name);
    if (name.isEmpty())
        return QStringLiteral("A dice set's name can't be blank.");
    if (name.contains(QLatin1Char('@')))
        return QStringLiteral("A dice set's name may not contain a @ symbol.");
    // This also refuses renaming a cached set to the name it already has. The rules run in order
    // and the first one broken gives the message: a new name "a:b/c" is refused for the colon, not
    // the slash.
    if (DiceSets_HasSetNamed(name))
        return QStringLiteral("There is already a dice set with the name \"") + name + QStringLiteral("\".");
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral("A dice set's name may not contain a : (colon) symbol.");
    if (name.contains(QLatin1Char('&')))
        return QStringLiteral("A dice set's name may not contain a & symbol.");
    // The name becomes a file name: a set under a name with a path separator
    // could never be written and would be gone at the next load.
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A dice set's name may not contain a / (slash) symbol.");
    return QString();
}

void DiceSets_DeleteDiceSet(const DiceSetPtr &set)
{
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("Can not delete a set that does not exist."));
        return;
    }
    // Only the set's own file goes: a set never written names a placeholder
    // that may be some other item of the folder.
    if (set->HasOwnFile()) {
        Caches::CacheChanged(set->location);
        FileNames_PathsModule::MoveFileToTrash(set->location, nullptr);
    }
    // Anyone still holding this set object no longer has a path to the file through it. The name
    // is still needed for the cache entry removed next.
    set->location.reset();
    RemoveFromCache(set->DiceSetName());
    LoadCache_DiceSets();
}

// The result is true just when SetDiceSetName refuses the name. False covers success as well as an
// unknown old name and a failed write, so it can't be read as "renamed".
bool DiceSets_RenameDiceSet(const QString &oldName, const QString &newName)
{
    if (!DiceSets_HasSetNamed(oldName)) {
        Prompts::MsgBox_vl(QStringLiteral("There is no current Dice Set named ") + oldName
                           + QStringLiteral(".  It is possible that the set was renamed or deleted while a rename "
                                            "dialog was open.  Please try again."));
        return false;
    }
    DiceSetPtr set = DiceSets_GetDiceSet(oldName);
    // Changes not yet on disk are offered to the old file before the rename, and the question
    // below about foreign changes is asked after that write, while the set still has its old
    // location.
    DiceSets_WriteSingleDiceSet(set);
    // What another copy of the program wrote into the old file since this
    // one read it is in that file only: it stays.
    const bool keepOld = set->HasOwnFile() && DiceSetFileSeen::WrittenElsewhere(*set, set->location);
    // The work is done on a copy. If the name is refused or the new file can't be written, the
    // cached set keeps its name, its location and its place in the cache.
    DiceSetPtr renamed = set->Duplicate();
    renamed->location = siblingFile(set->location, newName);
    // SetDiceSetName returns true on refusal, here and in the handlers below.
    if (renamed->SetDiceSetName(newName, true)) {
        Prompts::MsgBox_vl(QStringLiteral("Could not set diceset to the name '") + newName
                           + QStringLiteral("'.  There were either invalid symbols or phrases in the name or the "
                                            "name was blank.  Make sure the name does not have a '@' in it."));
        return true;
    }
    // The new file first: the old one goes only once the set is safe under
    // its new name.
    if (!WriteDiceSetFile(renamed))
        return false;
    RemoveFromCache(oldName);
    // When both names lead to the same path, the file there is the one just written, and deleting
    // it would lose the set.
    if (set->HasOwnFile() && set->location->AbsolutePath() != renamed->location->AbsolutePath()) {
        if (keepOld)
            Prompts::MsgBox_vl(QStringLiteral("The file of the dice set \"") + oldName
                               + QStringLiteral("\" has changed since it was read, so it was kept beside the renamed "
                                                "set \"")
                               + renamed->DiceSetName() + QStringLiteral("\".  The file: ")
                               + set->location->NativePath());
        else
            set->location->Delete();
    }
    set->location.reset();
    StoreInCache(renamed);
    // Last but for the selection, so that a callback looking up the new name finds the set already
    // in the cache.
    followRename(oldName, renamed->DiceSetName());
    DiceSets_SetCurSet(newName);
    return false;
}

void AddNewDiceSetWithEnteredName(const PromptAnswer *answer)
{
    QString name;
    if (!takeEnteredName(answer, QStringLiteral("DICE.AddNewDiceSetWithEnteredName : data = Nil"), name))
        return;
    DiceSetPtr set = DiceSetClass::New();
    // The name is set before the set is added, so a refused name leaves the cache untouched.
    if (set->SetDiceSetName(name, true)) {
        Prompts::MsgBox_vl(kInvalidNewName);
        return;
    }
    DiceSets_AddUpdateDiceSet(set);
    DiceSets_SetCurSet(name);
}

void DuplicateDiceSetWithEnteredName(const PromptAnswer *answer)
{
    QString name;
    if (!takeEnteredName(answer, QStringLiteral("Cache_DiceSets.DuplicateDiceSetWithEnteredName : dn = Nil"),
                         name))
        return;
    // The prompt carries the set to copy in callerData as an object, whereas the rename prompt
    // carries the old name as text.
    DiceSetPtr source = Variants::CastToDiceSet(answer->callerData);
    if (!source)
        return;
    DiceSetPtr copy = source->Duplicate();
    // Whatever location Duplicate left is dropped, since writing the copy through the source's
    // location would replace the source's file. The copy gets its own path below, once its name
    // has been accepted.
    copy->location.reset();
    if (copy->SetDiceSetName(name, true)) {
        Prompts::MsgBox_vl(kInvalidNewName);
        return;
    }
    if (source->location)
        copy->location = siblingFile(source->location, name);
    DiceSets_AddUpdateDiceSet(copy);
    DiceSets_SetCurSet(name);
}

void RenameDiceSet(const PromptAnswer *answer)
{
    if (!answer) {
        GlobalModule::xERROR(QStringLiteral("Cache_DiceSets.RenameDiceSet : dn = Nil"));
        return;
    }
    if (answer->callerData.isNil()) {
        GlobalModule::xERROR(QStringLiteral("callerData = nil in RenameDiceSet()"));
        return;
    }
    if (!answer->callerData.isString()) {
        GlobalModule::xERROR(QStringLiteral("callerdata is not a string in RenameDiceSet()"));
        return;
    }
    QString name;
    if (!takeEnteredName(*answer, name))
        return;
    // The result is not needed here: a refused name has already been shown to the user.
    DiceSets_RenameDiceSet(answer->callerData.toString(), name);
}

void SendData(const PromptAnswer *answer)
{
    if (!answer) {
        GlobalModule::xERROR(QStringLiteral("Cache_DiceSets.SendData : answer = Nil"));
        return;
    }
    // A text in myControl decides the route alone. "NewVariable" goes to the variables, any other
    // text is reported, and myMessageCaller is not looked at in either case.
    if (answer->myControl.isString()) {
        const QString control = answer->myControl.toString();
        if (Text::Equals(control, QStringLiteral("NewVariable")))
            DiceSets_Variables_AddVariable(answer);
        else
            GlobalModule::xERROR(QStringLiteral("Cache_DiceSets.SendData : Unknown string control - ") + control);
        return;
    }
    // The caller names are the keys by which a prompt finds its handler, so a prompt with a new
    // key needs a branch here or its answer ends as an error.
    const QString caller = answer->myMessageCaller;
    if (Text::Equals(caller, QStringLiteral("RenameDiceSet")))
        RenameDiceSet(answer);
    else if (Text::Equals(caller, QStringLiteral("newDiceSetName")))
        AddNewDiceSetWithEnteredName(answer);
    else if (Text::Equals(caller, QStringLiteral("DuplicateAnotherSet")))
        DuplicateDiceSetWithEnteredName(answer);
    else
        GlobalModule::xERROR(QStringLiteral("Cache_DiceSets.SendData : Unknown message myMessageCaller - ") + caller);
}

} // namespace Cache_DiceSets
