// The per-frame morph of the 1586 blob vertices: three cosines each.
#include <benchmark/benchmark.h>

#include <cstring>

#include "geometry/blob_morph.h"

static void BM_MorphBlob(benchmark::State& state) {
  BuildSphereMesh(Blob.mesh);
  std::memcpy(&Blob.rest, &Blob.mesh, sizeof Blob.mesh);
  ComputeVertexPhases();
  std::int32_t sceneMs = 1;
  for (auto _ : state) {
    MorphBlob(sceneMs);
    benchmark::DoNotOptimize(Blob.mesh.vertices[0]);
    benchmark::ClobberMemory();
    sceneMs = sceneMs % 17999 + 16;  // a frame step through the scene
  }
}
BENCHMARK(BM_MorphBlob)->Repetitions(10)->ReportAggregatesOnly(true);
