// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "conditions/loan_records.h"

namespace velunara {

// The sky-blue panel of the table tab; keeps the memo and the home button anchored to its edges.
class ListPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ListPanel(QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The table's text. A paste takes plain text only, and only when the clipboard holds some: the
// toolkit's own paste is given no data at all by an empty clipboard on some platforms and ends
// the program there.
class ListMemoEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ListMemoEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Inserts the clipboard's text (mode: clipboard or selection) at the caret, if there is any.
    void PasteText(int mode);
};

// What the table tab shows: the schedule of a calculation as text lines, in a language, with the
// hint of its home button.
struct TableView {
    // The calculations run so far: the lines are made anew only for another calculation than the
    // one they show, so that the caret and the scrolling stay as they are otherwise. 0: none yet.
    int Calculation = 0;
    // The conditions and the schedule of that calculation; read during Sync only.
    const LoanConditions* Conditions = nullptr;
    const AmortisationSchedule* Schedule = nullptr;
    char DecimalSeparator = '.';
    int LanguageIndex = 0;
    std::string HomeHint;  // with its shortcut, as the tool tip shows it
};

// The table tab: the repayment table as text lines under a heading line.
class TablePage : public QWidget {
    Q_OBJECT
  public:
    // Makes the sheet only. Its controls are made by BuildContents, which the window calls at its
    // first activation, after its first paint, or when the table is first needed; until then the
    // accessors of the controls give null.
    explicit TablePage(QWidget* parent = nullptr);

    // Makes the controls of the sheet; later calls do nothing.
    void BuildContents();
    bool HasContents() const { return listMemo_ != nullptr; }

    // Shows the view in the controls (which must be made): the lines when they are of another
    // calculation, the table's accessible name (the tab's caption) and description (its column
    // headings, as the heading line shows them), and the home button's hint.
    void Sync(const TableView& view);

    QPlainTextEdit* ListMemo() const { return listMemo_; }
    QLabel* ListLabelHeadLine() const { return headLine_; }
    QToolButton* BitBtnListHome() const { return homeButton_; }

    // The home button: the caret to the start of the table, nothing selected, the focus into the
    // table, so that it shows from its first line (as Ctrl+Home in the table does).
    void BitBtnListHomeOnClick();

    // Places the home button exactly above the memo's vertical scroll bar.
    void PlaceHomeButton();

  private:
    ListPanel* panel_ = nullptr;
    QLabel* headLine_ = nullptr;
    QPlainTextEdit* listMemo_ = nullptr;
    QToolButton* homeButton_ = nullptr;
    int shownCalculation_ = 0;
};

}  // namespace velunara
