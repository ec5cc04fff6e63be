// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small JSON Schema validator for the keywords the command-line tool's schema uses: $ref to
// "#/$defs/...", oneOf, allOf, type (one name or a list), required, properties, items, minItems,
// maxItems and minimum. Any other keyword fails the check, so that the schema cannot quietly
// grow beyond what is checked. "integer" accepts only numbers written without a fraction.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velunara::test_support {

class SchemaCheck {
  public:
    explicit SchemaCheck(nlohmann::json schema) : root_(std::move(schema)) {}

    // The problems of `document`, one line each (empty when it is valid).
    std::vector<std::string> Problems(const nlohmann::json& document) {
        problems_.clear();
        Check(root_, document, "$");
        return problems_;
    }

  private:
    static bool HasType(const nlohmann::json& value, const std::string& type) {
        if (type == "object")
            return value.is_object();
        if (type == "array")
            return value.is_array();
        if (type == "string")
            return value.is_string();
        if (type == "boolean")
            return value.is_boolean();
        if (type == "null")
            return value.is_null();
        if (type == "integer")
            return value.is_number_integer();
        if (type == "number")
            return value.is_number();
        return false;
    }

    const nlohmann::json& Resolve(const std::string& ref) {
        const std::string prefix = "#/$defs/";
        if (ref.rfind(prefix, 0) != 0 || !root_["$defs"].contains(ref.substr(prefix.size()))) {
            problems_.push_back("unresolvable $ref " + ref);
            static const nlohmann::json kNothing = nlohmann::json::object();
            return kNothing;
        }
        return root_["$defs"][ref.substr(prefix.size())];
    }

    // Whether `value` matches `schema`, without recording problems.
    bool Matches(const nlohmann::json& schema, const nlohmann::json& value, const std::string& at) {
        std::vector<std::string> saved;
        saved.swap(problems_);
        Check(schema, value, at);
        const bool ok = problems_.empty();
        problems_.swap(saved);
        return ok;
    }

    void Check(const nlohmann::json& schema, const nlohmann::json& value, const std::string& at) {
        static const std::set<std::string> kKnown = {
            "$schema",    "$id",   "title",    "description", "$defs",
            "$ref",       "oneOf", "allOf",    "type",        "required",
            "properties", "items", "minItems", "maxItems",    "minimum"};
        for (const auto& [key, unused] : schema.items()) {
            if (!kKnown.contains(key)) {
                problems_.push_back(at + ": keyword " + key + " is not checked");
            }
        }
        if (schema.contains("$ref")) {
            Check(Resolve(schema["$ref"].get<std::string>()), value, at);
        }
        if (schema.contains("allOf")) {
            for (const auto& part : schema["allOf"]) {
                Check(part, value, at);
            }
        }
        if (schema.contains("oneOf")) {
            int matching = 0;
            for (const auto& part : schema["oneOf"]) {
                matching += Matches(part, value, at) ? 1 : 0;
            }
            if (matching != 1) {
                problems_.push_back(at + ": matches " + std::to_string(matching) +
                                    " of the oneOf schemas");
            }
        }
        if (schema.contains("type")) {
            const auto& type = schema["type"];
            bool ok = false;
            if (type.is_array()) {
                for (const auto& t : type) {
                    ok = ok || HasType(value, t.get<std::string>());
                }
            } else {
                ok = HasType(value, type.get<std::string>());
            }
            if (!ok) {
                problems_.push_back(at + ": is not of type " + type.dump());
                return;
            }
        }
        if (schema.contains("minimum") && value.is_number() &&
            value.get<double>() < schema["minimum"].get<double>()) {
            problems_.push_back(at + ": is below the minimum " + schema["minimum"].dump());
        }
        if (value.is_object()) {
            if (schema.contains("required")) {
                for (const auto& key : schema["required"]) {
                    if (!value.contains(key.get<std::string>())) {
                        problems_.push_back(at + ": lacks " + key.get<std::string>());
                    }
                }
            }
            if (schema.contains("properties")) {
                for (const auto& [key, sub] : schema["properties"].items()) {
                    if (value.contains(key)) {
                        Check(sub, value[key], at + "." + key);
                    }
                }
            }
        }
        if (value.is_array()) {
            if (schema.contains("minItems") && value.size() < schema["minItems"].get<size_t>()) {
                problems_.push_back(at + ": has fewer than " + schema["minItems"].dump() +
                                    " items");
            }
            if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<size_t>()) {
                problems_.push_back(at + ": has more than " + schema["maxItems"].dump() + " items");
            }
            if (schema.contains("items")) {
                for (size_t i = 0; i < value.size(); ++i) {
                    Check(schema["items"], value[i], at + "[" + std::to_string(i) + "]");
                }
            }
        }
    }

    nlohmann::json root_;
    std::vector<std::string> problems_;
};

// The schema of the tool's JSON documents, read once from the data folder.
inline const nlohmann::json& ToolSchema() {
    static const nlohmann::json schema = [] {
        std::ifstream in(std::filesystem::path(VELUNARA_DATA_DIR) / "velunara-cli.schema.json");
        return nlohmann::json::parse(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }();
    return schema;
}

// The problems as one text, a line each; empty when there are none.
inline std::string ProblemLines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) {
        text += p + "\n";
    }
    return text;
}

// The JSON document a run printed; the test fails where it does not match the tool's schema.
// Null when the text is no JSON at all, which the caller's own checks then show.
inline nlohmann::json CheckedDocument(const std::string& printed) {
    const nlohmann::json document = nlohmann::json::parse(printed, nullptr, false);
    if (document.is_discarded()) {
        return nlohmann::json();
    }
    EXPECT_EQ(ProblemLines(SchemaCheck(ToolSchema()).Problems(document)), "")
        << "the JSON does not match its schema";
    return document;
}

}  // namespace velunara::test_support
