/*
 * Answers the calls the page makes: it loads folders, previews changes, writes translations,
 * reverses the last write and reports changes on disk. Most of the work with files is done by the
 * functions and ui modules; this code adds the confirmation, the locking and the state that lasts
 * from one call to the next. A gated write goes through ConfirmedWrite, which takes the outcome of
 * a check, asks the user, writes, and hands the changes to Remember for a later undo. Handlers
 * that open a dialog need the context that startup stores, and answer with a failure text before
 * that. Calls may run at the same time, so shared state sits behind mutexes or atomics.
 */
#include "app.hpp"

#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "components/dialog.hpp"
#include "functions/configuration.hpp"
#include "functions/folder.hpp"
#include "functions/folder_path.hpp"
#include "functions/key_table.hpp"
#include "functions/paths.hpp"
#include "functions/recent_folders.hpp"
#include "functions/temporary_names.hpp"
#include "shell/expose.hpp"
#include "shell/log.hpp"
#include "ui/configuration.hpp"
#include "ui/confirmation.hpp"
#include "ui/edit.hpp"
#include "ui/key_operations.hpp"
#include "ui/many_translations.hpp"
#include "ui/meant_marks.hpp"
#include "ui/place.hpp"
#include "ui/translation_problems.hpp"
#include "ui/translations.hpp"
#include "ui/undo.hpp"

namespace {

constexpr const char* kConfirmTitle = "Do you want to add this translation?";
constexpr const char* kChangeTitle = "Do you want to change this translation?";
constexpr const char* kUndoTitle = "Do you want to undo your last change?";
constexpr const char* kUndoDeclined = "Your last change stays as it is.";
constexpr const char* kAllFilesMessage = "all your translation will be added to your files";
// UndoHandler compares Confirm's answer with this text to tell a NO from a dialog that failed, so
// it has to stay different from kDialogFailure.
constexpr const char* kRefusal = "Enter your translations here \U0001F447";
constexpr const char* kDialogFailure = "Error opening dialog";
constexpr const char* kChooserTitle = "Choose the language folder";
constexpr const char* kWindowTitle = "Keldrane";

}  // namespace

std::unique_ptr<App> NewApp(std::optional<std::string> start_folder) {
  return std::make_unique<App>(std::move(start_folder));
}

void App::startup(shell::Context* context) {
  // A missing configuration is not fatal: the window still works, and reads of the
  // configuration report their own errors later.
  (void)functions::CreateInitialConfig();
  // Stored last, so that a handler that finds a context also finds the attempt at a configuration
  // finished.
  ctx_.store(context, std::memory_order_release);
}

types::Result<std::vector<types::Lang>> App::AddFolderHandler(const std::string& path) const {
  return functions::OpenFolder(path);
}

// Resolves the typed path, settles which source file is wanted, reads the table through the cache,
// and then records the folder and sets the title. Each failure returns before the recording, so a
// load that fails changes neither the recent list, nor the chooser's start, nor the title.
types::Result<App::FolderTable> App::ReadKeyTableHandler(const std::string& typed, const std::string& source) {
  // Taken before anything is read, so that the number gives the order in which loads started and
  // not the order in which they finish. A load that fails uses up its number, which does no harm
  // because TitleWith compares by size alone.
  const std::uint64_t load = ++loads_started_;
  auto folder = functions::FolderPath(typed);
  if (!folder) return std::unexpected(folder.error());
  functions::SourceChoice choice{.wanted = source};
  // With no source typed, the remembered one is looked up, and the `true` marks it as remembered:
  // if its file is gone the default takes over, while a typed source that is missing is an error.
  // Settle comes first because the previous load may have answered before its choice reached the
  // disk. Without a recent-folders file the wanted source stays empty.
  if (source.empty()) {
    recent_keeper_.Settle();
    if (auto file = functions::RecentFoldersFile()) choice = {functions::RememberedSource(*file, *folder), true};
  }
  auto table = functions::ReadKeyTable(*folder, choice, &table_cache_);
  if (!table) return std::unexpected(table.error());
  // The file the choice found is kept, not the choice as typed ("de-de"): the next load takes
  // that same file even if another of the code appears.
  RememberFolder(*folder, source.empty() ? std::string() : table->source);
  TitleWith(load, *folder);
  // The folder is moved from here, so the calls that read it have to come before this line.
  return FolderTable{std::move(*folder), std::move(*table)};
}

