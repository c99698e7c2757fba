/*
 * Runs App against real language files in a temporary folder, while the shell's window functions
 * are defined here to answer from a script and record what they were given. The fixture makes a
 * home and a language folder, points HOME there and publishes its ScriptedDialog through a global
 * pointer. A test sets the scripted answers, calls App directly or through Bind as the page does,
 * and then compares the replies, the bytes on disk and the recorded questions. The environment and
 * that pointer belong to the whole process, so these tests cannot share one process in parallel.
 */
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

// The script and the record in one: the functions below take their answers from it and append what
// they were asked. The defaults stand for a user who says YES to questions and cancels the folder
// chooser.
struct ScriptedDialog {
  // An unexpected value here plays a dialog that could not be opened.
  std::expected<std::string, std::string> answer = "YES";
  std::vector<shell::MessageDialogOptions> asked;
  // The empty string is how the chooser reports a cancel.
  std::expected<std::string, std::string> chosen = "";
  std::vector<shell::FolderChooserOptions> choosers;
  std::vector<std::string> titles;
  std::vector<std::string> watched;
  std::vector<std::string> changes;  // what every wait for changes answers
};
// The shell functions are free functions with no way to receive the fixture, so they reach it
// through this pointer. It is valid between SetUp and TearDown; a shell call outside that span
// would dereference null.
ScriptedDialog* scripted = nullptr;

}  // namespace

// Recorded before answering, so `asked` also counts the questions that got a NO or failed. The
// null check on the context holds App to stopping by itself while there is no window.
std::expected<std::string, std::string> shell::MessageDialog(shell::Context* context,
                                                             const shell::MessageDialogOptions& options) {
  EXPECT_NE(context, nullptr);
  scripted->asked.push_back(options);
  return scripted->answer;
}

std::expected<std::string, std::string> shell::ChooseFolder(shell::Context* context,
                                                            const shell::FolderChooserOptions& options) {
  EXPECT_NE(context, nullptr);
  scripted->choosers.push_back(options);
  return scripted->chosen;
}

// Answers at once instead of waiting. The list is copied out, so the names App filters away are
// still in the script for the next call.
std::expected<std::vector<std::string>, std::string> shell::WaitForFolderChanges(
    shell::Context* context, const std::string& folder, const shell::FolderWatchOptions&) {
  EXPECT_NE(context, nullptr);
  scripted->watched.push_back(folder);
  return scripted->changes;
}

// Records the titles in order and reports success, which lets a test prove that no title was set
// by comparing the whole list.
std::expected<void, std::string> shell::SetWindowTitle(shell::Context* context, const std::string& title) {
  EXPECT_NE(context, nullptr);
  scripted->titles.push_back(title);
  return {};
}

namespace {

// Reads in binary so that "\r\n" reaches the comparisons as it stands on disk. A file that cannot
// be opened also gives "", so a test that must tell a missing file from an empty one needs
// fs::exists.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a fresh fixture, and with it an empty record, a new folder tree and a home
// without configuration, recent list or undo record. Tests that need a second run of the program
// build a second App on the same tree.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/keldrane-app-XXXXXX";
    root_ = mkdtemp(pattern);
    home_ = root_ / "home";
    folder_ = root_ / "lang";
    fs::create_directories(home_);
    fs::create_directories(folder_);
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home_.c_str(), 1);
    // Recent folders go below the test's home, never into the real state folder.
    if (const char* state = std::getenv("XDG_STATE_HOME")) old_state_ = state;
    unsetenv("XDG_STATE_HOME");
    scripted = &dialog_;
    // The folder starts with a German file and no English one, so a load with the default source
    // fails until a test adds en_US. The temporary stream closes at the end of the statement,
    // which puts the bytes on disk before App reads them.
    std::ofstream(folder_ / "de_DE.js") << "export default {\n  title:'Titel',\n}\n";
  }
  void TearDown() override {
    scripted = nullptr;
    setenv("HOME", old_home_.c_str(), 1);
    if (old_state_) setenv("XDG_STATE_HOME", old_state_->c_str(), 1);
    fs::remove_all(root_);
  }

  fs::path root_, home_, folder_;
  std::string old_home_;
  std::optional<std::string> old_state_;
  ScriptedDialog dialog_;
  // Carries no data; its address is what App stores and what the scripted functions check against
  // null.
  shell::Context context_;
};

TEST_F(AppTest, StartupCreatesTheConfigurationBeforeAnyDialogCanOpen) {
  auto app = NewApp();
  // The check accepts this write, so the call gets as far as Confirm, which finds no context. That
  // is why the reply is the dialog failure and not a reason from the check.
  EXPECT_EQ(app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting"), "Error opening dialog");
  EXPECT_TRUE(dialog_.asked.empty());

  app->startup(&context_);
  // The size stands in for the content here: a change to the length of the default configuration
  // shows up as a failure of this line.
  EXPECT_EQ(fs::file_size(home_ / "Add-translations-config" / "user_config.json"), 191u);
  EXPECT_EQ(app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting"),
            "Your translations have been added to all the files.");
}

// Runs the same write under different answers, comparing both the reply and whether the file
// changed, so that a reply which claims a refusal while writing would be caught.
TEST_F(AppTest, GatingMethodsWriteOnlyAfterYes) {
  struct Case {
    std::expected<std::string, std::string> answer;
    std::string reply;
    bool written;
  };
  // "yes" and "" are there to show that nothing except the exact "YES" lets a write through.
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
    // Put back before each round: once the YES round has added greeting, another add of that key
    // would be refused by the check and the dialog would not be reached.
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
  // Two configured languages, so that the two cells of a row have one file each. The English file
  // is made next because a language without its file makes the check refuse before asking.
  std::ofstream(home_ / "Add-translations-config" / "user_config.json", std::ios::trunc)
      << R"({"languages": ["en_US", "de_DE"]})";
  std::ofstream(folder_ / "en_US.js") << "export default {\n  title:'Title',\n}\n";
  // A NO leaves the files as they are, so the four calls do not affect one another's checks.
  dialog_.answer = "NO";
  app->AddSingleTranslationHandler("Hallo", folder_ / "de_DE.js", "greeting");
  app->AddTranslationHandler("Hello\tHallo", folder_, "greeting");
  app->EditTranslationHandler("Titel!", folder_ / "de_DE.js", "title", "Titel");
  app->AddTranslationsHandler("greeting\tHello\tHallo\n", folder_);
  // Four recorded questions also show that none of the calls was stopped by its check. ASSERT,
  // because the lines below index into the list.
  ASSERT_EQ(dialog_.asked.size(), 4u);
  for (const auto& asked : dialog_.asked) {
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"YES", "NO"}));
    EXPECT_EQ(asked.default_button, "YES");
    EXPECT_EQ(asked.cancel_button, "");
  }
  EXPECT_EQ(dialog_.asked[0].title, "Do you want to add this translation?");
  // The title is the whole question for a single gap; AddSingleTranslationHandler passes an empty
  // text for the message.
  EXPECT_EQ(dialog_.asked[0].message, "");
  EXPECT_EQ(dialog_.asked[1].title, "Do you want to add this translation?");
  EXPECT_EQ(dialog_.asked[1].message, "all your translation will be added to your files");
  // A change names the key, the file, and the text before and after.
  EXPECT_EQ(dialog_.asked[2].title, "Do you want to change this translation?");
  EXPECT_EQ(dialog_.asked[2].message, "title in de_DE.js: \"Titel\" \u2192 \"Titel!\"");
  EXPECT_EQ(dialog_.asked[3].title, "Do you want to add this translation?");
  EXPECT_EQ(dialog_.asked[3].message, "all your translation will be added to your files");
}

