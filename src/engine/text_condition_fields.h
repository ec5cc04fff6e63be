// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "engine/calculate.h"

namespace velunara {

// The ten condition fields as plain texts, for front ends without widgets (the command-line tool,
// tests, benchmarks). The fields start with the texts the window would show for the conditions;
// at most one field counts as focused.
class TextConditionFields : public ConditionFieldAccess {
  public:
    TextConditionFields(const LoanConditions& conditions, char decimalSeparator, int focusTag = 0)
        : focusTag_(focusTag) {
        for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
            texts_[Index(tag)] = ConditionFieldText(conditions, tag, decimalSeparator);
        }
    }

    std::string FieldText(int tag) const override { return texts_.at(Index(tag)); }
    bool FieldHasFocus(int tag) const override { return tag == focusTag_; }
    void WriteConditionField(int tag, const std::string& text) override {
        texts_.at(Index(tag)) = text;
    }

    std::string& Text(int tag) { return texts_.at(Index(tag)); }
    void SetFocus(int tag) { focusTag_ = tag; }

  private:
    static size_t Index(int tag) { return static_cast<size_t>(tag); }

    std::array<std::string, kLastConditionTag + 1> texts_;
    int focusTag_;
};

}  // namespace velunara
