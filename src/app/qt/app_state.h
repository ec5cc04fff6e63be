// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "compare/offers.h"
#include "compare/offers_section.h"
#include "conditions/loan_records.h"
#include "settings/settings_file.h"

namespace velunara {

// The state the main window keeps for the whole run. Only the window reads and changes it; the
// pages get the parts they show and report changes by signals.
struct AppState {
    // Every value of the settings file, as read at start-up and written again at close. The
    // conditions in it are replaced by those of the last calculation before saving.
    Settings Stored;
    // The settings file as read at start-up and the settings as they stood once start-up was
    // done: saving keeps what another program wrote meanwhile to keys this window left alone.
    SettingsBaseline Baseline;
    std::vector<Offer> OffersAtStart;
    // What was not read of each of OffersAtStart; the comparison says so while they are unchanged.
    std::vector<UnreadOfferParts> UnreadAtStart;
    // The offers of the comparison as the user left them, saved at close; the comparison window
    // shows them and reports its edits.
    std::vector<Offer> Offers;
    // Whether the settings file existed but could not be read at start-up, and why.
    bool SettingsUnreadable = false;
    SettingsReadFailure SettingsFailure = SettingsReadFailure::kNone;

    // The conditions as the last calculation read and limited them (the fallbacks for field
    // texts that do not parse), the schedule and the results of that calculation.
    LoanConditions Conditions;
    AmortisationSchedule Schedule;
    LoanResults Results;

    bool ScheduleReady = false;  // set by the first calculation
    // The calculations run so far: a page showing the schedule makes it anew when this changes.
    int Calculations = 0;
    bool StartupComplete = false;  // set as the last step of start-up

    int LanguageIndex = 0;  // 0 English, 1 German

    // The regional decimal separator, taken once at start-up.
    char DecimalSeparator = '.';

    QString ProgramDir;    // directory of the executable, with a trailing separator
    QString ProgramName;   // base name of the executable
    QString SettingsFile;  // path of the settings file
    // The save dialog's starting folder while no WorkingDir is stored.
    QString DefaultWorkingDir;
    QStringList HelpDirs;  // folders the help files are looked up in, in this order
    QString HelpFile;      // help file of the current language, set with the language

    // Full paths of the text (TXT or CSV) file and of the graphic file last confirmed in the
    // save dialog in this run; empty until then. The folder last used and the file types last
    // chosen are settings: Stored.WorkingDir, Stored.SaveDialogFilterIndexText and
    // Stored.SaveDialogFilterIndexGraphic.
    QString TextFileName;
    QString GraphicFileName;

    // Size of the graph image in pixels, measured once at start-up.
    int GraphWidth = 0;
    int GraphHeight = 0;
};

}  // namespace velunara
