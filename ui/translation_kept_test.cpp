#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "functions/add_members.hpp"
#include "functions/test_support.hpp"
#include "ui/test_folder.hpp"
#include "ui/translations.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kGerman = "export default {\n  a: 'x',\n}\n";
using FolderFiles = std::map<std::string, std::string>;

FolderFiles ContentsOf(const TempDir& folder) {
  FolderFiles out;
  for (const auto& name : testsupport::Names(folder.path())) out[name] = ReadBytes(folder / name);
  return out;
}

void Restore(const TempDir& folder, const FolderFiles& files) {
  for (const auto& name : testsupport::Names(folder.path())) ::unlink((folder / name).c_str());
  for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
}

// One key added to every language after its question must answer and leave exactly what the
// same add does with nothing kept, whatever changed in between: the question's work is for its
// own cells, key, folder, configuration and bytes only.
class TranslationKeptTest : public testsupport::LanguageFolderTest {
 protected:
  void Reset() {
    Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
    for (const TempDir* folder : {&lang_, &other_}) {
      Restore(*folder, {{"en_US.js", testsupport::kEmptyLanguageFile},
                        {"de_DE.js", kGerman},
                        {"fr_FR.js", testsupport::kEmptyLanguageFile}});
    }
  }

  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir other_;  // the same files in another folder
  functions::CheckedWrite checked_;
};

TEST_F(TranslationKeptTest, WriteAfterTheQuestionDoesWhatAFreshAddDoes) {
  struct Add {
    std::string cells;
    std::string key;
    bool in_other = false;
  };
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    Add written;
    Add asked = {"E\tD\tF", "k"};
    std::string languages = R"({"languages": ["en_US", "de_DE", "fr_FR"]})";
  };
  const Add asked{"E\tD\tF", "k"};
  const Case cases[] = {
      {"nothing changed", [] {}, asked},
      {"a file written again with the same bytes", [&] { WriteBytes(lang_ / "de_DE.js", kGerman); }, asked},
      {"another key", [] {}, {"E\tD\tF", "l"}},
      {"other cells of the same size", [] {}, {"E\tX\tF", "k"}},
      {"fewer cells", [] {}, {"E\tD", "k"}},
      {"the same add in another folder", [] {}, {"E\tD\tF", "k", true}},
      {"a file changed to the same size since", [&] { WriteBytes(lang_ / "de_DE.js", "export default {\n  k: 'x',\n}\n"); },
       asked},
      {"the source nesting its keys since, taking no cell",
       [&] { WriteBytes(lang_ / "en_US.js", "export default {\n  s: {\n  },\n}\n"); }, {"D\tF", "s.k"},
       {"D\tF", "s.k"}, R"({"languages": ["de_DE", "fr_FR"]})"},
      {"the languages configured in another order since",
       [&] { Configure(R"({"languages": ["en_US", "fr_FR", "de_DE"]})"); }, asked},
      {"a file of a language added since", [&] { WriteBytes(lang_ / "de-DE.js", kGerman); }, asked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Configure(c.languages);
    const Add& a = c.asked;
    const auto question = ui::AskTranslation(a.cells, lang_.path(), a.key, &checked_);
    ASSERT_EQ(question.refusal, std::nullopt);
    c.meanwhile();
    const FolderFiles lang = ContentsOf(lang_);
    const FolderFiles other = ContentsOf(other_);
    const Add& w = c.written;
    const std::string folder = w.in_other ? other_.path() : lang_.path();
    const std::string kept = ui::AddTranslationHandler(w.cells, folder, w.key, &checked_).message;
    const FolderFiles kept_lang = ContentsOf(lang_);
    const FolderFiles kept_other = ContentsOf(other_);
    Restore(lang_, lang);
    Restore(other_, other);
    EXPECT_EQ(kept, ui::AddTranslationHandler(w.cells, folder, w.key).message);
    EXPECT_EQ(kept_lang, ContentsOf(lang_));
    EXPECT_EQ(kept_other, ContentsOf(other_));
  }
}

TEST_F(TranslationKeptTest, QuestionNamesTheFilesAndRefusesAsTheChecksDo) {
  Reset();
  struct Case {
    std::string cells;
    std::string key;
  };
  const Case cases[] = {{"E\tD\tF", "k"}, {"E\tD\tF", "a"}, {"E", "k"}, {"E\tD\tF", ""}, {"E\tD\tF\tG", "k"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells + " " + c.key);
    const auto question = ui::AskTranslation(c.cells, lang_.path(), c.key, &checked_);
    EXPECT_EQ(question.refusal, ui::CheckTranslation(c.cells, lang_.path(), c.key));
    EXPECT_EQ(question.files,
              question.refusal ? std::vector<std::string>{} : ui::TranslationFiles(c.cells, lang_.path(), c.key));
  }
}

}  // namespace
