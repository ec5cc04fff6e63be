#include "app/qt/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <exception>

#include "app/qt/help_window.h"
#include "app/qt/page_control.h"
#include "conditions/decimal_separator.h"
#include "conditions/qt/conditions_page.h"
#include "conditions/text_helpers.h"
#include "engine/calculate.h"
#include "engine/qt/table_page.h"
#include "engine/table_lines.h"
#include "graph/graph_input.h"
#include "graph/qt/graph_attributes_box.h"
#include "graph/qt/graph_page.h"
#include "output/conditions_view.h"
#include "output/qt/save_dialog.h"
#include "settings/command_hints.h"
#include "settings/control_names.h"
#include "settings/language_texts.h"
#include "settings/qt/language_applier.h"
#include "settings/qt/settings_page.h"
#include "settings/qt/to_qstring.h"

// The glyphs are compiled into the static widget library; register them before first use.
static void InitGlyphResources() {
    Q_INIT_RESOURCE(glyphs);
}

namespace velunara {

namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 448;
constexpr int kCommandButtonTop = 2;
constexpr int kCommandButtonSize = 24;

// Sets a flag for the lifetime of the guard and clears it again, also when an exception leaves.
class FlagGuard {
  public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

  private:
    bool& flag_;
};

QToolButton* MakeCommandButton(QWidget* parent, const char* name, const char* glyph, int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(glyph)));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(left, kCommandButtonTop, kCommandButtonSize, kCommandButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TFormMain::TFormMain(const QString& settingsFile, QWidget* parent) : QMainWindow(parent) {
    InitGlyphResources();
    state_.SettingsFile = settingsFile;
    CreateControls();
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateControls() {
    setObjectName(QStringLiteral("FormMain"));
    // A fixed frame: system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    // Where the Windows face is missing, a metric-compatible sans face stands in for it.
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                            QStringLiteral("Liberation Sans")});
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(13);
    setFont(windowFont);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    pageControl_ = new PageControl(client);
    pageControl_->setGeometry(0, 0, kClientWidth, kClientHeight);
    conditionsPage_ = new ConditionsPage();
    tablePage_ = new TablePage();
    graphPage_ = new GraphPage();
    settingsPage_ = new SettingsPage();
    pageControl_->addTab(conditionsPage_, QString());
    pageControl_->addTab(tablePage_, QString());
    pageControl_->addTab(graphPage_, QString());
    pageControl_->addTab(settingsPage_, QString());
    // The graph attributes live on the settings page; every change is stored at once and
    // redraws the graph when a schedule is there.
    graphAttributes_ = new GraphAttributesBox();
    settingsPage_->PlaceGraphAttributes(graphAttributes_);
    connect(graphAttributes_, &GraphAttributesBox::AttributesChanged, this, [this] {
        state_.Stored.Graph = graphAttributes_->Attributes();
        state_.Stored.UserColors = graphAttributes_->UserColors();
        if (state_.ScheduleReady) {
            RedrawGraph();
        }
    });

    // The command buttons stand on the window, right of the tabs.
    bitBtnSave_ = MakeCommandButton(client, names::BitBtnSave, ":/glyphs/save.xpm", 530);
    bitBtnSaveAs_ = MakeCommandButton(client, names::BitBtnSaveAs, ":/glyphs/save_as.xpm", 556);
    bitBtnPrint_ = MakeCommandButton(client, names::BitBtnPrint, ":/glyphs/print.xpm", 582);
    bitBtnHelp_ = MakeCommandButton(client, names::BitBtnHelp, ":/glyphs/help.xpm", 608);
    bitBtnSave_->setEnabled(false);
    connect(bitBtnSave_, &QToolButton::clicked, this, [this] { BitBtnSaveOnClick(); });
    connect(bitBtnSaveAs_, &QToolButton::clicked, this, [this] { BitBtnSaveAsOnClick(); });
    connect(bitBtnPrint_, &QToolButton::clicked, this, [this] { BitBtnPrintOnClick(); });
    connect(bitBtnHelp_, &QToolButton::clicked, this, [this] { BitBtnHelpOnClick(); });

    // One save dialog for every tab, and the help window; both appear only when asked for.
    saveDialog_ = new SaveDialog(this);
    helpWindow_ = new HelpWindow(this);

    // The window sees every key first (its keyboard commands); see eventFilter.
    qApp->installEventFilter(this);

    delayTimer_ = new QTimer(this);
    delayTimer_->setObjectName(QStringLiteral("DelayTimer"));
    delayTimer_->setSingleShot(true);
    delayTimer_->stop();

    connect(delayTimer_, &QTimer::timeout, this, [this] { DelayTimerOnTimer(delayTimer_); });
    connect(conditionsPage_, &ConditionsPage::RestartDelayRequested, this,
            &TFormMain::RestartDelayTimer);
    connect(conditionsPage_, &ConditionsPage::EnterPressed, this, &TFormMain::DelayTimerOnTimer);

    // The settings page: every value is stored as it changes; language, currency and delay act
    // on the whole window.
    connect(settingsPage_, &SettingsPage::LanguageChanged, this, [this](int languageIndex) {
        state_.LanguageIndex = languageIndex;
        state_.Stored.LanguageIndex = languageIndex;
        SetLanguage(languageIndex);
    });
    connect(settingsPage_, &SettingsPage::CurrencyChanged, this, [this](const QString& currency) {
        state_.Stored.CurrencySymbol = currency.toStdString();
        conditionsPage_->ShowCurrency(currency);
    });
    connect(settingsPage_, &SettingsPage::CsvSeparatorChanged, this,
            [this](int index) { state_.Stored.CsvSeparatorIndex = index; });
    connect(settingsPage_, &SettingsPage::DelayTimeChanged, this, [this](int milliseconds) {
        state_.Stored.DelayTime = milliseconds;
        delayTimer_->setInterval(milliseconds);
    });
    connect(settingsPage_, &SettingsPage::SaveSettingsChanged, this,
            [this](bool save) { state_.Stored.SaveSettingsFlag = save; });
    // Only a tab the user selects runs the tab change handling; start-up switches by program.
    connect(pageControl_, &PageControl::PageSelectedByUser, this,
            [this] { PageControlOnChange(); });
}