// A write that could not happen is refused with its reason before anyone is asked.
TEST_F(AppTest, RefusedWritesAskNothingAndSayWhy) {
  auto app = NewApp();
  app->startup(&context_);
  const std::string de = folder_ / "de_DE.js";
  const auto before = Slurp(de);
  // A gap filled, or a value changed, that another program filled or changed since the table
  // showed it: nothing is written over what the user has not seen.
  EXPECT_EQ(app->AddSingleTranslationHandler("x", de, "title"),
            "Error adding translation to " + de + ": de_DE.js changed on disk since it was shown: it now holds title");
  // The file says "Titel" while the caller claims to have seen "Titel (old)"; the reply tells the
  // user what is there now.
  EXPECT_EQ(app->EditTranslationHandler("x", de, "title", "Titel (old)"),
            "Error changing translation in " + de + ": de_DE.js changed on disk since it was shown: title now reads \"Titel\"");
  EXPECT_EQ(app->AddSingleTranslationHandler("x", de, ""), "Error adding translation to " + de + ": the key is empty");
  // An edit needs a key that exists; with `shown` empty the missing key is still reported as
  // missing and is not added.
  EXPECT_EQ(app->EditTranslationHandler("x", de, "greeting", ""),
            "Error changing translation in " + de + ": the file holds no greeting");
  // The default configuration names en_US first, and the folder has no en_US.js.
  EXPECT_EQ(app->AddTranslationHandler("Hello\tHallo", folder_, "greeting"),
            "Error adding translation to en_US: open " + folder_.string() + "/en_US.js: no such file or directory");
  EXPECT_EQ(app->AddTranslationsHandler("key\tde_DE\ntitle\tTitel\n", folder_),
            "Error adding translations: line 2: de_DE.js already holds the key title");
  // The dialog would have answered YES, so an empty record together with unchanged bytes shows
  // that the checks alone stopped these writes.
  EXPECT_TRUE(dialog_.asked.empty());
  EXPECT_EQ(Slurp(de), before);
}

// The page hears of changes made elsewhere, not of the program's own writes or its temporary
// files.
TEST_F(AppTest, FolderChangesLeaveOutTheProgramsOwnWrites) {
  auto app = NewApp();
  app->startup(&context_);
  const std::string de = folder_ / "de_DE.js";
  // A real write through App, which records the identity of de_DE.js as it was left. The filter
  // below depends on that record.
  ASSERT_EQ(app->EditTranslationHandler("Titel!", de, "title", "Titel"), "Your translation has been changed.");
  // "#10969975": the new content without a name yet, while its owner and mode are set.
  dialog_.changes = {"de_DE.js", ".de_DE.js.tmp-0123456789abcdef", "#10969975", "fr_FR.js", "#1a", ""};
  // Out go de_DE.js, whose identity matches, the temporary name, and "#10969975", which is digits
  // after the sign. fr_FR.js was not written by this App, "#1a" has a letter in it, and the empty
  // name is passed on as it came.
  EXPECT_EQ(app->FolderChangesHandler(folder_), (std::vector<std::string>{"fr_FR.js", "#1a", ""}));
  EXPECT_EQ(dialog_.watched, std::vector<std::string>{folder_.string()});

  // The append changes the file's identity, so the name that was filtered a moment ago is reported
  // now although the scripted list is the same.
  std::ofstream(de, std::ios::app) << "// changed by an editor\n";
  EXPECT_EQ(app->FolderChangesHandler(folder_), (std::vector<std::string>{"de_DE.js", "fr_FR.js", "#1a", ""}));
}

