#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "functions/add_members.hpp"
#include "functions/test_support.hpp"
#include "ui/edit.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kGerman = "export default {\n  a:'Titel',\n  b:'Text',\n}\n";

// An edit's write after its question must answer and leave exactly what the same edit does
// with nothing kept, whatever changed in between: the question's work is for its own text,
// value, file and shown text only.
class EditKeptTest : public testing::Test {
 protected:
  void Reset() {
    WriteBytes(german_, kGerman);
    WriteBytes(french_, kGerman);
  }
  struct Outcome {
    std::string message;
    std::string german;
    std::string french;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Now(std::string message) const { return {std::move(message), ReadBytes(german_), ReadBytes(french_)}; }

  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir dir_;
  const std::string german_ = dir_ / "de_DE.js";
  const std::string french_ = dir_ / "fr_FR.js";
  functions::CheckedWrite checked_;
};

TEST_F(EditKeptTest, WriteAfterTheQuestionDoesWhatAFreshEditDoes) {
  struct Edit {
    std::string value;
    std::string path;
    std::string key;
    std::string shown;
  };
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    Edit written;
  };
  const Edit asked{"Überschrift", german_, "a", "Titel"};
  const Case cases[] = {
      {"nothing changed", [] {}, asked},
      {"the file written again with the same bytes", [&] { WriteBytes(german_, kGerman); }, asked},
      {"another text", [] {}, {"Kopf", german_, "a", "Titel"}},
      {"another value", [] {}, {"Überschrift", german_, "b", "Text"}},
      {"another file", [] {}, {"Überschrift", french_, "a", "Titel"}},
      {"another shown text", [] {}, {"Überschrift", german_, "a", "Titex"}},
      {"the value changed to the same size since",
       [&] { WriteBytes(german_, "export default {\n  a:'Tidel',\n  b:'Text',\n}\n"); }, asked},
      {"another value changed since",
       [&] { WriteBytes(german_, "export default {\n  a:'Titel',\n  b:'Txet',\n}\n"); }, asked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ASSERT_EQ(ui::AskEditTranslation(asked.value, asked.path, asked.key, asked.shown, &checked_), std::nullopt);
    c.meanwhile();
    const std::string german = ReadBytes(german_);
    const std::string french = ReadBytes(french_);
    const Edit& e = c.written;
    const Outcome kept = Now(ui::EditTranslationHandler(e.value, e.path, e.key, e.shown, &checked_).message);
    WriteBytes(german_, german);
    WriteBytes(french_, french);
    const Outcome fresh = Now(ui::EditTranslationHandler(e.value, e.path, e.key, e.shown).message);
    EXPECT_EQ(kept, fresh);
  }
}

TEST_F(EditKeptTest, QuestionRefusesAsTheCheckDoes) {
  Reset();
  struct Case {
    std::string path;
    std::string key;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {german_, "a", "Titel"}, {german_, "a", "Other"}, {german_, "z", std::nullopt},
      {dir_ / "none.js", "a", std::nullopt}, {german_, "", std::nullopt}, {german_, "a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.key);
    EXPECT_EQ(ui::AskEditTranslation("New", c.path, c.key, c.shown, &checked_),
              ui::CheckEditTranslation(c.path, c.key, c.shown));
  }
}

}  // namespace
