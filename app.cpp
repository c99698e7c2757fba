#include "app.hpp"

#include <nlohmann/json.hpp>

#include "components/dialog.hpp"
#include "functions/configuration.hpp"
#include "functions/folder.hpp"
#include "functions/key_table.hpp"
#include "ui/configuration.hpp"
#include "ui/translations.hpp"

namespace {

constexpr const char* kConfirmTitle = "Do you want to add this translation?";
constexpr const char* kAllFilesMessage = "all your translation will be added to your files";
constexpr const char* kRefusal = "Enter your translations here \U0001F447";
constexpr const char* kDialogFailure = "Error opening dialog";

}  // namespace

std::unique_ptr<App> NewApp() { return std::make_unique<App>(); }

void App::startup(shell::Context* context) {
  // A missing configuration is not fatal: the window still works, and reads of the
  // configuration report their own errors later.
  (void)functions::CreateInitialConfig();
  ctx_.store(context, std::memory_order_release);
}

types::Result<std::vector<types::Lang>> App::AddFolderHandler(const std::string& path) const {
  return functions::OpenFolder(path);
}

types::Result<types::KeyTable> App::ReadKeyTableHandler(const std::string& folder) const {
  return functions::ReadKeyTable(folder);
}

bool App::Confirm(const std::string& message, std::string& refusal) const {
  shell::Context* context = ctx_.load(std::memory_order_acquire);
  if (context == nullptr) {
    // The start-up hook has not run yet: there is no window to ask in.
    refusal = kDialogFailure;
    return false;
  }
  auto answer = components::OpenDialog(context, kConfirmTitle, message, "YES");
  if (!answer) {
    refusal = kDialogFailure;
    return false;
  }
  if (*answer != "YES") {
    refusal = kRefusal;
    return false;
  }
  return true;
}

std::string App::AddTranslationHandler(const std::string& cells, const std::string& folder,
                                       const std::string& key) const {
  std::string refusal;
  if (!Confirm(kAllFilesMessage, refusal)) return refusal;
  return ui::AddTranslationHandler(cells, folder, key);
}

std::string App::AddSingleTranslationHandler(const std::string& value, const std::string& path,
                                             const std::string& key) const {
  std::string refusal;
  if (!Confirm("", refusal)) return refusal;
  return ui::AddSingleTranslationHandler(value, path, key);
}

std::string App::AddConfigurationHandler(const std::string& content) const {
  return ui::AddConfigurationHandler(content);
}

std::string App::DowloadConfigHandler() const { return ui::DowloadConfigHandler(); }

shell::BoundObject App::Bind() {
  using Args = std::vector<std::string>;
  using Answer = std::expected<std::string, std::string>;
  auto text = [](std::string s) -> Answer { return nlohmann::json(std::move(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  return shell::BoundObject{
      .name = "App",
      .methods =
          {
              {"AddFolderHandler", 1,
               [this](const Args& a) -> Answer {
                 auto langs = AddFolderHandler(a[0]);
                 if (!langs) return std::unexpected(langs.error().text);
                 return types::ToJsonText(*langs);
               }},
              {"ReadKeyTableHandler", 1,
               [this](const Args& a) -> Answer {
                 auto table = ReadKeyTableHandler(a[0]);
                 if (!table) return std::unexpected(table.error().text);
                 return types::ToJsonText(*table);
               }},
              {"AddTranslationHandler", 3,
               [this, text](const Args& a) { return text(AddTranslationHandler(a[0], a[1], a[2])); }},
              {"AddSingleTranslationHandler", 3,
               [this, text](const Args& a) { return text(AddSingleTranslationHandler(a[0], a[1], a[2])); }},
              {"AddConfigurationHandler", 1,
               [this, text](const Args& a) { return text(AddConfigurationHandler(a[0])); }},
              {"DowloadConfigHandler", 0, [this, text](const Args&) { return text(DowloadConfigHandler()); }},
          },
  };
}