// The last write is kept on disk: a new run may still undo it, while its files are as it
// left them, and once only.
TEST_F(AppTest, UndoHoldsAfterARestart) {
  const std::string de = folder_ / "de_DE.js";
  const auto original = Slurp(de);
  {
    // Each inner scope ends the life of its App, so the next one can know of the write only from
    // the record on disk.
    auto app = NewApp();
    app->startup(&context_);
    EXPECT_EQ(app->LastWriteHandler(), nullptr);
    ASSERT_EQ(app->EditTranslationHandler("Titel!", de, "title", "Titel"), "Your translation has been changed.");
  }
  // Serves for the end of the test too: the undo restores the original, and the same edit made
  // again yields these bytes a second time.
  const auto edited = Slurp(de);
  {
    auto app = NewApp();
    app->startup(&context_);
    // Asked before any write in this run, so the answer has to come from the loaded record. A
    // successful undo then clears it, and the handler answers null.
    EXPECT_EQ(app->LastWriteHandler(), (nlohmann::json{{"folder", folder_.string()}, {"files", 1}}));
    EXPECT_EQ(app->UndoHandler(), "Your last change has been undone.");
    EXPECT_EQ(Slurp(de), original);
    EXPECT_EQ(app->LastWriteHandler(), nullptr);
  }
  {
    // Undone once: nothing is left to undo in the next run either.
    auto app = NewApp();
    app->startup(&context_);
    EXPECT_EQ(app->UndoHandler(), "Error undoing: there is no change to undo");
    // Leaves a new record behind for the last part, where the file is changed before the next App
    // looks at it.
    ASSERT_EQ(app->EditTranslationHandler("Titel!", de, "title", "Titel"), "Your translation has been changed.");
  }
  // A file changed by someone else in between: the record is stale, and none is offered.
  std::ofstream(de, std::ios::app) << "// changed\n";
  auto app = NewApp();
  app->startup(&context_);
  EXPECT_EQ(app->LastWriteHandler(), nullptr);
  EXPECT_EQ(app->UndoHandler(), "Error undoing: there is no change to undo");
  // The line someone else added survives, because a stale record is refused and not applied.
  EXPECT_EQ(Slurp(de), edited + "// changed\n");
}

TEST_F(AppTest, UndoAsksThenGivesTheLastWritesFilesTheirOldBytesBack) {
  auto app = NewApp();
  app->startup(&context_);
  const std::string de = folder_ / "de_DE.js";
  const auto original = Slurp(de);
  EXPECT_EQ(app->UndoHandler(), "Error undoing: there is no change to undo");

  // Two writes in a row set up the later check that an undo goes back one step and no further.
  ASSERT_EQ(app->AddSingleTranslationHandler("Hallo", de, "greeting"), "Your translations have been added to all the files.");
  const auto added = Slurp(de);
  ASSERT_EQ(app->EditTranslationHandler("Titel!", de, "title", "Titel"), "Your translation has been changed.");
  const auto edited = Slurp(de);
  // Holds both writes: the added greeting in front of title, and the changed title.
  EXPECT_EQ(edited, "export default {\n  greeting:'Hallo',\n  title:'Titel!',\n}\n");
  // A refused write leaves the last successful one to be undone; so does a NO to the undo.
  dialog_.answer = "NO";
  EXPECT_EQ(app->AddSingleTranslationHandler("x", de, "other"), "Enter your translations here \U0001F447");
  // The same NO gives another text here than in the line above, since UndoHandler replaces the
  // general refusal.
  EXPECT_EQ(app->UndoHandler(), "Your last change stays as it is.");
  EXPECT_EQ(dialog_.asked.back().title, "Do you want to undo your last change?");
  EXPECT_EQ(dialog_.asked.back().message, "Restores de_DE.js as it was before your last change.");
  EXPECT_EQ(Slurp(de), edited);
  dialog_.answer = "YES";

  // Someone changed the file since: nothing is restored, and the undo stays possible.
  std::ofstream(de, std::ios::trunc) << "changed";
  // The user said YES, but the bytes are not those the write left. The failed undo reports no
  // changes, so App keeps its record and the attempt below can succeed.
  EXPECT_EQ(app->UndoHandler(), "Error undoing: " + de + " has changed since");
  EXPECT_EQ(Slurp(de), "changed");
  // Writing the same bytes back is enough to make the undo possible again, even though the file
  // was rewritten in between.
  std::ofstream(de, std::ios::trunc) << edited;
  EXPECT_EQ(app->UndoHandler(), "Your last change has been undone.");
  // The result is the state after the first write, not the original.
  EXPECT_EQ(Slurp(de), added);
  // An undo is not undone, nor is the write before it; with nothing to undo, nothing is asked.
  const auto asked = dialog_.asked.size();
  EXPECT_EQ(app->UndoHandler(), "Error undoing: there is no change to undo");
  EXPECT_EQ(Slurp(de), added);
  // With nothing to undo the user is not bothered: the number of questions is what it was before
  // the call.
  EXPECT_EQ(dialog_.asked.size(), asked);
  // Makes sure the comparison with `added` means something: had the first write changed nothing,
  // one undo and two would look alike.
  EXPECT_NE(added, original);
}

