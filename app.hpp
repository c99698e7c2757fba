#pragma once
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "functions/add_members.hpp"
#include "functions/file_identity.hpp"
#include "functions/key_operation_folder.hpp"
#include "functions/key_table_cache.hpp"
#include "functions/last_write.hpp"
#include "functions/recent_folders.hpp"
#include "shell/shell.hpp"
#include "types/error.hpp"
#include "types/key_table.hpp"
#include "types/lang.hpp"
#include "ui/write_answer.hpp"

// The object whose methods the page calls. It holds the shell context, which the start-up hook
// stores once and the gating methods need for their confirmation dialog, and what the last
// write changed, so that it can be undone.
class App {
 public:
  // `start_folder`: the folder given on the command line, for the page to load at start.
  explicit App(std::optional<std::string> start_folder = std::nullopt) : start_folder_(std::move(start_folder)) {}

  // Start-up hook: creates the configuration where missing, then keeps the context.
  void startup(shell::Context* context);

  types::Result<std::vector<types::Lang>> AddFolderHandler(const std::string& path) const;
  // The folder's keys against its files, as the page draws its table. The typed path is read
  // as functions::FolderPath means it, and the table names the folder so read, so that the
  // page writes to exactly that one; a folder that loads is remembered among the recent ones.
  // `source` is the file (or language code) that gives the rows; "" takes the one last chosen
  // for this folder, else the folder's default. A source chosen here is remembered with the
  // folder; one remembered that the folder no longer holds gives way to the default.
  struct FolderTable {
    std::string folder;
    types::KeyTable table;
    // The page's form: the table with the folder's name.
    friend std::string ToJsonText(const FolderTable& loaded) { return types::ToJsonText(loaded.table, loaded.folder); }
  };
  types::Result<FolderTable> ReadKeyTableHandler(const std::string& typed, const std::string& source);
  // The folders that loaded lately, most recent first; none when they cannot be read.
  std::vector<std::string> RecentFoldersHandler() const;
  // Takes a folder off that list; answers the list as it now stands.
  std::vector<std::string> ForgetFolderHandler(const std::string& folder);
  // The folder given on the command line, as a load would read it, or nothing.
  std::optional<std::string> StartFolderHandler() const;
  // The desktop's folder chooser, starting in the folder last chosen or loaded (the most
  // recent folder at first, else home);
  // answers the chosen folder, or "" when cancelled. Loads nothing: the page loads the answer.
  std::expected<std::string, std::string> ChooseFolderHandler();
  std::string AddTranslationHandler(const std::string& cells, const std::string& folder, const std::string& key);
  std::string AddSingleTranslationHandler(const std::string& value, const std::string& path, const std::string& key);
  // The file's value for the key as the edit box takes it: {"value"} or {"text","reason"}.
  std::expected<nlohmann::json, std::string> ReadTranslationHandler(const std::string& path,
                                                                    const std::string& key) const;
  // Changes the value the user saw as `shown` to `value`, asking "Do you want to change this
  // translation?" with both; refused, writing nothing, when the file's value reads otherwise
  // by then.
  std::string EditTranslationHandler(const std::string& value, const std::string& path, const std::string& key,
                                     const std::string& shown);
  // What `text` would have wrong as the translation of `key` in the column at `path`, against
  // the table's source file `source` (see ui::TranslationProblemsHandler); writes nothing.
  std::expected<nlohmann::json, std::string> TranslationProblemsHandler(const std::string& path,
                                                                        const std::string& source,
                                                                        const std::string& key,
                                                                        const std::string& text) const;
  // Marks the column's text of `key`, which reads as the source's, as meant so, after a YES to
  // "Do you want to mark this text as meant?"; the mark goes in the folder's keldrane.json.
  std::string MarkMeantHandler(const std::string& path, const std::string& key);
  // Takes that mark away, after a YES to "Do you want to check this text again?".
  std::string UnmarkMeantHandler(const std::string& path, const std::string& key);
  // What a paste of spreadsheet rows would write, and what stops it; writes nothing.
  std::expected<nlohmann::json, std::string> PreviewTranslationsHandler(const std::string& pasted,
                                                                        const std::string& folder) const;
  // The same preview with the rows of `rows`, "first count", for a long paste scrolled on.
  std::expected<nlohmann::json, std::string> PreviewRowsHandler(const std::string& pasted, const std::string& folder,
                                                                const std::string& rows) const;
  std::string AddTranslationsHandler(const std::string& pasted, const std::string& folder);
  // Where a typed key would go in the folder: {"path","place"}; writes nothing.
  std::expected<nlohmann::json, std::string> PlaceKeyHandler(const std::string& key, const std::string& folder) const;
  // What renaming, moving or deleting keys in every language file of `folder` would change
  // (see ui::PreviewKeyOperationHandler); writes nothing. `operation` is JSON text.
  std::expected<nlohmann::json, std::string> PreviewKeyOperationHandler(const std::string& folder,
                                                                        const std::string& operation) const;
  // Does the operation that PreviewKeyOperationHandler answered `previewed` for, after a YES to
  // its question ("Rename home.title to page.title in 36 files?"), as one step to undo; refused,
  // asking nothing, when a file no longer holds what the preview read.
  std::string KeyOperationHandler(const std::string& folder, const std::string& operation,
                                  const std::string& previewed);
  // Gives the files of the last successful write their old bytes back, after a YES to "Do you
  // want to undo your last change?" naming them, as every write asks. The last write is kept on
  // disk, so this holds after Keldrane was closed too, while its files are as it left them.
  std::string UndoHandler();
  // Waits until files of `folder` change on disk (see shell::WaitForFolderChanges) and answers
  // the names that changed, leaving out those this program's own writes changed and its
  // temporary files; an empty list after a quiet while or when the window closes.
  std::expected<std::vector<std::string>, std::string> FolderChangesHandler(const std::string& folder);
  // The last successful write that UndoHandler can still reverse, {"folder","files"} (the
  // folder it was made in, how many files it changed), or null.
  nlohmann::json LastWriteHandler();
  std::string AddConfigurationHandler(const std::string& content) const;
  std::string DowloadConfigHandler() const;

