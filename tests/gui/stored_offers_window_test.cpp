// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "compare/offers_section.h"
#include "pages/compare_window.h"
#include "window_fixture.h"

// What the window keeps of the stored offers it does not read or show: it opens, shows the
// comparison (Ctrl+K) and closes as a user would, and the settings file is looked at afterwards.

namespace velunara::test {
namespace {

class StoredOffersTest : public WindowTest {
  protected:
    TFormCompare& Compare() const { return *window_->Compare(); }

    // Ctrl+K in the first condition field, as the user opens the comparison.
    void OpenComparison() {
        QTest::keyClick(Field(kTagInitialLoan), Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(Compare().isVisible());
    }

    // The bytes of the [Offers] section of the settings file, from its header to the next section.
    std::string OffersSection() const {
        const QByteArray text = QString(ReadSettings()).toLatin1();
        const qsizetype start = text.indexOf("[Offers]\r\n");
        if (start < 0) {
            return "<missing>";
        }
        const qsizetype end = text.indexOf("\r\n[", start);
        return (end < 0 ? text.mid(start) : text.mid(start, end + 2 - start)).toStdString();
    }

    AppState& State() const { return window_->State(); }

    // Writes the settings file's bytes as they are.
    void WriteBytes(const std::string& bytes) {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

// An offer entry as the program writes it, for conditions written as the file would hold them.
std::string Entry(const std::string& conditions, const std::string& name) {
    const auto offer = ParseOfferEntry(conditions + name);
    return offer ? FormatOfferEntry(*offer, '.') : std::string("<damaged>");
}

// The entries of offers "Bank 1" to "Bank n", each with details of its own, numbered from 1.
std::string Banks(int n) {
    std::string lines;
    for (int i = 1; i <= n; ++i) {
        Offer offer =
            *ParseOfferEntry("100000;0.06;2000;0.015;1;0;3;0;20;0;Bank " + std::to_string(i));
        offer.Details.RepaymentFreeMonths = i;
        const std::string key = "Offer" + std::to_string(i);
        lines += key + "=" + FormatOfferEntry(offer, '.') + "\r\n";
        lines += key + "Life=" + *FormatOfferDetailsEntry(offer, '.') + "\r\n";
    }
    return lines;
}

TEST_F(StoredOffersTest, OffersTheWindowDoesNotShowStayInTheFileAtClose) {
    struct Case {
        const char* what;
        std::string section;
        size_t shown;
        std::string countAdded;  // a Count line the section gains, if any
    };
    const Case cases[] = {
        {"Count=12 and twelve offers", "[Offers]\r\nCount=12\r\n" + Banks(12), 8, ""},
        {"Count=3 and five offers", "[Offers]\r\nCount=3\r\n" + Banks(5), 3, ""},
        {"twelve offers without Count", "[Offers]\r\n" + Banks(12), 8, "Count=8\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(c.section);
        Start();
        ASSERT_EQ(State().DecimalSeparator, '.');
        OpenComparison();
        EXPECT_EQ(Compare().Offers().size(), c.shown);
        Close();
        EXPECT_EQ(OffersSection(), c.section + c.countAdded);
    }
}

// A details line with a special repayment that is no number, a costs line with a damaged field
// and a details line with more special repayments than an offer holds: the offers show what
// reads, a line names what does not, and the lines stay as they are until the offer is changed.
TEST_F(StoredOffersTest, PartsNotReadAreNamedAndKeptUntilTheOfferChanges) {
    const std::string conditions = "100000;0.06;2000;0.015;1;0;3;0;20;0;";
    const std::string first = Entry(conditions, "Bank A");
    Offer a = *ParseOfferEntry(first);
    a.Details.SpecialRepayments = {{12, 5000}, {24, 3000}, {30, 1000}, {36, 2000}};
    a.Details.FollowUpRate = 0.08;
    std::string details = *FormatOfferDetailsEntry(a, '.');
    details.replace(details.find("36:2000"), 7, "36:nan");
    const std::string check = details.substr(details.rfind(';') - 8, 8);
    const std::string costs = "1;500;x;2;" + check;
    const std::string second = Entry("100000;0.05;2000;0.015;1;0;3;0;20;0;", "Bank B");
    Offer b = *ParseOfferEntry(second);
    for (int month = 1; month <= 52; ++month) {
        b.Details.SpecialRepayments.push_back({month, 100});
    }
    // 52 special repayments, written as a program without the limit would write them.
    const auto bDetails = FormatOfferDetailsEntry(b, '.');  // the first 50
    ASSERT_TRUE(bDetails);
    std::string many = bDetails->substr(0, bDetails->rfind(';') + 1);
    for (int month = 1; month <= 52; ++month) {
        many += (month > 1 ? " " : "") + std::to_string(month) + ":100";
    }
    const std::string section = "[Offers]\r\nCount=2\r\nOffer1=" + first +
                                "\r\nOffer1Life=" + details + "\r\nOffer1Costs=" + costs +
                                "\r\nOffer2=" + second + "\r\nOffer2Life=" + many + "\r\n";
    WriteBytes(section);
    Start();
    OpenComparison();
    auto* notice = Find<QLabel>("LabelOffersNotRead");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(),
              QStringLiteral("Could not read from the settings file for \"Bank A\": some details "
                             "and some costs.\n"
                             "Could not read from the settings file for \"Bank B\": the special "
                             "repayments beyond the first 50.\n"
                             "The file keeps what was not read as it is until you change the "
                             "offer."));
    window_->SetLanguage(1);
    EXPECT_EQ(notice->text(),
              QString::fromUtf8("Aus der Einstellungsdatei nicht gelesen für „Bank A“: einige "
                                "Details und einige Kosten.\n"
                                "Aus der Einstellungsdatei nicht gelesen für „Bank B“: die "
                                "Sondertilgungen nach den ersten 50.\n"
                                "Die Datei behält, was nicht gelesen wurde, unverändert, bis Sie "
                                "das Angebot ändern."));
    window_->SetLanguage(0);

    // What reads is shown: three special repayments and the follow-up rate of 8 %, the fee and
    // the account fee; the second offer's first 50 special repayments.
    Compare().SelectOffer(0);
    EXPECT_EQ(Find<QTableWidget>("TableSpecialRepayments")->rowCount(), 3);
    EXPECT_TRUE(Find<QCheckBox>("CheckFollowUpRate")->isChecked());
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("SpinFollowUpRate")->value(), 8.0);
    EXPECT_EQ(Compare().Offers()[0].Costs, (LoanCosts{500, 0, 2}));
    Compare().SelectOffer(1);
    EXPECT_EQ(Find<QTableWidget>("TableSpecialRepayments")->rowCount(), kMaxSpecialRepayments);
    Close();
    EXPECT_EQ(OffersSection(), section);

    // The first offer's repayment-free months typed: its details are stored anew, without what
    // did not read; its costs and the second offer stay as they were.
    Start();
    OpenComparison();
    Compare().SelectOffer(0);
    auto* free = Find<QSpinBox>("SpinRepaymentFreeMonths");
    free->setFocus(Qt::TabFocusReason);
    free->selectAll();
    QTest::keyClicks(free, QStringLiteral("3"));
    notice = Find<QLabel>("LabelOffersNotRead");
    EXPECT_EQ(notice->text(),
              QStringLiteral("Could not read from the settings file for \"Bank A\": some costs.\n"
                             "Could not read from the settings file for \"Bank B\": the special "
                             "repayments beyond the first 50.\n"
                             "The file keeps what was not read as it is until you change the "
                             "offer."));
    Close();
    Offer edited = a;
    edited.Details.SpecialRepayments.pop_back();
    edited.Details.RepaymentFreeMonths = 3;
    EXPECT_EQ(OffersSection(), "[Offers]\r\nCount=2\r\nOffer1=" + first +
                                   "\r\nOffer1Life=" + *FormatOfferDetailsEntry(edited, '.') +
                                   "\r\nOffer1Costs=" + costs + "\r\nOffer2=" + second +
                                   "\r\nOffer2Life=" + many + "\r\n");
}

// Names hold bytes that Windows-1252 leaves undefined: they come back as they were unless the
// user renames the offer.
TEST_F(StoredOffersTest, StoredNamesKeepTheirBytesUntilRenamed) {
    const std::string conditions = "100000;0.06;2000;0.015;1;0;3;0;20;0;";
    const std::string section = "[Offers]\r\nCount=2\r\nOffer1=" + Entry(conditions, "") +
                                "Bank \x81\x8D\x8F\x90\x9D\r\nOffer2=" + Entry(conditions, "") +
                                "Zweite \x81\r\n";
    WriteBytes(section);
    Start();
    OpenComparison();
    EXPECT_EQ(Compare().Offers()[0].Name,
              "Bank \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "\xEF\xBF\xBD");
    Close();
    EXPECT_EQ(OffersSection(), section);

    Start();
    OpenComparison();
    Compare().SelectOffer(1);
    auto* name = Find<QLineEdit>("EditOfferName");
    name->setFocus(Qt::TabFocusReason);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Dritte"));
    Close();
    EXPECT_EQ(OffersSection(),
              "[Offers]\r\nCount=2\r\nOffer1=" + Entry(conditions, "") +
                  "Bank \x81\x8D\x8F\x90\x9D\r\nOffer2=" + Entry(conditions, "Dritte") + "\r\n");
}

// A save killed half-way leaves its temporary file beside the settings file: the next close
// removes it, and nothing else.
TEST_F(StoredOffersTest, ClosingRemovesTheTemporaryFileOfAStoppedSave) {
    const QDir dir(dir_.path());
    const auto make = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    make(QStringLiteral(".velunara-0a1b2c3d"), 3 * 1024 * 1024);
    make(QStringLiteral(".velunara-notmine"), 10);
    make(QStringLiteral("velunara-0a1b2c3d"), 10);
    Start();
    Close();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral(".velunara-0a1b2c3d"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".velunara-notmine"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("velunara-0a1b2c3d"))));
    EXPECT_TRUE(QFileInfo::exists(SettingsPath()));
}

}  // namespace
}  // namespace velunara::test