// A mark is asked for like every write, kept in the folder's marks file (made where the folder
// has none), quiets the text's problem, is undone as one step, and is taken away as it came.
TEST_F(AppTest, MarkingATextAsMeantAsksWritesTheMarksFileAndCanBeUndone) {
  // The German text equals the English one, which is the situation a mark is for.
  std::ofstream(folder_ / "de_DE.js", std::ios::trunc) << "export default {\n  title:'Welcome home',\n}\n";
  std::ofstream(folder_ / "en_US.js", std::ios::trunc) << "export default {\n  title:'Welcome home',\n}\n";
  auto app = NewApp();
  app->startup(&context_);
  const std::string de = folder_ / "de_DE.js";
  const fs::path marks = folder_ / "keldrane.json";
  // Calls the handler anew each time it is used, so every check below sees the marks file as it is
  // at that moment.
  const auto problems = [&] { return app->TranslationProblemsHandler(de, "en_US.js", "title", "Welcome home"); };
  ASSERT_TRUE(problems());
  ASSERT_EQ((*problems())["problems"].size(), 1u) << *problems();
  EXPECT_EQ((*problems())["problems"][0]["kind"], "identical");
  EXPECT_EQ((*problems())["meant"], false);

  dialog_.answer = "NO";
  EXPECT_EQ(app->MarkMeantHandler(de, "title"), "Enter your translations here \U0001F447");
  // The file is made by the write after a YES; a NO must not leave even an empty one behind.
  EXPECT_FALSE(fs::exists(marks));
  dialog_.answer = "YES";
  EXPECT_EQ(app->MarkMeantHandler(de, "title"), "Marked title in de_DE.js as meant");
  EXPECT_EQ(dialog_.asked.back().title, "Do you want to mark this text as meant?");
  EXPECT_NE(dialog_.asked.back().message.find("title in de_DE.js"), std::string::npos) << dialog_.asked.back().message;
  // Marks are grouped under the language code, without the file's extension, and list the keys.
  EXPECT_EQ(Slurp(marks), "{\n  \"meantIdentical\": {\n    \"de_DE\": [\n      \"title\"\n    ]\n  }\n}\n");
  EXPECT_EQ(*problems(), (nlohmann::json{{"problems", nlohmann::json::array()}, {"meant", true}}));
  // Typed text that no longer reads as the source's has problems of its own, and no mark.
  const auto typed = app->TranslationProblemsHandler(de, "en_US.js", "title", "Willkommen ");
  ASSERT_TRUE(typed);
  // The key is marked at this point, but the typed text differs from the source, so the mark does
  // not apply to it. The trailing blank is the one problem reported.
  EXPECT_EQ((*typed)["meant"], false);
  ASSERT_EQ((*typed)["problems"].size(), 1u) << *typed;
  EXPECT_EQ((*typed)["problems"][0]["kind"], "spaces");

  EXPECT_EQ(app->UndoHandler(), "Your last change has been undone.");
  EXPECT_EQ(Slurp(marks), "") << "the folder had no marks file; an empty one reads as no marks";
  EXPECT_EQ((*problems())["meant"], false);

  // Starts from the empty file that the undo left, which shows that such a file can be marked
  // again.
  EXPECT_EQ(app->MarkMeantHandler(de, "title"), "Marked title in de_DE.js as meant");
  EXPECT_EQ(app->UnmarkMeantHandler(de, "title"), "title in de_DE.js is checked again");
  EXPECT_EQ(dialog_.asked.back().title, "Do you want to check this text again?");
  // Taking away the last mark removes the language's entry and the group around it, leaving an
  // empty object and not empty lists.
  EXPECT_EQ(Slurp(marks), "{}\n");

  // A marks file that cannot be read is not written over.
  std::ofstream(marks, std::ios::trunc) << "{ not json";
  const auto asked = dialog_.asked.size();
  // The dialog is still scripted to say YES, so the refusal has to come from the check that reads
  // the marks file.
  EXPECT_TRUE(app->MarkMeantHandler(de, "title").starts_with("Error marking the text in de_DE.js: keldrane.json: "));
  EXPECT_EQ(dialog_.asked.size(), asked) << "refused before asking";
  EXPECT_EQ(Slurp(marks), "{ not json");
}

// Throws with the name, so a method that is not bound fails its test with a clear message. The
// reference points into `object`, which has to live as long as the method is used; a temporary is
// enough within one expression.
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

  // The names and numbers of arguments the page relies on. A change to a handler's parameter list
  // has to be made here as well.
  const std::pair<const char*, std::size_t> arities[] = {
      {"AddFolderHandler", 1},        {"ReadKeyTableHandler", 2},        {"AddTranslationHandler", 3},
      {"AddSingleTranslationHandler", 3}, {"ReadTranslationHandler", 2}, {"EditTranslationHandler", 4},
      {"PreviewTranslationsHandler", 2},  {"AddTranslationsHandler", 2}, {"UndoHandler", 0},
      {"LastWriteHandler", 0},        {"FolderChangesHandler", 1},
      {"PreviewRowsHandler", 3},
      {"PlaceKeyHandler", 2},
      {"PreviewKeyOperationHandler", 2}, {"KeyOperationHandler", 3},
      {"TranslationProblemsHandler", 4}, {"MarkMeantHandler", 2},    {"UnmarkMeantHandler", 2},
      {"AddConfigurationHandler", 1}, {"DowloadConfigHandler", 0}, {"RecentFoldersHandler", 0},
      {"ForgetFolderHandler", 1},     {"ChooseFolderHandler", 0},        {"StartFolderHandler", 0},
  };
  // Catches a method that was bound without an entry in the table; the loop below catches the
  // reverse, through Find.
  ASSERT_EQ(bound.methods.size(), std::size(arities));
  for (const auto& [name, arity] : arities) EXPECT_EQ(Find(bound, name).arity, arity) << name;

  auto loaded = Find(bound, "AddFolderHandler").call({folder_.string()});
  ASSERT_TRUE(loaded) << loaded.error();
  // The content starts after "export default", with the blank that followed it.
  EXPECT_EQ(*loaded, R"([{"FileName":"de_DE.js","FileContent":" {\n  title:'Titel',\n}\n"}])");

  fs::create_directory(root_ / "empty");
  // A folder without language files is an answer, not a failure: the empty list reaches the page
  // as null.
  EXPECT_EQ(Find(bound, "AddFolderHandler").call({(root_ / "empty").string()}), "null");

  const auto missing = (root_ / "nowhere").string();
  auto failed = Find(bound, "AddFolderHandler").call({missing});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "open " + missing + ": no such file or directory");

  dialog_.answer = "NO";
  // A refused write still counts as a successful call: the text comes back as a JSON string,
  // quotes included.
  EXPECT_EQ(Find(bound, "AddSingleTranslationHandler").call({"x", (folder_ / "de_DE.js").string(), "k"}),
            "\"Enter your translations here \U0001F447\"");
  // Handlers that write put their errors into the answered text, while the reading handler further
  // down rejects the call for the same missing file.
  EXPECT_EQ(Find(bound, "AddSingleTranslationHandler").call({"x", missing, "k"}),
            "\"Error adding translation to " + missing + ": open " + missing + ": no such file or directory\"");
  auto value = Find(bound, "ReadTranslationHandler").call({(folder_ / "de_DE.js").string(), "title"});
  EXPECT_EQ(value, R"({"value":"Titel"})");
  auto unreadable = Find(bound, "ReadTranslationHandler").call({missing, "title"});
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error(), "open " + missing + ": no such file or directory");
  EXPECT_EQ(Find(bound, "UndoHandler").call({}), "\"Error undoing: there is no change to undo\"");
  EXPECT_EQ(Find(bound, "AddConfigurationHandler").call({"{}"}),
            "\"Your configuration has been added to the file.\"");
}

