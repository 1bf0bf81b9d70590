// tessel_review [folder]: writes the pictures and sounds a person reviews by eye and ear into
// the folder (review/ when none is given): the keyboard frames and touch maps of every phone
// model and posture, the theme and body colour swatches, the clicks and every key tone.

#include <filesystem>
#include <iostream>

#include "KeySounds.h"
#include "KeyboardPictures.h"
#include "LookSwatches.h"
#include "ThemeSwatches.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: tessel_review [folder]\n";
    return 2;
  }
  const std::filesystem::path folder = argc == 2 ? argv[1] : "review";
  bool written = tessel::review::writeKeyboardPictures(folder / "keyboard-frames");
  written = tessel::review::writeThemeSwatches(folder) && written;
  written = tessel::review::writeLookSwatches(folder / "key-look-swatches.svg") && written;
  written = tessel::review::writeKeySounds(folder) && written;
  if (!written) {
    return 1;
  }
  std::cout << "written to " << folder.string() << '\n';
  return 0;
}
