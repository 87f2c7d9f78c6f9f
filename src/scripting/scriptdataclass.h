#pragma once
// One user script: its source text, the libraries joined in front of it, the
// context it is stored with and the context it is to run in, and for script
// files a header. Script files, library files and the script cells of dice
// sets all hold one (class tag "ScriptFileClass"). It joins itself with its
// libraries into the text a runner compiles, keeping a line map from which
// compile errors are mapped back to a library and a line.
#include "model/basexmlobj.h"
#include "platform/dictionary.h"

#include <QString>
#include <QStringList>

class GeneralinfoClass;
class ScriptDataClass;
using ScriptDataPtr = std::shared_ptr<ScriptDataClass>;
using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;

class ScriptDataClass : public BaseXMLObj
{
public:
    // The library name under which the master script library is joined.
    static const QString kMasterLibraryName;
    static const QString kThisScript;
    static const QString kContextDiceRoll;
    static const QString kContextMenu;

    ScriptDataClass(const QString &context, const Variant &parent);
    static ScriptDataPtr New(const QString &context, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("ScriptDataClass"); }

    // Registers "ScriptFileClass" with the class-tag registry.
    static void RegisterClassTag();

    // --- Stored values ----------------------------------------------------------
    QString mScriptText() const;
    void setMScriptText(const QString &text);
    QStringList mLibraries() const;
    void setMLibraries(const QStringList &names);
    QString mContextData() const;
    // Takes "DiceRoll" or "Menu" (any letter case); anything else is logged and stores "Menu".
    void setMContextData(const QString &context);
    GeneralinfoPtr mGeneralInfo() const;

    // --- Run context (not stored) ----------------------------------------------
    QString mContextRun() const { return pContext; }
    // Takes "DiceRoll" or "Menu"; anything else is logged and sets "Menu".
    void setMContextRun(const QString &context);

    // The name the document was found or last run under; empty when none.
    QString mName;
    // Block name -> 1-based line of the last joined text where the block begins.
    DictionaryPtr mLibraryLocations;

    // The libraries' joined texts, then the script's own; fills lineMap, or
    // when it is null a new map that becomes mLibraryLocations.
    QString GetScriptWithLibraries(const DictionaryPtr &lineMap = nullptr);
    void SetFromString(const QString &text, const QString &context);

    // Checks the required version (asking the user when it is newer), then
    // runs through ScriptsModule::RunScript; True when there was no compile error.
    bool Run(const QString &name, const FolderItemPtr &file, const DictionaryPtr &parameters);
    // "Paint": False when the text names a routine that changes buttons or counters.
    bool Verify(const QString &kind, bool report);
    // The first of names that the text holds, letter case ignored; "" for none.
    QString DoesScriptContainsMethod(const QStringList &names) const;

    QString GetRequiredVersion_AsString() const;
    void UpdateRequiredVersionToCurrent();
    // Whether the running program is at least the version the script requires.
    bool RequiredVersionIsMet() const;

protected:
    QImage PaintMe(int kind, int width, int height) override;
    QImage PreviewMe() override;
    bool MouseActionXY(int x, int y, int width, int height) override;
    void EditObjCopy(const DataNotifierPtr &token) override;
    EditingDialogWindow *EditInDialogWindow(const DataNotifierPtr &token) override;
    EditingDocumentWindow *EditInDocumentWindow(const FolderItemPtr &file) override;
    void DataAvailable(const DataNotifierPtr &token) override;
    void ToXML_Pre() override;
    void WriteToFile_Pre(const FolderItemPtr &file) override;
    DictionaryPtr OptionalWrite() override;
    void FromXML_Post() override;

private:
    static GeneralinfoPtr newHeader();
    bool isDiceRollStored() const;

    QString pContext;
};
