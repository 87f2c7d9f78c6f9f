#pragma once
// One operand of an expression: a number, a dice term with its bounds and
// drop count («4d6>10~1»), a linked button roll (_name_), a dice-set
// variable ($name$), a table roll (|table, sub, options|), a forced roll
// request (?roll?), a bracketed sub-roll with its count or method keyword
// («3[d6]», «Floor[7/2]») or a script call, each optionally followed by an
// if-condition. The tokeniser creates the term and feeds it its text
// (AddSymbol); the first GetValue computes it once, through the bracket
// evaluator when its text holds a "[" outside sections and the plain
// evaluator otherwise, and leaves the value in a RollResult under "Result".
// Its whole state lives in the property bag, so a computed term is shown,
// stored and sent with the roll. Class tag "DiceValue".
//
// The computation is split by concern: dicevalueclass.cpp (keys, value,
// condition block), dicevaluespecials.cpp (">", "<", "~"),
// dicevalueplain.cpp (dice and number terms), dicevaluereferences.cpp
// (button links, variables, tables, forced rolls), dicevaluebracket.cpp,
// dicevaluescript.cpp, dicevaluedisplay.cpp and dicevalueevents.cpp.
#include "dice/eval/basecalcclass.h"
#include "dice/eval/termnode.h"
#include "dice/terms/rollresult.h"

#include <optional>
#include <type_traits>

class DiceValueClass;
class PlainExpression;
class RollClass;
class RollCondition;
class RollResult;
using DiceValuePtr = std::shared_ptr<DiceValueClass>;
using RollPtr = std::shared_ptr<RollClass>;
using RollConditionPtr = std::shared_ptr<RollCondition>;
using RollResultPtr = std::shared_ptr<RollResult>;

class DiceValueClass : public BaseCalcClass, public DiceTermNode
{
public:
    // Codes of "RollType".
    enum Kind { KindTerm = 1, KindLinkedRoll = 2, KindVariable = 3, KindForcedRoll = 4, KindTable = 5 };

    // Every key at its default, with empty nested rolls in "Rolls",
    // "SetNum", "LinkedRoll" and "ScriptResult". Most terms never use those
    // rolls, so each is made when first asked for, as it would have been
    // made here (same directives, dice set, drop and underline marks, parent).
    DiceValueClass(const QString &diceSet, const TablePtr &directives, const Variant &parent);
    static DiceValuePtr New(const QString &diceSet, const TablePtr &directives, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("DiceValueClass"); }

    // Appends text to "Calc".
    void AddSymbol(const QString &text) override;
    // Whether "Conditional" holds a condition.
    bool HasConditional() override;

    // Cuts the first condition block ("if" through its "end") and whatever
    // follows it out of text, stores the rest in "Calc" and returns the
    // block; the empty text, text unchanged, when there is none.
    QString DoConditional(QString &text);

    // The mark a bracket term's or a dice term's display writes when its
    // bounds were never met, from its "GaveUp" mark.
    static QString GaveUpNotice(const Variant &mark = Variant());

    void CompleteProperties() const override;
    void CompleteProperty(const QString &key) const override;
    void CompleteHeldData() const override;

