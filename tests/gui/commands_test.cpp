// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands driven as the user drives them: tabs selected with the mouse and the
// keyboard, the buttons, the keyboard commands and the save dialog.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <QAction>
#include <functional>

#include "app/qt/help_window.h"
#include "app/qt/page_control.h"
#include "pages/compare_window.h"
#include "pages/graph_page.h"
#include "pages/save_dialog.h"
#include "pages/settings_page.h"
#include "pages/table_page.h"
#include "widgets/language_applier.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a save dialog offered when it opened.
struct Offer {
    QString title;
    QStringList nameFilters;
    int fileType = 0;
    QString proposedName;
    QString directory;
};

class CommandsTest : public WindowTest {
  protected:
    // Starts on conditions that differ from the defaults, saving into the test's folder.
    TFormMain& StartInFolder(const QString& extra = QString()) {
        WriteSettings(QStringLiteral("[General]\nWorkingDir=%1/\n%2[Conditions]\n"
                                     "InitialLoan=185000\nNominalInterestRate=0.0375\n"
                                     "InitialRepaymentRate=0.025\nAnnualExtraRepayment=5000\n"
                                     "ExtraRepaymentInterval=12\nInflationRate=0.018\n"
                                     "MaxTermYears=25\n")
                          .arg(dir_.path(), extra));
        return Start();
    }

    QString InFolder(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QToolButton* Button(const char* name) const { return Find<QToolButton>(name); }

    // Selects a page with the mouse on its tab, as the user does.
    void ClickTab(int page) {
        QTabBar* bar = window_->Pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
        QApplication::processEvents();
    }

    // A key as the user presses it, to whatever has the focus.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget* target = window_->focusWidget();
        QTest::keyClick(target != nullptr ? target : window_.get(), key, modifiers);
    }

    // Answers the next save dialog: records what it offers, then types `name` (relative names
    // are in the folder the dialog opened in), selects `fileType` and confirms; an empty name
    // cancels. When `replace` is set, the question about an existing file is answered Yes.
    void AnswerSaveDialog(const QString& name, int fileType, Offer* offer = nullptr,
                          bool replace = false) {
        OnNextModal<QFileDialog>([this, name, fileType, offer, replace](QFileDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->objectName(), QStringLiteral("SaveDialog"));
            if (offer != nullptr) {
                *offer = {save->windowTitle(), save->nameFilters(), save->SelectedFileType(),
                          save->ProposedFileName(), save->directory().absolutePath()};
            }
            if (name.isEmpty()) {
                save->reject();
                return;
            }
            // As the user does it: the type from the list, then the name, then Enter.
            auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* edit = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(types && edit);
            types->setFocus(Qt::TabFocusReason);
            while (types->currentIndex() + 1 != fileType) {
                QTest::keyClick(types,
                                types->currentIndex() + 1 < fileType ? Qt::Key_Down : Qt::Key_Up);
            }
            // The name as typed, without the completion list: the dialog fills it from a
            // thread, so whether it would open while typing depends on the machine's load.
            edit->setCompleter(nullptr);
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, name);
            if (replace) {
                OnNextModal<QMessageBox>(
                    [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            }
            QTest::keyClick(edit, Qt::Key_Return);
            if (save->isVisible()) {
                // The dialog lists its folder from a thread; on a busy machine the listing can
                // arrive after the typing and take the typed name back. Accept it as typed.
                edit->setText(name);
                save->accept();
            }
        });
    }

    // Answers the next message box with OK and returns its caption, text and icon.
    void AnswerMessage(QString* caption, QString* text, QMessageBox::Icon* icon) {
        OnNextModal<QMessageBox>([caption, text, icon](QMessageBox* box) {
            *caption = box->windowTitle();
            *text = box->text();
            *icon = box->icon();
            box->accept();
        });
    }

