/* Preloaded into the recorder: every SoundFont fails to load, as on a system without one. */
int fluid_synth_sfload(void* synth, const char* path, int resetPresets) {
  (void)synth;
  (void)path;
  (void)resetPresets;
  return -1;
}
