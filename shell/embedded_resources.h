// The table of files the build embeds into the executable.
#pragma once

struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* bytes;
  unsigned size;
};

extern const EmbeddedResource EmbeddedResources[];
extern const unsigned EmbeddedResourceCount;