    QStringList FilesInFolder() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

struct TabCase {
    const char* how;
    int page;
    bool save, saveAs, print;
    const char* focus;  // objectName of the control with the focus, or "" for any
};

TEST_F(CommandsTest, ButtonsAndFocusFollowTheTabTheUserSelects) {
    TFormMain& window = StartInFolder();
    auto* memo = Find<QPlainTextEdit>("ListMemo");
    auto* currency = window.SettingsTab()->ComboBoxCurrency();
    ASSERT_TRUE(memo && currency);

    // Selected with the mouse, with the arrow keys on the tab strip and with Ctrl+Tab, before
    // any Save As: Save is nowhere available, the settings tab offers no command at all.
    const TabCase cases[] = {
        {"mouse", 1, false, true, true, "ListMemo"},
        {"mouse", 3, false, false, false, "ComboBoxCurrency"},
        {"mouse", 0, false, true, true, ""},
        {"strip Right", 1, false, true, true, "ListMemo"},
        {"strip Right", 2, false, true, true, ""},
        {"strip Right", 3, false, false, false, "ComboBoxCurrency"},
        {"strip Left", 2, false, true, true, ""},
        {"Ctrl+Tab", 3, false, false, false, "ComboBoxCurrency"},
        {"Ctrl+Tab", 0, false, true, true, ""},
        {"Ctrl+Tab", 1, false, true, true, "ListMemo"},
    };
    for (const TabCase& c : cases) {
        const std::string how = c.how;
        if (how == "mouse") {
            ClickTab(c.page);
        } else if (how == "Ctrl+Tab") {
            PressKey(Qt::Key_Tab, Qt::ControlModifier);
        } else {
            QTabBar* bar = window.Pages()->tabBar();
            bar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(bar, how == "strip Right" ? Qt::Key_Right : Qt::Key_Left);
        }
        SCOPED_TRACE(how + " to page " + std::to_string(c.page));
        ASSERT_EQ(window.Pages()->currentIndex(), c.page);
        EXPECT_EQ(Button("BitBtnSave")->isEnabled(), c.save);
        EXPECT_EQ(Button("BitBtnSaveAs")->isEnabled(), c.saveAs);
        EXPECT_EQ(Button("BitBtnPrint")->isEnabled(), c.print);
        if (*c.focus != '\0') {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            const QString focused = QApplication::focusWidget()->objectName();
            EXPECT_TRUE(focused == QString::fromLatin1(c.focus) ||
                        (std::string(c.focus) == "ComboBoxCurrency" &&
                         QApplication::focusWidget()->parentWidget() == currency))
                << focused.toStdString();
        }
        if (c.page == 3) {
            // The caret after the last character of the currency, nothing selected.
            QLineEdit* edit = currency->lineEdit();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->cursorPosition(), edit->text().size());
            EXPECT_FALSE(edit->hasSelectedText());
        }
    }

    // A Save As on the table tab makes Save available on both text tabs, not on the graph tab.
    AnswerSaveDialog(QStringLiteral("plan"), 1);
    Button("BitBtnSaveAs")->click();
    EXPECT_TRUE(Button("BitBtnSave")->isEnabled());
    const std::pair<int, bool> afterSave[] = {{2, false}, {0, true}, {3, false}, {1, true}};
    for (const auto& [page, save] : afterSave) {
        ClickTab(page);
        EXPECT_EQ(Button("BitBtnSave")->isEnabled(), save) << page;
    }

    // A tab made active by the program runs none of this.
    window.Pages()->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(Button("BitBtnSave")->isEnabled());
    EXPECT_TRUE(Button("BitBtnPrint")->isEnabled());
}

