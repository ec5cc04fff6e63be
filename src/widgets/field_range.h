// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include "conditions/loan_fields.h"

namespace velunara {

// A spin box takes the limits and places of its loan field (percent for a rate).
inline void SetFieldRange(QSpinBox* box, LoanField field) {
    box->setRange(WholeLeast(field), WholeLargest(field));
}

inline void SetFieldRange(QDoubleSpinBox* box, LoanField field) {
    const LoanFieldRow& row = FieldRow(field);
    // The places first: the box rounds its limits to them.
    box->setDecimals(row.Decimals);
    box->setRange(row.Least, row.Largest);
}

}  // namespace velunara
