#include "ui/text_form.hpp"

#include <gtest/gtest.h>

namespace {

struct FormCase {
  const char* name;
  nlohmann::json value;
  std::string text;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class TextFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(TextFormTest, Forms) { EXPECT_EQ(ui::TextForm(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Values, TextFormTest,
    testing::Values(FormCase{"string", "de_DE", "de_DE"}, FormCase{"string_untrimmed", " a b ", " a b "},
                    FormCase{"empty_string", "", ""}, FormCase{"integer", 12.0, "12"},
                    FormCase{"fraction", 1.5, "1.5"}, FormCase{"smallest_plain", 0.0001, "0.0001"},
                    FormCase{"largest_plain", 123456.0, "123456"}, FormCase{"plain_100000", 100000.0, "100000"},
                    FormCase{"million", 1000000.0, "1e+06"}, FormCase{"small", 0.00001, "1e-05"},
                    FormCase{"many_digits", 1234567.0, "1.234567e+06"}, FormCase{"big", 1e21, "1e+21"},
                    FormCase{"huge", 1e100, "1e+100"}, FormCase{"tiny", 1.5e-300, "1.5e-300"},
                    FormCase{"negative", -2.5, "-2.5"}, FormCase{"zero", 0.0, "0"},
                    FormCase{"shortest_round_trip", 0.1 + 0.2, "0.30000000000000004"},
                    FormCase{"unsigned_stored", nlohmann::json(std::uint64_t{7}), "7"},
                    FormCase{"true", true, "true"}, FormCase{"false", false, "false"},
                    FormCase{"null", nullptr, "<nil>"},
                    FormCase{"list", nlohmann::json::parse(R"(["a", 1, true, null])"), "[a 1 true <nil>]"},
                    FormCase{"empty_list", nlohmann::json::array(), "[]"},
                    FormCase{"object_sorted", nlohmann::json::parse(R"({"b": "x", "a": 1, "B": [2]})"),
                             "map[B:[2] a:1 b:x]"},
                    FormCase{"empty_object", nlohmann::json::object(), "map[]"},
                    FormCase{"nested", nlohmann::json::parse(R"([{"k": [1000000]}])"), "[map[k:[1e+06]]]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