void TFormMain::FormMainOnCreate() {
    if (created_) {
        return;
    }
    created_ = true;

    // 1. The regional decimal separator, used by every number text of the window; the same rule
    //    as the command-line tool's, whether or not the locale is installed.
    state_.DecimalSeparator = DecimalSeparatorForLocale(NumericLocaleName());
    conditionsPage_->SetDecimalSeparator(state_.DecimalSeparator);

    // 2.-5. Program name and directory from the executable's path. The settings file was given
    // to the constructor (the program passes the executable's path with ".INI").
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    state_.ProgramName = executable.completeBaseName();
    state_.ProgramDir = executable.absolutePath() + QLatin1Char('/');

    // 6. The vertical scroll bar width is taken from the style where the home button is placed
    //    (step 27).
    // 7. Graph font: set by the graph page when it draws.
    // 8.-9. Language pictures and the language selector: the settings page.

    // 10. The settings file.
    state_.Stored = LoadSettings(state_.SettingsFile.toStdString(), state_.DecimalSeparator,
                                 state_.ProgramDir.toStdString());
    // A stored language other than English or German shows English and is stored as English.
    state_.LanguageIndex = NormalizeLanguage(state_.Stored.LanguageIndex);
    state_.Stored.LanguageIndex = state_.LanguageIndex;
    state_.Conditions = state_.Stored.Conditions;

    // 11.-20. The stored values into the controls of the settings page: 11 the colour dialog's
    // custom colours, 19 the colour squares and 20 the graph switches in the graph attributes.
    // The page reports the values it limits, which are stored from then on.
    settingsPage_->ApplyStoredSettings(state_.Stored);
    graphAttributes_->ApplyStoredSettings(state_.Stored.Graph, state_.Stored.UserColors);

    // 21. Captions, hints and unit labels in the stored language.
    SetLanguage(state_.LanguageIndex);

    // 22.-23. Page orientation and printer font style: the printer settings plug in here.

    // 24. The currency beside every money field.
    conditionsPage_->ShowCurrency(QString::fromStdString(state_.Stored.CurrencySymbol));

    // 25. The stored conditions into the ten fields. No recalculation starts yet because
    // StartupComplete is still false.
    conditionsPage_->WriteConditions(state_.Conditions);

    // 26. Window position as stored; the client area keeps its fixed size.
    move(state_.Stored.Left, state_.Stored.Top);
    setFixedSize(kClientWidth, kClientHeight);

    // 27. The table's home button above the memo's vertical scroll bar.
    tablePage_->PlaceHomeButton();

    // 28. Show the window and measure the graph image once, with the graph sheet laid out.
    show();
    pageControl_->setCurrentWidget(graphPage_);
    QCoreApplication::processEvents();
    const QSize graphSize = graphPage_->ImageSize();
    state_.GraphWidth = graphSize.width();
    state_.GraphHeight = graphSize.height();
    graphPage_->SetGraphSize(graphSize);

    // 29. Printer button heights: the settings page.

    // 30. The conditions tab. Switching by program does not run the tab change handling, so the
    // command buttons keep their creation state.
    pageControl_->setCurrentWidget(conditionsPage_);

    // 31. Command hints of the conditions tab.
    UpdateCommandHints(pageControl_->currentIndex(), state_.LanguageIndex);

    // 32. Let the pending layout and paint events run.
    QCoreApplication::processEvents();

    // 33. The first calculation: results, table and graph.
    Calculate(true);

    // 34. The focus into the first condition field (its enter handling runs).
    // The caret is placed here, just left of the first digit, because the window may only be
    // activated later by the window manager.
    activateWindow();
    ConditionField* first = conditionsPage_->Field(kTagInitialLoan);
    conditionsPage_->FocusField(kTagInitialLoan, static_cast<int>(first->text().size()));

    // 35. The delay of the recalculation, as the settings page limited it; the timer stays off
    // until a field is typed in.
    delayTimer_->setInterval(state_.Stored.DelayTime);

    // 36. From now on typed changes start the delayed recalculation.
    state_.StartupComplete = true;
    conditionsPage_->ArmTyping();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormMainOnClose();
    QMainWindow::closeEvent(event);
}

