// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/save_dialog.h"

#include <QLineEdit>

#include "output/file_type_filter.h"

namespace velunara {

SaveDialog::SaveDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("SaveDialog"));
    // The toolkit's dialog rather than the desktop's: it honours the proposed name, the type
    // index and the extension rule alike everywhere, and tests can drive it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, false);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setViewMode(QFileDialog::Detail);
    setSizeGripEnabled(true);
    setModal(true);
    // Room for the folder list and the name, size and date columns.
    resize(760, 480);
    // A name typed from now on is completed with the extension of the type the user picked.
    connect(this, &QFileDialog::filterSelected, this,
            [this] { setDefaultSuffix(SelectedSuffix()); });
}

void SaveDialog::Sync(const SaveDialogView& view) {
    setWindowTitle(view.Title);
    SetFileTypes(view.FileTypes);
    ProposeFileName(view.FileName);
    SelectFileType(view.FileType);
}

void SaveDialog::SetFileTypes(std::string_view filter) {
    const int selected = SelectedFileType();
    nameFilters_.clear();
    suffixes_.clear();
    for (const velunara::FileType& type : ParseFileTypeFilter(filter)) {
        nameFilters_.append(QString::fromStdString(type.nameFilter));
        suffixes_.append(QString::fromStdString(type.suffix));
    }
    setNameFilters(nameFilters_);
    SelectFileType(selected);
}

void SaveDialog::SelectFileType(int index) {
    if (nameFilters_.isEmpty()) {
        setDefaultSuffix(QString());
        return;
    }
    const int position = index >= 1 && index <= nameFilters_.size() ? index - 1 : 0;
    selectNameFilter(nameFilters_.at(position));
    setDefaultSuffix(suffixes_.at(position));
}

int SaveDialog::SelectedFileType() const {
    const qsizetype position = nameFilters_.indexOf(selectedNameFilter());
    if (position >= 0) {
        return static_cast<int>(position) + 1;
    }
    return nameFilters_.isEmpty() ? 0 : 1;
}

QString SaveDialog::SelectedSuffix() const {
    const int index = SelectedFileType();
    return index >= 1 ? suffixes_.at(index - 1) : QString();
}

void SaveDialog::ProposeFileName(const QString& name) {
    if (!name.isEmpty()) {
        selectFile(name);
        return;
    }
    // Selecting an empty name keeps the one typed before; the box itself is emptied.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->clear();
    }
}

QString SaveDialog::ProposedFileName() const {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit != nullptr ? edit->text() : QString();
}

void SaveDialog::accept() {
    // The type may have been changed in the dialog since it opened: the extension follows the
    // type selected now, before the dialog completes the name and asks about replacing a file.
    setDefaultSuffix(SelectedSuffix());
    QFileDialog::accept();
}

}  // namespace velunara
