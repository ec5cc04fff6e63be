// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

#include "app/qt/app_state.h"
#include "files/program_locations.h"
#include "graph/graph_renderer.h"
#include "output/export_layouts.h"

class QKeyEvent;

namespace velunara {

class ConditionsPage;
class TFormCompare;
class GraphAttributesBox;
class GraphPage;
class HelpWindow;
class PageControl;
class PrinterSettingsBox;
class SaveDialog;
class SettingsPage;
class TablePage;

// The main window: the frame with its four pages and command buttons, the start-up and close
// sequences, the delayed recalculation and the calculation run against the window's fields. It
// owns the state of the run and carries it between the pages, which know only their own part.
//
// What the first paint does not show is made late: the controls of the table, graph and settings
// pages and the comparison window at the window's first activation (see changeEvent), or before
// when a page is shown or a command needs it; the save dialog and the help window when first
// needed. Each late part gets the state it shows by its Sync when it is made, and again after
// each change of that state once it is there; before it is made nothing waits for it.
class TFormMain : public QMainWindow {
    Q_OBJECT
  public:
    // locations: the settings file read at start-up and written at close (its folder is created
    // then when missing), the save dialog's default folder and the help folders. Constructing
    // only builds the controls; FormMainOnCreate starts the window.
    explicit TFormMain(const ProgramLocations& locations, QWidget* parent = nullptr);
    // A portable window: the settings file given, everything else beside the executable.
    explicit TFormMain(const QString& settingsFile, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The start-up sequence: reads the settings, fills the pages, shows the window, measures the
    // graph image and runs the first calculation. Runs once; later calls do nothing.
    void FormMainOnCreate();

    AppState& State() { return state_; }
    const AppState& State() const { return state_; }

    ConditionsPage* Conditions() const { return conditionsPage_; }
    // The table, graph and settings pages; the accessors of their controls give null until the
    // controls are made.
    TablePage* Table() const { return tablePage_; }
    GraphPage* Graph() const { return graphPage_; }
    SettingsPage* SettingsTab() const { return settingsPage_; }
    PageControl* Pages() const { return pageControl_; }
    // The "Compare offers" window, hidden until opened; null until it is made.
    TFormCompare* Compare() const { return formCompare_; }

    // Opens the comparison window beside this one (Ctrl+K, context menu of the conditions tab).
    void ShowCompareWindow();
    // Replaces the offers of the comparison (more than kMaxOffers are cut off); the comparison
    // window's edits arrive here.
    void SetOffers(std::vector<Offer> offers);
    // Writes an offer's conditions into the fields and recalculates at once, with its annuity as
    // the payment, so that the results are the offer's.
    void ShowOfferConditions(const LoanConditions& conditions);
    QTimer* DelayTimer() const { return delayTimer_; }
    // The printer controls of the settings page; null until its controls are made.
    PrinterSettingsBox* PrinterControls() const { return printerBox_; }
    // The printer of the run: the one chosen in the printer setup, or the system's default,
    // obtained when first needed.
    QPrinter& Printer();

    // Reads the conditions from the fields, computes the schedule and shows it everywhere.
    // A call made while a calculation runs is carried out right after that one.
    void Calculate(bool writeBackMaxTerm);
    // Starts the delay anew: the timer fires one full DelayTime from now.
    void RestartDelayTimer();
    // The timer's handler, also run directly for Enter with the field as sender.
    void DelayTimerOnTimer(QObject* sender);
    // A typed change still waiting for its delayed calculation is calculated now, as Enter would
    // calculate it, so that a command uses what the fields show. Nothing happens without one.
    void RunPendingCalculation();
    // The singular/plural unit labels of the conditions tab for the last calculation.
    void SetUnitLabels(int languageIndex);

    // Puts the whole window into language `languageIndex` (0 English, 1 German), the language of
    // the state from now on: captions, tab texts, hints, entries, the application title and
    // window caption, the command hints of the active tab, each page's own texts, the help file,
    // the unit labels, the default names of the offers, and the graph when a schedule is there.
    // Nothing is recalculated.
    void SetLanguage(int languageIndex);
    // The hints of the command buttons and the save dialog (title, file types, proposed name and
    // selected type) for the active page (0..3) in a language. On the settings page the save,
    // save-as and print buttons keep their last hints and the dialog stays as it is.
    void UpdateCommandHints(int page, int languageIndex);
    // The help file of the current language, "English.hlp" or "German.hlp" in the first help
    // folder that holds it (the first folder when none does).
    const QString& HelpFile() const { return state_.HelpFile; }

    // The commands (commands.cpp). Each acts on the active page: the conditions and table pages
    // write or print text, the graph page the graph, the settings page nothing.
    //
    // The user selected another page: the command buttons and the focus for it, then the hints.
    void PageControlOnChange();
    // Saves under the current file name of the page's kind, in the type last chosen for it.
    void BitBtnSaveOnClick();
    // Asks for a file name and type with the save dialog, takes them over and saves.
    void BitBtnSaveAsOnClick();
    // Prints what the active tab shows (nothing on the settings tab) on the printer of the run.
    void BitBtnPrintOnClick();
    // Shows the help file of the current language in the help window.
    void BitBtnHelpOnClick();
    // Writes the TXT (fileType 1) or CSV (2) layout of the conditions and the table to path;
    // any other type writes nothing. A file that cannot be written is reported and an earlier
    // file of that name stays as it was.
    void SaveTextFile(const QString& path, int fileType);
    // The window's keyboard commands: F1, Ctrl+P, Ctrl+S, Ctrl+U and Ctrl+K. Returns true when the
    // key was a command (and is consumed); every other key goes on to the focused control.
    bool FormMainOnKeyDown(const QKeyEvent& event);

    // The save dialog and the help window, made when first needed (Save As, Help); null until
    // then.
    SaveDialog* SaveFileDialog() const { return saveDialog_; }
    HelpWindow* Help() const { return helpWindow_; }

    // The graph of the last calculation with the current attributes and language.
    GraphInput CurrentGraphInput() const;
    // What the conditions tab shows now, as the text export and printing read it.
    ConditionsView CurrentConditionsView() const;

  signals:
    // A calculation has ended; results, table and graph show it.
    void Calculated();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The first activation comes after the first paint: the pages not shown first and the
    // comparison window are built then.
    void changeEvent(QEvent* event) override;
    // Sees every key pressed in the window before the focused control does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    // Each makes its part when it is not there yet, syncs it, and returns it.
    TablePage& BuildTable();
    GraphPage& BuildGraph();
    SettingsPage& BuildSettings();
    SaveDialog& BuildSaveDialog();
    HelpWindow& BuildHelpWindow();
    TFormCompare& BuildCompareWindow();
    // Each shows the state in its part when the part is there, and does nothing otherwise.
    void SyncTable();
    void SyncGraph();
    void SyncSettings();
    void SyncSaveDialog();
    void SyncCompare();
    // Ctrl+S: Save when it is available, else Save As.
    void SaveOrSaveAs();
    void FormMainOnClose();
    // The settings as the window would store them now.
    Settings SettingsToStore();

    AppState state_;
    // Obtained when first needed (printing, the printer setup, the comparison), then kept for
    // the whole run: asking the print system for its default printer loads its libraries.
    std::unique_ptr<QPrinter> printer_;
    PageControl* pageControl_ = nullptr;
    ConditionsPage* conditionsPage_ = nullptr;
    TablePage* tablePage_ = nullptr;
    GraphPage* graphPage_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    GraphAttributesBox* graphAttributes_ = nullptr;
    PrinterSettingsBox* printerBox_ = nullptr;
    QToolButton* bitBtnSave_ = nullptr;
    QToolButton* bitBtnSaveAs_ = nullptr;
    QToolButton* bitBtnPrint_ = nullptr;
    QToolButton* bitBtnHelp_ = nullptr;
    QTimer* delayTimer_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    TFormCompare* formCompare_ = nullptr;
    // The page whose kind of file the save dialog is set up for: the last one shown with file
    // commands (the settings page has none and leaves the dialog as it is).
    int dialogPage_ = 0;

    // Guards against a calculation inside another (nested event loops of dialogs and message
    // boxes can deliver a timer or a key while one runs).
    bool calculating_ = false;
    bool calculationPending_ = false;
    bool pendingWriteBackMaxTerm_ = true;
    // The next calculation takes the annuity as given, as if its field had the focus.
    bool annuityDrivesNext_ = false;
    bool created_ = false;  // FormMainOnCreate has run
};

}  // namespace velunara
