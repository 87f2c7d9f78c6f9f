#pragma once
// The names of a dice set's sub-tables and of their columns. Files store
// them, so they are spelled exactly as the program always has.
#include <QString>
#include <QStringList>

namespace DiceSetColumns {

inline const QString kButtons = QStringLiteral("Buttons");
inline const QString kScripts = QStringLiteral("Scripts");
inline const QString kTemplates = QStringLiteral("Templates");
inline const QString kVariables = QStringLiteral("Variables");

inline const QString kDiceRollName = QStringLiteral("Dice Roll Name");
inline const QString kDiceRoll = QStringLiteral("Dice Roll");
inline const QString kButtonStyle = QStringLiteral("Button Style");
inline const QString kScriptValue = QStringLiteral("Script Value");
inline const QString kTemplateName = QStringLiteral("Template Name");
inline const QString kTemplateValue = QStringLiteral("Template Value");
inline const QString kVariableName = QStringLiteral("Variable Name");
inline const QString kVariableValue = QStringLiteral("Variable Value");

// The 14 columns of a new set's Buttons table, in order.
const QStringList &ButtonColumns();
// The order in which a new set fills its eight event columns with scripts.
const QStringList &NewSetEventOrder();
// The columns an older file's Buttons table gains: first the four style
// columns (tables of fewer than 6 columns), then the eight events (fewer
// than 12), in the order the upgrade has always appended them.
const QStringList &UpgradeStyleColumns();
const QStringList &UpgradeEventColumns();

} // namespace DiceSetColumns
