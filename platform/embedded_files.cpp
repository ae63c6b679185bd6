// The files embedded into the executable by the build, found by type and by a name
// compared without regard to case.
#include "platform/embedded_files.h"

#include <strings.h>

const EmbeddedEntry* SearchedEntries = EmbeddedEntries;
unsigned SearchedEntryCount = EmbeddedEntryCount;

const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type) {
  for (unsigned k = 0; k < SearchedEntryCount; ++k) {
    const EmbeddedEntry& entry = SearchedEntries[k];
    if (strcasecmp(entry.type, type) == 0 && strcasecmp(entry.name, name) == 0) return &entry.file;
  }
  return nullptr;
}
