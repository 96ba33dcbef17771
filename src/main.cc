/*
 * Rebuilds argv from the platform's arguments and exits with what app::Main returns.
 */
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "platform/arguments.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  std::vector<char*> pointers;
  // These pointers borrow the strings' own buffers, so arguments must not change from here on.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return app::Main(
      app::ParametersFrom(static_cast<int>(arguments.size()), pointers.data()));
}
