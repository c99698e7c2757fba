#include "app.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The dialog is the shell's; here a scripted stand-in answers it and records what was asked.
class shell::Context {};

namespace {

struct ScriptedDialog {
  std::expected<std::string, std::string> answer = "YES";
  std::vector<shell::MessageDialogOptions> asked;
};
ScriptedDialog* scripted = nullptr;

}  // namespace

std::expected<std::string, std::string> shell::MessageDialog(shell::Context* context,
                                                             const shell::MessageDialogOptions& options) {
  EXPECT_NE(context, nullptr);
  scripted->asked.push_back(options);
  return scripted->answer;
}

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/keldrane-app-XXXXXX";
    root_ = mkdtemp(pattern);
    home_ = root_ / "home";
    folder_ = root_ / "lang";
    fs::create_directories(home_);
    fs::create_directories(folder_);
    old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home_.c_str(), 1);
    scripted = &dialog_;
    std::ofstream(folder_ / "de_DE.js") << "export default {\n  title:'Titel',\n}\n";
  }
  void TearDown() override {
    scripted = nullptr;
    setenv("HOME", old_home_.c_str(), 1);
    fs::remove_all(root_);
  }

  fs::path root_, home_, folder_;
  std::string old_home_;
  ScriptedDialog dialog_;
  shell::Context context_;
};

TEST_F(AppTest, StartupCreatesTheConfigurationBeforeAnyDialogCanOpen) {
  auto app = NewApp();
  EXPECT_EQ(app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting"), "Error opening dialog");
  EXPECT_TRUE(dialog_.asked.empty());

  app->startup(&context_);
  EXPECT_EQ(fs::file_size(home_ / "Add-translations-config" / "user_config.json"), 191u);
  EXPECT_EQ(app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting"),
            "Your translations have been added to all the files.");
}

TEST_F(AppTest, GatingMethodsWriteOnlyAfterYes) {
  struct Case {
    std::expected<std::string, std::string> answer;
    std::string reply;
    bool written;
  };
  const Case cases[] = {
      {"YES", "Your translations have been added to all the files.", true},
      {"NO", "Enter your translations here \U0001F447", false},
      {"yes", "Enter your translations here \U0001F447", false},
      {"", "Enter your translations here \U0001F447", false},
      {std::unexpected("no window"), "Error opening dialog", false},
  };
  auto app = NewApp();
  app->startup(&context_);
  const auto before = Slurp(folder_ / "de_DE.js");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    std::ofstream(folder_ / "de_DE.js", std::ios::trunc) << before;
    dialog_.answer = c.answer;
    EXPECT_EQ(app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting"), c.reply);
    const auto after = Slurp(folder_ / "de_DE.js");
    EXPECT_EQ(after != before, c.written) << after;
  }
}

TEST_F(AppTest, DialogsAskWithTheirTitleMessageAndButtons) {
  auto app = NewApp();
  app->startup(&context_);
  dialog_.answer = "NO";
  app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting");
  app->AddTranslationHandler("Hello\tHallo", folder_, "greeting");
  ASSERT_EQ(dialog_.asked.size(), 2u);
  for (const auto& asked : dialog_.asked) {
    EXPECT_EQ(asked.title, "Do you want to add this translation?");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"YES", "NO"}));
    EXPECT_EQ(asked.default_button, "YES");
    EXPECT_EQ(asked.cancel_button, "");
  }
  EXPECT_EQ(dialog_.asked[0].message, "");
  EXPECT_EQ(dialog_.asked[1].message, "all your translation will be added to your files");
}

const shell::Method& Find(const shell::BoundObject& object, const std::string& name) {
  for (const auto& m : object.methods) {
    if (m.name == name) return m;
  }
  throw std::runtime_error("no bound method " + name);
}

TEST_F(AppTest, BoundMethodsAnswerJsonAndRejectAFailedLoad) {
  auto app = NewApp();
  app->startup(&context_);
  const auto bound = app->Bind();
  EXPECT_EQ(bound.name, "App");

  const std::pair<const char*, std::size_t> arities[] = {
      {"AddFolderHandler", 1},        {"ReadKeyTableHandler", 1},   {"AddTranslationHandler", 3},
      {"AddSingleTranslationHandler", 3}, {"AddConfigurationHandler", 1}, {"DowloadConfigHandler", 0},
  };
  ASSERT_EQ(bound.methods.size(), std::size(arities));
  for (const auto& [name, arity] : arities) EXPECT_EQ(Find(bound, name).arity, arity) << name;

  auto loaded = Find(bound, "AddFolderHandler").call({folder_.string()});
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(*loaded, R"([{"FileName":"de_DE.js","FileContent":" {\n  title:'Titel',\n}\n"}])");

  fs::create_directory(root_ / "empty");
  EXPECT_EQ(Find(bound, "AddFolderHandler").call({(root_ / "empty").string()}), "null");

  const auto missing = (root_ / "nowhere").string();
  auto failed = Find(bound, "AddFolderHandler").call({missing});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "open " + missing + ": no such file or directory");

  dialog_.answer = "NO";
  EXPECT_EQ(Find(bound, "AddSingleTranslationHandler").call({"x", missing, "k"}),
            "\"Enter your translations here \U0001F447\"");
  EXPECT_EQ(Find(bound, "AddConfigurationHandler").call({"{}"}),
            "\"Your configuration has been added to the file.\"");
}

TEST_F(AppTest, KeyTableAnswersRowsAndEachFilesGapsOrRejects) {
  auto app = NewApp();
  app->startup(&context_);
  const auto& method = Find(app->Bind(), "ReadKeyTableHandler");

  std::ofstream(folder_ / "en_US.js") << "export default {\n  subtitle:'Subtitle',\n  title:'Title',\n  n:{a:1},\n}\n";
  std::ofstream(folder_ / "notes.js") << "export default {\n  title:'x',\n};\n";
  auto table = method.call({folder_.string()});
  ASSERT_TRUE(table) << table.error();
  EXPECT_EQ(*table,
            R"({"keys":["subtitle","title","n"],"texts":["Subtitle","Title","{\"a\":1}"],"files":[)"
            R"({"name":"de_DE.js","read":"object","missing":[0,2]},)"
            R"({"name":"en_US.js","read":"object","missing":[]},)"
            R"({"name":"notes.js","read":"text","reason":"line 3, column 2: invalid character ';'","missing":[0,2]}]})");

  const auto missing = (root_ / "nowhere").string();
  fs::create_directory(root_ / "de_only");
  fs::copy(folder_ / "de_DE.js", root_ / "de_only");
  testing::internal::CaptureStderr();
  auto failed = method.call({missing});
  auto no_english = method.call({(root_ / "de_only").string()});
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "open " + missing + ": no such file or directory");
  ASSERT_FALSE(no_english);
  EXPECT_EQ(no_english.error(), "the folder holds no en_US.js");
}

}  // namespace
