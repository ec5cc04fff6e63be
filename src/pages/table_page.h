#pragma once

#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWidget>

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

// The table tab: the repayment table as text lines under a heading line.
class TablePage : public QWidget {
    Q_OBJECT
  public:
    // Makes the sheet only. Its controls are made by BuildContents: the window calls it at its
    // first activation, after its first paint, or when the table is first needed, and every call
    // that needs the controls makes them first.
    explicit TablePage(QWidget* parent = nullptr);

    // Makes the controls of the sheet; later calls do nothing.
    void BuildContents();
    bool HasContents() const { return listMemo_ != nullptr; }

    // Replaces all lines of the table at once.
    void SetTableText(const std::string& text);

    QPlainTextEdit* ListMemo() {
        BuildContents();
        return listMemo_;
    }
    QLabel* ListLabelHeadLine() {
        BuildContents();
        return headLine_;
    }
    QToolButton* BitBtnListHome() {
        BuildContents();
        return homeButton_;
    }

    // The table's accessible name (the tab's caption) and description (its column headings, as
    // the heading line shows them) in a language.
    void Retranslate(int languageIndex);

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
};

}  // namespace velunara
