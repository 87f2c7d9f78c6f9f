#pragma once
// The file list of Qt's own file dialog with every column read whole: once
// the folder is read, and as the files' sizes, kinds and dates come in, each
// column is widened to its longest text and the dialog to its columns, as far
// as its screen holds. Its design widths cut sizes, kinds and dates short
// ("411...tes"). A column the user resized keeps the width the user gave.
class QFileDialog;

namespace FileDialogColumns {

void ShowWhole(QFileDialog &dialog);

} // namespace FileDialogColumns