// An operation on keys is previewed, asked about once for all its files, written as one step,
// and undone as one.
TEST_F(AppTest, KeyOperationIsPreviewedAskedWrittenAndUndoneAsOneStep) {
  // Nests title under home, so that the rename has to move it into another object and not just
  // change a name.
  std::ofstream(folder_ / "de_DE.js", std::ios::trunc) << "export default {\n  home: {\n    title:'Titel',\n  },\n}\n";
  // Line ends of "\r\n" and an unrelated number are there to show that the rewrite leaves the rest
  // of the file as it was.
  std::ofstream(folder_ / "en_US.json")
      << "{\r\n  \"home\": {\r\n    \"title\": \"Home\"\r\n  },\r\n  \"x\": 1\r\n}\r\n";
  // Lacks home.title, so the operation touches two of the three files, and the counts below must
  // say 2.
  std::ofstream(folder_ / "fr_FR.js") << "export default {\n  other:'Autre',\n}\n";
  const std::vector<std::string> names = {"de_DE.js", "en_US.json", "fr_FR.js"};
  // Reads the three files together, so that one comparison covers the file that must stay
  // untouched as well.
  const auto contents = [&] {
    std::vector<std::string> all;
    for (const auto& name : names) all.push_back(Slurp(folder_ / name));
    return all;
  };
  const auto original = contents();
  auto app = NewApp();
  app->startup(&context_);
  const auto bound = app->Bind();
  const std::string operation = R"({"op": "rename", "keys": ["home.title"], "to": "page.title"})";

  auto answer = Find(bound, "PreviewKeyOperationHandler").call({folder_.string(), operation});
  ASSERT_TRUE(answer) << answer.error();
  const auto preview = nlohmann::json::parse(*answer);
  EXPECT_EQ(preview["question"], "Rename home.title to page.title in 2 files?");
  EXPECT_EQ(preview["fileCount"], 2);
  EXPECT_EQ(preview["keyCount"], 1);
  ASSERT_EQ(preview["files"].size(), 2u);
  EXPECT_EQ(preview["files"][0]["name"], "de_DE.js");
  EXPECT_EQ(preview["files"][1]["name"], "en_US.json");
  // Handed back unchanged with the operation; it ties the write to what this preview read.
  const std::string previewed = preview["previewed"];
  EXPECT_EQ(contents(), original);

  dialog_.answer = "NO";
  // A NO does not use up the preview: the same text is accepted again below, once the answer is
  // YES.
  EXPECT_EQ(app->KeyOperationHandler(folder_.string(), operation, previewed),
            "Enter your translations here \U0001F447");
  ASSERT_EQ(dialog_.asked.size(), 1u);
  EXPECT_EQ(dialog_.asked[0].title, "Do you want to rename this key?");
  EXPECT_EQ(dialog_.asked[0].message, "Rename home.title to page.title in 2 files?");
  EXPECT_EQ(contents(), original);

  dialog_.answer = "YES";
  EXPECT_EQ(Find(bound, "KeyOperationHandler").call({folder_.string(), operation, previewed}),
            "\"Renamed home.title to page.title in 2 files\"");
  const auto renamed = contents();
  // The title keeps its value and moves under a new page object, and home, left without keys, is
  // gone.
  EXPECT_EQ(renamed[0], "export default {\n  page:{\n    title:'Titel',\n  },\n}\n");
  EXPECT_EQ(renamed[1], "{\r\n  \"page\": {\r\n    \"title\": \"Home\"\r\n  },\r\n  \"x\": 1\r\n}\r\n");
  EXPECT_EQ(renamed[2], original[2]);
  // Both files are in a single record, which is why one undo further down restores them together.
  EXPECT_EQ(app->LastWriteHandler(), (nlohmann::json{{"folder", folder_.string()}, {"files", 2}}));

  // The same preview again: the files no longer hold what it read; nothing is asked.
  const auto asked = dialog_.asked.size();
  // The first run changed de_DE.js, so the preview no longer matches the disk. CheckKeyOperation
  // refuses this before Confirm, as the unchanged number of questions shows.
  EXPECT_EQ(app->KeyOperationHandler(folder_.string(), operation, previewed),
            "de_DE.js changed on disk since the preview");
  EXPECT_EQ(dialog_.asked.size(), asked);

  EXPECT_EQ(app->UndoHandler(), "Your last change has been undone.");
  EXPECT_EQ(contents(), original);
}

TEST_F(AppTest, KeyTableAnswersRowsAndEachFilesGapsOrRejects) {
  auto app = NewApp();
  app->startup(&context_);
  const auto bound = app->Bind();
  const auto& method = Find(bound, "ReadKeyTableHandler");

  // The default source, and so the origin of the rows. The nested n gives the dotted key n.a, and
  // its number shows up as the text "1".
  std::ofstream(folder_ / "en_US.js") << "export default {\n  subtitle:'Subtitle',\n  title:'Title',\n  n:{a:1},\n}\n";
  // The semicolon is the error: after two blanks, "title:" fills columns 3 to 8 and 'x' columns 9
  // to 11, so it is reported in column 12.
  std::ofstream(folder_ / "fr_FR.ts") << "export default {\n  title:'x';\n}\n";
  // The name is not a language code, so the file is listed under "others" and gets no column.
  std::ofstream(folder_ / "notes.js") << "export default {\n  title:'x',\n};\n";
  auto table = method.call({folder_.string(), ""});
  ASSERT_TRUE(table) << table.error();
  // "missing" holds indexes into "keys". de_DE has just title, index 1, so 0 (subtitle) and 2
  // (n.a) are missing. The file that cannot be read keeps its place with a reason, and the load as
  // a whole succeeds.
  EXPECT_EQ(*table,
            R"({"folder":)" + nlohmann::json(folder_.string()).dump() +
            R"(,"source":"en_US.js","nested":true,"keys":["subtitle","title","n.a"],"texts":["Subtitle","Title","1"],"files":[)"
            R"({"name":"de_DE.js","code":"de_DE","read":"object","missing":[0,2]},)"
            R"({"name":"en_US.js","code":"en_US","read":"object","missing":[]},)"
            R"({"name":"fr_FR.ts","code":"fr_FR","read":"error","reason":"fr_FR.ts, line 2, column 12: unexpected ';' )"
            "\u2014 Keldrane reads export default {\u2026}, module.exports = {\u2026}, exports.default = {\u2026}, "
            "const NAME = {\u2026} with export default NAME, and JSON\"}],"
            R"("languages":["de_DE.js","en_US.js","fr_FR.ts"],"others":["notes.js"]})");

  const auto missing = (root_ / "nowhere").string();
  // A copy with the German file alone, to reach the error for a folder that has no default source.
  fs::create_directory(root_ / "de_only");
  fs::copy(folder_ / "de_DE.js", root_ / "de_only");
  // Whatever the failing loads print is caught and dropped, to keep the test's own output
  // readable.
  testing::internal::CaptureStderr();
  auto failed = method.call({missing, ""});
  auto no_source = method.call({(root_ / "de_only").string(), ""});
  // A source asked for by name must exist; unlike a remembered one it does not fall back to the
  // default.
  auto no_chosen = method.call({folder_.string(), "it_IT"});
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "open " + missing + ": no such file or directory");
  ASSERT_FALSE(no_source);
  EXPECT_EQ(no_source.error(), "the folder holds no en_US, en-US or en language file");
  ASSERT_FALSE(no_chosen);
  EXPECT_EQ(no_chosen.error(), "the folder holds no it_IT language file");
}

