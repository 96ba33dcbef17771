// Reads an arbitrary command line as the program's entry does. The input is
// split at each zero byte: the first piece is the value of "KS", the others
// are the parameters as the shell gives them. Checks that a rejected
// command line quotes one of its own parameters (upper-cased), the
// template it already holds or the placeholder, and that its message stands
// at the top of the window; and that an accepted command line leaves the
// settings in their shape: the main directory empty or ending with "\" (or
// 79 characters long), at least one attempt per open, and a list file only
// with both paths set to the placeholder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bulletin/job.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/panel.h"
#include "fuzz_support.h"
#include "session/failure.h"
#include "session/option_values.h"
#include "session/settings.h"
#include "testing/fake_env.h"
#include "testing/screen_text.h"
#include "text/characters.h"

namespace {

std::string UpperCased(std::string s) {
  for (char& c : s) c = text::UpperCaseChar(c);
  return s;
}

// Whether quoted is a text that the command line could have held when it
// met the parameter it rejects.
bool QuotesItsOwnText(const std::string& quoted,
                      const std::vector<std::string>& parameters) {
  if (quoted == std::string(session::kPlaceholderText)) return true;
  for (const std::string& parameter : parameters) {
    std::string held = UpperCased(parameter);
    // Positionals are held as paths of 79 characters at most.
    if (quoted == held || quoted == held.substr(0, 79)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size && pieces.size() <= 40; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<std::string> args(pieces.begin() + 1, pieces.end());
  std::vector<char*> argv{const_cast<char*>("ksrk")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  fuzz::BeginInput();
  std::vector<std::string> parameters =
      app::ParametersFrom(static_cast<int>(argv.size() - 1), argv.data());
  if (parameters.empty()) return 0;
  fixture::FakeEnv env;
  env.now = fuzz::FrozenNow();
  env.variables["KS"] = pieces[0];
  session::RunSettings settings;
  bulletin::BulletinJob job;
  try {
    // The modes of Linux habits have messages of their own.
    if (app::ModeAskedFor(parameters) != session::Mode::kRun ||
        !app::ShowsPanel(parameters)) {
      return 0;
    }
    session::StartingPoint start =
        session::StartUp(app::ParseCommand(parameters), env);
    settings = start.settings;
    job = start.job;
  } catch (const session::UsageError&) {
    return 0;
  } catch (const session::BadOption& bad) {
    std::string quoted(bad.quoted.view());
    if (!QuotesItsOwnText(quoted, parameters)) {
      fuzz::Fail("a bad option quotes a text of no parameter");
    }
    auto console = std::make_unique<console::Console>();
    console::DrawTitle(*console);
    console::ShowBadOption(*console, quoted);
    if (fixture::RowText(console->screen, 4, 1, 3) != "! \"") {
      fuzz::Fail("no bad option message at the top of the window");
    }
    return 0;
  }
  if (!settings.mainDirectory.empty() &&
      settings.mainDirectory.view().back() != '\\' &&
      settings.mainDirectory.size() != 79) {
    fuzz::Fail("main directory without its closing backslash");
  }
  if (settings.retryCount < 1) fuzz::Fail("fewer than one attempt per open");
  if (!settings.listFileName.empty() &&
      (job.templatePath.view() != session::kPlaceholderText ||
       job.bulletinPath.view() != session::kPlaceholderText)) {
    fuzz::Fail("a list file with a path of its own");
  }
  for (char c : std::string(job.templatePath.view()) +
                    std::string(job.bulletinPath.view()) +
                    std::string(settings.listFileName.view())) {
    if (c >= 'a' && c <= 'z') fuzz::Fail("a path that was not upper-cased");
  }
  if (!job.dateToIgnore.empty()) {
    session::DateValue date = session::ReadDateValue(job.dateToIgnore.view());
    if (date.length != 8) fuzz::Fail("a date to ignore without the date shape");
    if (!date.inRange) fuzz::Fail("a date to ignore out of range");
  }
  return 0;
}
