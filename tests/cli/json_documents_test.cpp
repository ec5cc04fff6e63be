// SPDX-License-Identifier: GPL-3.0-or-later
// Whole JSON documents of the command-line tool against documents worked out independently
// (tests/fixtures/json/expected_documents.py), key by key and to the cent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_process.h"
#include "json_schema_check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velunara::test_support::CliResult;
using velunara::test_support::Joined;
using velunara::test_support::ReadWholeFile;
using velunara::test_support::RunTool;
using velunara::test_support::TempFolder;

// What kind of value a JSON value is; integers and numbers with a fraction differ.
std::string Kind(const json& value) {
    if (value.is_number_float()) {
        return "number with a fraction";
    }
    if (value.is_number()) {
        return "integer";
    }
    return value.type_name();
}

// The differences of `actual` from `expected`: every key of an expected object must be there
// with the same value (numbers exact, integers integers), arrays as long and alike. Keys the
// expected document does not hold are left to DocumentedKeys.
void Differences(const json& expected, const json& actual, const std::string& at,
                 std::vector<std::string>& out) {
    if (Kind(expected) != Kind(actual)) {
        out.push_back(at + ": " + Kind(actual) + " " + actual.dump() + " instead of " +
                      Kind(expected) + " " + expected.dump());
        return;
    }
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) {
                out.push_back(at + ": lacks \"" + key + "\"");
            } else {
                Differences(value, actual[key], at + "." + key, out);
            }
        }
    } else if (expected.is_array()) {
        if (expected.size() != actual.size()) {
            out.push_back(at + ": " + std::to_string(actual.size()) + " items instead of " +
                          std::to_string(expected.size()));
        }
        for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
            Differences(expected[i], actual[i], at + "[" + std::to_string(i) + "]", out);
        }
    } else if (expected != actual) {
        out.push_back(at + ": " + actual.dump() + " instead of " + expected.dump());
    }
}

std::string FirstLines(const std::vector<std::string>& lines, size_t most = 12) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < most; ++i) {
        text += lines[i] + "\n";
    }
    if (lines.size() > most) {
        text += "... and " + std::to_string(lines.size() - most) + " more\n";
    }
    return text;
}

const json& Schema() {
    return velunara::test_support::ToolSchema();
}

// Every key the tool writes is one its schema describes at that place (through $ref, allOf and
// oneOf): a misspelt or stray key is named.
class DocumentedKeys {
  public:
    explicit DocumentedKeys(json schema) : root_(std::move(schema)) {}

    std::vector<std::string> Undocumented(const json& document) {
        problems_.clear();
        Walk({&root_}, document, "$");
        return problems_;
    }

  private:
    // The schema nodes that apply to one value: the node itself and those it refers to or
    // combines.
    void Flatten(const json* node, std::vector<const json*>& out) {
        out.push_back(node);
        if (node->contains("$ref")) {
            const std::string name = (*node)["$ref"].get<std::string>().substr(8);  // "#/$defs/"
            Flatten(&root_["$defs"][name], out);
        }
        for (const char* combination : {"allOf", "oneOf"}) {
            if (node->contains(combination)) {
                for (const json& part : (*node)[combination]) {
                    Flatten(&part, out);
                }
            }
        }
    }

    void Walk(const std::vector<const json*>& schemas, const json& value, const std::string& at) {
        std::vector<const json*> nodes;
        for (const json* schema : schemas) {
            Flatten(schema, nodes);
        }
        if (value.is_object()) {
            for (const auto& [key, item] : value.items()) {
                std::vector<const json*> sub;
                for (const json* node : nodes) {
                    if (node->contains("properties") && (*node)["properties"].contains(key)) {
                        sub.push_back(&(*node)["properties"][key]);
                    }
                }
                if (sub.empty()) {
                    problems_.push_back(at + ": \"" + key + "\" is not in the schema");
                } else {
                    Walk(sub, item, at + "." + key);
                }
            }
        } else if (value.is_array()) {
            std::vector<const json*> items;
            for (const json* node : nodes) {
                if (node->contains("items")) {
                    items.push_back(&(*node)["items"]);
                }
            }
            for (size_t i = 0; i < value.size(); ++i) {
                Walk(items, value[i], at + "[" + std::to_string(i) + "]");
            }
        }
    }

    json root_;
    std::vector<std::string> problems_;
};