// A source chosen in a folder stays that folder's until another is chosen, across starts;
// other folders keep their own default.
TEST_F(AppTest, ChosenSourceIsRememberedPerFolder) {
  const fs::path other = home_ / "other";
  fs::create_directories(other);
  for (const auto& folder : {folder_, other}) {
    std::ofstream(folder / "en_US.js") << "export default {\n  title:'Title',\n  extra:'Extra',\n}\n";
  }
  // Turns a failed load into text, so that a mismatch prints the reason instead of dereferencing
  // an empty result.
  const auto source_of = [](const types::Result<App::FolderTable>& loaded) {
    return loaded ? loaded->table.source : "failed: " + loaded.error().text;
  };
  {
    // No startup call: loading needs no window, and the title is skipped while there is no
    // context.
    auto app = NewApp();
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "")), "en_US.js");
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "de-de")), "de_DE.js");
    // An empty source now yields the file chosen one line earlier. The handler waits for the
    // pending write of the list before it looks the choice up.
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "")), "de_DE.js");
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(other.string(), "")), "en_US.js");
  }
  {
    // A new App with nothing in memory, so the choice must have reached the disk by the time the
    // first one was gone.
    auto app = NewApp();
    // Typed another way, the folder is the same one.
    const auto loaded = app->ReadKeyTableHandler(folder_.string() + "/", "");
    EXPECT_EQ(source_of(loaded), "de_DE.js");
    ASSERT_TRUE(loaded);
    // The German file has one key and the English one two, so a single row proves that the rows
    // really come from the remembered source.
    ASSERT_EQ(loaded->table.rows.size(), 1u);
    EXPECT_EQ(loaded->table.rows[0].key, "title");
    // The load just above moved folder_ to the front, ahead of the other folder that was loaded
    // last in the first run.
    EXPECT_EQ(app->RecentFoldersHandler(), (std::vector<std::string>{folder_.string(), other.string()}));
    // Forgetting another folder keeps this one's source.
    app->ForgetFolderHandler(other.string());
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "")), "de_DE.js");
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "en_US.js")), "en_US.js");
    // The explicit choice of en_US.js replaced the German one, so an empty source follows the
    // newer choice.
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "")), "en_US.js");
  }
  {
    // A remembered source the folder no longer holds gives way to the default.
    auto app = NewApp();
    ASSERT_TRUE(app->ReadKeyTableHandler(folder_.string(), "de_DE"));
    // The remembered de_DE.js is gone, and de_AT.js is not taken in its place.
    fs::rename(folder_ / "de_DE.js", folder_ / "de_AT.js");
    EXPECT_EQ(source_of(app->ReadKeyTableHandler(folder_.string(), "")), "en_US.js");
  }
}

TEST_F(AppTest, FoldersThatLoadAreRememberedAcrossStartsNewestFirst) {
  const fs::path locales = home_ / "web" / "locales", admin = home_ / "admin";
  for (const auto& folder : {locales, admin}) {
    fs::create_directories(folder);
    std::ofstream(folder / "en_US.js") << "export default {\n  title:'Title',\n}\n";
  }
  // Where the list goes below the home when XDG_STATE_HOME is unset, as SetUp leaves it.
  const auto state = home_ / ".local/state/keldrane/recent.json";
  {
    auto app = NewApp();
    app->startup(&context_);
    const auto bound = app->Bind();
    EXPECT_EQ(Find(bound, "RecentFoldersHandler").call({}), "[]");  // no file yet

    // "~/" and a trailing "/" name the same folder as its plain path, in the answer too.
    auto table = Find(bound, "ReadKeyTableHandler").call({"~/web/locales/", ""});
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(nlohmann::json::parse(*table)["folder"], locales.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Find(bound, "ReadKeyTableHandler").call({(home_ / "nowhere").string(), ""}));  // not remembered
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Find(bound, "ReadKeyTableHandler").call({admin.string(), ""}));
    ASSERT_TRUE(Find(bound, "ReadKeyTableHandler").call({locales.string() + "/", ""}));
    // The loads were locales, a failed one, admin, then locales again. The repeated folder moves
    // to the front instead of being listed twice, and the failed one is absent.
    EXPECT_EQ(Find(bound, "RecentFoldersHandler").call({}),
              nlohmann::json({locales.string(), admin.string()}).dump());
  }
  {
    // A new start reads the same list; removing one keeps the rest in order.
    auto app = NewApp();
    const auto bound = app->Bind();
    EXPECT_EQ(app->RecentFoldersHandler(), (std::vector<std::string>{locales.string(), admin.string()}));
    // The entry is removed although it is typed with "~" and a trailing slash, since the handler
    // resolves the name before comparing.
    EXPECT_EQ(Find(bound, "ForgetFolderHandler").call({"~/web/locales/"}), nlohmann::json({admin.string()}).dump());
    // A folder that is not in the list leaves it unchanged, and the answer is still the current
    // list.
    EXPECT_EQ(Find(bound, "ForgetFolderHandler").call({"/never/listed"}), nlohmann::json({admin.string()}).dump());
    // Checks the bytes on disk, not the answer alone. No source was chosen in these loads, and the
    // file holds the folders and nothing else.
    EXPECT_EQ(Slurp(state), "{\"folders\":[" + nlohmann::json(admin.string()).dump() + "]}\n");
  }
  {
    // A damaged file is an empty list, and the next load starts the list afresh.
    std::ofstream(state, std::ios::trunc) << "{\"folders\":[";
    auto app = NewApp();
    EXPECT_TRUE(app->RecentFoldersHandler().empty());
    ASSERT_TRUE(app->ReadKeyTableHandler(locales.string(), ""));
    // The wanted folder is alone in the list: nothing is salvaged from the damaged text.
    EXPECT_EQ(app->RecentFoldersHandler(), std::vector<std::string>{locales.string()});
  }
}

