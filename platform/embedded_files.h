// The table of files the demo carries (the two pictures, made at start-up), and the table
// the look-up searches: the demo's own, unless a test has put a table of its own in its place.
#pragma once

#include "platform/platform.h"

struct EmbeddedEntry {
  const char* type;
  const char* name;
  EmbeddedFile file;
};

extern const EmbeddedEntry EmbeddedEntries[];
extern const unsigned EmbeddedEntryCount;

extern const EmbeddedEntry* SearchedEntries;
extern unsigned SearchedEntryCount;
