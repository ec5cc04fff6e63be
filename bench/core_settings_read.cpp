// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a settings file at the largest size the program reads (4 MiB) in the shapes that make a
// line-by-line reader slow: nothing but line ends (LF or lone CR), one key per line in a foreign
// section and in one the program reads, one key repeated, one section per line, one long line,
// and a section of offer entries. Each run reads the file as the window does at start
// (every setting and the offers from one reading of the bytes); a second benchmark builds the text
// a save would write.
#include <benchmark/benchmark.h>

#include <string>

#include "compare/offers_section.h"
#include "files/ini_file.h"
#include "settings/settings_file.h"

namespace {

using namespace velunara;

// Repeats `line` (the counter's digits appended where it holds '#') until the file is full.
std::string Fill(std::string head, const std::string& line) {
    std::string bytes = std::move(head);
    for (std::size_t n = 0;; ++n) {
        std::string next = line;
        if (const auto at = next.find('#'); at != std::string::npos) {
            next.replace(at, 1, std::to_string(n));
        }
        if (bytes.size() + next.size() > kMaxSettingsFileSize) {
            break;
        }
        bytes += next;
    }
    return bytes;
}

std::string Shape(int shape) {
    const std::string head = "[General]\r\nDelayTime=700\r\n";
    switch (shape) {
        case 0:
            return Fill(head, "\r\n");  // empty lines
        case 1:
            return Fill(head, "\r");  // lone CRs
        case 2:
            return Fill(head + "[Notes]\r\n", "k#=\n");  // distinct keys in a foreign section
        case 7:
            return Fill(head, "k#=\n");  // distinct keys in a section the program reads
        case 3:
            return Fill(head + "[Conditions]\r\n", "InitialLoan=1\n");  // one key repeated
        case 4:
            return Fill(head, "[s#]\n");  // distinct sections
        case 5:
            return head +
                   "[Notes]\r\nk=" + std::string(kMaxSettingsFileSize - head.size() - 20, 'x');
        default:
            return Fill(head + "[Offers]\r\nCount=1000\r\n",
                        "Offer#=100000;0.06;2000;0.015;1;0;3;0;20;0;Name\r\n");
    }
}

void BM_ReadSettingsFile(benchmark::State& state) {
    const std::string bytes = Shape(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const IniDocument document(bytes);
        Settings settings = ParseSettingsDocument(document, '.', "/opt/");
        std::vector<Offer> offers = ReadOffersSection(document, 0);
        benchmark::DoNotOptimize(settings.DelayTime);
        benchmark::DoNotOptimize(offers.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadSettingsFile)->ArgName("shape")->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_SaveSettingsText(benchmark::State& state) {
    const std::string bytes = Shape(static_cast<int>(state.range(0)));
    const Settings settings = ParseSettingsText(bytes, '.', "/opt/");
    for (auto _ : state) {
        std::string text = MergeSettingsText(bytes, settings, '.');
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SaveSettingsText)->ArgName("shape")->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
