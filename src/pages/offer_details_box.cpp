// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/offer_details_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "widgets/field_range.h"

namespace velunara {

namespace {

struct Pair {
    const char* english;
    const char* german;
};

QString Tr(const Pair& pair, int language) {
    return QString::fromUtf8(language == 1 ? pair.german : pair.english);
}

constexpr Pair kTitle = {"Details of the selected offer", "Details des gew\xC3\xA4hlten Angebots"};
constexpr Pair kSpecials = {"Special repayments", "Sondertilgungen"};
constexpr Pair kMonth = {"Month", "Monat"};
constexpr Pair kAmount = {"Amount", "Betrag"};
constexpr Pair kAddSpecial = {"Add special repa&yment", "Sondertilgung hinzu&f\xC3\xBCgen"};
constexpr Pair kRemoveSpecial = {"Remo&ve special repayment", "Sondertil&gung entfernen"};
constexpr Pair kFreeMonths = {"Repayment-&free months", "&Tilgungsfreie Monate"};
constexpr Pair kFollowUp = {"Fo&llow-up rate after the fixed period (%)",
                            "Anschl&usszins nach der Zinsbindung (%)"};
constexpr Pair kInstalment = {"&Instalment then", "&Rate danach"};
constexpr Pair kFollowUpAnnuity = {"Monthly annuity then", "Monatliche Annuit\xC3\xA4t danach"};
constexpr Pair kFollowUpYears = {"Years to repay the rest", "Jahre bis zur Tilgung des Rests"};
constexpr std::array<Pair, 3> kChoices = {{
    {"Unchanged", "Unver\xC3\xA4ndert"},
    {"Given annuity", "Vorgegebene Annuit\xC3\xA4t"},
    {"Repaid within years", "Getilgt in Jahren"},
}};

QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

}  // namespace

OfferDetailsBox::OfferDetailsBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("GroupBoxOfferDetails"));

    specials_ = new QTableWidget(0, 2, this);
    specials_->setObjectName(QStringLiteral("TableSpecialRepayments"));
    specials_->setTabKeyNavigation(false);
    specials_->verticalHeader()->hide();
    specials_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    specials_->setSelectionBehavior(QAbstractItemView::SelectRows);
    specials_->setSelectionMode(QAbstractItemView::SingleSelection);
    specials_->setMaximumHeight(96);
    addSpecial_ = new QPushButton(this);
    addSpecial_->setObjectName(QStringLiteral("ButtonAddSpecialRepayment"));
    removeSpecial_ = new QPushButton(this);
    removeSpecial_->setObjectName(QStringLiteral("ButtonRemoveSpecialRepayment"));

    freeLabel_ = new QLabel(this);
    freeLabel_->setObjectName(QStringLiteral("LabelRepaymentFreeMonths"));
    freeMonths_ = new QSpinBox(this);
    freeMonths_->setObjectName(QStringLiteral("SpinRepaymentFreeMonths"));
    SetFieldRange(freeMonths_, LoanField::RepaymentFreeMonths);
    freeLabel_->setBuddy(freeMonths_);

    followUp_ = new QCheckBox(this);
    followUp_->setObjectName(QStringLiteral("CheckFollowUpRate"));
    followUpRate_ = new QDoubleSpinBox(this);
    followUpRate_->setObjectName(QStringLiteral("SpinFollowUpRate"));
    SetFieldRange(followUpRate_, LoanField::FollowUpRate);

    instalmentLabel_ = new QLabel(this);
    instalmentLabel_->setObjectName(QStringLiteral("LabelFollowUpInstalment"));
    instalment_ = new QComboBox(this);
    instalment_->setObjectName(QStringLiteral("ComboFollowUpInstalment"));
    instalment_->addItems({QString(), QString(), QString()});
    instalmentLabel_->setBuddy(instalment_);
    followUpAnnuity_ = new QDoubleSpinBox(this);
    followUpAnnuity_->setObjectName(QStringLiteral("SpinFollowUpAnnuity"));
    SetFieldRange(followUpAnnuity_, LoanField::FollowUpAnnuity);
    followUpYears_ = new QSpinBox(this);
    followUpYears_->setObjectName(QStringLiteral("SpinFollowUpYears"));
    SetFieldRange(followUpYears_, LoanField::FollowUpYears);

    auto* specialButtons = new QVBoxLayout;
    specialButtons->addWidget(addSpecial_);
    specialButtons->addWidget(removeSpecial_);
    specialButtons->addStretch(1);
    auto* grid = new QGridLayout;
    grid->addWidget(freeLabel_, 0, 0);
    grid->addWidget(freeMonths_, 0, 1);
    grid->addWidget(followUp_, 1, 0);
    grid->addWidget(followUpRate_, 1, 1);
    grid->addWidget(instalmentLabel_, 2, 0);
    grid->addWidget(instalment_, 2, 1);
    auto* instalmentValues = new QHBoxLayout;
    instalmentValues->addWidget(followUpAnnuity_);
    instalmentValues->addWidget(followUpYears_);
    grid->addLayout(instalmentValues, 3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(specials_, 2);
    layout->addLayout(specialButtons);
    layout->addLayout(grid, 3);

    connect(addSpecial_, &QPushButton::clicked, this, [this] {
        const int row = specials_->rowCount();
        const int lastMonth = row > 0 ? specials_->item(row - 1, 0)->data(Qt::EditRole).toInt() : 0;
        // A new row falls a default step after the last one, the first one on the default month.
        AddSpecialRow(std::min(lastMonth + WholeDefault(LoanField::SpecialRepaymentMonth),
                               WholeLargest(LoanField::SpecialRepaymentMonth)),
                      0.0);
        specials_->setCurrentCell(row, 0);
        specials_->setFocus(Qt::OtherFocusReason);
        specials_->editItem(specials_->item(row, 0));
        details_.SpecialRepayments = SpecialRows();
        Edited();
    });
    connect(removeSpecial_, &QPushButton::clicked, this, [this] {
        const int row = specials_->currentRow();
        if (row >= 0) {
            specials_->removeRow(row);
            details_.SpecialRepayments = SpecialRows();
            Edited();
        }
    });
    // Each control writes its own field only; see the class comment.
    connect(specials_, &QTableWidget::itemChanged, this, [this] {
        if (!showing_) {
            details_.SpecialRepayments = SpecialRows();
        }
        Edited();
    });
    connect(freeMonths_, &QSpinBox::valueChanged, this, [this](int months) {
        if (!showing_) {
            details_.RepaymentFreeMonths = months;
        }
        Edited();
    });
    connect(followUp_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_) {
            details_.FollowUpRate = checked ? std::optional<double>(boxRate_) : std::nullopt;
        }
        Edited();
    });
    connect(followUpRate_, &QDoubleSpinBox::valueChanged, this, [this](double percent) {
        if (!showing_) {
            boxRate_ = percent * 0.01;
            details_.FollowUpRate = boxRate_;
        }
        Edited();
    });
    connect(instalment_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) {
            details_.FollowUpChoice = static_cast<FollowUpInstalment>(index);
        }
        Edited();
    });
    connect(followUpAnnuity_, &QDoubleSpinBox::valueChanged, this, [this](double annuity) {
        if (!showing_) {
            details_.FollowUpAnnuity = annuity;
        }
        Edited();
    });
    connect(followUpYears_, &QSpinBox::valueChanged, this, [this](int years) {
        if (!showing_) {
            details_.FollowUpYears = years;
        }
        Edited();
    });
    Retranslate(0);
    UpdateEnabled();
}

