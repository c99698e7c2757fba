#pragma once
// What the translation checks ask of a text as a whole: the white space at its ends, whether it
// holds anything but white space, whether it holds letters, and whether it is a name or code
// that reads the same in every language. Also the few words their reasons are built of.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace functions {

// The white space at one end of a text. A line break is told apart from a space, since a
// text that ends a line and one that runs on into the next read differently.
enum WhitespaceRun : std::uint8_t { kNoWhitespace = 0, kSpaceRun = 1, kLineBreakRun = 2 };

// The length of the white space character at `at`, or 0: ASCII space, tab, line feed, carriage
// return, form feed, vertical tab, and the Unicode spaces (no-break, en to hair, narrow
// no-break, medium mathematical, ideographic).
std::size_t WhitespaceAt(std::string_view text, std::size_t at);
// The same for the character that ends before `end`.
std::size_t WhitespaceBefore(std::string_view text, std::size_t end);

// Whether `text` holds nothing but white space (an empty text does too).
bool IsBlank(std::string_view text);

// The white space that `text` starts and ends with, a blend of WhitespaceRun bits each.
std::uint8_t LeadingWhitespace(std::string_view text);
std::uint8_t TrailingWhitespace(std::string_view text);

// Whether `text` surely has no white space at its start, or at its end, told by one byte: an
// ASCII character other than a space, or one that begins (ends) no Unicode space. False when
// one byte cannot tell, and for an empty text. Most translations are told so, and then need no
// closer look at their ends.
bool SurelyNoLeadingWhitespace(std::string_view text);
bool SurelyNoTrailingWhitespace(std::string_view text);

// `text` without the white space at its ends.
std::string_view TrimWhitespace(std::string_view text);

// Whether `text` holds a letter of any script. Bytes that are no UTF-8 are no letters.
bool HasLetters(std::string_view text);

// Whether `text`, trimmed, reads the same in most languages: a single word of capitals, digits
// and punctuation ("PDF", "HTTP/2"), a single word with a capital past its first letter
// ("DNSCrypt", "IPv6"), an email address, a web address, a file name with its extension, a unit
// ("ms"), or one of a few words that many languages borrow as they are ("OK", "Status:").
bool ReadsTheSameEverywhere(std::string_view text);

// "once", "twice", "3 times".
std::string Times(int count);
// `parts` joined by ", ".
std::string JoinedList(const std::vector<std::string>& parts);
// Appends `part` to a reason, after "; " when it holds one already.
void AppendReasonPart(std::string& reason, std::string_view part);

}  // namespace functions