// Loads 1 and 2 may finish as 2, then 1: load 2 sets titled_load_ to 2, and load 1 then returns
// because 1 < 2, leaving the newer title. The mutex is held over the call to the shell too, so
// that titles reach the window in the order the comparison let them through.
void App::TitleWith(std::uint64_t load, const std::string& folder) {
  shell::Context* context = ctx_.load(std::memory_order_acquire);
  if (context == nullptr) return;
  std::lock_guard lock(title_mutex_);
  if (load < titled_load_) return;
  titled_load_ = load;
  // The result is dropped on purpose: a title that cannot be set does not turn a successful load
  // into a failure.
  static_cast<void>(shell::SetWindowTitle(context, std::string(kWindowTitle) + " \u2014 " + functions::FolderName(folder)));
}

std::optional<std::string> App::StartFolderHandler() const {
  if (!start_folder_) return std::nullopt;
  // Made absolute now, against the folder the program was started in, so that the page's
  // field shows the folder meant; a folder that cannot be made a path fails when it is loaded.
  auto folder = functions::FolderPath(*start_folder_);
  return folder ? *folder : *start_folder_;
}

std::expected<std::string, std::string> App::ChooseFolderHandler() {
  shell::Context* context = ctx_.load(std::memory_order_acquire);
  if (context == nullptr) return std::unexpected(std::string("the window has not started yet"));
  std::string start;
  {
    // Held just for the copy. The chooser below can stay open for a long time, and a load that
    // finishes meanwhile must be able to store its folder.
    std::lock_guard lock(last_used_mutex_);
    start = last_used_;
  }
  if (start.empty()) {
    const auto recent = RecentFoldersHandler();
    if (!recent.empty()) start = recent.front();
  }
  // Without a home folder the chooser is given an empty start folder, which is not treated as an
  // error.
  if (start.empty()) start = functions::HomeDir().value_or("");
  auto chosen = shell::ChooseFolder(context, {.title = kChooserTitle, .start_folder = start});
  // A cancelled chooser answers "" and a failed one holds no value; both leave the start folder
  // for next time as it was.
  if (chosen && !chosen->empty()) {
    std::lock_guard lock(last_used_mutex_);
    last_used_ = *chosen;
  }
  return chosen;
}

// Keeps the folder in two places: last_used_ changes at once, for the chooser of this run, while
// the list on disk is left to the keeper. The first happens even where there is no home to hold a
// list.
void App::RememberFolder(const std::string& folder, const std::string& source) {
  {
    std::lock_guard lock(last_used_mutex_);
    last_used_ = folder;
  }
  auto file = functions::RecentFoldersFile();
  if (!file) return;  // no home: nowhere to remember anything
  // The synced write need not hold up the answer: readers of the list wait for it.
  recent_keeper_.Remember(std::move(*file), folder, source);
}

void App::RememberingFailed(const types::Error& error) {
  // The load itself succeeded; a list that cannot be kept is only worth a line.
  std::cerr << "Error remembering the folder: " << error.text << "\n";
}

std::vector<std::string> App::RecentFoldersHandler() const {
  auto file = functions::RecentFoldersFile();
  if (!file) return {};
  // A load may have answered while its entry is still being written; reading without this wait
  // could miss the folder just loaded.
  recent_keeper_.Settle();
  return functions::ReadRecentFolders(*file);
}

