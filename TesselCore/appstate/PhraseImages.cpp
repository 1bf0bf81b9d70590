/*
 * Keeps the id list in a preference suite and builds the file paths of an id below the app group's
 * container. Both paths, and so deletion too, go through one helper that checks the id first, so
 * an unfit id never becomes a path. The list and the files are handled apart: saving a list
 * touches no file, and removing files leaves the list as it is.
 */
#include "TesselCore/appstate/PhraseImages.h"

#include <system_error>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"

namespace tessel::PhraseImages {
namespace {

std::optional<std::filesystem::path> fileURL(std::string_view id, std::string_view suffix) {
  if (!isSafeFileName(id)) {
    return std::nullopt;
  }
  auto folder = directory();
  if (!folder) {
    return std::nullopt;
  }
  std::string name(id);
  name += suffix;
  return *folder / name;
}

} // namespace

std::vector<std::string> load(const PreferenceSuite* suite) {
  if (suite == nullptr) {
    return {};
  }
  return suite->stringList(key).value_or(std::vector<std::string>());
}

bool save(std::span<const std::string> ids, PreferenceSuite* suite) {
  return suite != nullptr &&
         suite->set(key, toPreferenceList(std::vector<std::string>(ids.begin(), ids.end())));
}

std::optional<std::filesystem::path> directory() {
  const auto container = AppGroupRegistry::shared().container(appGroup);
  if (!container) {
    return std::nullopt;
  }
  return *container / folderName;
}

std::optional<std::filesystem::path> imageURL(std::string_view id) {
  return fileURL(id, imageSuffix);
}

std::optional<std::filesystem::path> thumbURL(std::string_view id) {
  return fileURL(id, thumbSuffix);
}

void remove(std::string_view id) {
  for (const auto& url : {imageURL(id), thumbURL(id)}) {
    if (url) {
      std::error_code ignored;
      // The error_code overload reports a failed deletion without throwing, so the thumbnail is
      // still tried when the image could not be deleted.
      std::filesystem::remove(*url, ignored);
    }
  }
}

} // namespace tessel::PhraseImages