TEST_F(CommandsTest, CtrlSBeforeAnySaveAsAsksForTheNameThenSavesWithoutAsking) {
    TFormMain& window = StartInFolder();
    Offer offer;
    AnswerSaveDialog(QStringLiteral("plan"), 1, &offer);
    PressKey(Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(offer.title, QStringLiteral("Save conditions and repayment (table)"));
    EXPECT_EQ(offer.nameFilters,
              QStringList({QStringLiteral("ASCII text files (*.txt)"),
                           QStringLiteral("Comma separated value files (*.csv)")}));
    EXPECT_EQ(offer.fileType, 1);
    EXPECT_EQ(offer.proposedName, QString());
    EXPECT_EQ(offer.directory, QDir(dir_.path()).absolutePath());

    // The typed name got the extension of the type; the file holds the TXT layout.
    const QString plan = InFolder("plan.txt");
    EXPECT_EQ(window.State().TextFileName, plan);
    EXPECT_TRUE(ReadBytes(plan).startsWith("Initial loan"));
    EXPECT_TRUE(Button("BitBtnSave")->isEnabled());

    // Ctrl+S again saves at once, under the same name (no dialog is answered here).
    ASSERT_TRUE(QFile::remove(plan));
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ReadBytes(plan).startsWith("Initial loan"));
    EXPECT_EQ(FilesInFolder(),
              QStringList({QStringLiteral("plan.txt"), QStringLiteral("velunara.INI")}));

    // Ctrl+U always asks; the dialog proposes the current name and asks before replacing it.
    AnswerSaveDialog(QStringLiteral("plan.txt"), 1, &offer, true);
    PressKey(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(offer.proposedName, QStringLiteral("plan.txt"));
    EXPECT_EQ(window.State().TextFileName, plan);
}

TEST_F(CommandsTest, CsvFromTheTableTabIsSavedAgainAsCsvFromTheConditionsTab) {
    TFormMain& window = StartInFolder();
    ClickTab(1);
    AnswerSaveDialog(QStringLiteral("plan"), 2);
    Button("BitBtnSaveAs")->click();
    const QString plan = InFolder("plan.csv");
    ASSERT_EQ(window.State().TextFileName, plan);
    EXPECT_TRUE(
        ReadBytes(plan).startsWith("Parameter;Value;Unit;Value;Unit\r\n"
                                   "Initial loan;185000.00;\x80\r\n"));

    // Another loan, then Save on the conditions tab: the CSV layout again, same file.
    ClickTab(0);
    ConditionField* loan = Field(kTagInitialLoan);
    loan->setFocus(Qt::OtherFocusReason);
    loan->setCursorPosition(13);  // after the last whole digit
    QTest::keyClick(loan, Qt::Key_9);
    QTest::keyClick(loan, Qt::Key_Return);
    ASSERT_EQ(window.State().Conditions.InitialLoan, 1850009.0);
    Button("BitBtnSave")->click();
    EXPECT_TRUE(
        ReadBytes(plan).startsWith("Parameter;Value;Unit;Value;Unit\r\n"
                                   "Initial loan;1850009.00;\x80\r\n"));
    EXPECT_FALSE(QFile::exists(InFolder("plan.txt")));

    // The folder and the type are settings.
    Close();
    const QString settings = ReadSettings();
    EXPECT_TRUE(settings.contains(QStringLiteral("SaveDialogFilterIndexText=2\r\n")));
    EXPECT_TRUE(settings.contains(QStringLiteral("WorkingDir=%1/\r\n").arg(dir_.path())));
}

// A command given while a typed change still waits for its delayed calculation uses that
// change, calculated as Enter calculates it: Save writes the new loan with its own results, and
// the offer added, the comparison opened, the graph copied and the language switched all see it.
TEST_F(CommandsTest, CommandsDuringTheDelayCalculateTheTypedChangeFirst) {
    TFormMain& window = StartInFolder(QStringLiteral("DelayTime=5000\n"));
    AnswerSaveDialog(QStringLiteral("plan"), 2);
    Button("BitBtnSaveAs")->click();
    const QString plan = InFolder("plan.csv");
    ASSERT_EQ(window.State().TextFileName, plan);

    ConditionField* loan = Field(kTagInitialLoan);
    double typed = 185000;
    const auto typeANine = [&] {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        loan->setFocus(Qt::OtherFocusReason);
        loan->setCursorPosition(13);  // after the last whole digit
        QTest::keyClick(loan, Qt::Key_9);
        typed = typed * 10 + 9;
        ASSERT_EQ(loan->text().trimmed().toDouble(), typed);
        ASSERT_TRUE(window.DelayTimer()->isActive());
        ASSERT_NE(window.State().Conditions.InitialLoan, typed);
    };

    typeANine();
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.DelayTimer()->isActive());
    EXPECT_EQ(window.State().Conditions.InitialLoan, typed);
    const QByteArray saved = ReadBytes(plan);
    // The same file as after Enter.
    QTest::keyClick(loan, Qt::Key_Return);
    Button("BitBtnSave")->click();
    EXPECT_EQ(ReadBytes(plan), saved);

    const struct {
        const char* command;
        std::function<void()> give;
    } commands[] = {
        {"add current conditions",
         [&] { window.findChild<QAction*>(QStringLiteral("PopupMenuDataAddOffer"))->trigger(); }},
        {"Ctrl+K", [&] { PressKey(Qt::Key_K, Qt::ControlModifier); }},
        {"copy the graph", [&] { window.Graph()->PopupMenuImageGraphCopyOnClick(); }},
        {"language switch",
         [&] {
             auto* languages = window.findChild<QComboBox*>(QStringLiteral("ComboBoxLanguage"));
             ASSERT_NE(languages, nullptr);
             // As the user picks it from the list.
             const int other = 1 - languages->currentIndex();
             languages->setCurrentIndex(other);
             emit languages->activated(other);
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        typeANine();
        command.give();
        EXPECT_FALSE(window.DelayTimer()->isActive());
        EXPECT_EQ(window.State().Conditions.InitialLoan, typed);
    }
    ASSERT_FALSE(window.Compare()->Offers().empty());
    EXPECT_EQ(window.Compare()->Offers().back().Conditions.InitialLoan, 1850009 * 10 + 9);
    window.Compare()->hide();
}

TEST_F(CommandsTest, GraphFilesKeepTheirOwnNameAndTypeApartFromText) {
    TFormMain& window = StartInFolder();
    AnswerSaveDialog(QStringLiteral("plan"), 1);
    Button("BitBtnSaveAs")->click();

    ClickTab(2);
    Offer offer;
    AnswerSaveDialog(QStringLiteral("graph"), 2, &offer);
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(offer.title, QStringLiteral("Save graphic"));
    EXPECT_EQ(offer.nameFilters,
              QStringList({QStringLiteral("Bitmap files (*.bmp)"),
                           QStringLiteral("Enhanced graphic metafiles (*.emf)")}));
    EXPECT_EQ(offer.fileType, 1);
    EXPECT_EQ(offer.proposedName, QString());  // no graphic file yet, whatever the text file is
    EXPECT_EQ(ReadBytes(InFolder("graph.emf")).mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(window.State().Stored.SaveDialogFilterIndexGraphic, 2);
    EXPECT_EQ(window.State().Stored.SaveDialogFilterIndexText, 1);
    EXPECT_EQ(window.State().TextFileName, InFolder("plan.txt"));

    // The bitmap is the screen image, saved under the name typed with its extension.
    AnswerSaveDialog(QStringLiteral("graph"), 1, &offer);
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(offer.proposedName, QStringLiteral("graph.emf"));
    EXPECT_EQ(offer.fileType, 2);
    const QImage bitmap(InFolder("graph.bmp"));
    EXPECT_EQ(bitmap.size(), QSize(window.State().GraphWidth, window.State().GraphHeight));

    // Back on a text tab the dialog offers the text file again, in its type.
    ClickTab(1);
    AnswerSaveDialog(QString(), 0, &offer);
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(offer.title, QStringLiteral("Save conditions and repayment (table)"));
    EXPECT_EQ(offer.proposedName, QStringLiteral("plan.txt"));
    EXPECT_EQ(offer.fileType, 1);
}

TEST_F(CommandsTest, FailedSaveIsReportedKeepsSaveAndLeavesNothingHalfWritten) {
    TFormMain& window = StartInFolder();
    // A Save As to a name that leads into a folder that does not exist (a link left behind by
    // a moved folder): the name, its folder and the type are taken over all the same.
    const QString link = InFolder("plan.csv");
    ASSERT_TRUE(QFile::link(InFolder("moved") + QStringLiteral("/plan.csv"), link));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerSaveDialog(QStringLiteral("plan"), 2);
    AnswerMessage(&caption, &text, &icon);
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(text, QStringLiteral("File %1 cannot be created.\nNo such file or directory.")
                        .arg(InFolder("plan.csv")));
    EXPECT_EQ(caption, QStringLiteral("Velunara"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(window.State().TextFileName, InFolder("plan.csv"));
    EXPECT_EQ(window.State().Stored.SaveDialogFilterIndexText, 2);
    EXPECT_TRUE(Button("BitBtnSave")->isEnabled());
    ASSERT_TRUE(QFile::remove(link));

    // A saved file, then a directory in its place: Save reports it in the user's language and
    // writes nothing anywhere.
    AnswerSaveDialog(InFolder("plan.txt"), 1);
    Button("BitBtnSaveAs")->click();
    ASSERT_TRUE(QFile::remove(InFolder("plan.txt")));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("plan.txt")));
    QComboBox* language = window.SettingsTab()->ComboBoxLanguage();
    language->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(language, Qt::Key_Down);  // German
    ASSERT_EQ(window.State().LanguageIndex, 1);
    AnswerMessage(&caption, &text, &icon);
    Button("BitBtnSave")->click();
    EXPECT_EQ(text, QStringLiteral("Datei %1 kann nicht erstellt werden.\nIst ein Verzeichnis.")
                        .arg(InFolder("plan.txt")));
    EXPECT_EQ(caption, QStringLiteral("Velunarik"));
    EXPECT_TRUE(Button("BitBtnSave")->isEnabled());
    EXPECT_TRUE(QDir(InFolder("plan.txt")).isEmpty());
    EXPECT_EQ(FilesInFolder(), QStringList({QStringLiteral("velunara.INI")}));
}

TEST_F(CommandsTest, CancellingTheDialogChangesNothing) {
    TFormMain& window = StartInFolder();
    AnswerSaveDialog(QStringLiteral("plan"), 1);
    Button("BitBtnSaveAs")->click();
    const std::string workingDir = window.State().Stored.WorkingDir;

    // The user picks CSV, types a name in another folder, and cancels.
    OnNextModal<QFileDialog>([this](QFileDialog* dialog) {
        auto* save = qobject_cast<SaveDialog*>(dialog);
        ASSERT_NE(save, nullptr);
        save->SelectFileType(2);
        save->setDirectory(QDir::tempPath());
        save->ProposeFileName(QStringLiteral("other"));
        save->reject();
    });
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(window.State().TextFileName, InFolder("plan.txt"));
    EXPECT_EQ(window.State().Stored.SaveDialogFilterIndexText, 1);
    EXPECT_EQ(window.State().Stored.WorkingDir, workingDir);
    EXPECT_EQ(FilesInFolder(),
              QStringList({QStringLiteral("plan.txt"), QStringLiteral("velunara.INI")}));

    // The next time it offers what it offered before.
    Offer offer;
    AnswerSaveDialog(QString(), 0, &offer);
    Button("BitBtnSaveAs")->click();
    EXPECT_EQ(offer.fileType, 1);
    EXPECT_EQ(offer.proposedName, QStringLiteral("plan.txt"));
    EXPECT_EQ(offer.directory, QDir(dir_.path()).absolutePath());

    // Before any Save As, a cancelled dialog leaves Save unavailable.
    ClickTab(2);
    AnswerSaveDialog(QString(), 0);
    Button("BitBtnSaveAs")->click();
    EXPECT_FALSE(Button("BitBtnSave")->isEnabled());
    EXPECT_TRUE(window.State().GraphicFileName.isEmpty());
}

// A control that records the keys it receives.
class KeyRecorder : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    QStringList keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) {
            keys.append(QKeySequence(event->keyCombination()).toString());
        }
        QLineEdit::keyPressEvent(event);
    }
};