std::vector<std::string> App::ForgetFolderHandler(const std::string& folder) {
  auto file = functions::RecentFoldersFile();
  if (!file) return {};
  // The list holds folders in the form loads give them; one typed otherwise means the same.
  const auto meant = functions::FolderPath(folder);
  // The keeper was built on recent_mutex_, so its pending write is waited for before that mutex is
  // taken here.
  recent_keeper_.Settle();
  // Covers the read, the removal and the write as one step; otherwise two calls could read the
  // same list and the later write would bring back what the earlier one removed.
  std::lock_guard lock(recent_mutex_);
  auto folders = functions::ReadRecentFolders(*file);
  auto kept = functions::WithoutFolder(folders, meant ? *meant : folder);
  // Nothing was taken off, so the file is not rewritten.
  if (kept == folders) return folders;
  if (auto written = functions::WriteRecentFolders(*file, kept); !written) {
    std::cerr << "Error forgetting the folder: " << written.error().text << "\n";
    return folders;
  }
  return kept;
}

// Sets `refusal` on the paths that return false and leaves it alone on a YES. A missing window and
// a failed dialog give the same text, while another button gives kRefusal.
bool App::Confirm(const std::string& title, const std::string& message, std::string& refusal) const {
  shell::Context* context = ctx_.load(std::memory_order_acquire);
  if (context == nullptr) {
    // The start-up hook has not run yet: there is no window to ask in.
    refusal = kDialogFailure;
    return false;
  }
  auto answer = components::OpenDialog(context, title, message, "YES");
  if (!answer) {
    refusal = kDialogFailure;
    return false;
  }
  // The match is exact: "yes" and an empty answer count as a refusal.
  if (*answer != "YES") {
    refusal = kRefusal;
    return false;
  }
  return true;
}

// The shared path of the gated writes. The caller has run its check by the time this starts, since
// `message` and `refusal` are arguments; what the check worked out waits in checked_ for `write`,
// which runs after a YES. The callers' lambdas capture by reference, which holds because `write`
// is called before this returns.
template <typename Write>
std::string App::ConfirmedWrite(const std::string& folder, const std::string& title, const std::string& message,
                                std::optional<std::string> refusal, Write write) {
  // Where no write follows, what a check kept would only hold memory: it can be as large as the
  // files.
  if (refusal) {
    checked_.Clear();
    return std::move(*refusal);
  }
  std::string answer;
  if (!Confirm(title, message, answer)) {
    checked_.Clear();
    return answer;
  }
  ui::WriteAnswer written = write();
  // A write that failed carries no changes, and Remember then returns at once, so the earlier
  // successful write can still be undone.
  Remember(folder, written.changes);
  return std::move(written.message);
}

// Replaces the single undo step with this write. The files are registered as the program's own
// before journal_mutex_ is taken, because UndoHandler holds that mutex while its question is open
// and a folder watch should not have to wait for the answer.
void App::Remember(const std::string& folder, const std::optional<functions::FileChanges>& changes) {
  if (!changes) return;
  RememberOwnFiles(*changes);
  std::lock_guard lock(journal_mutex_);
  last_write_ = {folder, *changes};
  // Marks the record on disk as dealt with; otherwise LastWrite could later load an older one over
  // this write.
  last_write_read_ = true;
  if (auto file = functions::LastWriteFile()) {
    // Undo works from last_write_ in this run, so a failed save costs the undo after a restart and
    // is logged, not returned.
    if (auto saved = functions::SaveLastWrite(*file, last_write_); !saved) {
      shell::LogError("the last change cannot be kept for Undo after a restart: " + saved.error().text);
    }
  }
}

// Loads the record on first use. The flag is set before the attempt, so a record that is missing
// or cannot be read is not tried again. The reference points at last_write_ itself and is good
// only while the caller keeps journal_mutex_.
const functions::LastWrite& App::LastWrite() {
  if (!last_write_read_) {
    last_write_read_ = true;
    if (auto file = functions::LastWriteFile()) {
      if (auto kept = functions::LoadLastWrite(*file)) last_write_ = std::move(*kept);
    }
  }
  return last_write_;
}

