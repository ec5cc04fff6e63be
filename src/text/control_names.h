// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Object names of controls that more than one file refers to: the window and its pages find each
// other's controls by these names, and the caption table of the language texts is keyed by them.
namespace velunara::names {

// Command buttons of the window and the table page's home button.
inline constexpr char BitBtnSave[] = "BitBtnSave";
inline constexpr char BitBtnSaveAs[] = "BitBtnSaveAs";
inline constexpr char BitBtnPrint[] = "BitBtnPrint";
inline constexpr char BitBtnHelp[] = "BitBtnHelp";
inline constexpr char BitBtnListHome[] = "BitBtnListHome";

// The graph attribute group: colour squares, their labels and the switches.
inline constexpr char GroupBoxGraphAttributes[] = "GroupBoxGraphAttributes";
inline constexpr char ShapeColorFrame[] = "ShapeColorFrame";
inline constexpr char ShapeColorLoan[] = "ShapeColorLoan";
inline constexpr char ShapeColorInterest[] = "ShapeColorInterest";
inline constexpr char ShapeColorRepayment[] = "ShapeColorRepayment";
inline constexpr char LabelColorFrame[] = "LabelColorFrame";
inline constexpr char LabelColorLoan[] = "LabelColorLoan";
inline constexpr char LabelColorInterest[] = "LabelColorInterest";
inline constexpr char LabelColorRepayment[] = "LabelColorRepayment";
inline constexpr char CheckBoxOuterFrameVisible[] = "CheckBoxOuterFrameVisible";
inline constexpr char CheckBoxGraphBoldLoan[] = "CheckBoxGraphBoldLoan";
inline constexpr char CheckBoxGraphBoldInterest[] = "CheckBoxGraphBoldInterest";
inline constexpr char CheckBoxGraphBoldRepayment[] = "CheckBoxGraphBoldRepayment";

// Labels of the conditions tab, which the conditions page creates and the text export reads.
inline constexpr char LabelInitialLoan[] = "LabelInitialLoan";
inline constexpr char LabelNominalInterestRate[] = "LabelNominalInterestRate";
inline constexpr char LabelAnnuity[] = "LabelAnnuity";
inline constexpr char LabelInitialRepaymentRate[] = "LabelInitialRepaymentRate";
inline constexpr char LabelRepaymentInterval[] = "LabelRepaymentInterval";
inline constexpr char LabelAnnualExtraRepayment[] = "LabelAnnualExtraRepayment";
inline constexpr char LabelExtraRepaymentInterval[] = "LabelExtraRepaymentInterval";
inline constexpr char LabelInflationRate[] = "LabelInflationRate";
inline constexpr char LabelMaxTerm[] = "LabelMaxTerm";
inline constexpr char LabelAnnualPayment[] = "LabelAnnualPayment";
inline constexpr char LabelInterestSum[] = "LabelInterestSum";
inline constexpr char LabelInflationCorrectedInterestSum[] = "LabelInflationCorrectedInterestSum";
inline constexpr char LabelAnnuitySum[] = "LabelAnnuitySum";
inline constexpr char LabelInflationCorrectedAnnuitySum[] = "LabelInflationCorrectedAnnuitySum";
inline constexpr char LabelRemainingLoan[] = "LabelRemainingLoan";
inline constexpr char LabelTerm[] = "LabelTerm";
inline constexpr char ListLabelHeadLine[] = "ListLabelHeadLine";

}  // namespace velunara::names