// The fixtures: each holds the command line and the document it must give.
const char* const kDocuments[] = {
    "follow_up_years",    // specials, repayment-free months, solved follow-up, all costs
    "follow_up_annuity",  // driven by the repayment rate, quarterly, a given follow-up instalment
    "payoff_years",       // a target term beyond the fixed period, a monthly fee
    "comparison",         // two offers: one repaid in its fixed period, one unnamed
};

struct Fixture {
    std::vector<std::string> arguments;
    json document;
};

Fixture ReadFixture(const std::string& name) {
    const json fixture =
        json::parse(ReadWholeFile(fs::path(VELUNARA_FIXTURES_DIR) / "json" / (name + ".json")));
    return {fixture.at("arguments").get<std::vector<std::string>>(), fixture.at("document")};
}

TEST(CliJsonDocuments, EqualTheDocumentsWorkedOutIndependently) {
    velunara::test_support::SchemaCheck schema(Schema());
    DocumentedKeys keys(Schema());
    for (const char* name : kDocuments) {
        SCOPED_TRACE(name);
        const Fixture fixture = ReadFixture(name);
        const CliResult r = RunTool(fixture.arguments);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const json document = json::parse(r.out);
        std::vector<std::string> differences;
        Differences(fixture.document, document, "$", differences);
        EXPECT_TRUE(differences.empty()) << FirstLines(differences);
        EXPECT_EQ(FirstLines(schema.Problems(document)), "");
        EXPECT_EQ(FirstLines(keys.Undocumented(document)), "");
    }
}

// The document is the same UTF-8 text on standard output, in a file and with "--output -":
// indented by two blanks, names as they are (not escaped), one line break at the end.
TEST(CliJsonDocuments, AreTheSameIndentedUtf8TextWhereverWritten) {
    const Fixture fixture = ReadFixture("comparison");
    const CliResult printed = RunTool(fixture.arguments);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(
        printed.out.starts_with("{\n  \"offers\": [\n    {\n      \"name\": \"Bank \xC3\x96\",\n"
                                "      \"conditions\": {\n        \"initial_loan\": "))
        << printed.out.substr(0, 200);
    EXPECT_TRUE(printed.out.ends_with("\n}\n"));

    TempFolder dir;
    const fs::path file = dir.path / "offers.json";
    const CliResult written = RunTool(Joined(fixture.arguments, {"--output", file.string()}));
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadWholeFile(file), printed.out);
    const CliResult dash = RunTool(Joined(fixture.arguments, {"--output", "-"}));
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, printed.out);
}

// The checks above find what they are meant to find: a misspelt key, null in place of a number,
// an integer in place of a number with a fraction, a cent off, a missing step.
TEST(CliJsonDocuments, TheComparisonNamesEachKindOfDifference) {
    const json expected = ReadFixture("payoff_years").document;
    DocumentedKeys keys(Schema());
    ASSERT_TRUE(keys.Undocumented(expected).empty());
    json misspelt = expected;
    misspelt["life"]["total_costs"] = misspelt["life"]["total_cost"];
    misspelt["life"].erase("total_cost");
    json null = expected;
    null["life"]["annuity"] = nullptr;
    json integer = expected;
    integer["results"]["remaining_loan"] = 11501;
    json cent = expected;
    cent["effective_rate"]["fees_fixed_period"] = 360.01;
    json shorter = expected;
    shorter["life"]["schedule"].erase(shorter["life"]["schedule"].size() - 1);
    const struct {
        const json* changed;
        const char* named;
    } cases[] = {
        {&misspelt, "$.life: lacks \"total_cost\""},
        {&null, "$.life.annuity: null null instead of number with a fraction 444.53"},
        {&integer, "$.results.remaining_loan: integer 11501 instead of number with a fraction"},
        {&cent, "$.effective_rate.fees_fixed_period: 360.01 instead of 360.0"},
        {&shorter, "$.life.schedule: 143 items instead of 144"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> differences;
        Differences(expected, *c.changed, "$", differences);
        ASSERT_FALSE(differences.empty());
        EXPECT_TRUE(differences.front().starts_with(c.named)) << differences.front();
    }
    EXPECT_EQ(FirstLines(keys.Undocumented(misspelt)),
              "$.life: \"total_costs\" is not in the schema\n");
}

}  // namespace
