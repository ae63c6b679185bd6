// The seam's embedded files over a table that a test may replace.
#include "tests/support/embedded_table.h"

#include <strings.h>

#include "resources/make_images.h"

namespace {

// Answers FindEmbeddedFile from the generated pictures or from a table set through SearchEntries,
// which stays in force until the next call.
std::vector<EmbeddedEntry> Chosen;
// A separate flag, so that an empty chosen table means that nothing is found, not a return to the
// shipped entries.
bool TableChosen;

}  // namespace

const std::vector<EmbeddedEntry>& ShippedEntries() {
  static const std::vector<std::uint8_t> colors = make_images::MakeColorsImage();
  static const std::vector<std::uint8_t> blue = make_images::MakeBlueImage();
  static const std::vector<EmbeddedEntry> entries = {
      {"BMP", "COLORS", {colors.data(), static_cast<std::uint32_t>(colors.size())}},
      {"BMP", "BLUE", {blue.data(), static_cast<std::uint32_t>(blue.size())}},
  };
  return entries;
}

void SearchEntries(const std::vector<EmbeddedEntry>& entries) {
  Chosen = entries;
  TableChosen = true;
}

// The first match wins, ignoring case. The result points into the table itself, so the next
// SearchEntries can invalidate it.
const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type) {
  for (const EmbeddedEntry& entry : TableChosen ? Chosen : ShippedEntries()) {
    if (strcasecmp(entry.type, type) == 0 && strcasecmp(entry.name, name) == 0) return &entry.file;
  }
  return nullptr;
}