std::string App::AddTranslationHandler(const std::string& cells, const std::string& folder, const std::string& key) {
  // Run as a statement of its own because two arguments below come from its result: the files
  // named in the question, and the refusal.
  auto ask = ui::AskTranslation(cells, folder, key, &checked_);
  return ConfirmedWrite(folder, kConfirmTitle, ui::ConfirmationText(kAllFilesMessage, folder, ask.files),
                        std::move(ask.refusal),
                        [&] { return ui::AddTranslationHandler(cells, folder, key, &checked_); });
}

std::string App::AddSingleTranslationHandler(const std::string& value, const std::string& path,
                                             const std::string& key) {
  // The page passes the column's file; the folder derived from it is what the journal stores and
  // LastWriteHandler reports.
  const std::string folder = ui::FolderOfColumn(path);
  return ConfirmedWrite(folder, kConfirmTitle, ui::ConfirmationText("", folder, ui::SingleTranslationFiles(path, key)),
                        ui::CheckSingleTranslation(value, path, key, &checked_),
                        [&] { return ui::AddSingleTranslationHandler(value, path, key, &checked_); });
}

std::expected<nlohmann::json, std::string> App::ReadTranslationHandler(const std::string& path,
                                                                       const std::string& key) const {
  return ui::ReadTranslationHandler(path, key);
}

std::string App::EditTranslationHandler(const std::string& value, const std::string& path, const std::string& key,
                                        const std::string& shown) {
  const std::string folder = ui::FolderOfColumn(path);
  // `shown` goes to the check and again to the write, so that the text the user saw is at hand for
  // comparison on both sides of the question.
  return ConfirmedWrite(folder, kChangeTitle,
                        ui::ConfirmationText(ui::ChangeQuestion(path, key, shown, value), folder,
                                             ui::SingleTranslationFiles(path, key)),
                        ui::AskEditTranslation(value, path, key, shown, &checked_),
                        [&] { return ui::EditTranslationHandler(value, path, key, shown, &checked_); });
}

std::expected<nlohmann::json, std::string> App::TranslationProblemsHandler(const std::string& path,
                                                                          const std::string& source,
                                                                          const std::string& key,
                                                                          const std::string& text) const {
  return ui::TranslationProblemsHandler(path, source, key, text);
}

std::string App::MarkMeantHandler(const std::string& path, const std::string& key) {
  return MarkWrite(path, key, true);
}

std::string App::UnmarkMeantHandler(const std::string& path, const std::string& key) {
  return MarkWrite(path, key, false);
}

// Marking and unmarking differ in `meant` alone, which picks the title, the question and the
// change. No checked_ is passed along: the write works from path, key and meant.
std::string App::MarkWrite(const std::string& path, const std::string& key, bool meant) {
  const std::string folder = ui::FolderOfColumn(path);
  return ConfirmedWrite(folder, std::string(meant ? ui::kMarkTitle : ui::kUnmarkTitle),
                        ui::ConfirmationText(ui::MarkQuestion(path, key, meant), folder, {ui::MarksFileOf(path)}),
                        ui::CheckMark(path, key), [&] { return ui::MarkMeantHandler(path, key, meant); });
}

std::expected<nlohmann::json, std::string> App::PreviewTranslationsHandler(const std::string& pasted,
                                                                           const std::string& folder) const {
  auto preview = ui::PreviewTranslationsHandler(pasted, folder);
  if (!preview) return std::unexpected(std::move(preview.error()));
  return ui::PreviewJson(*preview);
}

std::expected<nlohmann::json, std::string> App::PreviewRowsHandler(const std::string& pasted, const std::string& folder,
                                                                   const std::string& rows) const {
  // Parsed before the paste is looked at, so a malformed window is refused first. "500 3" asks for
  // three rows after the first 500, that is rows 501 to 503 counted from one.
  const auto window = ui::ParseRowWindow(rows);
  if (!window) return std::unexpected("the rows asked for are not \"first count\": " + rows);
  auto preview = ui::PreviewTranslationsHandler(pasted, folder);
  if (!preview) return std::unexpected(std::move(preview.error()));
  return ui::PreviewJson(*preview, *window);
}

std::expected<nlohmann::json, std::string> App::PlaceKeyHandler(const std::string& key,
                                                                const std::string& folder) const {
  return ui::PlaceKeyHandler(key, folder);
}

