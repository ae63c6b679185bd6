// The seam's embedded files for the GL tests and the fuzz target: the shipped pictures, made
// by the same generator, unless a test has put a table of its own in their place.
#pragma once

#include <vector>

#include "platform/platform.h"

struct EmbeddedEntry {
  const char* type;
  const char* name;
  EmbeddedFile file;
};

// The entries of the shipped pictures, as the demo carries them.
const std::vector<EmbeddedEntry>& ShippedEntries();

// What FindEmbeddedFile searches from now on; the shipped entries again with no argument.
void SearchEntries(const std::vector<EmbeddedEntry>& entries = ShippedEntries());
