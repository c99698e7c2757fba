#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "functions/add_members.hpp"
#include "functions/test_support.hpp"
#include "ui/many_translations.hpp"
#include "ui/test_folder.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr const char* kAdded = "Your translations have been added to all the files.";
const std::string kGerman = "export default {\n  a: 'x',\n}\n";

std::map<std::string, std::string> ContentsOf(const TempDir& folder) {
  std::map<std::string, std::string> out;
  for (const auto& name : testsupport::Names(folder.path())) out[name] = ReadBytes(folder / name);
  return out;
}

// A write after the question must answer and leave exactly what a paste worked out afresh
// does, whatever changed in between: the question's work is for its own paste, folder,
// configuration and bytes only.
class PasteKeptTest : public testsupport::LanguageFolderTest {
 protected:
  void Reset() {
    Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
    for (const TempDir* folder : {&lang_, &other_}) {
      for (const auto& name : testsupport::Names(folder->path())) ::unlink((*folder / name).c_str());
      WriteBytes(*folder / "en_US.js", testsupport::kEmptyLanguageFile);
      WriteBytes(*folder / "de_DE.js", kGerman);
      WriteBytes(*folder / "fr_FR.js", testsupport::kEmptyLanguageFile);
    }
  }
  // The answer and the files of a folder holding `files` after `pasted` is added with nothing
  // kept.
  std::pair<std::string, std::map<std::string, std::string>> Afresh(const std::map<std::string, std::string>& files,
                                                                     const std::string& pasted) {
    TempDir folder;
    for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
    return {ui::AddTranslationsHandler(pasted, folder.path()).message, ContentsOf(folder)};
  }

  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir other_;  // the same files in another folder
  functions::CheckedWrite checked_;
};

TEST_F(PasteKeptTest, WriteAfterTheQuestionDoesWhatAFreshPasteDoes) {
  struct Case {
    const char* name;
    std::string asked;  // the paste the question was asked for
    std::function<void()> meanwhile;
    std::string written;  // the paste written after the YES
    bool in_other = false;
  };
  const std::string paste = "b\tB\tBB\tBBB\n";
  const Case cases[] = {
      {"nothing changed", paste, [] {}, paste},
      {"a file written again with the same bytes", paste, [&] { WriteBytes(lang_ / "de_DE.js", kGerman); }, paste},
      {"another paste", paste, [] {}, "c\tC\tCC\tCCC\n"},
      {"another cell of the same size", paste, [] {}, "b\tB\tBX\tBBB\n"},
      {"the same paste in another folder", paste, [] {}, paste, true},
      {"a file changed to the same size since", paste,
       [&] { WriteBytes(lang_ / "de_DE.js", "export default {\n  b: 'x',\n}\n"); }, paste},
      {"the source nesting its keys since, not among the columns", "key\tde_DE\nx.y\tXY\n",
       [&] { WriteBytes(lang_ / "en_US.js", "export default {\n  s: {\n  },\n}\n"); }, "key\tde_DE\nx.y\tXY\n"},
      {"the languages configured in another order since", paste,
       [&] { Configure(R"({"languages": ["en_US", "fr_FR", "de_DE"]})"); }, paste},
      {"a file of a language added since", paste, [&] { WriteBytes(lang_ / "de-DE.js", kGerman); }, paste},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const auto question = ui::AskTranslations(c.asked, lang_.path(), &checked_);
    ASSERT_EQ(question.refusal, std::nullopt);
    c.meanwhile();
    const TempDir& target = c.in_other ? other_ : lang_;
    const TempDir& untouched = c.in_other ? lang_ : other_;
    const auto untouched_before = ContentsOf(untouched);
    const auto [message, contents] = Afresh(ContentsOf(target), c.written);
    const auto answer = ui::AddTranslationsHandler(c.written, target.path(), &checked_);
    EXPECT_EQ(answer.message, message);
    EXPECT_EQ(ContentsOf(target), contents);
    EXPECT_EQ(ContentsOf(untouched), untouched_before);
  }
}

TEST_F(PasteKeptTest, QuestionNamesTheFilesAndRefusesAsTheChecksDo) {
  Reset();
  for (const std::string pasted : {"b\tB\t\tBBB\n", "a\tA\tAA\tAAA\n", "", "key\tde_DE\nb\tB\n"}) {
    SCOPED_TRACE(pasted);
    const auto question = ui::AskTranslations(pasted, lang_.path(), &checked_);
    EXPECT_EQ(question.refusal, ui::CheckTranslations(pasted, lang_.path()));
    EXPECT_EQ(question.files, question.refusal ? std::vector<std::string>{} : ui::TranslationsFiles(pasted, lang_.path()));
  }
  const auto answer = ui::AddTranslationsHandler("b\tB\t\tBBB\n", lang_.path(), &checked_);
  EXPECT_EQ(answer.message, kAdded);
}

}  // namespace