void OfferDetailsBox::AddSpecialRow(int month, double amount) {
    const bool showing = showing_;
    showing_ = true;
    const int row = specials_->rowCount();
    specials_->insertRow(row);
    auto* monthItem = new QTableWidgetItem;
    monthItem->setData(Qt::EditRole, month);
    auto* amountItem = new QTableWidgetItem;
    amountItem->setData(Qt::EditRole, amount);
    specials_->setItem(row, 0, monthItem);
    specials_->setItem(row, 1, amountItem);
    showing_ = showing;
}

void OfferDetailsBox::ShowDetails(const LoanDetails& details) {
    showing_ = true;
    details_ = details;
    boxRate_ = details.FollowUpRate.value_or(0.0);
    specials_->setRowCount(0);
    for (const SpecialRepayment& special : details.SpecialRepayments) {
        AddSpecialRow(special.Month, special.Amount);
    }
    freeMonths_->setValue(details.RepaymentFreeMonths);
    followUp_->setChecked(details.FollowUpRate.has_value());
    followUpRate_->setValue(boxRate_ * 100.0);
    instalment_->setCurrentIndex(static_cast<int>(details.FollowUpChoice));
    followUpAnnuity_->setValue(details.FollowUpAnnuity);
    followUpYears_->setValue(std::max(1, details.FollowUpYears));
    showing_ = false;
    UpdateEnabled();
}

std::vector<SpecialRepayment> OfferDetailsBox::SpecialRows() const {
    std::vector<SpecialRepayment> specials;
    for (int row = 0; row < specials_->rowCount(); ++row) {
        const QTableWidgetItem* month = specials_->item(row, 0);
        const QTableWidgetItem* amount = specials_->item(row, 1);
        if (month != nullptr && amount != nullptr) {
            specials.push_back(
                {month->data(Qt::EditRole).toInt(), amount->data(Qt::EditRole).toDouble()});
        }
    }
    return specials;
}

void OfferDetailsBox::UpdateEnabled() {
    followUpRate_->setEnabled(followUp_->isChecked());
    removeSpecial_->setEnabled(specials_->rowCount() > 0);
    addSpecial_->setEnabled(specials_->rowCount() < kMaxSpecialRepayments);
    followUpAnnuity_->setEnabled(instalment_->currentIndex() ==
                                 static_cast<int>(FollowUpInstalment::Given));
    followUpYears_->setEnabled(instalment_->currentIndex() ==
                               static_cast<int>(FollowUpInstalment::PayoffYears));
}

void OfferDetailsBox::Edited() {
    UpdateEnabled();
    if (!showing_) {
        emit DetailsEdited();
    }
}

void OfferDetailsBox::Retranslate(int language) {
    setTitle(Tr(kTitle, language));
    specials_->setHorizontalHeaderLabels({Tr(kMonth, language), Tr(kAmount, language)});
    specials_->setAccessibleName(Tr(kSpecials, language));
    addSpecial_->setText(Tr(kAddSpecial, language));
    removeSpecial_->setText(Tr(kRemoveSpecial, language));
    freeLabel_->setText(Tr(kFreeMonths, language));
    freeMonths_->setAccessibleName(Plain(Tr(kFreeMonths, language)));
    followUp_->setText(Tr(kFollowUp, language));
    followUpRate_->setAccessibleName(Plain(Tr(kFollowUp, language)));
    instalmentLabel_->setText(Tr(kInstalment, language));
    instalment_->setAccessibleName(Plain(Tr(kInstalment, language)));
    for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
        instalment_->setItemText(i, Tr(kChoices[static_cast<size_t>(i)], language));
    }
    followUpAnnuity_->setAccessibleName(Tr(kFollowUpAnnuity, language));
    followUpYears_->setAccessibleName(Tr(kFollowUpYears, language));
}

}  // namespace velunara
