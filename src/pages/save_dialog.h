// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QStringList>
#include <string>
#include <string_view>

namespace velunara {

// What the save dialog offers for the kind of file of a tab: its title, its file types as a
// "description|pattern|..." filter, the proposed name (without folder) and the selected type.
struct SaveDialogView {
    QString Title;
    std::string FileTypes;
    QString FileName;
    int FileType = 1;
};

// The one save dialog of the window, shared by every tab: the toolkit's own dialog (the same on
// every desktop and under test), asking before it replaces a file and resizable. The window sets
// its title, its two file types and the proposed name for the active tab; a name typed without
// an extension gets the extension of the file type selected when the dialog is confirmed.
class SaveDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit SaveDialog(QWidget* parent = nullptr);

    // Sets the dialog up as the view says.
    void Sync(const SaveDialogView& view);

    // The file types from a "description|pattern|..." filter. The type index selected before
    // stays selected when the new list has that many types.
    void SetFileTypes(std::string_view filter);
    // Selects file type `index` (counted from 1); an index outside the list selects the first.
    void SelectFileType(int index);
    // The selected file type, counted from 1; 0 when the dialog has no types.
    int SelectedFileType() const;
    // The extension of the selected file type ("txt"), empty when it has none.
    QString SelectedSuffix() const;
    // The file name the dialog proposes (a name without folder); empty proposes none.
    void ProposeFileName(const QString& name);
    // The name in the dialog's file name box.
    QString ProposedFileName() const;

  public slots:
    void accept() override;

  private:
    QStringList nameFilters_;
    QStringList suffixes_;
};

}  // namespace velunara
