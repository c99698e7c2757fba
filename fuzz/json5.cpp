// The JSON5 reader, on any bytes a language file may hold: the whole tree and the quick member
// list agree; members are settled as page script holds them; each span reads back as its value;
// what DisplayText writes is UTF-8 and reads back as the same value, as JSON.stringify's would.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "functions/json5.hpp"
#include "functions/json5_members.hpp"
#include "fuzz/check.hpp"
#include "types/utf8.hpp"

namespace json5 = functions::json5;

namespace {

bool SameNumber(double a, double b) {
  // Comparing the bits tells 0 from -0, which == would call equal. NaN is unequal even to itself,
  // so it is matched first, whatever its bits.
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equal values; with `as_json`, `b` is `a` after a trip through JSON: non-finite numbers become
// null and -0 becomes 0. Depth is bounded by what Parse accepts.
bool Same(const json5::Value& a, const json5::Value& b, bool as_json) {
  // Must run before the kinds are compared: an infinite or NaN `a` is to meet a Null in `b`, which
  // is another alternative of the variant.
  if (const auto* number = std::get_if<double>(&a.data); number != nullptr && as_json) {
    if (!std::isfinite(*number)) return std::holds_alternative<json5::Null>(b.data);
    const auto* other = std::get_if<double>(&b.data);
    // -0 == 0 holds, so a = -0.0 is swapped for 0.0 and `b` must carry the bits of plain 0.
    return other != nullptr && SameNumber(*number == 0 ? 0.0 : *number, *other);
  }
  // From here both hold the same alternative, so each std::get on `b` below cannot throw.
  if (a.data.index() != b.data.index()) return false;
  if (const auto* number = std::get_if<double>(&a.data)) return SameNumber(*number, std::get<double>(b.data));
  if (const auto* flag = std::get_if<bool>(&a.data)) return *flag == std::get<bool>(b.data);
  if (const auto* text = std::get_if<std::string>(&a.data)) return *text == std::get<std::string>(b.data);
  if (const auto* items = std::get_if<json5::Array>(&a.data)) {
    const auto& others = std::get<json5::Array>(b.data);
    if (items->size() != others.size()) return false;
    for (std::size_t i = 0; i < items->size(); ++i) {
      if (!Same((*items)[i], others[i], as_json)) return false;
    }
    return true;
  }
  if (const auto* members = std::get_if<json5::Object>(&a.data)) {
    const auto& others = std::get<json5::Object>(b.data);
    if (members->size() != others.size()) return false;
    for (std::size_t i = 0; i < members->size(); ++i) {
      // Members are matched by place, so the same keys in another order count as different. Their
      // spans are not compared, so values read from different offsets can still be the same.
      if ((*members)[i].key != others[i].key || !Same((*members)[i].value, others[i].value, as_json)) return false;
    }
    return true;
  }
  return true;  // null
}

// Keys once each, array indexes first and ascending, at every depth.
bool Settled(const json5::Value& value) {
  if (const auto* items = std::get_if<json5::Array>(&value.data)) {
    for (const auto& item : *items) {
      if (!Settled(item)) return false;
    }
  } else if (const auto* members = std::get_if<json5::Object>(&value.data)) {
    for (std::size_t i = 0; i < members->size(); ++i) {
      const auto index = json5::ArrayIndexOf((*members)[i].key);
      for (std::size_t j = i + 1; j < members->size(); ++j) {
        if ((*members)[j].key == (*members)[i].key) return false;
        const auto later = json5::ArrayIndexOf((*members)[j].key);
        // An index may follow only a smaller index: "2", "10", "b" passes, while "10", "2" and
        // "b", "1" both fail. Equal keys were turned away above.
        if (later && (!index || *later < *index)) return false;
      }
      if (!Settled((*members)[i].value)) return false;
    }
  }
  return true;
}

bool WellFormed(const std::string& text) { return types::ToValidUtf8(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  const auto value = json5::Parse(text);
  const auto quick = json5::ReadMembers(text);
  // Both readers must accept or refuse the same bytes; `quick` is dereferenced below on the
  // strength of `value` alone.
  FUZZ_CHECK(value.has_value() == quick.has_value());
  if (!value) {
    FUZZ_CHECK(value.error().Text() == quick.error().Text());
    FUZZ_CHECK(value.error().line >= 1 && value.error().column >= 1 && value.error().line <= size + 1);
    return 0;
  }

  FUZZ_CHECK(Settled(*value));
  const std::string shown = json5::DisplayText(*value);
  FUZZ_CHECK(WellFormed(shown));
  // Only a string at the top is spared the trip back; strings inside an array or object still take
  // it.
  if (!std::holds_alternative<std::string>(value->data)) {
    const auto again = json5::Parse(shown);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(Same(*value, *again, true));
  }

  // Cutting off what precedes the value must not change it. This compares exactly, so NaN and -0
  // have to survive.
  const auto from_start = json5::Parse(text.substr(quick->value_begin));
  FUZZ_CHECK(from_start.has_value() && Same(*value, *from_start, false));
  const auto* members = std::get_if<json5::Object>(&value->data);
  FUZZ_CHECK((members != nullptr) == quick->is_object);
  if (members == nullptr) {
    FUZZ_CHECK(quick->members.empty());
    return 0;
  }
  // Checked before the loop, which indexes both lists by the same `i`.
  FUZZ_CHECK(members->size() == quick->members.size());
  for (std::size_t i = 0; i < members->size(); ++i) {
    const json5::Member& member = (*members)[i];
    const json5::MemberView& view = quick->members[i];
    FUZZ_CHECK(view.key == member.key);
    FUZZ_CHECK(view.value_begin == member.value_begin && view.value_end == member.value_end);
    const auto* string = std::get_if<std::string>(&member.value.data);
    FUZZ_CHECK(view.is_string == (string != nullptr));
    FUZZ_CHECK(string == nullptr || view.text == *string);
    FUZZ_CHECK(json5::DisplayText(view, text) == json5::DisplayText(member.value));
    // The end offset is exclusive: in {a:12} the value spans 3 to 5, and substr(3, 2) gives 12.
    const auto span = json5::Parse(text.substr(member.value_begin, member.value_end - member.value_begin));
    FUZZ_CHECK(span.has_value() && Same(member.value, *span, false));
  }
  return 0;
}
