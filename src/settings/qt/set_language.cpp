#include "settings/qt/set_language.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QWidget>

#include "app/qt/form_main.h"
#include "app/qt/page_control.h"
#include "graph/qt/graph_page.h"
#include "settings/command_hints.h"
#include "settings/language_texts.h"
#include "settings/qt/language_applier.h"
#include "settings/qt/settings_page.h"

namespace velunara {

namespace {

QString helpFile;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetHint(QWidget* root, const char* name, const QString& hint) {
    if (auto* widget = root->findChild<QWidget*>(QString::fromLatin1(name))) {
        widget->setToolTip(hint);
    }
}

}  // namespace

void UpdateCommandHints(QWidget* root, int page, int languageIndex) {
    if (root == nullptr) {
        return;
    }
    const CommandHintTexts texts = CommandHintsFor(page, languageIndex);
    if (texts.hasSaveTexts) {
        SetHint(root, "BitBtnSave", ToQString(texts.saveHint));
        SetHint(root, "BitBtnSaveAs", ToQString(texts.saveAsHint));
        SetHint(root, "BitBtnPrint", ToQString(texts.printHint));
    }
    SetHint(root, "BitBtnHelp", ToQString(texts.helpHint));
    SetHint(root, "BitBtnListHome", ToQString(texts.listHomeHint));
}

void SetLanguage(TFormMain& form, int languageIndex) {
    const int language = NormalizeLanguage(languageIndex);
    AppState& state = form.State();

    // 1. Every caption, tab text, hint and entry of the caption table, the application title
    //    (message box caption) and the window caption.
    ApplyCaptions(&form, language);

    // 2. The command hints of the active tab.
    UpdateCommandHints(&form, form.Pages() != nullptr ? form.Pages()->currentIndex() : 0, language);

    // 3. The colour squares and their labels say that a click changes the colour.
    const QString colorHint = ToQString(Text(TextId::ChangeColorHint, language));
    for (const char* name : {"ShapeColorFrame", "LabelColorFrame", "ShapeColorLoan",
                             "LabelColorLoan", "ShapeColorInterest", "LabelColorInterest",
                             "ShapeColorRepayment", "LabelColorRepayment"}) {
        SetHint(&form, name, colorHint);
    }

    // 4. The bold switches of the three curves.
    const QString bold = ToQString(Text(TextId::Bold, language));
    const QString lineWidthHint = ToQString(Text(TextId::LineWidthHint, language));
    for (const char* name :
         {"CheckBoxGraphBoldLoan", "CheckBoxGraphBoldInterest", "CheckBoxGraphBoldRepayment"}) {
        if (auto* box = form.findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            box->setText(bold);
            box->setToolTip(lineWidthHint);
        }
    }

    // 5. The help file is named after the language's English name.
    helpFile =
        state.ProgramDir + ToQString(Text(TextId::LanguageName, language)) + QStringLiteral(".hlp");

    // 6. Singular and plural of the unit labels.
    form.SetUnitLabels(language);

    // 7. Replacing the separator entries' texts must not lose the chosen one.
    if (SettingsPage* settings = form.SettingsTab()) {
        settings->SelectCsvSeparator();
    }

    // 8. The graph's axis title and legend are in the language too.
    if (state.ScheduleReady && form.Graph() != nullptr) {
        form.Graph()->DrawGraph();
    }
}

QString HelpFile() {
    return helpFile;
}

}  // namespace velunara
