// Functions of the toolchain's own JavaScript that SDL2 (built from its source, not the toolchain's
// port, which would ask for them itself) calls from its inline scripts.
mergeInto(LibraryManager.library, {
  zolvani_sdl_needs: function () {},
  zolvani_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
});
