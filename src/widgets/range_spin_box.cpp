// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/range_spin_box.h"

#include <algorithm>

namespace velunara {

QValidator::State RangeSpinBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid) {
        return state;
    }
    // Digits after an optional sign: a number that still has to be limited.
    const QString text = input.trimmed();
    const qsizetype start = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return QValidator::Invalid;
        }
    }
    return QValidator::Intermediate;
}

void RangeSpinBox::fixup(QString& input) const {
    // The text holds digits after an optional sign (see validate), so a number too long for an
    // integer is still read, as a double, and limited like any other.
    bool isNumber = false;
    const double number = input.trimmed().toDouble(&isNumber);
    const int value =
        isNumber ? static_cast<int>(std::clamp<double>(number, minimum(), maximum())) : minimum();
    input = textFromValue(value);
}

}  // namespace velunara