  // The methods above as the shell binds them for page script.
  shell::BoundObject Bind();

 private:
  // Asks YES/NO under `title`; true only for a "YES". `refusal` receives the text to answer
  // otherwise.
  bool Confirm(const std::string& title, const std::string& message, std::string& refusal) const;

  // Asks, unless `refusal` already says why the write cannot happen; then writes and keeps
  // what a successful write changed for UndoHandler.
  template <typename Write>
  std::string ConfirmedWrite(const std::string& folder, const std::string& title, const std::string& message,
                             std::optional<std::string> refusal, Write write);
  void Remember(const std::string& folder, const std::optional<functions::FileChanges>& changes);
  std::string MarkWrite(const std::string& path, const std::string& key, bool meant);
  // The last write, from disk when this run made none yet. Under journal_mutex_.
  const functions::LastWrite& LastWrite();
  // Puts the folder in front of the recent ones, with `source` as its source unless "".
  void RememberFolder(const std::string& folder, const std::string& source);
  // Names the folder of the load started last of those that succeeded in the window's title.
  void TitleWith(std::uint64_t load, const std::string& folder);

  // Loads run on tasks of their own: each change of the recent list reads and writes it whole.
  const std::optional<std::string> start_folder_;
  std::mutex recent_mutex_;
  // Writes the recent list after a load has answered; every reader of the list waits for it.
  static void RememberingFailed(const types::Error& error);
  mutable functions::RecentFoldersKeeper recent_keeper_{recent_mutex_, &App::RememberingFailed};
  // The folder the chooser starts in: the last one chosen or loaded in this run.
  std::mutex last_used_mutex_;
  std::string last_used_;
  // Loads finish in any order; the page shows the table of the one started last, and so does
  // the title.
  std::atomic<std::uint64_t> loads_started_{0};
  std::mutex title_mutex_;
  std::uint64_t titled_load_ = 0;

  // What the last successful write changed, for UndoHandler. Calls run on tasks of their own.
  std::mutex journal_mutex_;
  functions::LastWrite last_write_;
  // What the last load found in each file, so that loading the folder again reads only what
  // changed.
  functions::KeyTableCache table_cache_;
  // What the check before the last question worked out, for the write after its YES.
  functions::CheckedWrite checked_;
  // What the last preview of an operation on keys worked out, for the write after its YES.
  mutable functions::KeptKeyOperation kept_operation_;

  // The files as this program's last writes left them, so that the page is not told of its
  // own writes as of changes made elsewhere.
  void RememberOwnFiles(const functions::FileChanges& changes);
  bool IsOwnWrite(const std::string& path) const;
  mutable std::mutex own_mutex_;
  std::vector<functions::FileIdentity> own_files_;
  bool last_write_read_ = false;  // whether the record on disk was looked at

  // Written once by the start-up task, read by the call tasks: release/acquire publishes it.
  std::atomic<shell::Context*> ctx_{nullptr};
};

std::unique_ptr<App> NewApp(std::optional<std::string> start_folder = std::nullopt);