std::string App::AddTranslationsHandler(const std::string& pasted, const std::string& folder) {
  auto ask = ui::AskTranslations(pasted, folder, &checked_);
  return ConfirmedWrite(folder, kConfirmTitle, ui::ConfirmationText(kAllFilesMessage, folder, ask.files),
                        std::move(ask.refusal), [&] { return ui::AddTranslationsHandler(pasted, folder, &checked_); });
}

std::expected<nlohmann::json, std::string> App::PreviewKeyOperationHandler(const std::string& folder,
                                                                           const std::string& operation) const {
  // Fills kept_operation_ although the method is const, which is why that member is mutable;
  // KeyOperationHandler hands the same object to the write.
  return ui::PreviewKeyOperationHandler(folder, operation, &kept_operation_);
}

std::string App::KeyOperationHandler(const std::string& folder, const std::string& operation,
                                     const std::string& previewed) {
  auto ask = ui::CheckKeyOperation(folder, operation, previewed);
  // A refusal returns here, before ConfirmedWrite, which therefore gets nullopt and goes straight
  // to the question.
  if (!ask) return std::move(ask.error());
  return ConfirmedWrite(folder, ask->title, ui::ConfirmationText(ask->question, folder, ask->files), std::nullopt,
                        [&] { return ui::KeyOperationHandler(folder, operation, previewed, &kept_operation_); });
}

std::string App::UndoHandler() {
  // Held throughout, so that a write finishing meanwhile is remembered after the undo, not lost
  // under it.
  std::lock_guard lock(journal_mutex_);
  const functions::LastWrite& last = LastWrite();
  // With nothing to undo no question is asked; the call below is still made and supplies the
  // message that says so.
  if (!last.changes.empty()) {
    std::string answer;
    if (!Confirm(kUndoTitle, ui::UndoQuestion(last.folder, last.changes), answer)) {
      // The general refusal invites the user to enter translations, which does not fit an undo, so
      // a NO gets its own text. A dialog failure passes through unchanged.
      return answer == kRefusal ? std::string(kUndoDeclined) : answer;
    }
  }
  ui::WriteAnswer undone = ui::UndoHandler(last.changes);
  // No changes means nothing was undone, and the record stays for another try. On success the
  // restored files count as own writes, and the record is dropped from memory and disk, so that
  // neither this run nor the next offers it again. `last` refers to last_write_, so the reset has
  // to follow its last use.
  if (undone.changes) {
    RememberOwnFiles(*undone.changes);
    last_write_ = {};
    if (auto file = functions::LastWriteFile()) functions::ForgetLastWrite(*file);
  }
  return std::move(undone.message);
}

void App::RememberOwnFiles(const functions::FileChanges& changes) {
  // Enough for the writes of the last few seconds, which are all a watch can still report.
  constexpr std::size_t kKept = 4096;
  std::lock_guard lock(own_mutex_);
  for (const functions::FileChange& change : changes) {
    // Read from the disk after the write, so it describes the file as this program left it. A file
    // whose identity cannot be read is skipped.
    if (auto identity = functions::IdentityOf(change.path)) own_files_.push_back(*identity);
  }
  // New entries go to the back, so the oldest are dropped: with 4100 entries the first 4 go and
  // 4096 remain.
  if (own_files_.size() > kKept) own_files_.erase(own_files_.begin(), own_files_.end() - kKept);
}

// Compares the file as it is now with the recorded identities, not its name, so a later edit by
// another program is not taken for an own write. A file that cannot be identified counts as
// changed elsewhere.
bool App::IsOwnWrite(const std::string& path) const {
  const auto identity = functions::IdentityOf(path);
  if (!identity) return false;
  std::lock_guard lock(own_mutex_);
  return std::ranges::find(own_files_, *identity) != own_files_.end();
}

