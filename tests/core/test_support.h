// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the core tests: the worked example's conditions, reading a file's bytes and
// a fresh directory for the files of one test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "conditions/loan_records.h"
#include "engine/calculate.h"

namespace velunara::test_support {

// The worked example: 100000 at 6 % with an initial repayment of 1.5 % a month, monthly steps, no
// extraordinary repayment or inflation, at most 20 years. The annuity is zero; it follows from the
// repayment rate unless the annuity field has the focus.
inline LoanConditions WorkedExample() {
    LoanConditions c;
    c.InitialLoan = 100000;
    c.NominalInterestRate = 0.06;
    c.Annuity = 0;
    c.InitialRepaymentRate = 0.015;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 0;
    c.ExtraRepaymentInterval = 3;
    c.InflationRate = 0;
    c.MaxTermYears = 20;
    c.MaxTermMonths = 0;
    return c;
}

// A loan as the calculation leaves it, with the annuity as the given payment, no extraordinary
// repayment or inflation, over a fixed period of years and months, repaid every `interval` months.
inline LoanConditions AnnuityLoan(double loan, double ratePercent, double annuity, int maxYears,
                                  int maxMonths = 0, int interval = 1) {
    LoanConditions c;
    c.InitialLoan = loan;
    c.NominalInterestRate = ratePercent * 0.01;
    c.Annuity = annuity;
    c.RepaymentInterval = interval;
    c.AnnualExtraRepayment = 0;
    c.ExtraRepaymentInterval = 1;
    c.InflationRate = 0;
    c.MaxTermYears = maxYears;
    c.MaxTermMonths = maxMonths;
    return LimitGivenConditions(c, ConditionDriver::Annuity);
}

// The whole content of a file as bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty directory named after the running test, removed with this object. The process
// id in the name keeps runs of the same test at the same time (parallel test runs, several build
// directories) apart.
class TestDirectory {
  public:
    TestDirectory() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "velunara_";
        if (info != nullptr) {
            name += std::string(info->test_suite_name()) + "." + info->name() + "_";
        }
        name += std::to_string(::getpid());
        // Parameterised tests have slashes in their names.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Base fixture for tests that write files: each test gets its own fresh directory `dir_`,
// removed after the test whatever its outcome.
class TempDirTest : public ::testing::Test {
  private:
    TestDirectory directory_;  // made before and removed after every other member

  protected:
    std::filesystem::path dir_ = directory_.Path();
};

}  // namespace velunara::test_support
