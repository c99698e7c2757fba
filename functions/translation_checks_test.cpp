/*
 * Holds TranslationChecker to the exact findings, reasons and order it must give for a source text
 * and its translation. A table of rows drives one test: each row is run against a SourceText, and
 * again against a PlainSource where PlainSource::Of yields one, so the two overloads of Check
 * cannot drift apart unnoticed. Rows are grouped by what they try, and those with an empty list
 * guard against false alarms. The tests after the tables look at what rows do not show: which
 * texts count as plain, that findings are appended, how kinds and names map, and that one source
 * can be shared by several languages.
 */
#include "functions/translation_checks.hpp"

#include "functions/translation_check_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace functions {

// GoogleTest finds this by argument-dependent lookup in the namespace of Finding, so it has to
// stand in functions itself, outside the unnamed namespace below. With it a failed comparison
// shows kind and reason in words.
void PrintTo(const Finding& finding, std::ostream* out) { *out << FindingKindName(finding.kind) << ": " << finding.reason; }

namespace {

// One translation held against its source; `findings` is all that Check must say of it, in
// order, an empty list for a translation that must pass.
struct Case {
  // Becomes the last part of the test's name through CaseName, so it may hold only letters, digits
  // and underscores and must differ from the other names in its group.
  const char* name;
  // Handed to the checker as it stands, and quoted so in the ICU reasons: a row with "ru-RU"
  // expects "which ru-RU needs", hyphen and all.
  const char* language;
  const char* source;
  const char* translation;
  // Compared as a whole with what Check gives, so a finding too many, a changed word in a reason
  // or another order fails the row.
  std::vector<Finding> findings;
  // Stands last with a default so that a row can leave it out. Only the row with the Portuguese
  // source sets it.
  const char* source_code = "en_US";
};

// Prints the name alone; without a printer GoogleTest would fall back on the bytes of the struct.
// Case lives in the unnamed namespace, so its PrintTo must too.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Given as the last argument of each group below, it replaces the running number GoogleTest would
// use, as in Tags/ChecksTranslation.SaysWhatDiffers/Crossed.
std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class ChecksTranslation : public testing::TestWithParam<Case> {};

// Runs once for each row of each group. A row whose source holds "{", "%", ":" or "<", or is
// blank, goes only through the SourceText overload; others, such as "Save", go through both.
TEST_P(ChecksTranslation, SaysWhatDiffers) {
  const Case& c = GetParam();
  // Built anew for each row, since the checker is bound to a pair of languages and rows differ in
  // theirs.
  const TranslationChecker checker(c.source_code, c.language);
  std::vector<Finding> findings;
  checker.Check(SourceText(c.source), c.translation, findings);
  EXPECT_EQ(findings, c.findings) << c.source << "\n" << c.translation;
  // A table keeps a plain source the short way: it must say the same.
  if (const auto plain = PlainSource::Of(c.source)) {
    // A vector of its own, because Check appends: with the first one reused, each finding would be
    // there twice.
    std::vector<Finding> plain_findings;
    // The plain source only views the text. That holds here because the rows point to string
    // literals, which live as long as the program.
    checker.Check(*plain, c.translation, plain_findings);
    EXPECT_EQ(plain_findings, c.findings) << "as a plain source: " << c.source << "\n" << c.translation;
  }
}

// Shorthands that keep the rows readable. Placeholder and Tag are also names of types in
// functions; inside this unnamed namespace lookup stops at these functions, so a test here that
// needs the types has to qualify them.
Finding Placeholder(const char* reason) { return {FindingKind::kPlaceholder, reason}; }
Finding Icu(const char* reason) { return {FindingKind::kIcu, reason}; }
Finding Tag(const char* reason) { return {FindingKind::kTag, reason}; }
Finding Empty(const char* reason) { return {FindingKind::kEmpty, reason}; }
Finding Spaces(const char* reason) { return {FindingKind::kSpaces, reason}; }
// The reason has en_US written in, so this fits only rows that keep the default source_code.
Finding Identical() { return {FindingKind::kIdentical, "reads the same as en_US"}; }

// The styles looked for in a translation are those its source uses. "50% off, done 100%" has no
// printf placeholder, so "%d" added in French passes, and so does ":text" against "Note". Bare
// printf conversions are counted: "%s" once for two is a finding, while a repeated {{name}} or
// %1$s is not, as it names the same value again. Apostrophes quote braces only when the source is
// an ICU message with a plural or select: '{folder}' may then become '{ordner}', but '{{name}}' in
// a plain sentence must be kept.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, ChecksTranslation,
    testing::Values(
        Case{"BackslashTypedIntoTheName", "de_DE", "Open {title}", "Öffnen {\\s_title}",
             {Placeholder("lacks {title}, which en_US has; has {\\s_title}, which en_US does not")}},
        Case{"BackslashReadAway", "de_DE", "Open {title}", "Öffnen {s_title}",
             {Placeholder("lacks {title}, which en_US has; has {s_title}, which en_US does not")}},
        Case{"DoubleBraceLost", "de_DE", "Delete {{name}}?", "Löschen?", {Placeholder("lacks {{name}}, which en_US has")}},
        Case{"SeveralLost", "de_DE", "{{count}} files in {{folder}}", "Dateien", {Placeholder("lacks {{count}}, {{folder}}, which en_US has")}},
        Case{"FormatKeptNameTranslated", "de_DE", "{{count, number}} files", "{{anzahl, number}} Dateien",
             {Placeholder("lacks {{count, number}}, which en_US has; has {{anzahl, number}}, which en_US does not")}},
        Case{"SingleBracesForDouble", "de_DE", "Hi {{name}}", "Hallo {name}",
             {Placeholder("lacks {{name}}, which en_US has; has {name}, which en_US does not")}},
        Case{"ApostrophesQuoteNothingOutsideIcu", "de_DE", "Delete '{{name}}'?", "Löschen?", {Placeholder("lacks {{name}}, which en_US has")}},
        Case{"Positional", "de_DE", "{0} of {1}", "{0} von", {Placeholder("lacks {1}, which en_US has")}},
        Case{"Added", "de_DE", "Save", "Speichern {{x}}", {Placeholder("has {{x}}, which en_US does not")}},
        Case{"PrintfCounted", "de_DE", "%s of %s", "%s von", {Placeholder("has %s once, where en_US has it twice")}},
        Case{"PrintfConversionChanged", "de_DE", "%d files", "%s Dateien",
             {Placeholder("lacks %d, which en_US has; has %s, which en_US does not")}},
        Case{"PrintfPositional", "de_DE", "%1$s by %2$s", "%1$s von %1$s", {Placeholder("lacks %2$s, which en_US has")}},
        Case{"PrintfNamed", "de_DE", "%(count)d files", "%(anzahl)d Dateien",
             {Placeholder("lacks %(count)d, which en_US has; has %(anzahl)d, which en_US does not")}},
        Case{"Colon", "de_DE", "Hello :name", "Hallo :nombre", {Placeholder("lacks :name, which en_US has; has :nombre, which en_US does not")}},
        Case{"IcuSimpleArgument", "de_DE", "Saved {d, date, short}", "Gespeichert {datum, date, short}",
             {Placeholder("lacks {d, date, short}, which en_US has; has {datum, date, short}, which en_US does not")}},
        Case{"ArgumentInABranch", "de_DE", "{count, plural, one {# file in {folder}} other {# files in {folder}}}",
             "{count, plural, one {# Datei} other {# Dateien}}", {Placeholder("lacks {folder}, which en_US has")}},
        // What must pass.
        Case{"BracesWithoutAName", "de_DE", "Write {} or { } or {1 + 2}", "Schreiben Sie ein leeres Objekt", {}},
        Case{"Moved", "de_DE", "{{count}} files in {{folder}}", "In {{folder}} {{count}} Dateien", {}},
        Case{"Repeated", "de_DE", "{{name}} joined", "{{name}} ist da, willkommen {{name}}", {}},
        Case{"SpacesAndUnescapedForm", "de_DE", "Hi {{name}} in {{- path}}", "Hallo {{ name }} in {{path}}", {}},
        Case{"PercentInAPrintfFreeSource", "fr_FR", "50% off, done 100%", "50 % de remise, 100 %d fait", {}},
        Case{"LiteralPercent", "de_DE", "%d%% done", "%d%% fertig", {}},
        Case{"ColonsOfTimesAndAddresses", "de_DE", "At 12:30, see https://example.com", "Um 12:30, siehe https://example.com/de", {}},
        Case{"ColonStyleOnlyWhereTheSourceUsesIt", "de_DE", "Note", "Hinweis :text", {}},
        Case{"IcuBranchesAndHashes", "de_DE", "{count, plural, =0 {no files} one {# file} other {# files}}",
             "{count, plural, =0 {keine Dateien} one {# Datei} other {# Dateien}}", {}},
        Case{"HashInBracesIsText", "de_DE", "Shows {# items}", "Zeigt Elemente", {}},
        Case{"IcuApostropheQuotes", "de_DE", "{count, plural, one {# file} other {# files}} in '{folder}'",
             "{count, plural, one {# Datei} other {# Dateien}} in '{ordner}'", {}}),
    CaseName);

