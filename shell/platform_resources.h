// The table the resource lookup searches: the files the build embedded, unless a test has
// put a table of its own in their place.
#pragma once

#include "shell/embedded_resources.h"

extern const EmbeddedResource* SearchedResources;
extern unsigned SearchedResourceCount;