    // --- Number and dice terms as plain data (dicevaluelight.cpp) ---------------
    // «4d6~1»: a special whose text is a plain number computes to that number
    // alone. It is kept as its text and value, and its roll is made from the
    // text as it would have been computed (same set, directives, current set,
    // charged then) the first time anyone reads its key or the bag, once.
    struct PlainSpecial {
        QString text;
        double value = 0; // the roll's "Result", as the term has left it
        TablePtr directives;
        QString diceSet;                // the set it was computed in
        QString currentSet;             // the program's current set then
        std::optional<QString> toldSet; // a set passed down to it since
    };
    // What computing a number or dice term whose text holds no marks leaves
    // in the term. It is computed without the node, so that an expression
    // may keep such a term light; a node takes it over as the very state its
    // own computing leaves.
    struct PlainOutcome {
        qsizetype calcLength = 0;    // "Calc": the text up to its specials
        bool dice = false;           // a dice term; else a number
        int normalKind = 0;          // "NormalType": "Dice", "Maximum", "Minimum"
        double numDice = 0;          // "NumDice" of a dice term
        double sides = 0;            // "DiceType" of a dice term
        bool filledCount = false;    // "DefaultNumDice"
        bool filledSides = false;    // "DefaultDiceType"
        bool stringOnly = false;     // "StringOnly"
        // The specials, all plain numbers: ">", "<", "~" as bits 1, 2, 4.
        quint8 specials = 0;
        double specialValues[3] = {};
        qsizetype specialFrom[3] = {}; // their texts, in the text computed
        qsizetype specialLength[3] = {};
        QString specialsCurrentSet; // the program's current set when they were computed
        bool anySpecial() const { return specials != 0; }
        DICE::SetSpecial special(int i) const
        {
            return (specials >> i) & 1 ? DICE::SetSpecial{nullptr, specialValues[i]} : DICE::SetSpecial{};
        }
        DieRecordData record;        // "Result"
        Variant gaveUp = false;      // "GaveUp"
    };
    // Where the specials stand: each one's text (nil when absent) and the
    // position of the first (from 1; 0: none).
    struct SpecialTexts {
        std::optional<QStringView> texts[3]; // inside the text searched
        int cut = 0;
    };
    // What one pass over a text without marks finds: its dice letter, the
    // signs it holds and, in a dice term, where its specials stand.
    struct PlainScan {
        int letterKind = -1; // the first "d", else "m", else "n": 0, 1, 2
        int letterPos = 0;   // from 1; 0: none
        quint8 signs = 0;    // ">", "<", "~" held: bits 1, 2, 4
        SpecialTexts specials;
        int specialValues[3] = {}; // each special's number, once MayComputePlain let it through
    };
    // Whether a term of this text (its leading minus cut) is one that
    // ComputePlain may compute: no marks, and plain numbers as its specials.
    // scan (fresh) gets what the pass over the text found.
    static bool MayComputePlain(QStringView text, PlainScan &scan);
    // Computes text (its leading minus cut) into outcome: the draws,
    // messages and work of the node's own computing; the record's set and
    // directives are the caller's to fill. False, with nothing done, when the
    // term needs its node.
    static bool ComputePlain(QStringView text, PlainOutcome &outcome);
    // The same, scan being what MayComputePlain found in this very text when
    // it let the text through.
    static bool ComputePlain(QStringView text, PlainOutcome &outcome, const PlainScan &scan);
    // A term of text (the whole text of one term) kept light until its node
    // is asked for; nil when the text may need the node.
    static std::unique_ptr<LightTerms> NewLightTerms(LightContext &&context);

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;
    // The bag, with the die record made into it when it is still plain.
    DictionaryPtr MakeBag() const override;

    void Drop_Override(bool dropped) override;
    // The term's value; computes the term on the first call.
    double GetValue_Override() override;
    VariantListPtr RollSounds_Override() override;
    void SetUnderline_Override(bool underline) override;
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    void SetDiceSet_Override(const QString &name) override;
    VariantListPtr RollStrings_Override() override;
    void ClearTemplates_Nested_Override(bool flag) override { Q_UNUSED(flag); }
    void StripSounds_Override() override;
    void StripComments_Override() override;
    VariantListPtr RollScripts_Override(bool flag) override;

private:
    // --- Computation ---------------------------------------------------------
    void DoCalc();
    void DoCalcNormal();
    void DoCalcBracket();
    // The script branch of a bracket term, with the text between the brackets.
    void DoScriptCall(const QString &inner);
    // A roll that holds only the "Script not found - " text for the name.
    RollPtr notFoundRoll(const QString &name);
    // Finds ">", "<" and "~" in text, computes and stores their rolls, cuts
    // text before the first of them and returns its position (0: none).
    int GetSpecials(QString &text);
    static SpecialTexts findSpecials(QStringView text);
    // One pass over text: False when it holds a mark, else what it found
    // (scan is fresh).
    static bool scanPlain(QStringView text, PlainScan &scan);
    // The specials of text from where its ">", "<" and "~" stand (from 1; 0: none).
    // found is fresh.
    static void specialsAt(QStringView text, int greater, int less, int drop, SpecialTexts &found);
    // Whether every special found is a plain number, each read into values.
    static bool readPlainNumbers(const SpecialTexts &found, int (&values)[3]);
    // The specials MayComputePlain read in text, kept as plain numbers when
    // they may be kept plain now; nothing is done when not.
    static bool takePlainSpecials(QStringView text, const PlainScan &scan, PlainOutcome &outcome);
    // Takes over what ComputePlain left of text, as DoCalcNormal would have
    // left it.
    void adoptOutcome(const QString &text, PlainOutcome &&outcome);
    // What ends the plain evaluator: text kept as "Calc", the shared rounding
    // word, and the set passed down (to the record and unmade rolls alone
    // when the term may hold no node: no bound, drop or condition).
    void endPlainCalc(const QString &text, bool mayHoldNoNode);
    // What a term kept light holds besides its outcome, taken over when its
    // node is made.
    struct LightMarks {
        bool computed = false;
        bool negated = false;
        bool dropped = false;
        bool underline = false;
        std::optional<bool> rollsDropped;
        std::optional<bool> rollsUnderline;
    };
    void adoptLight(const LightMarks &marks, const QString &computed, PlainOutcome &&outcome);
    // A bracket alone computed light («[1d8+3]»): its inside and value, taken
    // over as DoCalcBracket would have left the term, without rolling again.
    struct PlainBracket {
        std::unique_ptr<PlainExpression> inside;
        double value;
    };
    void adoptPlainBracket(std::unique_ptr<PlainExpression> inside, double value);
    PlainBracket *mAdoptedBracket = nullptr; // while it is taken over
    friend class LightDiceTerms;

