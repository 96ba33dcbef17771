#include "app/command_line.h"
#include "app/run.h"

int main(int argc, char** argv) {
  return app::Main(app::ParametersFrom(argc, argv));
}
