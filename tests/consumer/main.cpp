// A program outside the project that uses the installed library.
#include <TesselCore/base/Graphemes.h>
#include <TesselCore/relay/MacRelay.h>

#include <cstdio>

int main() {
  const auto line = tessel::MacRelay::Message{tessel::MacRelay::Message::State{true}}.encoded();
  const bool ok =
      tessel::graphemeCount("が\r\n") == 2 && line == "{\"k\":\"state\",\"ready\":true}\n";
  std::puts(ok ? "consumer ok" : "consumer FAILED");
  return ok ? 0 : 1;
}
