// The table of files the demo carries: the two pictures, made at start-up.
#pragma once

struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* bytes;
  unsigned size;
};

extern const EmbeddedResource EmbeddedResources[];
extern const unsigned EmbeddedResourceCount;
