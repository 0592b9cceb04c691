// Page functions that SDL's audio calls without declaring them, pulled into the build.
mergeInto(LibraryManager.library, {
  rt_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  rt_sdl_audio_needs: function () {},
});
