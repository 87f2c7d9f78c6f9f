// Builders and readers of the forced-roll request and its answer.
#include "net/messageclass.h"

#include "dice/eval/rollclass.h"
#include "model/variantsconvert.h"
#include "storage/soundnames.h"

using namespace NetMessageTypes;

void MessageClass::CreateAs_ForceRoll(const QString &rollStr, const VariantListPtr &recipients, bool returnPublic)
{
    Clear();
    auto payload = std::make_shared<VariantListClass>();
    payload->Append(rollStr);
    payload->Append(returnPublic);
    Fill(Variant(payload), recipients, kMessageType_ForceRoll);
}

QString MessageClass::ForceRoll_RollStr() const { return Variants::VariantToString(Field(0)); }
bool MessageClass::ForceRoll_ReturnPublic() const { return Field(1).toBoolean(); }

void MessageClass::CreateAs_ForceRollReturned(const RollPtr &roll, const VariantListPtr &recipients,
                                              const QString &forcer, bool showPublic)
{
    Clear();
    auto sounds = std::make_shared<VariantListClass>();
    StyledTextPtr styled = std::make_shared<StyledText>();
    double total = 0;
    bool allSounds = false;
    if (roll) {
        if (auto rolled = roll->RollSounds())
            sounds->Copy_VariantListClass(*rolled);
        FileNames_PathsModule::PreSendSoundFileNames(sounds);
        roll->Show(styled, true, false);
        total = roll->Empty() ? 0 : roll->GetValue();
        allSounds = roll->IsA_Sound();
    }
    if (!styled)
        styled = std::make_shared<StyledText>();
    // A result that shows no text (a script that only prints, a roll that
    // is only a sound) is still an answer; but a styled text without runs is
    // written as nothing, and the payload would reach the forcer one field
    // short and be refused. A lone space keeps its place and reads as the
    // same empty line.
    if (styled->StyleRunCount() == 0)
        styled->AppendStyleRun(StyleRun(QStringLiteral(" ")));
    auto payload = std::make_shared<VariantListClass>();
    payload->Append(Variant(styled));
    payload->Append(total);
    payload->Append(Variant(sounds));
    payload->Append(allSounds);
    payload->Append(forcer);
    payload->Append(showPublic);
    Fill(Variant(payload), recipients, kMessageType_ForceRollReturned);
}

StyledTextPtr MessageClass::ForceRollReturned_StyledText() const { return Field(0).as<StyledText>(); }
double MessageClass::ForceRollReturned_Result() const { return Field(1).toDouble(); }

VariantListPtr MessageClass::ForceRollReturned_Sounds() const
{
    auto sounds = Field(2).as<VariantListClass>();
    return sounds ? sounds : std::make_shared<VariantListClass>();
}

bool MessageClass::ForceRollReturned_AllSounds() const { return Field(3).toBoolean(); }
QString MessageClass::ForceRollReturned_Forcer() const { return Variants::VariantToString(Field(4)); }
bool MessageClass::ForceRollReturned_ShowPublic() const { return Field(5).toBoolean(); }