namespace {

// The name the kernel shows for a file made without one (O_TMPFILE), "#<inode>", while its
// owner and mode are set: a write's new content before it takes its name, which is told then.
bool IsUnnamedFile(std::string_view name) {
  // The size test keeps a bare "#" out, because all_of is true for an empty range. "#10969975"
  // passes, "#1a" does not.
  return name.size() > 1 && name.front() == '#' &&
         std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::expected<std::vector<std::string>, std::string> App::FolderChangesHandler(const std::string& folder) {
  shell::Context* context = ctx_.load(std::memory_order_acquire);
  auto changed = shell::WaitForFolderChanges(context, folder, {});
  if (!changed) return changed;
  std::erase_if(*changed, [&](const std::string& name) {
    // Names may include subfolders: "sub/de_DE.js" gives "de_DE.js". Without a slash rfind returns
    // npos, and npos + 1 wraps to 0, which takes the whole name.
    const std::string base = name.substr(name.rfind('/') + 1);
    return functions::IsOwnTemporaryName(base) || IsUnnamedFile(base) ||
           (!name.empty() && IsOwnWrite(folder + "/" + name));
  });
  return changed;
}

nlohmann::json App::LastWriteHandler() {
  // UndoHandler keeps this mutex while its question is open, so a call made meanwhile waits for
  // the user's answer.
  std::lock_guard lock(journal_mutex_);
  const functions::LastWrite& last = LastWrite();
  if (last.changes.empty()) return nullptr;
  return {{"folder", last.folder}, {"files", last.changes.size()}};
}

std::string App::AddConfigurationHandler(const std::string& content) const {
  return ui::AddConfigurationHandler(content);
}

std::string App::DowloadConfigHandler() const { return ui::DowloadConfigHandler(); }

// The strings are the names page script calls, so renaming a C++ method must leave them as they
// are or change the page too. The entries call into this App, which has to outlive the returned
// object.
shell::BoundObject App::Bind() {
  return shell::BoundObject{
      .name = "App",
      .methods =
          {
              shell::Expose("AddFolderHandler", this, &App::AddFolderHandler),
              shell::Expose("ReadKeyTableHandler", this, &App::ReadKeyTableHandler),
              shell::Expose("RecentFoldersHandler", this, &App::RecentFoldersHandler),
              shell::Expose("ForgetFolderHandler", this, &App::ForgetFolderHandler),
              shell::Expose("StartFolderHandler", this, &App::StartFolderHandler),
              shell::Expose("ChooseFolderHandler", this, &App::ChooseFolderHandler),
              shell::Expose("AddTranslationHandler", this, &App::AddTranslationHandler),
              shell::Expose("AddSingleTranslationHandler", this, &App::AddSingleTranslationHandler),
              shell::Expose("ReadTranslationHandler", this, &App::ReadTranslationHandler),
              shell::Expose("EditTranslationHandler", this, &App::EditTranslationHandler),
              shell::Expose("TranslationProblemsHandler", this, &App::TranslationProblemsHandler),
              shell::Expose("MarkMeantHandler", this, &App::MarkMeantHandler),
              shell::Expose("UnmarkMeantHandler", this, &App::UnmarkMeantHandler),
              shell::Expose("PreviewTranslationsHandler", this, &App::PreviewTranslationsHandler),
              shell::Expose("PreviewRowsHandler", this, &App::PreviewRowsHandler),
              shell::Expose("AddTranslationsHandler", this, &App::AddTranslationsHandler),
              shell::Expose("PlaceKeyHandler", this, &App::PlaceKeyHandler),
              shell::Expose("PreviewKeyOperationHandler", this, &App::PreviewKeyOperationHandler),
              shell::Expose("KeyOperationHandler", this, &App::KeyOperationHandler),
              shell::Expose("UndoHandler", this, &App::UndoHandler),
              shell::Expose("LastWriteHandler", this, &App::LastWriteHandler),
              shell::Expose("FolderChangesHandler", this, &App::FolderChangesHandler),
              shell::Expose("AddConfigurationHandler", this, &App::AddConfigurationHandler),
              shell::Expose("DowloadConfigHandler", this, &App::DowloadConfigHandler),
          },
  };
}
