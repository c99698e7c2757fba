#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.hpp"
#include "types/error.hpp"
#include "types/key_table.hpp"
#include "types/lang.hpp"

// The object whose methods the page calls. It holds only the shell context, which the
// start-up hook stores once; the gating methods need it for their confirmation dialog.
class App {
 public:
  // Start-up hook: creates the configuration where missing, then keeps the context.
  void startup(shell::Context* context);

  types::Result<std::vector<types::Lang>> AddFolderHandler(const std::string& path) const;
  // The folder's keys against its files, as the page draws its table.
  types::Result<types::KeyTable> ReadKeyTableHandler(const std::string& folder) const;
  std::string AddTranslationHandler(const std::string& cells, const std::string& folder,
                                    const std::string& key) const;
  std::string AddSingleTranslationHandler(const std::string& value, const std::string& path,
                                          const std::string& key) const;
  std::string AddConfigurationHandler(const std::string& content) const;
  std::string DowloadConfigHandler() const;

  // The methods above as the shell binds them for page script.
  shell::BoundObject Bind();

 private:
  // Asks YES/NO; true only for a "YES". `refusal` receives the text to answer otherwise.
  bool Confirm(const std::string& message, std::string& refusal) const;

  // Written once by the start-up task, read by the call tasks: release/acquire publishes it.
  std::atomic<shell::Context*> ctx_{nullptr};
};

std::unique_ptr<App> NewApp();