void TFormMain::FormMainOnClose() {
    // The conditions of the last calculation (not the texts typed since), the window position
    // and the language of the moment; everything else is kept up to date in the stored record.
    state_.Stored.Conditions = state_.Conditions;
    state_.Stored.Left = x();
    state_.Stored.Top = y();
    state_.Stored.LanguageIndex = state_.LanguageIndex;
    // The graph attributes are stored as they change; the colour dialog's custom colours here.
    graphAttributes_->StoreUserColors();
    state_.Stored.UserColors = graphAttributes_->UserColors();

    std::string error;
    try {
        error =
            SaveSettings(state_.SettingsFile.toStdString(), state_.Stored, state_.DecimalSeparator);
    } catch (const std::exception& exception) {
        error = CannotCreateFileMessage(state_.SettingsFile.toStdString(), state_.LanguageIndex);
        if (*exception.what() != '\0') {
            error += '\n';
            error += exception.what();
        }
    }
    if (!error.empty()) {
        // The window closes anyway; the earlier file stays as it was.
        QMessageBox::critical(this,
                              QString::fromUtf8(CaptionOf("Application", state_.LanguageIndex)),
                              QString::fromStdString(error));
    }
}

void TFormMain::Calculate(bool writeBackMaxTerm) {
    if (calculating_) {
        // Asked for while a calculation runs: run once more right after it.
        calculationPending_ = true;
        pendingWriteBackMaxTerm_ = writeBackMaxTerm;
        return;
    }
    bool writeBack = writeBackMaxTerm;
    for (;;) {
        {
            FlagGuard guard(calculating_);
            const char separator = state_.DecimalSeparator;
            CalculateSchedule(*conditionsPage_, writeBack, separator, state_.Conditions,
                              state_.Schedule, state_.Results);
            conditionsPage_->ShowResults(ResultFieldTexts(state_.Results, separator));
            tablePage_->SetTableText(BuildTableText(state_.Conditions, state_.Schedule, separator));
            state_.ScheduleReady = true;
            RedrawGraph();
            SetUnitLabels(state_.LanguageIndex);
        }
        emit Calculated();
        if (!calculationPending_) {
            break;
        }
        calculationPending_ = false;
        writeBack = pendingWriteBackMaxTerm_;
    }
}