// Which branches are needed follows from the translation's language, not from the source's
// branches: Polish must add few and many, Japanese may drop one, and a needless branch does no
// harm. Explicit values such as =2 do not count as the category they would fall into. A lost
// argument can give two findings: "Weg" lacks both the placeholder {g} and the select, whereas
// "{count} Dateien" still has its placeholder and lacks only the plural. The OrdinalRules row
// shows that a variant of the source's language is checked too.
INSTANTIATE_TEST_SUITE_P(
    IcuMessages, ChecksTranslation,
    testing::Values(
        Case{"PolishLacksFewAndMany", "pl_PL", "{count, plural, one {# file} other {# files}}", "{count, plural, one {# plik} other {# plików}}",
             {Icu("{count} plural lacks few, many, which pl_PL needs")}},
        Case{"ExplicitValuesDoNotStandIn", "pl_PL", "{count, plural, one {# file} other {# files}}",
             "{count, plural, =0 {brak} one {# plik} =2 {dwa pliki} other {# plików}}", {Icu("{count} plural lacks few, many, which pl_PL needs")}},
        Case{"ArabicNeedsFourMore", "ar_SA", "{count, plural, one {# file} other {# files}}", "{count, plural, one {ملف} other {# ملفات}}",
             {Icu("{count} plural lacks zero, two, few, many, which ar_SA needs")}},
        Case{"RussianLacksFewAndMany", "ru-RU", "{n, plural, one {# file} other {# files}}", "{n, plural, one {# файл} other {# файла}}",
             {Icu("{n} plural lacks few, many, which ru-RU needs")}},
        Case{"OrdinalRules", "en_GB", "{n, selectordinal, one {#st} other {#th}}", "{n, selectordinal, one {#st} other {#th place}}",
             {Icu("{n} selectordinal lacks two, few, which en_GB needs")}},
        Case{"UnmatchedBraces", "de_DE", "{count, plural, one {# file} other {# files}}", "{count, plural, one {# Datei} other {# Dateien}",
             {Icu("does not read as an ICU message: unmatched braces")}},
        Case{"NoOtherBranch", "de_DE", "{count, plural, one {# file} other {# files}}", "{count, plural, one {# Datei}}",
             {Icu("does not read as an ICU message: a plural or select has no other branch")}},
        Case{"BranchWithoutMessage", "de_DE", "{count, plural, one {# file} other {# files}}", "{count, plural, one {# Datei} other Dateien}",
             {Icu("does not read as an ICU message: a syntax error at \u201cother Dateien}\u201d")}},
        Case{"PluralLost", "de_DE", "{count, plural, one {# file} other {# files}}", "{count} Dateien",
             {Icu("lacks the plural {count}, which en_US has")}},
        Case{"SelectLost", "de_DE", "{g, select, male {He} female {She} other {They}} left", "Weg",
             {Placeholder("lacks {g}, which en_US has"), Icu("lacks the select {g}, which en_US has")}},
        // What must pass.
        Case{"PolishComplete", "pl_PL", "{count, plural, one {# file} other {# files}}",
             "{count, plural, one {# plik} few {# pliki} many {# plików} other {# pliku}}", {}},
        Case{"JapaneseOnlyOther", "ja_JP", "{count, plural, one {# file} other {# files}}", "{count, plural, other {#個のファイル}}", {}},
        Case{"ArabicComplete", "ar_SA", "{count, plural, one {# file} other {# files}}",
             "{count, plural, zero {لا ملفات} one {ملف} two {ملفان} few {# ملفات} many {# ملفًا} other {# ملف}}", {}},
        Case{"OneNeedlessInJapanese", "ja_JP", "{count, plural, one {# file} other {# files}}", "{count, plural, one {1個} other {#個}}", {}},
        // Their "many" is for fractions (Czech) or exact millions (French) only.
        Case{"CzechWholeNumbers", "cs_CZ", "{count, plural, one {# file} other {# files}}",
             "{count, plural, one {# soubor} few {# soubory} other {# souborů}}", {}},
        Case{"FrenchWholeNumbers", "fr_FR", "{count, plural, one {# file} other {# files}}", "{count, plural, one {# fichier} other {# fichiers}}", {}},
        Case{"PluralWithinSelect", "pl_PL", "{g, select, male {{n, plural, one {# file} other {# files}}} other {{n, plural, one {# file} other {# files}}}}",
             "{g, select, male {{n, plural, one {# plik} few {# pliki} many {# plików} other {# pliku}}} other {{n, plural, one {# plik} few {# pliki} many {# plików} other {# pliku}}}}", {}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Tags, ChecksTranslation,
    testing::Values(
        Case{"NumberedPairLacking", "de_DE", "Use <0>this</0> link", "Nutze diesen Link", {Tag("lacks <0>…</0>, which en_US has")}},
        Case{"QuotedAsWritten", "de_DE", "See <a href=\"/docs\">docs</a>", "Siehe Doku", {Tag("lacks <a href=\"/docs\">…</a>, which en_US has")}},
        Case{"PairAdded", "de_DE", "Save", "<i>Speichern</i>", {Tag("has <i>…</i>, which en_US does not")}},
        Case{"CloseLacking", "de_DE", "<b>Bold</b> text", "<b>Fetter</b Text", {Tag("lacks </b>, which en_US has")}},
        Case{"OpenedTwice", "de_DE", "<b>Bold</b> text", "<b>Fetter<b> Text",
             {Tag("lacks </b>, which en_US has; has <b> twice, where en_US has it once")}},
        Case{"ClosedBeforeOpened", "de_DE", "<b>bold</b> and <i>it</i>", "</b>fett<b> und <i>kursiv</i>",
             {Tag("closes </b>, which is not open; leaves <b> open")}},
        Case{"Crossed", "de_DE", "<b><i>x</i></b>", "<b><i>y</b></i>", {Tag("closes </b> while <i> is open")}},
        Case{"VoidLacking", "de_DE", "Line<br/>break", "Zeilenumbruch", {Tag("lacks <br/>, which en_US has")}},
        Case{"SelfClosingOpened", "de_DE", "Press <1/> to go", "Drücke <1></1>",
             {Tag("lacks <1/>, which en_US has; has <1>…</1>, which en_US does not")}},
        // What must pass.
        Case{"Reordered", "de_DE", "<0>Sign in</0> or <1>register</1>", "<1>Registrieren</1> oder <0>anmelden</0>", {}},
        Case{"AttributesDiffer", "de_DE", "Read <a href=\"https://example.com\">this</a>", "Lies <a href=\"https://example.com/de\">das</a>", {}},
        Case{"VoidWrittenEitherWay", "de_DE", "Line<br/>break", "Zeile<br>Umbruch", {}},
        Case{"NoTags", "de_DE", "a < b and x > y, <3, <= 5 <user@example.com>", "a < b und x > y, <3, <= 5 <user@example.com>", {}},
        Case{"HeartAdded", "de_DE", "I like it", "Ich mag es <3", {}},
        Case{"NestedAsTheSourceIs", "de_DE", "an upstream <0>for <1>some</1> domains</0>;", "ein Upstream <0>für <1>bestimmte</1> Domains</0>;", {}}),
    CaseName);

// Check returns right after the empty finding, so the lost {{count}} of the first row and the
// changed white space at the end of the third are not reported beside it. A blank source is asked
// about even earlier and gives no findings at all, whatever the translation holds.
INSTANTIATE_TEST_SUITE_P(
    Empty, ChecksTranslation,
    testing::Values(Case{"Empty", "de_DE", "{{count}} files", "", {Empty("is empty")}},
                    Case{"Spaces", "de_DE", "Save", "   ", {Empty("holds only spaces")}},
                    Case{"LineBreakAndNoBreakSpace", "de_DE", "Save ", "\n\u00a0", {Empty("holds only spaces")}},
                    Case{"SourceBlankToo", "de_DE", " ", "", {}}),
    CaseName);

// Each end is compared as a set of bits, so only the sort of white space matters. Two spaces and
// one both read as kSpaceRun, and "\r\n" and "\n" both as kLineBreakRun. "Line\n" against "Zeile "
// compares 2 with 1: both bits differ, which gives two parts in one finding, the space first
// because DescribeEnd looks at that bit first. A tab between words is never looked at.
INSTANTIATE_TEST_SUITE_P(
    Spaces, ChecksTranslation,
    testing::Values(
        Case{"TrailingSpaceAdded", "de_DE", "Name:", "Name: ", {Spaces("ends with a space, which en_US does not")}},
        Case{"TrailingSpaceLost", "de_DE", "Next ", "Weiter", {Spaces("does not end with the space that en_US ends with")}},
        Case{"LineBreakForASpace", "de_DE", "Line\n", "Zeile ",
             {Spaces("ends with a space, which en_US does not; does not end with the line break that en_US ends with")}},
        Case{"LeadingSpaceLost", "de_DE", " more", "mehr", {Spaces("does not start with the space that en_US starts with")}},
        Case{"LeadingLineBreakLost", "de_DE", "\nmore", " mehr",
             {Spaces("starts with a space, which en_US does not; does not start with the line break that en_US starts with")}},
        // What must pass.
        Case{"NoBreakSpaceIsASpace", "fr_FR", "Total ", "Total\u00a0", {}},
        Case{"HowManyIsFree", "de_DE", "Total  ", "Summe ", {}},
        Case{"CarriageReturnIsALineBreak", "de_DE", "Line\r\n", "Zeile\n", {}},
        Case{"WithinTheText", "de_DE", "a\tb", "a b c", {}}),
    CaseName);

// An equal text is reported only if the languages differ in their primary part and the text has
// words to translate. For en_GB against en_US both parts are "en", so it passes. Markup is blanked
// before judging: "CNAME: {{cname}}" becomes "CNAME:" and spaces, which trims to a word of
// capitals, and "<0>{{count}}</0> %" is left without letters. A name excuses only a text that is
// nothing else, so "Use DNSCrypt" is still reported.
INSTANTIATE_TEST_SUITE_P(
    Identical, ChecksTranslation,
    testing::Values(Case{"Sentence", "de_DE", "Save changes", "Save changes", {Identical()}},
                    Case{"SentenceWithPlaceholdersAndTags", "de_DE", "Delete <0>{{name}}</0>?", "Delete <0>{{name}}</0>?", {Identical()}},
                    Case{"CapitalizedWord", "fr_FR", "Settings", "Settings", {Identical()}},
                    // What must pass.
                    Case{"VariantOfTheSourceLanguage", "en_GB", "Save changes", "Save changes", {}},
                    Case{"OtherSourceAndItsVariant", "pt_PT", "Guardar", "Guardar", {}, "pt_BR"},
                    Case{"BorrowedWord", "de_DE", "OK", "OK", {}},
                    Case{"BorrowedWordAnyCase", "de_DE", " e-mail ", " e-mail ", {}},
                    Case{"Capitals", "de_DE", "PDF", "PDF", {}},
                    Case{"CapitalsAndPunctuation", "de_DE", "HTTP/2", "HTTP/2", {}},
                    Case{"CapitalsBesideAPlaceholder", "de_DE", "CNAME: {{cname}}", "CNAME: {{cname}}", {}},
                    Case{"BorrowedWordBeforeAValue", "de_DE", "Status: {{value}}", "Status: {{value}}", {}},
                    Case{"NameWithAnInnerCapital", "de_DE", "DNS-over-TLS", "DNS-over-TLS", {}},
                    Case{"Unit", "de_DE", "ms", "ms", {}},
                    Case{"NameAmongWords", "de_DE", "Use DNSCrypt", "Use DNSCrypt", {Identical()}},
                    Case{"EmailAddress", "de_DE", "admin@example.com", "admin@example.com", {}},
                    Case{"WebAddress", "de_DE", "https://example.com/docs", "https://example.com/docs", {}},
                    Case{"FileName", "de_DE", "config.yaml", "config.yaml", {}},
                    Case{"PlaceholdersAndTagsAlone", "de_DE", "<0>{{count}}</0> %", "<0>{{count}}</0> %", {}},
                    Case{"NumbersAndPunctuation", "de_DE", "1.5 / 2", "1.5 / 2", {}}),
    CaseName);

// A source with nothing to keep, whose translation adds what it lacks.
INSTANTIATE_TEST_SUITE_P(
    PlainSource, ChecksTranslation,
    testing::Values(Case{"BraceAdded", "de_DE", "Open the file", "Datei {name} öffnen",
                         {Placeholder("has {name}, which en_US does not")}},
                    Case{"TagAdded", "de_DE", "Open the file", "Datei <b>öffnen</b>", {Tag("has <b>…</b>, which en_US does not")}},
                    Case{"TagAddedBesideSpaces", "de_DE", "Open the file ", "<br/>Öffnen",
                         {Tag("has <br/>, which en_US does not"), Spaces("does not end with the space that en_US ends with")}},
                    Case{"LoneBracesAndAnglesAreNone", "de_DE", "Open the file", "Öffnen {} a < b", {}},
                    Case{"IdenticalWithATag", "fr_FR", "Open the file", "Open <b>the</b> file", {Tag("has <b>…</b>, which en_US does not")}},
                    Case{"IdenticalUnicodeEnds", "fr_FR", "\u00a0Open the file\u3000", "\u00a0Open the file\u3000", {Identical()}},
                    Case{"UnicodeSpaceLost", "fr_FR", "Open the file\u202f", "Ouvrir le fichier",
                         {Spaces("does not end with the space that en_US ends with")}}),
    CaseName);

// The tag comes first in the source, yet the placeholder is listed first: the order is that of
// kFindingKinds, which Check keeps by running its checks in that sequence, not that of places in
// the text.
INSTANTIATE_TEST_SUITE_P(
    SeveralKinds, ChecksTranslation,
    testing::Values(Case{"InKindOrder", "de_DE", "<b>Hello</b> {{name}} ", "Hallo {{nam}}",
                         {Placeholder("lacks {{name}}, which en_US has; has {{nam}}, which en_US does not"),
                          Tag("lacks <b>…</b>, which en_US has"), Spaces("does not end with the space that en_US ends with")}}),
    CaseName);

// Of judges by single bytes, not by whether a placeholder or tag is really there. "Status:" and
// "50% off" hold neither, but are refused all the same and left to a SourceText, which reads them
// in full.
TEST(TranslationChecks, PlainSourceIsATextWithoutMarkupOrItsBytes) {
  struct PlainCase {
    const char* text;
    // Whether Of must yield a plain source. The two runs below matter only when it does, so rows
    // with false leave them at their defaults.
    bool plain;
    std::uint8_t leading = kNoWhitespace;
    std::uint8_t trailing = kNoWhitespace;
  };
  // Closing signs alone do not count, so "a } b > c" is plain: nothing can start with them. The
  // row " Next\n" has different white space at its ends, 1 and 2, so a mix-up of leading and
  // trailing would show. The last two rows are refused for being blank, not for a byte they hold.
  for (const PlainCase& c : {PlainCase{"Save changes", true}, PlainCase{" Next\n", true, kSpaceRun, kLineBreakRun},
                             PlainCase{"\u00a0Total", true, kSpaceRun}, PlainCase{"a } b > c", true},
                             PlainCase{"Status:", false}, PlainCase{"50% off", false}, PlainCase{"a { b", false},
                             PlainCase{"a < b", false}, PlainCase{"Open {{name}}", false}, PlainCase{"", false},
                             PlainCase{" \n ", false}}) {
    const auto plain = PlainSource::Of(c.text);
    // ASSERT rather than EXPECT: after a wrong answer the test ends here, and the fields below are
    // read only for rows that were meant to be plain.
    ASSERT_EQ(plain.has_value(), c.plain) << c.text;
    if (!plain) continue;
    EXPECT_EQ(plain->text, c.text);
    EXPECT_EQ(plain->leading, c.leading) << c.text;
    EXPECT_EQ(plain->trailing, c.trailing) << c.text;
  }
}

// A caller may gather the findings of several checks in one vector, so Check must neither clear
// nor sort it. The order of kinds holds within one call only: here a tag finding stays ahead of
// the empty one because it was there before.
TEST(TranslationChecks, AppendsToWhatIsThere) {
  const TranslationChecker checker("en_US", "de_DE");
  std::vector<Finding> findings{{FindingKind::kTag, "earlier"}};
  checker.Check(SourceText("Save"), "", findings);
  EXPECT_EQ(findings, (std::vector<Finding>{{FindingKind::kTag, "earlier"}, {FindingKind::kEmpty, "is empty"}}));
}

// Going from kind to name and back must give the same kind, so a kind without a name of its own,
// or one left out of kFindingKinds, cannot be found again by name.
TEST(TranslationChecks, KindsByName) {
  for (const FindingKind kind : kFindingKinds) EXPECT_EQ(FindingKindOfName(FindingKindName(kind)), kind);
  // Names are matched byte for byte, so a capital is enough to make one unknown.
  EXPECT_EQ(FindingKindOfName("Placeholder"), std::nullopt);
  // Views are enough here, since FindingKindName returns string literals.
  std::vector<std::string_view> hard;
  for (const FindingKind kind : kFindingKinds) {
    if (IsHardFinding(kind)) hard.push_back(FindingKindName(kind));
  }
  EXPECT_EQ(hard, (std::vector<std::string_view>{"placeholder", "icu", "tag", "empty"}));
}

// The source is worked out once and only read by the checks. Polish is asked again after Japanese,
// so that anything the checks in between had left behind in the source would change the second
// answer.
TEST(TranslationChecks, OneSourceServesEveryLanguage) {
  const SourceText source("{count, plural, one {# file} other {# files}}");
  const std::string polish = "{count, plural, one {# plik} other {# plików}}";
  std::vector<Finding> findings;
  TranslationChecker("en_US", "pl_PL").Check(source, polish, findings);
  // Adds nothing to the findings: Japanese needs only the other branch, though the source has one
  // as well. Hence two findings from three checks.
  TranslationChecker("en_US", "ja_JP").Check(source, "{count, plural, other {#個}}", findings);
  TranslationChecker("en_US", "pl_PL").Check(source, polish, findings);
  EXPECT_EQ(findings, (std::vector<Finding>{Icu("{count} plural lacks few, many, which pl_PL needs"),
                                            Icu("{count} plural lacks few, many, which pl_PL needs")}));
}

}  // namespace
}  // namespace functions