TEST_F(CommandsTest, OnlyTheFourCommandsAreTakenFromTheFocusedControl) {
    TFormMain& window = StartInFolder();
    // Help files in the test's folder, so that F1 finds one.
    window.State().HelpDirs = QStringList{dir_.path() + QLatin1Char('/')};
    window.SetLanguage(0);
    QFile help(InFolder("English.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("# Help\n");
    help.close();
    // Print goes into a file of the test's folder, never to a printer of the machine.
    const QString printed = InFolder("printed.pdf");
    window.Printer().setOutputFormat(QPrinter::PdfFormat);
    window.Printer().setOutputFileName(printed);

    auto* recorder = new KeyRecorder(window.Conditions());
    recorder->show();
    recorder->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(recorder->hasFocus());

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Press presses[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_F1, Qt::ShiftModifier},
        {Qt::Key_F1, Qt::AltModifier},
        {Qt::Key_F1, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_P, Qt::AltModifier},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_S, Qt::NoModifier},
        // The commands: each runs, none reaches the control.
        {Qt::Key_P, Qt::ControlModifier},
        {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_U, Qt::ControlModifier},
    };
    int dialogs = 0;
    for (const Press& press : presses) {
        if (press.modifiers == Qt::ControlModifier &&
            (press.key == Qt::Key_S || press.key == Qt::Key_U)) {
            OnNextModal<QFileDialog>([&dialogs](QFileDialog* dialog) {
                ++dialogs;
                dialog->reject();
            });
        }
        window.activateWindow();
        recorder->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(recorder, press.key, press.modifiers);
    }
    EXPECT_EQ(recorder->keys, QStringList({QStringLiteral("Ctrl+Shift+S"),
                                           QStringLiteral("Shift+F1"), QStringLiteral("Alt+F1"),
                                           QStringLiteral("Ctrl+F1"), QStringLiteral("Ctrl+Alt+S"),
                                           QStringLiteral("Alt+P"), QStringLiteral("Ctrl+Home"),
                                           QStringLiteral("Ctrl+Shift+K"), QStringLiteral("S")}));
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(window.Help()->isVisible());
    window.Help()->close();
    EXPECT_TRUE(QFile::remove(printed));  // Ctrl+P printed the conditions

    // Ctrl+P on the settings tab, where Print is unavailable, is still taken as the command.
    ClickTab(3);
    ASSERT_FALSE(Button("BitBtnPrint")->isEnabled());
    QLineEdit* currency = window.SettingsTab()->ComboBoxCurrency()->lineEdit();
    const QString before = currency->text();
    QTest::keyClick(currency, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(currency, Qt::Key_U, Qt::ControlModifier);  // nothing to save here: no dialog
    EXPECT_EQ(currency->text(), before);
    EXPECT_FALSE(QFile::exists(printed));
}

TEST_F(CommandsTest, GermanHintsAndSaveDialog) {
    TFormMain& window = StartInFolder(QStringLiteral("Language=1\n"));
    // The save dialog is made by the first Save As; cancelled, it changes nothing.
    OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    window.BitBtnSaveAsOnClick();
    ASSERT_NE(window.SaveFileDialog(), nullptr);
    struct HintCase {
        int page;
        const char* save;
        const char* saveAs;
        const char* print;
        const char* title;
        const char* firstFilter;
    };
    const HintCase cases[] = {
        {2, "Grafik speichern\n(Strg+S)", "Grafik unter neuem Namen speichern\n(Strg+U)",
         "Grafik drucken\n(Strg+P)", "Grafik speichern", "Bitmap-Dateien (*.bmp)"},
        {1, "Vorgaben und Verlauf (Tabelle) speichern\n(Strg+S)",
         "Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)",
         "Verlauf (Tabelle) drucken\n(Strg+P)", "Vorgaben und Verlauf (Tabelle) speichern",
         "ASCII-Text-Dateien (*.txt)"},
        {0, "Vorgaben und Verlauf (Tabelle) speichern\n(Strg+S)",
         "Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)",
         "Vorgaben drucken\n(Strg+P)", "Vorgaben und Verlauf (Tabelle) speichern",
         "ASCII-Text-Dateien (*.txt)"},
    };
    for (const HintCase& c : cases) {
        ClickTab(c.page);
        EXPECT_EQ(Button("BitBtnSave")->toolTip(), QString::fromUtf8(c.save)) << c.page;
        EXPECT_EQ(Button("BitBtnSaveAs")->toolTip(), QString::fromUtf8(c.saveAs)) << c.page;
        EXPECT_EQ(Button("BitBtnPrint")->toolTip(), QString::fromUtf8(c.print)) << c.page;
        EXPECT_EQ(Button("BitBtnHelp")->toolTip(), QStringLiteral("Hilfe (F1)"));
        EXPECT_EQ(Button("BitBtnListHome")->toolTip(),
                  QStringLiteral("Zum Tabellen-Anfang\n(Strg+Pos1)"));
        EXPECT_EQ(window.SaveFileDialog()->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window.SaveFileDialog()->nameFilters().value(0),
                  QString::fromUtf8(c.firstFilter));
    }
    // The settings tab keeps the last hints and the dialog as it was.
    ClickTab(3);
    EXPECT_EQ(Button("BitBtnPrint")->toolTip(), QStringLiteral("Vorgaben drucken\n(Strg+P)"));
    EXPECT_EQ(window.SaveFileDialog()->windowTitle(),
              QStringLiteral("Vorgaben und Verlauf (Tabelle) speichern"));

    // A language change on the graph tab gives the dialog that tab's English texts.
    window.Pages()->setCurrentIndex(2);
    window.SetLanguage(0);
    EXPECT_EQ(window.SaveFileDialog()->windowTitle(), QStringLiteral("Save graphic"));
    EXPECT_EQ(window.SaveFileDialog()->nameFilters().value(1),
              QStringLiteral("Enhanced graphic metafiles (*.emf)"));
}

// Made once, the save dialog follows the tab shown: its kind of file, with the type last chosen
// for that kind.
TEST_F(CommandsTest, SaveDialogFollowsTheTabWithTheTypeLastChosenForItsKind) {
    TFormMain& window = StartInFolder(
        QStringLiteral("SaveDialogFilterIndexText=2\nSaveDialogFilterIndexGraphic=1\n"));
    OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    window.BitBtnSaveAsOnClick();
    SaveDialog* dialog = window.SaveFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SelectedFileType(), 2);
    ClickTab(2);
    EXPECT_EQ(dialog->nameFilters().value(0), QStringLiteral("Bitmap files (*.bmp)"));
    EXPECT_EQ(dialog->SelectedFileType(), 1);
    ClickTab(1);
    EXPECT_EQ(dialog->nameFilters().value(1),
              QStringLiteral("Comma separated value files (*.csv)"));
    EXPECT_EQ(dialog->SelectedFileType(), 2);
}