void TFormMain::RestartDelayTimer() {
    delayTimer_->stop();
    // Let paint and layout catch up before the delay starts counting. Input stays queued so
    // that a key is never handled inside another key's handling, and nothing is processed
    // while a calculation runs.
    if (!calculating_) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    delayTimer_->start();
}

void TFormMain::DelayTimerOnTimer(QObject* sender) {
    delayTimer_->stop();
    const bool focusInMaxTerm = conditionsPage_->FieldHasFocus(kTagMaxTermYears) ||
                                conditionsPage_->FieldHasFocus(kTagMaxTermMonths);
    const bool writeBackMaxTerm = !(focusInMaxTerm && sender == delayTimer_);
    Calculate(writeBackMaxTerm);
}

void TFormMain::SetUnitLabels(int languageIndex) {
    const LoanConditions& c = state_.Conditions;
    const LoanResults& r = state_.Results;
    conditionsPage_->ShowUnitLabels(SetUnitLabelTexts(languageIndex, c.RepaymentInterval,
                                                      c.ExtraRepaymentInterval, c.MaxTermMonths,
                                                      c.MaxTermYears, r.TermMonths, r.TermYears));
}

void TFormMain::SetLanguage(int languageIndex) {
    const int language = NormalizeLanguage(languageIndex);

    // 1. Every caption, tab text, hint and entry of the caption table, the application title
    //    (message box caption) and the window caption.
    ApplyCaptions(this, language);

    // 2. The command hints of the active tab.
    UpdateCommandHints(pageControl_->currentIndex(), language);

    // 3.-4. The colour squares, their labels and the bold switches of the graph attributes.
    graphAttributes_->Retranslate(language);

    // 5. The help file is named after the language's English name.
    state_.HelpFile = LocateHelpFile(state_.ProgramDir, language);

    // 6. Singular and plural of the unit labels.
    SetUnitLabels(language);

    // 7. Replacing the separator entries' texts must not lose the chosen one.
    settingsPage_->Retranslate();

    // 8. The graph's axis title and legend are in the language too.
    if (state_.ScheduleReady) {
        RedrawGraph();
    }
}

void TFormMain::UpdateCommandHints(int page, int languageIndex) {
    const CommandHintTexts texts = CommandHintsFor(page, languageIndex);
    if (texts.hasSaveTexts) {
        bitBtnSave_->setToolTip(ToQString(texts.saveHint));
        bitBtnSaveAs_->setToolTip(ToQString(texts.saveAsHint));
        bitBtnPrint_->setToolTip(ToQString(texts.printHint));
        // The save dialog for this page's kind of file: text on the conditions and table pages,
        // graphic on the graph page, each with its own file name and last chosen type.
        const bool graphic = page == 2;
        saveDialog_->setWindowTitle(ToQString(texts.dialogTitle));
        saveDialog_->SetFileTypes(texts.dialogFilter);
        const QString& fileName = graphic ? state_.GraphicFileName : state_.TextFileName;
        saveDialog_->ProposeFileName(QFileInfo(fileName).fileName());
        saveDialog_->SelectFileType(graphic ? state_.Stored.SaveDialogFilterIndexGraphic
                                            : state_.Stored.SaveDialogFilterIndexText);
    }
    bitBtnHelp_->setToolTip(ToQString(texts.helpHint));
    tablePage_->BitBtnListHome()->setToolTip(ToQString(texts.listHomeHint));
}

GraphInput TFormMain::CurrentGraphInput() const {
    return BuildGraphInput(state_.Conditions, state_.Results, state_.Schedule, state_.Stored.Graph,
                           state_.GraphWidth, state_.LanguageIndex, state_.DecimalSeparator);
}

ConditionsView TFormMain::CurrentConditionsView() const {
    return BuildConditionsView(*conditionsPage_, state_.Conditions, state_.Results,
                               state_.LanguageIndex, state_.Stored.CurrencySymbol,
                               state_.DecimalSeparator);
}

void TFormMain::RedrawGraph() {
    graphPage_->DrawGraph(CurrentGraphInput());
}

}  // namespace velunara