TEST_F(AppTest, StartFolderIsTheCommandLinesMadeAPath) {
  // The App is a temporary that lives to the end of the whole expression, long enough for the
  // bound method to call into it.
  EXPECT_EQ(Find(NewApp()->Bind(), "StartFolderHandler").call({}), "null");
  EXPECT_EQ(Find(NewApp("~/web/locales/")->Bind(), "StartFolderHandler").call({}),
            nlohmann::json((home_ / "web/locales").string()).dump());
  const std::string working = fs::current_path().string();
  // A relative name is resolved against the working directory, not the home.
  EXPECT_EQ(NewApp("locales")->StartFolderHandler(), working + "/locales");
  // Without a home "~" cannot be resolved, so the handler falls back to the text as given.
  // TearDown sets HOME again.
  unsetenv("HOME");
  EXPECT_EQ(NewApp("~/x")->StartFolderHandler(), "~/x");  // its load says what is wrong
}

TEST_F(AppTest, TitleNamesTheFolderOfEachSuccessfulLoad) {
  auto app = NewApp();
  fs::create_directories(home_ / "locales");
  std::ofstream(home_ / "locales" / "en_US.js") << "export default {\n  title:'Title',\n}\n";
  // Succeeds without a window. The title list compared at the end has one entry, so this load did
  // not set a title.
  ASSERT_TRUE(app->ReadKeyTableHandler((home_ / "locales").string(), ""));  // before start-up: no window
  app->startup(&context_);
  ASSERT_TRUE(app->ReadKeyTableHandler("~/locales/", ""));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app->ReadKeyTableHandler("~/nowhere", ""));  // a failed load leaves the title
  testing::internal::GetCapturedStderr();
  // The title shows the last part of the resolved folder, although the path was typed with "~" and
  // a trailing slash.
  EXPECT_EQ(dialog_.titles, std::vector<std::string>{"Keldrane \u2014 locales"});
}

// The page keeps the table of the folder shown when a load fails, and puts that folder back in
// its field; the title must go on naming it, whatever made the load fail.
TEST_F(AppTest, AFailedLoadLeavesTheTitleOnTheFolderShown) {
  // Makes a folder below the home with the given English file and returns its path; the table of
  // failures builds its broken folders with it.
  const auto make = [&](const std::string& name, const std::string& english) {
    fs::create_directories(home_ / name);
    std::ofstream(home_ / name / "en_US.js") << english;
    return (home_ / name).string();
  };
  const std::string shown = make("locales", "export default {\n  title:'Title',\n}\n");
  const std::string later = make("web", "export default {\n  title:'Title',\n}\n");
  const struct {
    const char* what;
    std::string path;
  } failures[] = {
      {"a folder that is not there", (home_ / "nowhere").string()},
      {"a file, not a folder", (home_ / "locales" / "en_US.js").string()},
      {"a source left with merge-conflict markers",
       make("conflicted", "export default {\n<<<<<<< HEAD\n  title:'A',\n=======\n  title:'B',\n>>>>>>> branch\n}\n")},
      {"a source that does not read", make("broken", "export default {\n  title:;\n}\n")},
      {"a folder without a source", make("empty", "")},
  };
  // `make` writes an English file in every case, so it is removed here to leave the folder without
  // a source.
  fs::remove(home_ / "empty" / "en_US.js");
  auto app = NewApp();
  app->startup(&context_);
  ASSERT_TRUE(app->ReadKeyTableHandler(shown, ""));
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->ReadKeyTableHandler(failure.path, ""));
    testing::internal::GetCapturedStderr();
    // The whole list is compared after each failure, so a title that was set and then put back
    // would be noticed too.
    EXPECT_EQ(dialog_.titles, std::vector<std::string>{"Keldrane \u2014 locales"});
  }
  // Five failed loads used up the numbers 2 to 6, so this one is load 7. That is above the 1
  // recorded for the first title, and the new title is let through.
  ASSERT_TRUE(app->ReadKeyTableHandler(later, ""));
  testing::internal::CaptureStderr();
  // Index 2 is the folder with the conflict markers. A failure must leave the newer title as well,
  // not just the first one.
  EXPECT_FALSE(app->ReadKeyTableHandler(failures[2].path, ""));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dialog_.titles, (std::vector<std::string>{"Keldrane \u2014 locales", "Keldrane \u2014 web"}));
}