TEST_F(CommandsTest, HomeButtonShowsTheTableFromItsFirstLine) {
    TFormMain& window = StartInFolder();
    ClickTab(1);
    QPlainTextEdit* memo = window.Table()->ListMemo();
    memo->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);  // a selection to the end
    ASSERT_GT(memo->verticalScrollBar()->value(), 0);
    ClickTab(0);

    window.Table()->BitBtnListHome()->click();
    EXPECT_EQ(memo->textCursor().position(), 0);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(memo->hasFocus());
}

// The files the window saves are those of the command-line tool for the same conditions.
TEST_F(CommandsTest, SavedFilesAreTheCommandLineToolsFiles) {
    struct FileCase {
        const char* settings;
        int page;
        int fileType;
        const char* name;
        const char* format;
    };
    const FileCase cases[] = {
        {"Language=1\nCsvSeparatorIndex=1\n", 1, 1, "plan_de.txt", "txt"},
        {"Language=1\nCsvSeparatorIndex=1\n", 0, 2, "plan_de.csv", "csv"},
        {"Language=0\nCurrency=USD\nCsvSeparatorIndex=2\n", 0, 1, "plan_en.txt", "txt"},
        {"Language=0\nCurrency=USD\nCsvSeparatorIndex=2\n", 1, 2, "plan_en.csv", "csv"},
        {"Language=1\n", 2, 2, "graph_de.emf", "emf"},
        {"Language=0\n", 2, 2, "graph_en.emf", "emf"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartInFolder(QString::fromLatin1(c.settings));
        ClickTab(c.page);
        AnswerSaveDialog(QString::fromLatin1(c.name), c.fileType);
        Button("BitBtnSaveAs")->click();
        Close();  // the settings file now holds exactly the conditions the window computed

        const QString fromCli = InFolder("cli.out");
        QProcess cli;
        cli.start(QStringLiteral(VELUNARA_CLI_PATH),
                  {QStringLiteral("--settings"), SettingsPath(), QStringLiteral("--format"),
                   QString::fromLatin1(c.format), QStringLiteral("--output"), fromCli});
        ASSERT_TRUE(cli.waitForFinished(30000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QByteArray expected = ReadBytes(fromCli);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(ReadBytes(InFolder(c.name)) == expected);
        QFile::remove(SettingsPath());
    }
}

}  // namespace
}  // namespace velunara::test
