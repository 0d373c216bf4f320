#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/WebHooks.h"
#include "platform/Browser.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (platform::IN_BROWSER) {
    zolvani::KeepWebHooks();
    // A page has one place for each: the packed assets, and the folder kept on the browser's storage.
    auto given = [&](const char* option) {
      return std::find(args.begin(), args.end(), option) != args.end();
    };
    if (!given("--assets")) args.insert(args.begin(), {"--assets", platform::BROWSER_ASSETS_FOLDER});
    if (!given("--data-dir")) args.insert(args.begin(), {"--data-dir", platform::BROWSER_DATA_FOLDER});
  }
  const int code = zolvani::Main(args);
  // In a browser, Main returns only when there was no frame loop to hand over.
  if (platform::IN_BROWSER) platform::GameEnded(code);
  return code;
}
