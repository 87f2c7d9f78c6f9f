#pragma once
// An open, empty preference store for one test (in the test run's private
// preferences folder), and the decimal character that start-up records;
// both go back to their start-up state afterwards.
#include "core/globalconstants.h"
#include "core/xmlpreferences.h"
#include "platform/numberformat.h"

class TestPreferences
{
public:
    explicit TestPreferences(const QString &decimalCharacter = QStringLiteral("."))
    {
        XMLPreferences::Reset();
        XMLPreferences::InitPrefFile(QStringLiteral("vl_model_test_prefs.xml"));
        XMLPreferences::prefs()->clear();
        NumberFormat::SetDecimalSeparator(decimalCharacter);
        GlobalConstants::setDecimalCharacter(decimalCharacter);
    }
    ~TestPreferences()
    {
        XMLPreferences::Reset();
        NumberFormat::SetDecimalSeparator(QString());
        GlobalConstants::setDecimalCharacter(QString());
    }
    TestPreferences(const TestPreferences &) = delete;
    TestPreferences &operator=(const TestPreferences &) = delete;
};