    // Whether the term holds a bound or drop roll.
    bool calcDiceTerm(QString &text, int letterPos, const QString &normalType);
    void calcNumberTerm(const QString &text);
    void calcReference(QString &text, int kind, int openPos);
    void calcForcedRoll(const QString &text);
    RollPtr rollOnTable(const QString &parameters);
    // The "Result" value with the condition block applied, when there is one.
    void applyCondition(const QString &block);
    // Cuts an "@name@" qualifier out of text and makes it the dice set.
    void takeDiceSetQualifier(QString &text);
    // Keeps only plain sound file names in "RollSounds".
    void keepSoundNamesPlain();

    // --- State helpers ---------------------------------------------------------
    // Stores a flag or a code unless the key holds that one already: a term
    // mostly computes the defaults it was made with.
    template <typename T>
    void storeUnlessHeld(const NodeKey &key, T value)
    {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, qint32>);
        const Variant &held = OwnValue(key);
        if constexpr (std::is_same_v<T, bool>) {
            if (held.type() == Variant::TypeBoolean && held.toBoolean() == value)
                return;
        } else if (held.type() == Variant::TypeInteger && held.toInteger() == value) {
            return;
        }
        StoreValue(key, value);
    }
    int kind() const;
    QString calc() const;
    // The roll under key; a nested roll not made yet is made now.
    RollPtr rollAt(const QString &key) const;
    // The bound or drop count under key: its roll, or its number while the
    // roll is kept plain (see PlainSpecial); none when the term has none.
    DICE::SetSpecial special(const NodeKey &key) const;
    // Sets the value of that special (its roll's "Result").
    void setSpecialValue(const NodeKey &key, double value);
    // The term has none of the three.
    void clearSpecials();
    // The nested roll under key, or nil while it is still unmade (and so empty).
    RollPtr madeRollAt(const QString &key) const;
    // Stores one of the nested rolls' keys; it is no longer made on demand.
    void storeNested(const QString &key, const Variant &value);
    // The die record's node when it is made (nil while it is plain).
    RollResultPtr result() const;
    RollConditionPtr conditional() const;
    RollPtr newNestedRoll();
    // A die record node of value alone, for the caller to store.
    RollResultPtr newResult(double value);

    // --- The die record ("Result") -------------------------------------------------
    // A term keeps its record as plain data and "Result" holds nil until
    // anyone outside asks for the key (or the bag, a copy, XML): the node is
    // then made from the data, once. The engine reads the record through these.
    // A record of value alone, as newResult would make it.
    DieRecordData numberRecord(double value);
    // Makes record (fresh) a record of value alone, charged as its node would be.
    static void plainNumberRecord(DieRecordData &record, double value);
    void keepRecord(DieRecordData &&record);
    void keepResult(double value) { keepRecord(numberRecord(value)); }
    // Whether the term has a record, plain or made.
    bool holdsRecord() const;
    double recordValue() const;
    void setRecordValue(double value);
    void dropRecord(bool dropped);
    // The node of the plain record, taken out of mRecord; nil when there is none.
    RollResultPtr takeRecordNode() const;
    void makeRecord() const;
    // The "Sort" directive the record's own directives give.
    QString recordSortOrder();
    // Rounds by a "Round" word; an unknown word is reported with message.
    static double rounded(double value, const QString &round, const QString &message);

    // --- Display (dicevaluedisplay.cpp) ---------------------------------------
    // What every part of a term's display reads of the term, read once.
    struct Look {
        bool dropped;
        bool underline;
        Color working;
    };
    // Render quoted texts (the chat's HTML subset) after the working.
    void ShowQuoteString_FromString(const QString &text, const StyledTextPtr &styled, bool dropped);
    void showReference(StyledTextPtr &styled, bool showResult, const Look &look);
    void showNumberOrDice(StyledTextPtr &styled, bool showResult, const QString &text, const Look &look);
    // The working of a number or dice term: its sign, its text with the
    // filled-in count and sides, its specials.
    struct Working {
        QStringView text;
        bool negated;
        bool filledCount;
        bool filledSides;
        int numDice;  // when filled in
        int diceType; // when filled in
        bool stringOnly;
        DICE::SetSpecial specials[3]; // ">", "<", "~"
    };
    static void showWorking(StyledText &styled, const Working &working, const Look &look);
    void showBracket(StyledTextPtr &styled, bool showResult, const Look &look);
    void showResultOnly(StyledTextPtr &styled, bool showResult, const Look &look);
    void showScript(StyledTextPtr &styled, bool showResult, const Look &look);
    // "-" in the working colour before a term whose text began with a minus.
    void showSign(StyledText &styled, const Look &look);
    // "~" drop, ">" lower bound, "<" upper bound, each when set, in that
    // order, added to the last run.
    static void appendSpecials(StyledText &styled, const DICE::SetSpecial (&specials)[3]);
    void appendSpecials(StyledText &styled) const;

    // --- Node events (dicevalueevents.cpp) -------------------------------------
    VariantListPtr collectByKind(const std::function<VariantListPtr(BaseCalcClass &)> &ask,
                                 const QString &ownKey, bool ownAsOneText, const QString &unknownMessage);

    // --- Nested rolls not made yet ---------------------------------------------
    enum NestedBit : quint8 { NestedRolls = 1, NestedSetNum = 2, NestedLinked = 4, NestedScript = 8 };
    // The nested rolls' keys and their bits, in the order they are made.
    struct NestedKey {
        const NodeKey *key;
        quint8 bit;
    };
    static const NestedKey kNestedKeys[4];
    static quint8 nestedBit(const QString &key);
    struct PendingRolls {
        quint8 bits = 0; // the nested rolls still to make
        TablePtr directives;
        QString createdDiceSet; // "SetNum" and "ScriptResult" keep the set current at construction
        QString termDiceSet;    // "Rolls" and "LinkedRoll" follow the term's set
        std::optional<bool> rollsDropped; // marks given to "Rolls" while unmade
        std::optional<bool> rollsUnderline;
    };
    mutable PendingRolls mPending;
    mutable std::optional<DieRecordData> mRecord;

    // --- Bounds and drop counts of plain numbers ("GreaterThan", "LessThan", "NumDrop")
    // «4d6~1»: a special whose text is a plain number computes to that number
    // alone. It is kept as its text and value, and its roll is made from the
    // text as it would have been computed (same set, directives, current set,
    // charged then) the first time anyone reads its key or the bag, once.
    mutable std::optional<PlainSpecial> mPlainSpecials[3];
    static const NodeKey *const kSpecialKeys[3];
    static int specialIndex(const QString &key);
    // The plain special under key; nil when it is made, or none.
    std::optional<PlainSpecial> *plainSpecial(const NodeKey &key) const;
    // Computes text, a special's text, into the special at index: plain when
    // it is a plain number and nothing of its computing can differ.
    RollPtr computeSpecial(int index, const QString &text);
    // Passes a dice set down to the plain specials, as to their rolls.
    void tellPlainSpecials(const QString &name);
    RollPtr takePlainSpecialNode(int index) const;
    void makePlainSpecial(int index) const;

    // --- The count roll of parentheses ("SetNum") ------------------------------
    // Plain parentheses count once: their count roll, of the empty text, holds
    // nothing but its set and the count 1. It is kept as these two and made
    // the first time anyone reads "SetNum" (or the bag), once.
    struct PlainCount {
        TablePtr directives;
        QString diceSet;
    };
    mutable std::optional<PlainCount> mPlainCount;
    // Keeps the count roll plain, holding diceSet; the caller has charged the
    // roll for its node.
    void keepPlainCount(const QString &diceSet);
    void makePlainCount() const;
    RollPtr takePlainCountNode() const;
    // Makes the unmade nested roll under key (its bit), as the constructor would have.
    void makeNested(const QString &key, quint8 bit) const;
};