TEST_F(AppTest, ChooserStartsInTheFolderLastChosenOrLoadedAndAnswersTheChoice) {
  auto app = NewApp();
  const auto bound = app->Bind();
  const auto& choose = Find(bound, "ChooseFolderHandler");
  // Rejected before the chooser is reached, which is why this call is missing from the count of
  // five at the end.
  auto early = choose.call({});
  ASSERT_FALSE(early);
  EXPECT_EQ(early.error(), "the window has not started yet");
  app->startup(&context_);

  // Nothing loaded yet: the home folder.
  EXPECT_EQ(choose.call({}), "\"\"");  // cancelled
  fs::create_directories(home_ / "locales");
  std::ofstream(home_ / "locales" / "en_US.js") << "export default {\n  title:'Title',\n}\n";
  ASSERT_TRUE(app->ReadKeyTableHandler((home_ / "locales").string(), ""));
  // Then the folder last loaded, until one is chosen.
  dialog_.chosen = (root_ / "other").string();
  // The chosen folder does not exist on disk; the handler passes the choice on and loads nothing.
  EXPECT_EQ(choose.call({}), nlohmann::json((root_ / "other").string()).dump());
  dialog_.chosen = "";
  EXPECT_EQ(choose.call({}), "\"\"");
  dialog_.chosen = std::unexpected(std::string("the window has closed"));
  // The shell's error reaches the page unchanged, and the folder chosen before stays the start for
  // the next time.
  EXPECT_EQ(choose.call({}), std::unexpected(std::string("the window has closed")));
  // A load after the choice: the chooser starts where the user last was.
  ASSERT_TRUE(app->ReadKeyTableHandler((home_ / "locales").string(), ""));
  testing::internal::CaptureStderr();
  ASSERT_FALSE(app->ReadKeyTableHandler((root_ / "nowhere").string(), ""));  // a failed one does not count
  testing::internal::GetCapturedStderr();
  dialog_.chosen = "";
  EXPECT_EQ(choose.call({}), "\"\"");

  // One record for each call after start-up, in order: first cancel, choice, second cancel, error,
  // and the cancel after the last load.
  ASSERT_EQ(dialog_.choosers.size(), 5u);
  for (const auto& asked : dialog_.choosers) EXPECT_EQ(asked.title, "Choose the language folder");
  // Nothing had been chosen or loaded and the recent list was empty, so the home folder was the
  // last resort.
  EXPECT_EQ(dialog_.choosers[0].start_folder, home_.string());
  EXPECT_EQ(dialog_.choosers[1].start_folder, (home_ / "locales").string());
  EXPECT_EQ(dialog_.choosers[2].start_folder, (root_ / "other").string());
  // Still the chosen folder, after a cancel and although this call itself fails.
  EXPECT_EQ(dialog_.choosers[3].start_folder, (root_ / "other").string());
  // The load after the choice moved the start back to locales, and the failed load that followed
  // did not change it.
  EXPECT_EQ(dialog_.choosers[4].start_folder, (home_ / "locales").string());
}

TEST_F(AppTest, ManyKeysArePreviewedThenWrittenAfterOneQuestion) {
  auto app = NewApp();
  app->startup(&context_);
  std::ofstream(home_ / "Add-translations-config" / "user_config.json", std::ios::trunc)
      << R"({"languages": ["en_US", "de_DE"]})";
  std::ofstream(folder_ / "en_US.js") << "export default {\n}\n";
  const auto bound = app->Bind();
  // The header puts German before English, the reverse of the configuration, so the columns must
  // be matched by name. Row b has no English cell, and the lines end in "\r\n".
  const std::string pasted = "key\tde_DE\ten_US\r\na\tA-de\tA-en\r\nb\tB-de\r\n";
  auto preview = Find(bound, "PreviewTranslationsHandler").call({pasted, folder_.string()});
  ASSERT_TRUE(preview) << preview.error();
  const auto json = nlohmann::json::parse(*preview);
  EXPECT_EQ(json["header"], true);
  // Counts keys, not texts: the two rows hold three texts between them.
  EXPECT_EQ(json["count"], 2);
  EXPECT_EQ(json["problems"], nlohmann::json::array());
  EXPECT_TRUE(dialog_.asked.empty());

  EXPECT_EQ(Find(bound, "AddTranslationsHandler").call({pasted, folder_.string()}),
            "\"Your translations have been added to all the files.\"");
  // One question covers both files, and the preview before it asked none.
  EXPECT_EQ(dialog_.asked.size(), 1u);
  EXPECT_EQ(Slurp(folder_ / "de_DE.js"), "export default {\n  a:'A-de',\n  b:'B-de',\n  title:'Titel',\n}\n");
  // Gets a alone. The empty cell of b is left out and not written as an empty text.
  EXPECT_EQ(Slurp(folder_ / "en_US.js"), "export default {\n  a: 'A-en',\n}\n");
  // The two files were one write, so a single undo has to restore both, as the next lines check.
  EXPECT_EQ(Find(bound, "UndoHandler").call({}), "\"Your last change has been undone.\"");
  EXPECT_EQ(Slurp(folder_ / "en_US.js"), "export default {\n}\n");
  EXPECT_EQ(Slurp(folder_ / "de_DE.js"), "export default {\n  title:'Titel',\n}\n");
}

TEST_F(AppTest, ALongPasteIsPreviewedARunOfRowsAtATime) {
  auto app = NewApp();
  app->startup(&context_);
  const auto bound = app->Bind();
  std::string pasted;
  // Rows without a header, numbered from 1, so that a row's key and text reveal its position in
  // the paste.
  for (int i = 1; i <= 1000; ++i) pasted += "k" + std::to_string(i) + "\tText " + std::to_string(i) + "\n";
  auto first = Find(bound, "PreviewTranslationsHandler").call({pasted, folder_.string()});
  ASSERT_TRUE(first) << first.error();
  const auto head = nlohmann::json::parse(*first);
  EXPECT_EQ(head["rowCount"], 1000);
  EXPECT_EQ(head["count"], 1000);
  // The answer carries the first 200 rows, while rowCount and count still speak for all 1000.
  EXPECT_EQ(head["rows"].size(), 200u);

  auto later = Find(bound, "PreviewRowsHandler").call({pasted, folder_.string(), "500 3"});
  ASSERT_TRUE(later) << later.error();
  const auto rows = nlohmann::json::parse(*later);
  EXPECT_EQ(rows["firstRow"], 500);
  ASSERT_EQ(rows["rows"].size(), 3u);
  EXPECT_EQ(rows["rows"][0]["key"], "k501");
  EXPECT_EQ(rows["rows"][2]["line"], 503);

  // Not two numbers, so ParseRowWindow gives nothing and the call is rejected with the text that
  // was passed.
  auto refused = Find(bound, "PreviewRowsHandler").call({pasted, folder_.string(), "all"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the rows asked for are not \"first count\": all");
}

}  // namespace
