// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands: the tab change handling, Save, Save As, Print and Help, the text file
// export and the keyboard commands.

#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "app/qt/form_main.h"
#include "app/qt/help_window.h"
#include "app/qt/page_control.h"
#include "files/text_file.h"
#include "output/export_layouts.h"
#include "pages/graph_page.h"
#include "pages/save_dialog.h"
#include "pages/settings_page.h"
#include "pages/table_page.h"
#include "widgets/language_applier.h"

namespace velunara {

namespace {

constexpr int kPageConditions = 0;
constexpr int kPageTable = 1;
constexpr int kPageGraph = 2;
constexpr int kPageSettings = 3;

// The lines of the table as the memo holds them; none for an empty memo.
std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QTextDocument* document = memo.document();
    if (document->isEmpty()) {
        return lines;
    }
    lines.reserve(static_cast<size_t>(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        lines.push_back(block.text().toStdString());
    }
    return lines;
}

}  // namespace

void TFormMain::PageControlOnChange() {
    const int page = pageControl_->currentIndex();
    switch (page) {
        case kPageConditions:
        case kPageTable:
            bitBtnSave_->setEnabled(!state_.TextFileName.isEmpty());
            break;
        case kPageGraph:
            bitBtnSave_->setEnabled(!state_.GraphicFileName.isEmpty());
            break;
        default:
            bitBtnSave_->setEnabled(false);
            break;
    }
    const bool commandsApply = page != kPageSettings;
    bitBtnSaveAs_->setEnabled(commandsApply);
    bitBtnPrint_->setEnabled(commandsApply);

    // The focus: into the table, or into the currency text with the caret at its end; the
    // conditions and graph pages leave it where the tab change put it.
    if (page == kPageTable) {
        BuildTable().ListMemo()->setFocus(Qt::OtherFocusReason);
    } else if (page == kPageSettings) {
        BuildSettings().FocusCurrency();
    }

    UpdateCommandHints(page, state_.LanguageIndex);
}

void TFormMain::BitBtnSaveOnClick() {
    RunPendingCalculation();
    // Save repeats the type of the last Save As of the same kind, which the tab change also
    // selected in the save dialog.
    switch (pageControl_->currentIndex()) {
        case kPageConditions:
        case kPageTable:
            if (!state_.TextFileName.isEmpty()) {
                SaveTextFile(state_.TextFileName, state_.Stored.SaveDialogFilterIndexText);
            }
            break;
        case kPageGraph:
            if (!state_.GraphicFileName.isEmpty()) {
                BuildGraph().SaveGraphicFile(state_.GraphicFileName,
                                             state_.Stored.SaveDialogFilterIndexGraphic);
            }
            break;
        default:
            break;
    }
}

void TFormMain::BitBtnSaveAsOnClick() {
    const int page = pageControl_->currentIndex();
    if (page != kPageConditions && page != kPageTable && page != kPageGraph) {
        return;  // the settings page has nothing to save
    }
    RunPendingCalculation();
    const bool graphic = page == kPageGraph;
    QString& fileName = graphic ? state_.GraphicFileName : state_.TextFileName;
    int32_t& fileType = graphic ? state_.Stored.SaveDialogFilterIndexGraphic
                                : state_.Stored.SaveDialogFilterIndexText;

    SaveDialog* saveDialog = &BuildSaveDialog();
    saveDialog->setDirectory(QString::fromStdString(state_.Stored.WorkingDir));
    saveDialog->ProposeFileName(QFileInfo(fileName).fileName());
    saveDialog->SelectFileType(fileType);
    if (saveDialog->exec() != QDialog::Accepted || saveDialog->selectedFiles().isEmpty()) {
        // Nothing changes; the next time the dialog offers what it offered this time.
        saveDialog->SelectFileType(fileType);
        saveDialog->ProposeFileName(QFileInfo(fileName).fileName());
        return;
    }

    // The name, its folder and the type are taken over before saving, so that a save that
    // fails leaves them for the next Save to try again.
    fileName = saveDialog->selectedFiles().constFirst();
    state_.Stored.WorkingDir =
        (QFileInfo(fileName).absolutePath() + QLatin1Char('/')).toStdString();
    const int chosenType = saveDialog->SelectedFileType();
    if (graphic) {
        BuildGraph().SaveGraphicFile(fileName, chosenType);
    } else {
        SaveTextFile(fileName, chosenType);
    }
    fileType = chosenType;
    bitBtnSave_->setEnabled(true);
}

void TFormMain::BitBtnHelpOnClick() {
    if (!BuildHelpWindow().ShowFile(state_.HelpFile)) {
        QMessageBox::critical(this, ApplicationTitle(),
                              HelpFileUnreadableMessage(state_.HelpFile, state_.LanguageIndex));
    }
}

void TFormMain::SaveOrSaveAs() {
    if (bitBtnSave_->isEnabled()) {
        BitBtnSaveOnClick();
    } else {
        BitBtnSaveAsOnClick();
    }
}

void TFormMain::SaveTextFile(const QString& path, int fileType) {
    if (fileType != 1 && fileType != 2) {
        return;
    }
    const ConditionsView view = CurrentConditionsView();
    std::vector<std::string> lines;
    if (fileType == 1) {
        // What the conditions tab and the table tab show, as they show it.
        TablePage& table = BuildTable();
        lines = BuildTextLayout(view, table.ListLabelHeadLine()->text().toStdString(),
                                MemoLines(*table.ListMemo()));
    } else {
        // The numbers of the last calculation.
        lines = BuildCsvLayout(view, state_.LanguageIndex,
                               CsvSeparatorFor(state_.Stored.CsvSeparatorIndex), state_.Conditions,
                               state_.Results, state_.Schedule, state_.DecimalSeparator);
    }
    // Written beside the target and renamed over it: a failure leaves an earlier file whole.
    const std::string message = WriteTextLines(path.toStdString(), lines, state_.LanguageIndex);
    if (!message.empty()) {
        QMessageBox::critical(this, ApplicationTitle(), QString::fromStdString(message));
    }
}

bool TFormMain::FormMainOnKeyDown(const QKeyEvent& event) {
    // The keyboard commands, tested in this order; Ctrl+K opens the comparison of offers. A
    // command's modifiers are matched exactly among Shift, Ctrl and Alt, so Ctrl+Shift+S or
    // Shift+F1 are no commands; letters are matched by key, whatever Caps Lock says.
    struct KeyCommand {
        int key;
        Qt::KeyboardModifiers modifiers;
        void (TFormMain::*run)();
    };
    static const KeyCommand kKeyCommands[] = {
        {Qt::Key_F1, Qt::NoModifier, &TFormMain::BitBtnHelpOnClick},
        {Qt::Key_P, Qt::ControlModifier, &TFormMain::BitBtnPrintOnClick},
        {Qt::Key_S, Qt::ControlModifier, &TFormMain::SaveOrSaveAs},
        {Qt::Key_U, Qt::ControlModifier, &TFormMain::BitBtnSaveAsOnClick},
        {Qt::Key_K, Qt::ControlModifier, &TFormMain::ShowCompareWindow},
    };
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const KeyCommand& command : kKeyCommands) {
        if (event.key() == command.key && held == command.modifiers) {
            (this->*command.run)();
            return true;
        }
    }
    return false;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    // Keys pressed anywhere in this window (not in its dialogs or the help window), before the
    // control that has the focus sees them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this &&
        FormMainOnKeyDown(static_cast<const QKeyEvent&>(*event))) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velunara
